// zv-drag-probe: one X client on the display of DISPLAY for the drag-and-drop runs.
//   "source FILE"  a 200 x 200 window at (0, 0); a drag with the left button held leaves it with
//                  the file (through the drag seam) and prints "dragged copy" (or the action the
//                  target took, "dragged none" for a cancelled drag).
//   "target"       a 400 x 300 window at (300, 0) taking drops through the theater's drop
//                  handling: its client square (0, 0, 200, 200) is an album's picture; what a drop
//                  does is printed ("stored NAME KIND BYTES", "library manager FOLDER"), and so is
//                  each point a drag was weighed at ("over X Y", client coordinates), after which
//                  the drag source hears the answer.
//   "album FILE..." a drag source as "source", whose drag is the theater's drag of an album with
//                  the FILEs as its songs (through the theater's drag part); prints "dragged" once
//                  the drag is over ("not dragged" when none began).
//   "uris"         a 400 x 300 window at (300, 0) taking any drop: prints each point a drag was
//                  weighed at ("over X Y") and, for a drop, "dropped " and the local files of its
//                  text/uri-list joined by "|" (a URL that is no local file shows as "?").
// Each prints "ready" once its window shows; it ends when its input closes.
#include "drawing/elem.h"
#include "library/model/album.h"
#include "library/model/model_globals.h"
#include "platform/vcl/drag.h"
#include "tests/library/model/model_fixtures.h"
#include "theater/window/dragdrop/drag.h"
#include "theater/window/dragdrop/drop.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

void print(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class SourceWindow final : public QWidget {
public:
    explicit SourceWindow(QString file) : file_(std::move(file)) {}

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton) || dragging_)
            return;
        dragging_ = true;
        const Qt::DropAction action = vcl::DragFiles(this, {file_}, Qt::CopyAction);
        print(action == Qt::CopyAction ? QStringLiteral("dragged copy") : QStringLiteral("dragged none"));
        dragging_ = false;
    }

private:
    QString file_;
    bool dragging_ = false;
};

// The theater's drag of an album whose songs are the files.
class AlbumSourceWindow final : public QWidget, public TTheaterDragHost {
public:
    explicit AlbumSourceWindow(const QStringList& files) : album_(QFileInfo(files.value(0)).absolutePath())
    {
        for (int i = 0; i < files.size(); ++i) {
            zv::test::TrackSpec spec;
            spec.artist = QStringLiteral("Band");
            spec.album = QStringLiteral("Record");
            spec.title = QFileInfo(files[i]).completeBaseName();
            spec.track = i + 1;
            spec.path = files[i];
            zv::test::AddSong(album_, spec);
        }
    }

    QWidget* DragWidget() override { return this; }
    QColor FramesColor() const override { return Qt::darkGray; }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        print(drag_.DragAlbum(nullptr, &album_) ? QStringLiteral("dragged") : QStringLiteral("not dragged"));
    }

private:
    TAlbum album_;
    TTheaterDrag drag_ {*this};
};

// Any drop, as a file manager or another player takes it.
class UriTargetWindow final : public QWidget {
public:
    UriTargetWindow() { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        const QPoint point = event->position().toPoint();
        print(QStringLiteral("over %1 %2").arg(point.x()).arg(point.y()));
        event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override
    {
        QStringList files;
        for (const QUrl& url : event->mimeData()->urls())
            files << (url.isLocalFile() ? url.toLocalFile() : QStringLiteral("?"));
        print(QStringLiteral("dropped ") + files.join(QLatin1Char('|')));
        event->acceptProposedAction();
    }
};

// The theater's side as far as this window goes: one album picture and the background.
class PrintingHost final : public TTheaterDropHost {
public:
    explicit PrintingHost(QWidget& window) : window_(window) {}

    QPoint ScreenToClient(const QPoint& Point) const override { return window_.mapFromGlobal(Point); }
    TElem* HighlightDropElemAt(const QPoint& Point, unsigned Mask) override
    {
        print(QStringLiteral("over %1 %2").arg(Point.x()).arg(Point.y()));
        return QRect(0, 0, 200, 200).contains(Point) && (Mask & 23) ? &picture_ : nullptr;
    }
    bool HasElemAt(const QPoint& Point) const override { return QRect(0, 0, 200, 200).contains(Point); }
    void EndDropHighlight() override {}
    void RedrawScreen(int) override {}
    bool OverSongLists(const QPoint&) const override { return false; }  // the probe shows no lists
    void RepaintSongLists() override {}
    TDropObject ResolveDropElem(const TElem&) override
    {
        TDropObject target;
        target.Album = &album_;
        target.Code = 1;
        return target;
    }
    void EditStartDirs(const QString& Folder) override { print(QStringLiteral("library manager ") + Folder); }
    bool WriteGenre(const QString&, const QString&) override { return false; }
    bool StorePictureFile(const QString& File, TAlbum*, int Kind) override
    {
        QFile file(File);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        print(QStringLiteral("stored %1 %2 %3")
                  .arg(QFileInfo(File).fileName())
                  .arg(Kind)
                  .arg(QString::fromUtf8(bytes)));
        return true;
    }
    bool MovePictureToPosition(const QString&, int) override { return false; }
    QString ArtistPictureFolder() override { return {}; }
    QString AlbumPictureFolder(TAlbum*) override { return {}; }
    void RefreshUrlLists() override {}
    TSong* PlayingSong() override { return nullptr; }
    void SetSongLyrics(TSong*, const QString&) override {}
    void AppendArtistText(TSong*, const QString&) override {}
    void AddFilesToPlaylist(TCompilation*, const QStringList&, const QPoint&) override {}
    QString TempFolder() override { return {}; }

private:
    QWidget& window_;
    TElem picture_;
    TAlbum album_ {QStringLiteral("/music/Album")};
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const bool source = arguments.value(0) == QLatin1String("source");
    std::unique_ptr<QWidget> window;
    std::unique_ptr<PrintingHost> host;
    std::unique_ptr<TTheaterDrop> drop;
    if (arguments.value(0) == QLatin1String("album")) {
        InitLibraryModel();
        window = std::make_unique<AlbumSourceWindow>(arguments.mid(1));
        window->setGeometry(0, 0, 200, 200);
        window->setWindowTitle(QStringLiteral("zv drag source"));
    } else if (arguments.value(0) == QLatin1String("uris")) {
        window = std::make_unique<UriTargetWindow>();
        window->setGeometry(300, 0, 400, 300);
        window->setWindowTitle(QStringLiteral("zv drop target"));
    } else if (source) {
        window = std::make_unique<SourceWindow>(arguments.value(1));
        window->setGeometry(0, 0, 200, 200);
        window->setWindowTitle(QStringLiteral("zv drag source"));
    } else {
        window = std::make_unique<QWidget>();
        window->setGeometry(300, 0, 400, 300);
        window->setWindowTitle(QStringLiteral("zv drop target"));
        host = std::make_unique<PrintingHost>(*window);
        drop = std::make_unique<TTheaterDrop>(*host);
        drop->RegisterDropTarget(window.get());
    }
    window->show();
    QTimer::singleShot(0, [] { print(QStringLiteral("ready")); });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            app.quit();
        }
    });
    return app.exec();
}
