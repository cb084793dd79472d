/*
 * Runs Execute on a std::thread in a fixed course: record the kernel thread id, apply the
 * priority, park while suspended, run Execute, run the end handler on the main thread, then settle
 * whether the owner or the thread itself frees the object. The suspend count, the wake-up counter,
 * ended_ and orphaned_ change under stateMutex_, and one condition variable serves both the park
 * and the idle doze. Suspend and Terminate only set state and wake the thread, which acts on it at
 * its next park or check.
 */
#include "foundation/threads/worker_thread.h"

#include "foundation/text/log.h"
#include "platform/win/messages.h"

#include <QCoreApplication>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <exception>

int ThreadPriorityValue(TThreadPriority priority)
{
    switch (priority) {
    case TThreadPriority::tpIdle:
        return -15;
    case TThreadPriority::tpLowest:
        return -2;
    case TThreadPriority::tpLower:
        return -1;
    case TThreadPriority::tpNormal:
        return 0;
    case TThreadPriority::tpHigher:
        return 1;
    case TThreadPriority::tpHighest:
        return 2;
    case TThreadPriority::tpTimeCritical:
        return 15;
    }
    return 0;
}

namespace {

// Linux has no per-thread priority for ordinary threads; the nice value of the thread is the
// hint. Raising it above normal needs a privilege and then silently stays at normal.
int niceValue(TThreadPriority priority)
{
    // Nice values run against the priorities: 19 yields the most and -20 the least, so tpHigher
    // maps to -5.
    switch (priority) {
    case TThreadPriority::tpIdle:
        return 19;
    case TThreadPriority::tpLowest:
        return 10;
    case TThreadPriority::tpLower:
        return 5;
    case TThreadPriority::tpNormal:
        return 0;
    case TThreadPriority::tpHigher:
        return -5;
    case TThreadPriority::tpHighest:
        return -10;
    case TThreadPriority::tpTimeCritical:
        return -20;
    }
    return 0;
}

void logException(const QString& name, const char* what)
{
    QString line = QStringLiteral("Exception in ") + name;
    if (what != nullptr)
        line += QStringLiteral(": ") + QString::fromUtf8(what);
    LogError(line);
}

}  // namespace

TkxThread::TkxThread(bool CreateSuspended)
{
    if (CreateSuspended) {
        // Counts as one Suspend, so a single Resume lets the thread run.
        suspendCount_ = 1;
        suspended_ = true;
    }
}

TkxThread::~TkxThread()
{
    if (thread_.joinable()) {
        if (thread_.get_id() == std::this_thread::get_id())
            thread_.detach();
        else
            thread_.join();
    }
}

void TkxThread::Start()
{
    thread_ = std::thread([this] { Run(); });
}

void TkxThread::Run()
{
    {
        std::lock_guard lock(stateMutex_);
        tid_ = static_cast<int>(::syscall(SYS_gettid));
    }
    // A SetPriority that came before the thread id was known has only stored its value; this call
    // applies it.
    ApplyPriority();
    ParkWhileSuspended();
    try {
        if (!Terminated())
            Execute();
    } catch (const std::exception& e) {
        logException(Name(), e.what());
    } catch (...) {
        logException(Name(), nullptr);
    }
    // Set before the end handler runs, so Finished is already true inside it while Ended stays
    // false until the handler has returned.
    finished_ = true;
    try {
        DoTerminate();
    } catch (const std::exception& e) {
        logException(Name(), e.what());
    } catch (...) {
        logException(Name(), nullptr);
    }
    bool freeSelf = false;
    {
        // Orphan takes the same lock, so exactly one side frees the object: either it sees ended_
        // and the owner deletes, or its mark is seen here and the thread does.
        std::lock_guard lock(stateMutex_);
        ended_ = true;
        freeSelf = FreeOnTerminate.load() || orphaned_;
        if (freeSelf)
            thread_.detach();
    }
    // From here on an owner may free the object; only the wake-up of waiters is left.
    win::NotifyServingWaits();
    if (freeSelf)
        delete this;
}

void TkxThread::DoTerminate()
{
    std::function<void(TkxThread*)> handler;
    {
        std::lock_guard lock(stateMutex_);
        // Copied so that it runs without the lock: the mutex is not recursive, and a handler that
        // calls Name or SetOnTerminate takes it again.
        handler = onTerminate_;
    }
    if (handler)
        Synchronize([this, &handler] { handler(this); });
}

