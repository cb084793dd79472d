// The studio's messages over a recording window: the theater's pause and resume, the player
// commands, the volume notice, the show guard on the fake clock, the hand-over record and the
// delayed play-state notice.

#include "studio/player/studio_messages.h"

#include "foundation/process/command_record.h"
#include "foundation/process/environment.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/timer.h"
#include "platform/win/registered_messages.h"
#include "tests/support/files.h"
#include "tests/support/log_capture.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Stands in for the studio window and writes the actions asked of it into calls, in order, so a
// test can compare one list and catch a missing, extra or misplaced action. The plain fields are
// the answers it gives when the messages code asks about the player, the volume or the tree.
class RecordingStudio final : public TStudioMessageHost {
public:
    QStringList calls;
    bool exists = true;
    bool playing = false;
    int waveVolume = 50;
    QString shownFolder;

    bool PlayerExists() const override { return exists; }
    bool PlayerPlaying() const override { return playing; }
    void TogglePause() override
    {
        calls << QStringLiteral("TogglePause");
        // Flipped as a real player would, so that the next PlayerPlaying answer reflects the
        // toggle. Without it a second pause message would still see a playing studio.
        playing = !playing;
    }
    void btnPlayClick() override { calls << QStringLiteral("Play"); }
    void btnPauseClick() override { calls << QStringLiteral("Pause"); }
    void btnStopClick() override { calls << QStringLiteral("Stop"); }
    void btnNextClick() override { calls << QStringLiteral("Next"); }
    void btnPreviousClick() override { calls << QStringLiteral("Previous"); }
    int ReadWaveVolume() override { return waveVolume; }
    void SetVolumeBar(int position) override { calls << QStringLiteral("VolumeBar %1").arg(position); }
    // With 25 steps for volumes up to 100, a wave volume of 48 belongs at bar position 12.
    int VolumeBarMax() const override { return 25; }
    void CloseWindow() override { calls << QStringLiteral("Close"); }
    void TerminateProcessNow() override { calls << QStringLiteral("Terminate"); }
    void BringToFront() override { calls << QStringLiteral("Front"); }
    void FocusFolderTree() override { calls << QStringLiteral("FocusTree"); }
    void FocusFileList() override { calls << QStringLiteral("FocusList"); }
    // The test sets shownFolder to choose the path of a hand-over: a match lets the file be
    // selected at once, anything else makes the list refill.
    bool TreeShowsFolder(const QString& folder) const override { return folder == shownFolder; }
    void SetTreeRootAndFolder(const QString& root, const QString& folder) override
    {
        // Only the last part of the folder is kept, so the expected lists don't depend on where
        // the test files are written. The root is kept whole and shows as empty before the bar
        // sign.
        calls << QStringLiteral("Tree %1|%2").arg(root, QFileInfo(folder).fileName());
    }
    void SetPendingSelection(const QString& file) override
    {
        calls << QStringLiteral("Pending %1").arg(QFileInfo(file).fileName());
    }
    void SelectFileByPath(const QString& file) override
    {
        calls << QStringLiteral("Select %1").arg(QFileInfo(file).fileName());
    }
    void RefreshTreeAndList() override { calls << QStringLiteral("Refill"); }
    void PostBroadcast(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) override
    {
        // Message and lParam are checked on each broadcast, so the recorded text needs to carry
        // only wParam.
        EXPECT_EQ(message, gWmMessage);
        EXPECT_EQ(lParam, 0);
        calls << QStringLiteral("Broadcast %1").arg(wParam);
    }
};

class StudioMessagesTest : public ::testing::Test {
protected:
    // The message ids are globals that OnAppMessage is compared against, so they must be
    // registered before a test sends anything. SetUp runs after the members are built, which means
    // messages already exists at this point.
    void SetUp() override
    {
        gWmQuit = win::RegisterWindowMessage(QStringLiteral("QuitZorvane"));
        gWmTerminate = win::RegisterWindowMessage(QStringLiteral("TerminateZorvane"));
        gWmShowStudio = win::RegisterWindowMessage(QStringLiteral("Zorvane-ShowStudio"));
        gWmMessage = win::RegisterWindowMessage(QStringLiteral("Zorvane-Message"));
    }

    // Returns whether the message was consumed. The flag starts false, so a true result can only
    // come from OnAppMessage.
    bool post(win::UINT message, win::WPARAM wParam = 0)
    {
        bool handled = false;
        messages.OnAppMessage(message, wParam, 0, handled);
        return handled;
    }
    void command(int code) { post(gWmMessage, win::WPARAM(code)); }

    // Declared before messages so that it is built first and destroyed last, and the timers in
    // messages have the fake clock for their whole life.
    vcl::FakeClock clock {100000};
    RecordingStudio studio;
    TStudioMessages messages {nullptr, studio};
};

