#pragma once

// Synthetic input for tests: mouse moves, presses, releases, double clicks, wheel turns and
// keys delivered to a widget at once, as the window system would deliver them, with the fake
// input state kept in step (cursor, buttons, modifier keys), so that code that handles an
// event and code that asks GetCursorPos or GetKeyState see the same thing. Main thread only.

#include "platform/vcl/input_state.h"

class QWidget;

namespace vcl {

class InputPump {
public:
    explicit InputPump(FakeInputState& state) : state_(state) {}

    // Points are in the widget's coordinates.
    void MouseMove(QWidget* widget, const TPoint& point);
    void MouseDown(QWidget* widget, const TPoint& point, TMouseButton button = mbLeft);
    void MouseUp(QWidget* widget, const TPoint& point, TMouseButton button = mbLeft);
    void Click(QWidget* widget, const TPoint& point, TMouseButton button = mbLeft);
    void DoubleClick(QWidget* widget, const TPoint& point);
    // Up is away from the user (a positive angle).
    void Wheel(QWidget* widget, const TPoint& point, bool up);
    // A Qt key code; the held modifier keys of the state go with it.
    void KeyDown(QWidget* widget, int key);
    void KeyUp(QWidget* widget, int key);

private:
    void mouse(QWidget* widget, int type, const TPoint& point, TMouseButton button);

    FakeInputState& state_;
};

}  // namespace vcl
