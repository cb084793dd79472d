/*
 * Switches the window in and out of real full screen and reacts to size changes.
 * ToggleRealFullscreen saves the placement on the way in, goes back to it on the way out and ends
 * in FormResize; RestorePlacementForClose uses the same saved placement. FormResize lays out and
 * redraws at once, then restarts tmResize, whose tick does the redraw with the layout and resize
 * flags.
 */
#include "theater/window/input/sizing.h"

#include "platform/vcl/system_metrics.h"
#include "platform/vcl/timer.h"
#include "theater/window/base/redraw_regions.h"
#include "theater/window/base/timer.h"

#include <algorithm>

namespace {

constexpr int kMaxiMode = 3;
constexpr int kMiniMode = 1;

}  // namespace

// Frame and caption end up outside the monitor. For 1920 by 1080 at the origin, with frames of 8
// and a caption of 23, the result starts at (-8, -31) and measures 1936 by 1119.
vcl::TRect RealFullscreenRect(const vcl::TRect& monitor, int frameWidth, int frameHeight, int captionHeight)
{
    return vcl::Bounds(monitor.Left - frameWidth, monitor.Top - captionHeight - frameHeight,
                       monitor.Width() + 2 * frameWidth, monitor.Height() + captionHeight + 2 * frameHeight);
}

TWindowLimits MaxiWindowLimits(QSize screen)
{
    const QSize largest(screen.width() + 50, screen.height() + 100);
    return {QSize(600, 550), largest, largest};
}

TWindowSizing::TWindowSizing(vcl::TComponent* owner, TWindowSizingHost& host)
    : vcl::TComponent(owner), host_(host)
{
    RestorePlacement.length = sizeof(WindowPlacement);
    tmResize = NewStoppedTimer(this, kResizeDelayMs, [this](vcl::TComponent*) { tmResizeTimer(); });
}

void TWindowSizing::ToggleRealFullscreen()
{
    if (!host_.WindowVisible())
        return;
    // Saved before ShowNormal, so a maximised window is recorded as maximised.
    if (!RealFullscreen)
        RestorePlacement = host_.CurrentPlacement();
    if (host_.WindowMaximized())
        host_.ShowNormal();
    RealFullscreen = !RealFullscreen;
    if (RealFullscreen) {
        const vcl::TRect frame = host_.FrameBounds();
        // The centre decides, so a window lying across two monitors fills the one that holds its
        // middle.
        const vcl::TPoint centre((frame.Left + frame.Right) / 2, (frame.Top + frame.Bottom) / 2);
        const vcl::TMonitor monitor = vcl::MonitorNearestRect(vcl::Bounds(centre.x(), centre.y(), 1, 1));
        host_.EnterFullScreen(monitor,
                              RealFullscreenRect(monitor.BoundsRect, vcl::GetSystemMetrics(vcl::SM_CXFRAME),
                                                 vcl::GetSystemMetrics(vcl::SM_CYFRAME),
                                                 vcl::GetSystemMetrics(vcl::SM_CYCAPTION)));
    } else {
        host_.LeaveFullScreen();
        host_.ReturnToPlacement(RestorePlacement);
    }
    // The window's own frame comes or goes with the mode: the client area changes even where
    // the window's outer size does not (a maximised window's), and no resize would tell.
    FormResize();
}

void TWindowSizing::RestorePlacementForClose()
{
    if (!RealFullscreen)
        return;
    host_.LeaveFullScreen();
    host_.ApplyPlacement(RestorePlacement);
}

void TWindowSizing::FormResize()
{
    if (host_.DisplayMode() == kMaxiMode) {
        host_.LeaveQuickHelpAndFullScreenPicture();
        host_.CalcLayout();
        host_.PlaceVisualisation();
        host_.HideAlbumSearch();
        host_.RedrawScreen(0);
        host_.DrawShownPictureDraft();
        // Each further resize restarts the delay, so a series of them ends in a single flagged
        // redraw.
        RestartTimer(tmResize);
    }
    host_.ClearHotZone();
}

void TWindowSizing::tmResizeTimer()
{
    if (!tmResize->Enabled())
        return;
    tmResize->SetEnabled(false);
    host_.RedrawScreen(kRedrawLayoutChanged | kRedrawResized);
}

std::optional<TWindowLimits> TWindowSizing::WindowLimits(QSize screen) const
{
    if (host_.DisplayMode() != kMaxiMode)
        return std::nullopt;
    return MaxiWindowLimits(screen);
}

bool TWindowSizing::SetWindowAlpha(int alpha)
{
    if (alpha == WindowAlpha)
        return true;
    const int clamped = std::clamp(alpha, 0, 255);
    bool ok = true;
    if (host_.DisplayMode() == kMiniMode)
        ok = host_.SetLayeredOpacity(clamped);
    else
        host_.SetWindowOpacity(clamped);
    // The requested value is stored, not the clamped one: 300 is applied as 255, and asking for
    // 300 again returns early. After a failure the old value stays, so the same request is tried
    // again.
    if (ok)
        WindowAlpha = alpha;
    return ok;
}
