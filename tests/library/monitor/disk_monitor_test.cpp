// A monitor on a real temporary tree: files and folders are made, written, renamed, moved in
// and out and deleted, and the window sees the disk actions in order. Faults the kernel cannot
// be made to show (a queue overflow, the watch limit) are injected through the kernel interface.
#include "foundation/files/inotify_kernel.h"
#include "foundation/text/log.h"
#include "foundation/threads/list_thread.h"
#include "library/monitor/disk_action.h"
#include "library/monitor/disk_change_tracker.h"
#include "library/monitor/disk_monitor_thread.h"
#include "platform/files/file_name_bytes.h"
#include "platform/win/window.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// The test's stand-in for the theater window: keeps every disk action posted to it.
class ActionCatcher {
public:
    // The window's handler captures this, so the catcher has to stay at one address for as long as
    // its window exists.
    ActionCatcher()
    {
        window_ = win::CreateWindow(QStringLiteral("TActionCatcher"), QString(),
                                    [this](win::HWND, win::UINT msg, win::WPARAM kind, win::LPARAM item) {
                                        // A result message of kind 10 carries a TDiskActionData
                                        // pointer in its lParam. The unique_ptr takes it over
                                        // here, so an action is freed with the catcher. Other
                                        // messages are answered with 0 and leave no trace.
                                        if (msg == kResultMessage && kind == 10)
                                            items_.emplace_back(reinterpret_cast<TDiskActionData*>(item));
                                        return win::LRESULT(0);
                                    });
    }
    ~ActionCatcher() { win::DestroyWindow(window_); }

    win::HWND window() const { return window_; }
    const std::vector<std::unique_ptr<TDiskActionData>>& items() const { return items_; }

    // Returns true at `count` items or more, so a surplus action does not fail here. It shows when
    // a test compares the whole list from seen().
    bool waitForCount(std::size_t count)
    {
        return zv::test::pumpUntil([&] { return items_.size() >= count; }, 5000);
    }

private:
    win::HWND window_ = 0;
    std::vector<std::unique_ptr<TDiskActionData>> items_;
};

// Holds two temporary trees, the watched one and one outside it, so that a test can move things
// across the border. catcher_ is declared after both trees and is therefore destroyed before they
// are.
class MonitorTest : public testing::Test {
protected:
    void SetUp() override
    {
        root_ = tree_.path();
        outside_ = elsewhere_.path();
    }
    void TearDown() override
    {
        // The monitor goes first. The events pumped after it still find the window, because
        // catcher_ is destroyed only with the fixture, after TearDown().
        TDiskMonitorThread::Uninstall(monitor_);
        // Actions still queued for the window are delivered (and freed) before it goes.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // A test that needs a fault passes its own kernel, and the others leave it null. The ASSERT
    // ends this helper only, not the test that called it.
    void install(std::unique_ptr<TInotifyKernel> kernel = nullptr)
    {
        monitor_ = TDiskMonitorThread::Install(root_, catcher_.window(), true, drives_, std::move(kernel));
        ASSERT_NE(monitor_, nullptr);
    }

    QString in(const QString& name) const { return root_ + '/' + name; }

    // Appends, so a second call on the same path changes an existing file instead of making a new
    // one. The file is closed when the function returns. For a new .mp3 the monitor is expected to
    // report two actions, added and modified.
    static void write(const QString& path, const QByteArray& bytes = "data")
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
        file.write(bytes);
    }

    // Both trees lie in the system's temporary folder, so a move between them is a plain rename.
    // The monitor then sees just the half that touches its own tree.
    static void move(const QString& from, const QString& to) { ASSERT_TRUE(QDir().rename(from, to)); }

    // "action file|folder relative-path[ -> relative-new-path]"
    QString describe(const TDiskActionData& item) const
    {
        // Paths are shown relative to the root because its name differs from run to run. The root
        // itself comes out as ".".
        const auto relative = [this](const QString& path) { return QDir(root_).relativeFilePath(path); };
        QString text = TDiskActionData::ActionName(item.ActionCode) + (item.IsFile ? " file " : " folder ")
            + relative(item.Path);
        if (item.ActionCode == TDiskActionData::kRenamed)
            text += " -> " + relative(item.NewPath);
        return text;
    }

