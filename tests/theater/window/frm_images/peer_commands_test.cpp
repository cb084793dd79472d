// What the system's other programs ask of the theater window by message, offscreen through the
// real window and its real views over one album of WAV files: a rating sent by the mini player's
// stars, the hotkeys or the tray reaches the ratings store and outlives the window; each way of
// bringing the theater back from the tray shows it, calls the mini player forward, paints it and
// hands its clients a fresh snapshot. The peers are windows of this process that record what
// they are sent, as the mini player's and the tray's windows would.

#include "theater/window/frm_images/frm_images.h"

#include "audio/audio_manager.h"
#include "foundation/process/command_record.h"
#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/process/program_globals.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/ratings_store.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/surface.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "tests/library/model/model_fixtures.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/base/commands.h"
#include "theater/window/playback/now_playing.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

// Named: the test files of this folder build as one unit.
namespace peer_commands_test {

using zv::test::pumpUntil;
using namespace theater_commands;

constexpr int kSongSeconds = 60;
// Past the command guard (200 ms) and the show guard (1500 ms).
constexpr int kPastGuardsMs = 2000;
constexpr win::WPARAM kSettledSentinel = 4242;

class FrmImagesPeerCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        ResetAppEvent();
        gRatings = &store;
        root = zv::test::TempEnv::root() + QStringLiteral("/peer-commands-music");
        QDir(root).removeRecursively();
        QFile::remove(TAlbumDiskCache::DefaultPath());
        const QString folder = root + QStringLiteral("/Amber - Calm");
        QDir().mkpath(folder);
        for (const char* name : {"/01 First.wav", "/02 Second.wav"})
            zv::test::writeAll(folder + QLatin1String(name), zv::test::toneWav(kSongSeconds * 44100));
    }
    void TearDown() override
    {
        window.reset();
        if (peer)
            win::DestroyWindow(peer);
        gRatings = nullptr;
        QDir(root).removeRecursively();
    }

    // A new window, shown and its library scanned; `album` is the scanned album.
    void open()
    {
        window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        window->Show();
        ASSERT_TRUE(pumpUntil([this] { return window->FirstShowDone(); }));
        const int before = window->ScanMerge()->FinishedCount();
        ASSERT_NE(gFileManager->ScanFolder(root, true), nullptr);
        ASSERT_TRUE(pumpUntil([&] { return window->ScanMerge()->FinishedCount() > before; }, 60000));
        ASSERT_EQ(window->ShownAlbums().Members->Count(), 1);
        album = window->ShownAlbums().Members->GetAlbum(0);
        ASSERT_EQ(album->Songs->Count(), 2);
    }
    void play(TSong* song)
    {
        window->PreviewAlbum(nullptr, album, -1);
        ASSERT_TRUE(window->PlaySongOnDeck(1, song, -1, false));
        ASSERT_TRUE(
            pumpUntil([&] { return engine().IsPlaying() && engine().GetPlayingSong() == song; }, 30000));
    }
    TAudioManager& engine() const { return *gAudioManager.load(); }

    // A window of the mini player's class that joins the theater's snapshot clients: it records
    // the command codes posted to it and the window state each snapshot sent to it tells.
    void joinPeer()
    {
        peer = win::CreateWindow(
            kMiniPlayerClass, QStringLiteral("Zorvane - Mini Player"),
            [this](win::HWND, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
                if (msg == gWmMessage)
                    codes.push_back(wParam);
                if (msg == win::WM_COPYDATA) {
                    if (TakeNowPlaying(reinterpret_cast<const win::COPYDATASTRUCT*>(lParam), snapshot))
                        states.push_back(snapshot.Int32(TCommandRecord::kTheaterWindowState));
                }
                return win::LRESULT(1);
            });
        win::PostMessage(window->Handle(), gWmClientAdd, win::WPARAM(peer), 0);
        ASSERT_TRUE(pumpUntil([this] { return !states.empty(); })) << "the peer joined";
    }
    // Whatever the window and the window system still had queued has been handled.
    void settle()
    {
        win::PostMessage(peer, gWmMessage, kSettledSentinel, 0);
        ASSERT_TRUE(pumpUntil([this] { return postedToPeer(kSettledSentinel) > settled; }));
        ++settled;
    }
    int postedToPeer(win::WPARAM code) const { return int(std::count(codes.begin(), codes.end(), code)); }

    zv::test::FakeRatings store;
    vcl::ScriptedPrompt prompt;  // answers the first-run wizard when a slow run meets it
    QString root;
    std::unique_ptr<TFrmImages> window;
    TAlbum* album = nullptr;
    win::HWND peer = 0;
    std::vector<win::WPARAM> codes;
    TCommandRecord snapshot;
    std::vector<int> states;
    int settled = 0;  // the window state of each snapshot, in order
};

