/*
 * Exercises window messages, calls onto the main thread and timers, within one thread and between
 * threads. The tests run on the main thread, which delivers queued work either by pumping its
 * event loop with pumpUntil or by blocking in WaitServing. Workers post, send or run calls from
 * outside, and a recorder behind the window notes what arrived and on which thread. Messages run
 * on the thread that created the window, which is why the records need no lock.
 */
#include "platform/win/messages.h"
#include "platform/win/timers.h"
#include "platform/win/window.h"
#include "tests/support/event_pump.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace win;

namespace {

using zv::test::pumpUntil;

// Keeps each message with its first parameter and the thread that handled it. The window's
// procedure points back to this object, so the recorder must outlive the window and stay in place.
struct Recorder {
    std::vector<std::pair<UINT, WPARAM>> seen;
    std::vector<QThread*> threads;
    HWND create(const QString& cls = QStringLiteral("TRecorder"), HWND parent = 0)
    {
        return CreateWindow(
            cls, QStringLiteral("recorder"),
            [this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
                seen.emplace_back(msg, w);
                threads.push_back(QThread::currentThread());
                // The answer is built from both parameters, so a sender can tell that they
                // arrived: 40 and 2 give 42.
                return static_cast<LRESULT>(w) + l;
            },
            parent);
    }
};

TEST(Messages, PostedMessagesArriveLaterInOrder)
{
    Recorder r;
    const HWND h = r.create();
    ASSERT_NE(h, 0u);
    EXPECT_TRUE(PostMessage(h, WM_USER + 1, 1, 0));
    EXPECT_TRUE(PostMessage(h, WM_USER + 2, 2, 0));
    EXPECT_TRUE(r.seen.empty());  // nothing runs inside PostMessage
    ASSERT_TRUE(pumpUntil([&] { return r.seen.size() == 2; }));
    EXPECT_EQ(r.seen[0].first, WM_USER + 1);
    EXPECT_EQ(r.seen[1].first, WM_USER + 2);
    // Destroying the window sends it WM_DESTROY, which the recorder would note as well, so the
    // counts are checked before this.
    DestroyWindow(h);
}

// Holds nest, and only the last release lets anything through. Message 1 was posted before the
// first hold but not yet delivered, so it waits too. Window messages and main-thread calls share
// one order, and message 4, posted after the release, must not overtake the three that were held.
TEST(Messages, HeldPostsComeAfterTheOutermostReleaseInTheOrderPosted)
{
    Recorder r;
    const HWND h = r.create();
    PostMessage(h, WM_USER, 1, 0);
    HoldPostedMessages();
    HoldPostedMessages();
    PostToMainThread([&r] { r.seen.emplace_back(WM_USER + 1, 2); });
    QCoreApplication::sendPostedEvents();
    ReleasePostedMessages();  // an inner hold's end still holds them
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(r.seen.empty());
    PostMessage(h, WM_USER, 3, 0);
    ReleasePostedMessages();
    PostMessage(h, WM_USER, 4, 0);
    ASSERT_TRUE(pumpUntil([&] { return r.seen.size() >= 4; }));
    // One more round after the fourth entry, so that anything delivered twice would show in the
    // comparison.
    QCoreApplication::sendPostedEvents();
    const std::vector<std::pair<UINT, WPARAM>> expected {
        {WM_USER, 1}, {WM_USER + 1, 2}, {WM_USER, 3}, {WM_USER, 4}};
    EXPECT_EQ(r.seen, expected);
    DestroyWindow(h);
}

TEST(Messages, PostsFromAWorkerKeepTheirOrderAndRunOnTheOwnerThread)
{
    Recorder r;
    const HWND h = r.create();
    std::thread worker([h] {
        for (WPARAM i = 0; i < 100; ++i)
            PostMessage(h, WM_USER, i, 0);
    });
    // The worker ends before the main thread pumps, so all 100 messages are queued by then and
    // none may depend on the worker still running.
    worker.join();
    ASSERT_TRUE(pumpUntil([&] { return r.seen.size() == 100; }));
    for (WPARAM i = 0; i < 100; ++i)
        EXPECT_EQ(r.seen[i].second, i);
    for (QThread* t : r.threads)
        EXPECT_EQ(t, QCoreApplication::instance()->thread());
    DestroyWindow(h);
}

TEST(Messages, SendToOwnWindowRunsAtOnce)
{
    Recorder r;
    const HWND h = r.create();
    EXPECT_EQ(SendMessage(h, WM_USER, 40, 2), 42);
    ASSERT_EQ(r.seen.size(), 1u);
    DestroyWindow(h);
}

TEST(Messages, WorkerSendIsServedByAMainThreadWaitingForTheWorker)
{
    Recorder r;
    const HWND h = r.create();
    std::atomic<bool> finished {false};
    LRESULT answer = 0;
    std::thread worker([&] {
        answer = SendMessage(h, WM_USER, 7, 1);
        finished = true;
        // Wakes the waiting main thread to test its condition again, so finished has to be set
        // first.
        NotifyServingWaits();
    });
    // The main thread does not run its event loop here: only the serving wait lets the send through.
    EXPECT_TRUE(WaitServing([&] { return finished.load(); }, 5000));
    worker.join();
    // 7 + 1 from the recorder. The plain variable may be read here because the join comes before
    // it.
    EXPECT_EQ(answer, 8);
    ASSERT_EQ(r.threads.size(), 1u);
    EXPECT_EQ(r.threads[0], QCoreApplication::instance()->thread());
    DestroyWindow(h);
}

TEST(Messages, RunOnMainThreadFromAWorker)
{
    std::atomic<bool> finished {false};
    QThread* ranOn = nullptr;
    std::thread worker([&] {
        // Returns after the call has run, so the reference to ranOn is filled in before finished
        // is set.
        RunOnMainThread([&] { ranOn = QThread::currentThread(); });
        finished = true;
        NotifyServingWaits();
    });
    EXPECT_TRUE(WaitServing([&] { return finished.load(); }, 5000));
    worker.join();
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}

TEST(Messages, RunOnMainThreadIsServedByTheEventLoopToo)
{
    std::atomic<bool> finished {false};
    int value = 0;
    std::thread worker([&] {
        RunOnMainThread([&] { value = 5; });
        finished = true;
    });
    EXPECT_TRUE(pumpUntil([&] { return finished.load(); }));
    worker.join();
    EXPECT_EQ(value, 5);
}

TEST(Messages, PostToMainThreadReturnsAtOnceAndRunsTheCallThere)
{
    // The worker posts and ends before the main thread serves anything: the call runs later,
    // on the main thread, with what the worker gave it.
    std::shared_ptr<int> value;
    QThread* ranOn = nullptr;
    bool posted = false;
    std::thread worker([&] {
        // The closure holds its own copy of the shared pointer, which keeps the number alive after
        // the worker's function has ended.
        auto carried = std::make_shared<int>(7);
        posted = PostToMainThread([&value, &ranOn, carried] {
            value = carried;
            ranOn = QThread::currentThread();
        });
    });
    worker.join();
    EXPECT_TRUE(posted);
    // Still null after the join: posting alone does not run the call.
    EXPECT_EQ(value, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return value != nullptr; }));
    EXPECT_EQ(*value, 7);
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}

