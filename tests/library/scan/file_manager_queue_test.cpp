#include "foundation/system/settings_store.h"
#include "foundation/threads/list_thread.h"
#include "library/model/model_globals.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_info.h"

#include "tests/support/temp_env.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>

namespace {

// A manager whose scan thread records the requests it is given instead of reading folders.
class QueueTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitLibraryModel();
        gScanAbort = false;
        root_ = zv::test::TempEnv::root() + QStringLiteral("/queue-")
            + QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
        manager_ = std::make_unique<TFileManager>(0);
        // The handler keeps its own pointer: it may still run while the fixture frees the
        // manager, whose destructor waits for it.
        manager_->ScanThread()->SetOnProcessItem([this, manager = manager_.get()](TkxListThread*, void* item,
                                                                                  bool&) {
            std::unique_ptr<TScanInfo> request(static_cast<TScanInfo*>(item));
            if (request->Folder == blocker_) {
                while (!release_ && !manager->Aborted())
                    QThread::msleep(1);
                blockerAborted_ = manager->Aborted();
                if (stopWhenAborted_) {
                    // The window thread gets a Stop while it waits in CancelScan, and the scan
                    // ends only once that Stop has run.
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(), [manager] { manager->Stop(); }, Qt::QueuedConnection);
                    while (!manager->Stopped())
                        QThread::msleep(1);
                }
                return;
            }
            std::lock_guard lock(mutex_);
            scanned_.append(request->Folder.mid(root_.size() + 1)
                            + (request->WithSubfolders ? QStringLiteral(" +sub") : QString())
                            + (request->BeforeFile ? QStringLiteral(" +per-file") : QString()));
        });
    }

    void TearDown() override
    {
        manager_.reset();
        gScanAbort = false;
    }

    // An existing folder below the test's root.
    QString folder(const char* relative)
    {
        const QString path = root_ + QLatin1Char('/') + QString::fromLatin1(relative);
        QDir().mkpath(path);
        return path;
    }

    // Keeps the scan thread busy with a request of its own until release_ is set or the scan
    // is aborted.
    void occupyScanThread(const char* blocker = "blocker")
    {
        release_ = false;
        blocker_ = folder(blocker);
        manager_->ScanFolder(blocker_, false);
        while (manager_->ScanThread()->CurrentItem() == nullptr)
            QThread::msleep(1);
    }

    QStringList scanned()
    {
        while (manager_->IsScanning())
            QThread::msleep(2);
        std::lock_guard lock(mutex_);
        return scanned_;
    }

    QString root_;
    std::unique_ptr<TFileManager> manager_;
    std::mutex mutex_;
    QStringList scanned_;
    QString blocker_;
    std::atomic<bool> release_ {false};
    std::atomic<bool> blockerAborted_ {false};
    std::atomic<bool> stopWhenAborted_ {false};
};

}  // namespace

