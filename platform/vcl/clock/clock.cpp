#include "platform/vcl/clock/clock.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <thread>

namespace vcl {
namespace {

class SystemClock final : public ClockSource {
public:
    std::int64_t NowMs() override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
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
