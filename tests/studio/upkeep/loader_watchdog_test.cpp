// The loader watchdog on the fake clock: a stall of more than ten seconds ends the process
// (through the replaceable ending, logged), a suspend and resume of any length does not.

#include "studio/upkeep/loader_watchdog.h"

#include "platform/vcl/clock/fake_clock.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

namespace {

TEST(LoaderWatchdog, ChecksCountOnlyTheTimeTheProcessWasAwake)
{
    struct Step {
        const char* what;
        char action;  // 'a' advance, 's' suspend, 'r' resume
        std::int64_t ms;
        bool passes;
    };
    const Step steps[] = {
        {"a normal wake-up", 'a', 300, true},
        {"exactly ten seconds", 'a', 10000, true},
        {"a long sleep while suspended", 's', 0, true},
        {"a day asleep", 'a', 86400000, true},
        {"woken up", 'r', 0, true},
        {"within the resume's grace", 'a', 15000, true},
        {"a stall of ten seconds and one", 'a', 10001, false},
    };
    vcl::FakeClock clock;
    // No worker: the checks are driven here.
    TLoaderWatchdog watchdog([] { return 1; }, true);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.action == 'a')
            clock.Advance(step.ms);
        else if (step.action == 's')
            watchdog.Suspend();
        else
            watchdog.Resume();
        QString why;
        EXPECT_EQ(watchdog.Check(why), step.passes);
        EXPECT_EQ(why.isEmpty(), step.passes);
    }
}

TEST(LoaderWatchdog, TheStudioWindowInAnotherProcessEndsIt)
{
    vcl::FakeClock clock;
    std::atomic<int> state {0};
    TLoaderWatchdog other([&] { return state.load(); }, false);
    QString why;
    EXPECT_TRUE(other.Check(why));
    state = 1;
    EXPECT_FALSE(other.Check(why));
    EXPECT_TRUE(why.contains(QLatin1String("not the studio")));
}

TEST(LoaderWatchdog, TheWorkerEndsTheProcessAfterAStallAndLogsWhy)
{
    vcl::FakeClock clock;
    zv::test::LogCapture log;
    std::promise<QString> ended;
    TLoaderWatchdog watchdog([] { return 1; }, true);
    watchdog.Ending = [&](const QString& why) { ended.set_value(why); };
    watchdog.Start();
    // The worker's sleeps move the fake clock on by 300 ms each; a jump of a minute is a
    // process that stood still.
    clock.Advance(60000);
    std::future<QString> reason = ended.get_future();
    ASSERT_EQ(reason.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const QString why = reason.get();
    EXPECT_TRUE(why.startsWith(QLatin1String("Studio watchdog: no sign of life")));
    EXPECT_TRUE(log.takeLines().contains(why));
}

TEST(LoaderWatchdog, TheWorkerSurvivesASuspendOfAnyLength)
{
    vcl::FakeClock clock;
    std::atomic<bool> endedProcess {false};
    TLoaderWatchdog watchdog([] { return 1; }, true);
    watchdog.Ending = [&](const QString&) { endedProcess = true; };
    watchdog.Start();
    watchdog.Suspend();
    clock.Advance(7LL * 24 * 3600 * 1000);
    watchdog.Resume();
    clock.Advance(4000);
    watchdog.Stop();
    EXPECT_FALSE(endedProcess.load());
}

}  // namespace
