// Drag and drop between two programs on a real X server: a file dragged out through the drag
// seam of one window lands on the theater's drop handling in another, pointer moves by xdotool.
// The test starts its own Xvfb; without it the test is skipped.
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
        if (server.display().isEmpty())
            GTEST_SKIP() << server.why().toStdString();
        target.emplace("zv-drag-probe", server.display(), QStringList {QStringLiteral("target")}, kAnswerMs);
        ASSERT_TRUE(target->waitFor(QStringLiteral("ready")));
        ASSERT_FALSE(server.visibleWindowNamed(QStringLiteral("zv drop target"), kAnswerMs).isEmpty());
    }

    // Drags from the middle of the source window to the point, in steps the X server has done
    // before the next (each status of the drop target comes back between them).
    bool dragTo(const QString& file, const QPoint& to)
    {
        source.emplace("zv-drag-probe", server.display(), QStringList {QStringLiteral("source"), file},
                       kAnswerMs);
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
        ok = ok && move(to.x() + 1, to.y() + 1) && move(to.x(), to.y());
        return ok && server.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    }

    zv::test::Xvfb server;
    std::optional<zv::test::ToolConversation> target;
    std::optional<zv::test::ToolConversation> source;
    QTemporaryDir dir;
};

TEST_F(DropOnXvfb, APictureFileDraggedOntoTheAlbumPictureIsStoredThere)
{
    const QString picture = dir.filePath(QStringLiteral("cover.jpg"));
    zv::test::writeAll(picture, "picture bytes");
    ASSERT_TRUE(dragTo(picture, QPoint(400, 100)));
    EXPECT_EQ(target->waitFor(QStringLiteral("stored")), QStringLiteral("stored cover.jpg 1 picture bytes"));
    EXPECT_EQ(source->waitFor(QStringLiteral("dragged")), QStringLiteral("dragged copy"));
}

TEST_F(DropOnXvfb, AFolderDraggedOntoTheBackgroundOpensTheLibraryManagerThere)
{
    const QString folder = dir.filePath(QStringLiteral("New Music"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(dragTo(folder, QPoint(600, 250)));
    EXPECT_EQ(target->waitFor(QStringLiteral("library manager")),
              QStringLiteral("library manager ") + folder);
    EXPECT_EQ(source->waitFor(QStringLiteral("dragged")), QStringLiteral("dragged copy"));
}

}  // namespace