    std::vector<std::string> seen() const
    {
        std::vector<std::string> lines;
        for (const auto& item : catcher_.items())
            lines.push_back(describe(*item).toStdString());
        return lines;
    }

    // Counts exact matches of a described line, for tests where rescans may repeat an action and a
    // fixed list would not fit.
    std::size_t seenCount(const std::string& line) const
    {
        const std::vector<std::string> lines = seen();
        return std::size_t(std::count(lines.begin(), lines.end(), line));
    }

    // Waits for `count` more actions than `before`.
    bool expectMore(std::size_t before, std::size_t count) { return catcher_.waitForCount(before + count); }

    QTemporaryDir tree_;
    QTemporaryDir elsewhere_;
    QString root_;
    QString outside_;
    QStringList drives_;
    ActionCatcher catcher_;
    TDiskMonitorThread* monitor_ = nullptr;
};

// Each step waits until its actions have arrived before the tree is changed again, which keeps the
// order fixed. Changes that should report nothing have no step: an unwanted action would satisfy a
// later wait too early and then show up in the final list.
TEST_F(MonitorTest, ReportsTheChangesOfATreeInOrder)
{
    install();
    std::size_t n = 0;
    // n is the total expected so far, so each wait is for n + count items. The steps add up to the
    // 19 lines compared at the end.
    const auto step = [&](std::size_t count) {
        EXPECT_TRUE(expectMore(n, count)) << testing::PrintToString(seen());
        n += count;
    };
    write(in("a.mp3"));
    step(2);
    write(in("notes.txt"));
    step(1);
    write(in("notes.txt"), "more");  // a text file's change: nothing
    // A name that changes from text to music is expected as an added file, not as a rename.
    move(in("notes.txt"), in("notes.mp3"));
    step(1);
    move(in("a.mp3"), in("b.mp3"));
    step(1);
    move(in("b.mp3"), in("b.jpg"));  // music to picture: nothing
    ASSERT_TRUE(QDir(root_).mkdir("new"));
    step(1);
    write(in("new/c.mp3"));
    step(2);
    // The folder keeps its watch under a new name. The write that follows must be reported below
    // "moved", not below "new".
    move(in("new"), in("moved"));
    step(1);
    write(in("moved/d.mp3"));
    step(2);
    // The move out leaves a moved-from event without a partner, and the next write follows it at
    // once. The three actions are the removal of d.mp3 and the two for e.mp3.
    move(in("moved/d.mp3"), outside_ + "/d.mp3");
    write(in("e.mp3"));
    step(3);
    write(outside_ + "/f.mp3");
    move(outside_ + "/f.mp3", in("f.mp3"));
    step(1);
    ASSERT_TRUE(QFile::remove(in("f.mp3")));
    step(1);
    // Two actions, since d.mp3 has already left the folder: c.mp3 goes first and then the folder
    // itself.
    ASSERT_TRUE(QDir(in("moved")).removeRecursively());
    step(2);
    move(in("e.mp3"), outside_ + "/e.mp3");
    step(1);
    EXPECT_EQ(seen(),
              std::vector<std::string>(
                  {"added file a.mp3", "modified file a.mp3", "added file notes.txt", "added file notes.mp3",
                   "renamed file a.mp3 -> b.mp3", "added folder new", "added file new/c.mp3",
                   "modified file new/c.mp3", "renamed folder new -> moved", "added file moved/d.mp3",
                   "modified file moved/d.mp3", "removed file moved/d.mp3", "added file e.mp3",
                   "modified file e.mp3", "added file f.mp3", "removed file f.mp3",
                   "removed file moved/c.mp3", "removed folder moved", "removed file e.mp3"}));
}

