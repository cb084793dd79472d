// The window's upkeep timers at its moments: the mouse-position check runs while the window
// shows, the hint panel follows the resting cursor from every show of the theater, and the image
// cache's figures are refreshed from the first show on. (The machine's
// sleep stops them until it wakes: adapters/power_adapter.cpp.)

#include "theater/window/adapters/hint_host.h"
#include "theater/window/adapters/mouse_adapter.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/input/hint_panel.h"
#include "theater/window/input/mouse_pos_check.h"
#include "theater/window/menus/display_modes.h"
#include "theater/window/upkeep/image_cache_flush.h"

#include "drawing/elems.h"
#include "platform/vcl/timer.h"

#include <QWidget>

void TFrmImages::createUpkeepTimers()
{
    parts_.mousePosCheck_ = new TMousePosCheck(this, *parts_.mouseAdapter_);
    parts_.hintHost_ = std::make_unique<THintHost>(*this, common_, *this, parts_.mouse_);
    parts_.hintPanel_ = new THintPanel(this, *parts_.hintHost_);
    gElemManager->HintPanel = parts_.hintPanel_->pnlHint;
    gElemManager->HintTimer = parts_.hintPanel_->tmHint;
    OnHide = [this](vcl::TComponent*) { FormHide(); };
}

void TFrmImages::showUpkeepTimers(bool first)
{
    parts_.mousePosCheck_->tmMousePosCheck->SetEnabled(true);
    if (!miniPlayer_)
        parts_.hintPanel_->tmUpdateHint->SetEnabled(true);
    if (first && !miniPlayer_ && parts_.imageCacheFlush_)
        parts_.imageCacheFlush_->SetInfoUpdates(true);
}

void TFrmImages::FormHide()
{
    parts_.mousePosCheck_->tmMousePosCheck->SetEnabled(false);
    parts_.displayModes_->FinishFade();
    // Closing hides the window too: the closing sequence has said goodbye to the clients.
    if (!closed_)
        UpdateNowPlaying();
}
