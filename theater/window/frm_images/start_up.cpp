// The start-up's own steps beyond loading (the genre list, the muting while an outside player
// plays, the processor share) and the upkeep that runs from the window's creation on: the
// window rectangle kept every second, the element manager's activation change repainting and
// the file manager's own disk events handled with the monitors'.

#include "theater/window/frm_images/frm_images.h"

#include "audio/audio_manager.h"
#include "drawing/elems.h"
#include "foundation/text/log.h"
#include "library/scan/file_manager.h"
#include "platform/vcl/timer.h"
#include "theater/window/base/timer.h"
#include "theater/window/filters/filters.h"
#include "theater/window/filters/navigation.h"
#include "theater/window/input/sizing.h"
#include "theater/window/menus/display_modes.h"
#include "theater/window/upkeep/album_list_upkeep.h"

#include <QWidget>

namespace {

constexpr int kStoreWindowSizeMs = 1000;

}  // namespace

void TFrmImages::createStartUpUpkeep()
{
    tmStoreWindowSize
        = NewStoppedTimer(this, kStoreWindowSizeMs, [this](vcl::TComponent*) { tmStoreWindowSizeTimer(); });
    tmStoreWindowSize->SetEnabled(true);
    gElemManager->OnActivationChange = [this](TElems*) { ElemsChanged(); };
    if (fileManager_)
        fileManager_->OnDiskAction = [this] { parts_.upkeep_->DiskActionNotify(); };
}

void TFrmImages::buildGenreList()
{
    LogLine(QStringLiteral("Building Genre List Begin"));
    parts_.filters_->RebuildGenreList();
    LogLine(QStringLiteral("Building Genre List End"));
}

bool TFrmImages::startsMuted() const
{
    return !miniPlayer_ && settings_.ExtPlayer.ExtPlayerEnabled && settings_.ExtPlayer.DefaultMute;
}

void TFrmImages::finishStartUp()
{
    if (!startsMuted())
        audio_->SetMute(false);
    parts_.navigation_->History.ApplyCurrent();
}

void TFrmImages::tmStoreWindowSizeTimer()
{
    if (gAppState > 1 || !firstShowDone_ || !Widget()->isVisible()
        || WindowState() != vcl::TWindowState::wsNormal
        || (parts_.windowSizing_ && parts_.windowSizing_->RealFullscreen))
        return;
    const QRect bounds(Left(), Top(), Width(), Height());
    if (displayMode_ == 1) {
        parts_.displayModes_->MiniRect = bounds;
        settings_.DisplayModes.Mini = bounds.topLeft();
    } else {
        parts_.displayModes_->MaxiRect = bounds;
        settings_.DisplayModes.Maxi = bounds;
    }
}

void TFrmImages::ElemsChanged()
{
    if (firstShowDone_ && gAppState <= 1)
        RedrawScreen(kRedrawNormal);
}
