// The studio window's player tool bar over a recording album player, offscreen on a fake
// clock: what PlayFile makes of the list, previous and next through the list, the state
// events on the buttons, seeking and volume, the program family's messages and the hand-over
// record of a second start.

#include "studio/window/studio_window.h"

#include "foundation/gui/shell_list.h"
#include "foundation/gui/shell_tree.h"
#include "foundation/gui/volume_form.h"
#include "foundation/process/command_record.h"
#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "platform/win/messages.h"
#include "platform/win/power_broadcast.h"
#include "platform/win/registered_messages.h"
#include "studio/dialogs/config_form.h"
#include "studio/editing/multi_file_commands.h"
#include "studio/editing/tag_saver.h"
#include "studio/player/player_control_rules.h"
#include "studio/player/studio_tray_menu.h"
#include "studio/rows/studio_tabs.h"
#include "studio/window/studio_row_data.h"
#include "tests/platform/win/winpeer_process.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThread>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Plays nothing: it keeps the album it was given, answers with the state the test sets and
// records every call.
class TRecordingAlbumPlayer : public TStudioAlbumPlayer {
public:
    // Keeps the whole list as the album but records just its size, so a test sees how many rows
    // were handed over. The state stays as it was: nothing plays until PlaySong is called, which
    // is why the expected calls come in pairs.
    void LoadAlbum(const QStringList& files) override
    {
        calls << QStringLiteral("LoadAlbum %1").arg(files.size());
        songs.clear();
        for (const QString& file : files)
            songs.push_back({file, QFileInfo(file).completeBaseName(), songRating});
        caption = QStringLiteral("Band - Record");
    }
    // Answers with the flag the test sets and leaves the songs alone. A test that lets a folder
    // open therefore still has the songs of the last LoadAlbum or PlayFolder in the player.
    bool OpenFolder(const QString& folder) override
    {
        calls << QStringLiteral("OpenFolder ") + QFileInfo(folder).fileName();
        return openFolders;
    }
    // Takes a single file despite its name in the calls below. Unlike LoadAlbum it replaces the
    // album with one song and starts it in the same step, so no PlaySong follows.
    void PlayFolder(const QString& path) override
    {
        calls << QStringLiteral("PlayFolder ") + QFileInfo(path).fileName();
        // The rating -2 is the value the window shows as "Unrated", so a file played alone differs
        // visibly from an album song with its default of 3.
        songs = {{path, QFileInfo(path).completeBaseName(), -2}};
        caption = QStringLiteral("Single - ") + QFileInfo(path).completeBaseName();
        state = 1;
    }
    std::vector<TStudioSong> Songs() const override { return songs; }
    QString AlbumCaption() const override { return caption; }
    int AlbumRating() const override { return albumRating; }
    // Records album index, deck and start second, so "PlaySong 1 0 7" is the second song on deck 0
    // from second 7. The state becomes 1, but no event is sent; a test that needs the window to
    // react calls report afterwards.
    bool PlaySong(int index, int deck, int startSeconds) override
    {
        calls << QStringLiteral("PlaySong %1 %2 %3").arg(index).arg(deck).arg(startSeconds);
        state = 1;
        return true;
    }
    // Needs a loaded album, since the folder is taken from the first song. Caption and folder are
    // all it fills in; the other fields keep their defaults.
    TStudioHistoryInfo CreateFromPlayer() override
    {
        TStudioHistoryInfo info;
        info.Caption = caption;
        info.Folder = QFileInfo(songs.front().Path).absolutePath();
        return info;
    }
    int State() const override { return state; }
    bool IsPlaying() const override { return state == 1; }
    // State 1 turns into 2 and any other state into 1. A toggle sent to a stopped player would
    // thus start it, which makes a wrong call visible in the state as well as in the record.
    void TogglePause() override
    {
        calls << QStringLiteral("TogglePause");
        state = state == 1 ? 2 : 1;
    }
    // The hook runs before the state changes, so it sees the moment at which the player is asked
    // to stop and still counts as playing. The save test reads the file there.
    void Stop(int deck) override
    {
        calls << QStringLiteral("Stop %1").arg(deck);
        if (onStop)
            onStop();
        state = 3;
    }
    // Only records the request. Songs and state do not move, so a test that wants the window to
    // see another song must report it.
    bool PlayNext(int n) override
    {
        calls << QStringLiteral("PlayNext %1").arg(n);
        return true;
    }
    bool PlayPrevious(int n) override
    {
        calls << QStringLiteral("PlayPrevious %1").arg(n);
        return true;
    }
    void SeekToFraction(double fraction) override { calls << QStringLiteral("Seek %1").arg(fraction); }
    void MuteOutput() override { calls << QStringLiteral("Mute"); }
    void UnmuteOutput() override { calls << QStringLiteral("Unmute"); }
    int GetVolume() const override { return volume; }
    void SetVolume(int value) override { volume = value; }
    // The flag is written as 0 or 1. The volume takes the value the test prepared, which lets a
    // test check that the window picks up a level it did not set itself.
    void ReadWaveVolume(bool raiseLow) override
    {
        calls << QStringLiteral("ReadWaveVolume %1").arg(raiseLow);
        volume = waveVolume;
    }

    // Reports a state event for song `index` of the album (-1: none).
    void report(int code, int index, int position = 0, int length = 0)
    {
        // The event is built on the stack and is valid for the duration of the handler call. The
        // player's own state is not touched, so a test sets state as well when the window should
        // find both in agreement.
        TStudioPlayEvent song;
        // An index of 0 or more must lie inside the songs, as it is not checked. With -1 the
        // handler gets a null pointer, so the position and length set below do not reach it.
        if (index >= 0) {
            song.Path = songs[size_t(index)].Path;
            song.Index = index;
            song.Rating = songs[size_t(index)].Rating;
        }
        song.Position = position;
        song.Length = length;
        song.ArtistAlbum = caption;
        OnPlayStateChange(code, index >= 0 ? &song : nullptr);
    }

    QStringList calls;
    std::vector<TStudioSong> songs;
    QString caption;
    // As the fake uses it: 1 is playing, 2 paused and 3 stopped; 0 holds until the first call that
    // starts something.
    int state = 0;
    int volume = 60;
    int waveVolume = 60;
    int albumRating = -2;
    int songRating = 3;
    // What OpenFolder answers. It is false by default, so a test that expects a history entry to
    // reopen its folder has to set it.
    bool openFolders = false;
    std::function<void()> onStop;
};

class StudioWindowPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A registered name yields the same number in every process of the session, so these
        // globals can be compared with what another program receives. They must be set before
        // open, whose broadcast hook compares against them.
        gWmQuit = win::RegisterWindowMessage(QStringLiteral("QuitZorvane"));
        gWmTerminate = win::RegisterWindowMessage(QStringLiteral("TerminateZorvane"));
        gWmShowStudio = win::RegisterWindowMessage(QStringLiteral("Zorvane-ShowStudio"));
        gWmMessage = win::RegisterWindowMessage(QStringLiteral("Zorvane-Message"));
        gWmShowTheater = win::RegisterWindowMessage(QStringLiteral("Zorvane-ShowTheater"));
        // The same folder that the relative "lib/..." names in makeFolder resolve to, so a path
        // built from root can be compared with the paths the list shows.
        root = zv::test::TempEnv::root() + QStringLiteral("/lib");
        const QString name
            = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The key ends in the name of the running test, so settings written by one test's window
        // are not read by the window of another.
        settings
            = std::make_unique<TkxIniFile>(gRegistryRoot + QStringLiteral("\\StudioPlayerTest\\") + name);
    }
    // The window goes first, while the player, the clock and the settings it was given still
    // exist.
    void TearDown() override { window.reset(); }

    // lib/<name>/01.mp3 ... with the artists given, one file each.
    QString makeFolder(const QString& name, const QStringList& artists)
    {
        // The number is padded to two digits, so the first artist gets 01.mp3 and the third
        // 03.mp3, and the rows sorted by name follow the order of the artists. Whether the artists
        // differ decides later between album play and single-file play.
        for (int i = 0; i < artists.size(); ++i)
            zv::test::writeFile(
                QStringLiteral("lib/%1/%2.mp3").arg(name).arg(i + 1, 2, 10, QLatin1Char('0')),
                zv::test::smallMp3(QStringLiteral("Title %1").arg(i + 1).toUtf8(), artists[i].toUtf8()));
        return root + QLatin1Char('/') + name;
    }
    // With realBroadcast the play-state notice goes to every window of the user.
    void open(const QString& folder, bool realBroadcast = false)
    {
        // Replaces the services that would reach outside the test: the sleep watch, the lookup of
        // special folders, the start of the theater and the opening of a page. The last two leave
        // a trace that tests can count.
        TStudioWindowServices services;
        services.StartSleepWatch = [] { return false; };
        services.SpecialFolderOf = [](const QString&) { return std::optional<TStudioSpecialFolder>(); };
        services.AlbumPlayer = &player;
        // Left unset for a real broadcast, so the window falls back to its own way of posting.
        // Otherwise the notices end in the broadcasts list and no other program on the desktop is
        // disturbed.
        if (!realBroadcast)
            services.PostBroadcast = [this](win::UINT message, win::WPARAM wParam, win::LPARAM) {
                // Written as name and wParam, for example "Zorvane-Message 2". The lParam is
                // dropped here; the test with a second process checks it.
                broadcasts << QStringLiteral("%1 %2")
                                  .arg(message == gWmMessage           ? "Zorvane-Message"
                                           : message == gWmShowTheater ? "Zorvane-ShowTheater"
                                                                       : "other")
                                  .arg(wParam);
            };
        services.StartTheater = [this] { ++theaterStarts; };
        services.OpenUrl = [this](const QString& address) { opened << address; };
        // The folder is passed as a start argument after "/Studio", so the window opens it by the
        // same route as a start from the command line.
        window = std::make_unique<TfZorvane>(*settings, QStringList {QStringLiteral("/Studio"), folder},
                                             services);
        window->Show();
        // Lets the timers behind the first fill run out, so that tests find the rows in place when
        // open returns.
        clock.Advance(1000);
    }
    // The row must exist; RowAt's result is used without a check.
    QString path(int row) const { return window->RowAt(row)->FullPath; }
    // Enter on the row, as the user presses it in the list.
    void enterOn(int row)
    {
        // The focus has to be moved first, because the key event itself carries no row.
        window->cFileView->SetFocusedIndex(row);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(window->cFileView->ReportView(), &press);
    }
    // The rows the list's draw handler makes bold (in any cell).
    QList<int> boldRows() const
    {
        QList<int> rows;
        // Asks the draw handler directly instead of reading pixels. Each cell starts from a fresh
        // look, so boldness left from one cell cannot leak into the next, and the break keeps a
        // row from being listed twice.
        for (int i = 0; i < window->cFileView->Count(); ++i)
            for (int c = 0; c < 12; ++c) {
                TShellRowLook look;
                window->cFileView->OnDrawCell(window->cFileView->Item(i), c, look);
                if (look.Bold) {
                    rows << i;
                    break;
                }
            }
        return rows;
    }
    win::LRESULT send(win::UINT message, win::WPARAM wParam = 0, win::LPARAM lParam = 0)
    {
        // Sent, not posted: the window has handled the message when this returns, so a test can
        // check the player on the next line without pumping events.
        return win::SendMessage(window->Handle(), message, wParam, lParam);
    }
    bool transportEnabled() const
    {
        // All four buttons must agree here and in transportDisabled. The two are not opposites:
        // with some buttons on and others off both are false, and a mixed state fails either
        // check.
        return window->btnPause->Enabled() && window->btnStop->Enabled() && window->btnPrevious->Enabled()
            && window->btnNext->Enabled();
    }
    bool transportDisabled() const
    {
        return !window->btnPause->Enabled() && !window->btnStop->Enabled() && !window->btnPrevious->Enabled()
            && !window->btnNext->Enabled();
    }

    // Declared before the window, so it is in place when the window makes its timers and is still
    // there when they are destroyed. Without a call to Advance its time stands still.
    vcl::FakeClock clock {100000};
    TRecordingAlbumPlayer player;
    QStringList broadcasts;
    QStringList opened;
    int theaterStarts = 0;
    QString root;
    std::unique_ptr<TkxIniFile> settings;
    std::unique_ptr<TfZorvane> window;
};

}  // namespace

