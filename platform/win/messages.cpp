/*
 * Routes each message by the owner of its window. Handles of other processes go to the peer link;
 * a local post is queued to the owner's thread, and a local send is called directly or handed to
 * that thread while the caller waits. SendMessage is SendMessageTimeout with a preset limit.
 */
#include "platform/win/messages.h"

#include "platform/win/peer_link.h"
#include "platform/win/window_table.h"

namespace win {

using namespace detail;

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COPYDATA)
        return false;  // its bytes live only for the duration of a send
    if (hwnd == HWND_BROADCAST) {
        for (const auto& w : LocalWindows(true))
            PostMessage(w.hwnd, msg, wParam, lParam);
        PostToPeer(HWND_BROADCAST, msg, wParam, lParam);
        // True even when no window took the message: the individual results are dropped.
        return true;
    }
    if (!IsLocalHandle(hwnd))
        return PostToPeer(hwnd, msg, wParam, lParam);
    WindowRecord w;
    if (!FindLocalWindow(hwnd, w))
        return false;
    // A window destroyed before the message comes up simply misses it.
    return QueuePosted(w.owner, [hwnd, msg, wParam, lParam] { CallWindowProcOf(hwnd, msg, wParam, lParam); });
}

bool SendMessageTimeout(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, int timeoutMs, LRESULT* result)
{
    if (hwnd == HWND_BROADCAST)
        return false;
    if (!IsLocalHandle(hwnd))
        return SendToPeer(hwnd, msg, wParam, lParam, timeoutMs, result);
    WindowRecord w;
    if (!FindLocalWindow(hwnd, w))
        return false;
    // A direct call cannot be cut short, so timeoutMs has no effect on this path.
    if (w.owner == CurrentQueue()) {
        const LRESULT answer = CallWindowProcOf(hwnd, msg, wParam, lParam);
        if (result)
            *result = answer;
        return true;
    }
    auto answer = std::make_shared<LRESULT>(0);
    auto call = std::make_shared<HandedCall>();
    call->run
        = [hwnd, msg, wParam, lParam, answer] { *answer = CallWindowProcOf(hwnd, msg, wParam, lParam); };
    HandCall(w.owner, call);
    if (!WaitServing([&call] { return call->done.load(); }, timeoutMs)) {
        // lParam may point into the caller's frame: a call that has started must finish first.
        if (WithdrawCall(w.owner, call))
            return false;
        // The call has started or even finished by now, so this wait has no limit. Its answer is
        // discarded: the caller gets false although the window procedure ran.
        WaitServing([&call] { return call->done.load(); });
        return false;
    }
    if (result)
        *result = *answer;
    return true;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    const int timeout = IsLocalHandle(hwnd) ? -1 : kPeerSendTimeoutMs;
    // A failed send and a genuine answer of 0 look the same to the caller.
    return SendMessageTimeout(hwnd, msg, wParam, lParam, timeout, &result) ? result : 0;
}

}  // namespace win
