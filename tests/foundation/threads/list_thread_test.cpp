/*
 * Tests a locked pointer list, workers that handle queued items on their own thread, and the
 * component that makes and ends them. The usual path is to queue numbered items, serve the main
 * thread until a condition holds, then end or cancel the worker and compare what was handled. A
 * Gate holds a handler at a known point; where the main thread blocks in a cancel or shutdown,
 * openWhen releases it from a second thread. Handlers capture test locals by reference, so a
 * worker must be done with them before they go out of scope.
 */
#include "foundation/text/log.h"
#include "foundation/threads/list_thread.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Items are plain numbers carried in the pointer, not addresses: item(3) is the pointer value 3,
// and number() turns it back. A handler must not dereference one.
void* item(std::intptr_t n)
{
    return reinterpret_cast<void*>(n);
}
std::intptr_t number(void* p)
{
    return reinterpret_cast<std::intptr_t>(p);
}

// Serves the main thread (calls handed to it and posted messages) until done holds; bounded,
// so a fault fails instead of hanging.
template <typename Pred>
bool serveUntil(Pred done, int limitMs = 10000)
{
    return WaitForHandle([&] { return done(); }, limitMs, true);
}

// A gate a handler can block on until the test opens it.
class Gate {
public:
    void open()
    {
        // The flag changes under the mutex that pass() waits with; otherwise a waiter that had
        // just seen false could miss the notification and sleep on.
        std::lock_guard lock(mutex_);
        open_ = true;
        cv_.notify_all();
    }
    // Returns at once if the gate is already open, since the predicate is tested before the first
    // wait. Nothing closes a gate, so a test that must hold a worker twice needs two.
    void pass()
    {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
};

// Opens the gate from another thread once `begun` holds: a state that the worker under test sets
// when a cancel or shutdown starts, so that the call always meets a handler still busy, however
// loaded the machine. Bounded, so a fault fails the test instead of hanging it.
std::thread openWhen(Gate& gate, std::function<bool()> begun)
{
    // The thread refers to the caller's gate, so the caller must join it before the gate goes out
    // of scope.
    return std::thread([&gate, begun = std::move(begun)] {
        QElapsedTimer t;
        t.start();
        while (!begun() && t.elapsed() < 10000)
            std::this_thread::yield();
        // Reached after a timeout too, so a handler blocked at the gate is let go either way.
        gate.open();
    });
}

// Items handled, in order, with the thread that handled each.
struct Log {
    std::mutex mutex;
    std::vector<std::intptr_t> items;
    std::vector<QThread*> threads;
    // Both vectors grow under one lock, so threads[i] is the thread that handled items[i].
    void add(void* p)
    {
        std::lock_guard lock(mutex);
        items.push_back(number(p));
        threads.push_back(QThread::currentThread());
    }
    std::size_t size()
    {
        std::lock_guard lock(mutex);
        return items.size();
    }
    std::vector<std::intptr_t> snapshot()
    {
        std::lock_guard lock(mutex);
        return items;
    }
};

TEST(LockedList, OperationsUnderItsLock)
{
    // The list goes from [1, 2] to [3, 1, 2] after the insert, to [3, 2] when 1 is removed from
    // index 1, and to [3, 4] after SetItem. Removing an absent item gives -1.
    TkxList list;
    EXPECT_EQ(list.AddItem(item(1)), 0);
    EXPECT_EQ(list.AddItem(item(2)), 1);
    list.InsertItem(0, item(3));
    EXPECT_EQ(list.RemoveItem(item(1)), 1);
    EXPECT_EQ(list.RemoveItem(item(9)), -1);
    list.SetItem(1, item(4));
    list.Lock();
    // The clone has its own entries: deleting 3 from the original afterwards leaves it at [3, 4].
    std::unique_ptr<TkxList> copy = list.CloneList();
    list.Unlock();
    EXPECT_EQ(list.DeleteItem(0), item(3));
    ASSERT_EQ(copy->Count(), 2);
    EXPECT_EQ(copy->GetItem(0), item(3));
    EXPECT_EQ(copy->GetItem(1), item(4));
    list.ClearItems();
    EXPECT_EQ(list.Count(), 0);
}

TEST(ListThread, HandlesInOrderAndAddFirstJumpsTheQueue)
{
    Gate gate;
    Log log;
    TkxListThreadIF component;
    component.OnProcessItem = [&](TkxListThread*, void* p, bool&) {
        if (number(p) == 1)
            gate.pass();
        log.add(p);
    };
    TkxListThread* worker = component.GetThread();
    worker->Add(item(1), true);
    // Item 1 must be out of the queue before the others are added, or AddFirst would put 5 ahead
    // of it. The gate then keeps the worker busy, so the queue becomes 5, 2, 3, 4 and GetCount
    // leaves out the item in hand.
    ASSERT_TRUE(serveUntil([&] { return worker->CurrentItem() == item(1); }));
    for (int n = 2; n <= 4; ++n)
        worker->Add(item(n), true);
    worker->AddFirst(item(5));
    EXPECT_EQ(worker->PeekFirst(), item(5));
    EXPECT_EQ(worker->GetCount(), 4);
    gate.open();
    ASSERT_TRUE(serveUntil([&] { return log.size() == 5; }));
    EXPECT_EQ(log.snapshot(), (std::vector<std::intptr_t> {1, 5, 2, 3, 4}));
    EXPECT_NE(log.threads[0], QThread::currentThread());
}

TEST(ListThread, AcceptedItemsReachTheResultWorkerRejectedOnesDoNot)
{
    Log results;
    TkxListThreadIF result;
    result.OnProcessItem = [&](TkxListThread*, void* p, bool&) { results.add(p); };
    TkxListThreadIF source;
    source.ResultThread = &result;
    // Setting ok to false keeps an item from the result worker. Of 1 to 6 the odd ones are
    // rejected, so 2, 4 and 6 arrive.
    source.OnProcessItem = [](TkxListThread*, void* p, bool& ok) { ok = number(p) % 2 == 0; };
    for (int n = 1; n <= 6; ++n)
        source.GetThread()->Add(item(n), true);
    ASSERT_TRUE(serveUntil([&] { return results.size() == 3 && source.GetThread()->IsEmpty(); }));
    source.FreeThread();
    result.FreeThread();
    EXPECT_EQ(results.snapshot(), (std::vector<std::intptr_t> {2, 4, 6}));
}

TEST(ListThread, CancelDuringAHandlerFinishesTheItemWithoutPassingItOn)
{
    Gate gate;
    std::atomic<int> handled {0};
    Log results;
    TkxListThreadIF result;
    result.OnProcessItem = [&](TkxListThread*, void* p, bool&) { results.add(p); };
    TkxListThreadIF source;
    source.ResultThread = &result;
    // The handler leaves ok alone, which counts as acceptance: 7 and 8 are passed on later. Item 1
    // is missing from the results because of the cancel, not because it was rejected.
    source.OnProcessItem = [&](TkxListThread*, void*, bool&) {
        gate.pass();
        ++handled;
    };
    TkxListThread* worker = source.GetThread();
    for (int n = 1; n <= 5; ++n)
        worker->Add(item(n), true);
    ASSERT_TRUE(serveUntil([&] { return worker->CurrentItem() == item(1); }));
    // CancelAndWait blocks the main thread until the handler returns, so another thread has to
    // open the gate.
    std::thread opener = openWhen(gate, [worker] { return worker->Cancelling(); });
    worker->CancelAndWait(false);
    opener.join();
    EXPECT_EQ(handled.load(), 1);
    EXPECT_TRUE(worker->IsEmpty());
    EXPECT_TRUE(worker->IsIdle());
    EXPECT_TRUE(worker->Suspended());
    EXPECT_FALSE(worker->Cancelling());

    // Parked until the next Add with Resume; then it works and passes items on again.
    worker->Add(item(7), false);
    // Gives a worker that woke by mistake time to take item 7; a count still at 1 shows that it
    // stayed parked.
    QThread::msleep(100);
    EXPECT_EQ(worker->GetCount(), 1);
    worker->Add(item(8), true);
    ASSERT_TRUE(serveUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results.snapshot(), (std::vector<std::intptr_t> {7, 8}));
    EXPECT_EQ(handled.load(), 3);
}

TEST(ListThread, ShutdownOfANeverStartedWorkerFreesIt)
{
    auto* worker = TkxListThread::Create(true, false, TThreadPriority::tpNormal, nullptr);
    EXPECT_TRUE(worker->Suspended());
    TkxListThread* reference = worker;
    TkxListThread::Shutdown(reference);
    EXPECT_EQ(reference, nullptr);  // LeakSanitizer checks that the object was freed
}

// An owner that stops a busy worker frees what is still queued (copied and cleared under the
// lock) and leaves the rest to the handler: every item must end up with exactly one of them,
// including one the worker took just before the end began.
TEST(ListThread, AStoppedWorkerLeavesEachItemToTheOwnerOrTheHandler)
{
    constexpr int kRounds = 300;
    constexpr int kItems = 40;
    for (int round = 0; round < kRounds; ++round) {
        // Counts how often each item was finished, by handler or owner, afresh in each round. Slot
        // 0 is unused because items start at 1.
        std::array<std::atomic<int>, kItems + 1> ends {};
        // The lowest priority, and a handler that gives the processor away, make the worker
        // lose it often between two items.
        TkxListThread* worker = TkxListThread::Create(false, false, TThreadPriority::tpLowest,
                                                      [&](TkxListThread*, void* p, bool&) {
                                                          std::this_thread::yield();
                                                          ++ends[number(p)];
                                                      });
        for (int i = 1; i <= kItems; ++i)
            worker->Add(item(i), true);
        // Copy and clear need one unbroken hold of the lock. If the worker took item 13 between
        // them, 13 would be in the copy and with the handler too, and its count would reach 2.
        worker->Lock();
        const std::unique_ptr<TkxList> waiting = worker->CopyQueue();
        worker->Clear();
        worker->Unlock();
        for (int i = 0; i < waiting->Count(); ++i)
            ++ends[number(waiting->GetItem(i))];
        // The worker may still be on its last item, so it is ended before the counts are read and
        // before ends goes out of scope.
        TkxListThread::Shutdown(worker);
        for (int i = 1; i <= kItems; ++i)
            ASSERT_EQ(ends[i].load(), 1) << "round " << round << ", item " << i;
    }
}

TEST(ListThread, FreeingARunningWorkerEndsItFirst)
{
    std::atomic<int> handled {0};
    TkxListThread* worker = TkxListThread::Create(false, false, TThreadPriority::tpLower,
                                                  [&](TkxListThread*, void*, bool&) { ++handled; });
    worker->Add(item(1), true);
    ASSERT_TRUE(serveUntil([&] { return handled == 1; }));
    delete worker;  // must neither hang nor leave the thread reading a freed queue
    EXPECT_EQ(handled.load(), 1);
}

TEST(ListThread, ShutdownEndsABusyWorkerAfterItsItem)
{
    Gate gate;
    std::atomic<int> handled {0};
    TkxListThreadIF component;
    component.CreateSuspended = false;
    component.OnProcessItem = [&](TkxListThread*, void*, bool&) {
        gate.pass();
        ++handled;
    };
    TkxListThread* worker = component.GetThread();
    worker->Add(item(1), true);
    worker->Add(item(2), true);
    ASSERT_TRUE(serveUntil([&] { return worker->CurrentItem() == item(1); }));
    // The worker cannot be freed while this predicate reads it, because its handler stays at the
    // gate until the polling is over.
    std::thread opener = openWhen(gate, [worker] { return worker->Terminated(); });
    component.FreeThread();
    opener.join();
    EXPECT_EQ(handled.load(), 1);  // the queued item is dropped
    EXPECT_TRUE(!component.OnProcessItem);
}

// A worker whose destruction the test can see.
class ProbeWorker : public TkxListThread {
public:
    ProbeWorker(TkxItemProcessEvent handler, std::atomic<bool>& destroyed)
        : TkxListThread(false, false, std::move(handler)), destroyed_(destroyed)
    {
        Start();
    }
    // Runs before the base destructor, so the flag tells that destruction has begun, not that it
    // is complete.
    ~ProbeWorker() override { destroyed_ = true; }

private:
    std::atomic<bool>& destroyed_;
};

TEST(ListThread, AWorkerOutlivingItsGracePeriodIsLoggedAndFreesItselfLater)
{
    const QString logPath = zv::test::TempEnv::root() + QStringLiteral("/Logfile.txt");
    ASSERT_TRUE(OpenLog(logPath));
    Gate gate;
    std::atomic<bool> inHandler {false};
    std::atomic<bool> destroyed {false};
    TkxListThread* worker = new ProbeWorker(
        [&](TkxListThread*, void*, bool&) {
            inHandler = true;
            gate.pass();
        },
        destroyed);
    worker->SetName(QStringLiteral("AutoArtSearch4"));
    worker->Add(item(1), true);
    ASSERT_TRUE(serveUntil([&] { return inHandler.load(); }));
    // No helper opens the gate here, so the handler is sure to outlast the wait. The pointer comes
    // back null although the object lives on.
    TkxListThread::Shutdown(worker);  // returns after the grace periods, leaving it alone
    EXPECT_EQ(worker, nullptr);
    EXPECT_FALSE(destroyed.load());
    gate.open();
    // Waiting for the destruction also keeps the gate and the flags in scope for as long as the
    // handler uses them.
    EXPECT_TRUE(serveUntil([&] { return destroyed.load(); }));
    CloseLog();
    EXPECT_TRUE(QString::fromUtf8(zv::test::readFile(logPath))
                    .contains(QStringLiteral("Thread AutoArtSearch4 did not end in time")));
}

TEST(ListThread, SynchronizedHandlersRunOnTheMainThread)
{
    Log log;
    TkxListThreadIF component;
    component.Synchronized = true;
    component.OnProcessItem = [&](TkxListThread*, void* p, bool&) { log.add(p); };
    for (int n = 1; n <= 3; ++n)
        component.GetThread()->Add(item(n), true);
    // These handlers need the main thread, so they run only while it serves calls; a plain sleep
    // here would leave them waiting.
    ASSERT_TRUE(serveUntil([&] { return log.size() == 3; }));
    for (QThread* t : log.threads)
        EXPECT_EQ(t, QThread::currentThread());
    component.GetThread()->Add(item(4), true);
    component.CancelAndWait(false);  // must serve the handler's call, never deadlock
    component.FreeThread();
}

TEST(ListThread, QueueRanEmptyNoticesGoToTheNotifyWindow)
{
    std::vector<std::pair<win::WPARAM, win::LPARAM>> notices;
    const win::HWND window
        = win::CreateWindow(QStringLiteral("TNoticeCatcher"), QString(),
                            [&](win::HWND, win::UINT msg, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
                                if (msg == kResultMessage)
                                    notices.emplace_back(w, l);
                                return 0;
                            });
    SetNotifyWindow(window);

    Gate gate;
    std::atomic<int> handled {0};
    TkxListThreadIF component;
    component.CreateSuspended = false;
    component.OnProcessItem = [&](TkxListThread*, void*, bool&) {
        gate.pass();
        ++handled;
    };
    TkxListThread* worker = component.GetThread();
    ASSERT_TRUE(serveUntil([&] { return notices.size() == 1; }));  // first pass, empty queue
    EXPECT_EQ(notices[0].first, kQueueRanEmpty);
    EXPECT_EQ(notices[0].second, reinterpret_cast<win::LPARAM>(worker));

    // Held across the three adds so that the worker cannot drain the queue between them and send
    // extra notices. The total is then two: one from the first empty pass and one after the third
    // item.
    worker->Lock();
    for (int n = 1; n <= 3; ++n)
        worker->Add(item(n), true);
    worker->Unlock();
    gate.open();
    ASSERT_TRUE(serveUntil([&] { return handled == 3 && notices.size() == 2; }));

    // A cancel empties the queue without a notice.
    Gate second;
    component.OnProcessItem = nullptr;
    worker->SetOnProcessItem([&](TkxListThread*, void*, bool&) { second.pass(); });
    worker->Add(item(4), true);
    worker->Add(item(5), true);
    ASSERT_TRUE(serveUntil([&] { return worker->CurrentItem() == item(4); }));
    std::thread opener = openWhen(second, [worker] { return worker->Cancelling(); });
    worker->CancelAndWait(true);
    opener.join();
    // Delivers any notice still posted; without this the count could look right merely because a
    // message had not arrived yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(notices.size(), 2u);

    // Notices are switched off before their window is destroyed. The worker is freed by hand
    // because second is declared after component and would be destroyed before it.
    SetNotifyWindow(0);
    component.FreeThread();
    win::DestroyWindow(window);
}

// The parameter is the value given to Synchronized.
class HandlerException : public testing::TestWithParam<bool> {};

// On the worker thread, or raised on the main thread and again on the worker (Synchronized).
TEST_P(HandlerException, EndsOnlyThatWorkerAndIsLogged)
{
    const QString logPath = zv::test::TempEnv::root() + QStringLiteral("/Logfile.txt");
    ASSERT_TRUE(OpenLog(logPath));
    std::atomic<int> handled {0};
    TkxListThreadIF component;
    component.Name = QStringLiteral("LoadPic3");
    component.Synchronized = GetParam();
    component.OnProcessItem = [&](TkxListThread*, void* p, bool&) {
        if (number(p) == 1)
            throw std::runtime_error("broken picture");
        ++handled;
    };
    TkxListThread* first = component.GetThread();
    first->Add(item(1), true);
    // The component forgets the ended worker and makes a new one on the next use.
    ASSERT_TRUE(serveUntil([&] { return component.GetThread() != first; }));
    component.GetThread()->Add(item(2), true);
    ASSERT_TRUE(serveUntil([&] { return handled == 1; }));
    component.FreeThread();
    CloseLog();
    EXPECT_TRUE(QString::fromUtf8(zv::test::readFile(logPath))
                    .contains(QStringLiteral("ERROR: Exception in LoadPic3: broken picture")));
}

INSTANTIATE_TEST_SUITE_P(ListThread, HandlerException, testing::Bool());

TEST(ListThread, SynchronizeRaisesTheMethodsExceptionOnTheWorker)
{
    std::atomic<bool> caught {false};
    std::atomic<bool> ranOnMain {false};
    TkxListThreadIF component;
    component.OnProcessItem = [&](TkxListThread* self, void*, bool&) {
        // The catch sits in the handler, on the worker thread, so it is reached only if
        // Synchronize carries the exception over from the main thread.
        try {
            self->Synchronize([&] {
                ranOnMain = QThread::currentThread() == QCoreApplication::instance()->thread();
                throw std::runtime_error("from main");
            });
        } catch (const std::runtime_error&) {
            caught = true;
        }
    };
    component.GetThread()->Add(item(1), true);
    ASSERT_TRUE(serveUntil([&] { return caught.load(); }));
    EXPECT_TRUE(ranOnMain.load());
    component.FreeThread();
}

TEST(ListThread, PriorityValuesFollowTheWindowsTable)
{
    EXPECT_EQ(ThreadPriorityValue(TThreadPriority::tpIdle), -15);
    EXPECT_EQ(ThreadPriorityValue(TThreadPriority::tpLower), -1);
    EXPECT_EQ(ThreadPriorityValue(TThreadPriority::tpNormal), 0);
    EXPECT_EQ(ThreadPriorityValue(TThreadPriority::tpTimeCritical), 15);
}

}  // namespace
