// The theater window's side of its size: its placement as the system keeps one, real full
// screen as Qt's full-screen state on the chosen monitor, the new layout after a size change,
// the limits of the maxi window and its opacity.

#include "theater/window/window_hosts.h"

#include "theater/window/frm_images.h"
#include "theater/window/window_filters_adapter.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// The show commands a placement records.
constexpr std::uint32_t kShowNormal = 1;
constexpr std::uint32_t kShowMaximized = 3;

}  // namespace

bool TWindowHosts::WindowVisible() const
{
    return w_.Widget()->isVisible();
}

bool TWindowHosts::WindowMaximized() const
{
    return w_.WindowState() == vcl::TWindowState::wsMaximized;
}

void TWindowHosts::ShowNormal()
{
    w_.SetWindowState(vcl::TWindowState::wsNormal);
}

vcl::TRect TWindowHosts::FrameBounds() const
{
    return w_.BoundsRect();
}

WindowPlacement TWindowHosts::CurrentPlacement() const
{
    WindowPlacement placement;
    placement.length = sizeof(WindowPlacement);
    const bool maximized = WindowMaximized();
    placement.showCmd = maximized ? kShowMaximized : kShowNormal;
    placement.flags = maximized ? WPF_RESTORETOMAXIMIZED : 0;
    const vcl::TRect normal = w_.NormalBoundsRect();
    placement.normalLeft = normal.Left;
    placement.normalTop = normal.Top;
    placement.normalRight = normal.Right;
    placement.normalBottom = normal.Bottom;
    return placement;
}

void TWindowHosts::ApplyPlacement(const WindowPlacement& placement)
{
    w_.SetWindowState(vcl::TWindowState::wsNormal);
    w_.SetBounds(placement.normalLeft, placement.normalTop, placement.normalRight - placement.normalLeft,
                 placement.normalBottom - placement.normalTop);
    if (placement.showCmd == kShowMaximized)
        w_.SetWindowState(vcl::TWindowState::wsMaximized);
}

// Qt's full-screen window has no frame: its client area takes the monitor, which is where the
// placed frame puts it.
void TWindowHosts::EnterFullScreen(const vcl::TMonitor& monitor, const vcl::TRect&)
{
    QWidget* window = w_.Widget();
    // The own frame lies outside the monitor, as the placed frame would put it.
    w_.SetOwnFrame(QMargins());
    window->setGeometry(monitor.BoundsRect.ToQRect());
    window->showFullScreen();
    window->raise();
}

void TWindowHosts::LeaveFullScreen()
{
    w_.Widget()->setWindowState(w_.Widget()->windowState() & ~Qt::WindowFullScreen);
    if (w_.OwnFrameWanted())
        w_.SetOwnFrame(w_.OwnFrameMargins());
}

int TWindowHosts::DisplayMode() const
{
    return w_.displayMode_;
}

void TWindowHosts::CalcLayout()
{
    if (w_.Offscreen.Width() != w_.ClientWidth() || w_.Offscreen.Height() != w_.ClientHeight())
        w_.Offscreen.SetSize(w_.ClientWidth(), w_.ClientHeight());
    w_.CalcLayout(false);
    // A resize ends the quick help.
    w_.LeaveQuickHelp();
}

void TWindowHosts::HideAlbumSearch()
{
    w_.filtersAdapter_->HideAlbumSearch();
}

void TWindowHosts::RedrawScreen(std::uint16_t flags)
{
    w_.RedrawScreen(flags);
}

bool TWindowHosts::SetLayeredOpacity(int alpha)
{
    w_.SetAlphaBlend(alpha < 255, alpha);
    return true;
}

void TWindowHosts::SetWindowOpacity(int alpha)
{
    w_.SetAlphaBlend(alpha < 255, alpha);
}
