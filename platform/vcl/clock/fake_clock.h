#pragma once

// A clock and timer source for tests: time stands still until the test moves it, so timed
// behaviour (slides, hover delays, repeats, time-outs) runs in no wall time and always the
// same way.
//
// Creating a FakeClock installs it (the foundation's GetTimeMs, GetTimeMs64, SleepMs and
// SoExactTimer read it, TTimer and the message pump use its timers); destroying it restores
// the real clock. One at a time. The clock may be read from any thread; timers are started,
// stopped and fired on the test's (main) thread. Only the thread that made the clock moves it:
// a sleep on another thread (a worker's poll or pace) waits, for at most a short real time, for
// the test to move the clock past its end, so how the scheduler runs a worker never moves the
// time the test reads.

#include "platform/vcl/clock/clock.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace vcl {

class FakeClock final : public ClockSource, public TimerSource {
public:
    explicit FakeClock(std::int64_t startMs = 0);
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    // The installed fake clock, or nullptr.
    static FakeClock* Current();

    // The time; each read then moves the clock on by the read step (0 by default), so a loop
    // that polls the clock without sleeping still sees time pass.
    std::int64_t NowMs() override;
    // On the clock's thread a sleep moves the clock on and fires nothing: timers that came due
    // fire at the next message pump (ProcessMessages) or Advance, as window timers do after a
    // sleep. On another thread it waits as described above.
    void Sleep(std::int64_t milliseconds) override;
    // Moves the clock on to the deadline (never back), firing nothing, as Sleep; on another
    // thread it waits as Sleep does.
    void SleepUntil(std::int64_t deadlineMs) override;

    int StartTimer(int intervalMs, std::function<void()> callback) override;
    void StopTimer(int id) override;

    // The time without moving the clock.
    std::int64_t Peek() const { return now_.load(); }
    void SetReadStep(std::int64_t milliseconds) { readStep_ = milliseconds; }
    // Moves the clock on by milliseconds, firing every timer that comes due on the way at its
    // due time, in time order (a timer due several times fires several times).
    void Advance(std::int64_t milliseconds);
    // Fires the timers due now (each at most once).
    void FireDueTimers();
    int TimerCount() const { return static_cast<int>(timers_.size()); }
    // How many sleeps other threads have begun: a test that moved the clock waits for a worker's
    // next sleep to know the worker has looked at the new time.
    std::int64_t OtherThreadSleeps() const { return otherSleeps_.load(); }

private:
    struct Timer {
        std::int64_t interval;
        std::int64_t due;
        std::function<void()> callback;
    };
    // The id of the timer due first at or before `limit`, 0 when none.
    int nextDue(std::int64_t limit) const;
    void fire(int id);
    // Moves the clock on to at least `to` and wakes the other threads' sleeps.
    void moveTo(std::int64_t to);
    // A sleep of a thread other than the clock's until the clock reads `deadline`.
    void waitFor(std::int64_t deadline, std::int64_t milliseconds);

    const std::thread::id owner_ = std::this_thread::get_id();
    std::atomic<std::int64_t> now_;
    std::mutex moved_;
    std::condition_variable wake_;
    // Guarded by moved_: the other threads' sleeps in progress, and whether the clock is going.
    int waiters_ = 0;
    bool closing_ = false;
    std::atomic<std::int64_t> readStep_ {0};
    std::atomic<std::int64_t> otherSleeps_ {0};
    std::map<int, Timer> timers_;
    int lastId_ = 0;
};

}  // namespace vcl
