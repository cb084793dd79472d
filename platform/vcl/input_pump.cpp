/*
 * Builds Qt mouse, wheel and key events and sends them straight to a widget, which has handled
 * them when the call returns. The mouse methods share one routine that first brings the fake state
 * up to date and then fills the event from it, so the event and the state agree. Held buttons last
 * in the state from one call to the next, which makes drags possible. Key events read the state
 * but do not change it.
 */
#include "platform/vcl/input_pump.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace vcl {
namespace {

Qt::MouseButton qtButton(TMouseButton button)
{
    switch (button) {
    case mbRight:
        return Qt::RightButton;
    case mbMiddle:
        return Qt::MiddleButton;
    case mbLeft:
        break;
    }
    return Qt::LeftButton;
}

// Translates the set bit by bit: 3 (mbLeft | mbRight) becomes LeftButton | RightButton.
Qt::MouseButtons qtButtons(unsigned buttons)
{
    Qt::MouseButtons result;
    for (TMouseButton b : {mbLeft, mbRight, mbMiddle})
        if (buttons & b)
            result |= qtButton(b);
    return result;
}

Qt::KeyboardModifiers modifiers(const FakeInputState& state)
{
    Qt::KeyboardModifiers result;
    if (state.KeyDown(VK_SHIFT))
        result |= Qt::ShiftModifier;
    if (state.KeyDown(VK_CONTROL))
        result |= Qt::ControlModifier;
    if (state.KeyDown(VK_MENU))
        result |= Qt::AltModifier;
    return result;
}

}  // namespace

void InputPump::mouse(QWidget* widget, int type, const TPoint& point, TMouseButton button)
{
    const QPoint global = widget->mapToGlobal(point);
    // The state changes before the event is sent, as handlers may ask for the cursor or buttons
    // while they run.
    state_.SetCursorPos(global);
    const auto eventType = QEvent::Type(type);
    // Qt counts the button in buttons() on its press and no longer on its release. With right held
    // (2), pressing left gives 2 | 1 = 3 and releasing it 3 & ~1 = 2.
    if (eventType == QEvent::MouseButtonPress || eventType == QEvent::MouseButtonDblClick)
        state_.SetMouseButtons(state_.MouseButtons() | button);
    else if (eventType == QEvent::MouseButtonRelease)
        state_.SetMouseButtons(state_.MouseButtons() & ~unsigned(button));
    // A move is caused by no button, so the mbLeft that MouseMove passes has no effect; held
    // buttons still go along in buttons().
    const Qt::MouseButton changed = eventType == QEvent::MouseMove ? Qt::NoButton : qtButton(button);
    QMouseEvent event(eventType, QPointF(point), QPointF(global), changed, qtButtons(state_.MouseButtons()),
                      modifiers(state_));
    QCoreApplication::sendEvent(widget, &event);
}

void InputPump::MouseMove(QWidget* widget, const TPoint& point)
{
    mouse(widget, QEvent::MouseMove, point, mbLeft);
}

void InputPump::MouseDown(QWidget* widget, const TPoint& point, TMouseButton button)
{
    mouse(widget, QEvent::MouseButtonPress, point, button);
}

void InputPump::MouseUp(QWidget* widget, const TPoint& point, TMouseButton button)
{
    mouse(widget, QEvent::MouseButtonRelease, point, button);
}

void InputPump::Click(QWidget* widget, const TPoint& point, TMouseButton button)
{
    MouseDown(widget, point, button);
    MouseUp(widget, point, button);
}

// The second press arrives as a double click event in place of a press, the order Qt uses. On a
// TImage this runs OnClick, then OnDblClick, and the last release runs nothing.
void InputPump::DoubleClick(QWidget* widget, const TPoint& point)
{
    MouseDown(widget, point);
    MouseUp(widget, point);
    mouse(widget, QEvent::MouseButtonDblClick, point, mbLeft);
    MouseUp(widget, point);
}

void InputPump::Wheel(QWidget* widget, const TPoint& point, bool up)
{
    const QPoint global = widget->mapToGlobal(point);
    state_.SetCursorPos(global);
    // Qt counts wheel angles in eighths of a degree, so 120 is the usual notch of 15 degrees. The
    // pixel delta stays empty.
    QWheelEvent event(QPointF(point), QPointF(global), QPoint(), QPoint(0, up ? 120 : -120),
                      qtButtons(state_.MouseButtons()), modifiers(state_), Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

void InputPump::KeyDown(QWidget* widget, int key)
{
    // To send a key with Ctrl, set VK_CONTROL down in the state first; sending the Ctrl key itself
    // here does not mark it held. The event carries no text.
    QKeyEvent event(QEvent::KeyPress, key, modifiers(state_));
    QCoreApplication::sendEvent(widget, &event);
}

void InputPump::KeyUp(QWidget* widget, int key)
{
    QKeyEvent event(QEvent::KeyRelease, key, modifiers(state_));
    QCoreApplication::sendEvent(widget, &event);
}

}  // namespace vcl
