// The per-thread inboxes of handed calls and the serving wait.

#include "platform/win/diagnostics.h"
#include "platform/win/messages.h"
#include "platform/win/window_table.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <utility>

namespace win {
namespace detail {

namespace {

// One lock and one condition for every serving wait of the process: a handed call that ends,
// a new call for a waiting thread and NotifyServingWaits all bump the generation and wake all
// waiters, which then look at their own inbox and condition.
// Never destroyed: threads still ending while the process exits reach it from their
// thread-exit cleanup after static objects are gone.
struct ServeState {
    std::mutex mutex;
    std::condition_variable cv;
    std::uint64_t generation = 0;
    std::map<QThread*, std::shared_ptr<ThreadQueue>> queues;
};
ServeState& gServe = *new ServeState;
std::mutex& gServeMutex = gServe.mutex;
std::condition_variable& gServeCv = gServe.cv;
std::uint64_t& gGeneration = gServe.generation;
std::map<QThread*, std::shared_ptr<ThreadQueue>>& gQueues = gServe.queues;

std::shared_ptr<ThreadQueue> queueForLocked(QThread* thread)
{
    auto& entry = gQueues[thread];
    if (!entry) {
        entry = std::make_shared<ThreadQueue>();
        entry->thread = thread;
    }
    return entry;
}

// Drops the thread's inbox when the thread ends and deletes the context object it made.
struct ThreadExit {
    std::shared_ptr<ThreadQueue> queue;
    QObject* ownContext = nullptr;
    ~ThreadExit()
    {
        if (!queue)
            return;
        {
            std::lock_guard lock(gServeMutex);
            if (ownContext && queue->context == ownContext)
                queue->context = nullptr;
            auto it = gQueues.find(queue->thread);
            if (it != gQueues.end() && it->second == queue)
                gQueues.erase(it);
        }
        delete ownContext;
    }
};
thread_local ThreadExit tThreadExit;

}  // namespace

void ReleaseServeState()
{
    // A thread's own inbox is not touched: a library whose thread-local object was made stays
    // loaded (its clean-up must run at the thread's end), and one that never made it has none.
    delete &gServe;
}

std::shared_ptr<ThreadQueue> CurrentQueue()
{
    if (tThreadExit.queue)
        return tThreadExit.queue;
    QThread* self = QThread::currentThread();
    {
        std::lock_guard lock(gServeMutex);
        tThreadExit.queue = queueForLocked(self);
    }
    return tThreadExit.queue;
}

std::shared_ptr<ThreadQueue> CurrentQueueWithContext()
{
    auto queue = CurrentQueue();
    {
        std::lock_guard lock(gServeMutex);
        if (queue->context)
            return queue;
    }
    // A thread that only waits or sends never needs one: it is made for window owners only.
    QCoreApplication* app = QCoreApplication::instance();
    const bool isMain = app && app->thread() == queue->thread;
    QObject* own = isMain ? nullptr : new QObject;
    {
        std::lock_guard lock(gServeMutex);
        if (!queue->context) {
            queue->context = isMain ? static_cast<QObject*>(app) : own;
            if (!isMain) {
                tThreadExit.ownContext = own;
                own = nullptr;
            }
        }
    }
    delete own;
    return queue;
}

std::shared_ptr<ThreadQueue> MainQueue()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return CurrentQueue();
    std::lock_guard lock(gServeMutex);
    auto queue = queueForLocked(app->thread());
    if (!queue->context)
        queue->context = app;
    return queue;
}

namespace {

// One wake of a posted message: delivers the oldest one unless the thread holds them. The poster
// queued the message under the serve mutex and this takes it out under the same mutex: Qt's own
// hand-over of posted events is invisible to the thread checker, the mutex is not, so the
// message's contents are seen as published rather than raced for.
void DeliverPosted(const std::shared_ptr<ThreadQueue>& queue)
{
    std::function<void()> fn;
    {
        std::lock_guard lock(gServeMutex);
        if (queue->holds > 0) {
            ++queue->heldWakes;
            return;
        }
        if (queue->posted.empty())
            return;
        fn = std::move(queue->posted.front());
        queue->posted.pop_front();
    }
    fn();
}

// Queues one wake per posted message to the thread's event loop; the serve mutex is held.
bool QueueWakesLocked(const std::shared_ptr<ThreadQueue>& queue, int count)
{
    bool queued = true;
    for (int i = 0; i < count; ++i)
        queued = QMetaObject::invokeMethod(
                     queue->context, [queue] { DeliverPosted(queue); }, Qt::QueuedConnection)
            && queued;
    return queued;
}

}  // namespace

bool QueuePosted(const std::shared_ptr<ThreadQueue>& queue, std::function<void()> fn)
{
    std::lock_guard lock(gServeMutex);
    if (!queue->context || !QCoreApplication::instance())
        return false;
    queue->posted.push_back(std::move(fn));
    if (QueueWakesLocked(queue, 1))
        return true;
    queue->posted.pop_back();
    return false;
}

bool HandCall(const std::shared_ptr<ThreadQueue>& queue, std::shared_ptr<HandedCall> call)
{
    {
        std::lock_guard lock(gServeMutex);
        queue->calls.push_back(std::move(call));
        ++gGeneration;
    }
    gServeCv.notify_all();
    // Handed calls are served also while posted messages are held: the sender is waiting.
    std::lock_guard lock(gServeMutex);
    if (!queue->context || !QCoreApplication::instance())
        return false;
    return QMetaObject::invokeMethod(
        queue->context, [] { ServeHandedCalls(); }, Qt::QueuedConnection);
}

bool WithdrawCall(const std::shared_ptr<ThreadQueue>& queue, const std::shared_ptr<HandedCall>& call)
{
    std::lock_guard lock(gServeMutex);
    for (auto it = queue->calls.begin(); it != queue->calls.end(); ++it) {
        if (*it == call) {
            queue->calls.erase(it);
            return true;
        }
    }
    return false;
}

void ServeHandedCalls()
{
    const auto queue = CurrentQueue();
    for (;;) {
        std::shared_ptr<HandedCall> call;
        {
            std::lock_guard lock(gServeMutex);
            if (queue->calls.empty())
                return;
            call = std::move(queue->calls.front());
            queue->calls.pop_front();
        }
        try {
            call->run();
        } catch (...) {
            // The sender must still be released; the window procedure's fault is reported.
            ReportWarning(QStringLiteral("exception in a sent message's handler"));
        }
        {
            std::lock_guard lock(gServeMutex);
            call->done = true;
            ++gGeneration;
        }
        gServeCv.notify_all();
    }
}

}  // namespace detail