void TkxThread::SetOnTerminate(std::function<void(TkxThread*)> handler)
{
    std::lock_guard lock(stateMutex_);
    onTerminate_ = std::move(handler);
}

void TkxThread::SetName(const QString& name)
{
    std::lock_guard lock(stateMutex_);
    name_ = name;
}

QString TkxThread::Name() const
{
    std::lock_guard lock(stateMutex_);
    return name_;
}

bool TkxThread::Ended() const
{
    std::lock_guard lock(stateMutex_);
    return ended_;
}

void TkxThread::Synchronize(const std::function<void()>& method)
{
    if (win::IsMainThread()) {
        method();
        return;
    }
    std::exception_ptr error;
    win::RunOnMainThread([&method, &error] {
        try {
            method();
        } catch (...) {
            error = std::current_exception();
        }
    });
    if (error)
        std::rethrow_exception(error);
}

void TkxThread::SetPriority(TThreadPriority Priority)
{
    priority_ = Priority;
    ApplyPriority();
}

void TkxThread::ApplyPriority()
{
    int tid = 0;
    {
        std::lock_guard lock(stateMutex_);
        tid = tid_;
    }
    if (tid != 0)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), niceValue(priority_.load()));
}

void TkxThread::SetSuspended(bool Value)
{
    // Works on the state, not the count: a repeated true adds nothing, and false undoes one
    // Suspend. After two Suspend calls, false takes the count from 2 to 1 and the thread stays
    // parked.
    if (Value == Suspended())
        return;
    if (Value)
        Suspend();
    else
        Resume();
}

void TkxThread::Suspend()
{
    std::lock_guard lock(stateMutex_);
    ++suspendCount_;
    suspended_ = true;
    // Ends a Doze at once, so an idle thread reaches its park without sleeping out the timeout.
    ++wakeups_;
    wake_.notify_all();
}

void TkxThread::Resume()
{
    std::lock_guard lock(stateMutex_);
    if (suspendCount_ > 0)
        --suspendCount_;
    if (suspendCount_ == 0) {
        suspended_ = false;
        ++wakeups_;
        wake_.notify_all();
    }
}

void TkxThread::Terminate()
{
    std::lock_guard lock(stateMutex_);
    terminated_ = true;
    ++wakeups_;
    wake_.notify_all();
}

void TkxThread::ParkWhileSuspended()
{
    std::unique_lock lock(stateMutex_);
    if (suspendCount_ == 0 || terminated_)
        return;
    // Waiters (CancelAndWait) look at Suspended; let them look again now.
    lock.unlock();
    win::NotifyServingWaits();
    // A Resume that came while the lock was open is not lost, as the wait tests its condition
    // before sleeping.
    lock.lock();
    // A terminated thread never stays parked: it must be able to end.
    wake_.wait(lock, [this] { return suspendCount_ == 0 || terminated_; });
}

std::uint64_t TkxThread::WakeTicket()
{
    std::lock_guard lock(stateMutex_);
    return wakeups_;
}

void TkxThread::Doze(std::uint64_t ticket, int timeoutMs)
{
    std::unique_lock lock(stateMutex_);
    // With ticket 7, a WakeUp between the ticket and this call makes the counter 8, and the wait
    // returns without sleeping.
    wake_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                   [this, ticket] { return wakeups_ != ticket || terminated_; });
}

void TkxThread::WakeUp()
{
    std::lock_guard lock(stateMutex_);
    ++wakeups_;
    wake_.notify_all();
}

bool TkxThread::Orphan()
{
    std::lock_guard lock(stateMutex_);
    if (ended_)
        return false;
    orphaned_ = true;
    return true;
}

bool TkxThread::WaitFor(int Timeout, bool ProcessMessages)
{
    return WaitForHandle([this] { return Ended(); }, Timeout, ProcessMessages);
}

bool WaitForHandle(const std::function<bool()>& signalled, int Timeout, bool ProcessMessages)
{
    if (!ProcessMessages || !win::IsMainThread())
        return win::WaitServing(signalled, Timeout);
    using Clock = std::chrono::steady_clock;
    // For -1 this lies in the past, but the loop looks at it only when Timeout is 0 or more. The
    // time is checked between slices, so a Timeout of 25 with full 10 ms slices ends after the
    // third, at about 30 ms.
    const auto deadline = Clock::now() + std::chrono::milliseconds(Timeout);
    for (;;) {
        if (win::WaitServing(signalled, 10))
            return true;
        QCoreApplication::processEvents();
        if (Timeout >= 0 && Clock::now() >= deadline)
            return signalled();
    }
}
