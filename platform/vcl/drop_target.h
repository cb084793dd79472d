#pragma once

// A window that accepts drops from other programs: while Active, the owner widget's drag events
// reach the four events with the dragged data, the keys and buttons held, the point in screen
// coordinates and the effect, which each event may change. Every event is first offered the
// default effect of the keys: move without Ctrl, copy with Ctrl, link with Ctrl and Shift. An
// effect of Qt::IgnoreAction refuses the drag at that point; the drop's effect is what the drop
// target answers the source (the source's own proposal when it does not offer that effect).
//
// The target stops taking drops when it is made inactive, when it is destroyed and when the
// owner widget goes (nothing is called after that, even while a drag hovers). Main thread.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

class QMimeData;

namespace vcl {

// Move without Ctrl, copy with Ctrl, link with Ctrl and Shift.
Qt::DropAction DefaultDropEffect(Qt::KeyboardModifiers Modifiers);

class TFormDropTarget : public QObject {
public:
    struct TDragInfo {
        const QMimeData* DataObject = nullptr;  // null for a leave
        Qt::KeyboardModifiers Modifiers;
        Qt::MouseButtons Buttons;
        QPoint ScreenPoint;
    };
    using TDropEvent
        = std::function<void(TFormDropTarget* Sender, const TDragInfo& Info, Qt::DropAction& Effect)>;

    explicit TFormDropTarget(QWidget* Owner);
    ~TFormDropTarget() override;
    TFormDropTarget(const TFormDropTarget&) = delete;
    TFormDropTarget& operator=(const TFormDropTarget&) = delete;

    bool Active() const { return active_; }
    void SetActive(bool Value);
    // A drag hovers over the owner (between an enter and its leave or drop).
    bool DragInProgress() const { return hovering_; }

    TDropEvent OnDragEnter;
    TDropEvent OnDragOver;
    TDropEvent OnDragLeave;
    TDropEvent OnDrop;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QPointer<QWidget> owner_;
    bool active_ = false;
    bool hovering_ = false;
    // What the last enter or move was told, so a leave can say where the drag left.
    QPoint lastScreenPoint_;
};

}  // namespace vcl
