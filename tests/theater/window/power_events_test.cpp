/*
 * Drives TPowerEvents by two routes and checks what it asks of its window's host. The first tests
 * pass it power broadcast codes, or call suspend and resume directly, and read the host's log,
 * with a fake clock for the time after waking. The last test has the mock emit a sleep signal,
 * which arrives as WM_POWERBROADCAST at windows that hand it to the same handler. Both hosts share
 * one settings struct, so what the mini player notes on suspend is what the theater reads on
 * resume. The private bus must be up before the sleep watch starts or the system bus is first
 * used.
 */
#include "theater/window/power_events.h"

#include "foundation/system/login_manager.h"
#include "foundation/system/sleep_watch.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/win/power_broadcast.h"
#include "platform/win/window.h"
#include "tests/support/test_bus.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <functional>

// Sleep and waking in the theater and the mini player: first on a recording host, then as the
// machine tells it, through a mocked login manager on a private system bus.

namespace {

// The settings store's "Restart" of "MiniPlayer", shared by the two windows' hosts.
struct TSharedSettings {
    // Set by the mini player's suspend and cleared by the theater's resume. It starts as false, so
    // a resume with nothing noted starts no mini player.
    bool Restart = false;
};

// Keeps the requests in call order, so a test can compare a whole suspend or resume sequence. The
// settings are held by reference and must outlive the host.
class TRecordingPowerHost : public TPowerHost {
public:
    TRecordingPowerHost(bool theater, TSharedSettings& settings) : theater_(theater), settings_(settings) {}

    // The engine's state as the host reports it. PauseCurrentDeck sets it and no method here
    // clears it, so a second suspend on the same host finds the engine already paused.
    bool Paused = false;
    QStringList Log;
    // Runs inside PauseCurrentDeck, which lets a test look at the outside world at the very moment
    // of pausing. Left empty, it is skipped.
    std::function<void()> OnPause;