TEST_F(StudioWindowPlayerTest, OneArtistPlaysTheFileAsASongOfTheListsAlbum)
{
    open(makeFolder(QStringLiteral("one"), {"Band", "Band", "Band"}));
    ASSERT_EQ(window->cFileView->Count(), 3);
    // Fewer than two entries in the artists box is the condition for treating the list as one
    // album; the test for two artists checks the opposite branch.
    ASSERT_LT(window->cbArtists->Items().size(), 2);

    window->PlayFile(path(1), 7);
    // All three rows are handed over although one was asked for. Row 1 becomes album index 1, and
    // the 7 arrives unchanged as the start second.
    EXPECT_EQ(player.calls, (QStringList {QStringLiteral("LoadAlbum 3"), QStringLiteral("PlaySong 1 0 7")}));
    EXPECT_EQ(window->cbSongs->Items(), (QStringList {"01", "02", "03"}));
    EXPECT_EQ(window->cbSongs->ItemIndex(), 1);
    // Album rating -2 and song rating 3, in the boxes and the tray's rating menus; choosing a
    // menu entry changes nothing.
    EXPECT_EQ(window->lbAlbumRating->Text(), QStringLiteral("Unrated"));
    EXPECT_EQ(window->lbSongRating->Text(), QStringLiteral("3 Stars"));
    // Joins the captions of all checked entries, so a menu with two checks would give "Unrated,3
    // Stars" and fail, not pass on the first match.
    const auto checked = [](const vcl::TMenuItem* menu) {
        QStringList captions;
        for (int i = 0; i < menu->Count(); ++i)
            if (menu->Items(i)->Checked())
                captions << menu->Items(i)->Caption();
        return captions.join(u',').toStdString();
    };
    vcl::TMenuItem* albumRating = window->mnTray->mnAlbumRating;
    vcl::TMenuItem* songRating = window->mnTray->mnSongRating;
    ASSERT_EQ(albumRating->Count(), 6);
    ASSERT_EQ(songRating->Count(), 7);
    EXPECT_EQ(checked(albumRating), "Unrated");
    EXPECT_EQ(checked(songRating), "3 Stars");
    songRating->Items(6)->Click();
    albumRating->Items(1)->Click();
    EXPECT_EQ(checked(songRating), "3 Stars");
    EXPECT_EQ(checked(albumRating), "Unrated");
    EXPECT_EQ(window->lbSongRating->Text(), QStringLiteral("3 Stars"));
    // The record is the same as before the two clicks: the menu entries did not reach the player
    // either.
    EXPECT_EQ(player.calls, (QStringList {QStringLiteral("LoadAlbum 3"), QStringLiteral("PlaySong 1 0 7")}));
    ASSERT_EQ(window->AlbumHistory().size(), 1u);
    EXPECT_FALSE(window->AlbumHistory()[0].SingleFile);
    EXPECT_EQ(window->cbAlbum->Text(), QStringLiteral("Band - Record"));

    // Another song of the same album: no second history entry; the songs box is kept.
    player.calls.clear();
    window->PlayFile(path(2), 0);
    // The entry is matched to the album, not to the song, so playing row 2 after row 1 just moves
    // the index in the songs box.
    EXPECT_EQ(window->AlbumHistory().size(), 1u);
    EXPECT_EQ(window->cbAlbum->ItemIndex(), 0);
    EXPECT_EQ(window->cbSongs->ItemIndex(), 2);

    // Next and previous go through the player's album when it holds more than one song.
    player.calls.clear();
    // The click handlers are called directly. With three songs in the album the window leaves the
    // choice of the next song to the player; a one-song album takes the other branch, tested
    // further down.
    window->btnNextClick();
    window->btnPreviousClick();
    EXPECT_EQ(player.calls, (QStringList {QStringLiteral("PlayNext 1"), QStringLiteral("PlayPrevious 1")}));
}

TEST_F(StudioWindowPlayerTest, AHistoryEntryPlaysItsOwnAlbumAndGoesWhenTheAlbumIsGone)
{
    const QString first = makeFolder(QStringLiteral("first"), {"Band", "Band"});
    const QString second = makeFolder(QStringLiteral("second"), {"Band", "Band"});
    open(first);
    window->PlayFile(path(1), 0);
    player.report(1, 1);
    // The position event is what gives the history entry something to resume: song 1 at second 42
    // of 200. The replay below has to come back with exactly these two numbers.
    player.report(6, 1, 42, 200);
    window->cFileTree->SetRoot(root);
    ASSERT_TRUE(window->cFileTree->SelectPath(second));
    clock.Advance(1000);
    ASSERT_EQ(window->cFileView->Folder(), second);

    // Chosen while the tree shows another folder: the entry's own album, its song and position.
    player.openFolders = true;
    player.calls.clear();
    window->cbAlbum->SetItemIndex(0);
    window->cbAlbumChange();
    // OpenFolder succeeded, so no LoadAlbum follows. The index and the 42 come from the entry and
    // not from the list, which by now shows the second folder.
    EXPECT_EQ(player.calls,
              (QStringList {QStringLiteral("OpenFolder first"), QStringLiteral("PlaySong 1 0 42")}));

    // An album whose folder is gone: the entry goes and nothing plays.
    ASSERT_TRUE(QDir(first).removeRecursively());
    player.calls.clear();
    window->cbAlbum->SetItemIndex(0);
    window->cbAlbumChange();
    // Not even OpenFolder is tried, although the fake would still say yes: the missing folder is
    // noticed before the player is asked.
    EXPECT_TRUE(player.calls.isEmpty());
    EXPECT_TRUE(window->AlbumHistory().empty());
    EXPECT_TRUE(window->cbAlbum->Items().isEmpty());
}

TEST_F(StudioWindowPlayerTest, TwoArtistsPlayEachFileAloneInOneSingleFileHistoryEntry)
{
    open(makeFolder(QStringLiteral("two"), {"Alpha", "Beta", "Gamma"}));
    // Two or more artists mean that the list is no single album, so each PlayFile below hands over
    // one file through PlayFolder.
    ASSERT_GE(window->cbArtists->Items().size(), 2);

    window->PlayFile(path(0), 0);
    window->PlayFile(path(1), 0);
    EXPECT_EQ(player.calls,
              (QStringList {QStringLiteral("PlayFolder 01.mp3"), QStringLiteral("PlayFolder 02.mp3")}));
    ASSERT_EQ(window->AlbumHistory().size(), 1u) << "the single-file entry is reused";
    EXPECT_TRUE(window->AlbumHistory()[0].SingleFile);
    // The reused entry now points at the latest file; the path of the first one is replaced.
    EXPECT_EQ(window->AlbumHistory()[0].Path, path(1));
    EXPECT_EQ(window->cbAlbum->Items(), (QStringList {QStringLiteral("Single - 02")}));
    EXPECT_EQ(window->cbAlbum->ItemIndex(), 0);
    EXPECT_EQ(window->cbSongs->Items(), (QStringList {QStringLiteral("02")}));
    EXPECT_EQ(window->lbSongRating->Text(), QStringLiteral("Unrated"));

    // Mute is applied again to the new single-file album.
    window->btnMuteClick();
    // Drops the record of the mute click itself, so the "Mute" expected below can only come from
    // the new PlayFile. It has to follow PlayFolder, as it is meant for the album just started.
    player.calls.clear();
    window->PlayFile(path(2), 0);
    EXPECT_EQ(player.calls, (QStringList {QStringLiteral("PlayFolder 03.mp3"), QStringLiteral("Mute")}));
}

