/*
 * Ties each control to its Qt widget and keeps the tree of parents beside Qt's own. The parent,
 * which places a control, is separate from the owner, which frees it, so destructors detach
 * controls from the tree first. Changes of hint or parent end in UpdateHints, which works out the
 * tooltips again down the tree. Key events are caught by a filter on the widget and turned into
 * handler calls by DoKeyEvent. The widget can be gone before its control, so methods test it
 * before use.
 */
#include "platform/vcl/controls.h"

#include <QKeyEvent>

#include <algorithm>

namespace vcl {

TControl::TControl(TComponent* owner, QWidget* widget) : TComponent(owner), widget_(widget)
{}

TControl::~TControl()
{
    SetParent(nullptr);
    // Null when the parent's widget has already deleted this one, and then the delete does
    // nothing.
    delete widget_.data();
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    if (parent_)
        parent_->controls_.erase(std::remove(parent_->controls_.begin(), parent_->controls_.end(), this),
                                 parent_->controls_.end());
    parent_ = parent;
    if (!widget_)
        return;
    if (parent_) {
        parent_->controls_.push_back(this);
        widget_->setParent(parent_->ClientWidget());
        // Put into a window not shown yet, the widget shows with it: asking it to show now
        // would polish it and lay out its parent once for every control a window is built of.
        if (widget_->isHidden() == visible_)
            widget_->setVisible(visible_);
    } else if (widget_->parentWidget()) {
        // A widget without a parent is a top-level window, so it is hidden; visible_ keeps its
        // value for the next parent.
        widget_->hide();
        widget_->setParent(nullptr);
    }
    // A control that follows its parent's ShowHint may get a different answer from the new parent.
    UpdateHints();
}

QString TControl::Caption() const
{
    return widget_ ? widget_->windowTitle() : QString();
}

void TControl::SetCaption(const QString& caption)
{
    if (widget_)
        widget_->setWindowTitle(caption);
}

void TControl::SetHint(const QString& hint)
{
    hint_ = hint;
    UpdateHints();
}

bool TControl::ShowHint() const
{
    // The parent may follow its own parent in turn, so the answer comes from the first control up
    // the chain that has its own setting, or from the topmost one.
    if (parentShowHint_ && parent_)
        return parent_->ShowHint();
    return showHint_;
}

void TControl::SetShowHint(bool show)
{
    showHint_ = show;
    parentShowHint_ = false;
    UpdateHints();
}

void TControl::SetParentShowHint(bool parent)
{
    parentShowHint_ = parent;
    UpdateHints();
}

void TControl::UpdateHints()
{
    if (widget_)
        widget_->setToolTip(ShowHint() ? hint_ : QString());
}

void TControl::SetEnabled(bool enabled)
{
    if (widget_)
        widget_->setEnabled(enabled);
}

void TControl::SetVisible(bool visible)
{
    visible_ = visible;
    // A control without a parent (a form) is shown by its own Show.
    if (widget_ && (parent_ || !visible))
        widget_->setVisible(visible);
}

int TControl::Left() const
{
    return widget_ ? widget_->x() : 0;
}

int TControl::Top() const
{
    return widget_ ? widget_->y() : 0;
}

int TControl::Width() const
{
    return widget_ ? widget_->width() : 0;
}

int TControl::Height() const
{
    return widget_ ? widget_->height() : 0;
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    if (widget_)
        widget_->setGeometry(left, top, width, height);
}

void TControl::SetCursor(TCursor cursor)
{
    cursor_ = cursor;
    if (!widget_)
        return;
    if (cursor == crDefault)
        widget_->unsetCursor();
    else
        widget_->setCursor(ScreenCursorImage(cursor));
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

class TWinControl::KeyFilter final : public QObject {
public:
    explicit KeyFilter(TWinControl* control) : control_(control) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning true stops the event here, so the widget never receives a key that the
        // handlers ended.
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            && watched == control_->Widget() && control_->TakesOwnKeys())
            return control_->DoKeyEvent(*static_cast<QKeyEvent*>(event));
        return false;
    }

private:
    TWinControl* control_;
};

TWinControl::TWinControl(TComponent* owner, QWidget* widget)
    : TControl(owner, widget), keyFilter_(std::make_unique<KeyFilter>(this))
{
    if (widget)
        widget->installEventFilter(keyFilter_.get());
}

TWinControl::~TWinControl()
{
    // This runs before the base destructors. Children owned by this control are freed only in
    // ~TComponent, when controls_ no longer exists, so they must let go of their parent now. The
    // loop walks a copy because SetParent erases from controls_.
    if (Widget())
        Widget()->removeEventFilter(keyFilter_.get());
    for (TControl* child : std::vector<TControl*>(controls_))
        child->SetParent(nullptr);
}

bool TWinControl::DoKeyEvent(const QKeyEvent& event)
{
    const TShiftState shift = ShiftStateOf(event.modifiers());
    // A local copy that the handler takes by reference: setting it to 0 ends the key, while
    // changing it to another code has no effect on the character worked out below.
    int key = VirtualKeyFromQt(event.key(), event.modifiers());
    if (event.type() == QEvent::KeyRelease) {
        // A held key repeats its press, not its release.
        if (event.isAutoRepeat() || !key || !OnKeyUp)
            return false;
        OnKeyUp(this, key, shift);
        return key == 0;
    }
    if (key && OnKeyDown) {
        OnKeyDown(this, key, shift);
        if (key == 0)
            return true;
    }
    // Reached when OnKeyDown let the key pass, or when there is no such handler or no virtual-key
    // code.
    QChar typed = KeyPressChar(event.key(), event.modifiers(), event.text());
    if (typed.isNull() || !OnKeyPress)
        return false;
    OnKeyPress(this, typed);
    return typed.isNull();
}

int TWinControl::ClientWidth() const
{
    return ClientWidget() ? ClientWidget()->width() : 0;
}

int TWinControl::ClientHeight() const
{
    return ClientWidget() ? ClientWidget()->height() : 0;
}

void TWinControl::SetClientSize(int width, int height)
{
    if (!Widget())
        return;
    // The frame is what the widget has beyond its client area: a 300x200 widget with a 290x170
    // client has 10x30, so asking for 400x300 resizes the widget to 410x330.
    const QSize frame = Widget()->size() - (ClientWidget() ? ClientWidget()->size() : QSize());
    Widget()->resize(QSize(width, height) + frame);
}

void TWinControl::UpdateHints()
{
    TControl::UpdateHints();
    // Children may take ShowHint from this control, and the virtual call carries the update on
    // through nested windowed controls.
    for (TControl* child : controls_)
        child->UpdateHints();
}

}  // namespace vcl
