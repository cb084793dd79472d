// The tray's menu, tooltip and icon clicks on a recording tray icon, against stand-in windows of
// the theater and the studio, with snapshots as the theater sends them.

#include "drawing/text_output.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "foundation/system/wave_out_volume.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/tray_icon.h"
#include "platform/win/messages.h"
#include "tests/tray/tray_fixture.h"

#include <QApplication>

namespace {

using zv::test::TrayFixture;

using TrayMenu = TrayFixture;

// Each row sends one play state and opens the menu, so a row checks what that state alone decides.
// Codes 1, 5 and 6 offer Pause. Codes 2, 3 and 4 offer Play. For 7 and 0 Play is shown but
// disabled, and so are Next and Previous.
TEST_F(TrayMenu, PlayAndPauseFollowThePlayStateOfTheSnapshot)
{
    theater();
    const struct {
        int code;
        bool playShown, playEnabled, pauseShown, pauseEnabled, nextEnabled;
        const char* pauseCaption;
    } cases[] = {
        {1, false, false, true, true, true, "Pause"},   {5, false, false, true, true, true, "Pause"},
        {6, false, false, true, true, true, "Pause"},   {2, true, true, false, false, true, "Unpause"},
        {3, true, true, false, false, true, "Pause"},   {4, true, true, false, false, true, "Pause"},
        {7, true, false, false, false, false, "Pause"}, {0, true, false, false, false, false, "Pause"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        sendSnapshot(playing(c.code));
        tray().trayIcon->PlayMenuPopup();
        EXPECT_EQ(tray().mnPlay->Visible(), c.playShown);
        EXPECT_EQ(tray().mnPlay->Enabled(), c.playEnabled);
        EXPECT_EQ(tray().mnPause->Visible(), c.pauseShown);
        EXPECT_EQ(tray().mnPause->Enabled(), c.pauseEnabled);
        EXPECT_EQ(tray().mnPause->Caption(), QString::fromLatin1(c.pauseCaption));
        EXPECT_EQ(tray().mnNext->Enabled(), c.nextEnabled);
        // Previous has no column of its own: it must be enabled exactly when Next is.
        EXPECT_EQ(tray().mnPrev->Enabled(), c.nextEnabled);
    }
}

TEST_F(TrayMenu, CloseAllIsCaptionedForTheProgramsThatRun)
{
    const struct {
        bool studio, theater;
        const char* caption;
    } cases[] = {{false, false, "Exit Tray"},
                 {true, false, "Close Studio"},
                 {false, true, "Close Theater"},
                 {true, true, "Close All"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // The windows of one round must be gone before the next. A studio left over from the
        // second row would turn the third row's "Close Theater" into "Close All".
        std::vector<win::HWND> made;
        if (c.studio)
            made.push_back(studio());
        if (c.theater)
            made.push_back(theater());
        // The snapshot says "playing" in each round, even with no theater. State 1 enables Pause
        // when a theater runs, so the disabled Pause below can only come from the missing theater.
        sendSnapshot(playing(1));
        tray().trayIcon->PlayMenuPopup();
        EXPECT_EQ(tray().mnCloseAll->Caption(), QString::fromLatin1(c.caption));
        EXPECT_EQ(tray().mnPlayMore->Enabled(), c.theater);
        EXPECT_EQ(tray().mnShowMiniPlayer->Enabled(), c.theater);
        // With nothing running the tray can only end itself.
        if (!c.theater && !c.studio) {
            EXPECT_FALSE(tray().mnPause->Enabled());
            EXPECT_FALSE(tray().mnPlay->Enabled());
        }
        for (win::HWND h : made)
            win::DestroyWindow(h);
    }
}

TEST_F(TrayMenu, PlayMoreCaptionsCarryTheNamesElidedTo140Pixels)
{
    theater();
    TCommandRecord r = playing(1);
    const QString album = QStringLiteral("An Album Title Far Too Long To Fit In Any Menu Of A Tray Icon");
    r.SetText(TCommandRecord::kAlbumName, album);
    sendSnapshot(r);
    tray().trayIcon->PlayMenuPopup();

    const QString caption = tray().mnSameAlbum->Caption();
    ASSERT_TRUE(caption.startsWith(QStringLiteral("Same Album [")));
    ASSERT_TRUE(caption.endsWith(QLatin1Char(']')));
    // "Same Album [" is 12 characters and the closing bracket is one more, so the name between
    // them is the caption's size less 13.
    const QString shown = caption.mid(12, caption.size() - 13);
    vcl::TCanvas canvas;
    // The width is measured in the form's own font; another font would give another number of
    // pixels for the same text.
    canvas.Font = tray().Font;
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".."))) << shown.toStdString();
    // The limit holds for the name with its two dots, not for the whole caption.
    EXPECT_LE(canvas.TextWidth(shown), 140);
    // Without the dots, what is left must be an unchanged beginning of the album's name.
    EXPECT_TRUE(album.startsWith(shown.chopped(2)));
    // A name that fits stands whole in the brackets, without dots.
    EXPECT_EQ(tray().mnSameArtist->Caption(), QStringLiteral("Same Artist [John Coltrane]"));
    EXPECT_EQ(tray().mnSimilarMusic->Caption(), QStringLiteral("Similar to [John Coltrane]"));
}

