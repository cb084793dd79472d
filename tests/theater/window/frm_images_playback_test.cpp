// Playback through the real theater window, offscreen, on the engine's "no sound" device (it
// plays at real-time pace): seeks from the play bar near the end of a short song, and the pause
// commands after a change of song.

#include "theater/window/frm_images.h"

#include "audio/audio_device.h"
#include "audio/audio_manager.h"
#include "audio/bass_setup.h"
#include "drawing/elem.h"
#include "drawing/elems.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/prompt.h"
#include "platform/win/messages.h"
#include "platform/win/win_types.h"
#include "tests/support/ci_gate.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"
#include "tests/support/tones.h"
#include "tests/support/wav_writer.h"
#include "theater/views/album_browser.h"
#include "theater/views/theater_view_services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

using zv::test::pumpUntil;

// The play bar's seek bar, as the element registry has it.
constexpr int kSeekBarId = 507;

class FrmImagesPlaybackTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        root = zv::test::TempEnv::root() + QStringLiteral("/playback-music");
        QDir(root).removeRecursively();
        QFile::remove(TAlbumDiskCache::DefaultPath());
        zv::test::ForgetSavedBrowsing();
        gSettings->WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
        gSettings->WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"), root);
    }
    void TearDown() override
    {
        window.reset();
        QDir(root).removeRecursively();
    }

    // The window over the library as it is on disk, scanned; its first album playing.
    TAlbum* playFirstAlbum()
    {
        window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        window->Show();
        EXPECT_TRUE(pumpUntil([this] { return window->FirstShowDone(); }));
        const int before = window->ScanMerge()->FinishedCount();
        EXPECT_NE(gFileManager->ScanFolder(root, true), nullptr);
        EXPECT_TRUE(pumpUntil([&] { return window->ScanMerge()->FinishedCount() > before; }, 60000));
        EXPECT_TRUE(pumpUntil([this] { return !window->AlbumBrowser()->VisibleAlbums.empty(); }));
        if (window->AlbumBrowser()->VisibleAlbums.empty())
            return nullptr;
        TAlbum* album = window->AlbumBrowser()->VisibleAlbums.front();
        window->PreviewAlbum(nullptr, album, -1);
        window->Play();
        EXPECT_TRUE(pumpUntil([] { return gAudioManager.load()->IsPlaying(); }, 30000));
        return album;
    }

    TAudioManager& engine() const { return *gAudioManager.load(); }
    double position() const { return engine().GetCurrentDeck()->GetPositionExact(); }

    // A click on the play bar's seek bar at that fraction of its length, as painted now.
    bool clickSeekBar(double fraction)
    {
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
        const TElem* bar = gElemManager->FindElemById(kSeekBarId);
        if (bar == nullptr)
            return false;
        const int x = bar->Rect.Left + int(fraction * double(bar->Value) + 0.5);
        pump.Click(&window->Surface(), vcl::TPoint(x, (bar->Rect.Top + bar->Rect.Bottom) / 2));
        return true;
    }

    vcl::FakeInputState input;
    vcl::InputPump pump {input};
    // The first-run wizard and any message box are answered without a user.
    vcl::ScriptedPrompt prompt;
    QString root;
    std::unique_ptr<TFrmImages> window;
};

// The output reads ahead of what is heard: near the end of a song it has read the file to its
// end while the last second or two are still to be heard. A seek back then must take the song
// back there and play on, not leave the deck waiting for an end that no longer comes.
TEST_F(FrmImagesPlaybackTest, ASeekBackAfterASeekNearTheEndOfAShortSongPlaysOnFromThere)
{
    const QString folder = root + QStringLiteral("/Cyan - Short Songs");
    QDir().mkpath(folder);
    for (const char* name : {"01 Short.m4a", "02 After.m4a"}) {
        const QString made = zv::test::ffmpegTone(QString::fromLatin1(name), 9, {});
        ZV_REQUIRE_TOOL(!made.isEmpty(), "ffmpeg cannot make an M4A file");
        ASSERT_TRUE(QFile::rename(made, folder + QLatin1Char('/') + QString::fromLatin1(name)));
    }
    ASSERT_NE(playFirstAlbum(), nullptr);
    TSong* song = engine().GetPlayingSong();
    ASSERT_NE(song, nullptr);
    ASSERT_EQ(song->Title(), QStringLiteral("Short"));

    // At 7 of 9 seconds, then, once the output has read the file to its end (a second and a
    // half ahead of what is heard), back to its second second.
    ASSERT_TRUE(clickSeekBar(7.0 / 9.0));
    ASSERT_TRUE(pumpUntil([&] { return position() >= 8.0; }, 30000)) << position();
    ASSERT_TRUE(clickSeekBar(2.0 / 9.0));
    EXPECT_TRUE(pumpUntil([&] { return position() > 1.5 && position() < 4.0; }, 30000)) << position();
    EXPECT_TRUE(pumpUntil([&] { return position() >= 4.5; }, 30000)) << position();
    EXPECT_EQ(engine().GetPlayingSong(), song);
    EXPECT_TRUE(engine().IsPlaying());
    // Its end comes again, and the album goes on with the next song.
    EXPECT_TRUE(pumpUntil(
        [&] {
            const TSong* playing = engine().GetPlayingSong();
            return playing && playing->Title() == QStringLiteral("After") && engine().IsPlaying();
        },
        30000));
}

// The desktop's media keys as the hook module hands them to the window (WM_APPCOMMAND, the
// command in bits 16 to 27): a pause key that follows the next key at once is a command of its
// own, not a repeat of it, and pauses the song the next key started.
TEST_F(FrmImagesPlaybackTest, APauseKeyRightAfterTheNextKeyPausesTheNextSong)
{
    const QString folder = root + QStringLiteral("/Teal - Three Songs");
    QDir().mkpath(folder);
    for (const char* name : {"/01 One.wav", "/02 Two.wav", "/03 Three.wav"})
        zv::test::writeAll(folder + QString::fromLatin1(name), zv::test::toneWav(60 * 8000, {8000, 1, 8}));
    ASSERT_NE(playFirstAlbum(), nullptr);
    const win::HWND theater = window->Handle();
    const auto key = [&](int command) {
        return win::PostMessage(theater, win::WM_APPCOMMAND, theater, win::LPARAM(command) << 16);
    };
    struct Case {
        const char* pauseKey;
        int command;
        const char* next;  // the song the next key moves on to
    };
    const Case cases[] = {{"pause", 47, "Two"}, {"play/pause", 14, "Three"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pauseKey);
        ASSERT_TRUE(pumpUntil([&] { return engine().IsPlaying(); }, 30000));
        ASSERT_TRUE(key(11));
        ASSERT_TRUE(key(c.command));
        const auto nextPaused = [&] {
            const TSong* song = engine().GetLatestSong();
            return song && song->Title() == QLatin1String(c.next) && engine().IsPaused();
        };
        EXPECT_TRUE(pumpUntil(nextPaused, 30000))
            << "playing " << engine().IsPlaying() << " at " << position();
        window->Play();
    }
}

}  // namespace
