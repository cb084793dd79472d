#pragma once

// TControl and TWinControl: components with a Qt widget. A control is placed on a parent
// windowed control (its widget becomes a child of the parent's widget) and keeps the class
// library's properties: caption, hint with ShowHint/ParentShowHint, enabled, visible, bounds
// and cursor. The control owns its widget (freed with it, or earlier with its parent's
// widget, which the control notices). Main thread only.

#include "platform/vcl/component.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/graphics.h"

#include <QPointer>
#include <QWidget>

namespace vcl {

class TWinControl;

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

// A control that holds other controls.
class TWinControl : public TControl {
public:
    TWinControl(TComponent* owner, QWidget* widget);
    ~TWinControl() override;

    TTextKind TextKind() const override { return TTextKind::Windowed; }

    // The widget children are placed on (the client area).
    virtual QWidget* ClientWidget() const { return Widget(); }
    int ControlCount() const { return int(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(size_t(index)); }

    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientSize(int width, int height);

protected:
    void UpdateHints() override;

private:
    friend class TControl;
    std::vector<TControl*> controls_;
};

}  // namespace vcl