using namespace detail;

bool WaitServing(const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline
        = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    const auto queue = CurrentQueue();
    for (;;) {
        std::uint64_t seen;
        {
            std::lock_guard lock(gServeMutex);
            seen = gGeneration;
        }
        ServeHandedCalls();
        if (condition())
            return true;
        std::unique_lock lock(gServeMutex);
        while (gGeneration == seen && queue->calls.empty()) {
            if (timeoutMs < 0) {
                gServeCv.wait(lock);
            } else if (gServeCv.wait_until(lock, deadline) == std::cv_status::timeout) {
                lock.unlock();
                return condition();
            }
        }
    }
}

void NotifyServingWaits()
{
    {
        std::lock_guard lock(gServeMutex);
        ++gGeneration;
    }
    gServeCv.notify_all();
}

bool IsMainThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

void RunOnMainThread(const std::function<void()>& call)
{
    if (IsMainThread() || !QCoreApplication::instance()) {
        call();
        return;
    }
    auto handed = std::make_shared<HandedCall>();
    handed->run = call;
    HandCall(MainQueue(), handed);
    WaitServing([&handed] { return handed->done.load(); });
}

bool PostToMainThread(std::function<void()> call)
{
    if (!QCoreApplication::instance())
        return false;
    return QueuePosted(MainQueue(), std::move(call));
}

void HoldPostedMessages()
{
    const auto queue = CurrentQueue();
    std::lock_guard lock(gServeMutex);
    ++queue->holds;
}

void ReleasePostedMessages()
{
    const auto queue = CurrentQueue();
    std::lock_guard lock(gServeMutex);
    if (queue->holds == 0 || --queue->holds > 0)
        return;
    const int wakes = std::exchange(queue->heldWakes, 0);
    // Every message still waits in `posted`; a wake may deliver any of them, always the oldest.
    if (queue->context && QCoreApplication::instance())
        QueueWakesLocked(queue, wakes);
}

}  // namespace win
