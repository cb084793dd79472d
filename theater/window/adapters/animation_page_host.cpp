// The window's answers to the animation options.

#include "theater/window/adapters/animation_page_host.h"

#include "platform/vcl/timer.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/base/common.h"
#include "theater/window/base/settings.h"
#include "theater/window/base/window.h"
#include "theater/window/input/browser_mouse.h"
#include "theater/window/picture/box.h"
#include "theater/window/picture/handles.h"
#include "theater/window/picture/painter.h"

namespace {

constexpr int kRedrawBoxResized = 64;

}  // namespace

// The four parts may be absent. Each handler tests the one it needs and otherwise drops the
// change: nothing is remembered here for a part that comes later.
TAnimationPageWindowHost::TAnimationPageWindowHost(TTheaterWindow& window, TWindowCommon& common,
                                                   TTheaterViewServices& views, TTheaterSettings& settings,
                                                   TWindowPart<TMainPictureBox> mainBox,
                                                   TWindowPart<TMainPicturePainter> mainPainter,
                                                   TWindowPart<TAutoFullImage> autoFullImage,
                                                   TWindowPart<TBrowserMouse> browserMouse)
    : window_(window), common_(common), views_(views), settings_(settings), mainBox_(mainBox),
      mainPainter_(mainPainter), autoFullImage_(autoFullImage), browserMouse_(browserMouse)
{}

bool TAnimationPageWindowHost::FirstShowDone() const
{
    return window_.FirstShowDone();
}

bool TAnimationPageWindowHost::Closing() const
{
    return common_.Closing();
}

// The limit is written to the box's shared record before the redraw, since a repaint that ran
// first would still use the old one. Without a box there is neither a new limit nor a repaint.
void TAnimationPageWindowHost::MaxMagnificationChanged(double factor)
{
    if (!mainBox_)
        return;
    mainBox_->Shared().MaxMagnification = factor;
    views_.RedrawScreen(kRedrawBoxResized, nullptr);
}

void TAnimationPageWindowHost::AutoMaximizeTimeoutChanged(int minutes)
{
    if (autoFullImage_)
        autoFullImage_->SetTimeoutMinutes(minutes);
}

// The new values are not arguments: they are read from the settings record, so the record must
// hold them before this is called.
void TAnimationPageWindowHost::MainPictureFadeChanged()
{
    if (mainPainter_)
        ApplyMainPictureFade(*mainPainter_, settings_);
}

// The delay becomes the interval of the browser's auto-scroll timer as it comes, in milliseconds.
void TAnimationPageWindowHost::AutoScrollDelayChanged(int ms)
{
    if (browserMouse_)
        browserMouse_->tmImagesAutoScroll->SetInterval(ms);
}

// The painter gets copies and does not look at the settings through this function again, so it has
// to be called after each change of one of the three values. It does not repaint by itself.
void ApplyMainPictureFade(TMainPicturePainter& painter, const TTheaterSettings& settings)
{
    const auto& anim = settings.AlbumAnim;
    painter.FadeOption = anim.FadeMainImage;
    painter.FadeDurationMs = anim.FadeMainImageDuration;
    painter.LinkToCrossfade = anim.LinkAlbumArtFadeOverToVolumeCrossover;
}