TEST_F(StudioWindowPlayerTest, PreviousAndNextOfAOneSongAlbumMoveThroughTheList)
{
    open(makeFolder(QStringLiteral("walk"), {"Alpha", "Beta", "Gamma"}));
    struct Case {
        // A row of the list, not an index in the player's album, which holds one song in all these
        // cases.
        int playing;
        bool next;
        QString played;  // empty: nothing
    };
    const Case cases[] = {
        {2, true, QString()},  // the last row: Next does nothing
        {2, false, QStringLiteral("02.mp3")},
        {0, false, QString()},
        {0, true, QStringLiteral("02.mp3")},
    };
    for (const Case& c : cases) {
        window->PlayFile(path(c.playing), 0);
        // The event says index 0 whichever row plays, since the album has one song. PlayingItem
        // still gives row 2 in the first case, so the window finds the row by the song and not by
        // its index.
        player.report(1, 0);
        ASSERT_EQ(window->PlayingItem(), c.playing);
        // Removes the PlayFolder of the setup step, so an empty record really means that the
        // button did nothing.
        player.calls.clear();
        if (c.next)
            window->btnNextClick();
        else
            window->btnPreviousClick();
        EXPECT_EQ(player.calls,
                  c.played.isEmpty() ? QStringList() : QStringList {QStringLiteral("PlayFolder ") + c.played})
            << c.playing << (c.next ? " next" : " previous");
    }
}

TEST_F(StudioWindowPlayerTest, StateEventsDriveTheButtonsTheBarAndTheList)
{
    open(makeFolder(QStringLiteral("state"), {"Band", "Band"}));
    window->PlayFile(path(0), 0);

    // PlayFile already put the fake into state 1. What is tested from here on is the effect of the
    // event on the window.
    player.report(1, 0);
    EXPECT_EQ(window->PlayerState, 1);
    EXPECT_TRUE(transportEnabled());
    EXPECT_FALSE(window->btnPause->Down());
    EXPECT_TRUE(window->btnLocateSong->Enabled());
    EXPECT_TRUE(window->cOffsetBar->Enabled());
    EXPECT_EQ(window->PlayingItem(), 0);

    // A position half-way sets the bar to 10 of 20 without seeking.
    player.calls.clear();
    player.report(6, 0, 60, 120);
    // The bar runs from 0 to 20: 60 of 120 seconds is one half, and half of 20 is 10.
    EXPECT_EQ(window->cOffsetBar->Position(), 10);
    // Well past the 100 ms after which a move of the bar by hand seeks. If the window took its own
    // update for a user's move, a "Seek 0.5" would show up here.
    clock.Advance(500);
    EXPECT_TRUE(player.calls.isEmpty());

    player.state = 2;
    player.report(2, 0);
    EXPECT_TRUE(window->btnPause->Down());
    EXPECT_TRUE(transportEnabled());
    // Paused, the transport buttons stay usable but the position bar does not.
    EXPECT_FALSE(window->cOffsetBar->Enabled());

    player.state = 3;
    // A stop carries no song, so the handler gets a null pointer and has to clear the playing row
    // without reading a path.
    player.report(3, -1);
    EXPECT_EQ(window->cOffsetBar->Position(), 0) << "a stop resets the position bar";
    EXPECT_TRUE(transportDisabled());
    EXPECT_FALSE(window->btnLocateSong->Enabled());
    EXPECT_EQ(window->PlayingItem(), -1);
    EXPECT_FALSE(window->mnTray->mnTrayPause->Enabled());
    EXPECT_FALSE(window->mnTray->mnTrayNext->Enabled());
}

TEST_F(StudioWindowPlayerTest, ASongThatEndsPlaysTheNextRowWhenSeveralArtistsAreListed)
{
    open(makeFolder(QStringLiteral("ends"), {"Alpha", "Beta"}));
    window->PlayFile(path(0), 0);
    player.report(1, 0);
    player.calls.clear();
    // Code 4 reports the end of a song. The window itself must then choose the next row, because
    // the player's album holds nothing after its one song.
    player.report(4, 0);
    EXPECT_EQ(player.calls, (QStringList {QStringLiteral("PlayFolder 02.mp3")}));
    // Index 0 is now 02.mp3: the PlayFolder caused by the end of the first song replaced the
    // album.
    player.report(1, 0);
    player.calls.clear();
    player.report(4, 0);
    EXPECT_TRUE(player.calls.isEmpty()) << "the last row ends the walk";
}

TEST_F(StudioWindowPlayerTest, ThePositionBarSeeksAndTheVolumeBarsSetTheVolume)
{
    open(makeFolder(QStringLiteral("bars"), {"Band"}));
    window->cOffsetBar->SetPosition(10);
    // The seek waits 100 ms after the bar moved. Nothing may happen at 99 ms; one more millisecond
    // sends position 10 of 20 as the fraction 0.5.
    clock.Advance(99);
    EXPECT_TRUE(player.calls.isEmpty());
    clock.Advance(1);
    EXPECT_EQ(player.calls, (QStringList {QStringLiteral("Seek 0.5")}));

    // A step of the bar is worth 4 points of volume: 25 gives 100, 1 gives 4 and 12 gives 48.
    const std::pair<int, int> bars[] = {{25, 100}, {1, 4}, {12, 48}};
    for (const auto& [position, volume] : bars) {
        window->cVolumeBar->SetPosition(position);
        EXPECT_EQ(player.volume, volume);
        EXPECT_EQ(window->cVolumeBar2->Position(), position) << "mirrored";
    }

    // The status timer keeps the tray's volume entry: 47 checks "05", mute checks "Mute".
    player.volume = 47;
    // The volume was changed behind the window's back, so no bar moved. The entry can follow just
    // because the timer looks at the player again after 250 ms.
    clock.Advance(250);
    // Puts the captions of all checked entries together, so an old check left beside the new one
    // would spoil the comparison.
    const auto checkedVolume = [this] {
        QString checked;
        for (int i = 0; i < window->mnTray->mnTrayVolume->Count(); ++i)
            if (window->mnTray->mnTrayVolume->Items(i)->Checked())
                checked += window->mnTray->mnTrayVolume->Items(i)->Caption();
        return checked;
    };
    EXPECT_EQ(checkedVolume(), QStringLiteral("05"));
    window->btnMuteClick();
    clock.Advance(250);
    EXPECT_EQ(checkedVolume(), QStringLiteral("Mute"));
}

