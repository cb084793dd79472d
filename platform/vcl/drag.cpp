/*
 * Routes drags through one replaceable DragSource. DragFiles and DragText pack their data and pass
 * it to whatever Drag() returns: the Qt source, which blocks in nested event loops, or an
 * installed fake, which records the call and answers at once. Detection and the drag itself are
 * separate calls, so a press handler asks DetectDrag first and starts a drag only when it returns
 * true.
 */
#include "platform/vcl/drag.h"

#include "platform/vcl/input_state.h"
#include "platform/win/messages.h"

#include <QDrag>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyleHints>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace vcl {
namespace {

// Watches the whole application's input while a drag start is being detected: a move past the
// distance starts the drag, a release or Escape ends the wait without one. The moves are not
// passed on (the press is still being handled). Messages posted meanwhile (a command another
// program sent, say) wait until the press handler has returned: run inside the wait they would
// act before the click they followed.
class DragDetector final : public QObject {
public:
    explicit DragDetector(const QPoint& globalPress) : press_(globalPress) {}

    // Blocks until eventFilter calls finish(), which stores the answer and quits the loop. The
    // filter sits on the application object, so it sees events for every widget, whichever one was
    // pressed.
    bool Run()
    {
        // Lives to the end of the function, so posted messages stay held for the whole nested
        // loop.
        const win::TPostedMessageHold hold;
        QCoreApplication::instance()->installEventFilter(this);
        // Socket notifiers are left out so that no network handler runs in the middle of the
        // press; their events are not lost but come once an ordinary loop runs again.
        loop_.exec(QEventLoop::ExcludeSocketNotifiers);
        QCoreApplication::instance()->removeEventFilter(this);
        return started_;
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove: {
            // The larger of the two axis distances counts, and it must exceed the limit: with a
            // limit of 10, a move of (10, 10) still waits and (11, 0) starts the drag.
            const QPoint moved = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - press_;
            if (std::max(std::abs(moved.x()), std::abs(moved.y()))
                > QGuiApplication::styleHints()->startDragDistance())
                finish(true);
            return true;
        }
        case QEvent::MouseButtonRelease:
            finish(false);
            // The release is passed on, unlike the moves, so the pressed widget still learns that
            // its button went up.
            return false;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                finish(false);
            // Keys are swallowed during the wait, so an Escape that ends it does not also act on
            // the focused window.
            return true;
        // Once the application loses activation the release may go to another program, so the wait
        // ends without a drag.
        case QEvent::ApplicationDeactivate:
            finish(false);
            return false;
        default:
            return false;
        }
    }

private:
    void finish(bool started)
    {
        started_ = started;
        loop_.quit();
    }

    QPoint press_;
    QEventLoop loop_;
    bool started_ = false;
};

class QtDragSource final : public DragSource {
public:
    Qt::DropAction StartDrag(QWidget* source, QMimeData* data, Qt::DropActions allowed,
                             const QImage& picture) override
    {
        // Allocated without a matching delete because Qt disposes of a QDrag after the drag; the
        // QDrag in turn owns the data.
        auto* drag = new QDrag(source);
        drag->setMimeData(data);
        if (!picture.isNull()) {
            drag->setPixmap(QPixmap::fromImage(picture));
            drag->setHotSpot(kDragHotSpot);
        }
        return drag->exec(allowed);
    }

    bool DetectDrag(QWidget* source, const QPoint& pressPoint) override
    {
        // Without the button held no release would arrive to end the wait, so the loop is not
        // entered. The null test comes first because the source is needed to map the point.
        if (!source || !(Input().MouseButtons() & mbLeft))
            return false;
        return DragDetector(source->mapToGlobal(pressPoint)).Run();
    }
};

QtDragSource gQtDrag;
DragSource* gDrag = &gQtDrag;

}  // namespace

DragSource& Drag()
{
    return *gDrag;
}

void InstallDragSource(DragSource* source)
{
    // Null brings back the Qt source, so gDrag always points at a source and Drag() needs no
    // check.
    gDrag = source ? source : &gQtDrag;
}

Qt::DropAction DragFiles(QWidget* source, const QStringList& paths, Qt::DropActions allowed,
                         const QImage& picture)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return Drag().StartDrag(source, data, allowed, picture);
}

Qt::DropAction DragText(QWidget* source, const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    return Drag().StartDrag(source, data, Qt::CopyAction | Qt::MoveAction, QImage());
}

FakeDragSource::FakeDragSource()
{
    InstallDragSource(this);
}

FakeDragSource::~FakeDragSource()
{
    // Puts back the Qt source, not whichever source was installed before this one.
    InstallDragSource(nullptr);
}

Qt::DropAction FakeDragSource::StartDrag(QWidget*, QMimeData* data, Qt::DropActions allowed,
                                         const QImage& picture)
{
    // No QDrag takes the data here, so it is freed on return; what a test wants to see is copied
    // out first.
    const std::unique_ptr<QMimeData> owned(data);
    ++DragCount;
    Files.clear();
    for (const QUrl& url : data->urls())
        Files.append(url.toLocalFile());
    Text = data->text();
    Allowed = allowed;
    Picture = picture;
    // A scripted answer the caller did not allow counts as a cancelled drag: Answer copy with only
    // move allowed returns Qt::IgnoreAction.
    return allowed.testFlag(Answer) ? Answer : Qt::IgnoreAction;
}

bool FakeDragSource::DetectDrag(QWidget*, const QPoint&)
{
    ++DetectCount;
    return Detects;
}

}  // namespace vcl