// The folder is reported as one action, and old.mp3, which came with it, gets none of its own. The
// later write two levels down shows that the subfolder y is watched as well.
TEST_F(MonitorTest, FolderMovedInIsAddedAndWatchedWithItsSubfolders)
{
    install();
    ASSERT_TRUE(QDir(outside_).mkpath("x/y"));
    write(outside_ + "/x/y/old.mp3");
    move(outside_ + "/x", in("x"));
    ASSERT_TRUE(expectMore(0, 1));
    write(in("x/y/z.mp3"));
    ASSERT_TRUE(expectMore(1, 2));
    EXPECT_EQ(
        seen(),
        std::vector<std::string>({"added folder x", "added file x/y/z.mp3", "modified file x/y/z.mp3"}));
}

// The late file is written before the marker. An action for it would come ahead of the marker's
// two and break the comparison, so no fixed waiting time is needed.
TEST_F(MonitorTest, FolderMovedOutStopsReporting)
{
    ASSERT_TRUE(QDir(root_).mkdir("gone"));
    install();
    move(in("gone"), outside_ + "/gone");
    ASSERT_TRUE(expectMore(0, 1));
    write(outside_ + "/gone/late.mp3");
    write(in("marker.mp3"));
    ASSERT_TRUE(expectMore(1, 2));
    EXPECT_EQ(seen(),
              std::vector<std::string>(
                  {"removed folder gone", "added file marker.mp3", "modified file marker.mp3"}));
}

