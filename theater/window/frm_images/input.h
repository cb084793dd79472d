#pragma once

// The theater window's mouse events as the window system delivers them to its owner-drawn
// surface, handed to the window's mouse part (input/mouse_input.h) in client coordinates: presses,
// releases (a left release over the window is also its click), double clicks, moves with or
// without a button held, and wheel turns. The surface tracks the mouse without a button and
// takes the keyboard focus when clicked. Owned by the surface; window thread only.

#include <QObject>

class QWidget;
class TTheaterMouse;

class TWindowInput : public QObject {
public:
    TWindowInput(QWidget& surface, TTheaterMouse& mouse);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TTheaterMouse& mouse_;
};