// Gives the number in the checked item's caption, or -1 when none is checked. The caption is read
// because the index runs the other way: item 3 is "07".
int checkedVolumeStep(TfrmZorvaneTray& tray)
{
    int checked = -1;
    for (int i = 0; i <= 10; ++i)
        if (tray.mnVolumeSteps[i]->Checked()) {
            // A second checked item finds `checked` already set and fails here, so a stale check
            // mark can't hide behind the right one.
            EXPECT_EQ(checked, -1) << "one step checked";
            checked = tray.mnVolumeSteps[i]->Caption().toInt();
        }
    return checked;
}

TEST_F(TrayMenu, TheVolumeStepComesFromTheTheaterOrTheSystem)
{
    TCommandRecord r = playing(1);
    // Sent while no theater runs, so the first two popups must ignore the 57 and follow the
    // system's volume.
    r.SetInt32(TCommandRecord::kVolume, 57);
    sendSnapshot(r);
    ASSERT_TRUE(SetWaveOutVolumeMono(65535));
    tray().trayIcon->PlayMenuPopup();
    EXPECT_EQ(checkedVolumeStep(tray()), 10) << "no theater: the system's volume";
    // 6554 of 65535 is just over a tenth, which is step 1.
    ASSERT_TRUE(SetWaveOutVolumeMono(6554));
    tray().trayIcon->PlayMenuPopup();
    EXPECT_EQ(checkedVolumeStep(tray()), 1);
    // The snapshot is not sent again: the 57 received earlier counts as soon as a theater exists.
    // It gives step 5, not 6, so the step is rounded down.
    theater();
    tray().trayIcon->PlayMenuPopup();
    EXPECT_EQ(checkedVolumeStep(tray()), 5);
    EXPECT_EQ(tray().mnVolumeSteps[5]->Caption(), QStringLiteral("05"));
}

TEST_F(TrayMenu, AVolumeStepSetsTheTheaterVolumeThenAsksBothToRereadIt)
{
    const win::HWND t = theater();
    const win::HWND s = studio();
    tray().mnVolumeSteps[3]->Click();  // "07"
    std::vector<zv::test::Posted> got;
    // The tray posts other messages to the theater too, such as its registration; only the
    // program's own message counts here.
    for (const zv::test::Posted& p : messagesTo(t))
        if (p.msg == gWmMessage)
            got.push_back(p);
    ASSERT_EQ(got.size(), 2u);
    // The order matters: 42 carries the new volume, 7 * 10 = 70, and 100 asks for a reread, which
    // would find the old volume if it came first.
    EXPECT_EQ(got[0].wParam, 42u);
    EXPECT_EQ(got[0].lParam, 70);
    EXPECT_EQ(got[1].wParam, 100u);
    // The studio gets the reread alone, never the volume itself.
    EXPECT_EQ(codesTo(s), std::vector<win::WPARAM>({100}));
}

TEST_F(TrayMenu, WithoutATheaterAVolumeStepSetsTheSystemVolume)
{
    const win::HWND s = studio();
    // Starting from silence, the volume read below can only come from the click.
    ASSERT_TRUE(SetWaveOutVolumeMono(0));
    tray().mnVolumeSteps[5]->Click();  // "05"
    int left = 0, right = 0;
    ASSERT_TRUE(GetWaveOutVolume(left, right));
    // Half of 65535 is 32767.5, which is rounded up, and both channels get the same value.
    EXPECT_EQ(left, 32768);
    EXPECT_EQ(right, 32768);
    EXPECT_EQ(codesTo(s), std::vector<win::WPARAM>({100}));
}

