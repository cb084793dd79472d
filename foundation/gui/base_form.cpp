/*
 * Gives forms a remembered position and a full-screen mode. The TkxForm constructor runs the
 * creation handler first and then acts on the options it set: painting, minimum size, stored
 * placement and a posted message that comes back through WndProc to DoAfterCreate. SetFullScreen
 * alternates between taking a TWndPlacement snapshot and restoring it. Without a settings object
 * the placement is neither read nor written.
 */
#include "foundation/gui/base_form.h"

#include "foundation/gui/window_helpers.h"
#include "foundation/process/environment.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/window_system.h"
#include "platform/win/messages.h"
#include "platform/win/win_types.h"

#include <QWidget>

TWndPlacement::TWndPlacement(const vcl::TForm& Form)
{
    const vcl::TRect normal = Form.NormalBoundsRect();
    placement_.length = sizeof(WindowPlacement);
    const vcl::TWindowState state = Form.WindowState();
    placement_.flags = state == vcl::wsMaximized ? WPF_RESTORETOMAXIMIZED : 0;
    // Visibility is tested first: a hidden maximised form gets SW_HIDE, and only the flags then
    // remember that it was maximised.
    placement_.showCmd = !Form.Showing() ? win::SW_HIDE
        : state == vcl::wsMaximized      ? win::SW_SHOWMAXIMIZED
        : state == vcl::wsMinimized      ? win::SW_SHOWMINIMIZED
                                         : win::SW_SHOWNORMAL;
    placement_.minPositionX = placement_.minPositionY = -1;
    placement_.maxPositionX = placement_.maxPositionY = -1;
    placement_.normalLeft = normal.Left;
    placement_.normalTop = normal.Top;
    placement_.normalRight = normal.Right;
    placement_.normalBottom = normal.Bottom;
}

void TWndPlacement::Restore(vcl::TForm& Form) const
{
    if (placement_.normalBottom != 0)
        Form.SetBoundsRect(vcl::Rect(placement_.normalLeft, placement_.normalTop, placement_.normalRight,
                                     placement_.normalBottom));
    // Maximising comes after the bounds, which would otherwise be set on an already maximised
    // form.
    if (placement_.flags == WPF_RESTORETOMAXIMIZED)
        Form.SetWindowState(vcl::wsMaximized);
    if (placement_.showCmd != win::SW_HIDE && !Form.Showing())
        Form.Show();
}

TkxForm::TkxForm(TComponent* owner, const QString& className, const std::function<void(TkxForm&)>& FormCreate)
    : TForm(owner, className)
{
    EraseBackground = true;
    if (FormCreate)
        FormCreate(*this);
    Widget()->setAttribute(Qt::WA_OpaquePaintEvent, !EraseBackground);
    Widget()->setMinimumSize(MinTrackWidth, MinTrackHeight);
    if (SavePlacement && gSettings)
        gSettings->RestoreFormPlacement(Name, *Widget());
    // Posted, not called: the message is handled after the descendants' constructors have
    // finished, so DoAfterCreate reaches an override.
    if (OnAfterCreate)
        win::PostMessage(Handle(), kAfterCreateMessage, 0, 0);
}

TkxForm::~TkxForm()
{
    if (SavePlacement && gSettings && Widget())
        gSettings->SaveFormPlacement(Name, *Widget());
}

win::LRESULT TkxForm::WndProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == kAfterCreateMessage) {
        DoAfterCreate();
        return 0;
    }
    return TForm::WndProc(msg, wParam, lParam);
}

void TkxForm::DoAfterCreate()
{
    if (OnAfterCreate)
        OnAfterCreate(this);
}

void TkxForm::SetFullScreen(bool Value)
{
    // Since an unchanged value ends here, leaveFullScreen runs only after enterFullScreen and
    // finds its snapshot.
    if (!FullScreenControl || Value == fullScreen_)
        return;
    fullScreen_ = Value;
    if (Value)
        enterFullScreen();
    else
        leaveFullScreen();
}

void TkxForm::enterFullScreen()
{
    fullScreenEntered_ = true;
    snapshot_ = std::make_unique<TWndPlacement>(*this);
    // The control's client area goes to the corner of the form's monitor and covers it.
    const vcl::TMonitor monitor = MonitorOfControl(this);
    QWidget* control = FullScreenControl->Widget();
    const QPoint origin = control->mapToGlobal(QPoint(0, 0));
    // With the monitor at 0, the form at 100 and the control's corner at 108, left becomes -8,
    // which brings the control's corner to 0.
    const int left = monitor.Left() + Left() - origin.x();
    const int top = monitor.Top() + Top() - origin.y();
    // A maximum size on the widget would cut the enlarged bounds.
    Widget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The form's surplus around the control is added: monitor 1920, form 800 and control 784 give
    // 1936, so a control that grows with the form gets 1920.
    SetBounds(left, top, monitor.Width() + Width() - control->width(),
              monitor.Height() + Height() - control->height());
}

void TkxForm::leaveFullScreen()
{
    fullScreenEntered_ = false;
    // Restoring() reads true for handlers that run while the bounds are put back.
    restoring_ = true;
    // The snapshot's rectangle exactly: no pixel more in either direction.
    snapshot_->Restore(*this);
    snapshot_.reset();
    restoring_ = false;
}

void BringAppToFront()
{
    vcl::Application().Restore();
    vcl::TForm* main = vcl::Application().MainForm();
    if (!main || !main->Widget())
        return;
    QWidget* window = main->Widget();
    if (window->isMinimized())
        window->showNormal();
    vcl::RaiseWindow(*window);
    window->activateWindow();
}
