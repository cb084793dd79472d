#pragma once

// The drag-start seam: a drag of files or text leaves the program through the installed drag
// source. The real one runs QDrag::exec, which blocks in its own loop until the drop, and
// detects the start of a drag in a loop of its own until the pointer leaves the drag distance
// or the button goes up; a test installs FakeDragSource, which records what was offered and
// answers with a scripted detection and action at once. Main thread only.

#include <QImage>
#include <QPoint>
#include <QStringList>
#include <Qt>

class QMimeData;
class QWidget;

namespace vcl {

class DragSource {
public:
    virtual ~DragSource() = default;
    // Takes the data (owned); returns the action the drop target took (Qt::IgnoreAction when
    // the drag was cancelled). A picture, when not null, follows the pointer with its point
    // kDragHotSpot under it (the desktop draws it over a drop target itself).
    virtual Qt::DropAction StartDrag(QWidget* source, QMimeData* data, Qt::DropActions allowed,
                                     const QImage& picture)
        = 0;
    // Called while the left button is down at `pressPoint` (client coordinates of source):
    // waits until the pointer moves further than the desktop's drag distance with the button
    // held (true: a drag begins) or the button is released or Escape pressed (false). False at
    // once when the button is not held. Meanwhile only input, painting, timers and sent
    // messages are served: messages posted to the thread are held and come after the press.
    virtual bool DetectDrag(QWidget* source, const QPoint& pressPoint) = 0;
};

inline constexpr QPoint kDragHotSpot {4, 4};

DragSource& Drag();
void InstallDragSource(DragSource* source);

// Drags files as a "text/uri-list", with the picture when it is not null.
Qt::DropAction DragFiles(QWidget* source, const QStringList& paths, Qt::DropActions allowed = Qt::CopyAction,
                         const QImage& picture = QImage());
// Drags text as "text/plain", copied or moved, without a picture.
Qt::DropAction DragText(QWidget* source, const QString& text);

class FakeDragSource final : public DragSource {
public:
    FakeDragSource();
    ~FakeDragSource() override;
    FakeDragSource(const FakeDragSource&) = delete;
    FakeDragSource& operator=(const FakeDragSource&) = delete;

    Qt::DropAction StartDrag(QWidget* source, QMimeData* data, Qt::DropActions allowed,
                             const QImage& picture) override;
    bool DetectDrag(QWidget* source, const QPoint& pressPoint) override;

    // Whether a detection finds a drag, and how many were asked for.
    bool Detects = true;
    int DetectCount = 0;
    Qt::DropAction Answer = Qt::CopyAction;
    int DragCount = 0;
    // What the last drag offered: its local files, its text and the actions it allowed.
    QStringList Files;
    QString Text;
    Qt::DropActions Allowed;
    // The picture it showed (null for none).
    QImage Picture;
};

}  // namespace vcl
