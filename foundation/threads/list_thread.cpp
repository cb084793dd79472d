#include "foundation/threads/list_thread.h"

#include "foundation/text/log.h"
#include "platform/win/messages.h"

#include <atomic>

namespace {

// Read by every worker, written by the main thread.
std::atomic<win::HWND> gNotifyWindow {0};

// How long an idle worker sleeps before looking at its queue again when nobody wakes it.
constexpr int kIdlePollMs = 50;
constexpr int kShutdownGraceMs = 3000;
constexpr int kShutdownExtraGraceMs = 2000;

// Holds a queue's lock for a scope.
class QueueLock {
public:
    explicit QueueLock(TkxList& queue) : queue_(queue.Lock()) {}
    ~QueueLock() { queue_.Unlock(); }
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;

private:
    TkxList& queue_;
};

}  // namespace

TkxListThread::TkxListThread(bool createSuspended, bool synchronized, TkxItemProcessEvent onProcessItem)
    : TkxThread(createSuspended), onProcessItem_(std::move(onProcessItem)), synchronized_(synchronized)
{}

TkxListThread* TkxListThread::Create(bool createSuspended, bool synchronized, TThreadPriority priority,
                                     TkxItemProcessEvent onProcessItem)
{
    auto* worker = new TkxListThread(createSuspended, synchronized, std::move(onProcessItem));
    worker->Start();
    worker->SetPriority(priority);
    return worker;
}

TkxListThread::~TkxListThread()
{
    // An owner that frees a running worker without Shutdown must not pull the queue away from
    // under it: end it first (a worker freeing itself has ended already).
    if (!Ended()) {
        Terminate();
        SetSuspended(false);
        WaitFor(-1, Synchronized());
    }
}

void TkxListThread::Add(void* item, bool resume)
{
    queue_.AddItem(item);
    WakeUp();
    if (resume)
        SetSuspended(false);
}

void TkxListThread::AddFirst(void* item)
{
    queue_.InsertItem(0, item);
    WakeUp();
    SetSuspended(false);
}

int TkxListThread::GetCount()
{
    return queue_.Count();
}

bool TkxListThread::IsEmpty()
{
    return queue_.Count() == 0;
}

void* TkxListThread::PeekFirst()
{
    QueueLock lock(queue_);
    return queue_.Count() > 0 ? queue_.GetItem(0) : nullptr;
}

TkxList& TkxListThread::Lock()
{
    return queue_.Lock();
}

void TkxListThread::Unlock()
{
    queue_.Unlock();
}

int TkxListThread::Clear()
{
    QueueLock lock(queue_);
    const int count = queue_.Count();
    queue_.ClearItems();
    return count;
}

void TkxListThread::ReleaseCurrentItem()
{
    QueueLock lock(queue_);
    currentItem_ = nullptr;
}

std::unique_ptr<TkxList> TkxListThread::CopyQueue()
{
    return queue_.CloneList();
}

bool TkxListThread::IsIdle()
{
    QueueLock lock(queue_);
    return Suspended() && queue_.Count() == 0;
}

void TkxListThread::SetOnProcessItem(TkxItemProcessEvent handler)
{
    QueueLock lock(queue_);
    onProcessItem_ = std::move(handler);
}

void TkxListThread::SetResultThread(TkxListThreadIF* result)
{
    QueueLock lock(queue_);
    resultThread_ = result;
}

void TkxListThread::Execute()
{
    if (Terminated())
        return;
    currentItem_ = nullptr;
    while (!Terminated()) {
        void* item = nullptr;
        bool taken = false;
        TkxItemProcessEvent handler;
        {
            // Cancel and Shutdown decide under this lock too, so an item is either left in the
            // queue for its owner or taken and handed to the handler, even when a cancel or an
            // end follows the take: nobody else would free it. It is the item in hand from the
            // moment it leaves the queue, so the worker never looks idle in between.
            QueueLock lock(queue_);
            if (Cancelling()) {
                // Items added while a cancel is under way go the way of those it cleared.
                queue_.ClearItems();
            } else if (queue_.Count() > 0 && !Terminated()) {
                item = queue_.DeleteItem(0);
                taken = true;
                handler = onProcessItem_;
                currentItem_ = item;
            }
        }
        if (taken) {
            bool ok = true;
            if (handler) {
                if (synchronized_)
                    Synchronize([this, &handler, item, &ok] { handler(this, item, ok); });
                else
                    handler(this, item, ok);
            }
            currentItem_ = nullptr;
            TkxListThreadIF* result = nullptr;
            {
                QueueLock lock(queue_);
                result = resultThread_;
            }
            if (result != nullptr && ok && !Cancelling())
                result->AddResult(item);
        }
        currentItem_ = nullptr;
        if (Terminated())
            break;

        if (IsEmpty()) {
            if (Cancelling()) {
                ParkForCancel();
            } else {
                NoticeQueueRanEmpty();
            }
        }
        while (!Terminated()) {
            const std::uint64_t ticket = WakeTicket();
            if (!IsEmpty())
                break;
            if (Cancelling()) {
                ParkForCancel();
            } else {
                Doze(ticket, kIdlePollMs);
            }
        }
        ParkWhileSuspended();
    }
}