TEST(Messages, NestedSendsBetweenTwoThreadsDoNotDeadlock)
{
    // The main thread sends to a window of a worker thread, whose procedure sends back to a
    // main-thread window while the main thread is still waiting in its own send.
    Recorder mainSide;
    const HWND mainWindow = mainSide.create();
    QThread thread;
    thread.start();
    HWND workerWindow = 0;
    std::atomic<bool> created {false};
    QObject anchor;
    // Moving the object to the thread makes invokeMethod queue the functions there, so the window
    // is created, and later destroyed, by the thread that owns it.
    anchor.moveToThread(&thread);
    QMetaObject::invokeMethod(&anchor, [&] {
        workerWindow = CreateWindow(QStringLiteral("TWorker"), QStringLiteral("w"),
                                    [mainWindow](HWND, UINT, WPARAM w, LPARAM) -> LRESULT {
                                        // For 10 this sends 20 to the main window, which answers
                                        // 20 + 0; adding 1 gives the 21 expected below.
                                        return SendMessage(mainWindow, WM_USER, w * 2, 0) + 1;
                                    });
        created = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return created.load(); }));
    EXPECT_EQ(SendMessage(workerWindow, WM_USER, 10, 0), 21);
    ASSERT_EQ(mainSide.seen.size(), 1u);
    EXPECT_EQ(mainSide.seen[0].second, 20u);
    std::atomic<bool> destroyed {false};
    QMetaObject::invokeMethod(&anchor, [&] {
        DestroyWindow(workerWindow);
        destroyed = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return destroyed.load(); }));
    // The thread must have finished before its QThread object is destroyed at the end of the test.
    thread.quit();
    thread.wait();
    DestroyWindow(mainWindow);
}

