#pragma once

// Enter and exit of the keyboard focus for a part of a window: the focus moving into the widget
// or one of its children from elsewhere, and moving from inside it to a widget outside it. Moves
// inside the part are neither. A control's own enter and exit count only moves within its
// window, as the class library has them (a window losing the focus keeps its focused control);
// a part that moves between windows counts every move, to another window or to none too.
// Main thread.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace vcl {

enum class TFocusScope { WithinWindow, AnyWindow };

class TFocusWatch final : public QObject {
public:
    // Watches `area` for as long as both live; the handlers may be empty.
    TFocusWatch(QWidget* area, TFocusScope scope, std::function<void()> onEnter,
                std::function<void()> onExit);

    // Whether the widget is the area or lies inside it.
    bool Contains(const QWidget* widget) const;

private:
    void focusChanged(QWidget* old, QWidget* now);

    QPointer<QWidget> area_;
    TFocusScope scope_;
    std::function<void()> onEnter_;
    std::function<void()> onExit_;
};

}  // namespace vcl
