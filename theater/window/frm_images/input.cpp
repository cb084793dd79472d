/*
 * Passes the mouse and wheel events of one Qt widget on to the window's mouse part. The
 * constructor installs the object as an event filter on that widget, so events arrive here before
 * the widget handles them. Mouse events end here, a wheel turn goes on to the widget if the mouse
 * part returns false, and other events take QObject's default way. Nothing is remembered between
 * events, and the mouse part is held by reference, so it has to outlive the filtering.
 */
#include "theater/window/frm_images/input.h"

#include "platform/vcl/input_state.h"
#include "platform/vcl/virtual_keys.h"
#include "theater/window/input/mouse_input.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace {

// Middle and the other buttons count as none the window acts on.
vcl::TMouseButton buttonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return vcl::mbLeft;
    case Qt::RightButton:
        return vcl::mbRight;
    default:
        return vcl::mbMiddle;
    }
}

}  // namespace

TWindowInput::TWindowInput(QWidget& surface, TTheaterMouse& mouse) : QObject(&surface), mouse_(mouse)
{
    surface.setMouseTracking(true);
    surface.setFocusPolicy(Qt::StrongFocus);
    surface.installEventFilter(this);
}

bool TWindowInput::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        const vcl::TShiftState shift = vcl::ShiftStateOf(mouse->modifiers());
        // A move carries no button, so this gives mbMiddle then; the move branch doesn't use it.
        const vcl::TMouseButton button = buttonOf(mouse->button());
        if (event->type() == QEvent::MouseMove) {
            mouse_.FormMouseMove(shift, at.x(), at.y());
        } else if (event->type() == QEvent::MouseButtonPress) {
            mouse_.FormMouseDown(button, shift, false, at.x(), at.y());
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // The second press of a double click: the elements are offered the double click
            // first, then the press goes on as one with the double-click flag.
            mouse_.FormDblClick();
            mouse_.FormMouseDown(button, shift, true, at.x(), at.y());
        } else {
            mouse_.FormMouseUp(button, shift, at.x(), at.y());
            // Qt sends the release to the widget that got the press even when the cursor has left
            // it, hence the test. A left double click arrives as down, up, click, double click,
            // down, up, click.
            if (button == vcl::mbLeft && static_cast<QWidget*>(watched)->rect().contains(at))
                mouse_.FormClick();
        }
        return true;
    }
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // A purely sideways turn has y = 0 and would otherwise count as a turn down.
        if (wheel->angleDelta().y() == 0)
            return true;
        return mouse_.FormMouseWheel(wheel->angleDelta().y() > 0, vcl::ShiftStateOf(wheel->modifiers()),
                                     wheel->position().toPoint());
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
