#pragma once

// Posting and sending window messages, within a process and to the other programs of the
// user, and the wait that keeps serving sent messages.
//
// Posted messages run later, in the order posted, on the thread that owns the window (through
// its Qt event loop); a thread may hold them for a while (TPostedMessageHold). A sent message
// runs at once: directly when the caller owns the window, otherwise it is handed to the owner's
// thread and the caller waits, serving whatever is sent to its own thread meanwhile; so a worker
// blocked in a send never deadlocks with a main thread that waits for that worker in WaitServing.
//
// Every operation here may be called from any thread.

#include "platform/win/win_types.h"

#include <functional>

namespace win {

// How long a send to another process waits for its answer: a hung peer must not hang the
// sender (a second start handing over to a running window, for example).
inline constexpr int kPeerSendTimeoutMs = 5000;

// Queues the message for the window's thread (or, for another process's window, for that
// process) and returns at once. HWND_BROADCAST posts to every top-level window of every
// process of the user. False when the window does not exist or the peer cannot be reached.
// An object pointer in lParam is the receiver's to free, within this process only; to another
// process only the number travels. WM_COPYDATA cannot be posted.
bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Runs the window procedure and returns its answer (0 when the window does not exist). To a
// window of another process: WM_COPYDATA carries the bytes its COPYDATASTRUCT points at,
// other messages carry their numbers; the wait ends after kPeerSendTimeoutMs with 0.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// SendMessage with a time-out in milliseconds (-1: none). True when the receiver answered in
// time; its answer then goes to *result (when given).
bool SendMessageTimeout(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, int timeoutMs, LRESULT* result);

// Blocks until condition() holds or timeoutMs passes (-1: no limit), running the messages
// sent and the calls handed to the calling thread meanwhile (never its posted messages).
// condition() is checked again after each served call and after each NotifyServingWaits().
// True when the condition held.
bool WaitServing(const std::function<bool()>& condition, int timeoutMs = -1);

// Wakes every WaitServing of the process to check its condition again. Call it after
// changing what a waiter's condition reads.
void NotifyServingWaits();

// Runs `call` on the main thread (the thread of the Qt application object) and returns when
// it has run: directly on the main thread, otherwise handed over while the caller keeps
// serving. The main thread serves it from its event loop or from a WaitServing.
void RunOnMainThread(const std::function<void()>& call);

// Queues `call` to the main thread's event loop and returns at once; it runs as a message posted
// to a window of the main thread would, in order with those and held with them. The hand-over is
// one the thread checker sees, so what the call carries counts as published to the main thread.
// False when there is no application object (nothing is queued).
bool PostToMainThread(std::function<void()> call);

// Holds the messages posted to the calling thread (to its windows, and PostToMainThread's calls
// on the main thread) while the thread runs an event loop nested in a handler, as a drag
// detection does: input, painting, timers and sent messages are still served there, but a
// posted command must not run inside the handler before the handler's own action. The held
// messages, and those posted meanwhile, are delivered from the event loop after the last hold
// of the thread ends, in the order posted, each once. Holds nest; each Hold needs its Release
// on the same thread.
void HoldPostedMessages();
void ReleasePostedMessages();

class TPostedMessageHold {
public:
    TPostedMessageHold() { HoldPostedMessages(); }
    ~TPostedMessageHold() { ReleasePostedMessages(); }
    TPostedMessageHold(const TPostedMessageHold&) = delete;
    TPostedMessageHold& operator=(const TPostedMessageHold&) = delete;
};

// True on the thread of the Qt application object.
bool IsMainThread();

}  // namespace win