TEST_F(QueueTest, QueuedEntriesMergeAsTheyAreTaken)
{
    struct Entry {
        const char* folder;
        bool withSubfolders;
    };
    struct Case {
        const char* name;
        std::vector<Entry> queued;
        QStringList scans;  // relative to the root, in order
    };
    const Case cases[] = {
        {"a subfolder first gives way to its folder", {{"a/sub", false}, {"a", true}}, {"a +sub"}},
        {"a folder first takes its subfolder's place", {{"a", true}, {"a/sub", false}}, {"a +sub"}},
        {"a deeper folder with subfolders gives way too", {{"a/sub/deep", true}, {"a", true}}, {"a +sub"}},
        {"a folder without subfolders covers nothing below",
         {{"a", false}, {"a/sub", false}},
         {"a", "a/sub"}},
        {"unrelated folders stay apart", {{"a", true}, {"b", true}}, {"a +sub", "b +sub"}},
        {"a subfolder without subfolders stays beside a flat folder",
         {{"a/sub", false}, {"a", false}},
         {"a/sub", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scanned_.clear();
        // The scan thread is busy while the entries are queued, so none is taken at once.
        occupyScanThread();
        for (const Entry& entry : c.queued)
            manager_->QueueFolderScan(folder(entry.folder), entry.withSubfolders);
        while (manager_->QueuedFolderCount() > 0)
            manager_->ProcessQueue();
        release_ = true;
        EXPECT_EQ(scanned(), c.scans);
    }
}

TEST_F(QueueTest, ALoneEntryIsTakenAtOnceWhenTheThreadIsIdle)
{
    manager_->QueueFolderScan(folder("a"), true);
    EXPECT_EQ(manager_->QueuedFolderCount(), 0);
    EXPECT_EQ(scanned(), QStringList {QStringLiteral("a +sub")});
}

TEST_F(QueueTest, QueuedRequestsCarryThePerFileCallbackDirectOnesTheirOwn)
{
    manager_->SetQueuedScanBeforeFile([](TScanInfoShort* status) { delete status; });
    manager_->QueueFolderScan(folder("a"), true);
    EXPECT_EQ(scanned(), QStringList {QStringLiteral("a +sub +per-file")});
    manager_->ScanFolder(folder("b"), false);
    EXPECT_EQ(scanned(), (QStringList {QStringLiteral("a +sub +per-file"), QStringLiteral("b")}));
}

TEST_F(QueueTest, QueuingAQueuedFolderAgainDoesNothing)
{
    occupyScanThread();
    manager_->QueueFolderScan(folder("a"), false);
    manager_->QueueFolderScan(folder("a"), true);
    EXPECT_EQ(manager_->QueuedFolderCount(), 1);
    release_ = true;
}

TEST_F(QueueTest, IsQueuedSeesEntriesAndWaitingRequests)
{
    occupyScanThread();
    manager_->QueueFolderScan(folder("queued"), true);
    manager_->ScanFolder(folder("waiting"), false);
    EXPECT_TRUE(manager_->IsQueued(root_ + QStringLiteral("/queued"), false));
    EXPECT_TRUE(manager_->IsQueued(root_ + QStringLiteral("/waiting"), false));
    EXPECT_TRUE(manager_->IsQueued(root_ + QStringLiteral("/queued/below"), true));
    EXPECT_FALSE(manager_->IsQueued(root_ + QStringLiteral("/queued/below"), false));
    EXPECT_FALSE(manager_->IsQueued(root_ + QStringLiteral("/other"), true));
    release_ = true;
}

TEST_F(QueueTest, AFolderCoveringTheRunningScanCancelsItFirst)
{
    occupyScanThread("covering/blocker");
    manager_->QueueFolderScan(folder("covering"), true);
    manager_->ProcessQueue();
    EXPECT_TRUE(blockerAborted_);
    EXPECT_EQ(scanned(), QStringList {QStringLiteral("covering +sub")});
}

TEST_F(QueueTest, AStopDuringCancelScanStaysInForce)
{
    stopWhenAborted_ = true;
    occupyScanThread();
    manager_->CancelScan();
    EXPECT_TRUE(manager_->Aborted());
}

TEST_F(QueueTest, CancelScanAloneLiftsItsAbortAfterwards)
{
    occupyScanThread();
    manager_->CancelScan();
    EXPECT_TRUE(blockerAborted_);
    EXPECT_FALSE(manager_->Aborted());
}

TEST_F(QueueTest, NothingIsTakenAfterAStop)
{
    manager_->Stop();
    manager_->QueueFolderScan(folder("a"), true);
    manager_->ProcessQueue();
    EXPECT_EQ(scanned(), QStringList());
}

TEST_F(QueueTest, TheTimerFollowsTheQueueLength)
{
    struct Case {
        int queued;
        int interval;
    };
    const Case cases[]
        = {{0, 2000}, {1, 1000}, {5, 1000}, {10, 1000}, {11, 500}, {50, 500}, {51, 100}, {60, 100}};
    occupyScanThread();
    int queued = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queued);
        for (; queued < c.queued; ++queued)
            manager_->QueueFolderScan(root_ + QStringLiteral("/t/") + QString::number(queued), false);
        EXPECT_EQ(manager_->QueueTimerInterval(), c.interval);
    }
    release_ = true;
}

// Stops managers whose scan thread is busy taking a queue of real requests: the stop frees the
// requests still waiting and the thread those it took, each exactly once (a request freed twice
// is a sanitizer error; one freed by nobody still holds the token).
TEST_F(QueueTest, AStopWhileTheThreadTakesRequestsFreesEachOnce)
{
    const QString empty = folder("empty");
    const auto token = std::make_shared<int>(0);
    for (int round = 0; round < 200; ++round) {
        TFileManager manager(0);
        for (int i = 0; i < 40; ++i)
            manager.ScanFolder(empty, false, [token](TScanInfoShort* status) { delete status; });
        manager.Stop();
        ASSERT_EQ(token.use_count(), 1) << "round " << round;
    }
}

// With no window to take the results, the scan thread frees a finished request itself while it
// is still in the handler; a queue taken meanwhile must not read that request's folder (a
// sanitizer error) but see nothing running, and scan the folder again.
TEST_F(QueueTest, TheQueueNeverReadsARequestTheScanThreadHasFreed)
{
    const QString scanned = folder("scanned");
    std::atomic<int> finished {0};
    std::atomic<bool> goOn {false};
    manager_->ScanThread()->SetOnProcessItem(
        [&, manager = manager_.get()](TkxListThread* thread, void* item, bool&) {
            manager->RunScanRequest(*thread, static_cast<TScanInfo*>(item));
            ++finished;
            finished.notify_all();
            goOn.wait(false);
        });
    manager_->ScanFolder(scanned, true);
    finished.wait(0);
    // The thread is still in its handler while the folder is queued again and the queue taken.
    manager_->QueueFolderScan(scanned, true);
    manager_->ProcessQueue();
    EXPECT_EQ(manager_->QueuedFolderCount(), 0);
    goOn = true;
    goOn.notify_all();
    finished.wait(1);
    EXPECT_EQ(finished.load(), 2);
    EXPECT_FALSE(manager_->Aborted());
    // The handler may still be in its wait on goOn, which lives in this frame: the manager's
    // end waits for the handler before the frame goes.
    manager_.reset();
}
