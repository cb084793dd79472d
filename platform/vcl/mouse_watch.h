#pragma once

// The mouse presses, moves and releases on a control's widget, in the widget's coordinates,
// for controls the class library gives mouse events and Qt's widget does not (a paint box, a
// shape). A press grabs the mouse for the widget until its release, so a drag keeps reporting
// moves outside it. Moves without a button held are reported too (Buttons is then empty).
// Main thread.

#include "platform/vcl/input_state.h"

#include <QObject>

#include <functional>

class QWidget;

namespace vcl {

struct TMouseInfo {
    TMouseButton Button = mbLeft;  // the button pressed or released (a move: mbLeft, meaning nothing)
    unsigned Buttons = 0;  // the buttons held (a set of TMouseButton), after the event
    int X = 0, Y = 0;
};

class TMouseWatch final : public QObject {
public:
    using THandler = std::function<void(const TMouseInfo&)>;

    // Watches `widget` and is freed with it.
    explicit TMouseWatch(QWidget* widget);

    THandler OnMouseDown;
    THandler OnMouseMove;
    THandler OnMouseUp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vcl
