/*
 * Makes real changes in a watched folder and compares the reported changes with a fixed list,
 * order included. The changes are made first and collected afterwards by pumping, so nothing is
 * lost between the two. One file name is not valid UTF-8, which shows that names keep their bytes
 * on the way through.
 */
#include "foundation/files/folder_watcher.h"

#include "platform/files/file_name_bytes.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The parts of a change that are compared as a list; the folder is checked as each change arrives.
struct Seen {
    TFolderChange::TKind kind;
    QString name;
    bool isFolder;
    bool operator==(const Seen&) const = default;
};

// Pumps until `count` changes came (the kernel has them at once; the time-out only guards a
// failing test from hanging).
std::vector<Seen> pumpFor(TFolderWatcher& watcher, const QString& folder, size_t count)
{
    std::vector<Seen> seen;
    // One pump may deliver several changes, so the result can hold more than `count`; after 20
    // rounds it may hold fewer.
    for (int round = 0; round < 20 && seen.size() < count; ++round) {
        watcher.Pump(500, [&](const TFolderChange& change) {
            EXPECT_EQ(change.Folder, folder);
            seen.push_back({change.Kind, change.Name, change.IsFolder});
        });
    }
    return seen;
}

TEST(FolderWatcher, ReportsEachEntryChangeInOrderWithTheNamesBytes)
{
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/watched");
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    TFolderWatcher watcher;
    ASSERT_TRUE(watcher.Watch(folder));
    // The second call succeeds but must not add a second watch, or the changes below would come
    // twice.
    ASSERT_TRUE(watcher.Watch(folder));  // once only
    EXPECT_EQ(watcher.Pump(0, [](const TFolderChange&) {}), 0);

    const QByteArray odd = EncodeFileNameBytes(folder) + "/caf\xe9.mp3";  // Latin-1, not UTF-8
    const int fd = ::open(odd.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "x", 1), 1);
    ::close(fd);
    ASSERT_TRUE(QDir().mkdir(folder + QStringLiteral("/sub")));
    // Both names lie in the watched folder, so the rename comes as a removal followed by an
    // addition.
    ASSERT_TRUE(QFile::rename(folder + QStringLiteral("/sub"), folder + QStringLiteral("/renamed")));
    ASSERT_EQ(::unlink(odd.constData()), 0);

    const QString oddName = DecodeFileNameBytes(QByteArray("caf\xe9.mp3"));
    const std::vector<Seen> expected {
        {TFolderChange::Added, oddName, false},
        {TFolderChange::Modified, oddName, false},
        {TFolderChange::Added, QStringLiteral("sub"), true},
        {TFolderChange::Removed, QStringLiteral("sub"), true},
        {TFolderChange::Added, QStringLiteral("renamed"), true},
        {TFolderChange::Removed, oddName, false},
    };
    EXPECT_EQ(pumpFor(watcher, folder, expected.size()), expected);

    // The folder itself going away ends its watch.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // Emptying the folder reports its entries first, so only the last change is pinned to Gone.
    const std::vector<Seen> gone = pumpFor(watcher, folder, 2);
    ASSERT_FALSE(gone.empty());
    EXPECT_EQ(gone.back(), (Seen {TFolderChange::Gone, QString(), false}));
    EXPECT_FALSE(watcher.IsWatched(folder));
    // The folder no longer exists, so a new watch is refused.
    EXPECT_FALSE(watcher.Watch(folder));
}

}  // namespace