    bool TheaterMode() const override { return theater_; }
    // Logs the timer by its enum number, so timer 3 stopped reads "3 off". The helpers on() and
    // off() below build the same text for the expected lists, and the two forms must stay equal.
    void SetTimerEnabled(TPowerTimer timer, bool enabled) override
    {
        Log << QStringLiteral("%1 %2")
                   .arg(int(timer))
                   .arg(enabled ? QStringLiteral("on") : QStringLiteral("off"));
    }
    void StartImageCacheFlushCheck() override { Log << QStringLiteral("FlushCheck"); }
    // Leaves no line, so the exact lists in the tests hold whether or not it is called.
    void ReturnVisualisationToBox() override {}
    bool EnginePaused() const override { return Paused; }
    void PauseCurrentDeck() override
    {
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
    // The result tells that the code is one the handler knows, not that anything was done: with no
    // suspend before it, this resume returns true and logs nothing.
    EXPECT_TRUE(theater.HandlePowerBroadcast(7));
    EXPECT_TRUE(theaterHost.Log.isEmpty()) << "no resume without a suspend";

    // The mini player must suspend before the theater resumes further down, since that resume
    // reads the shared flag.
    mini.HandlePowerBroadcast(4);
    EXPECT_TRUE(settings.Restart) << "the mini player notes it must come back";
    EXPECT_EQ(miniHost.Log.last(), QStringLiteral("Close"));
    theater.HandlePowerBroadcast(5);
    using T = TPowerTimer;
    // The comparison is on order as well: the pause comes after the first two timers stop and
    // before the other five do.
    EXPECT_EQ(theaterHost.Log,
              (QStringList {off(T::DirtyCheck), off(T::MousePosCheck), QStringLiteral("Pause"),
                            off(T::MiniPlayerUpdate), off(T::Fade), off(T::AutosaveCheck),
                            off(T::ImgCacheFlushCheck), off(T::UpdateImageCacheInfo)}));
    EXPECT_TRUE(theater.Suspended);

    theaterHost.Log.clear();
    theater.HandlePowerBroadcast(18);
    // Fewer timers start than were stopped: MiniPlayerUpdate and Fade stay off, and the image
    // cache flush goes through StartImageCacheFlushCheck instead of its timer being switched on
    // directly.
    EXPECT_EQ(theaterHost.Log,
              (QStringList {on(T::DirtyCheck), on(T::MousePosCheck), on(T::UpdateImageCacheInfo),
                            QStringLiteral("FlushCheck"), on(T::AutosaveCheck),
                            QStringLiteral("StartMiniPlayer")}));
    EXPECT_FALSE(settings.Restart) << "cleared once started";
    EXPECT_FALSE(theater.Suspended);

    theaterHost.Log.clear();
    // Paused is still true from the first suspend, so this one must not log a second pause.
    theater.HandlePowerBroadcast(4);
    EXPECT_FALSE(theaterHost.Log.contains(QStringLiteral("Pause"))) << "a paused engine is left alone";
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
    // A long sleep must not use up the five seconds, which count from waking and not from the
    // suspend.
    clock.Advance(60000);
    EXPECT_FALSE(power.IgnoringDiskEvents()) << "not while asleep";
    power.PowerResume();
    EXPECT_TRUE(power.IgnoringDiskEvents());
    // Checks both sides of the limit: 4999 ms after waking events are still ignored, at exactly
    // 5000 ms no longer.
    clock.Advance(4999);
    EXPECT_TRUE(power.IgnoringDiskEvents());
    clock.Advance(1);
    EXPECT_FALSE(power.IgnoringDiskEvents());
}

// The login manager mock of python3-dbusmock on a private system bus.
class LogindMock {
public:
    // Returns false with the reason in `why` if the Python module is missing, the bus does not
    // start or the mock's service never appears. The caller decides whether that skips or fails
    // the test.
    bool Start(QString& why)
    {
        const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
            ? QStringLiteral("/usr/bin/python3")
            : QStringLiteral("python3");
        // A Python that cannot be started also gives a nonzero result here, so it ends in the same
        // message as a missing module.
        if (QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import dbusmock")}) != 0) {
            why = QStringLiteral("python3-dbusmock is not installed");
            return false;
        }
        if (!bus_.Start(QProcessEnvironment::systemEnvironment())) {
            why = bus_.Why();
            return false;
        }
        // The sleep watch reads the system bus from here on.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus_.Address().toUtf8());
        // Read after the address was set above, so the mock inherits it and its --system option
        // leads to the private bus.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        mock_.setProcessEnvironment(env);
        mock_.start(python,
                    {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                     QStringLiteral("logind"), QStringLiteral("--system")});
        // Qt opens its shared system bus connection at the first use and keeps it, so the address
        // has to be in place before this call. The mock is ready once its service name is
        // registered.
        const bool up = waitFor([] {
            return QDBusConnection::systemBus()
                .interface()
                ->isServiceRegistered(LoginManagerService())
                .value();
        });
        if (!up)
            why = QStringLiteral("the logind mock did not come up: ")
                + QString::fromUtf8(mock_.readAllStandardError());
        return up;
    }

    ~LogindMock()
    {
        // Ends the mock's process and waits for it, so that mock_ is not destroyed with its
        // process still running.
        if (mock_.state() != QProcess::NotRunning) {
            mock_.kill();
            mock_.waitForFinished(5000);
        }
    }

    // Serves the event loop until the condition holds; at most 60 s.
    static bool waitFor(const std::function<bool()>& condition)
    {
        QDeadlineTimer deadline(60000);
        // The condition is tested before the deadline, so one that already holds returns true
        // without serving any event.
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    // Has the mock send the signal with one boolean, true before sleep and false after waking. The
    // call returns with the mock's reply, so the caller still has to wait for the effect on the
    // windows.
    static void EmitPrepareForSleep(bool start)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(LoginManagerService(), LoginManagerPath(),
                                                           QStringLiteral("org.freedesktop.DBus.Mock"),
                                                           QStringLiteral("EmitSignal"));
        call << LoginManagerInterface() << QStringLiteral("PrepareForSleep") << QStringLiteral("b")
             << QVariantList {QVariant(start)};
        QDBusConnection::systemBus().call(call);
    }

