/*
 * Filters the surface's Qt events and passes them to gElemManager, turning a move with the left
 * button held into a drag once it goes far enough. The press stores its point, trackDrag measures
 * moves against it and starts the tracker, a left release drops and another button's press
 * cancels. Events handled here are consumed, so the widget's own handlers do not see them.
 */
#include "tests/support/surface_input.h"

#include "drawing/elems.h"
#include "foundation/process/program_globals.h"
#include "platform/vcl/virtual_keys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <cstdlib>

namespace {

constexpr int kDragThreshold = 4;

vcl::TPoint pointOf(QEvent* event)
{
    return static_cast<QMouseEvent*>(event)->position().toPoint();
}

}  // namespace

TSurfaceInput::TSurfaceInput(QWidget& surface) : QObject(&surface)
{
    // Without tracking, Qt reports moves only while a button is held, so hovering would go
    // unnoticed.
    surface.setMouseTracking(true);
    surface.setFocusPolicy(Qt::StrongFocus);
    surface.installEventFilter(this);
}

bool TSurfaceInput::eventFilter(QObject* watched, QEvent* event)
{
    // Without a registry, or with gAppState above 1, the event goes on to the widget.
    if (!gElemManager || gAppState > 1)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        if (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)
            trackDrag(pointOf(event));
        gElemManager->MouseMove(pointOf(event), false);
        return true;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            gElemManager->DragAndDrop.CurrentPoint = pointOf(event);
            downPoint_ = pointOf(event);
            gElemManager->MouseDown(pointOf(event));
        } else if (gElemManager->DragAndDrop.IsDragging()) {
            gElemManager->DragAndDrop.CancelDrag(pointOf(event));
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
            && gElemManager->DragAndDrop.IsDragging())
            gElemManager->DragAndDrop.Drop(pointOf(event));
        return true;
    case QEvent::MouseButtonDblClick:
        // Qt sends this in place of the second press, so downPoint_ still holds the first press's
        // point.
        gElemManager->DblClick(pointOf(event));
        return true;
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        gElemManager->MouseWheel(wheel->angleDelta().y() > 0, vcl::ShiftStateOf(wheel->modifiers()),
                                 wheel->position().toPoint());
        return true;
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        gElemManager->KeyDown(vcl::VirtualKeyFromQt(key->key(), key->modifiers()),
                              vcl::ShiftStateOf(key->modifiers()));
        return true;
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        gElemManager->KeyUp(vcl::VirtualKeyFromQt(key->key(), key->modifiers()),
                            vcl::ShiftStateOf(key->modifiers()));
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

void TSurfaceInput::trackDrag(const vcl::TPoint& point)
{
    TDragAndDrop& drag = gElemManager->DragAndDrop;
    if (drag.IsDragging()) {
        drag.TrackMove(point);
        return;
    }
    // Each axis is measured by itself: after a press at (100, 100), a move to (104, 104) starts
    // nothing, one to (105, 100) starts the drag.
    if (std::abs(point.x() - downPoint_.x()) <= kDragThreshold
        && std::abs(point.y() - downPoint_.y()) <= kDragThreshold)
        return;
    // The begin event lets the element under the press point (its press handler) install the
    // drag's handlers.
    drag.OnBeginDrag = [](TDragAndDrop* sender) {
        // Cleared first, so that an element which installs no handlers does not inherit those of
        // the previous drag.
        sender->OnDragMove = nullptr;
        sender->OnDrop = nullptr;
        sender->OnDragCancel = nullptr;
        gElemManager->Press(sender->StartPoint);
    };
    drag.BeginTracking(downPoint_);
    drag.TrackMove(point);
    // The press point is used up; should this drag end with the button still held, the next one
    // would begin far outside the surface, not on the same element.
    downPoint_ = vcl::TPoint(-10000, -10000);
}
