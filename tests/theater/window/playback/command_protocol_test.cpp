/*
 * Runs TCommandProtocol against a host that does nothing but write each requested action into a
 * list of strings and answer queries from flags the test sets. A test builds a protocol for the
 * theater or the mini player, feeds it codes through HandleCommand or registered messages through
 * OnAppMessage, and moves the fake clock to pass guards and fire timers. Taking the log returns
 * the actions since the last look and empties it, so every comparison covers just the step before
 * it. The message ids are globals that the fixture sets before each test, and both the protocol
 * and the host's log read them.
 */
#include "theater/window/playback/command_protocol.h"

#include "foundation/process/environment.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/timer.h"
#include "theater/window/base/commands.h"

#include <gtest/gtest.h>

#include <memory>

// The theater's command protocol on a recording host: what each code does in each mode, and
// every guard and one-shot timer on the fake clock.

using namespace theater_commands;

namespace {

// An arbitrary handle that turns up again in the log as "Broadcast ClientAdd 4242 0", when the
// mini player announces its own window.
constexpr win::HWND kOwnWindow = 4242;

// The actions only log and never change the flags: after SetEqualizer(true) EqualizerOn still
// answers false. A test that needs another state has to set the flag itself.
class TRecordingHost : public TTheaterCommandHost {
public:
    QStringList Log;
    bool Visible = true, Active = true, Playing = false, Equalizer = false, AutoGain = false,
         SongPlays = true;

    win::HWND WindowHandle() const override { return kOwnWindow; }
    void ShowAndActivate() override { note("ShowAndActivate"); }
    void CloseForm() override { note("CloseForm"); }
    void TerminateProcessNow() override { note("Terminate"); }
    void MinimizeApplication() override { note("Minimize"); }
    void MaximizeApplication() override { note("Maximize"); }
    void HideInTray() override { note("HideInTray"); }
    bool FormVisible() const override { return Visible; }
    bool ApplicationActive() const override { return Active; }
    void BringApplicationToFront() override { note("BringToFront"); }
    void SetRedrawNeeded() override { note("Redraw"); }
    void UpdateNowPlaying() override { note("UpdateNowPlaying"); }
    bool AddClient(win::HWND client) override
    {
        // The comma operator logs first and then returns true, so adding a client succeeds every
        // time.
        return note(QStringLiteral("AddClient %1").arg(client)), true;
    }
    void RemoveClient(win::HWND client) override { note(QStringLiteral("RemoveClient %1").arg(client)); }
    void PostBroadcast(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) override
    {
        note(QStringLiteral("Broadcast %1 %2 %3").arg(messageName(message)).arg(wParam).arg(lParam));
    }
    void PostToMiniPlayer(int code) override { note(QStringLiteral("ToMini %1").arg(code)); }
    void Play() override { note("Play"); }
    void PlayPause() override { note("PlayPause"); }
    void StopPlayback(int deck) override { note(QStringLiteral("Stop %1").arg(deck)); }
    void PlayNext(const QString&) override { note("Next"); }
    void PlayPrevious() override { note("Previous"); }
    void ToggleMute() override { note("ToggleMute"); }
    void StartScan(bool forward) override { note(forward ? "ScanForward" : "ScanBackward"); }
    void EndScan() override { note("EndScan"); }
    void ToggleFullscreenPicture() override { note("FullscreenPicture"); }
    void SeekSixth(bool forward) override { note(forward ? "SeekSixthForward" : "SeekSixthBack"); }
    void SeekPercent(int percent) override { note(QStringLiteral("SeekPercent %1").arg(percent)); }
    void ShowNextImage() override { note("NextImage"); }
    void ShowPreviousImage() override { note("PreviousImage"); }
    void ShowArtistPicture() override { note("ArtistPicture"); }
    void ShowAlbumPicture() override { note("AlbumPicture"); }
    void SetVolume(int volume) override { note(QStringLiteral("Volume %1").arg(volume)); }
    bool EqualizerOn() const override { return Equalizer; }
    void SetEqualizer(bool on) override { note(QStringLiteral("Equalizer %1").arg(on)); }
    bool AutoGainOn() const override { return AutoGain; }
    void SetAutoGain(bool on) override { note(QStringLiteral("AutoGain %1").arg(on)); }
    bool RatePlayingSong(int rating) override
    {
        // The rating is logged even when SongPlays is false, so a test sees the attempt as well as
        // the refusal.
        note(QStringLiteral("Rate %1").arg(rating));
        return SongPlays;
    }
    void PlayMore(int mode) override { note(QStringLiteral("PlayMore %1").arg(mode)); }
    bool EnginePlaying() const override { return Playing; }
    void PauseCurrentDeckNow() override { note("PauseNow"); }
    void RestartCurrentDeck() override { note("Restart"); }
    void RereadWaveVolume() override { note("RereadWaveVolume"); }
    void FollowPlayingSong() override { note("FollowPlayingSong"); }
    void ApplySnapshot() override { note("ApplySnapshot"); }
    void SetMiniUpdateInterval(int ms) override { note(QStringLiteral("MiniInterval %1").arg(ms)); }
    void MiniHideInTray() override { note("MiniHideInTray"); }

