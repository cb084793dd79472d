#include "platform/vcl/clock/fake_clock.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace vcl {
namespace {
FakeClock* gCurrent = nullptr;
// The longest real time another thread's sleep waits for the test to move the clock: a worker
// polling in a loop goes round again, and one the test never waits for does not hold it up.
constexpr std::int64_t kOtherThreadWaitMs = 20;
}  // namespace

FakeClock::FakeClock(std::int64_t startMs) : now_(startMs)
{
    gCurrent = this;
    InstallClock(this, this);
}

FakeClock::~FakeClock()
{
    InstallClock(nullptr, nullptr);
    gCurrent = nullptr;
    // A worker may be waiting in this clock: it is woken and let out before the clock goes.
    std::unique_lock<std::mutex> lock(moved_);
    closing_ = true;
    wake_.notify_all();
    wake_.wait(lock, [this] { return waiters_ == 0; });
}

FakeClock* FakeClock::Current()
{
    return gCurrent;
}

std::int64_t FakeClock::NowMs()
{
    return now_.fetch_add(readStep_.load());
}

void FakeClock::Sleep(std::int64_t milliseconds)
{
    if (milliseconds <= 0) {
        std::this_thread::yield();
        return;
    }
    const std::int64_t deadline = now_.load() + milliseconds;
    if (std::this_thread::get_id() == owner_)
        moveTo(deadline);
    else
        waitFor(deadline, milliseconds);
}

void FakeClock::SleepUntil(std::int64_t deadlineMs)
{
    if (std::this_thread::get_id() == owner_)
        moveTo(deadlineMs);
    else
        waitFor(deadlineMs, deadlineMs - now_.load());
}

void FakeClock::moveTo(std::int64_t to)
{
    std::int64_t now = now_.load();
    while (now < to && !now_.compare_exchange_weak(now, to)) {
    }
    // Taking the lock orders the move before a waiting thread's next look at the clock.
    {
        const std::lock_guard<std::mutex> lock(moved_);
    }
    wake_.notify_all();
}

void FakeClock::waitFor(std::int64_t deadline, std::int64_t milliseconds)
{
    if (milliseconds <= 0)
        return;
    std::unique_lock<std::mutex> lock(moved_);
    if (closing_)
        return;
    ++waiters_;
    ++otherSleeps_;
    wake_.wait_for(lock, std::chrono::milliseconds(std::min(milliseconds, kOtherThreadWaitMs)),
                   [&] { return closing_ || now_.load() >= deadline; });
    if (--waiters_ == 0 && closing_)
        wake_.notify_all();
}

int FakeClock::StartTimer(int intervalMs, std::function<void()> callback)
{
    // An interval of 0 fires on every pump in Qt; here it comes due every millisecond, so that
    // moving the clock on always ends.
    const std::int64_t interval = std::max(intervalMs, 1);
    const int id = ++lastId_;
    timers_[id] = Timer {interval, now_.load() + interval, std::move(callback)};
    return id;
}

void FakeClock::StopTimer(int id)
{
    timers_.erase(id);
}

int FakeClock::nextDue(std::int64_t limit) const
{
    int best = 0;
    std::int64_t bestDue = limit + 1;
    for (const auto& [id, timer] : timers_) {
        if (timer.due < bestDue) {
            best = id;
            bestDue = timer.due;
        }
    }
    return best;
}

void FakeClock::fire(int id)
{
    auto it = timers_.find(id);
    it->second.due += it->second.interval;
    // The callback may stop or start timers, this one included.
    const std::function<void()> callback = it->second.callback;
    callback();
}

void FakeClock::Advance(std::int64_t milliseconds)
{
    const std::int64_t target = now_.load() + std::max<std::int64_t>(milliseconds, 0);
    while (const int id = nextDue(target)) {
        moveTo(timers_[id].due);
        fire(id);
    }
    moveTo(target);
}

void FakeClock::FireDueTimers()
{
    // Like window timers, a timer that is overdue several times fires once per pump.
    const std::int64_t now = now_.load();
    std::vector<std::pair<std::int64_t, int>> due;
    for (const auto& [id, timer] : timers_)
        if (timer.due <= now)
            due.emplace_back(timer.due, id);
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        const auto it = timers_.find(id);
        if (it == timers_.end() || it->second.due > now)
            continue;
        it->second.due = std::max(it->second.due, now - it->second.interval + 1);
        fire(id);
    }
}

}  // namespace vcl