// Code 62 as a peer posts it: the argument is the rating + 2. Each row rates the playing song; the
// song and the store agree, and the last rating is there again in a new window (a restart: the
// album cache gone, the songs read anew, the store the only keeper).
TEST_F(FrmImagesPeerCommandsTest, ARatingByCommandReachesTheRatingsStoreAndOutlivesTheWindow)
{
    open();
    TSong* song = album->Songs->GetSong(1);
    play(song);
    const QString title = song->Title();
    vcl::FakeClock clock(1000000);
    const struct Row {
        const char* name;
        int argument;
        int rating;
    } rows[] = {
        {"five stars", 5, 3},
        {"one star", 1, -1},
        {"unrated", 0, -2},
        {"four stars", 4, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clock.Advance(kPastGuardsMs);
        win::PostMessage(window->Handle(), gWmMessage, win::WPARAM(cmdRateSong), win::LPARAM(row.argument));
        ASSERT_TRUE(pumpUntil([&] { return song->Rating == row.rating; })) << "the song has " << song->Rating;
        EXPECT_EQ(store.GetSongRating(song), row.rating);
    }

    window.reset();
    QFile::remove(TAlbumDiskCache::DefaultPath());
    open();
    TSong* again = nullptr;
    for (int i = 0; i < album->Songs->Count(); ++i)
        if (album->Songs->GetSong(i)->Title() == title)
            again = album->Songs->GetSong(i);
    ASSERT_NE(again, nullptr);
    window->PreviewAlbum(nullptr, album, -1);
    album->Songs->LoadRatings();
    EXPECT_EQ(again->Rating, 2);
}

// Each way a peer brings the theater back. Every one shows and restores the window,
// posts 75 to the mini player, paints what was owed while hidden, and sends the clients a
// snapshot that says the window is shown again.
TEST_F(FrmImagesPeerCommandsTest, EachWayBackFromTheTrayShowsPaintsCallsTheMiniPlayerAndRefreshesTheSnapshot)
{
    open();  // nothing plays: the play-state events refresh the snapshot too
    joinPeer();
    vcl::FakeClock clock(1000000);
    // Away in the tray (F12), or minimised by the tray's code 71: a window that is only restored
    // is not shown anew, so nothing but the show itself tells the clients.
    const struct Row {
        const char* name;
        bool minimised;
        win::UINT message;
        win::WPARAM code;
    } rows[] = {
        {"\"Zorvane-ShowTheater\" from the tray", false, gWmShowTheater, 0},
        {"code 70 from the tray", false, gWmMessage, cmdShowTheater},
        {"code 77 from the tray", false, gWmMessage, cmdShowTheaterVisible},
        {"code 74 from the tray", false, gWmMessage, cmdRestoreTheater},
        {"\"Zorvane-ShowTheater\" when minimised", true, gWmShowTheater, 0},
        {"code 74 when minimised", true, gWmMessage, cmdRestoreTheater},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clock.Advance(kPastGuardsMs);
        if (row.minimised)
            win::PostMessage(window->Handle(), gWmMessage, cmdMinimize, 0);
        else
            window->mnHideInTrayClick();
        ASSERT_TRUE(pumpUntil([&] {
            return window->Widget()->isMinimized() || !window->Widget()->isVisible();
        })) << "the window went away";
        settle();
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);  // owed while away
        ASSERT_TRUE(window->IsRedrawNeeded());
        const int paintsBefore = window->Surface().PresentCount();
        const int shownBefore = postedToPeer(cmdShowMiniPlayer);
        const std::size_t sentBefore = states.size();

        clock.Advance(kPastGuardsMs);
        win::PostMessage(window->Handle(), row.message, row.code, 0);
        ASSERT_TRUE(pumpUntil([&] { return postedToPeer(cmdShowMiniPlayer) > shownBefore; }))
            << "the mini player was called forward";
        settle();
        EXPECT_TRUE(window->Widget()->isVisible());
        EXPECT_FALSE(window->Widget()->isMinimized());
        EXPECT_GT(window->Surface().PresentCount(), paintsBefore) << "the window was painted";
        EXPECT_NE(std::find(states.begin() + std::ptrdiff_t(sentBefore), states.end(), int(kWindowNormal)),
                  states.end())
            << "no snapshot since the show says the window is shown";
    }
}

}  // namespace peer_commands_test
