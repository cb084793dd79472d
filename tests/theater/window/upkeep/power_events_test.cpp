/*
 * Follows a suspend and a resume through TPowerEvents, one object for the theater and one for the
 * mini player. Each gets broadcast numbers and acts on its own recording host; the two hosts share
 * only the restart flag, which the mini player sets when it suspends and the theater reads and
 * clears when it resumes. The first tests call the handler directly. The last one sends the login
 * manager's signal through real windows and watches the delay lock that holds the machine awake
 * until the theater is done.
 */
#include "theater/window/upkeep/power_events.h"

#include "foundation/system/sleep_watch.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/win/power_broadcast.h"
#include "platform/win/window.h"
#include "tests/theater/window/logind_mock.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

// Sleep and waking in the theater and the mini player: first on a recording host, then as the
// machine tells it, through a mocked login manager on a private system bus.

namespace {

// The settings store's "Restart" of "MiniPlayer", shared by the two windows' hosts.
struct TSharedSettings {
    bool Restart = false;
};

class TRecordingPowerHost : public TPowerHost {
public:
    TRecordingPowerHost(bool theater, TSharedSettings& settings) : theater_(theater), settings_(settings) {}

    bool Paused = false;
    QStringList Log;
    // Runs in the middle of the suspend, so a test can look at the outside state at the moment of
    // pausing.
    std::function<void()> OnPause;

