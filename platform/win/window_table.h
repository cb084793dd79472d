#pragma once

// Internal to platform/win: the table of this process's windows and the per-thread queues
// through which other threads hand calls to a window's thread. Not for use outside the facility.

#include "platform/win/win_types.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class QThread;

namespace win::detail {

// A call handed to another thread; `done` is set (under the serve lock) once it has run.
struct HandedCall {
    std::function<void()> run;
    std::atomic<bool> done {false};
};

// One thread's inbox of handed calls and the object through which its Qt event loop is woken.
struct ThreadQueue {
    QThread* thread = nullptr;
    QObject* context = nullptr;  // lives on `thread`; null while the thread has none
    std::deque<std::shared_ptr<HandedCall>> calls;  // guarded by the serve lock
    // Posted messages not yet delivered, in the order posted; each has one wake queued to the
    // event loop, which delivers the oldest. While `holds` is above 0 a wake delivers nothing
    // and is counted in `heldWakes`, queued again when the last hold ends. All guarded by the
    // serve lock.
    std::deque<std::function<void()>> posted;
    int holds = 0;
    int heldWakes = 0;
};

// What a lookup copies of a window. Its procedure stays in the table: the procedure may live in
// a plug-in library, and a copy that another thread drops after the library was unloaded would
// run the library's unmapped code to destroy it.
struct WindowRecord {
    HWND hwnd = 0;
    HWND parent = 0;
    HWND ownerWindow = 0;  // the top-level window that owns this one (a dialog's), 0 none
    std::int64_t activeSince = 0;  // when it became the active window (ms since the epoch), 0 not active
    QString className;
    QString text;
    std::uint32_t style = 0;
    std::shared_ptr<ThreadQueue> owner;
};

// The queue of the calling thread, created on first use.
std::shared_ptr<ThreadQueue> CurrentQueue();

// The same, with a context object made for the thread when it has none, so that posted
// messages and handed calls reach its event loop (for threads that own windows).
std::shared_ptr<ThreadQueue> CurrentQueueWithContext();

// The queue of the application's main thread (the thread of the Qt application object).
std::shared_ptr<ThreadQueue> MainQueue();

// Queues `call` to `queue`'s thread and wakes it; false when the thread has no event loop
// object to run it (it still runs when that thread enters a serving wait).
bool HandCall(const std::shared_ptr<ThreadQueue>& queue, std::shared_ptr<HandedCall> call);

// Takes a call back out of the queue when it has not started; false when it already runs or ran.
bool WithdrawCall(const std::shared_ptr<ThreadQueue>& queue, const std::shared_ptr<HandedCall>& call);

// Runs `fn` as a posted message on `queue`'s thread: through its event loop, after the messages
// posted before it, and not while the thread holds its posted messages. False when the thread
// has no event loop object (nothing is queued).
bool QueuePosted(const std::shared_ptr<ThreadQueue>& queue, std::function<void()> fn);

// Runs the calls handed to the calling thread so far.
void ServeHandedCalls();

// A snapshot of a local window; false when `hwnd` is not a window of this process.
bool FindLocalWindow(HWND hwnd, WindowRecord& out);

// Local windows in creation order (top-level ones only when `topLevelOnly`).
std::vector<WindowRecord> LocalWindows(bool topLevelOnly);

// True when `hwnd` is a local window whose procedure can be called.
bool HasWindowProc(HWND hwnd);

// Calls the procedure of a local window on the calling thread; 0 when the window is gone.
LRESULT CallWindowProcOf(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Free what each file keeps for the whole process (see process_state.h).
void ReleaseWindowTable();
void ReleasePostChannels();
void ReleaseServeState();
void ReleaseTimers();
void ReleaseMessageNames();
void ReleaseRuntimeFolderCache();
void ReleaseMutexHandles();

// Ends every timer of a window (it is being destroyed).
void KillTimersOf(HWND hwnd);

// True when `hwnd` was issued by this process.
bool IsLocalHandle(HWND hwnd);

// The process that issued `hwnd`.
std::int64_t ProcessOfHandle(HWND hwnd);

}  // namespace win::detail
