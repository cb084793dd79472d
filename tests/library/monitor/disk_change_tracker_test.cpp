// The translation of inotify records into disk actions, fed with records written by hand
// (timing-dependent rules are tested exactly this way; the real kernel is disk_monitor_test's).
#include "foundation/files/inotify_kernel.h"
#include "library/monitor/disk_action.h"
#include "library/monitor/disk_change_tracker.h"
#include "platform/files/file_name_bytes.h"

#include "tests/support/temp_env.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRootWatch = 1;

// Hands out watch numbers from 1 and never delivers anything itself.
class CountingKernel : public TInotifyKernel {
public:
    bool Open() override { return true; }
    int AddWatch(const QByteArray&, std::uint32_t) override { return ++watches; }
    void RemoveWatch(int) override { ++removed; }
    long Read(char*, long, int) override { return 0; }
    void Wake() override {}
    int watches = 0;
    int removed = 0;
};

QByteArray record(int watch, std::uint32_t mask, std::uint32_t cookie, const QByteArray& name)
{
    const std::uint32_t padded = name.isEmpty() ? 0 : std::uint32_t((name.size() + 16) / 16 * 16);
    inotify_event header {watch, mask, cookie, padded};
    QByteArray bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(name);
    bytes.append(QByteArray(padded - name.size(), '\0'));
    return bytes;
}

class TrackerTest : public testing::Test {
protected:
    TrackerTest()
        : tracker_(
            kernel_, "/no/such/root", [this](TDiskActionData* item) { actions_.emplace_back(item); }, 1000)
    {
        tracker_.WatchAll(0);
    }

    void feed(const QByteArray& records, std::int64_t atMs)
    {
        tracker_.HandleRecords(records.constData(), long(records.size()), atMs);
    }

    std::vector<std::string> described() const
    {
        std::vector<std::string> lines;
        for (const auto& item : actions_)
            lines.push_back((TDiskActionData::ActionName(item->ActionCode) + ' ' + item->Path
                             + (item->NewPath.isEmpty() ? QString() : " -> " + item->NewPath))
                                .toStdString());
        return lines;
    }

    CountingKernel kernel_;
    std::vector<std::unique_ptr<TDiskActionData>> actions_;
    TDiskChangeTracker tracker_;
};

TEST_F(TrackerTest, OneModificationOfTheNewNameRightAfterARenameIsDropped)
{
    feed(record(kRootWatch, IN_MOVED_FROM, 7, "a.mp3") + record(kRootWatch, IN_MOVED_TO, 7, "b.mp3"), 0);
    feed(record(kRootWatch, IN_CLOSE_WRITE, 0, "b.mp3"), 400);
    feed(record(kRootWatch, IN_CLOSE_WRITE, 0, "b.mp3"), 500);
    EXPECT_EQ(described(),
              std::vector<std::string>(
                  {"renamed /no/such/root/a.mp3 -> /no/such/root/b.mp3", "modified /no/such/root/b.mp3"}));
}

TEST_F(TrackerTest, ModificationMoreThanASecondAfterTheRenameIsKept)
{
    feed(record(kRootWatch, IN_MOVED_FROM, 7, "a.mp3") + record(kRootWatch, IN_MOVED_TO, 7, "b.mp3"), 0);
    feed(record(kRootWatch, IN_CLOSE_WRITE, 0, "b.mp3"), 1001);
    EXPECT_EQ(described(),
              std::vector<std::string>(
                  {"renamed /no/such/root/a.mp3 -> /no/such/root/b.mp3", "modified /no/such/root/b.mp3"}));
}

TEST_F(TrackerTest, OldNameFollowedByAnotherRecordIsRemovedAndTheRecordKept)
{
    feed(record(kRootWatch, IN_MOVED_FROM, 7, "a.mp3") + record(kRootWatch, IN_CREATE, 0, "e.mp3"), 0);
    EXPECT_EQ(described(),
              std::vector<std::string>({"removed /no/such/root/a.mp3", "added /no/such/root/e.mp3"}));
}

