/*
 * Keeps each form as a pair: a QWidget whose events become calls of the form's handlers, and a
 * windowing-layer handle that mirrors its caption, visibility and activation. A close request
 * travels from the widget's close event to closeRequested, which decides whether it is accepted
 * and may end the application. The client size is derived from the window size, the own-frame
 * margins and the menu bar, so those three are read together throughout. The application object
 * holds the main form and starts and ends Qt's event loop.
 */
#include "platform/vcl/forms.h"

#include "platform/vcl/canvas.h"
#include "platform/vcl/clock/message_pump.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/surface.h"
#include "platform/vcl/window_frame.h"
#include "platform/vcl/window_system.h"
#include "platform/win/window.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace vcl {

// The widget behind a form. It can still receive events while the form is being torn down, so the
// form's destructor clears form_ and each handler tests it before use.
class TForm::Window final : public QWidget {
public:
    explicit Window(TForm* form) : form_(form) {}
    TForm* form_;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        bool accept = true;
        // With the form gone there is nobody to ask, and the close is accepted.
        if (form_)
            form_->closeRequested(accept);
        event->setAccepted(accept);
    }
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (form_)
            form_->fitMinimumToControls();
        if (form_) {
            // The handle's state is updated before OnShow runs, so code in the handler that looks
            // at the handle finds it shown already.
            form_->stateChanged();
            if (form_->OnShow)
                form_->OnShow(form_);
        }
    }
    void hideEvent(QHideEvent* event) override
    {
        QWidget::hideEvent(event);
        if (form_) {
            form_->stateChanged();
            if (form_->OnHide)
                form_->OnHide(form_);
        }
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (!form_)
            return;
        if (event->type() == QEvent::WindowStateChange)
            form_->stateChanged();
        if (event->type() == QEvent::ActivationChange) {
            // The other programs see which window the user works in (GetForegroundWindow).
            win::SetWindowActive(form_->Handle(), isActiveWindow());
            const TNotifyEvent& handler = isActiveWindow() ? form_->OnActivate : form_->OnDeactivate;
            if (handler)
                handler(form_);
        }
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (form_ && form_->OnResize)
            form_->OnResize(form_);
    }
    // The form's own frame: painted around the client area, its mouse events handed on.
    void paintEvent(QPaintEvent* event) override
    {
        if (!form_ || form_->ownFrame_.isNull() || !form_->OnPaintFrame) {
            QWidget::paintEvent(event);
            return;
        }
        // The handler draws on a picture of the whole window. The client widget is a child and is
        // painted over it afterwards, so only the margins stay visible.
        QImage picture(size(), QImage::Format_RGB32);
        picture.fill(Qt::black);
        TCanvas canvas(&picture);
        form_->OnPaintFrame(canvas);
        QPainter(this).drawImage(0, 0, picture);
    }
    void frameMouse(TFrameMouse kind, const QPoint& at)
    {
        if (form_ && !form_->ownFrame_.isNull() && form_->OnFrameMouse)
            form_->OnFrameMouse(kind, at);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            frameMouse(TFrameMouse::Press, event->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Moves without a pressed button arrive here only because SetOwnFrame turns on mouse
        // tracking along with the margins.
        frameMouse(TFrameMouse::Move, event->position().toPoint());
    }
    // The point (-1, -1) lies outside the window, so it cannot match a part of the frame.
    void leaveEvent(QEvent*) override { frameMouse(TFrameMouse::Leave, QPoint(-1, -1)); }
};

// Sees key events on their way to any widget of the form's window; the form takes each at its
// first receiver, the focus widget (or the window itself when nothing has the focus), so a key
// passed on to the parents is not taken twice.
class TForm::KeyPreviewFilter final : public QObject {
public:
    explicit KeyPreviewFilter(TForm* form) : form_(form) { qApp->installEventFilter(this); }
    ~KeyPreviewFilter() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            || !watched->isWidgetType() || !form_->Widget())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() != form_->Widget())
            return false;
        QWidget* focus = QApplication::focusWidget();
        const bool firstReceiver = focus ? widget == focus : widget == form_->Widget();
        // Returning true stops the event here, so the focused control does not see a key the form
        // has taken; false lets it go on as usual.
        return firstReceiver && form_->DoKeyEvent(*static_cast<QKeyEvent*>(event));
    }

