// The mini player beside a playing theater, offscreen: the theater window plays a song of its
// library on the silent output, then the test program runs itself again as the mini player
// (a process of its own in the theater's folders, as "Zorvane /MiniPlayer" beside
// "Zorvane /Theater"). The mini player joins the theater, takes its snapshot the real way and
// must draw the playing song's title in its play bar; what it drew is logged by the canvas
// recorder and compared with the song the theater's engine plays.

#include "theater/window/frm_images/frm_images.h"
#include "theater/window/frm_images/mini_player_form.h"

#include "audio/audio_manager.h"
#include "drawing/elems.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/model/song.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "platform/vcl/canvas_recorder.h"
#include "platform/vcl/prompt.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "tests/theater/window/program_child.h"
#include "theater/views/album_browser.h"
#include "theater/views/list_metrics.h"
#include "theater/views/player_controls.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

using zv::test::pumpUntil;

// Set in the mini player's process: the theater's folders, and the title it plays.
constexpr char kMiniChildVariable[] = "ZV_MINI_PLAYER_BESIDE_THEATER";
constexpr char kTheaterRootVariable[] = "ZV_MINI_PLAYER_THEATER_ROOT";
constexpr char kTitleVariable[] = "ZV_MINI_PLAYER_TITLE";
constexpr int kChildLimitMs = 90000;
// Long enough to still play while the mini player's process starts under the sanitizers.
constexpr int kSongFrames = 30 * 44100;

// The play bar's title row drew the text: a TextOut of exactly it below the strip's top line.
bool drewTitle(const vcl::TCanvasRecorder& recorder, const QString& title)
{
    const QString text = QStringLiteral(",\"%1\")").arg(title);
    for (const QString& line : recorder.LinesOf(QStringLiteral("TextOut"))) {
        if (!line.contains(text))
            continue;
        if (line.section(QLatin1Char(','), 1, 1).toInt() >= gLineHeight)
            return true;
    }
    return false;
}

// In the mini player's process: the strip shown in the theater's folders, then awaited until
// its play bar holds and drew the theater's title.
void miniPlayerBesideTheTheater()
{
    zv::test::TempEnv::setUpAt(qEnvironmentVariable(kTheaterRootVariable));
    ASSERT_TRUE(
        InitEnvironment(false, {QCoreApplication::applicationFilePath(), QStringLiteral("/MiniPlayer")}));
    const QString title = qEnvironmentVariable(kTitleVariable);
    ASSERT_FALSE(title.isEmpty());
    gSilentOutput = true;
    const vcl::ScriptedPrompt prompt;
    vcl::TCanvasRecorder recorder;
    vcl::SetGlobalCanvasRecorder(&recorder);
    {
        TfrmMiniPlayer mini(QStringList {QStringLiteral("/MiniPlayer")});
        mini.Show();
        ASSERT_TRUE(pumpUntil([&] { return mini.FirstShowDone(); }, kChildLimitMs));
        const TPlayerControls& bar = *mini.PlayerControls();
        const bool drawn = pumpUntil(
            [&] {
                if (bar.Title == title && drewTitle(recorder, title))
                    return true;
                recorder.Clear();
                return false;
            },
            kChildLimitMs);
        std::printf("bar title \"%s\" playing %d theater %d\n", qPrintable(bar.Title), int(bar.Playing),
                    int(bar.TheaterAvailable));
        if (drawn)
            std::printf("drawn \"%s\"\n", qPrintable(title));
        std::fflush(stdout);
        EXPECT_TRUE(drawn);
        EXPECT_TRUE(bar.Playing) << "the pause icon, not the play icon";
        mini.FormClose();
    }
    vcl::SetGlobalCanvasRecorder(nullptr);
}

class FrmImagesMiniPlayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsSet(kMiniChildVariable))
            return;
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        root = zv::test::TempEnv::root() + QStringLiteral("/music");
        QDir(root).removeRecursively();
        QFile::remove(TAlbumDiskCache::DefaultPath());
        const QString folder = root + QStringLiteral("/Amber - First");
        QDir().mkpath(folder);
        for (const char* song : {"/01 One.wav", "/02 Two.wav"})
            zv::test::writeAll(folder + QString::fromLatin1(song), zv::test::toneWav(kSongFrames));
        gSettings->WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
        gSettings->WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"), root);
    }
    void TearDown() override
    {
        window.reset();
        if (!root.isEmpty())
            QDir(root).removeRecursively();
    }

    // The theater shown, its library scanned, the first cover clicked and Play given: the song
    // that plays.
    TSong* playFromCover()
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
        const vcl::TRect cover
            = window->AlbumBrowser()->CoverRectOf(window->AlbumBrowser()->VisibleAlbums.front());
        gElemManager->MouseDown(vcl::TPoint((cover.Left + cover.Right) / 2, (cover.Top + cover.Bottom) / 2));
        window->Play();
        EXPECT_TRUE(pumpUntil([&] { return gAudioManager.load()->IsPlaying(); }, 30000));
        return gAudioManager.load()->GetPlayingSong();
    }

    // The first-run wizard and any other question are answered with cancel.
    vcl::ScriptedPrompt prompt;
    QString root;
    std::unique_ptr<TFrmImages> window;
};

TEST_F(FrmImagesMiniPlayerTest, AMiniPlayerStartedBesideAPlayingTheaterDrawsTheSongsTitle)
{
    if (qEnvironmentVariableIsSet(kMiniChildVariable)) {
        miniPlayerBesideTheTheater();
        return;
    }
    TSong* playing = playFromCover();
    ASSERT_NE(playing, nullptr);
    const QString title = playing->Title();
    ASSERT_FALSE(title.isEmpty());

    // The theater answers the mini player's join and sends its snapshots while the child runs.
    const zv::test::ChildRun child = zv::test::RunTestProgramBeside(
        {{kMiniChildVariable, QStringLiteral("1")},
         {kTheaterRootVariable, zv::test::TempEnv::root()},
         {kTitleVariable, title}},
        QStringLiteral("FrmImagesMiniPlayerTest.AMiniPlayerStartedBesideAPlayingTheaterDrawsTheSongsTitle"),
        2 * kChildLimitMs);
    ASSERT_TRUE(child.ended) << child.output.toStdString();
    EXPECT_TRUE(gAudioManager.load()->IsPlaying()) << "the song still plays";
    EXPECT_TRUE(child.output.contains(("drawn \"" + title + "\"").toUtf8())) << child.output.toStdString();
    EXPECT_TRUE(child.passed) << child.output.toStdString();
}

}  // namespace