    // Hands out the log and leaves an empty one behind. A second call with nothing in between
    // returns an empty list, which the tests use to show that nothing more happened.
    QStringList Take() { return std::exchange(Log, {}); }

private:
    void note(const char* text) { Log << QString::fromLatin1(text); }
    void note(const QString& text) { Log << text; }
    // Gives the two messages that the tests expect in broadcasts a readable name. Other ids appear
    // as plain numbers.
    static QString messageName(win::UINT message)
    {
        return message == gWmMessage  ? QStringLiteral("Message")
            : message == gWmClientAdd ? QStringLiteral("ClientAdd")
                                      : QString::number(message);
    }
};

class CommandProtocol : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Nine consecutive ids, 0xC100 to 0xC108, in the range Windows uses for registered
        // messages. They must differ from one another, or the routing could not tell the messages
        // apart.
        win::UINT next = 0xC100;
        for (win::UINT* m : {&gWmStarted, &gWmShutdown, &gWmClientAdd, &gWmClientRemove, &gWmShowTheater,
                             &gWmShowMiniPlayer, &gWmMessage, &gWmTerminate, &gWmQuit})
            *m = next++;
    }

    TCommandProtocol& make(bool miniPlayer)
    {
        // Each call replaces the protocol, so guards, pending timers and the close request of the
        // previous case are gone. A reference from an earlier call is dangling afterwards. The
        // host and its flags carry over.
        protocol_ = std::make_unique<TCommandProtocol>(nullptr, host, miniPlayer);
        return *protocol_;
    }

    bool post(win::UINT message, win::WPARAM wParam = 0, win::LPARAM lParam = 0)
    {
        // Starts as false, so a true result means that the hook itself claimed the message.
        bool handled = false;
        protocol_->OnAppMessage(message, wParam, lParam, handled);
        return handled;
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // protocol goes while the host and the clock it works with still exist.
    vcl::FakeClock clock {1'000'000};
    TRecordingHost host;
    std::unique_ptr<TCommandProtocol> protocol_;
};

// Adds the two entries that follow a handled theater code. With an empty list the result is just
// this pair: the code was accepted but did nothing of its own.
QStringList handledThen(QStringList actions)
{
    return actions << QStringLiteral("UpdateNowPlaying") << QStringLiteral("ToMini 10");
}

}  // namespace

