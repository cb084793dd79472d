#pragma once

// TControl and TWinControl: components with a Qt widget. A control is placed on a parent
// windowed control (its widget becomes a child of the parent's widget) and keeps the class
// library's properties: caption, hint with ShowHint/ParentShowHint, enabled, visible, bounds
// and cursor. The control owns its widget (freed with it, or earlier with its parent's
// widget, which the control notices). Main thread only.

#include "platform/vcl/component.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/virtual_keys.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QKeyEvent;

namespace vcl {

class TWinControl;

// A control's widget as the Qt class the control created it with (the caller knows it).
template <typename W>
W* as(const QPointer<QWidget>& widget)
{
    return static_cast<W*>(widget.data());
}

// Key is a virtual-key code (platform/vcl/virtual_keys.h); a handler that sets it to 0 ends
// the key's handling.
using TKeyEvent = std::function<void(TComponent* Sender, int& Key, TShiftState Shift)>;
// Key is the typed character; a handler that makes it a null QChar swallows it.
using TKeyPressEvent = std::function<void(TComponent* Sender, QChar& Key)>;

class TControl : public TComponent {
public:
    // Takes the widget (owned).
    TControl(TComponent* owner, QWidget* widget);
    ~TControl() override;

    QWidget* Widget() const { return widget_; }

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);

    // The text the control shows (a label's text, a button's caption, an edit's text, a
    // group's title, a form's title).
    virtual QString Caption() const;
    virtual void SetCaption(const QString& caption);

    QString Hint() const { return hint_; }
    void SetHint(const QString& hint);
    // The hint shows as a tooltip only with ShowHint; with ParentShowHint the parent's
    // setting is taken instead.
    bool ShowHint() const;
    void SetShowHint(bool show);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool parent);

    bool Enabled() const { return widget_ && widget_->isEnabled(); }
    void SetEnabled(bool enabled);
    // The control's own flag (a visible control on a hidden parent is still Visible).
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    // Forms measure their frame, other controls their widget in the parent's client area.
    virtual int Left() const;
    virtual int Top() const;
    virtual int Width() const;
    virtual int Height() const;
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(Left(), Top(), Width(), Height()); }

    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);

    TNotifyEvent OnClick;
    // Runs OnClick as a click of the user would.
    virtual void Click();

protected:
    friend class TWinControl;
    // Re-applies the tooltip of this control and, for windowed controls, of its children.
    virtual void UpdateHints();
    QPointer<QWidget> widget_;

private:
    TWinControl* parent_ = nullptr;
    QString hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    bool visible_ = true;
    TCursor cursor_ = crDefault;
};

// A control that holds other controls and takes keys. Key events of its widget go to
// OnKeyDown (then OnKeyPress with the typed character) and OnKeyUp before the widget sees
// them; a key the handlers end never reaches the widget. Keys the widget leaves unused pass
// on to the parent control's handlers, as Qt passes them on to the parent widget.
class TWinControl : public TControl {
public:
    TWinControl(TComponent* owner, QWidget* widget);
    ~TWinControl() override;

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    TTextKind TextKind() const override { return TTextKind::Windowed; }

    // The widget children are placed on (the client area).
    virtual QWidget* ClientWidget() const { return Widget(); }
    int ControlCount() const { return int(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(size_t(index)); }

    virtual int ClientWidth() const;
    virtual int ClientHeight() const;
    virtual void SetClientSize(int width, int height);

protected:
    void UpdateHints() override;
    // Runs the key handlers for a Qt key event; true when they ended the key.
    bool DoKeyEvent(const QKeyEvent& event);
    // Whether key events reaching the control's own widget go to its handlers.
    virtual bool TakesOwnKeys() const { return true; }

private:
    friend class TControl;
    class KeyFilter;
    std::vector<TControl*> controls_;
    std::unique_ptr<KeyFilter> keyFilter_;
};

}  // namespace vcl