TEST_F(StudioWindowPlayerTest, TheFamilysMessagesReachThePlayer)
{
    open(makeFolder(QStringLiteral("messages"), {"Band", "Band"}));
    window->cFileView->SetFocusedIndex(0);

    // The theater plays: a playing studio pauses and comes back when it stops.
    window->PlayFile(path(0), 0);
    player.calls.clear();
    // Code 3 pauses and code 4 resumes, both through the same toggle. The window must therefore
    // remember that it was the one who paused, or the second message could start a player that had
    // been stopped.
    send(gWmMessage, 3);
    send(gWmMessage, 4);
    EXPECT_EQ(player.calls, (QStringList {QStringLiteral("TogglePause"), QStringLiteral("TogglePause")}));
    EXPECT_EQ(player.state, 1);
    // A stopped studio stays stopped.
    player.state = 3;
    player.calls.clear();
    // The state alone would give a mistake away too: a toggle in state 3 would make the fake play.
    send(gWmMessage, 3);
    send(gWmMessage, 4);
    EXPECT_TRUE(player.calls.isEmpty());

    // Code 100: the wave volume is read (low values as they are) and the bar follows.
    player.waveVolume = 48;
    send(gWmMessage, 100);
    // The 0 is the flag raiseLow, passed as false. The bar then follows from the new volume: 48
    // divided by 4 is 12.
    EXPECT_TRUE(player.calls.contains(QStringLiteral("ReadWaveVolume 0")));
    EXPECT_EQ(window->cVolumeBar->Position(), 12);

    // Codes 10 and 12: Play on the focused row, Stop.
    player.calls.clear();
    // The player is in state 3 here, so Play starts the focused row 0 afresh with LoadAlbum and
    // PlaySong. In a paused state the same command would resume instead.
    send(gWmMessage, 10);
    send(gWmMessage, 12);
    EXPECT_EQ(player.calls,
              (QStringList {QStringLiteral("LoadAlbum 2"), QStringLiteral("PlaySong 0 0 0"),
                            QStringLiteral("Stop 0")}));
}

TEST_F(StudioWindowPlayerTest, ThePlayStateNoticeIsSampledWhenItFires)
{
    open(makeFolder(QStringLiteral("notice"), {"Band"}));
    window->PlayFile(path(0), 0);
    player.report(1, 0);
    // Half of the notice's delay of 100 ms. The state is changed between the two halves, so a
    // value taken at the event and one taken at the firing would differ.
    clock.Advance(50);
    // Stopped meanwhile, with no event yet: the notice says what holds when it fires.
    player.state = 3;
    clock.Advance(50);
    // One notice with 2 for not playing, although the event that caused it said that a song had
    // started.
    EXPECT_EQ(broadcasts, (QStringList {QStringLiteral("Zorvane-Message 2")}));
    broadcasts.clear();
    player.state = 1;
    player.report(1, 0);
    clock.Advance(100);
    EXPECT_EQ(broadcasts, (QStringList {QStringLiteral("Zorvane-Message 1")}));
}

TEST_F(StudioWindowPlayerTest, AnotherProgramOfTheUserHearsThePlayStateNotice)
{
    // A second process with a window of the theater's class, which prints the messages it
    // receives. It must be running before the notice is posted.
    zv::test::Peer theater;
    ASSERT_TRUE(theater.start(QStringLiteral("TfrmTheater"), QStringLiteral("peer")));
    open(makeFolder(QStringLiteral("peer"), {"Band"}), true);
    window->PlayFile(path(0), 0);
    player.report(1, 0);
    player.state = 3;
    clock.Advance(100);
    // The message crosses to another process, so real time has to pass; the fake clock just
    // triggers the posting. The printed line has message number, wParam 2 and lParam 0.
    EXPECT_TRUE(theater.waitForOutput(QByteArray("msg ") + QByteArray::number(gWmMessage) + " 2 0"))
        << theater.output.constData();
    player.state = 1;
    player.report(1, 0);
    clock.Advance(100);
    EXPECT_TRUE(theater.waitForOutput(QByteArray("msg ") + QByteArray::number(gWmMessage) + " 1 0"))
        << theater.output.constData();
}

TEST_F(StudioWindowPlayerTest, ASecondStartsRecordShowsItsFolderWithTheFileSelected)
{
    const QString shown = makeFolder(QStringLiteral("shown"), {"Band", "Band", "Band"});
    const QString other = makeFolder(QStringLiteral("other"), {"Band", "Band"});
    open(shown);
    window->cFileTree->SetRoot(root);
    ASSERT_TRUE(window->cFileTree->SelectPath(shown));
    clock.Advance(1000);
    // The size is given apart from the record, so a test can announce a wrong one while the buffer
    // behind it stays complete. Record and data live on the stack, which is enough because the
    // message is sent synchronously.
    const auto handOver = [this](const QString& folder, const QString& file, std::uint32_t size) {
        TCommandRecord record;
        record.SetText(TCommandRecord::kFolderToOpen, folder);
        record.SetText(TCommandRecord::kFileToSelect, file);
        win::COPYDATASTRUCT data;
        data.cbData = size;
        data.lpData = record.data();
        send(win::WM_COPYDATA, 0, win::LPARAM(&data));
    };
    const auto selectedFile = [this] {
        // Exactly one selected row counts. With none or several the result is empty, so a file
        // selected in addition to the old one fails the comparison.
        const std::vector<int> selected = window->cFileView->SelectedIndexes();
        return selected.size() == 1 ? window->RowAt(selected[0])->FileName() : QString();
    };

    // The folder shown: the file is selected at once.
    handOver(shown, shown + QStringLiteral("/03.mp3"), TCommandRecord::kSize);
    EXPECT_EQ(selectedFile(), QStringLiteral("03.mp3"));
    EXPECT_EQ(window->cFileView->Folder(), shown);

    // Another folder: the list is refilled, then the file selected.
    handOver(other, other + QStringLiteral("/02.mp3"), TCommandRecord::kSize);
    // Unlike the first hand-over, the selection has to wait until the refilled list holds the
    // file; the clock is moved to let that happen.
    clock.Advance(1000);
    EXPECT_EQ(window->cFileView->Folder(), other);
    EXPECT_EQ(window->cFileView->Count(), 2);
    EXPECT_EQ(selectedFile(), QStringLiteral("02.mp3"));

    // A missing folder or a record of the wrong size: nothing changes.
    for (const auto& [folder, size] : {std::pair {root + QStringLiteral("/missing"), TCommandRecord::kSize},
                                       std::pair {shown, TCommandRecord::kSize - 1}}) {
        handOver(folder, shown + QStringLiteral("/01.mp3"), size);
        // Gives a refill the time it would need, so an unchanged folder is not just one that has
        // not changed yet.
        clock.Advance(1000);
        EXPECT_EQ(window->cFileView->Folder(), other) << folder.toStdString() << ' ' << size;
        EXPECT_EQ(selectedFile(), QStringLiteral("02.mp3"));
    }
}