// The byte 0xE9 followed by a blank is not valid UTF-8, and the name also starts with a blank. The
// file is made and unlinked through the C library, with the raw bytes, so that no text conversion
// touches the name on the way to the disk.
TEST_F(MonitorTest, NamesKeepTheirBytes)
{
    install();
    const QByteArray name = QFile::encodeName(root_) + "/ caf\xe9 .mp3";
    std::FILE* file = std::fopen(name.constData(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    ASSERT_TRUE(expectMore(0, 1));
    EXPECT_EQ(EncodeFileNameBytes(catcher_.items()[0]->Path), name);
    ::unlink(name.constData());
}

// The system's inotify, with a queue overflow delivered on request.
class OverflowingKernel : public TLinuxInotify {
public:
    long Read(char* buffer, long size, int timeoutMs) override
    {
        // exchange() clears the flag while reading it, so one inject() gives one overflow record
        // and the next Read() goes to the system again.
        if (!overflow.exchange(false))
            return TLinuxInotify::Read(buffer, size, timeoutMs);
        // The record has the form the kernel uses for an overflow: watch descriptor -1, no cookie
        // and no name. Its size is returned as the number of bytes read.
        const inotify_event record {-1, IN_Q_OVERFLOW, 0, 0};
        std::memcpy(buffer, &record, sizeof record);
        return long(sizeof record);
    }
    // The flag is raised before Wake(), so that a reader woken by the call finds it set on its
    // next Read().
    void inject()
    {
        overflow = true;
        Wake();
    }
    std::atomic<bool> overflow {false};
};

TEST_F(MonitorTest, QueueOverflowRescansTheStartDirectory)
{
    auto kernel = std::make_unique<OverflowingKernel>();
    // The monitor takes over the kernel, so the test keeps a plain pointer to it. It is used only
    // while the monitor is installed.
    OverflowingKernel* injector = kernel.get();
    install(std::move(kernel));
    injector->inject();
    ASSERT_TRUE(expectMore(0, 1));
    EXPECT_EQ(catcher_.items()[0]->Path, root_);
    EXPECT_EQ(seen(), std::vector<std::string>({"added folder ."}));
}

// The first line seen is the rescan of the root, which the comparison skips. The two after it show
// that a folder made before the monitor started still reports after the overflow.
TEST_F(MonitorTest, WatchingGoesOnAfterAnOverflow)
{
    ASSERT_TRUE(QDir(root_).mkdir("sub"));
    auto kernel = std::make_unique<OverflowingKernel>();
    OverflowingKernel* injector = kernel.get();
    install(std::move(kernel));
    injector->inject();
    ASSERT_TRUE(expectMore(0, 1));
    write(in("sub/after.mp3"));
    ASSERT_TRUE(expectMore(1, 2));
    const std::vector<std::string> lines = seen();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
              std::vector<std::string>({"added file sub/after.mp3", "modified file sub/after.mp3"}));
}

// The system's inotify, refusing watches on folders named "full*" as the watch limit would,
// until the limit is lifted.
class LimitedKernel : public TLinuxInotify {
public:
    int AddWatch(const QByteArray& folder, std::uint32_t mask) override
    {
        // Looks at the last part of the path only: ".../full1" is refused, while ".../full1/inner"
        // has the last part "inner" and is passed on. ENOSPC is the error inotify gives at its
        // watch limit, returned here as a negative number.
        if (limited && folder.mid(folder.lastIndexOf('/') + 1).startsWith("full"))
            return -ENOSPC;
        return TLinuxInotify::AddWatch(folder, mask);
    }
    std::atomic<bool> limited {true};
};

TEST_F(MonitorTest, WatchLimitIsLoggedOnceAndUnwatchedFoldersAreRescanned)
{
    const QString logFile = zv::test::TempEnv::root() + "/limit-log.txt";
    ASSERT_TRUE(OpenLog(logFile));
    TDiskChangeTracker::ForgetWatchLimitLogged();  // an earlier test of the process met the limit
    ASSERT_TRUE(QDir(root_).mkpath("full1/inner"));
    ASSERT_TRUE(QDir(root_).mkpath("full2"));
    // The interval is a static setting shared by all monitors. It is short just while this one is
    // installed and goes back to 60000 right after, so that later tests do not inherit it.
    TDiskMonitorThread::SetUnwatchedRescanInterval(100);
    install(std::make_unique<LimitedKernel>());
    TDiskMonitorThread::SetUnwatchedRescanInterval(60000);
    // Four actions are two rounds of rescans over full1 and full2. The log must still hold a
    // single line about the limit, although two folders were refused.
    ASSERT_TRUE(expectMore(0, 4));
    CloseLog();
    EXPECT_EQ(seenCount("added folder full1"), 2u);
    EXPECT_EQ(seenCount("added folder full2"), 2u);
    EXPECT_EQ(QString::fromUtf8(zv::test::readFile(logFile)).count("limit of watched folders"), 1);
}

TEST_F(MonitorTest, FolderIsWatchedOnceTheLimitAllows)
{
    ASSERT_TRUE(QDir(root_).mkpath("full1/inner"));
    TDiskMonitorThread::SetUnwatchedRescanInterval(100);
    auto kernel = std::make_unique<LimitedKernel>();
    LimitedKernel* limit = kernel.get();
    install(std::move(kernel));
    TDiskMonitorThread::SetUnwatchedRescanInterval(60000);
    ASSERT_TRUE(expectMore(0, 1));
    limit->limited = false;
    // Further rescans may come before the limit is lifted, so this waits for two or more reports
    // of the folder. The file written afterwards must then be reported exactly once.
    ASSERT_TRUE(zv::test::pumpUntil([&] { return seenCount("added folder full1") >= 2; }, 5000));
    write(in("full1/inner/now.mp3"));
    EXPECT_TRUE(zv::test::pumpUntil([&] { return seenCount("added file full1/inner/now.mp3") == 1; }, 5000));
}

TEST(MonitorInstall, MissingFolderGivesNoMonitor)
{
    QStringList drives;
    EXPECT_EQ(TDiskMonitorThread::Install("/no/such/folder", 0, true, drives), nullptr);
}

// The temporary folder exists, so the null result comes from the false argument and not from a
// missing folder. The fixture's install() passes true there.
TEST(MonitorInstall, OutsideTheTheaterNothingIsWatchedUnlessForced)
{
    QStringList drives;
    EXPECT_EQ(TDiskMonitorThread::Install(QDir::tempPath(), 0, false, drives), nullptr);
}

}  // namespace
