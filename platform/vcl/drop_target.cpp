/*
 * Filters the owner widget's drag events and turns them into the four handler calls. For an enter,
 * move or drop, the effect starts as the default for the keys, the handler may change it, and the
 * result is fitted to what the source offers before it is set on the event. SetActive installs and
 * removes the filter together with the widget's acceptance of drops, so the two stay in step.
 */
#include "platform/vcl/drop_target.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

namespace vcl {

Qt::DropAction DefaultDropEffect(Qt::KeyboardModifiers Modifiers)
{
    // Shift alone still moves; it matters only together with Ctrl.
    if (!Modifiers.testFlag(Qt::ControlModifier))
        return Qt::MoveAction;
    return Modifiers.testFlag(Qt::ShiftModifier) ? Qt::LinkAction : Qt::CopyAction;
}

namespace {

// The effect answered to the source: one it offers (its own proposal when the handler's is not).
Qt::DropAction offered(Qt::DropAction Effect, const QDropEvent& Event)
{
    // With no keys held the default is a move; if the source offers only a copy and proposes it,
    // the answer becomes copy.
    return Event.possibleActions().testFlag(Effect) ? Effect : Event.proposedAction();
}

}  // namespace

TFormDropTarget::TFormDropTarget(QWidget* Owner) : owner_(Owner)
{
    // The owner going revokes the target before anything else can reach it.
    connect(Owner, &QObject::destroyed, this, [this] {
        active_ = false;
        hovering_ = false;
    });
}

TFormDropTarget::~TFormDropTarget()
{
    // Takes the filter off and stops the owner from accepting drops, unless the owner has already
    // gone.
    SetActive(false);
}

void TFormDropTarget::SetActive(bool Value)
{
    // A repeated value changes nothing, so the filter is not installed twice, and a target whose
    // owner is gone cannot be activated again.
    if (Value == active_ || (Value && !owner_))
        return;
    active_ = Value;
    hovering_ = false;
    if (!owner_)
        return;
    if (Value)
        owner_->installEventFilter(this);
    else
        owner_->removeEventFilter(this);
    owner_->setAcceptDrops(Value);
}

bool TFormDropTarget::eventFilter(QObject* Watched, QEvent* Event)
{
    if (!active_ || Watched != owner_)
        return false;
    switch (Event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // A QDragEnterEvent is a QDragMoveEvent, so one cast serves both types.
        auto* move = static_cast<QDragMoveEvent*>(Event);
        const bool enter = Event->type() == QEvent::DragEnter;
        // Kept because a leave event carries no position of its own.
        lastScreenPoint_ = owner_->mapToGlobal(move->position().toPoint());
        const TDragInfo info {move->mimeData(), move->modifiers(), move->buttons(), lastScreenPoint_};
        Qt::DropAction effect = DefaultDropEffect(move->modifiers());
        hovering_ = true;
        // Bound by reference, so the chosen handler is not copied on every move. An unset handler
        // leaves the default effect standing.
        if (const TDropEvent& handler = enter ? OnDragEnter : OnDragOver)
            handler(this, info, effect);
        if (effect == Qt::IgnoreAction && !enter) {
            move->ignore();
        } else {
            // An enter is always taken, so that the moves that follow arrive even where the
            // first point refuses.
            move->setDropAction(effect == Qt::IgnoreAction ? Qt::IgnoreAction : offered(effect, *move));
            move->accept();
        }
        return true;
    }
    case QEvent::DragLeave: {
        hovering_ = false;
        Qt::DropAction effect = Qt::IgnoreAction;
        // The effect passed here is only a placeholder: what the handler writes to it is not read.
        if (OnDragLeave)
            OnDragLeave(this, TDragInfo {nullptr, {}, {}, lastScreenPoint_}, effect);
        Event->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(Event);
        // Cleared before the handler runs, so DragInProgress() is already false inside OnDrop.
        hovering_ = false;
        const TDragInfo info {drop->mimeData(), drop->modifiers(), drop->buttons(),
                              owner_->mapToGlobal(drop->position().toPoint())};
        Qt::DropAction effect = DefaultDropEffect(drop->modifiers());
        if (OnDrop)
            OnDrop(this, info, effect);
        if (effect == Qt::IgnoreAction) {
            drop->ignore();
        } else {
            drop->setDropAction(offered(effect, *drop));
            drop->accept();
        }
        return true;
    }
    default:
        return false;
    }
}

}  // namespace vcl