TEST_F(StudioWindowPlayerTest, ASaveStopsThePlayerOnTheWindowThreadBeforeItRewritesThePlayingFile)
{
    open(makeFolder(QStringLiteral("save"), {"Band", "Band"}));
    // The fill also depends on work outside the fake clock, so events are pumped until the rows
    // are complete. Editing a row before that could be overwritten by the fill.
    ASSERT_TRUE(zv::test::pumpUntil([this] { return !window->FillPending(); }));
    ASSERT_EQ(window->cFileView->Count(), 2);
    // Does what an edit in the list leaves behind: the new text in the row and the bit that marks
    // the artist field. Both are set so that the save finds something to write.
    const auto editArtist = [this](int row, const QString& artist) {
        window->RowAt(row)->Texts[kColArtist] = artist;
        window->RowAt(row)->State |= FixedBit(TRowField::Artist);
    };
    const auto saveAll = [this] {
        ASSERT_TRUE(window->btnSaveAllClick());
        // The saver works on after the click, so the test pumps events until nothing is pending.
        // The pumping also lets a request from the saver reach the window's thread.
        ASSERT_TRUE(zv::test::pumpUntil([this] { return window->Saver().PendingCount() == 0; }));
    };
    const QString first = path(0);
    QByteArray atStop;
    bool stoppedOnWindowThread = false;
    // The hook captures locals of this test by reference. It takes the file's bytes at the moment
    // of the stop and notes whether the call came on the application's main thread.
    player.onStop = [&] {
        atStop = zv::test::readFile(first);
        stoppedOnWindowThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    };

    // Another file plays: it goes on.
    window->PlayFile(path(1), 0);
    player.report(1, 1);
    editArtist(0, QStringLiteral("Kites"));
    player.calls.clear();
    saveAll();
    EXPECT_FALSE(player.calls.contains(QStringLiteral("Stop 0"))) << player.calls.join(u',').toStdString();
    EXPECT_TRUE(player.IsPlaying());

    // The file saved plays: the player stops before a byte of it changes. (An artist too long
    // for the file's ID3v1 record gives it an ID3v2 tag, which is what takes the stop.)
    window->PlayFile(first, 0);
    player.report(1, 0);
    ASSERT_EQ(window->PlayingItem(), 0);
    // Read after the first save, so it already contains the artist "Kites". It is the state the
    // file must still have when the player is told to stop.
    const QByteArray before = zv::test::readFile(first);
    // 42 characters, while the artist field of an ID3v1 record holds 30 bytes.
    const QString longArtist = QStringLiteral("The Harbour Lanterns of the Northern Coast");
    editArtist(0, longArtist);
    player.calls.clear();
    saveAll();
    EXPECT_EQ(player.calls.count(QStringLiteral("Stop 0")), 1) << player.calls.join(u',').toStdString();
    EXPECT_FALSE(player.IsPlaying());
    // Equal bytes show the order: a writer that had begun before the stop would have left a
    // different file for the hook to read.
    EXPECT_EQ(atStop, before);
    EXPECT_TRUE(stoppedOnWindowThread);
    // Loaded afresh from disk, which proves that the save went through after the stop and kept the
    // full name.
    TMP3Tag saved;
    saved.LoadFromFile(first);
    EXPECT_EQ(saved.Artist(), longArtist);
    // The hook refers to variables that end with this function, while the window is destroyed
    // later in TearDown. A stop during that destruction must not reach them.
    player.onStop = nullptr;
}

TEST_F(StudioWindowPlayerTest, PlayFromTheMenuAndTheKeypadAndAutoplayOnFocus)
{
    open(makeFolder(QStringLiteral("keys"), {"Band", "Band", "Band"}));
    window->cFileView->SetFocusedIndex(1);

    // "Play" is the list menu's item on the tabs other than "Edit Tags".
    const auto menuHasPlay = [this] {
        // Searches by command number and not by caption; the same number is sent to
        // FileListCommand below.
        for (const TMenuItem& item : window->StudioMenuItems(-1))
            if (item.Command == 32900)
                return true;
        return false;
    };
    window->tabTags->SetActivePageIndex(kTabEditTags);
    EXPECT_FALSE(menuHasPlay());
    window->tabTags->SetActivePageIndex(kTabRenameMove);
    clock.Advance(1000);
    // The focus is set again after the tab change and its timers, because the play command works
    // on the focused row.
    window->cFileView->SetFocusedIndex(1);
    ASSERT_TRUE(menuHasPlay());
    window->FileListCommand(32900, -1);
    EXPECT_EQ(player.calls, (QStringList {QStringLiteral("LoadAlbum 3"), QStringLiteral("PlaySong 1 0 0")}));

    // Keypad 5 released anywhere in the window is Play: it resumes a paused player, and the
    // 5 of the main keys is not Play.
    window->btnPauseClick();
    player.calls.clear();
    // The same key comes once as a main key and once from the keypad. One TogglePause for the two
    // events shows that the modifier decides.
    for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::KeypadModifier}) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_5, modifiers, QStringLiteral("5"));
        // Sent to the position bar and not to the list, so the key must be caught at the level of
        // the window.
        QApplication::sendEvent(window->cOffsetBar->Widget(), &release);
    }
    EXPECT_EQ(player.calls, (QStringList {QStringLiteral("TogglePause")}));
    EXPECT_EQ(player.state, 1);

    // With Autoplay down a focused audio row plays; the row in play is not started again.
    player.report(1, 1);
    window->btnAutoplayClick();
    player.calls.clear();
    window->cFileView->SetFocusedIndex(2);
    // A focus change takes effect after this delay, so rows passed quickly with the arrow keys are
    // not played one after another.
    clock.Advance(TfZorvane::kFocusedDataChangeMs);
    EXPECT_EQ(player.calls, (QStringList {QStringLiteral("LoadAlbum 3"), QStringLiteral("PlaySong 2 0 0")}));
    player.report(1, 2);
    player.calls.clear();
    // Runs the focus handling again for the same row. As row 2 is reported as playing, Autoplay
    // must leave it alone, or each refresh would restart the song.
    window->ShowFocusedItem();
    EXPECT_TRUE(player.calls.isEmpty());
}