private:
    TForm* form_;
};

TForm::TForm(TComponent* owner, const QString& className)
    : TWinControl(owner, new Window(this)), className_(className)
{
    auto* layout = new QVBoxLayout(Widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    client_ = new QWidget;
    layout->addWidget(client_, 1);
    SetVisible(false);
    // The callback captures this, so the handle must not outlive the form; the destructor destroys
    // it.
    hwnd_ = win::CreateWindow(
        className, QString(),
        [this](win::HWND, win::UINT msg, win::WPARAM w, win::LPARAM l) { return WndProc(msg, w, l); });
    // A form made by another form (a dialog of a window) is owned by it, as the class library's
    // forms are; otherwise by the main form, when there is one.
    const auto* ownerForm = dynamic_cast<const TForm*>(owner);
    if (!ownerForm && Application().MainForm() != this)
        ownerForm = Application().MainForm();
    if (ownerForm)
        win::SetWindowOwner(hwnd_, ownerForm->Handle());
}

// The order matters. The key filter goes first, so no key reaches a form that is being destroyed.
// OnDestroy then runs while the handle still exists. Clearing form_ afterwards keeps late events
// of the widget away from the form.
TForm::~TForm()
{
    preview_.reset();
    if (OnDestroy)
        OnDestroy(this);
    if (auto* window = static_cast<Window*>(Widget()))
        window->form_ = nullptr;
    win::DestroyWindow(hwnd_);
    // Otherwise Run, and forms created later that look for an owner, would use a dangling pointer.
    if (Application().MainForm() == this)
        Application().SetMainForm(nullptr);
}

void TForm::SetKeyPreview(bool preview)
{
    // A repeated true keeps the existing filter, so a key is not offered to the form twice.
    if (preview && !preview_)
        preview_ = std::make_unique<KeyPreviewFilter>(this);
    else if (!preview)
        preview_.reset();
}

win::LRESULT TForm::WndProc(win::UINT, win::WPARAM, win::LPARAM)
{
    return 0;
}

QString TForm::Caption() const
{
    return Widget() ? Widget()->windowTitle() : QString();
}

void TForm::SetCaption(const QString& caption)
{
    if (Widget())
        Widget()->setWindowTitle(caption);
    win::SetWindowText(hwnd_, caption);
}

QWidget* TForm::ClientWidget() const
{
    return client_;
}

int TForm::ClientWidth() const
{
    // Worked out from the window, since client_ has its real geometry only after a layout pass: a
    // 400 wide window with side margins of 5 gives 390.
    return Widget() ? Widget()->width() - ownFrame_.left() - ownFrame_.right() : 0;
}

int TForm::ClientHeight() const
{
    if (!Widget())
        return 0;
    // The menu bar counts with its size hint. A 300 high window with a 22 high bar and margins of
    // 30 and 5 leaves 243.
    return Widget()->height() - (menuBar_ ? menuBar_->sizeHint().height() : 0) - ownFrame_.top()
        - ownFrame_.bottom();
}

void TForm::SetClientSize(int width, int height)
{
    // The inverse of ClientWidth and ClientHeight: whatever they subtract must be added here, or a
    // size that is read and set again would drift.
    if (Widget())
        Widget()->resize(width + ownFrame_.left() + ownFrame_.right(),
                         height + (menuBar_ ? menuBar_->sizeHint().height() : 0) + ownFrame_.top()
                             + ownFrame_.bottom());
}

void TForm::SetOwnFrame(const QMargins& margins)
{
    QWidget* window = Widget();
    if (!window || margins == ownFrame_)
        return;
    ownFrame_ = margins;
    window->layout()->setContentsMargins(margins);
    window->setMouseTracking(!margins.isNull());
    if (!margins.isNull() && !window->windowFlags().testFlag(Qt::FramelessWindowHint)) {
        // Window flags change only on a hidden window.
        const bool shown = window->isVisible();
        window->setWindowFlag(Qt::FramelessWindowHint, true);
        // Changing the flag hides a visible window, so it has to be shown again.
        if (shown)
            window->show();
    }
    // Lays out the client inside the new margins at once instead of at the next posted layout
    // request.
    window->layout()->activate();
    window->update();
}

void TForm::InvalidateFrame()
{
    if (Widget() && !ownFrame_.isNull())
        Widget()->update();
}

bool TForm::StartSystemMove()
{
    // There is no native window handle until the widget's window has been created; the answer is
    // then false.
    QWindow* handle = Widget() ? Widget()->windowHandle() : nullptr;
    return handle && handle->startSystemMove();
}

bool TForm::StartSystemResize(Qt::Edges edges)
{
    QWindow* handle = Widget() ? Widget()->windowHandle() : nullptr;
    return handle && handle->startSystemResize(edges);
}

int TForm::Left() const
{
    return Widget() ? Widget()->frameGeometry().left() : 0;
}

int TForm::Top() const
{
    return Widget() ? Widget()->frameGeometry().top() : 0;
}

int TForm::Width() const
{
    return Widget() ? Widget()->frameGeometry().width() : 0;
}

int TForm::Height() const
{
    return Widget() ? Widget()->frameGeometry().height() : 0;
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    if (Widget())
        SetFrameGeometry(*Widget(), QRect(left, top, width, height));
}

TRect TForm::NormalBoundsRect() const
{
    return Widget() ? TRect::FromQRect(NormalFrameGeometry(*Widget())) : TRect();
}

void TForm::Show()
{
    // The key's mask is taken from the surface's current picture, so it is renewed before the
    // window appears.
    applyColorKey();
    if (Widget()) {
        Widget()->show();
        RaiseWindow(*Widget());
    }
}

void TForm::BringToFront()
{
    QWidget* window = Widget();
    if (window == nullptr)
        return;
    if (window->isMinimized())
        window->showNormal();
    else
        Show();
    RaiseWindow(*window);
    window->activateWindow();
}

void TForm::Hide()
{
    if (Widget())
        Widget()->hide();
}

void TForm::Close()
{
    // Goes through the widget's close event and so through closeRequested, where the handlers can
    // refuse it; Hide asks no one.
    if (Widget())
        Widget()->close();
}

bool TForm::Showing() const
{
    return Widget() && Widget()->isVisible();
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::closeRequested(bool& accept)
{
    // Refused by default: the early returns below, for a veto, caNone and caMinimize, all leave
    // the window open.
    accept = false;
    if (!CloseQuery())
        return;
    // A main form shown modally only hides by default, so closing it does not end the program.
    TCloseAction action = Application().MainForm() == this && !modal_ ? caFree : caHide;
    if (OnClose)
        OnClose(this, action);
    switch (action) {
    case caNone:
        return;
    case caMinimize:
        Widget()->showMinimized();
        return;
    case caHide:
    case caFree:
        break;
    }
    accept = true;
    // A modal form closed without a result reports mrCancel; a result set earlier is kept.
    if (modal_ && modalResult_ == mrNone)
        modalResult_ = mrCancel;
    // Only for the main form does caFree do more than caHide here; no form object is deleted.
    if (action == caFree && Application().MainForm() == this)
        Application().Terminate();
}

namespace {

// The space a form keeps right of and below its controls: the margin they keep at the left and
// top, as a designer lays a dialog out, but no more than a usual dialog margin.
constexpr int kMaxFormMargin = 8;

}  // namespace

void TForm::fitMinimumToControls()
{
    // A client with a layout has its minimum from that layout, and a form that places its
    // controls in its resize handler follows whatever size it gets.
    if (client_->layout() || OnResize)
        return;
    QRect extent;
    // Hidden controls and child windows of their own do not count towards the space needed.
    for (const QWidget* child : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && !child->isHidden())
            extent |= child->geometry();
    if (extent.isEmpty())
        return;
    // A negative left edge gives no margin, and one of 20 gives 8.
    const int marginX = std::clamp(extent.left(), 0, kMaxFormMargin);
    const int marginY = std::clamp(extent.top(), 0, kMaxFormMargin);
    // QRect's right() is the last pixel inside, hence the + 1. A control at x 20, 180 wide, ends
    // at 199, so the minimum width is 199 + 1 + 8 = 208.
    client_->setMinimumSize(extent.right() + 1 + marginX, extent.bottom() + 1 + marginY);
    // The window takes the client's minimum (and grows to it) now, before it is mapped, rather
    // than from a posted layout request after the window system has placed it.
    Widget()->layout()->activate();
}

void TForm::stateChanged()
{
    QWidget* w = Widget();
    // Visibility is tested first, as a hidden window can still carry the minimised state. A
    // maximised window is passed on as SW_SHOWNORMAL.
    if (!w->isVisible())
        win::ShowWindow(hwnd_, win::SW_HIDE);
    else
        win::ShowWindow(hwnd_, w->isMinimized() ? win::SW_SHOWMINIMIZED : win::SW_SHOWNORMAL);
}

int TForm::ShowModal()
{
    // Clears the result of an earlier run; otherwise closeRequested would keep it in place of
    // mrCancel.
    modalResult_ = mrNone;
    return Prompt().ShowModal(*this);
}

void TForm::SetModalResult(int result)
{
    modalResult_ = result;
    // Hides rather than closes, so OnCloseQuery and OnClose do not run for a result set in code.
    // Setting mrNone leaves the form open.
    if (modal_ && result != mrNone)
        Hide();
}

void TForm::SetColor(TColor color)
{
    color_ = color;
    QPalette palette = Widget()->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    Widget()->setPalette(palette);
    Widget()->setAutoFillBackground(true);
}

void TForm::SetBorderStyle(TBorderStyle style)
{
    QWidget* w = Widget();
    w->setWindowFlag(Qt::FramelessWindowHint, style == bsNone);
    w->setWindowFlag(Qt::Tool, style == bsToolWindow);
    w->setWindowFlag(Qt::Dialog, style == bsDialog);
}

void TForm::SetFormStyle(TFormStyle style)
{
    // Qt hides a visible window when its flags change, so call this before Show, or show the form
    // again afterwards.
    Widget()->setWindowFlag(Qt::WindowStaysOnTopHint, style == fsStayOnTop);
}

TWindowState TForm::WindowState() const
{
    // Qt can hold both states at once; a maximised window that has been minimised counts as
    // minimised.
    if (Widget()->isMinimized())
        return wsMinimized;
    if (Widget()->isMaximized())
        return wsMaximized;
    return wsNormal;
}

void TForm::SetWindowState(TWindowState state)
{
    // Only these two bits are replaced, so others, such as full screen, survive.
    Qt::WindowStates states = Widget()->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == wsMinimized)
        states |= Qt::WindowMinimized;
    else if (state == wsMaximized)
        states |= Qt::WindowMaximized;
    Widget()->setWindowState(states);
}

void TForm::SetMenu(TMainMenu* menu)
{
    auto* layout = static_cast<QVBoxLayout*>(Widget()->layout());
    if (menuBar_) {
        layout->removeWidget(menuBar_);
        // The old bar is detached, not deleted, and without a parent it is no longer destroyed
        // along with this window.
        menuBar_->setParent(nullptr);
    }
    menuBar_ = menu ? menu->Bar() : nullptr;
    if (menuBar_)
        layout->setMenuBar(menuBar_);
}

void TForm::SetAlphaBlend(bool on, int value)
{
    // Qt takes opacity as 0.0 to 1.0: 51 becomes 0.2, and 300 is clamped to 255 and so to 1.0.
    // With blending off the value is ignored.
    SetWindowOpacity(*Widget(), on ? std::clamp(value, 0, 255) / 255.0 : 1.0);
}

void TForm::SetTransparentColor(bool on, TColor color)
{
    colorKey_ = on ? color : clNone;
    applyColorKey();
}

void TForm::SetWindowShape(const QRegion& shape)
{
    if (shape.isEmpty())
        Widget()->clearMask();
    else
        Widget()->setMask(shape);
}

void TForm::applyColorKey()
{
    if (!surface_)
        return;
    if (colorKey_ == clNone) {
        Widget()->clearMask();
        return;
    }
    const QImage& front = surface_->Front();
    // A bitmap region holds its set (color1) pixels, and the "in colour" mask sets the pixels
    // that are not the key: the region is what stays visible.
    const QRegion visible(
        QBitmap::fromImage(front.createMaskFromColor(ToQColor(colorKey_).rgb(), Qt::MaskInColor)));
    // The region is in the surface's coordinates, but a mask is in the window's: with the surface
    // at (5, 30), its pixel (0, 0) must land on (5, 30).
    Widget()->setMask(visible.translated(surface_->mapTo(Widget(), QPoint(0, 0))));
}

TOwnerDrawSurface* TForm::CreateSurface()
{
    if (surface_)
        return surface_;
    surface_ = new TOwnerDrawSurface(client_);
    // This layout also makes fitMinimumToControls leave the client alone, since the minimum now
    // comes from the layout.
    auto* layout = new QVBoxLayout(client_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(surface_);
    return surface_;
}

QString TApplication::Title() const
{
    return QApplication::applicationDisplayName();
}

namespace {

// The application's style with the hint pause of SetHintPause; everything else is the style's.
class THintPauseStyle : public QProxyStyle {
public:
    THintPauseStyle(QStyle* base, int pauseMs) : QProxyStyle(base), pauseMs_(pauseMs) {}
    void SetPause(int pauseMs) { pauseMs_ = pauseMs; }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay)
            return pauseMs_;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    int pauseMs_;
};

}  // namespace

int TApplication::HintPause() const
{
    // Asks the style in use, so it answers correctly both before and after SetHintPause has
    // wrapped it.
    return QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
}

void TApplication::SetHintPause(int milliseconds)
{
    // Once the wrapper is installed only its number changes, so repeated calls do not stack one
    // proxy on another.
    if (auto* own = dynamic_cast<THintPauseStyle*>(QApplication::style())) {
        own->SetPause(milliseconds);
        return;
    }
    // A fresh copy of the style in use keeps the application's look.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    // setStyle deletes the application's previous style, so the proxy must not wrap that object
    // itself. The proxy owns base.
    QApplication::setStyle(new THintPauseStyle(base, milliseconds));
}

void TApplication::SetTitle(const QString& title)
{
    QApplication::setApplicationDisplayName(title);
}

bool TApplication::Active() const
{
    return Input().ApplicationActive();
}

void TApplication::ProcessMessages()
{
    // The qualifier is needed: the plain name would find this method and recurse without end.
    vcl::ProcessMessages();
}

void TApplication::Terminate()
{
    // quit() has no effect before the event loop runs, so the flag is what makes a later Run skip
    // the loop.
    terminated_ = true;
    QCoreApplication::quit();
}

void TApplication::Run()
{
    if (showMainForm_ && mainForm_ && !mainForm_->Showing())
        mainForm_->Show();
    // Tested after the form is shown, because its OnShow handler may already have called
    // Terminate.
    if (!terminated_)
        QApplication::exec();
}

void TApplication::Minimize()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->showMinimized();
}

void TApplication::Restore()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isMinimized())
            w->showNormal();
}

TApplication& Application()
{
    // Created at the first call, so it does not depend on the order in which static objects are
    // initialised.
    static TApplication application;
    return application;
}

}  // namespace vcl