TEST_F(TrayMenu, CloseAllClosesTheProgramsAndTheTrayOnlyWhenNothingElseRuns)
{
    const win::HWND s = studio();
    bool trayClosed = false;
    // The handler notes the close and answers with caHide, so the form is only hidden and the
    // fixture's tray outlives the click.
    tray().OnClose = [&](vcl::TComponent*, vcl::TCloseAction& action) {
        trayClosed = true;
        action = vcl::caHide;
    };
    tray().mnCloseAll->Click();
    std::vector<win::UINT> got;
    // The tray's registration with the studio is left out, so the list holds only what the click
    // caused.
    for (const zv::test::Posted& p : messagesTo(s))
        if (p.msg != gWmClientAdd)
            got.push_back(p.msg);
    EXPECT_EQ(got, std::vector<win::UINT>({win::WM_CLOSE}));
    EXPECT_FALSE(trayClosed) << "the studio still runs until it has closed";

    win::DestroyWindow(s);
    tray().mnCloseAll->Click();
    EXPECT_TRUE(trayClosed);
}

TEST_F(TrayMenu, TwoTheaterClicksWithinFourSecondsActOnce)
{
    const win::HWND t = theater();
    tray().mnShowTheater->Click();
    clock_->Advance(3999);
    tray().mnShowTheater->Click();
    EXPECT_EQ(codesTo(t), std::vector<win::WPARAM>({77}));
    // This makes exactly 4000 ms since the first click, which is enough. The ignored click must
    // not restart the wait: counted from there, only 1 ms has passed.
    clock_->Advance(1);
    tray().mnShowTheater->Click();
    EXPECT_EQ(codesTo(t), std::vector<win::WPARAM>({77, 77}));
}

TEST_F(TrayMenu, TheTooltipShowsWhatPlaysWithTheTrackNumberWhenThereIsOne)
{
    tray();
    EXPECT_EQ(tray().trayIcon->Hint(), QStringLiteral("Dbl-click to launch Zorvane"));
    theater();
    TCommandRecord r = playing(1);
    sendSnapshot(r);
    // The first word names what a click would do, not the state: "Pause" while playing, "Play" in
    // state 2 below.
    EXPECT_EQ(tray().trayIcon->Hint(), QStringLiteral("Pause: Blue Train\nJohn Coltrane\nBlue Train LP"));
    r.SetInt32(TCommandRecord::kTrackNumber, 4);
    r.SetByte(TCommandRecord::kPlayStateEvent, 2);
    sendSnapshot(r);
    EXPECT_EQ(tray().trayIcon->Hint(), QStringLiteral("Play: 4. Blue Train\nJohn Coltrane\nBlue Train LP"));
    // The same text again is not set again.
    const int changes = tray().trayIcon->HintChanges();
    sendSnapshot(r);
    EXPECT_EQ(tray().trayIcon->HintChanges(), changes);
}

TEST_F(TrayMenu, AClickPlaysOrPausesOnlyOnceNoDoubleClickFollowed)
{
    const win::HWND t = theater();
    sendSnapshot(playing(1));
    tray().trayIcon->PlayClick();
    EXPECT_TRUE(codesTo(t).empty()) << "nothing before the double-click interval has passed";
    // A single click is held back until the interval has run out, since only then is it certain
    // that no second click follows.
    clock_->Advance(QApplication::doubleClickInterval());
    EXPECT_EQ(codesTo(t), std::vector<win::WPARAM>({6}));

    sendSnapshot(playing(3));
    tray().trayIcon->PlayClick();
    tray().trayIcon->PlayDblClick();
    // Twice the interval leaves time for a click that was still pending to show up as a further
    // code.
    clock_->Advance(QApplication::doubleClickInterval() * 2);
    EXPECT_EQ(codesTo(t), std::vector<win::WPARAM>({6, 77})) << "the double click shows the theater only";
}