void SetNotifyWindow(win::HWND window)
{
    gNotifyWindow = window;
}

win::HWND NotifyWindow()
{
    return gNotifyWindow;
}

void TkxListThread::NoticeQueueRanEmpty()
{
    const win::HWND target = gNotifyWindow;
    if (target != 0)
        win::PostMessage(target, kResultMessage, kQueueRanEmpty, reinterpret_cast<win::LPARAM>(this));
}

void TkxListThread::ParkForCancel()
{
    {
        // An item added between the worker's look at its queue and its suspend resumes a worker
        // that is not suspended yet: suspended after it, the worker would sleep on the item, and
        // the cancel, which waits for an empty and suspended worker, would wait for good. Under
        // the queue's lock the look and the suspend are one step; the item, seen, is cleared as
        // the cancel's.
        QueueLock lock(queue_);
        if (queue_.Count() > 0)
            return;
        SetSuspended(true);
    }
    ParkWhileSuspended();
}

void TkxListThread::CancelAndWait(bool processMessages)
{
    if (Finished())
        return;
    {
        QueueLock lock(queue_);
        Suspend();
        cancelling_ = true;
        queue_.ClearItems();
    }
    Resume();
    // A Synchronized handler needs the main thread to serve its call, so that wait always
    // serves; the others serve posted messages only when asked.
    const bool serve = Synchronized() || processMessages;
    while (!WaitForHandle([this] { return IsIdle() || Finished(); }, 25, serve)) {
    }
    cancelling_ = false;
}

void TkxListThread::Shutdown(TkxListThread*& reference)
{
    TkxListThread* worker = reference;
    if (worker == nullptr)
        return;
    bool finished = false;
    {
        QueueLock lock(worker->queue_);
        worker->onProcessItem_ = nullptr;
        worker->resultThread_ = nullptr;
        reference = nullptr;
        worker->FreeOnTerminate = false;
        // Whoever set the end notice may be gone by the time a late worker ends.
        worker->SetOnTerminate(nullptr);
        finished = worker->Finished();
        if (!finished) {
            worker->cancelling_ = false;
            worker->queue_.ClearItems();
            worker->Terminate();
            worker->SetPriority(TThreadPriority::tpHigher);
        }
    }
    const bool serve = worker->Synchronized();
    if (!finished) {
        worker->SetSuspended(false);
        if (!worker->WaitFor(kShutdownGraceMs, serve) && !worker->WaitFor(kShutdownExtraGraceMs, serve)) {
            LogWarning(QStringLiteral("Thread ") + worker->Name()
                       + QStringLiteral(" did not end in time; it is left to end on its own"));
            if (worker->Orphan())
                return;
        }
    }
    worker->WaitFor(-1, serve);
    delete worker;
}

TkxListThreadIF::~TkxListThreadIF()
{
    FreeThread();
}

TkxListThread* TkxListThreadIF::NewWorkerLocked()
{
    TkxListThread* worker = TkxListThread::Create(CreateSuspended, Synchronized, Priority, OnProcessItem);
    worker->SetName(Name);
    worker->SetResultThread(ResultThread);
    worker->SetOnTerminate([this](TkxThread* sender) {
        // A worker that ends on its own (its handler raised) is forgotten and frees itself.
        std::lock_guard lock(mutex_);
        if (worker_ == sender) {
            worker_ = nullptr;
            sender->FreeOnTerminate = true;
        }
    });
    worker_ = worker;
    return worker;
}

TkxListThread* TkxListThreadIF::GetThread()
{
    std::lock_guard lock(mutex_);
    return worker_ != nullptr ? worker_ : NewWorkerLocked();
}

void TkxListThreadIF::CreateWorker()
{
    TkxListThread* old = nullptr;
    {
        std::lock_guard lock(mutex_);
        old = worker_;
        worker_ = nullptr;
    }
    TkxListThread::Shutdown(old);
    // A worker that sent on a result meanwhile may already have made the new one.
    std::lock_guard lock(mutex_);
    if (worker_ == nullptr)
        NewWorkerLocked();
}

void TkxListThreadIF::CancelAndWait(bool processMessages)
{
    TkxListThread* worker = nullptr;
    {
        std::lock_guard lock(mutex_);
        worker = worker_;
    }
    if (worker != nullptr)
        worker->CancelAndWait(processMessages);
}

void TkxListThreadIF::FreeThread()
{
    TkxListThread* worker = nullptr;
    {
        std::lock_guard lock(mutex_);
        worker = worker_;
        worker_ = nullptr;
    }
    if (worker == nullptr)
        return;
    OnProcessItem = nullptr;
    TkxListThread::Shutdown(worker);
}

void TkxListThreadIF::AddResult(void* item)
{
    std::lock_guard lock(mutex_);
    TkxListThread* worker = worker_ != nullptr ? worker_ : NewWorkerLocked();
    worker->Add(item, true);
}
