// The window's upkeep timers at its moments: the mouse-position check runs while the window
// shows, the image cache's figures are refreshed from the first show on, and the machine's
// sleep stops them (with the autosave minute and a running window fade) until it wakes.

#include "drawing/elems.h"
#include "theater/window/autosave_page.h"
#include "theater/window/display_modes.h"
#include "theater/window/frm_images.h"
#include "theater/window/image_cache_flush.h"
#include "theater/window/mini_player_snapshot.h"
#include "theater/window/mouse_pos_check.h"
#include "theater/window/options_pages.h"
#include "theater/window/window_hosts.h"
#include "theater/window/window_popup.h"

#include "platform/vcl/timer.h"

#include <QWidget>

void TFrmImages::createUpkeepTimers()
{
    mousePosCheck_ = new TMousePosCheck(this, *hosts_);
    OnHide = [this](vcl::TComponent*) { FormHide(); };
}

void TFrmImages::showUpkeepTimers(bool first)
{
    mousePosCheck_->tmMousePosCheck->SetEnabled(true);
    if (first && !miniPlayer_ && imageCacheFlush_)
        imageCacheFlush_->SetInfoUpdates(true);
}

void TFrmImages::FormHide()
{
    mousePosCheck_->tmMousePosCheck->SetEnabled(false);
    displayModes_->FinishFade();
    // Closing hides the window too: the closing sequence has said goodbye to the clients.
    if (!closed_)
        UpdateNowPlaying();
}

// ---- the mouse-position check's host -----------------------------------------------------------

bool TWindowHosts::PopupMenuOpen() const
{
    return w_.popup_ && w_.popup_->PopupOpen;
}

bool TWindowHosts::IsForegroundWindow() const
{
    return w_.Widget()->isActiveWindow();
}

vcl::TPoint TWindowHosts::ClientCursorPos() const
{
    return gElemManager ? gElemManager->GetClientCursorPos() : vcl::TPoint(-1, -1);
}

void TWindowHosts::CheckRegionAt(const vcl::TPoint& point)
{
    if (gElemManager)
        gElemManager->CheckRegionAt(point);
}

void TWindowHosts::CheckCursorPosition()
{
    w_.mousePosCheck_->onMousePosCheck();
}

// ---- sleep and waking ----------------------------------------------------------------------------

void TWindowHosts::SetTimerEnabled(TPowerTimer timer, bool enabled)
{
    switch (timer) {
    case TPowerTimer::DirtyCheck:
        w_.tmDirtyCheck->SetEnabled(enabled);
        break;
    case TPowerTimer::MousePosCheck:
        w_.mousePosCheck_->tmMousePosCheck->SetEnabled(enabled);
        break;
    case TPowerTimer::MiniPlayerUpdate:
        if (w_.miniSnapshot_)
            w_.miniSnapshot_->tmMiniPlayerUpdate->SetEnabled(enabled);
        break;
    case TPowerTimer::Fade:
        // Waking starts no fade again: the next mouse-over check starts the one it needs.
        if (!enabled)
            w_.displayModes_->FinishFade();
        break;
    case TPowerTimer::AutosaveCheck:
        if (w_.optionsPages_)
            w_.optionsPages_->Autosave.tmAutosaveCheck->SetEnabled(enabled);
        break;
    case TPowerTimer::ImgCacheFlushCheck:
        // Waking starts it through StartImageCacheFlushCheck, with the page's interval and option.
        if (w_.imageCacheFlush_ && !enabled)
            w_.imageCacheFlush_->Stop();
        break;
    case TPowerTimer::UpdateImageCacheInfo:
        if (w_.imageCacheFlush_)
            w_.imageCacheFlush_->SetInfoUpdates(enabled);
        break;
    }
}