TEST_F(TrackerTest, NewNameWithAnotherCookieIsAMoveIn)
{
    feed(record(kRootWatch, IN_MOVED_FROM, 7, "a.mp3") + record(kRootWatch, IN_MOVED_TO, 8, "b.mp3"), 0);
    EXPECT_EQ(described(),
              std::vector<std::string>({"removed /no/such/root/a.mp3", "added /no/such/root/b.mp3"}));
}

TEST_F(TrackerTest, OldNameAloneWaitsBriefly)
{
    feed(record(kRootWatch, IN_MOVED_FROM, 7, "a.mp3"), 0);
    EXPECT_EQ(tracker_.WaitMs(0), TDiskChangeTracker::kPairWaitMs);
}

TEST_F(TrackerTest, OldNameAloneIsRemovedWhenNothingFollows)
{
    feed(record(kRootWatch, IN_MOVED_FROM, 7, "a.mp3"), 0);
    tracker_.Idle(60);
    EXPECT_EQ(described(), std::vector<std::string>({"removed /no/such/root/a.mp3"}));
}

TEST_F(TrackerTest, NothingPendingWaitsWithoutLimit)
{
    EXPECT_EQ(tracker_.WaitMs(0), -1);
}

TEST_F(TrackerTest, OverflowRescansTheStartFolder)
{
    feed(record(-1, IN_Q_OVERFLOW, 0, QByteArray()), 0);
    ASSERT_EQ(actions_.size(), 1u);
    EXPECT_EQ(actions_[0]->ActionCode, TDiskActionData::kAdded);
    EXPECT_TRUE(actions_[0]->IsFolder());
    EXPECT_EQ(actions_[0]->Path, QStringLiteral("/no/such/root"));
}

TEST_F(TrackerTest, OverflowWatchesTheTreeAgain)
{
    const int before = kernel_.watches;
    feed(record(-1, IN_Q_OVERFLOW, 0, QByteArray()), 0);
    EXPECT_EQ(kernel_.removed, 1);
    EXPECT_GT(kernel_.watches, before);
}

TEST_F(TrackerTest, RecordOfAnUnknownWatchIsIgnored)
{
    feed(record(99, IN_CREATE, 0, "a.mp3"), 0);
    EXPECT_TRUE(actions_.empty());
}

TEST_F(TrackerTest, TruncatedRecordIsNotRead)
{
    const QByteArray whole = record(kRootWatch, IN_CREATE, 0, "a.mp3");
    feed(whole.left(whole.size() - 1), 0);
    EXPECT_TRUE(actions_.empty());
}

// Made on disk after the tracker watched its empty start folder, before it hears of them: a folder
// "artist" holding "album" with a picture, and a folder moved in with a song.
class TrackerNewFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(::mkdir(root_.constData(), 0700), 0);
        ASSERT_TRUE(tracker_.WatchAll(0));
        for (const QByteArray& folder : {root_ + "/artist", root_ + "/artist/album", root_ + "/moved"})
            ASSERT_EQ(::mkdir(folder.constData(), 0700), 0) << folder.constData();
        for (const QByteArray& file : {root_ + "/artist/album/back.jpg", root_ + "/moved/song.mp3"}) {
            QFile made(DecodeFileNameBytes(file));
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        }
    }
    void feed(const QByteArray& records, std::int64_t atMs)
    {
        tracker_.HandleRecords(records.constData(), long(records.size()), atMs);
    }
    // The actions posted since the last call, as "<action> <path below the root>".
    std::vector<std::string> taken()
    {
        std::vector<std::string> lines;
        for (const auto& item : actions_)
            lines.push_back((TDiskActionData::ActionName(item->ActionCode) + ' '
                             + item->Path.mid(DecodeFileNameBytes(root_).size() + 1))
                                .toStdString());
        actions_.clear();
        return lines;
    }
    using Lines = std::vector<std::string>;

    const QByteArray root_ = EncodeFileNameBytes(zv::test::TempEnv::root()) + "/new-folders";
    CountingKernel kernel_;
    std::vector<std::unique_ptr<TDiskActionData>> actions_;
    TDiskChangeTracker tracker_ {kernel_, root_,
                                 [this](TDiskActionData* item) { actions_.emplace_back(item); }, 1000};
};