    bool TheaterMode() const override { return theater_; }
    void SetTimerEnabled(TPowerTimer timer, bool enabled) override
    {
        // The timer is logged by its enum number; on() and off() below build the same text and
        // must change together with it.
        Log << QStringLiteral("%1 %2")
                   .arg(int(timer))
                   .arg(enabled ? QStringLiteral("on") : QStringLiteral("off"));
    }
    void StartImageCacheFlushCheck() override { Log << QStringLiteral("FlushCheck"); }
    // Not logged, so the expected lists say nothing about this call.
    void ReturnVisualisationToBox() override {}
    bool EnginePaused() const override { return Paused; }
    void PauseCurrentDeck() override
    {
        // The pause sticks, as nothing in this host clears it. A second suspend therefore finds
        // the engine paused already.
        Paused = true;
        Log << QStringLiteral("Pause");
        if (OnPause)
            OnPause();
    }
    bool ReadMiniPlayerRestart() override { return settings_.Restart; }
    void WriteMiniPlayerRestart(bool restart) override { settings_.Restart = restart; }
    void StartMiniPlayer() override { Log << QStringLiteral("StartMiniPlayer"); }
    void CloseWindow() override { Log << QStringLiteral("Close"); }

private:
    bool theater_;
    TSharedSettings& settings_;
};

QString on(TPowerTimer t)
{
    return QStringLiteral("%1 on").arg(int(t));
}
QString off(TPowerTimer t)
{
    return QStringLiteral("%1 off").arg(int(t));
}

TEST(PowerEvents, SuspendPausesAndStopsTheTimersResumeStartsThemAndTheMiniPlayerAgain)
{
    vcl::FakeClock clock(1000);
    TSharedSettings settings;
    TRecordingPowerHost theaterHost(true, settings), miniHost(false, settings);
    TPowerEvents theater(theaterHost), mini(miniHost);

    EXPECT_FALSE(theater.HandlePowerBroadcast(10)) << "other events are ignored";
    // Event 7 is accepted, hence the true, but without an earlier suspend it has nothing to start.
    EXPECT_TRUE(theater.HandlePowerBroadcast(7));
    EXPECT_TRUE(theaterHost.Log.isEmpty()) << "no resume without a suspend";

    // The mini player has to suspend before the theater resumes, or the theater would find the
    // flag unset and not start it.
    mini.HandlePowerBroadcast(4);
    EXPECT_TRUE(settings.Restart) << "the mini player notes it must come back";
    EXPECT_EQ(miniHost.Log.last(), QStringLiteral("Close"));
    theater.HandlePowerBroadcast(5);
    using T = TPowerTimer;
    // The order is part of the check: the dirty and mouse checks stop before the deck is paused,
    // the other timers after it.
    EXPECT_EQ(theaterHost.Log,
              (QStringList {off(T::DirtyCheck), off(T::MousePosCheck), QStringLiteral("Pause"),
                            off(T::MiniPlayerUpdate), off(T::Fade), off(T::AutosaveCheck),
                            off(T::ImgCacheFlushCheck), off(T::UpdateImageCacheInfo)}));
    EXPECT_TRUE(theater.Suspended);

    theaterHost.Log.clear();
    theater.HandlePowerBroadcast(18);
    // Not a mirror of the suspend: the MiniPlayerUpdate and Fade timers are not switched on here,
    // and the flush check goes through its own start call instead of SetTimerEnabled.
    EXPECT_EQ(theaterHost.Log,
              (QStringList {on(T::DirtyCheck), on(T::MousePosCheck), on(T::UpdateImageCacheInfo),
                            QStringLiteral("FlushCheck"), on(T::AutosaveCheck),
                            QStringLiteral("StartMiniPlayer")}));
    EXPECT_FALSE(settings.Restart) << "cleared once started";
    EXPECT_FALSE(theater.Suspended);

    theaterHost.Log.clear();
    theater.HandlePowerBroadcast(4);
    EXPECT_FALSE(theaterHost.Log.contains(QStringLiteral("Pause"))) << "a paused engine is left alone";
    // The flag was cleared by the first resume and the mini player has not suspended since, so
    // there is nothing to start.
    theater.HandlePowerBroadcast(6);
    EXPECT_FALSE(theaterHost.Log.contains(QStringLiteral("StartMiniPlayer"))) << "no mini player noted";
}

TEST(PowerEvents, DiskEventsAreIgnoredForFiveSecondsAfterWaking)
{
    vcl::FakeClock clock(1000);
    TSharedSettings settings;
    TRecordingPowerHost host(true, settings);
    TPowerEvents power(host);
    EXPECT_FALSE(power.IgnoringDiskEvents());
    power.PowerSuspend();
    clock.Advance(60000);
    EXPECT_FALSE(power.IgnoringDiskEvents()) << "not while asleep";
    // The five seconds count from the resume, not from the suspend: the clock stands at 61000
    // here, so disk events are ignored up to 65999 and heeded again at 66000.
    power.PowerResume();
    EXPECT_TRUE(power.IgnoringDiskEvents());
    clock.Advance(4999);
    EXPECT_TRUE(power.IgnoringDiskEvents());
    clock.Advance(1);
    EXPECT_FALSE(power.IgnoringDiskEvents());
}

TEST(PowerEventsOnLogind, TheSleepLockIsHeldUntilTheTheaterHasSuspendedAndTakenAgainOnWaking)
{
    LogindMock logind;
    ZV_START_LOGIND_MOCK(logind);
    vcl::FakeClock clock(1000);
    ASSERT_TRUE(StartSleepWatch());
    // The lock is taken over the bus, so its count is waited for rather than read at once.
    ASSERT_TRUE(LogindMock::waitFor([] { return LogindMock::DelayLocks() == 1; }))
        << "held while the theater runs";

    TSharedSettings settings;
    TRecordingPowerHost theaterHost(true, settings), miniHost(false, settings);
    TPowerEvents theater(theaterHost), mini(miniHost);
    // Starts at -1 so that a pause that never ran can't be mistaken for one that found no lock.
    int locksWhilePausing = -1;
    theaterHost.OnPause = [&locksWhilePausing] { locksWhilePausing = LogindMock::DelayLocks(); };
    // The window procedure holds a reference to the TPowerEvents object, so the object must
    // outlive its window. The windows are therefore destroyed at the end of the test, before the
    // locals go.
    const auto windowFor = [](TPowerEvents& power) {
        return [&power](win::HWND, win::UINT msg, win::WPARAM wParam, win::LPARAM) -> win::LRESULT {
            if (msg == win::WM_POWERBROADCAST)
                power.HandlePowerBroadcast(wParam);
            return 0;
        };
    };
    const win::HWND theaterWindow
        = win::CreateWindow(QStringLiteral("TfrmImages"), QString(), windowFor(theater));
    const win::HWND miniWindow
        = win::CreateWindow(QStringLiteral("TfrmMiniPlayer"), QString(), windowFor(mini));

    LogindMock::EmitPrepareForSleep(true);
    ASSERT_TRUE(LogindMock::waitFor([&] { return theater.Suspended && mini.Suspended; }));
    EXPECT_TRUE(theaterHost.Paused) << "playback pauses";
    // One lock during the pause and none afterwards show the order: the lock is let go after the
    // theater's work, not when the signal comes in.
    EXPECT_EQ(locksWhilePausing, 1) << "the machine waits while the theater suspends";
    EXPECT_TRUE(settings.Restart);
    EXPECT_TRUE(miniHost.Log.contains(QStringLiteral("Close"))) << "the mini player closes";
    EXPECT_TRUE(LogindMock::waitFor([] { return LogindMock::DelayLocks() == 0; })) << "let go once suspended";

    LogindMock::EmitPrepareForSleep(false);
    ASSERT_TRUE(LogindMock::waitFor([&] { return !theater.Suspended; }));
    EXPECT_TRUE(theaterHost.Log.contains(QStringLiteral("StartMiniPlayer"))) << "the theater starts it again";
    EXPECT_FALSE(settings.Restart);
    EXPECT_TRUE(theater.IgnoringDiskEvents());
    // The bus runs in real time, but this delay is on the fake clock and passes only through
    // Advance.
    clock.Advance(TPowerEvents::kIgnoreDiskEventsMs);
    EXPECT_FALSE(theater.IgnoringDiskEvents());
    EXPECT_TRUE(LogindMock::waitFor([] { return LogindMock::DelayLocks() == 1; })) << "taken again on waking";

    win::DestroyWindow(miniWindow);
    win::DestroyWindow(theaterWindow);
}

}  // namespace
