#pragma once

// The drag-start seam: a drag of files or text leaves the program through the installed drag
// source. The real one runs QDrag::exec, which blocks in its own loop until the drop; a test
// installs FakeDragSource, which records what was offered and answers with a scripted action
// at once. Main thread only.

#include <QStringList>
#include <Qt>

class QMimeData;
class QWidget;

namespace vcl {

class DragSource {
public:
    virtual ~DragSource() = default;
    // Takes the data (owned); returns the action the drop target took (Qt::IgnoreAction when
    // the drag was cancelled).
    virtual Qt::DropAction StartDrag(QWidget* source, QMimeData* data, Qt::DropActions allowed) = 0;
};

DragSource& Drag();
void InstallDragSource(DragSource* source);

// Drags files as a "text/uri-list".
Qt::DropAction DragFiles(QWidget* source, const QStringList& paths, Qt::DropActions allowed = Qt::CopyAction);

class FakeDragSource final : public DragSource {
public:
    FakeDragSource();
    ~FakeDragSource() override;
    FakeDragSource(const FakeDragSource&) = delete;
    FakeDragSource& operator=(const FakeDragSource&) = delete;

    Qt::DropAction StartDrag(QWidget* source, QMimeData* data, Qt::DropActions allowed) override;

    Qt::DropAction Answer = Qt::CopyAction;
    int DragCount = 0;
    // What the last drag offered: its local files and its text.
    QStringList Files;
    QString Text;
};

}  // namespace vcl
