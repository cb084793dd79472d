#include "platform/vcl/clock/clock.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include <time.h>

namespace vcl {
namespace {

constexpr std::int64_t kNsPerMs = 1000000;
// The last stretch before a deadline that SleepUntil waits awake. A thread woken from a sleep
// on a loaded machine often runs a millisecond or two after its time; one that is already
// running when the deadline comes is not held up.
constexpr std::int64_t kAwakeBeforeDeadlineNs = 2 * kNsPerMs;

std::int64_t monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000 * kNsPerMs + now.tv_nsec;
}

class SystemClock final : public ClockSource {
public:
    std::int64_t NowMs() override { return monotonicNs() / kNsPerMs; }
    void SleepUntil(std::int64_t deadlineMs) override
    {
        const std::int64_t deadline = deadlineMs * kNsPerMs;
        const std::int64_t wake = deadline - kAwakeBeforeDeadlineNs;
        if (monotonicNs() < wake) {
            const timespec at {time_t(wake / (1000 * kNsPerMs)), long(wake % (1000 * kNsPerMs))};
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
            }
        }
        while (monotonicNs() < deadline) {
        }
    }
    void Sleep(std::int64_t milliseconds) override
    {
        if (milliseconds <= 0)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

// Qt timers, one per id, each kept by the thread that started it (ids are unique across
// threads, so a thread only ever finds its own).
std::map<int, std::unique_ptr<QTimer>>& threadTimers()
{
    thread_local std::map<int, std::unique_ptr<QTimer>> timers;
    return timers;
}

class QtTimers final : public TimerSource {
public:
    int StartTimer(int intervalMs, std::function<void()> callback) override
    {
        auto timer = std::make_unique<QTimer>();
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(intervalMs);
        QObject::connect(timer.get(), &QTimer::timeout, timer.get(), std::move(callback));
        timer->start();
        const int id = ++lastId_;
        threadTimers()[id] = std::move(timer);
        return id;
    }
    void StopTimer(int id) override
    {
        auto& timers = threadTimers();
        const auto it = timers.find(id);
        if (it == timers.end())
            return;
        // The timer may be stopped from its own callback: Qt deletes it once that returns.
        it->second->stop();
        it->second.release()->deleteLater();
        timers.erase(it);
    }

private:
    std::atomic<int> lastId_ {0};
};

SystemClock gSystemClock;
QtTimers gQtTimers;
std::atomic<ClockSource*> gClock {&gSystemClock};
std::atomic<TimerSource*> gTimers {&gQtTimers};

}  // namespace

std::int64_t ClockMs()
{
    return gClock.load()->NowMs();
}

void ClockSleep(std::int64_t milliseconds)
{
    gClock.load()->Sleep(milliseconds);
}

void ClockSleepUntil(std::int64_t deadlineMs)
{
    gClock.load()->SleepUntil(deadlineMs);
}

TimerSource& Timers()
{
    return *gTimers.load();
}

void InstallClock(ClockSource* clock, TimerSource* timers)
{
    gClock = clock ? clock : &gSystemClock;
    gTimers = timers ? timers : &gQtTimers;
}

}  // namespace vcl
