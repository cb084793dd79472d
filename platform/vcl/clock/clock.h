#pragma once

// The millisecond clock, sleeps and timers of the whole program, behind sources that a test
// can replace (FakeClock), so that slides, hover delays and time-outs run on a clock the test
// moves instead of the wall clock.
//
// Without an installed source the clock is the monotonic system clock, sleeps block the
// calling thread and timers are Qt timers of the calling thread. Any thread may read the
// clock; timers belong to the thread that starts them.

#include <cstdint>
#include <functional>
#include <memory>

namespace vcl {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual std::int64_t NowMs() = 0;
    virtual void Sleep(std::int64_t milliseconds) = 0;
    // Returns once NowMs reads deadlineMs or later (at once when it already does).
    virtual void SleepUntil(std::int64_t deadlineMs) = 0;
};

// Repeating timers: the callback runs every intervalMs on the thread that started the timer,
// while that thread handles its messages.
class TimerSource {
public:
    TimerSource() = default;
    virtual ~TimerSource() = default;
    TimerSource(const TimerSource&) = delete;
    TimerSource& operator=(const TimerSource&) = delete;
    // Returns an id above 0.
    virtual int StartTimer(int intervalMs, std::function<void()> callback) = 0;
    virtual void StopTimer(int id) = 0;

    // Reads this source while it lives and nothing once it is destroyed: a timer stops on the
    // source that started it, which need not be the one installed by then (a test's fake clock
    // put in or taken out meanwhile).
    std::weak_ptr<TimerSource* const> Handle() const { return self_; }

private:
    const std::shared_ptr<TimerSource* const> self_ = std::make_shared<TimerSource* const>(this);
};

// Milliseconds of the current clock (64 bits, never wraps in practice).
std::int64_t ClockMs();
// Blocks (real clock) or moves the clock on (a fake one) by milliseconds; 0 or less yields.
void ClockSleep(std::int64_t milliseconds);
// Waits until the clock reads deadlineMs: on the real clock to well under a millisecond, as it
// sleeps to just before the deadline and waits the last stretch awake, so a wake-up that comes
// late on a busy machine does not make the wait late; a fake clock moves on to the deadline.
// For frame pacing; other waits use ClockSleep.
void ClockSleepUntil(std::int64_t deadlineMs);
// The current timer source.
TimerSource& Timers();

// Installs a clock and timer source (not owned; nullptr restores the real ones). Meant for
// tests, before the code under test runs; FakeClock does it itself.
void InstallClock(ClockSource* clock, TimerSource* timers);

}  // namespace vcl
