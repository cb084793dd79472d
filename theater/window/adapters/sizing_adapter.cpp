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

#include <QResizeEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// The show commands a placement records.
constexpr std::uint32_t kShowNormal = 1;
constexpr std::uint32_t kShowMaximized = 3;

// A window manager that never answers with the normal size does not keep the window from
// being maximised.
constexpr int kPlacedWaitMs = 1000;

// Maximises the window once the window system reports it at the size the widget has (the
// window manager has placed it at its normal bounds), or after kPlacedWaitMs.
class TMaximiseWhenPlaced final : public QObject {
public:
    TMaximiseWhenPlaced(QWidget& widget, QWindow& native) : QObject(&widget), widget_(widget)
    {
        native.installEventFilter(this);
        QTimer::singleShot(kPlacedWaitMs, this, [this] { maximise(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && event->spontaneous()
            && static_cast<QResizeEvent*>(event)->size() == widget_.size())
            maximise();
        return false;
    }

private:
    void maximise()
    {
        widget_.showMaximized();
        deleteLater();
    }

    QWidget& widget_;
};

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

bool TSizingAdapter::applyNormalBounds(const WindowPlacement& placement)
{
    delete pendingMaximise_.data();
    vcl::TForm& form = window_.Form();
    const QSize before = form.Widget()->size();
    form.SetWindowState(vcl::TWindowState::wsNormal);
    form.SetBounds(placement.normalLeft, placement.normalTop, placement.normalRight - placement.normalLeft,
                   placement.normalBottom - placement.normalTop);
    return form.Widget()->size() != before;
}

void TSizingAdapter::ApplyPlacement(const WindowPlacement& placement)
{
    applyNormalBounds(placement);
    if (placement.showCmd == kShowMaximized)
        window_.Form().SetWindowState(vcl::TWindowState::wsMaximized);
}

// The window takes its normal size at once, but the window manager only once it has let the
// window leave full screen. Maximised before that, it keeps the size it had, which is often the
// maximised one: no new size comes back, and the window goes on drawing at its normal size.
void TSizingAdapter::ReturnToPlacement(const WindowPlacement& placement)
{
    const bool resized = applyNormalBounds(placement);
    if (placement.showCmd != kShowMaximized)
        return;
    QWidget& widget = *window_.Form().Widget();
    QWindow* native = widget.windowHandle();
    if (!resized || !native || !widget.isVisible()) {
        window_.Form().SetWindowState(vcl::TWindowState::wsMaximized);
        return;
    }
    pendingMaximise_ = new TMaximiseWhenPlaced(widget, *native);
}

// Qt's full-screen window has no frame: its client area takes the monitor, which is where the
// placed frame puts it.
void TSizingAdapter::EnterFullScreen(const vcl::TMonitor& monitor, const vcl::TRect&)
{
    delete pendingMaximise_.data();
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