TEST_F(TrayMenu, ARecordOfTheWrongSizeIsRefusedAndTheLastSnapshotStays)
{
    theater();
    sendSnapshot(playing(1));
    QByteArray bytes(1000, 'Z');
    win::COPYDATASTRUCT data;
    data.cbData = 1000;
    data.lpData = bytes.constData();
    // An answer other than 0 means the record was refused.
    EXPECT_NE(win::SendMessage(tray().Handle(), win::WM_COPYDATA, 0, reinterpret_cast<win::LPARAM>(&data)),
              0);
    // Had the bytes been copied before the size was checked, the title and the play state would
    // now be made of 'Z's.
    EXPECT_EQ(gTrayNowPlaying.Text(TCommandRecord::kSongTitle), QStringLiteral("Blue Train"));
    EXPECT_EQ(gTrayNowPlaying.Byte(TCommandRecord::kPlayStateEvent), 1);
}

// The notification mode chosen in the menu or by the first-run wizard holds at the next start.
TEST_F(TrayMenu, NotificationModesAreKeptForTheNextStart)
{
    // The old form is destroyed before the new one is built; a plain assignment would have both
    // alive for a moment. The mode returned is the one the new form starts with.
    auto restart = [](std::unique_ptr<TfrmZorvaneTray>& form) {
        form.reset();
        form = std::make_unique<TfrmZorvaneTray>();
        return form->NotifyMode();
    };
    // The section is chosen anew at each read because gSettings is shared with the form. A missing
    // key gives -1, which can't be taken for a stored 0.
    auto stored = [](const char* key) {
        gSettings->SetSection(QStringLiteral("TrayApp"));
        return gSettings->ReadIntegerValue(QString::fromLatin1(key), -1);
    };
    std::unique_ptr<TfrmZorvaneTray> form = std::make_unique<TfrmZorvaneTray>();
    EXPECT_EQ(form->NotifyMode(), 0) << "off until chosen";
    EXPECT_TRUE(form->mnNotifyOff->Checked());

    form->mnNotifyMoveIn->Click();
    // A choice is kept in two keys: the mode, here 2, and whether notifications are on at all.
    EXPECT_EQ(stored("NotifyMode"), 2);
    EXPECT_EQ(stored("SongNotifications"), 1);
    EXPECT_EQ(restart(form), 2);
    EXPECT_TRUE(form->mnNotifyMoveIn->Checked());

    // Code 50 switches notifications from outside the menu: 10 turns them off, 9 on.
    win::SendMessage(form->Handle(), gWmMessage, 50, 10);
    EXPECT_EQ(form->NotifyMode(), 0);
    EXPECT_TRUE(form->mnNotifyOff->Checked());
    EXPECT_EQ(stored("SongNotifications"), 0);
    EXPECT_EQ(restart(form), 0);

    // On again: the stored mode, "Fade In" when the stored one is off.
    win::SendMessage(form->Handle(), gWmMessage, 50, 9);
    EXPECT_EQ(form->NotifyMode(), 1);
    EXPECT_TRUE(form->mnNotifyFadeIn->Checked());
    EXPECT_EQ(stored("NotifyMode"), 1);
    EXPECT_EQ(stored("SongNotifications"), 1);
    EXPECT_EQ(restart(form), 1);

    // This choice does not survive being switched off: 10 overwrites it with 0, so 9 finds no mode
    // to return to and takes 1.
    form->mnNotifyFadeMoveIn->Click();
    win::SendMessage(form->Handle(), gWmMessage, 50, 10);
    win::SendMessage(form->Handle(), gWmMessage, 50, 9);
    EXPECT_EQ(form->NotifyMode(), 1) << "off wrote mode 0";
    form->mnNotifyOff->Click();
    EXPECT_EQ(stored("SongNotifications"), 0);
    EXPECT_EQ(restart(form), 0);
}

// The updates dialog is no part of the tray's start: it is asked for when the automatic check
// first comes, 20 s after the start.
TEST_F(TrayMenu, TheUpdatesDialogIsAskedForOnlyWhenTheAutomaticCheckComes)
{
    int asked = 0;
    // The callback counts the requests and hands back no dialog, so the test sees when the tray
    // asks without building one.
    tray().SetUpdatesDialog([&asked]() -> TfrmUpdates* {
        ++asked;
        return nullptr;
    });
    // One millisecond short of the 20 s: the icon is already shown and the dialog has not been
    // asked for.
    clock_->Advance(19999);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(tray().trayIcon->Visible());
    clock_->Advance(1);
    EXPECT_EQ(asked, 1);
}

}  // namespace