// Code 3 pauses for the theater and code 4 resumes. The messages object remembers whether it was
// the one that paused, so a 4 can't start a studio that the user had left paused or stopped.
TEST_F(StudioMessagesTest, TheTheaterPausesAndResumesOnlyAStudioThatWasPlaying)
{
    struct Case {
        const char* what;
        bool playing;
        std::vector<int> codes;
        QStringList calls;
        bool playingAfter;
    };
    // In the third case the second 3 finds the player already paused and must leave the memory of
    // the first one alone, or the 4 that follows would not resume.
    const Case cases[] = {
        {"playing: paused, then resumed",
         true,
         {3, 4},
         {QStringLiteral("TogglePause"), QStringLiteral("TogglePause")},
         true},
        {"not playing: left alone", false, {3, 4}, {}, false},
        {"a second 3 does nothing",
         true,
         {3, 3, 4},
         {QStringLiteral("TogglePause"), QStringLiteral("TogglePause")},
         true},
        {"a 4 without a 3 does nothing", true, {4}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingStudio fresh;
        fresh.playing = c.playing;
        // A new object for each case, since the memory of a pause would otherwise carry over into
        // the next one.
        TStudioMessages own(nullptr, fresh);
        for (const int code : c.codes) {
            bool handled = false;
            own.OnAppMessage(gWmMessage, win::WPARAM(code), 0, handled);
            EXPECT_TRUE(handled);
        }
        EXPECT_EQ(fresh.calls, c.calls);
        EXPECT_EQ(fresh.playing, c.playingAfter);
        EXPECT_FALSE(own.PausedForTheater());
    }
}

TEST_F(StudioMessagesTest, PlayerCommandsAndTheVolumeNotice)
{
    // Codes 10 to 14 press the five buttons in this order, and 99 is an unknown code that must
    // record nothing.
    for (const int code : {10, 11, 12, 13, 14, 99})
        command(code);
    // Code 100 reads the wave volume and moves the bar: 48 * 25 / 100 = 12. The second 100 comes
    // with no player and adds no entry, which is why the list holds one VolumeBar.
    studio.waveVolume = 48;
    command(100);
    studio.exists = false;
    command(100);
    EXPECT_EQ(
        studio.calls,
        (QStringList {QStringLiteral("Play"), QStringLiteral("Pause"), QStringLiteral("Stop"),
                      QStringLiteral("Next"), QStringLiteral("Previous"), QStringLiteral("VolumeBar 12")}));
}

TEST_F(StudioMessagesTest, ShowStudioIsAcceptedOnceWithinHalfASecond)
{
    struct Case {
        int gapMs;
        int fronts;
    };
    // The limit itself still counts as too soon: a gap of 500 ms brings the window forward once,
    // 501 ms twice.
    for (const Case& c : {Case {300, 1}, Case {600, 2}, Case {500, 1}, Case {501, 2}}) {
        SCOPED_TRACE(c.gapMs);
        RecordingStudio fresh;
        TStudioMessages own(nullptr, fresh);
        bool handled = false;
        own.OnAppMessage(gWmShowStudio, 0, 0, handled);
        EXPECT_TRUE(handled);
        clock.Advance(c.gapMs);
        // Cleared again so that the second check can't pass on the value left by the first
        // message.
        handled = false;
        own.OnAppMessage(gWmShowStudio, 0, 0, handled);
        EXPECT_TRUE(handled) << "consumed even when too soon";
        EXPECT_EQ(fresh.calls.count(QStringLiteral("Front")), c.fronts);
        EXPECT_EQ(fresh.calls.count(QStringLiteral("FocusTree")), c.fronts);
        clock.Advance(1000);
    }
}

TEST_F(StudioMessagesTest, QuitClosesOnceAndOtherMessagesPass)
{
    // The quit and terminate messages act but stay unhandled, so post returns false for them as it
    // does for the unrelated message. The second quit must not ask for another close, so Close
    // appears once.
    EXPECT_FALSE(post(gWmQuit));
    EXPECT_FALSE(post(gWmQuit));
    EXPECT_FALSE(post(gWmTerminate));
    EXPECT_FALSE(post(win::WM_USER + 1));
    EXPECT_EQ(studio.calls, (QStringList {QStringLiteral("Close"), QStringLiteral("Terminate")}));
}

TEST_F(StudioMessagesTest, TheHandOverShowsTheFolderWithTheFileSelected)
{
    const QString file = zv::test::writeFile(QStringLiteral("music/album/song.mp3"), "x");
    const QString folder = QFileInfo(file).absolutePath();
    const QString other
        = QFileInfo(zv::test::writeFile(QStringLiteral("music/other/b.mp3"), "x")).absolutePath();
    // Sends one hand-over record and returns WMCopyData's answer. The size can be given apart from
    // the record, so a wrong length is tested while the buffer behind it stays whole. The record
    // is local, so it has to be read before the call returns.
    const auto send
        = [&](const QString& toOpen, const QString& select, std::uint32_t size = TCommandRecord::kSize) {
              TCommandRecord record;
              record.SetText(TCommandRecord::kFolderToOpen, toOpen);
              record.SetText(TCommandRecord::kFileToSelect, select);
              win::COPYDATASTRUCT data;
              data.cbData = size;
              data.lpData = record.data();
              return messages.WMCopyData(&data);
          };

    // The tree already shows the folder, so the file is selected right away with no refill.
    studio.shownFolder = folder;
    EXPECT_TRUE(send(folder, file));
    EXPECT_EQ(studio.calls,
              (QStringList {QStringLiteral("Tree |album"), QStringLiteral("Pending song.mp3"),
                            QStringLiteral("Select song.mp3"), QStringLiteral("Front"),
                            QStringLiteral("FocusList")}));

    studio.calls.clear();
    // The fake still reports the first folder as shown, so this hand-over takes the other path:
    // the list is refilled and the pending selection is set again after it, in place of a direct
    // select.
    EXPECT_TRUE(send(other, other + QStringLiteral("/b.mp3")));
    EXPECT_EQ(studio.calls,
              (QStringList {QStringLiteral("Tree |other"), QStringLiteral("Pending b.mp3"),
                            QStringLiteral("Refill"), QStringLiteral("Pending b.mp3"),
                            QStringLiteral("Front"), QStringLiteral("FocusList")}));

    studio.calls.clear();
    EXPECT_FALSE(send(folder + QStringLiteral("/missing"), file));
    EXPECT_TRUE(studio.calls.isEmpty()) << "a missing folder: nothing, the window stays where it is";

    zv::test::LogCapture log;
    // One byte short is enough for the record to be refused, even though its folder and file are
    // the ones accepted above.
    EXPECT_FALSE(send(folder, file, TCommandRecord::kSize - 1));
    EXPECT_TRUE(studio.calls.isEmpty());
    EXPECT_FALSE(log.takeLines().isEmpty()) << "a record of the wrong size is logged";
}

TEST_F(StudioMessagesTest, ThePlayStateNoticeIsSampledWhenItFires)
{
    studio.playing = true;
    // The delay is 100 ms and starts anew with each change: the stop at 50 ms moves the notice
    // from 100 to 150, so nothing is sent at 149. It then reports the player as it is at that
    // moment, here 2 for not playing.
    messages.PlayStateChanged(1, false);
    clock.Advance(50);
    studio.playing = false;
    messages.PlayStateChanged(3, false);
    clock.Advance(99);
    EXPECT_TRUE(studio.calls.isEmpty()) << "restarted by the stop";
    clock.Advance(1);
    EXPECT_EQ(studio.calls, (QStringList {QStringLiteral("Broadcast 2")}));

    studio.calls.clear();
    studio.playing = true;
    messages.PlayStateChanged(1, false);
    // The end of a song must not cancel the notice. The player is still playing when the delay
    // runs out, as between two songs, so 1 is sent.
    messages.PlayStateChanged(4, false);
    clock.Advance(100);
    EXPECT_EQ(studio.calls, (QStringList {QStringLiteral("Broadcast 1")}));

    studio.calls.clear();
    // The second argument says the window is closing. The player still exists and plays here, so
    // the flag alone must hold the notice back.
    messages.PlayStateChanged(1, true);
    clock.Advance(200);
    EXPECT_TRUE(studio.calls.isEmpty()) << "nothing while closing";
    studio.exists = false;
    messages.PlayStateChanged(2, false);
    clock.Advance(200);
    EXPECT_TRUE(studio.calls.isEmpty()) << "nothing without a player";
}

TEST_F(StudioMessagesTest, ADeviceChangeBringsTheFavouritesCheckForward)
{
    // A device change shortens the wait for the next check to 5 seconds. When the timer fires it
    // stops and its interval returns to the usual 60000 ms, so one change brings one early check.
    messages.WMDeviceChange();
    EXPECT_TRUE(messages.tmNextShortcutCheck->Running());
    EXPECT_EQ(messages.tmNextShortcutCheck->Interval(), 5000);
    clock.Advance(5000);
    EXPECT_FALSE(messages.tmNextShortcutCheck->Running());
    EXPECT_EQ(messages.tmNextShortcutCheck->Interval(), 60000);
}

}  // namespace
