/*
 * Turns one widget's Qt mouse events into calls of three handlers. The filter picks a handler by
 * event type, fills a TMouseInfo if that handler is set, and passes the event on to the base
 * filter either way.
 */
#include "platform/vcl/mouse_watch.h"

#include <QMouseEvent>
#include <QWidget>

namespace vcl {

namespace {

unsigned buttonSet(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? unsigned(mbLeft) : 0u)
        | (buttons & Qt::RightButton ? unsigned(mbRight) : 0u)
        | (buttons & Qt::MiddleButton ? unsigned(mbMiddle) : 0u);
}

TMouseButton buttonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    // A move carries no button and ends up here too, as do buttons beyond the three.
    default:
        return mbLeft;
    }
}

}  // namespace

TMouseWatch::TMouseWatch(QWidget* widget) : QObject(widget)
{
    // Without tracking, Qt reports moves only while a button is held.
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

bool TMouseWatch::eventFilter(QObject* watched, QEvent* event)
{
    const THandler* handler = nullptr;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double click's second press as this type, so it must count as a press too.
    case QEvent::MouseButtonDblClick:
        handler = &OnMouseDown;
        break;
    case QEvent::MouseMove:
        handler = &OnMouseMove;
        break;
    case QEvent::MouseButtonRelease:
        handler = &OnMouseUp;
        break;
    default:
        return QObject::eventFilter(watched, event);
    }
    if (*handler) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        (*handler)({buttonOf(mouse->button()), buttonSet(mouse->buttons()), at.x(), at.y()});
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vcl
