// Drag and drop between two programs on a real X server, pointer moves by xdotool: a file dragged
// out through the drag seam of one window lands on the theater's drop handling in another, and
// an album dragged out by the theater's drag part lands on a plain drop target as its files.
// The test starts its own Xvfb; without it the test is skipped.
#include "tests/support/ci_gate.h"
#include "tests/support/files.h"
#include "tests/support/tool_conversation.h"
#include "tests/support/xvfb.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kAnswerMs = 20000;

class DropOnXvfb : public testing::Test {
protected:
    void SetUp() override
    {
        ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
        target.emplace("zv-drag-probe", server.display(), QStringList {targetMode}, kAnswerMs);
        ASSERT_TRUE(target->waitFor(QStringLiteral("ready")));
        ASSERT_FALSE(server.visibleWindowNamed(QStringLiteral("zv drop target"), kAnswerMs).isEmpty());
    }

    // Drags from the middle of the source window to the point, and lets the button go once the
    // target has weighed the point. A source waiting for the target's answer to one point
    // drops the moves meanwhile, so the pointer goes off and back until the point is weighed.
    bool dragTo(const QString& file, const QPoint& to)
    {
        return dragTo(QStringList {QStringLiteral("source"), file}, to);
    }
    // The same from a source started with the arguments.
    bool dragTo(const QStringList& sourceArguments, const QPoint& to)
    {
        source.emplace("zv-drag-probe", server.display(), sourceArguments, kAnswerMs);
        if (!source->waitFor(QStringLiteral("ready"))
            || server.visibleWindowNamed(QStringLiteral("zv drag source"), kAnswerMs).isEmpty())
            return false;
        const auto move = [this](int x, int y) {
            return server.xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x),
                                   QString::number(y)});
        };
        bool ok = move(100, 100) && server.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        for (int step = 1; ok && step <= 10; ++step)
            ok = move(100 + (to.x() - 100) * step / 10, 100 + (to.y() - 100) * step / 10);
        // The target window lies at (300, 0).
        const QString weighed = QStringLiteral("over %1 %2").arg(to.x() - 300).arg(to.y());
        bool done = false;
        for (int attempt = 0; ok && !done && attempt < 40; ++attempt) {
            const std::size_t from = target->lines().size();
            ok = move(to.x() + 1, to.y() + 1) && move(to.x(), to.y());
            done = ok && target->waitFor(weighed, from, 500).has_value();
        }
        return done && server.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    }

    // What both windows printed, for a failure.
    std::string printed() const
    {
        QStringList all {QStringLiteral("target:")};
        for (const QString& line : target->lines())
            all << line;
        all << QStringLiteral("source:");
        if (source)
            for (const QString& line : source->lines())
                all << line;
        return all.join(QLatin1Char('\n')).toStdString();
    }

    QString targetMode = QStringLiteral("target");
    zv::test::Xvfb server;
    std::optional<zv::test::ToolConversation> target;
    std::optional<zv::test::ToolConversation> source;
    QTemporaryDir dir;
};

TEST_F(DropOnXvfb, APictureFileDraggedOntoTheAlbumPictureIsStoredThere)
{
    const QString picture = dir.filePath(QStringLiteral("cover.jpg"));
    zv::test::writeAll(picture, "picture bytes");
    ASSERT_TRUE(dragTo(picture, QPoint(400, 100))) << printed();
    EXPECT_EQ(target->waitFor(QStringLiteral("stored")), QStringLiteral("stored cover.jpg 1 picture bytes"));
    EXPECT_EQ(source->waitFor(QStringLiteral("dragged")), QStringLiteral("dragged copy"));
}

TEST_F(DropOnXvfb, AFolderDraggedOntoTheBackgroundOpensTheLibraryManagerThere)
{
    const QString folder = dir.filePath(QStringLiteral("New Music"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(dragTo(folder, QPoint(600, 250))) << printed();
    EXPECT_EQ(target->waitFor(QStringLiteral("library manager")),
              QStringLiteral("library manager ") + folder);
    EXPECT_EQ(source->waitFor(QStringLiteral("dragged")), QStringLiteral("dragged copy"));
}

// The theater's drag of an album (several songs, and one song alone) offers the songs' files
// as text/uri-list: a plain drop target gets exactly the album's files, in its order.
class DragOutOnXvfb : public DropOnXvfb {
protected:
    DragOutOnXvfb() { targetMode = QStringLiteral("uris"); }
};

TEST_F(DragOutOnXvfb, AnAlbumDraggedOutArrivesAsItsFilesInTextUriList)
{
    const struct {
        const char* name;
        QStringList songs;
    } cases[] = {{"three songs", {"01 First Song.mp3", "02 Zwei & Drei.mp3", "03 #3 (live).flac"}},
                 {"one song", {"Only One.mp3"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList files;
        for (const QString& song : c.songs) {
            files << dir.filePath(song);
            zv::test::writeAll(files.last(), "audio");
        }
        const std::size_t from = target->lines().size();
        ASSERT_TRUE(dragTo(QStringList {QStringLiteral("album")} + files, QPoint(500, 150))) << printed();
        EXPECT_EQ(target->waitFor(QStringLiteral("dropped"), from),
                  QStringLiteral("dropped ") + files.join(QLatin1Char('|')))
            << printed();
        EXPECT_EQ(source->waitFor(QStringLiteral("dragged")), QStringLiteral("dragged")) << printed();
    }
}

}  // namespace