TEST_F(StudioWindowPlayerTest, ThePopUpVolumeTheTraysSongsLocateAndShowTheater)
{
    const QString folder = makeFolder(QStringLiteral("extras"), {"Band", "Band", "Band"});
    open(folder);

    // The pop-up form under the button starts at the second bar and sets the volume.
    window->cVolumeBar->SetPosition(10);
    window->btnVolume->Click();
    ASSERT_NE(window->frmVolume, nullptr);
    EXPECT_TRUE(window->frmVolume->Showing());
    EXPECT_FALSE(window->frmVolume->cbMute->Visible());
    EXPECT_EQ(window->frmVolume->VolumeBar->Position(), 10);
    window->frmVolume->VolumeBar->SetPosition(20);
    // Position 20 times 4 gives 80, and both bars in the window follow the one in the form.
    EXPECT_EQ(player.volume, 80);
    EXPECT_EQ(window->cVolumeBar->Position(), 20);
    EXPECT_EQ(window->cVolumeBar2->Position(), 20);
    // The form closing by itself raises the button; a click on the raised button opens it again.
    window->frmVolume->Close();
    EXPECT_FALSE(window->btnVolume->Down());
    window->btnVolume->Click();
    EXPECT_TRUE(window->frmVolume->Showing());
    window->btnVolume->Click();
    EXPECT_FALSE(window->frmVolume->Showing());
    EXPECT_FALSE(window->btnVolume->Down());

    // The tray's "Songs" lists the album's songs; choosing one plays it.
    window->PlayFile(path(0), 0);
    player.report(1, 0);
    ASSERT_EQ(window->mnTray->mnTraySongs->Count(), 3);
    EXPECT_EQ(window->mnTray->mnTraySongs->Items(2)->Caption(), QStringLiteral("03"));
    EXPECT_TRUE(window->mnTray->mnTraySongs->Items(0)->Checked());
    player.calls.clear();
    window->mnTray->mnTraySongs->Items(2)->Click();
    // No LoadAlbum comes first: the menu lists songs the player already holds, so index 2 is
    // enough.
    EXPECT_EQ(player.calls, (QStringList {QStringLiteral("PlaySong 2 0 0")}));
    EXPECT_EQ(window->cbSongs->ItemIndex(), 2);

    // Locate: the tree goes back to the folder of the song in play.
    const QString other = makeFolder(QStringLiteral("elsewhere"), {"Band"});
    window->cFileTree->SetRoot(root);
    ASSERT_TRUE(window->cFileTree->SelectPath(other));
    // The event names a song in the first folder while the tree stands in the other one. Its path
    // is what the locate button goes by.
    player.report(1, 2);
    ASSERT_TRUE(window->btnLocateSong->Enabled());
    window->btnLocateSong->Click();
    EXPECT_EQ(window->cFileTree->SelectedPath(), folder);

    // Show Theater: without a theater window the theater is started; a running one is asked
    // to the front.
    broadcasts.clear();
    window->btnShowPlayer->Click();
    EXPECT_EQ(theaterStarts, 1);
    EXPECT_TRUE(broadcasts.isEmpty());
    // A form of the theater's window class inside this process is enough for the lookup of a
    // running theater. From here on the button must broadcast and not start a second one.
    vcl::TForm theater(nullptr, kTheaterClass);
    theater.SetCaption(QStringLiteral("Zorvane"));
    theater.Show();
    window->btnShowPlayer->Click();
    EXPECT_EQ(theaterStarts, 1);
    EXPECT_EQ(broadcasts, (QStringList {QStringLiteral("Zorvane-ShowTheater 0")}));
}

TEST_F(StudioWindowPlayerTest, EnterOnAnotherRowWhileAFilePlaysOnlyStopsItAndThePlayingRowIsBold)
{
    open(makeFolder(QStringLiteral("enter"), {"Band", "Band", "Band"}));
    ASSERT_EQ(window->cFileView->Count(), 3);
    EXPECT_TRUE(boldRows().isEmpty());

    enterOn(0);
    ASSERT_EQ(player.calls, (QStringList {QStringLiteral("LoadAlbum 3"), QStringLiteral("PlaySong 0 0 0")}));
    player.report(1, 0);
    // The row turns bold with the state event, so the report above is needed even though the fake
    // already plays.
    EXPECT_EQ(boldRows(), QList<int> {0});

    // Another row while the first one plays: the player stops, nothing else starts.
    player.calls.clear();
    // The fake is in state 1 at this point, and that decides: Enter on a row other than the
    // playing one becomes a stop.
    enterOn(2);
    EXPECT_EQ(player.calls, QStringList {QStringLiteral("Stop 0")});
    player.report(3, -1);
    EXPECT_TRUE(boldRows().isEmpty()) << "no row is bold once the player stopped";

    // Again on that row: now it plays, and it is the bold one; paused it stays bold.
    player.calls.clear();
    // The stop above left state 3, so the same key on the same row now takes the branch that
    // plays.
    enterOn(2);
    EXPECT_EQ(player.calls, (QStringList {QStringLiteral("LoadAlbum 3"), QStringLiteral("PlaySong 2 0 0")}));
    player.report(1, 2);
    EXPECT_EQ(boldRows(), QList<int> {2});
    player.state = 2;
    player.report(2, 2);
    EXPECT_EQ(boldRows(), QList<int> {2});
    // A paused player is not playing: another row plays at once.
    player.calls.clear();
    enterOn(1);
    EXPECT_EQ(player.calls, (QStringList {QStringLiteral("LoadAlbum 3"), QStringLiteral("PlaySong 1 0 0")}));
}

