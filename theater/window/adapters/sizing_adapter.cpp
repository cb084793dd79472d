// The theater window's side of its size: its placement as the system keeps one, real full
// screen as Qt's full-screen state on the chosen monitor, the new layout after a size change,
// the limits of the maxi window and its opacity.

#include "theater/window/adapters/sizing_adapter.h"

#include "platform/vcl/bitmap.h"
#include "platform/vcl/window_system.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/adapters/filters_adapter.h"
#include "theater/window/base/window.h"
#include "theater/window/picture/box.h"
#include "theater/window/picture/painter.h"

#include <QWidget>

namespace {

// The show commands a placement records.
constexpr std::uint32_t kShowNormal = 1;
constexpr std::uint32_t kShowMaximized = 3;

}  // namespace

TSizingAdapter::TSizingAdapter(TTheaterWindow& window, TWindowPart<TFiltersAdapter> searchBox,
                               TTheaterViewServices& views, TMainPictureBoxHost& pictureHost,
                               TWindowPart<TMainPictureBox> mainBox,
                               TWindowPart<TMainPicturePainter> mainPainter)
    : window_(window), searchBox_(searchBox), views_(views), pictureHost_(pictureHost), mainBox_(mainBox),
      mainPainter_(mainPainter)
{}

bool TSizingAdapter::WindowVisible() const
{
    return window_.Form().Widget()->isVisible();
}

bool TSizingAdapter::WindowMaximized() const
{
    return window_.Form().WindowState() == vcl::TWindowState::wsMaximized;
}

void TSizingAdapter::ShowNormal()
{
    window_.Form().SetWindowState(vcl::TWindowState::wsNormal);
}

vcl::TRect TSizingAdapter::FrameBounds() const
{
    return window_.Form().BoundsRect();
}

WindowPlacement TSizingAdapter::CurrentPlacement() const
{
    WindowPlacement placement;
    placement.length = sizeof(WindowPlacement);
    const bool maximized = WindowMaximized();
    placement.showCmd = maximized ? kShowMaximized : kShowNormal;
    placement.flags = maximized ? WPF_RESTORETOMAXIMIZED : 0;
    const vcl::TRect normal = window_.Form().NormalBoundsRect();
    placement.normalLeft = normal.Left;
    placement.normalTop = normal.Top;
    placement.normalRight = normal.Right;
    placement.normalBottom = normal.Bottom;
    return placement;
}

void TSizingAdapter::ApplyPlacement(const WindowPlacement& placement)
{
    vcl::TForm& form = window_.Form();
    form.SetWindowState(vcl::TWindowState::wsNormal);
    form.SetBounds(placement.normalLeft, placement.normalTop, placement.normalRight - placement.normalLeft,
                   placement.normalBottom - placement.normalTop);
    if (placement.showCmd == kShowMaximized)
        form.SetWindowState(vcl::TWindowState::wsMaximized);
}

// Qt's full-screen window has no frame: its client area takes the monitor, which is where the
// placed frame puts it.
void TSizingAdapter::EnterFullScreen(const vcl::TMonitor& monitor, const vcl::TRect&)
{
    vcl::TForm& form = window_.Form();
    QWidget* window = form.Widget();
    // The own frame lies outside the monitor, as the placed frame would put it.
    form.SetOwnFrame(QMargins());
    window->setGeometry(monitor.BoundsRect.ToQRect());
    window->showFullScreen();
    vcl::RaiseWindow(*window);
}

void TSizingAdapter::LeaveFullScreen()
{
    vcl::TForm& form = window_.Form();
    form.Widget()->setWindowState(form.Widget()->windowState() & ~Qt::WindowFullScreen);
    if (window_.OwnFrameWanted())
        form.SetOwnFrame(window_.OwnFrameMargins());
}

int TSizingAdapter::DisplayMode() const
{
    return views_.DisplayMode();
}

void TSizingAdapter::LeaveQuickHelpAndFullScreenPicture()
{
    window_.LeaveQuickHelp();
    if (mainPainter_)
        mainPainter_->ExitFullscreenPic();
}

void TSizingAdapter::CalcLayout()
{
    const vcl::TForm& form = window_.Form();
    vcl::TBitmap& offscreen = views_.OffscreenBitmap();
    if (offscreen.Width() != form.ClientWidth() || offscreen.Height() != form.ClientHeight())
        offscreen.SetSize(form.ClientWidth(), form.ClientHeight());
    views_.CalcLayout(false);
    // A resize ends the quick help.
    window_.LeaveQuickHelp();
}

void TSizingAdapter::HideAlbumSearch()
{
    if (searchBox_)
        searchBox_->HideAlbumSearch();
}

void TSizingAdapter::RedrawScreen(std::uint16_t flags)
{
    views_.RedrawScreen(flags, nullptr);
}

void TSizingAdapter::DrawShownPictureDraft()
{
    if (mainBox_ && mainBox_->DrawShownMainPicture())
        pictureHost_.PresentRect(pictureHost_.MainImageRect());
}

void TSizingAdapter::ClearHotZone()
{
    window_.ClearHotZone();
}

bool TSizingAdapter::SetLayeredOpacity(int alpha)
{
    window_.Form().SetAlphaBlend(alpha < 255, alpha);
    return true;
}

void TSizingAdapter::SetWindowOpacity(int alpha)
{
    window_.Form().SetAlphaBlend(alpha < 255, alpha);
}
