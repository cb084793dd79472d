#pragma once

#include "foundation/threads/locked_list.h"
#include "foundation/threads/worker_thread.h"
#include "platform/win/win_types.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>

// Workers that take items from a locked queue and hand each to an item handler (on the worker
// thread, or on the main thread when Synchronized), passing accepted items on to a second
// worker. Items are untyped and never owned by the worker: an item that is not passed on is
// the handler's to keep or free. An item leaves the queue only to reach the handler (even when
// a cancel or Shutdown comes right after), so the items still queued at a cancel or a stop,
// copied under Lock, are the owner's to free.
//
// TkxListThreadIF is what the windows hold: it creates its worker on first use from its
// properties and recreates it after the worker has ended. Owners add work with
// GetThread()->Add(item, true); CancelAndWait, FreeThread and Shutdown are for the main thread.

class TkxListThread;
class TkxListThreadIF;

// The handler of one item; setting aOk to false keeps the item from the result worker.
using TkxItemProcessEvent = std::function<void(TkxListThread* sender, void* item, bool& ok)>;

// The window that the workers notify (the theater window sets it); 0 until then, and then
// nothing is posted. Any thread may call these.
void SetNotifyWindow(win::HWND window);
win::HWND NotifyWindow();

// The internal result message posted to the notify window, and its kind for "a worker's queue ran
// empty"; lParam then carries the worker only as an identity to compare: the receiver never
// frees or dereferences it (the worker may already be gone).
inline constexpr win::UINT kResultMessage = win::WM_USER + 250;
inline constexpr win::WPARAM kQueueRanEmpty = 24;

class TkxListThread : public TkxThread {
public:
    // Creates the worker (owned by the caller, who ends it with Shutdown) and starts its thread,
    // suspended when asked.
    static TkxListThread* Create(bool createSuspended, bool synchronized, TThreadPriority priority,
                                 TkxItemProcessEvent onProcessItem);
    ~TkxListThread() override;

    // Appends the item; with resume, a suspended worker runs on.
    void Add(void* item, bool resume);
    // Puts the item at the head of the queue and lets the worker run on.
    void AddFirst(void* item);
    int GetCount();
    bool IsEmpty();
    void* PeekFirst();
    TkxList& Lock();
    void Unlock();
    // Removes every queued item (not freed); how many there were.
    int Clear();
    // A copy of the queue (owned by the caller).
    std::unique_ptr<TkxList> CopyQueue();
    // Suspended with an empty queue.
    bool IsIdle();

    // Main thread: empties the queue, lets the item in hand finish without passing it on, and
    // returns when the worker has parked itself. It stays parked until the next Add with Resume.
    void CancelAndWait(bool processMessages);

    // Main thread: ends the worker and frees it; reference becomes null first. A worker that
    // does not end within its grace periods (5 s) is logged and left to free itself when it
    // ends; the caller must not assume the object stays valid after this call.
    static void Shutdown(TkxListThread*& reference);

    void SetOnProcessItem(TkxItemProcessEvent handler);
    // The component that receives accepted items (not owned), or null.
    void SetResultThread(TkxListThreadIF* result);
    bool Synchronized() const { return synchronized_; }
    bool Cancelling() const { return cancelling_.load(); }
    // The item being handled, null between items and once the handler has released it.
    // Another thread may read the item only while it holds Lock: the release takes that lock.
    void* CurrentItem() const { return currentItem_.load(); }
    // Item handler: gives up the item in hand before handing it on or freeing it, so that no
    // thread that reads CurrentItem meets it afterwards.
    void ReleaseCurrentItem();

protected:
    // Sets the fields only; the most-derived class starts the thread (Start, then SetPriority)
    // once it is fully built.
    TkxListThread(bool createSuspended, bool synchronized, TkxItemProcessEvent onProcessItem);
    void Execute() override;

private:
    void NoticeQueueRanEmpty();
    // Parks the worker for the cancel under way, unless an item came meanwhile.
    void ParkForCancel();

    TkxList queue_;
    // Guarded by the queue's lock.
    TkxItemProcessEvent onProcessItem_;
    TkxListThreadIF* resultThread_ = nullptr;
    const bool synchronized_;
    std::atomic<bool> cancelling_ {false};
    std::atomic<void*> currentItem_ {nullptr};
};

class TkxListThreadIF {
public:
    TkxListThreadIF() = default;
    // Frees the worker (FreeThread).
    ~TkxListThreadIF();
    TkxListThreadIF(const TkxListThreadIF&) = delete;
    TkxListThreadIF& operator=(const TkxListThreadIF&) = delete;

    // Properties read when the worker is created.
    TkxListThreadIF* ResultThread = nullptr;
    TThreadPriority Priority = TThreadPriority::tpNormal;
    bool CreateSuspended = true;
    bool Synchronized = false;
    TkxItemProcessEvent OnProcessItem;
    QString Name;

    // The worker, created on first use (any thread may call it; the pointer stays valid until
    // the main thread frees the worker).
    TkxListThread* GetThread();
    // Frees an existing worker and creates a new one from the properties.
    void CreateWorker();
    void CancelAndWait(bool processMessages);
    // Clears OnProcessItem and shuts the worker down.
    void FreeThread();

private:
    friend class TkxListThread;
    // Hands an accepted item to this component's worker (creating it when needed), under the
    // lock that FreeThread takes, so the worker cannot be freed in between.
    void AddResult(void* item);
    TkxListThread* NewWorkerLocked();

    std::mutex mutex_;
    TkxListThread* worker_ = nullptr;
};