TEST_F(StudioWindowPlayerTest, ASuspendStopsThePlayerAndTheWakeRestartsTheShortcutCheck)
{
    open(makeFolder(QStringLiteral("sleep"), {"Band", "Band"}));
    window->PlayFile(path(0), 0);
    player.report(1, 0);
    // Switched off by hand, so that a timer found running later can only have been started by the
    // wake.
    window->Messages->tmNextShortcutCheck->SetEnabled(false);
    player.calls.clear();

    // In the Windows power messages 4 is the suspend and 5 the standby; both must stop the player.
    for (const win::WPARAM suspend : {win::WPARAM(4), win::WPARAM(5)}) {
        // The stop of the previous round left state 3, so the player is made to play again before
        // the next message.
        player.state = 1;
        player.calls.clear();
        send(win::WM_POWERBROADCAST, suspend);
        EXPECT_EQ(player.calls, QStringList {QStringLiteral("Stop 0")}) << suspend;
    }
    EXPECT_FALSE(window->Messages->tmNextShortcutCheck->Enabled());

    // 7 is the resume from a suspend. The check comes back 5 seconds later: still off after 4999
    // ms, on after one more.
    send(win::WM_POWERBROADCAST, 7);
    clock.Advance(4999);
    EXPECT_FALSE(window->Messages->tmNextShortcutCheck->Enabled());
    clock.Advance(1);
    ASSERT_TRUE(window->Messages->tmNextShortcutCheck->Enabled()) << "5 s after the wake";
    EXPECT_EQ(window->Messages->tmNextShortcutCheck->Interval(), 5000);
}

TEST_F(StudioWindowPlayerTest, PlayerControlsHidesAndShowsThePlayerBarAndDonateOpensItsPage)
{
    open(makeFolder(QStringLiteral("bars"), {"Band"}));
    ASSERT_TRUE(window->mnShowPlayerControls->Checked());
    EXPECT_TRUE(window->tbPlayer->Widget()->isVisible());
    window->mnShowPlayerControls->Click();
    EXPECT_FALSE(window->mnShowPlayerControls->Checked());
    EXPECT_FALSE(window->tbPlayer->Widget()->isVisible());
    window->mnShowPlayerControls->Click();
    EXPECT_TRUE(window->mnShowPlayerControls->Checked());
    EXPECT_TRUE(window->tbPlayer->Widget()->isVisible());

    window->btnDonate->Click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0],
              gMakerWebsite + QStringLiteral("idx.php?content=donate.htm&version=")
                  + GetVersionString(false));
}

// The player bar's boxes make their drop-down lists when first opened, not for the first frame:
// opened, the song rating box lists the ratings, and its width stays that of four characters.
TEST_F(StudioWindowPlayerTest, ThePlayerBarsBoxesMakeTheirListsWhenFirstOpened)
{
    open(makeFolder(QStringLiteral("boxes"), {"Band"}));
    // A combo box's drop-down list is an item view among its children, so finding none means that
    // the list has not been made yet.
    for (vcl::TComboBox* box :
         {window->cbAlbum, window->lbAlbumRating, window->lbSongRating, window->cbSongs})
        EXPECT_TRUE(box->Combo()->findChildren<QAbstractItemView*>().isEmpty()) << box->Name.toStdString();
    QComboBox* rating = window->lbSongRating->Combo();
    // Taken before the list exists and compared again after it was opened: filling the list must
    // not widen the box in the tool bar.
    const QSize size = rating->sizeHint();
    rating->showPopup();
    ASSERT_TRUE(zv::test::pumpUntil([&] { return rating->view()->isVisible(); }));
    QStringList listed;
    for (int row = 0; row < rating->view()->model()->rowCount(); ++row)
        listed << rating->view()->model()->index(row, 0).data().toString();
    EXPECT_EQ(listed, gSongRatingItems);
    rating->hidePopup();
    EXPECT_EQ(rating->sizeHint(), size);
    // A plain Qt box with the same font and a minimum of four characters serves as the measure, so
    // the expected width follows the style and font of the machine and not a fixed number.
    QComboBox qts;
    qts.setFont(rating->font());
    qts.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    qts.setMinimumContentsLength(4);
    EXPECT_EQ(size, qts.sizeHint());
}

// The shown folder renamed in place (F2 in the tree) while a song of it plays: the song stops as
// the edit opens, and once the edit ends the list shows the folder under its new name.
TEST_F(StudioWindowPlayerTest, RenamingTheShownFolderInPlaceStopsItsSongAndTheListFollows)
{
    const QString folder = makeFolder(QStringLiteral("shown"), {"Band", "Band"});
    open(folder);
    // The folder as a row under its parent, as a user browses to it.
    TShellTree* tree = window->ActiveTree();
    tree->SetRoot(root);
    tree->SelectPath(folder);
    // Each turn moves the fake clock and lets real events through, because the refill depends on
    // both. Either one alone could leave the list waiting.
    ASSERT_TRUE(zv::test::pumpUntil([&] {
        clock.Advance(250);
        return window->cFileView->Folder() == folder && window->cFileView->Count() == 2;
    }));
    ASSERT_EQ(window->cFileView->Count(), 2);
    window->PlayFile(path(0), 0);
    player.report(1, 0);
    ASSERT_TRUE(player.IsPlaying());
    player.calls.clear();

    QTreeWidgetItem* row = tree->FindRow(folder);
    ASSERT_NE(row, nullptr);
    tree->Tree()->setCurrentItem(row);
    tree->Tree()->editItem(row, 0);
    EXPECT_TRUE(tree->IsEditing());
    // The stop must come when the editor opens, before any name is typed, since a file in use can
    // keep its folder from being renamed.
    EXPECT_EQ(player.calls, QStringList {QStringLiteral("Stop 0")});
    // This timer watches for the end of the edit, which may also come by a cancel.
    EXPECT_TRUE(window->tmCheckForTreeEditCancel->Enabled());

    // Still editing: the watch goes on and the list stays.
    clock.Advance(1000);
    EXPECT_TRUE(window->tmCheckForTreeEditCancel->Enabled());

    // The tree view creates the line edit as its child for the time of the edit, so it can be
    // found there now.
    auto* editor = tree->Tree()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("renamed"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(editor, &enter);
    // The view commits the name once back in its loop.
    ASSERT_TRUE(zv::test::pumpUntil([&] { return !tree->IsEditing(); }));
    const QString renamed = root + QStringLiteral("/renamed");
    ASSERT_TRUE(QFileInfo(renamed + QStringLiteral("/01.mp3")).exists());

    // The name is already changed on disk here; the list gets there later, again through timers
    // and events together.
    ASSERT_TRUE(zv::test::pumpUntil([&] {
        clock.Advance(250);
        return window->cFileView->Folder() == renamed && window->cFileView->Count() == 2;
    }));
    // The watch has ended with the edit, so it does not keep running for a tree that is no longer
    // being edited.
    EXPECT_FALSE(window->tmCheckForTreeEditCancel->Enabled());
    EXPECT_EQ(path(0), renamed + QStringLiteral("/01.mp3"));
}
