#include "platform/vcl/clock/clock.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/clock/message_pump.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

using vcl::FakeClock;

TEST(FakeClock, ReplacesTheClockWhileItLives)
{
    {
        FakeClock clock(5000);
        EXPECT_EQ(vcl::ClockMs(), 5000);
    }
    EXPECT_NE(vcl::ClockMs(), 5000);
}

TEST(FakeClock, SleepMovesTheClockInNoWallTime)
{
    FakeClock clock(0);
    QElapsedTimer wall;
    wall.start();
    vcl::ClockSleep(60000);
    EXPECT_EQ(vcl::ClockMs(), 60000);
    EXPECT_LT(wall.elapsed(), 60000);
}

TEST(FakeClock, SleepUntilMovesOnToTheDeadlineAndNeverBack)
{
    FakeClock clock(100);
    vcl::ClockSleepUntil(137);
    EXPECT_EQ(clock.Peek(), 137);
    vcl::ClockSleepUntil(120);
    EXPECT_EQ(clock.Peek(), 137);
}

// A worker's sleeps (a poll of a background thread, a fade's pace) leave the time to the test:
// each returns after a short real wait without moving the clock, or once the test has moved the
// clock past its end. Otherwise the time a test reads would depend on how its workers ran.
TEST(FakeClock, AnotherThreadsSleepWaitsForTheTestToMoveTheClock)
{
    FakeClock clock(1000);
    std::thread poller([] {
        for (int round = 0; round < 5; ++round) {
            vcl::ClockSleep(200);
            vcl::ClockSleepUntil(vcl::ClockMs() + 200);
        }
    });
    poller.join();
    EXPECT_EQ(clock.Peek(), 1000);

    std::atomic<bool> woke {false};
    std::thread sleeper([&] {
        while (vcl::ClockMs() < 1500)
            vcl::ClockSleepUntil(1500);
        woke = true;
    });
    clock.Advance(499);
    EXPECT_FALSE(woke.load());
    clock.Advance(1);
    sleeper.join();
    EXPECT_TRUE(woke.load());
    EXPECT_EQ(clock.Peek(), 1500);
}

// A worker that outlives the test's clock (an HTTP round, a picture fade) may be waiting in it
// when the test ends: it is let out first, and sleeps on the real clock from then on. While the
// clock lives, the worker's sleeps never move it.
TEST(FakeClock, AWorkerWaitingInTheClockWhenItGoesIsLetOut)
{
    // Shared with the worker, which is left behind (detached) if it stays held.
    struct State {
        std::atomic<bool> stop {false};
        std::atomic<int> rounds {0};
    };
    const auto state = std::make_shared<State>();
    const auto roundsReach = [&state](int count) {
        QElapsedTimer waited;
        waited.start();
        while (state->rounds.load() < count && waited.elapsed() < 10000)
            std::this_thread::yield();
        return state->rounds.load() >= count;
    };
    std::thread worker;
    {
        FakeClock clock(0);
        worker = std::thread([state] {
            while (!state->stop) {
                vcl::ClockSleep(100);
                ++state->rounds;
            }
        });
        EXPECT_TRUE(roundsReach(2)) << "a worker's sleep waits only a short real time";
        EXPECT_EQ(clock.Peek(), 0) << "a worker's sleep moved the test's clock";
    }
    const int before = state->rounds.load();
    QElapsedTimer real;
    real.start();
    const bool letOut = roundsReach(before + 2);
    EXPECT_TRUE(letOut) << "the worker is still held by the clock that went";
    EXPECT_GE(real.elapsed(), 100) << "two rounds after the clock went take a real sleep";
    state->stop = true;
    if (letOut)
        worker.join();
    else
        worker.detach();
}

TEST(FakeClock, ReadStepLetsAPollingLoopSeeTimePass)
{
    FakeClock clock(100);
    clock.SetReadStep(3);
    EXPECT_EQ(vcl::ClockMs(), 100);
    EXPECT_EQ(vcl::ClockMs(), 103);
    EXPECT_EQ(clock.Peek(), 106);
}

TEST(FakeClock, AdvanceFiresTimersAtTheirDueTimesInOrder)
{
    FakeClock clock(0);
    std::vector<std::pair<char, std::int64_t>> fired;
    vcl::Timers().StartTimer(30, [&] { fired.emplace_back('a', clock.Peek()); });
    vcl::Timers().StartTimer(20, [&] { fired.emplace_back('b', clock.Peek()); });
    clock.Advance(65);
    const std::vector<std::pair<char, std::int64_t>> expected
        = {{'b', 20}, {'a', 30}, {'b', 40}, {'a', 60}, {'b', 60}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(clock.Peek(), 65);
}

TEST(FakeClock, SleepFiresNothingUntilTheNextPump)
{
    FakeClock clock(0);
    int fired = 0;
    vcl::Timers().StartTimer(10, [&] { ++fired; });
    vcl::ClockSleep(35);
    EXPECT_EQ(fired, 0);
    // An overdue timer fires once per pump, as window timers do.
    vcl::ProcessMessages();
    EXPECT_EQ(fired, 1);
}

TEST(FakeClock, ATimerStoppedInItsCallbackFiresOnce)
{
    FakeClock clock(0);
    int fired = 0;
    int id = 0;
    id = vcl::Timers().StartTimer(10, [&] {
        ++fired;
        vcl::Timers().StopTimer(id);
    });
    clock.Advance(100);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(clock.TimerCount(), 0);
}

TEST(FakeClock, UnsignedDifferencesHoldAcrossThe32BitWrap)
{
    FakeClock clock(0xFFFFF000);
    const auto start = std::uint32_t(vcl::ClockMs());
    std::uint32_t firedAt = 0;
    vcl::Timers().StartTimer(800, [&] { firedAt = std::uint32_t(vcl::ClockMs()); });
    clock.Advance(4000);
    clock.Advance(900);
    const auto now = std::uint32_t(vcl::ClockMs());
    EXPECT_LT(now, start);
    EXPECT_EQ(std::uint32_t(now - start), 4900u);
    EXPECT_EQ(std::uint32_t(firedAt - start), 4800u);
}

}  // namespace