// The picture was written into the new folders before their watches existed: it is reported with
// the folder, and its own creation record, queued meanwhile, is not reported again;
// its later records are. A folder moved in is reported alone: the rescan it asks for finds its
// files.
TEST_F(TrackerNewFolderTest, FilesWrittenIntoANewFolderBeforeItsWatchAreReportedOnce)
{
    const int before = kernel_.watches;
    feed(record(kRootWatch, IN_CREATE | IN_ISDIR, 0, "artist"), 0);
    EXPECT_EQ(kernel_.watches, before + 2);
    const int albumWatch = kernel_.watches;  // the deeper folder is watched last
    EXPECT_EQ(taken(), (Lines {"added artist", "added artist/album/back.jpg"}));

    feed(record(albumWatch, IN_CREATE, 0, "back.jpg") + record(albumWatch, IN_CLOSE_WRITE, 0, "back.jpg"),
         10);
    EXPECT_EQ(taken(), Lines {"modified artist/album/back.jpg"});
    feed(record(albumWatch, IN_DELETE, 0, "back.jpg") + record(albumWatch, IN_CREATE, 0, "back.jpg"), 20);
    EXPECT_EQ(taken(), (Lines {"removed artist/album/back.jpg", "added artist/album/back.jpg"}));

    feed(record(kRootWatch, IN_MOVED_TO | IN_ISDIR, 5, "moved"), 30);
    EXPECT_EQ(taken(), Lines {"added moved"});
}

// Records the folders it is asked to watch.
class RecordingKernel : public CountingKernel {
public:
    int AddWatch(const QByteArray& folder, std::uint32_t mask) override
    {
        folders.append(folder);
        return CountingKernel::AddWatch(folder, mask);
    }
    QList<QByteArray> folders;
};

// The child's exit status when it cannot have a mount namespace of its own.
constexpr int kNoMountNamespace = 77;

// A bind mount of the tree onto its own folder "loop" shows every folder of the tree again (the
// one way a walk that never follows links meets a folder twice): each is watched once, under
// its first path. The mount lives in a mount namespace of a child process, invisible outside.
TEST(TrackerWalk, AFolderMountedInsideItsOwnTreeIsWatchedOnce)
{
    const QByteArray root = EncodeFileNameBytes(zv::test::TempEnv::root()) + "/bind-tree";
    for (const QByteArray& folder : {root, root + "/sub", root + "/loop"})
        ASSERT_EQ(::mkdir(folder.constData(), 0700), 0) << folder.constData();
    int output[2];
    ASSERT_EQ(::pipe(output), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(output[0]);
        if ((::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount(root.constData(), (root + "/loop").constData(), nullptr, MS_BIND, nullptr) != 0)
            ::_exit(kNoMountNamespace);
        RecordingKernel kernel;
        TDiskChangeTracker tracker(
            kernel, root, [](TDiskActionData* item) { delete item; }, 1000);
        tracker.WatchAll(0);
        const QByteArray watched = kernel.folders.join('\n');
        const bool written
            = ::write(output[1], watched.constData(), size_t(watched.size())) == watched.size();
        ::_exit(written ? 0 : 1);
    }
    ::close(output[1]);
    QByteArray watched;
    char buffer[4096];
    for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) > 0;)
        watched.append(buffer, got);
    ::close(output[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoMountNamespace)
        GTEST_SKIP() << "no mount namespace can be made here, so no bind mount";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    QList<QByteArray> folders = watched.split('\n');
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (QList<QByteArray> {root, root + "/sub"})) << watched.constData();
}

}  // namespace