    // The "delay" sleep locks the program holds now.
    static int DelayLocks()
    {
        const QDBusMessage reply = QDBusConnection::systemBus().call(
            QDBusMessage::createMethodCall(LoginManagerService(), LoginManagerPath(), LoginManagerInterface(),
                                           QStringLiteral("ListInhibitors")));
        // A failed call gives -1, which equals neither 0 nor 1, so a waitFor on either count goes
        // on polling.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return -1;
        int count = 0;
        const QDBusArgument list = reply.arguments().at(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString what, who, why, mode;
            uint uid = 0, pid = 0;
            list.beginStructure();
            // All six fields are read in the order the reply holds them, though uid and pid are
            // not compared.
            list >> what >> who >> why >> mode >> uid >> pid;
            list.endStructure();
            // Adds 1 only if all three match: a lock on "sleep:shutdown", or one in "block" mode,
            // adds 0.
            count += what == QLatin1String("sleep") && who == QLatin1String("Zorvane")
                && mode == QLatin1String("delay");
        }
        list.endArray();
        return count;
    }

private:
    // Declared before mock_ and so destroyed after it: the bus outlives the mock that is connected
    // to it.
    TTestSessionBus bus_;
    QProcess mock_;
};

TEST(PowerEventsOnLogind, TheSleepLockIsHeldUntilTheTheaterHasSuspendedAndTakenAgainOnWaking)
{
    LogindMock logind;
    QString why;
    if (!logind.Start(why)) {
        // On a build machine with CI set to "true" a missing mock is a failure, so the test cannot
        // drop out unnoticed; elsewhere it is skipped.
        if (qgetenv("CI") == "true")
            FAIL() << why.toStdString();
        GTEST_SKIP() << why.toStdString();
    }
    // Only the disk event delay runs on this clock; waitFor measures its limit with
    // QDeadlineTimer, in real time.
    vcl::FakeClock clock(1000);
    ASSERT_TRUE(StartSleepWatch());
    ASSERT_TRUE(LogindMock::waitFor([] { return LogindMock::DelayLocks() == 1; }))
        << "held while the theater runs";

    TSharedSettings settings;
    TRecordingPowerHost theaterHost(true, settings), miniHost(false, settings);
    TPowerEvents theater(theaterHost), mini(miniHost);
    // Stays -1 if the pause never happens, so the check for 1 below fails in that case too.
    int locksWhilePausing = -1;
    theaterHost.OnPause = [&locksWhilePausing] { locksWhilePausing = LogindMock::DelayLocks(); };
    const auto windowFor = [](TPowerEvents& power) {
        // The procedure refers to the TPowerEvents object, which must therefore outlive the
        // window.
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
    // Waits for both, as the test does not rely on which window hears of the sleep first.
    ASSERT_TRUE(LogindMock::waitFor([&] { return theater.Suspended && mini.Suspended; }));
    EXPECT_TRUE(theaterHost.Paused) << "playback pauses";
    EXPECT_EQ(locksWhilePausing, 1) << "the machine waits while the theater suspends";
    EXPECT_TRUE(settings.Restart);
    EXPECT_TRUE(miniHost.Log.contains(QStringLiteral("Close"))) << "the mini player closes";
    EXPECT_TRUE(LogindMock::waitFor([] { return LogindMock::DelayLocks() == 0; })) << "let go once suspended";

    LogindMock::EmitPrepareForSleep(false);
    ASSERT_TRUE(LogindMock::waitFor([&] { return !theater.Suspended; }));
    EXPECT_TRUE(theaterHost.Log.contains(QStringLiteral("StartMiniPlayer"))) << "the theater starts it again";
    EXPECT_FALSE(settings.Restart);
    EXPECT_TRUE(theater.IgnoringDiskEvents());
    clock.Advance(TPowerEvents::kIgnoreDiskEventsMs);
    EXPECT_FALSE(theater.IgnoringDiskEvents());
    EXPECT_TRUE(LogindMock::waitFor([] { return LogindMock::DelayLocks() == 1; })) << "taken again on waking";

    // The windows go before the locals that their procedures refer to.
    win::DestroyWindow(miniWindow);
    win::DestroyWindow(theaterWindow);
}

}  // namespace
