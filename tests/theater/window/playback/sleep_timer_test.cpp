/*
 * Runs the sleep timer through its countdowns on a clock that moves only when a test advances it,
 * so half an hour passes at once. The host records what the timer asks for and answers its
 * questions from plain fields that a test can change at any point. The timer writes the chosen
 * minutes and action into the shared settings, where the tests read them back. A run is started
 * and stopped by the same toggle, and its end shows as entries in the host's log.
 */
#include "theater/window/playback/sleep_timer.h"

#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/timer.h"

#include <gtest/gtest.h>

#include <QStringList>

// The sleep timer on the fake clock and a recording host: the countdown, its action done once,
// "Pause" with nothing playing, the actions the system does not offer, and new minutes.

namespace {

class TRecordingSleepHost : public TSleepTimerHost {
public:
    bool Closing_ = false, Playing_ = true, Suspend = true, Hibernate = false;
    // Counted rather than logged, so that change notices do not disturb the comparisons of the
    // log.
    int Changes = 0;
    QStringList Log;

    bool Closing() const override { return Closing_; }
    bool Playing() const override { return Playing_; }
    void PausePlayback() override
    {
        Log << QStringLiteral("Pause");
        // Playback stays off afterwards, so a second pause run on the same host would find nothing
        // to pause.
        Playing_ = false;
    }
    bool CanSuspend() override { return Suspend; }
    bool CanHibernate() override { return Hibernate; }
    void SuspendSystem(bool hibernate) override
    {
        Log << (hibernate ? QStringLiteral("Hibernate") : QStringLiteral("Suspend"));
    }
    void HideOptionsWindow() override { Log << QStringLiteral("HideOptions"); }
    void SleepTimerChanged() override { ++Changes; }
    void CloseBySleepTimer(TSleepAction action) override
    {
        // Logs the action's numeric value, which is where 2, 5 and 6 in the expected texts come
        // from.
        Log << QStringLiteral("Close %1").arg(int(action));
    }
};

class SleepTimer : public ::testing::Test {
protected:
    // Declared first, so the clock is in place before the timer is built and outlives it.
    vcl::FakeClock clock_ {1'000'000};
    TRecordingSleepHost host_;
    TSleepTimerSettings settings_;
    // Works on the host and settings above by reference, so both must be declared before it.
    TSleepTimer timer_ {nullptr, host_, settings_};
};

TEST_F(SleepTimer, ThirtyMinutesThenItsActionOnce)
{
    ASSERT_EQ(settings_.SuspendTimeout, 30);
    EXPECT_EQ(timer_.ButtonCaption(), QStringLiteral("Start"));
    timer_.ToggleSleepTimer();
    EXPECT_EQ(timer_.ButtonCaption(), QStringLiteral("Stop"));
    EXPECT_EQ(timer_.SecondsLeft(), 1800);
    EXPECT_EQ(timer_.RemainingText(), QStringLiteral("30:00"));

    // Advance counts in milliseconds: 1799 of the 1800 seconds pass, and one is left.
    clock_.Advance(1799 * 1000);
    EXPECT_EQ(timer_.SecondsLeft(), 1);
    EXPECT_EQ(timer_.RemainingText(), QStringLiteral("0:01"));
    EXPECT_TRUE(host_.Log.isEmpty());
    clock_.Advance(1000);
    EXPECT_EQ(host_.Log, (QStringList {QStringLiteral("HideOptions"), QStringLiteral("Pause")}));
    EXPECT_FALSE(timer_.Running());
    EXPECT_EQ(timer_.ButtonCaption(), QStringLiteral("Start"));
    EXPECT_TRUE(timer_.RemainingText().isEmpty());
    clock_.Advance(3600 * 1000);
    // Still the two entries from the first run; an extra hour must not fire the action again.
    EXPECT_EQ(host_.Log.size(), 2);
}

TEST_F(SleepTimer, PauseWithNothingPlayingChangesNothing)
{
    host_.Playing_ = false;
    timer_.spSuspendTimeoutChange(1);
    timer_.ToggleSleepTimer();
    clock_.Advance(60 * 1000);
    // The run ends as usual and hides the options window, but the host is not asked to pause.
    EXPECT_EQ(host_.Log, QStringList {QStringLiteral("HideOptions")});
}

TEST_F(SleepTimer, EachActionAtZero)
{
    struct Case {
        TSleepAction action;
        const char* done;
    };
    // Hibernate is carried out although the host's Hibernate field is false: availability is a
    // separate question and does not hold back an action already set.
    const Case cases[] = {
        {TSleepAction::Suspend, "Suspend"}, {TSleepAction::Hibernate, "Hibernate"},
        {TSleepAction::Exit, "Close 2"},    {TSleepAction::Shutdown, "Close 5"},
        {TSleepAction::Logoff, "Close 6"},
    };
    timer_.spSuspendTimeoutChange(0);  // kept to one minute
    EXPECT_EQ(settings_.SuspendTimeout, 1);
    for (const Case& c : cases) {
        host_.Log.clear();
        timer_.SetAction(c.action);
        timer_.ToggleSleepTimer();
        clock_.Advance(60 * 1000);
        EXPECT_EQ(host_.Log, (QStringList {QStringLiteral("HideOptions"), QString::fromLatin1(c.done)}))
            << c.done;
        EXPECT_GT(host_.Changes, 0);
    }
    EXPECT_EQ(settings_.Mode, int(TSleepAction::Logoff));
}

TEST_F(SleepTimer, StandbyAndHibernationOnlyWhenTheSystemOffersThem)
{
    EXPECT_TRUE(timer_.ActionAvailable(TSleepAction::Suspend));
    EXPECT_FALSE(timer_.ActionAvailable(TSleepAction::Hibernate));
    // The field changes between two calls and the answer follows, so the timer has to ask the host
    // each time instead of remembering.
    host_.Suspend = false;
    EXPECT_FALSE(timer_.ActionAvailable(TSleepAction::Suspend));
    EXPECT_TRUE(timer_.ActionAvailable(TSleepAction::Pause));
    EXPECT_TRUE(timer_.ActionAvailable(TSleepAction::Shutdown));
}

TEST_F(SleepTimer, NewMinutesRestartARunningTimerAndOnlyWaitForTheNextRunOtherwise)
{
    timer_.spSuspendTimeoutChange(5);
    EXPECT_FALSE(timer_.Running());
    EXPECT_EQ(timer_.SecondsLeft(), 0);

    timer_.ToggleSleepTimer();
    clock_.Advance(120 * 1000);
    EXPECT_EQ(timer_.SecondsLeft(), 180);
    // The new time counts from now, not from the start of the run: 5 minutes less 120 seconds left
    // 180, and setting 2 minutes makes that 120.
    timer_.spSuspendTimeoutChange(2);
    EXPECT_EQ(timer_.SecondsLeft(), 120);
    clock_.Advance(119 * 1000);
    EXPECT_TRUE(host_.Log.isEmpty());
    clock_.Advance(1000);
    EXPECT_EQ(host_.Log.size(), 2);

    // Stopped half-way, nothing happens.
    host_.Log.clear();
    timer_.ToggleSleepTimer();
    clock_.Advance(60 * 1000);
    timer_.ToggleSleepTimer();
    EXPECT_FALSE(timer_.Running());
    clock_.Advance(120 * 1000);
    // Playback is already paused by the first run, but a finished countdown would still log the
    // hidden options window, so an empty log proves the stop.
    EXPECT_TRUE(host_.Log.isEmpty());
}

TEST_F(SleepTimer, NothingStartsWhileTheProgramCloses)
{
    host_.Closing_ = true;
    timer_.ToggleSleepTimer();
    EXPECT_FALSE(timer_.Running());
    EXPECT_EQ(host_.Changes, 0);
}

}  // namespace
