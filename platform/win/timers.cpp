#include "platform/win/timers.h"

#include "platform/win/window_table.h"

#include <QTimer>

#include <map>
#include <mutex>
#include <utility>

namespace win {

using namespace detail;

namespace {

// Each QTimer lives on its window's thread; only that thread creates, restarts or deletes it.
// Never destroyed (see the window table).
struct Timers {
    std::mutex mutex;
    std::map<std::pair<HWND, UINT>, QTimer*> timers;
};
Timers& gTimerState = *new Timers;
std::mutex& gTimerMutex = gTimerState.mutex;
std::map<std::pair<HWND, UINT>, QTimer*>& gTimers = gTimerState.timers;

}  // namespace

void detail::ReleaseTimers()
{
    delete &gTimerState;
}

UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs)
{
    WindowRecord w;
    if (!FindLocalWindow(hwnd, w) || w.owner != CurrentQueue())
        return 0;
    QTimer* timer = nullptr;
    {
        std::lock_guard lock(gTimerMutex);
        auto& slot = gTimers[{hwnd, id}];
        if (!slot) {
            slot = new QTimer(w.owner->context);  // freed with the thread's context at the latest
            QObject::connect(slot, &QTimer::timeout, [hwnd, id] { CallWindowProcOf(hwnd, WM_TIMER, id, 0); });
        }
        timer = slot;
    }
    timer->start(static_cast<int>(elapseMs));
    return id;
}

bool KillTimer(HWND hwnd, UINT id)
{
    WindowRecord w;
    if (!FindLocalWindow(hwnd, w) || w.owner != CurrentQueue())
        return false;
    QTimer* timer = nullptr;
    {
        std::lock_guard lock(gTimerMutex);
        auto it = gTimers.find({hwnd, id});
        if (it == gTimers.end())
            return false;
        timer = it->second;
        gTimers.erase(it);
    }
    // The window procedure may kill the timer from inside its own WM_TIMER.
    timer->stop();
    timer->deleteLater();
    return true;
}

namespace detail {

void KillTimersOf(HWND hwnd)
{
    std::vector<QTimer*> doomed;
    {
        std::lock_guard lock(gTimerMutex);
        for (auto it = gTimers.begin(); it != gTimers.end();) {
            if (it->first.first == hwnd) {
                doomed.push_back(it->second);
                it = gTimers.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (QTimer* t : doomed) {
        t->stop();
        t->deleteLater();
    }
}

}  // namespace detail
}  // namespace win