TEST(Messages, SendTimeoutToABusyThreadReturnsFalse)
{
    Recorder r;
    const HWND h = r.create();
    LRESULT result = -1;
    bool answered = true;
    std::thread worker([&] { answered = SendMessageTimeout(h, WM_USER, 1, 0, 50, &result); });
    worker.join();  // the main thread never serves meanwhile
    EXPECT_FALSE(answered);
    // On a timeout the result is left as it was.
    EXPECT_EQ(result, -1);
    // The condition is never true, so this simply pumps for 50 ms and gives a late delivery the
    // chance to show itself.
    pumpUntil([] { return false; }, 50);
    EXPECT_TRUE(r.seen.empty());  // a withdrawn send never runs later
    DestroyWindow(h);
}

TEST(Messages, DestroyedWindowMissesQueuedMessagesAndGetsWmDestroy)
{
    Recorder r;
    const HWND h = r.create();
    PostMessage(h, WM_USER, 1, 0);
    EXPECT_TRUE(DestroyWindow(h));
    pumpUntil([] { return false; }, 50);
    // The queued WM_USER is dropped with the window, and WM_DESTROY is the one message seen. From
    // then on the handle is dead: a post is refused and a send answers 0.
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0].first, WM_DESTROY);
    EXPECT_FALSE(PostMessage(h, WM_USER, 1, 0));
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(SendMessage(h, WM_USER, 1, 0), 0);
}

// WM_COPYDATA carries a pointer that is valid only while the sender waits, so it can be sent but
// not queued.
TEST(Messages, CopyDataCannotBePosted)
{
    Recorder r;
    const HWND h = r.create();
    EXPECT_FALSE(PostMessage(h, WM_COPYDATA, 0, 0));
    DestroyWindow(h);
}

TEST(Timers, TimerDeliversItsIdUntilKilled)
{
    int ticks = 0;
    HWND h = 0;
    h = CreateWindow(QStringLiteral("TTimer"), QStringLiteral("t"),
                     [&](HWND self, UINT msg, WPARAM w, LPARAM) -> LRESULT {
                         // The conditions are tested in order, so only ticks of timer 9 are
                         // counted, and the third one kills the timer from inside its own message.
                         if (msg == WM_TIMER && w == 9 && ++ticks == 3)
                             KillTimer(self, 9);
                         return 0;
                     });
    EXPECT_EQ(SetTimer(h, 9, 1), 9u);
    ASSERT_TRUE(pumpUntil([&] { return ticks >= 3; }));
    // A 1 ms timer would tick many more times in these 50 ms if the kill had not worked. KillTimer
    // then reports false, as nothing is left to kill.
    pumpUntil([] { return false; }, 50);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(KillTimer(h, 9));
    DestroyWindow(h);
}

TEST(Timers, OnlyTheOwnerThreadSetsTimers)
{
    const HWND h = CreateWindow(QStringLiteral("TTimer"), QStringLiteral("t"),
                                [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    // Starts at 1 so that the 0 checked below, which means failure, must come from the call.
    UINT fromWorker = 1;
    std::thread([&] { fromWorker = SetTimer(h, 1, 10); }).join();
    EXPECT_EQ(fromWorker, 0u);
    DestroyWindow(h);
}

}  // namespace