TEST_F(CommandProtocol, EachTheaterCodeDoesItsActionAndRefreshesTheClients)
{
    struct Case {
        std::uint32_t code;
        // Volumes are limited to 0 to 100, so 250 arrives as 100 and -5 as 0, while 37 passes
        // unchanged. Codes that take no argument get 0.
        std::int32_t argument;
        QStringList actions;  // before the refresh of a handled code
    };
    const QString redraw = QStringLiteral("Redraw");
    // A rating argument of 0 to 5 reaches the host less 2: 5 becomes 3 and 0 becomes -2. 6 and -1
    // are out of range and rate nothing, yet the refresh still follows. Codes 111 to 116 pass
    // their distance from 110 as the mode, so 116 gives PlayMore 6. The toggles switch on because
    // the host reports both settings as off. Minimize and Maximize log UpdateNowPlaying twice,
    // once as their own action and once in the refresh.
    const Case cases[] = {
        {cmdPlay, 0, {"Play"}},
        {cmdPlayPause, 0, {"PlayPause"}},
        {cmdStop, 0, {"Stop -1"}},
        {cmdNext, 0, {"Next"}},
        {cmdNextSong, 0, {"Next"}},
        {cmdPrevious, 0, {"Previous"}},
        {cmdPreviousSong, 0, {"Previous"}},
        {cmdToggleMute, 0, {"ToggleMute", redraw}},
        {cmdScanBackward, 0, {"ScanBackward"}},
        {cmdToggleFullscreenPicture, 0, {"FullscreenPicture"}},
        {cmdSeekForward, 0, {"SeekSixthForward"}},
        {cmdSeekBack, 0, {"SeekSixthBack"}},
        {cmdNextImage, 0, {"NextImage"}},
        {cmdPreviousImage, 0, {"PreviousImage"}},
        {cmdArtistPicture, 0, {"ArtistPicture"}},
        {cmdAlbumPicture, 0, {"AlbumPicture"}},
        {cmdSetVolume, 250, {"Volume 100", redraw}},
        {cmdSetVolume, 37, {"Volume 37", redraw}},
        {cmdSetVolumeDirect, 250, {"Volume 100", redraw}},
        {cmdSetVolumeDirect, -5, {"Volume 0", redraw}},
        {cmdScanEnd, 0, {"EndScan"}},
        {cmdToggleEqualizer, 0, {"Equalizer 1", redraw}},
        {cmdEqualizerOff, 0, {"Equalizer 0", redraw}},
        {cmdToggleAutoGain, 0, {"AutoGain 1", redraw}},
        {cmdAutoGainOn, 0, {"AutoGain 1", redraw}},
        {cmdRateSong, 5, {"Rate 3", redraw}},
        {cmdRateSong, 0, {"Rate -2", redraw}},
        {cmdRateSong, 6, {}},
        {cmdRateSong, -1, {}},
        {cmdSeekPercent, 40, {"SeekPercent 40"}},
        {cmdShowTheater, 0, {"ShowAndActivate"}},
        {cmdShowTheaterVisible, 0, {"ShowAndActivate"}},
        {cmdMinimize, 0, {"Minimize", "UpdateNowPlaying"}},
        {cmdMaximize, 0, {"Maximize", "UpdateNowPlaying"}},
        {cmdHideInTray, 0, {"HideInTray"}},
        {111, 0, {"PlayMore 1"}},
        {116, 0, {"PlayMore 6"}},
        {cmdCloseTheater, 0, {"CloseForm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("code %1 argument %2").arg(c.code).arg(c.argument).toStdString());
        // A new protocol for each code is needed here: the clock stands still, so the repeat guard
        // of a shared one would drop everything after the first handled code.
        make(false).HandleCommand(c.code, c.argument);
        EXPECT_EQ(host.Take(), handledThen(c.actions));
    }
}

TEST_F(CommandProtocol, CodesNoReceiverKnowsDoNothing)
{
    // 110 and 117 lie just outside the PlayMore codes 111 to 116, and the last value is the
    // largest a code can hold. The log must be entirely empty, without even the refresh of a
    // handled code.
    for (std::uint32_t code : {0u, 3u, 4u, 10u, 40u, 41u, 50u, 75u, 110u, 117u, 1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(code);
        make(false).HandleCommand(code, 0);
        EXPECT_EQ(host.Take(), QStringList());
    }
}

TEST_F(CommandProtocol, RestoringTheTheaterDependsOnWhetherItIsShownAndActive)
{
    struct Case {
        bool visible, active;
        const char* action;
    };
    // A theater that is both shown and active is hidden, and one that is shown but inactive comes
    // to the front. When it is not visible, the active flag makes no difference and it is shown.
    for (const Case& c : {Case {true, true, "HideInTray"}, Case {true, false, "BringToFront"},
                          Case {false, false, "ShowAndActivate"}, Case {false, true, "ShowAndActivate"}}) {
        SCOPED_TRACE(c.action);
        host.Visible = c.visible;
        host.Active = c.active;
        make(false).HandleCommand(cmdRestoreTheater, 0);
        EXPECT_EQ(host.Take(), handledThen({QString::fromLatin1(c.action)}));
    }
}

TEST_F(CommandProtocol, RatingWithoutAPlayingSongChangesNothingButCountsAsHandled)
{
    host.SongPlays = false;
    make(false).HandleCommand(cmdRateSong, 4);
    // Argument 4 is passed on as 2. The host's refusal leaves out the Redraw that a successful
    // rating adds, but the refresh stays.
    EXPECT_EQ(host.Take(), handledThen({"Rate 2"}));
}

TEST_F(CommandProtocol, TheGuardDropsAHandledCommandsRepeatWithin200Ms)
{
    struct Step {
        int atMs;
        std::uint32_t code;
        bool handled;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In the fourth case Play at 0 starts the guard and Stop at 150 is dropped without restarting
    // it. Stop at 250 therefore passes, 250 ms after the last handled command, and starts the
    // guard anew, so the one at 400 comes only 150 ms later and is dropped.
    const Case cases[] = {
        {"two play/pause 100 ms apart toggle once", {{0, cmdPlayPause, true}, {100, cmdPlayPause, false}}},
        {"200 ms is still within", {{0, cmdPlayPause, true}, {200, cmdPlayPause, false}}},
        {"201 ms is past", {{0, cmdPlayPause, true}, {201, cmdPlayPause, true}}},
        {"the guard runs from the last handled one",
         {{0, cmdPlay, true}, {150, cmdStop, false}, {250, cmdStop, true}, {400, cmdStop, false}}},
        {"the theater's own notice does not swallow the next command",
         {{0, cmdTheaterPlaying, false}, {50, cmdPlay, true}}},
        {"nor does a remote code the theater ignores", {{0, 40, false}, {10, cmdNext, true}}},
        {"a rating out of range still starts the guard", {{0, cmdRateSong, true}, {100, cmdPlay, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCommandProtocol& protocol = make(false);
        // The clock is shared by all cases and only moves forward, so the times of a case count
        // from its own start.
        const std::int64_t start = clock.Peek();
        for (const Step& step : c.steps) {
            clock.Advance(start + step.atMs - clock.Peek());
            // 9 is beyond the highest rating of 5, so the rating step is handled without rating
            // anything. The other codes get 0.
            protocol.HandleCommand(step.code, step.code == cmdRateSong ? 9 : 0);
            const QStringList log = host.Take();
            // UpdateNowPlaying belongs to the refresh after a handled code, so its presence tells
            // a handled step from a dropped one.
            EXPECT_EQ(log.contains(QStringLiteral("UpdateNowPlaying")), step.handled)
                << "at " << step.atMs << " ms: " << log.join(QStringLiteral(", ")).toStdString();
        }
        clock.Advance(1000);
    }
}

TEST_F(CommandProtocol, ShowMessagesAreTakenAtMostOnceIn1500Ms)
{
    make(false);
    const std::int64_t start = clock.Peek();
    int shown = 0;
    // The show at 0 blocks those at 700 and 1500, since exactly 1500 ms is still too soon. 1501
    // passes and becomes the new start: 2000 is only 499 ms later, but 3200 is 1699 ms later and
    // passes.
    for (int atMs : {0, 700, 1500, 1501, 2000, 3200}) {
        clock.Advance(start + atMs - clock.Peek());
        // The hook claims the message even when the limit swallows the show, so the return value
        // does not tell whether the window was shown.
        EXPECT_TRUE(post(gWmShowTheater));
        shown += host.Take().count(QStringLiteral("ShowAndActivate"));
        if (atMs == 1500) {
            EXPECT_EQ(shown, 1);
        }
    }
    EXPECT_EQ(shown, 3);  // at 0, 1501 and 3200
    EXPECT_FALSE(post(gWmShowMiniPlayer));  // another mode's
    EXPECT_EQ(host.Take(), QStringList());
}

TEST_F(CommandProtocol, PlayMoreActsAtMostOnceIn2000MsButStillCountsAsHandled)
{
    TCommandProtocol& protocol = make(false);
    const std::int64_t start = clock.Peek();
    // The steps are at least 500 ms apart, clear of the 200 ms repeat guard, so only the PlayMore
    // limit is at work. 1000 and 2000 are refused, the latter because exactly 2000 ms is still
    // within, and 2500 passes with mode 115 - 110 = 5.
    const std::pair<int, std::uint32_t> steps[] = {{0, 111}, {1000, 113}, {2000, 114}, {2500, 115}};
    QStringList played;
    for (const auto& [atMs, code] : steps) {
        clock.Advance(start + atMs - clock.Peek());
        protocol.HandleCommand(code, 0);
        const QStringList log = host.Take();
        EXPECT_TRUE(log.contains(QStringLiteral("UpdateNowPlaying"))) << atMs;
        for (const QString& line : log)
            if (line.startsWith(QStringLiteral("PlayMore")))
                played << line;
    }
    EXPECT_EQ(played, (QStringList {"PlayMore 1", "PlayMore 5"}));
}

TEST_F(CommandProtocol, AHeldScanKeyScansOnAndScanningEndsAbout600MsAfterTheLastRepeat)
{
    TCommandProtocol& protocol = make(false);
    const std::int64_t start = clock.Peek();
    int scans = 0;
    // The gap of 300 ms is longer than the 200 ms repeat guard, so all four presses count, and
    // shorter than the scan timeout, so each one puts off the end of the scan.
    for (int atMs : {0, 300, 600, 900}) {
        clock.Advance(start + atMs - clock.Peek());
        protocol.HandleCommand(cmdScanForward, 0);
        const QStringList log = host.Take();
        scans += log.count(QStringLiteral("ScanForward"));
        EXPECT_FALSE(log.contains(QStringLiteral("EndScan"))) << atMs;
    }
    EXPECT_EQ(scans, 4);
    // 1400 is 500 ms after the last press at 900, so the timer must still be waiting. The next 100
    // ms complete the 600.
    clock.Advance(start + 1400 - clock.Peek());
    EXPECT_FALSE(host.Take().contains(QStringLiteral("EndScan")));
    EXPECT_TRUE(protocol.tmSeekTimeout->Enabled());
    clock.Advance(100);
    EXPECT_EQ(host.Take(), QStringList {"EndScan"});
    EXPECT_FALSE(protocol.tmSeekTimeout->Enabled());
    // Another second without a second EndScan shows that the timer switched itself off after
    // firing.
    clock.Advance(1000);
    EXPECT_EQ(host.Take(), QStringList());
}

TEST_F(CommandProtocol, ThePlayStateNoticeIsBroadcastOnce100MsLater)
{
    struct Case {
        bool playing;
        int kind;
        const char* broadcast;
    };
    for (const Case& c : {Case {true, TCommandProtocol::kNoticeStarted, "Broadcast Message 3 0"},
                          Case {false, TCommandProtocol::kNoticePausedOrStopped, "Broadcast Message 4 0"}}) {
        SCOPED_TRACE(c.broadcast);
        TCommandProtocol& protocol = make(false);
        host.Playing = c.playing;
        protocol.NotifyPlayState(c.kind);
        // The timer's Tag carries the kind of notice until the timer fires.
        EXPECT_EQ(protocol.tmNotifyPlayState->Tag, c.kind);
        // Nothing may happen up to 99 ms. The next millisecond brings the broadcast first, then
        // the two updates of the theater itself, and the 500 ms after that stay silent because the
        // timer does not repeat.
        clock.Advance(99);
        EXPECT_EQ(host.Take(), QStringList());
        clock.Advance(1);
        EXPECT_EQ(host.Take(), (QStringList {c.broadcast, "FollowPlayingSong", "Redraw"}));
        clock.Advance(500);
        EXPECT_EQ(host.Take(), QStringList());
    }
}

TEST_F(CommandProtocol, AnotherPlayerPausesAndResumesOnlyWhatItPaused)
{
    struct Step {
        std::uint32_t code;
        bool playing;
        QStringList actions;
    };
    struct Case {
        const char* name;
        bool miniPlayer;
        std::vector<Step> steps;
    };
    // The protocol remembers that it was the one that paused. A second pause request does nothing
    // even though the host still says it is playing, the first resume uses the memory up, and a
    // second resume finds nothing to restart. If nothing played at the pause request, the resume
    // has no effect either.
    const Case cases[] = {
        {"playing: paused once, resumed once",
         false,
         {{cmdPauseForOther, true, {"PauseNow"}},
          {cmdPauseForOther, true, {}},
          {cmdResumeAfterOther, false, {"Restart"}},
          {cmdResumeAfterOther, false, {}}}},
        {"not playing: nothing to resume",
         false,
         {{cmdPauseForOther, false, {}}, {cmdResumeAfterOther, false, {}}}},
        {"the mini player too",
         true,
         {{cmdPauseForOther, true, {"PauseNow"}}, {cmdResumeAfterOther, false, {"Restart"}}}},
        {"a volume change", true, {{cmdVolumeChanged, false, {"RereadWaveVolume", "Redraw"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCommandProtocol& protocol = make(c.miniPlayer);
        for (const Step& step : c.steps) {
            // Set by hand for each step, because the host's pause and restart only log and leave
            // the flag as it was.
            host.Playing = step.playing;
            protocol.HandleCommand(step.code, 0);  // no guard: all at the same time
            EXPECT_EQ(host.Take(), step.actions);
        }
    }
}

TEST_F(CommandProtocol, TheMiniPlayerTakesItsOwnCodesAndNeverPlaysLocally)
{
    struct Case {
        std::uint32_t code;
        QStringList actions;
    };
    // The playback codes must leave the log empty: the mini player neither plays nor adds the
    // refresh that the theater would. Its own close code is followed by "ToMini 10" but not by
    // UpdateNowPlaying. The update interval is 500 ms while the theater plays and 1000 ms once it
    // has stopped.
    const Case cases[] = {
        {cmdTheaterPlaying, {"ApplySnapshot", "MiniInterval 500"}},
        {cmdTheaterStopped, {"ApplySnapshot", "MiniInterval 1000"}},
        {cmdRefresh, {"ApplySnapshot"}},
        {cmdShowMiniPlayer, {"ShowAndActivate"}},
        {cmdMiniHideInTray, {"MiniHideInTray"}},
        {cmdPlay, {}},
        {cmdPlayPause, {}},
        {cmdStop, {}},
        {cmdNext, {}},
        {cmdPrevious, {}},
        {cmdCloseTheater, {}},
        {cmdCloseMiniPlayer, {"CloseForm", "ToMini 10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        make(true).HandleCommand(c.code, 0);
        EXPECT_EQ(host.Take(), c.actions);
    }
}

TEST_F(CommandProtocol, TheHookRoutesTheRegisteredMessagesOfEachMode)
{
    struct Case {
        const char* name;
        bool miniPlayer;
        // The id is read when the case runs, from the globals that SetUp has filled.
        std::function<win::UINT()> message;
        win::WPARAM wParam;
        // False means that the hook left the message alone, and in these cases the log must be
        // empty too.
        bool handled;
        QStringList actions;
    };
    // What one mode claims the other may ignore. A started theater matters to the mini player,
    // which answers by broadcasting its own window 4242 as a client, whereas another theater does
    // nothing. ClientAdd is the reverse: the theater takes the window from wParam and the mini
    // player passes it by. For gWmMessage, wParam is the command code, and the log matches that of
    // a direct HandleCommand call.
    const Case cases[] = {
        {"a client joins", false, [] { return gWmClientAdd; }, 77, true, {"AddClient 77"}},
        {"a client leaves", false, [] { return gWmClientRemove; }, 77, true, {"RemoveClient 77"}},
        {"a command", false, [] { return gWmMessage; }, cmdPlay, true, handledThen({"Play"})},
        {"terminate", false, [] { return gWmTerminate; }, 0, true, {"Terminate"}},
        {"another theater started", false, [] { return gWmStarted; }, 0, false, {}},
        {"a mini player's show", false, [] { return gWmShowMiniPlayer; }, 0, false, {}},
        {"not ours", false, [] { return gWmShutdown; }, 0, false, {}},
        {"a theater started", true, [] { return gWmStarted; }, 0, true, {"Broadcast ClientAdd 4242 0"}},
        {"the mini player is no client list", true, [] { return gWmClientAdd; }, 77, false, {}},
        {"the mini player's show", true, [] { return gWmShowMiniPlayer; }, 0, true, {"ShowAndActivate"}},
        {"the theater's show", true, [] { return gWmShowTheater; }, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.miniPlayer);
        EXPECT_EQ(post(c.message(), c.wParam), c.handled);
        EXPECT_EQ(host.Take(), c.actions);
    }
}

TEST_F(CommandProtocol, TheFormIsClosedOnceWhateverAsksFirst)
{
    for (bool miniPlayer : {false, true}) {
        SCOPED_TRACE(miniPlayer);
        TCommandProtocol& protocol = make(miniPlayer);
        EXPECT_TRUE(post(gWmQuit));
        // A full second puts the close command well past the 200 ms repeat guard, so a single
        // CloseForm at the end is due to the remembered close request and not to the guard.
        clock.Advance(1000);
        protocol.HandleCommand(miniPlayer ? cmdCloseMiniPlayer : cmdCloseTheater, 0);
        clock.Advance(1000);
        post(gWmQuit);
        // The log is taken only here, so the count covers the quit message, the mode's close
        // command and the second quit together.
        EXPECT_EQ(host.Take().count(QStringLiteral("CloseForm")), 1);
        EXPECT_TRUE(protocol.CloseRequested());
    }
}
