// The theater window itself, offscreen, over a small music tree whose albums each have a
// "folder.jpg" of their own solid colour: what it publishes when made, what its paint shows
// against what its album browser says it shows, the settings and the album cache written when
// it closes and read by the next window, and its closing sequence run once.

#include "theater/window/frm_images/frm_images.h"
#include "theater/window/frm_images/mini_player_form.h"

#include "audio/audio_device.h"
#include "audio/audio_manager.h"
#include "audio/bass_setup.h"
#include "covers/manager/main_picture.h"
#include "covers/manager/pic_info.h"
#include "drawing/bitmap32.h"
#include "drawing/elems.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "foundation/text/formatting.h"
#include "foundation/threads/list_thread.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_texts.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "online/gui/similar_artists.h"
#include "online/http/web_access.h"
#include "online/lyrics/lyrics_store.h"
#include "online/services/service_hosts.h"
#include "online/services/web_browser.h"
#include "platform/bass/bass.h"
#include "platform/bass/output/engine.h"
#include "platform/bass/output/stepped_output.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/drag.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/list_box.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/surface.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/virtual_keys.h"
#include "platform/win/messages.h"
#include "platform/win/owned_post.h"
#include "tags/facade/mp3_tag.h"
#include "tests/support/ci_gate.h"
#include "tests/support/event_pump.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/files.h"
#include "tests/support/hook_bus.h"
#include "tests/support/library_host.h"
#include "tests/support/log_capture.h"
#include "tests/support/near_color.h"
#include "tests/support/temp_env.h"
#include "tests/support/tones.h"
#include "tests/support/wav_writer.h"
#include "tests/theater/window/wizard_asked.h"
#include "theater/dialogs/batch_processing.h"
#include "theater/dialogs/edit_text_form.h"
#include "theater/dialogs/folder_browser.h"
#include "theater/dialogs/to_go.h"
#include "theater/dialogs/to_go_form.h"
#include "theater/dialogs/to_go_job.h"
#include "theater/views/album_browser.h"
#include "theater/views/compilation_renderer.h"
#include "theater/window/base/closing_steps.h"
#include "theater/window/base/screen_layout.h"
#include "theater/window/dragdrop/drag_picture.h"
#include "theater/window/filters/filters.h"
#include "theater/window/input/album_popup.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/keys/hotkey_scheme.h"
#include "theater/window/keys/keys.h"
#include "theater/window/keys/media_keys.h"
#include "theater/window/options/lyrics_page.h"
#include "theater/window/picture/box.h"
#include "theater/window/picture/lyrics_overlay.h"
#include "theater/window/picture/lyrics_search.h"
#include "theater/window/picture/painter.h"
#include "theater/window/picture/timing.h"
#include "theater/window/playback/command_protocol.h"
#include "theater/window/playback/commands.h"
#include "theater/window/playback/now_playing.h"
#include "theater/window/upkeep/first_run.h"
#include "theater/window/upkeep/scan_status.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

using zv::test::pumpUntil;

struct ColoredAlbum {
    const char* folder;
    QRgb color;
};
constexpr ColoredAlbum kColoredAlbums[] = {
    {"Amber - First", qRgb(220, 140, 20)},
    {"Blue - Second", qRgb(30, 60, 200)},
    {"Green - Third", qRgb(40, 170, 60)},
};

QRgb folderColor(const TAlbum* album)
{
    for (const ColoredAlbum& spec : kColoredAlbums)
        if (album->Folder.endsWith(QString::fromLatin1(spec.folder)))
            return spec.color;
    return 0;
}

bool nearColor(QRgb a, QRgb b)
{
    return zv::test::NearColor(a, b, 24);
}

class FrmImagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        // Each test has a runtime folder of its own, whose table numbers the messages anew: the
        // window's must be those the programs and modules of this test post.
        RegisterProgramMessages();
        gSilentOutput = true;
        root = zv::test::TempEnv::root() + QStringLiteral("/music");
        QDir(root).removeRecursively();
        QFile::remove(TAlbumDiskCache::DefaultPath());
        zv::test::ForgetSavedBrowsing();
        for (const ColoredAlbum& spec : kColoredAlbums) {
            const QString folder = root + QLatin1Char('/') + QString::fromLatin1(spec.folder);
            QDir().mkpath(folder);
            for (const char* song : {"/01 One.wav", "/02 Two.wav"})
                zv::test::writeAll(folder + QString::fromLatin1(song), zv::test::toneWav(44100));
            QImage cover(200, 200, QImage::Format_RGB32);
            cover.fill(spec.color);
            cover.save(folder + QStringLiteral("/folder.jpg"), "JPG", 95);
        }
        // The library's folder, as the library manager stores it.
        gSettings->WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
        gSettings->WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"), root);
    }
    void TearDown() override
    {
        window.reset();
        // By the bytes of the names: Qt leaves a folder whose name is not UTF-8 behind.
        std::error_code error;
        std::filesystem::remove_all(QFile::encodeName(root).toStdString(), error);
    }

    // A new window, shown, its delayed start-up done.
    TFrmImages& open()
    {
        window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        window->Show();
        pumpUntil([this] { return window->FirstShowDone(); });
        return *window;
    }

    // Scans the library's folder through the window's file manager and waits for its merge.
    void scan()
    {
        const int before = window->ScanMerge()->FinishedCount();
        ASSERT_NE(gFileManager->ScanFolder(root, true), nullptr);
        ASSERT_TRUE(pumpUntil([&] { return window->ScanMerge()->FinishedCount() > before; }, 60000));
    }

    QRgb shownAt(const vcl::TRect& rect) const
    {
        return window->Surface().Front().pixel((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
    }

    // Every album the browser says it shows has its folder's colour in the middle of its cover.
    bool coversShowTheirColors() const
    {
        const TAlbumBrowser& browser = *window->AlbumBrowser();
        if (browser.VisibleAlbums.empty())
            return false;
        for (const TAlbum* album : browser.VisibleAlbums)
            if (!nearColor(shownAt(browser.CoverRectOf(album)), folderColor(album)))
                return false;
        return true;
    }

    vcl::ScriptedPrompt prompt;
    QString root;
    std::unique_ptr<TFrmImages> window;
};

TEST_F(FrmImagesTest, CreationPublishesTheWindowAndTheFirstShowEndsTheStartUp)
{
    window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
    EXPECT_EQ(gTheaterForm, window.get());
    EXPECT_EQ(TheaterHost(), window.get());
    EXPECT_EQ(gAppState.load(), 1);
    EXPECT_EQ(gAudioManager.load() != nullptr, true);
    EXPECT_EQ(gFileManager->GetStartDirectoryCount(), 1);
    EXPECT_EQ(window->ClassName(), QStringLiteral("TfrmImages"));
    EXPECT_TRUE(window->RedrawSuppressed);
    EXPECT_FALSE(window->PaintEnabled);
    const QString names[] = {QStringLiteral("Playlist"), QStringLiteral("Preview"),
                             QStringLiteral("Song Preview"), QStringLiteral("Audio CD")};
    for (int deck = 0; deck < 4; ++deck) {
        ASSERT_NE(window->Renderer(TRendererId(deck)), nullptr);
        EXPECT_EQ(window->Renderer(TRendererId(deck))->Name, names[deck]);
    }

    window->Show();
    ASSERT_TRUE(pumpUntil([this] { return window->FirstShowDone(); }));
    EXPECT_TRUE(window->PaintEnabled);
    EXPECT_FALSE(window->RedrawSuppressed);
    // The views were painted into Offscreen and the first paint went to the screen.
    EXPECT_GT(window->Surface().PresentCount(), 0);
    EXPECT_EQ(window->Offscreen.Width(), window->ClientWidth());

    window.reset();
    EXPECT_EQ(gTheaterForm, nullptr);
    EXPECT_EQ(gAppState.load(), 4);
    EXPECT_EQ(gAudioManager.load(), nullptr);
}

TEST_F(FrmImagesTest, ThePaintShowsEachCoverTheBrowserSaysItShowsInItsFoldersColour)
{
    open();
    scan();
    ASSERT_EQ(window->ShownAlbums().Members->Count(), 3);
    const bool shown = pumpUntil([this] { return coversShowTheirColors(); }, 60000);
    if (!shown) {
        window->Surface().Front().save(QStringLiteral("/tmp/w50core_front.png"));
        for (const TAlbum* album : window->AlbumBrowser()->VisibleAlbums) {
            const vcl::TRect r = window->AlbumBrowser()->CoverRectOf(album);
            std::printf("%s %d,%d,%d,%d %08x want %08x\n", qPrintable(album->Folder), r.Left, r.Top, r.Right,
                        r.Bottom, shownAt(r), folderColor(album));
        }
    }
    EXPECT_TRUE(shown);
    // In the order of the shown list, all three.
    const TAlbumBrowser& browser = *window->AlbumBrowser();
    ASSERT_EQ(browser.VisibleAlbums.size(), 3u);
    for (std::size_t i = 0; i < browser.VisibleAlbums.size(); ++i)
        EXPECT_EQ(browser.VisibleAlbums[i], window->ShownAlbums().Members->GetAlbum(int(i)));
}

TEST_F(FrmImagesTest, ACoverClickShowsItsAlbumAndPlayPlaysItsFirstSongIntoTheSnapshot)
{
    open();
    scan();
    ASSERT_TRUE(pumpUntil([this] { return !window->AlbumBrowser()->VisibleAlbums.empty(); }));
    TAlbum* first = window->AlbumBrowser()->VisibleAlbums.front();
    const vcl::TRect cover = window->AlbumBrowser()->CoverRectOf(first);
    gElemManager->MouseDown(vcl::TPoint((cover.Left + cover.Right) / 2, (cover.Top + cover.Bottom) / 2));
    TCompilationRenderer& artist = *window->Renderer(TRendererId::Preview);
    ASSERT_TRUE(artist.ContainsAlbum(first));

    window->Play();
    ASSERT_TRUE(pumpUntil([&] { return gAudioManager.load()->IsPlaying(); }, 30000));
    TSong* playing = gAudioManager.load()->GetPlayingSong();
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->Album, first);
    EXPECT_TRUE(pumpUntil([&] { return gNowPlaying.Text(TCommandRecord::kSongTitle) == playing->Title(); }));
}

TEST_F(FrmImagesTest, TheSettingsAreWrittenOnCloseAndReadByTheNextWindow)
{
    open();
    window->Settings().Gui.SearchSongs = false;
    window->Settings().Lyrics.Transparency = 41;
    // Within the maxi window's limits on the offscreen screen of 800 x 600.
    window->SetBounds(40, 30, 820, 620);
    window->Close();
    window.reset();

    open();
    EXPECT_FALSE(window->Settings().Gui.SearchSongs);
    EXPECT_EQ(window->Settings().Lyrics.Transparency, 41);
    EXPECT_EQ(window->Settings().DisplayModes.Maxi.size(), QSize(820, 620));
    EXPECT_EQ(window->Width(), 820);
}

TEST_F(FrmImagesTest, TheNextWindowStartsFromTheAlbumCacheWithoutAScan)
{
    open();
    scan();
    window.reset();
    ASSERT_TRUE(QFile::exists(TAlbumDiskCache::DefaultPath()));

    open();
    EXPECT_FALSE(gFileManager->IsScanning());
    ASSERT_EQ(window->ShownAlbums().Members->Count(), 3);
    EXPECT_TRUE(pumpUntil([this] { return coversShowTheirColors(); }, 60000));
}

TEST_F(FrmImagesTest, AnAlbumCopiedIntoTheLibraryWhileTheWindowRunsJoinsTheShownList)
{
    open();
    scan();
    ASSERT_EQ(window->ShownAlbums().Members->Count(), 3);
    // The disk monitors' events reach the album-list upkeep through the window.
    const QString folder = root + QStringLiteral("/Violet - Fourth");
    QDir().mkpath(folder);
    zv::test::writeAll(folder + QStringLiteral("/01 One.wav"), zv::test::toneWav(44100));
    ASSERT_TRUE(pumpUntil([this] { return window->ShownAlbums().Members->Count() == 4; }, 60000));
    EXPECT_TRUE(pumpUntil([this] { return window->AlbumBrowser()->VisibleAlbums.size() == 4; }));
}

TEST_F(FrmImagesTest, TakeOutAndBatchProcessingOpenTheirWindowsOnTheTheatersAlbums)
{
    open();
    scan();
    ASSERT_TRUE(pumpUntil([this] { return window->ShownAlbums().Members->Count() == 3; }));
    TAlbum* first = window->ShownAlbums().Members->GetAlbum(0);
    ASSERT_EQ(first->Songs->Count(), 2);

    // "Take Out..." on a cover: the album's songs; on a song row: that song alone.
    TPopupContext cover;
    cover.PopupAlbum = first;
    cover.PopupKind = popup_kind::kAlbum | popup_kind::kBrowserAlbum;
    window->mnToGoClick(cover);
    TfrmToGo* toGo = ExistingToGoForm();
    ASSERT_NE(toGo, nullptr);
    EXPECT_TRUE(toGo->Showing());
    TPopupContext row;
    row.PopupAlbum = first;
    row.PopupSong = first->Songs->GetSong(1);
    row.PopupKind = popup_kind::kSong;
    window->mnToGoClick(row);
    ASSERT_EQ(toGo->Model().JobCount(), 2);
    EXPECT_EQ(toGo->lbJobs->Items(),
              (QStringList {QStringLiteral("P: ") + first->Title,
                            QStringLiteral("P: ") + first->Artist + QStringLiteral(" - ")
                                + row.PopupSong->Title()}));
    // Each job copies the album's picture too, before its first song.
    const QString picture = first->Folder + QStringLiteral("/folder.jpg");
    EXPECT_EQ(toGo->Model().Job(0)->Sources.Count(), 3);
    ASSERT_EQ(toGo->Model().Job(1)->Sources.Count(), 2);
    EXPECT_EQ(toGo->Model().Job(1)->Sources.Get(0), picture);
    EXPECT_EQ(toGo->Model().Job(1)->Sources.Get(1), row.PopupSong->FullPath());
    window->mnToGoClick(TPopupContext());
    EXPECT_EQ(toGo->Model().JobCount(), 2) << "nothing to take out adds no job";

    // The top menu's to-go command shows the window again, centred on the theater.
    toGo->Hide();
    window->ShowToGoWindow();
    EXPECT_TRUE(toGo->Showing());
    EXPECT_EQ(toGo->Left(), window->Left() + (window->Width() - toGo->Width()) / 2);
    EXPECT_EQ(toGo->Top(), window->Top() + (window->Height() - toGo->Height()) / 2);

    // "Batch Process Files...": "Add from Album Browser" lists the browser's albums' songs.
    window->mnFilesBatchProcessClick();
    TfBatchProcessing* batch = window->Parts().BatchWindow();
    ASSERT_NE(batch, nullptr);
    EXPECT_TRUE(batch->Showing());
    batch->btnAddFromBrowser->Click();
    EXPECT_EQ(batch->RowCount(), 6);

    // The theater's close closes and frees both.
    window->FormClose();
    EXPECT_EQ(ExistingToGoForm(), nullptr);
    EXPECT_EQ(window->Parts().BatchWindow(), nullptr);
}

TEST_F(FrmImagesTest, QuitZorvaneRunsTheClosingSequenceOnce)
{
    open();
    zv::test::LogCapture log;
    win::PostMessage(window->Handle(), gWmQuit, 0, 0);
    win::PostMessage(window->Handle(), gWmQuit, 0, 0);
    ASSERT_TRUE(pumpUntil([] { return gAppState.load() == 2; }));
    pumpUntil([] { return false; }, 200);
    EXPECT_EQ(log.takeLines().filter(QStringLiteral("FormClose")).size(), 1);
    EXPECT_FALSE(window->Widget()->isVisible());
}

// A new user who quits before the first-run wizard has opened never meets it during the close:
// the wizard's nested run would otherwise start in the middle of the closing sequence, on parts
// the close has already stopped or saved. The marker stays unset, so the next start opens it.
TEST_F(FrmImagesTest, AQuitBeforeTheWizardOpensLeavesItForTheNextStart)
{
    gSettings->WriteSectionInteger(QString::fromLatin1(TFirstRun::kSection),
                                   QString::fromLatin1(TFirstRun::kKey), 0);
    open();
    const vcl::TTimer& hello = *window->Parts().FirstRun()->tmHello;
    ASSERT_TRUE(hello.Enabled()) << "the wizard is due a second after the start";
    ASSERT_FALSE(AskedForTheWizard(prompt));
    window->QuitZorvane();
    ASSERT_EQ(gAppState.load(), 2);
    // The wizard's timer either fires (and asks for the wizard) or is off.
    ASSERT_TRUE(pumpUntil([&] { return AskedForTheWizard(prompt) || !hello.Enabled(); }));
    EXPECT_FALSE(AskedForTheWizard(prompt));
    EXPECT_FALSE(window->Parts().FirstRun()->HasRun());
}

TEST(ClosingSteps, AFailingStepIsLoggedByNameAndTheNextStepsRun)
{
    zv::test::LogCapture log;
    QStringList ran;
    EXPECT_FALSE(RunClosingStep(QStringLiteral("charts"), [] { throw std::runtime_error("disk full"); }));
    EXPECT_TRUE(RunClosingStep(QStringLiteral("settings"), [&] { ran << QStringLiteral("settings"); }));
    EXPECT_FALSE(RunClosingStep(QStringLiteral("cache"), [] { throw 3; }));
    EXPECT_EQ(ran, QStringList {QStringLiteral("settings")});
    const QStringList lines = log.takeLines().filter(QStringLiteral("Exception in FormClose: "));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Exception in FormClose: charts: disk full")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("Exception in FormClose: cache")));
}

}  // namespace

namespace {

// The mini player: the same window in display mode 1, without a library or an album browser,
// taking only whole snapshots.
TEST_F(FrmImagesTest, TheMiniPlayerShowsThePlayBarAndTakesOnlyWholeSnapshots)
{
    auto mini = std::make_unique<TfrmMiniPlayer>(QStringList {QStringLiteral("/MiniPlayer")});
    EXPECT_EQ(mini->ClassName(), QStringLiteral("TfrmMiniPlayer"));
    EXPECT_EQ(mini->DisplayMode(), 1);
    EXPECT_EQ(mini->AlbumBrowser(), nullptr);
    EXPECT_EQ(mini->Renderer(TRendererId::Playlist), nullptr);
    mini->Show();
    ASSERT_TRUE(pumpUntil([&] { return mini->FirstShowDone(); }));
    EXPECT_TRUE(mini->PaintEnabled);

    TCommandRecord snapshot;
    snapshot.SetText(TCommandRecord::kSongTitle, QStringLiteral("From the theater"));
    for (const auto& [size, taken] :
         {std::pair {TCommandRecord::kSize, 1}, std::pair {15000, 0}, std::pair {20000, 0}}) {
        QByteArray bytes(size, '\0');
        std::memcpy(bytes.data(), snapshot.data(), std::size_t(std::min(size, TCommandRecord::kSize)));
        win::COPYDATASTRUCT data {0, std::uint32_t(bytes.size()), bytes.data()};
        EXPECT_EQ(win::SendMessage(mini->Handle(), win::WM_COPYDATA, 0, reinterpret_cast<win::LPARAM>(&data)),
                  taken)
            << size;
    }
    EXPECT_EQ(gNowPlaying.Text(TCommandRecord::kSongTitle), QStringLiteral("From the theater"));
    mini.reset();
    EXPECT_EQ(gAppState.load(), 4);
}

}  // namespace

namespace {

// The window and its engine on the stepped sound device: the test steps the output itself.
class FrmImagesGaplessTest : public FrmImagesTest {
protected:
    static constexpr int kBlock = 512;
    static constexpr int kSongFrames = 6 * 44100;

    void SetUp() override
    {
        FrmImagesTest::SetUp();
        gSilentOutput = false;
        // An earlier window of this process left its output open.
        bass::BASS_Free();
        bass::UseSteppedOutput(true);
        ASSERT_TRUE(bass::BASS_Init(bass::BASS_DEVICE_NOSOUND, 44100, 0, nullptr, nullptr));
        ASSERT_TRUE(bass::BASS_SetConfig(bass::BASS_CONFIG_UPDATEPERIOD, 0));
    }
    void TearDown() override
    {
        FrmImagesTest::TearDown();
        bass::BASS_Free();
        bass::UseSteppedOutput(false);
    }
    template <typename Pred>
    bool stepUntil(Pred done, int limitFrames)
    {
        for (int frames = 0; frames < limitFrames && !done(); frames += kBlock) {
            bass::BASS_Update();
            bass::StepOutput(kBlock);
            QCoreApplication::processEvents();
        }
        return done();
    }
};

// One continuous sawtooth cut into three songs: any gap or jump at a join shows in the bytes.
QByteArray continuousTone(int frames)
{
    QByteArray samples;
    samples.reserve(frames * 4);
    for (int i = 0; i < frames; ++i) {
        const auto value = std::int16_t((i % 400) * 80 - 16000);
        samples.append(reinterpret_cast<const char*>(&value), 2);
        samples.append(reinterpret_cast<const char*>(&value), 2);
    }
    return samples;
}

TEST_F(FrmImagesGaplessTest, AnAlbumCutFromOneToneIsPlayedWithoutAGapAndEachJoinReportsTenFiveOne)
{
    const QString folder = root + QStringLiteral("/Cut - Tone");
    QDir().mkpath(folder);
    const QByteArray tone = continuousTone(3 * kSongFrames);
    const int songBytes = kSongFrames * 4;
    for (int i = 0; i < 3; ++i)
        zv::test::writeAll(folder + QStringLiteral("/0%1 Part.wav").arg(i + 1),
                           zv::test::wavBytes({}, tone.mid(i * songBytes, songBytes)));
    open();
    scan();
    TAlbum* album = nullptr;
    for (int i = 0; i < window->ShownAlbums().Members->Count(); ++i)
        if (window->ShownAlbums().Members->GetAlbum(i)->Folder == folder)
            album = window->ShownAlbums().Members->GetAlbum(i);
    ASSERT_NE(album, nullptr);

    TAudioManager& engine = *gAudioManager.load();
    std::vector<int> codes;
    const TPlayStateChangeEvent windowHandler = engine.OnPlayStateChange;
    engine.OnPlayStateChange = [&](TAudioManager* sender, int deck, int flags, int code, TSongInPlay* song) {
        if (deck == 1 && code != kPlayStatePosition)
            codes.push_back(code);
        windowHandler(sender, deck, flags, code, song);
    };
    QByteArray tapped;
    std::mutex tapLock;
    engine.GetDeck(1)->SetOutputTap([&](const bass::BASS_CHANNELINFO&, const void* data, bass::DWORD bytes) {
        std::lock_guard guard(tapLock);
        tapped.append(static_cast<const char*>(data), int(bytes));
    });
    // The artist panel repeats its album unless the user switches repeat off.
    window->Renderer(TRendererId::Preview)->RepeatAll = false;
    window->PreviewAlbum(nullptr, album, -1);
    window->Play();
    const bool ended = stepUntil([&] { return std::count(codes.begin(), codes.end(), kPlayStateEnded) > 0; },
                                 4 * kSongFrames);
    ASSERT_TRUE(ended) << ::testing::PrintToString(codes) << " tapped " << tapped.size();
    engine.GetDeck(1)->SetOutputTap({});
    engine.OnPlayStateChange = windowHandler;

    std::lock_guard guard(tapLock);
    // What the deck sent up to the end is the tone, whole; after it the panel only gets its first
    // song ready again, paused.
    ASSERT_GE(tapped.size(), tone.size());
    EXPECT_TRUE(tapped.left(tone.size()) == tone);
    EXPECT_FALSE(engine.IsPlaying());
    // Each join: switching, the new length, playing; nothing stops before the last song ends.
    std::vector<std::vector<int>> joins;
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == kPlayStateSwitching)
            joins.emplace_back(codes.begin() + std::ptrdiff_t(i),
                               codes.begin() + std::ptrdiff_t(std::min(i + 3, codes.size())));
    const std::vector<int> join {kPlayStateSwitching, kPlayStateLength, kPlayStatePlaying};
    EXPECT_EQ(joins, (std::vector<std::vector<int>> {join, join}));
    const auto end = std::find(codes.begin(), codes.end(), kPlayStateEnded);
    EXPECT_EQ(std::count(codes.begin(), end, kPlayStateStopped), 0) << ::testing::PrintToString(codes);
    EXPECT_EQ(std::count(codes.begin(), end, kPlayStatePaused), 1) << ::testing::PrintToString(codes);
}

}  // namespace

namespace {

// The main picture, its lyrics overlay and the full-screen view on the real window: what the
// box shows against the album the engine says plays.
class FrmImagesPictureTest : public FrmImagesTest {
protected:
    void SetUp() override
    {
        FrmImagesTest::SetUp();
        // An earlier window may have saved the overlay switched on.
        gSettings->WriteSectionBool(QStringLiteral("Lyrics"), QStringLiteral("DisplayLyrics"), false);
        // Songs long enough to still play when a slow machine has faded the picture in or
        // answered a string of the desktop player's commands (a minute, small at 8 kHz).
        for (const ColoredAlbum& spec : kColoredAlbums)
            zv::test::writeAll(root + QLatin1Char('/') + QString::fromLatin1(spec.folder)
                                   + QStringLiteral("/01 One.wav"),
                               zv::test::toneWav(60 * 8000, {8000, 1, 8}));
    }
    // Plays the first album of the browser and answers it.
    TAlbum* playFirstAlbum()
    {
        open();
        scan();
        EXPECT_TRUE(pumpUntil([this] { return !window->AlbumBrowser()->VisibleAlbums.empty(); }));
        TAlbum* album = window->AlbumBrowser()->VisibleAlbums.front();
        window->PreviewAlbum(nullptr, album, -1);
        window->Play();
        EXPECT_TRUE(pumpUntil([] { return gAudioManager.load()->IsPlaying(); }, 30000));
        return album;
    }
    QRgb boxPixel(int dx, int dy) const
    {
        const vcl::TRect box = window->Layout().MainImageRect;
        return window->Surface().Front().pixel((box.Left + box.Right) / 2 + dx,
                                               (box.Top + box.Bottom) / 2 + dy);
    }
    bool boxShows(const TAlbum* album) const
    {
        return nearColor(boxPixel(0, 0), folderColor(album))
            && nearColor(boxPixel(-40, -40), folderColor(album));
    }
    std::unique_ptr<TLyricsRequest> lyricsFor(TSong* song, const QString& text)
    {
        auto request = std::make_unique<TLyricsRequest>();
        request->Info = TLyricsSearchInfo::CreateForTrack(song, *song->Tag, false, true);
        request->Info->ResultText = text;
        request->SearchedWeb = true;
        return request;
    }
};

TEST_F(FrmImagesPictureTest, TheBoxShowsTheCoverOfTheAlbumThatPlaysAndFollowsTheNextOne)
{
    playFirstAlbum();
    TAudioManager& engine = *gAudioManager.load();
    const bool shown = pumpUntil([&] { return boxShows(engine.GetLatestAlbum()); }, 30000);
    if (!shown)
        window->Surface().Front().save(QStringLiteral("/tmp/w51pic_front.png"));
    ASSERT_TRUE(shown);
    // Once the fade is over no frame is left in flight.
    EXPECT_TRUE(
        pumpUntil([this] { return window->Parts().MainPictureBox()->Shared().FramesInFlight.load() == 0; }));

    // Another album plays: the box fades to its cover.
    TAlbum* next = window->AlbumBrowser()->VisibleAlbums.back();
    ASSERT_NE(next, engine.GetLatestAlbum());
    window->PreviewAlbum(nullptr, next, -1);
    window->Play();
    ASSERT_TRUE(pumpUntil([&] { return engine.GetLatestAlbum() == next; }, 30000));
    EXPECT_TRUE(pumpUntil([&] { return boxShows(next); }, 30000));
}

// The background media keys wait for the window's first frame: the hook module (with its session
// bus) takes the desktop player's name only once the window has drawn, never during its show.
TEST_F(FrmImagesTest, TheMediaKeyHookStartsAfterTheFirstFrame)
{
    zv::test::HookOnBus hook;
    ZV_REQUIRE_TOOL(hook.Start(), hook.Why().toStdString());
    window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
    window->Show();
    ASSERT_TRUE(window->FirstShowDone());
    EXPECT_FALSE(hook.NameOwned());
    EXPECT_TRUE(pumpUntil([&] { return hook.NameOwned(); }, 30000));
    EXPECT_GT(window->Surface().PresentCount(), 0);
}

// A desktop's media key while another program has the focus: the hook module publishes what
// the theater plays, and the player's Next plays the next song through the window's media keys.
TEST_F(FrmImagesPictureTest, TheDesktopsNextThroughTheHookModulePlaysTheNextSongAndItIsPublished)
{
    zv::test::HookOnBus hook;
    ZV_REQUIRE_TOOL(hook.Start(), hook.Why().toStdString());
    for (const ColoredAlbum& spec : kColoredAlbums)
        zv::test::writeAll(root + QLatin1Char('/') + QString::fromLatin1(spec.folder)
                               + QStringLiteral("/02 Two.wav"),
                           zv::test::toneWav(20 * 44100));
    ASSERT_NE(playFirstAlbum(), nullptr);
    TAudioManager& engine = *gAudioManager.load();
    // Each look is a dbus-send of its own: a loaded machine gets a minute.
    const auto published = [&](const QString& title) {
        return pumpUntil(
            [&] {
                return hook.Property(QStringLiteral("PlaybackStatus")).contains(QStringLiteral("\"Playing\""))
                    && hook.Property(QStringLiteral("Metadata"))
                           .contains(QLatin1Char('"') + title + QLatin1Char('"'));
            },
            60000);
    };
    ASSERT_EQ(engine.GetPlayingSong()->Title(), QStringLiteral("One"));
    EXPECT_TRUE(published(QStringLiteral("One"))) << hook.Property(QStringLiteral("Metadata")).toStdString();

    ASSERT_FALSE(hook.Call(QStringLiteral("Next")).isNull());
    EXPECT_TRUE(pumpUntil([&] {
        const TSong* song = engine.GetPlayingSong();
        return song && song->Title() == QStringLiteral("Two");
    }));
    EXPECT_TRUE(published(QStringLiteral("Two")));
}

// The desktop's player over the real window: what it reads is what plays (the status, the
// Can* flags, the song's file, cover and track number); its seeks move the song in play, and its
// pause, play/pause, stop and play act as the play bar does: a pause pauses the deck once its fade
// is over, and neither a resume nor a play while playing starts the song over.
TEST_F(FrmImagesPictureTest, TheDesktopsPlayerReportsWhatPlaysAndSeeksPausesAndResumesIt)
{
    zv::test::HookOnBus hook;
    ZV_REQUIRE_TOOL(hook.Start(), hook.Why().toStdString());
    TAlbum* album = playFirstAlbum();
    ASSERT_NE(album, nullptr);
    TAudioManager& engine = *gAudioManager.load();
    TSong* song = engine.GetPlayingSong();
    ASSERT_NE(song, nullptr);
    const auto has = [&](const QString& property, const QString& text) {
        return hook.Property(property).contains(text);
    };
    // Each look is a dbus-send of its own: a loaded machine gets a minute.
    const auto shows = [&](const QString& property, const QString& text) {
        return pumpUntil([&] { return has(property, text); }, 60000);
    };
    const auto url = [](const QString& path) {
        return QLatin1Char('"') + QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QLatin1Char('"');
    };
    EXPECT_TRUE(shows(QStringLiteral("PlaybackStatus"), QStringLiteral("\"Playing\"")));
    EXPECT_TRUE(shows(QStringLiteral("Metadata"), url(song->FullPath())));
    EXPECT_TRUE(has(QStringLiteral("Metadata"), url(album->Folder + QStringLiteral("/folder.jpg"))))
        << hook.Property(QStringLiteral("Metadata")).toStdString();
    EXPECT_EQ(has(QStringLiteral("Metadata"), QStringLiteral("xesam:trackNumber")), song->TrackNumber() > 0);
    EXPECT_TRUE(has(QStringLiteral("CanPause"), QStringLiteral("boolean true")));
    EXPECT_TRUE(has(QStringLiteral("CanSeek"), QStringLiteral("boolean true")));

    TAudioDevice& deck = *engine.GetCurrentDeck();
    const auto send = [&](const QString& method, const QStringList& arguments) {
        QStringList all {QStringLiteral("--dest=") + QLatin1StringView(zv::test::HookOnBus::kName),
                         QStringLiteral("/org/mpris/MediaPlayer2"),
                         QStringLiteral("org.mpris.MediaPlayer2.Player.") + method};
        return !hook.Bus().Send(all + arguments).isNull();
    };
    const auto near = [&](double from, double to) {
        return pumpUntil([&] { return deck.GetPositionExact() >= from && deck.GetPositionExact() <= to; },
                         30000);
    };
    // SetPosition names the song by the track id the metadata gives.
    const QString metadata = hook.Property(QStringLiteral("Metadata"));
    const qsizetype at = metadata.indexOf(QStringLiteral("/org/zorvane/song/"));
    ASSERT_GE(at, 0) << metadata.toStdString();
    const QString trackId = metadata.mid(at, metadata.indexOf(QLatin1Char('"'), at) - at);
    ASSERT_TRUE(send(QStringLiteral("SetPosition"),
                     {QStringLiteral("objpath:") + trackId, QStringLiteral("int64:4000000")}));
    EXPECT_TRUE(near(3.9, 6.0)) << deck.GetPositionExact();
    ASSERT_TRUE(send(QStringLiteral("Seek"), {QStringLiteral("int64:4000000")}));
    EXPECT_TRUE(near(7.0, 11.0)) << deck.GetPositionExact();

    // The keys swallow a command that comes within their gap of the one before, as a key's
    // repeat: each command waits until the one before was taken and the gap is over.
    TMediaKeys& keys = *window->Parts().MediaKeys();
    QElapsedTimer sinceTaken;
    const auto command = [&](const char* method, int code) {
        if (sinceTaken.isValid())
            pumpUntil([&] { return sinceTaken.elapsed() > TMediaKeys::kGapMs + 50; });
        keys.tmAppCommand->Tag = 0;
        if (!send(QString::fromLatin1(method), {}))
            return false;
        const bool taken
            = pumpUntil([&] { return keys.tmAppCommand->Tag == code && !keys.tmAppCommand->Enabled(); });
        sinceTaken.start();
        return taken;
    };

    // Play while the song plays: it goes on where it is.
    double before = deck.GetPositionExact();
    ASSERT_TRUE(command("Play", 46));
    EXPECT_GE(deck.GetPositionExact(), before) << "the song started over";
    EXPECT_TRUE(near(before + 0.3, 60.0));

    struct Step {
        const char* method;
        int code;  // the application command the hook posts
        bool pauses;  // else the song goes on
    };
    // The stop key pauses while "MMStopAsPause" is on (the default).
    const Step steps[] = {{"Pause", 47, true}, {"PlayPause", 14, false}, {"PlayPause", 14, true},
                          {"Play", 46, false}, {"Stop", 13, true},       {"PlayPause", 14, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.method);
        before = deck.GetPositionExact();
        ASSERT_TRUE(command(step.method, step.code));
        if (step.pauses) {
            // Paused once the fade is over, and still where the fade left it.
            EXPECT_TRUE(pumpUntil([&] { return engine.IsPaused(); }, 30000));
            EXPECT_TRUE(shows(QStringLiteral("PlaybackStatus"), QStringLiteral("\"Paused\"")));
            EXPECT_TRUE(has(QStringLiteral("CanPause"), QStringLiteral("boolean false")));
            EXPECT_GE(deck.GetPositionExact(), before);
        } else {
            // On from where it paused.
            EXPECT_TRUE(near(before + 0.3, 60.0)) << before << " " << deck.GetPositionExact();
            EXPECT_TRUE(shows(QStringLiteral("PlaybackStatus"), QStringLiteral("\"Playing\"")));
            EXPECT_TRUE(has(QStringLiteral("CanPause"), QStringLiteral("boolean true")));
        }
    }
}

TEST_F(FrmImagesPictureTest, ALyricsResultForThePlayingSongReachesTheOverlayAndDarkensTheBox)
{
    TAlbum* album = playFirstAlbum();
    ASSERT_TRUE(pumpUntil([&] { return boxShows(album); }, 30000));
    TSong* song = gAudioManager.load()->GetLatestSong();
    ASSERT_NE(song, nullptr);
    TMainPicturePainter& painter = *window->Parts().MainPicturePainter();
    painter.ShowLyrics = true;

    ASSERT_TRUE(win::PostOwnedMessage(window->Handle(), kResultMessage, kLyricsResultKind,
                                      lyricsFor(song, QStringLiteral("First line\nSecond line"))));
    ASSERT_TRUE(pumpUntil([&] { return painter.Overlay.Lines().size() == 2; }));
    QStringList stored;
    gLyricsStore->GetLyricsLines(*song->Tag, stored, false);
    EXPECT_EQ(painter.Overlay.Lines(), stored);
    EXPECT_EQ(stored.value(1), QStringLiteral("Second line"));
    EXPECT_EQ(song->LyricsState, 3);
    // With the overlay on, the whole box lies under the darkness of the lyrics options.
    const QRgb cover = folderColor(album);
    const double keep = 1.0 - (255 - window->Settings().Lyrics.Transparency) / 255.0;
    const QRgb darkened = qRgb(int(qRed(cover) * keep), int(qGreen(cover) * keep), int(qBlue(cover) * keep));
    EXPECT_TRUE(pumpUntil([&] { return nearColor(boxPixel(-60, -60), darkened); }, 10000))
        << std::hex << boxPixel(-60, -60) << " want " << darkened;
}

// "Automatically compensate for background brightness" on the lyrics page: the overlay's
// darkness over the cover is scaled by the cover's brightness / 156, so the amber cover
// (brightness 127) lies under less darkness than the option's own.
TEST_F(FrmImagesPictureTest, TheBrightnessCompensationScalesTheOverlaysDarknessByTheCoversBrightness)
{
    TAlbum* album = playFirstAlbum();
    ASSERT_TRUE(pumpUntil([&] { return boxShows(album); }, 30000));
    TSong* song = gAudioManager.load()->GetLatestSong();
    ASSERT_NE(song, nullptr);
    vcl::TCheckBox* adjust = window->Parts().LyricsPage()->cbLyricsRenderBrightnessAdjust;
    adjust->Box()->click();
    ASSERT_TRUE(window->Settings().Lyrics.LyricsRenderBrightnessAdjust);
    TMainPicturePainter& painter = *window->Parts().MainPicturePainter();
    painter.ShowLyrics = true;
    ASSERT_TRUE(win::PostOwnedMessage(window->Handle(), kResultMessage, kLyricsResultKind,
                                      lyricsFor(song, QStringLiteral("A line\nAnother line"))));
    ASSERT_TRUE(pumpUntil([&] { return painter.Overlay.Lines().size() == 2; }));

    const QRgb cover = folderColor(album);
    const int brightness = int(std::lround((qRed(cover) + qGreen(cover) + qBlue(cover)) / 3.0));
    const double factor = brightness / 156.0;
    const int plain = 255 - window->Settings().Lyrics.Transparency;
    const int darkness = std::clamp(int(plain * factor), 0, 255);
    ASSERT_LT(darkness, plain - 20) << "the cover is darker than 156: less darkness";
    const auto darkened = [&](int d) {
        const double keep = 1.0 - d / 255.0;
        return qRgb(int(qRed(cover) * keep), int(qGreen(cover) * keep), int(qBlue(cover) * keep));
    };
    EXPECT_TRUE(pumpUntil([&] { return nearColor(boxPixel(-60, -60), darkened(darkness)); }, 10000))
        << std::hex << boxPixel(-60, -60) << " want " << darkened(darkness);
    EXPECT_FALSE(nearColor(boxPixel(-60, -60), darkened(plain)));
    EXPECT_DOUBLE_EQ(window->Parts().MainPictureBox()->Shared().BrightnessFactor.load(), factor);

    // Off again: the option's own darkness.
    adjust->Box()->click();
    EXPECT_TRUE(pumpUntil([&] { return nearColor(boxPixel(-60, -60), darkened(plain)); }, 10000))
        << std::hex << boxPixel(-60, -60) << " want " << darkened(plain);
    EXPECT_DOUBLE_EQ(window->Parts().MainPictureBox()->Shared().BrightnessFactor.load(), 1.0);
}

TEST_F(FrmImagesPictureTest, ALyricsResultArrivingWhileTheWindowClosesIsFreedUnapplied)
{
    playFirstAlbum();
    TSong* song = gAudioManager.load()->GetLatestSong();
    ASSERT_NE(song, nullptr);
    const int state = song->LyricsState;
    ASSERT_TRUE(win::PostOwnedMessage(window->Handle(), kResultMessage, kLyricsResultKind,
                                      lyricsFor(song, QStringLiteral("Never shown"))));
    window->FormClose();
    pumpUntil([] { return false; }, 200);
    EXPECT_EQ(song->LyricsState, state);
    QStringList stored;
    gLyricsStore->GetLyricsLines(*song->Tag, stored, false);
    EXPECT_FALSE(stored.contains(QStringLiteral("Never shown")));
    // A second one still queued when the window goes is freed with it (the sanitizer build's
    // leak check watches both).
    ASSERT_TRUE(win::PostOwnedMessage(window->Handle(), kResultMessage, kLyricsResultKind,
                                      lyricsFor(song, QStringLiteral("Never shown either"))));
    window.reset();
}

// The picture items of the album menu on the shown cover: a right click on the box offers
// "Rename" and, under "Open With", the desktop's programs for a JPEG picture; a program gets the
// shown file as its one argument, and "Back" renames the file after the album.
TEST_F(FrmImagesPictureTest, TheMenuOfTheShownCoverOpensItWithADesktopProgramAndRenamesIt)
{
    // A desktop program for JPEG pictures that notes the file it was given.
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    ASSERT_FALSE(dataHome.isEmpty());
    const QString noted = zv::test::TempEnv::root() + QStringLiteral("/opened-picture.txt");
    const QString script = zv::test::TempEnv::root() + QStringLiteral("/note-picture.sh");
    QFile::remove(noted);
    zv::test::writeAll(script, "#!/bin/sh\nprintf '%s' \"$1\" > '" + noted.toUtf8() + "'\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(dataHome + QStringLiteral("/applications"));
    zv::test::writeAll(dataHome + QStringLiteral("/applications/zv-note-picture.desktop"),
                       "[Desktop Entry]\nType=Application\nName=Picture Noter\nExec=" + script.toUtf8()
                           + " %f\nMimeType=image/jpeg;\n");

    TAlbum* album = playFirstAlbum();
    ASSERT_TRUE(pumpUntil([&] { return boxShows(album); }, 30000));
    ASSERT_TRUE(pumpUntil([this] { return window->Parts().MainPictureBox()->LinkElems() != nullptr; }));
    const QString folder = QFileInfo(album->Songs->GetSong(0)->FullPath()).absolutePath();
    const QString cover = folder + QStringLiteral("/folder.jpg");
    const vcl::TRect box = window->Layout().MainImageRect;
    vcl::FakeInputState input;
    vcl::InputPump pump {input};
    // As long as the box has only the placeholder, its region has no menu: right-click until
    // the album menu comes.
    const auto menuAsked
        = [this] { return !prompt.Asked().empty() && prompt.Asked().back().kind == QStringLiteral("popup"); };
    ASSERT_TRUE(pumpUntil([&] {
        if (!menuAsked())
            pump.Click(&window->Surface(),
                       vcl::TPoint((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2), vcl::mbRight);
        return menuAsked();
    }));
    ASSERT_EQ(prompt.Asked().back().text, window->mnAlbumPopup()->Name);
    vcl::TMenuItem* menu = window->mnAlbumPopup()->Items();
    EXPECT_TRUE(menu->FindByName(QStringLiteral("mnImageRename"))->Visible());
    vcl::TMenuItem* openWith = menu->FindByName(QStringLiteral("mnImageOpenWith"));
    ASSERT_NE(openWith, nullptr);
    EXPECT_TRUE(openWith->Visible());
    vcl::TMenuItem* noter = nullptr;
    for (int i = 0; i < openWith->Count(); ++i)
        if (openWith->Items(i)->Caption() == QStringLiteral("Picture Noter"))
            noter = openWith->Items(i);
    ASSERT_NE(noter, nullptr);
    noter->Click();
    EXPECT_TRUE(pumpUntil([&] { return QFile::exists(noted) && zv::test::readFile(noted) == cover.toUtf8(); },
                          30000));

    menu->FindByName(QStringLiteral("mnImageIsBack"))->Click();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Back-%1-%2.jpg").arg(album->Artist, album->Title)))
        << QDir(folder).entryList().join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(QFile::exists(cover));
}

TEST_F(FrmImagesPictureTest, AClickOnThePictureOpensTheFullScreenViewAndAnotherClickClosesIt)
{
    TAlbum* album = playFirstAlbum();
    ASSERT_TRUE(pumpUntil([&] { return boxShows(album); }, 30000));
    ASSERT_TRUE(pumpUntil([this] { return window->Parts().MainPictureBox()->LinkElems() != nullptr; }));
    const vcl::TRect box = window->Layout().MainImageRect;
    TMainPicturePainter& painter = *window->Parts().MainPicturePainter();
    // A click that lands while the box still has only the placeholder opens nothing: click until
    // the view is open (one click more would close it again).
    ASSERT_TRUE(pumpUntil([&] {
        if (!painter.IsFullScreenPic())
            gElemManager->MouseDown(vcl::TPoint((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2));
        return painter.IsFullScreenPic();
    }));
    // The picture in the middle of the window, over the dimmed window.
    const QRect picture = painter.FullScreen.PictureRect();
    const QImage& front = window->Surface().Front();
    EXPECT_TRUE(nearColor(front.pixel(picture.center()), folderColor(album)));
    EXPECT_LE(std::abs(picture.center().x() - window->ClientWidth() / 2), 1);
    EXPECT_LE(std::abs(picture.center().y() - window->ClientHeight() / 2), 1);
    const QRgb corner = front.pixel(2, 2);
    const QRgb dimmed = window->Offscreen.Image().pixel(2, 2);
    EXPECT_EQ(corner, dimmed);

    gElemManager->MouseDown(vcl::TPoint(2, 2));
    EXPECT_FALSE(painter.IsFullScreenPic());
    EXPECT_TRUE(pumpUntil([&] { return boxShows(album); }, 30000));
}

// Pixels of the full-screen view's text: light grey both in green and blue, which none of the
// albums' darkened colours is.
bool textPixel(QRgb p)
{
    return qGreen(p) > 110 && qBlue(p) > 110;
}

TEST_F(FrmImagesPictureTest, TheFullScreenViewDrawsTheLyricsOverItsPictureWhereTheLayoutPutsTheirLines)
{
    TAlbum* album = playFirstAlbum();
    ASSERT_TRUE(pumpUntil([&] { return boxShows(album); }, 30000));
    TSong* song = gAudioManager.load()->GetLatestSong();
    ASSERT_NE(song, nullptr);
    TMainPicturePainter& painter = *window->Parts().MainPicturePainter();
    ASSERT_TRUE(win::PostOwnedMessage(window->Handle(), kResultMessage, kLyricsResultKind,
                                      lyricsFor(song, QStringLiteral("HELLO HOLLOW HILL\nWOODEN WHEEL"))));
    ASSERT_TRUE(pumpUntil([&] { return painter.Overlay.Lines().size() == 2; }));
    const QRgb cover = folderColor(album);
    const QImage& front = window->Surface().Front();

    // With the overlay off the picture shows bare.
    ASSERT_FALSE(painter.OverlayOn());
    ASSERT_TRUE(painter.ToggleFullscreenPic());
    QRect picture = painter.FullScreen.PictureRect();
    EXPECT_TRUE(nearColor(front.pixel(picture.topLeft() + QPoint(8, 8)), cover));
    int bare = 0;
    for (int y = picture.top(); y <= picture.bottom(); ++y)
        for (int x = picture.left(); x <= picture.right(); ++x)
            bare += textPixel(front.pixel(x, y)) ? 1 : 0;
    EXPECT_EQ(bare, 0);
    painter.ExitFullscreenPic();

    // With it on the picture lies under the lyrics' darkness and the lines are drawn on it.
    painter.ShowLyrics = true;
    ASSERT_TRUE(painter.ToggleFullscreenPic());
    picture = painter.FullScreen.PictureRect();
    const double keep = 1.0 - (255 - window->Settings().Lyrics.Transparency) / 255.0;
    const QRgb darkened = qRgb(int(qRed(cover) * keep), int(qGreen(cover) * keep), int(qBlue(cover) * keep));
    EXPECT_TRUE(nearColor(front.pixel(picture.topLeft() + QPoint(8, 8)), darkened))
        << std::hex << front.pixel(picture.topLeft() + QPoint(8, 8)) << " want " << darkened;

    // The rows of the overlay's layout for the picture's size hold every text pixel, each row some.
    const TOverlaySettings settings = painter.OverlaySettings();
    TBitmap32 measure;
    measure.SetSize(1, 1);
    measure.Canvas().Font = settings.Font;
    if (picture.width() > 700)
        measure.Canvas().Font.Size += 1;
    const TLyricsLayout layout = LayoutLyrics(painter.Overlay.Lines(), 0, picture.width(), picture.height(),
                                              measure.Canvas(), settings.CenterText);
    ASSERT_EQ(layout.Rows.size(), 2u);
    std::vector<int> perRow(layout.Rows.size(), 0);
    int outside = 0;
    for (int y = picture.top(); y <= picture.bottom(); ++y)
        for (int x = picture.left(); x <= picture.right(); ++x) {
            if (!textPixel(front.pixel(x, y)))
                continue;
            bool placed = false;
            for (std::size_t i = 0; i < layout.Rows.size(); ++i) {
                const int top = picture.top() + layout.Rows[i].Y;
                if (y >= top && y < top + layout.LineHeight) {
                    ++perRow[i];
                    placed = true;
                }
            }
            outside += placed ? 0 : 1;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(perRow[0], 20);
    EXPECT_GT(perRow[1], 20);
    gElemManager->MouseDown(vcl::TPoint(2, 2));
    EXPECT_FALSE(painter.IsFullScreenPic());
}

// While the view shows, the album search box is hidden and disabled; closing the view shows it
// with its enabled state back.
TEST_F(FrmImagesPictureTest, TheSearchBoxIsHiddenWhileTheFullScreenViewShowsAndComesBackAsItWas)
{
    TAlbum* album = playFirstAlbum();
    ASSERT_TRUE(pumpUntil([&] { return boxShows(album); }, 30000));
    TMainPicturePainter& painter = *window->Parts().MainPicturePainter();
    TTheaterFilters& filters = *window->Parts().Filters();
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled box" : "disabled box");
        if (enabled)
            filters.eAlbumSearchMouseDown();
        else
            filters.EndSearch(false, true, false);
        ASSERT_EQ(filters.SearchBoxEnabled(), enabled);
        ASSERT_TRUE(painter.ToggleFullscreenPic());
        EXPECT_FALSE(filters.SearchBoxEnabled());
        EXPECT_FALSE(filters.SearchBoxVisible());
        gElemManager->MouseDown(vcl::TPoint(2, 2));
        ASSERT_FALSE(painter.IsFullScreenPic());
        EXPECT_TRUE(filters.SearchBoxVisible());
        EXPECT_EQ(filters.SearchBoxEnabled(), enabled);
    }
}

// A press on the box's picture that becomes a drag takes the picture's file out, one file with
// the picture under the pointer; without a drag the press opens the full-screen view.
TEST_F(FrmImagesPictureTest, DraggingTheMainPictureTakesItsFileOutAndAPressWithoutADragOpensTheView)
{
    TAlbum* album = playFirstAlbum();
    ASSERT_TRUE(pumpUntil([&] { return boxShows(album); }, 30000));
    TMainPicturePainter& painter = *window->Parts().MainPicturePainter();
    ASSERT_TRUE(pumpUntil([&] { return !painter.ShownPictureFile().isEmpty(); }));
    vcl::FakeDragSource drags;
    const vcl::TRect box = window->Layout().MainImageRect;
    const vcl::TPoint centre((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);

    gElemManager->MouseDown(centre);
    ASSERT_EQ(drags.DragCount, 1);
    EXPECT_EQ(drags.Files, QStringList {QDir(album->Folder).filePath(QStringLiteral("folder.jpg"))});
    EXPECT_EQ(drags.Picture.size(), QSize(dragpicture::kFile - 2, dragpicture::kFile - 2));
    EXPECT_TRUE(nearColor(drags.Picture.pixel(drags.Picture.rect().center()), folderColor(album)));
    EXPECT_FALSE(painter.IsFullScreenPic());

    drags.Detects = false;
    gElemManager->MouseDown(centre);
    EXPECT_EQ(drags.DragCount, 1);
    EXPECT_TRUE(painter.IsFullScreenPic());
}

}  // namespace

namespace {

// The information text of the playing artist over the artist picture, with two artist links: one
// of the library ("Blue") and one that is not. A right click on a link opens the artist popup for
// its artist; with the artist's albums of the library behind the link, the popup also offers
// them, and its items act on them.
class FrmImagesArtistLinkTest : public FrmImagesPictureTest {
protected:
    // The real clock back before the window goes: its timers stop on the clock they run on.
    void TearDown() override
    {
        clock.reset();
        FrmImagesPictureTest::TearDown();
    }
    // The playing artist's text shown with its links made: the link's rectangle by its text.
    // The links are waited for by their texts (an address link's text is its address).
    void showArtistText(
        const QString& text = QStringLiteral(
            "Toured with [artist]Blue[/] and [artist]*Nobody Known[/] that spring. Pages: "
            "[artisturl=http://a.example/blue]Blue[/], [artisturl=http://a.example/nk]*Nobody Known[/]."),
        const QStringList& links = {QStringLiteral("Blue"), QStringLiteral("Nobody Known")})
    {
        TAlbum* album = playFirstAlbum();
        ASSERT_TRUE(pumpUntil([&] { return boxShows(album); }, 30000));
        const QString artist = gAudioManager.load()->GetLatestSong()->Artist();
        ASSERT_FALSE(artist.isEmpty());
        gLyricsStore->AddArtistText(artist, text, true);
        TMainPicturePainter& painter = *window->Parts().MainPicturePainter();
        painter.ShowArtistInfo = true;
        painter.SetMode(2);
        painter.LoadArtistText(artist);
        window->RedrawScreen(MainPicFlags::kOverlayText);
        ASSERT_TRUE(pumpUntil(
            [&] {
                for (const QString& link : links)
                    if (linkRect(link).isEmpty())
                        return false;
                return true;
            },
            30000))
            << "the links were not made";
        for (int i = 0; i < window->ShownAlbums().Members->Count(); ++i)
            if (window->ShownAlbums().Members->GetAlbum(i)->Folder.endsWith(QStringLiteral("Blue - Second")))
                blue = window->ShownAlbums().Members->GetAlbum(i);
        ASSERT_NE(blue, nullptr);
        // From here the clock stands still: a right click comes after the last menu closed.
        clock.emplace(1000000);
    }
    TTextElem* linkElem(const QString& text) const
    {
        const TElemList* links = window->Parts().MainPictureBox()->LinkElems();
        for (int i = 0; links && i < links->Count(); ++i) {
            auto* link = dynamic_cast<TTextElem*>(links->GetElem(i));
            if (link && link->Value == TLyricsOverlay::kLinkValue && link->Text == text)
                return link;
        }
        return nullptr;
    }
    QRect linkRect(const QString& text) const
    {
        const TTextElem* link = linkElem(text);
        return link ? QRect(link->Rect.Left, link->Rect.Top, link->Rect.Width(), link->Rect.Height())
                    : QRect();
    }
    // The cursor an element over the link's rectangle sets (0: none).
    int linkCursor(const QString& text) const
    {
        const TTextElem* link = linkElem(text);
        const TElemList* links = window->Parts().MainPictureBox()->LinkElems();
        for (int i = 0; link && links && i < links->Count(); ++i) {
            const TElem* elem = links->GetElem(i);
            if (elem != link && elem->Rect == link->Rect
                && elem->OnMouseMove == TElemEvent::Of<ApplyElemCursor>())
                return int(elem->Param);
        }
        return 0;
    }
    void leftClickLink(const QString& text)
    {
        clock->Advance(TTheaterMouse::kPopupCloseSwallowMs);
        const QRect rect = linkRect(text);
        ASSERT_FALSE(rect.isEmpty()) << text.toStdString();
        pump.Click(&window->Surface(), vcl::TPoint(rect.center().x(), rect.center().y()), vcl::mbLeft);
    }
    // A right click in the middle of the link; the menu's item of that name is chosen (none:
    // the menu is dismissed). The names of the menu's visible items, lines left out.
    // The menu expected is the artist popup unless `menu` names another. With `item`, the link
    // carries it on the artist popup, as an element that has the artist's albums does.
    QStringList rightClickLink(const QString& text, const QString& choose = QString(),
                               vcl::TPopupMenu* menu = nullptr, TCompilation* item = nullptr)
    {
        clock->Advance(TTheaterMouse::kPopupCloseSwallowMs);
        const std::size_t asked = prompt.Asked().size();
        const QRect rect = linkRect(text);
        QStringList shown;
        if (!menu)
            menu = window->Parts().mnArtistInfo();
        if (item)
            linkElem(text)->SetPopupMenu(window->Parts().mnArtistInfo(), item, popup_kind::kArtistInfo);
        prompt.PopupAnswers.push_back(choose);
        pump.Click(&window->Surface(), vcl::TPoint(rect.center().x(), rect.center().y()), vcl::mbRight);
        if (prompt.Asked().size() != asked + 1 || prompt.Asked().back().text != menu->Name)
            return {QStringLiteral("not the expected popup")};
        for (int i = 0; i < menu->Items()->Count(); ++i)
            if (menu->Items()->Items(i)->Visible() && !menu->Items()->Items(i)->IsLine())
                shown << menu->Items()->Items(i)->Name;
        return shown;
    }

    vcl::FakeInputState input;
    vcl::InputPump pump {input};
    std::optional<vcl::FakeClock> clock;
    TAlbum* blue = nullptr;
};

// The artist's page from the service, with every kind of the panel's markup in it, replaces the
// shown text as plain text: the links of the text before go, and none comes of the page.
TEST_F(FrmImagesArtistLinkTest, MarkupInTheServicesArtistPageIsShownAsTextWithoutLinks)
{
    showArtistText();
    zv::test::FakeHttpServer server;
    const QString hostBefore = gServiceApiHost;
    gServiceApiHost = server.localUrl("");
    SetConnectivityProbe([] { return true; });
    server.serve("/ass/artistmetadata.php",
                 "Their story: [url=http://evil.example]Click[\\url], [cmd=FilterSimilarSelect:Blue]like "
                 "Blue[\\cmd], [tag]dream POP[/], [artist]Blue[/] and [artisturl=http://a.example/nk]*Nobody "
                 "Known[\\artisturl], told at length.");
    const QString artist = gAudioManager.load()->GetLatestSong()->Artist();
    auto request = std::make_unique<TLyricsRequest>();
    request->Info = TLyricsSearchInfo::CreateForArtist(artist, QString());
    window->Parts().LyricsSearch()->QueueArtist(std::move(request));
    TMainPicturePainter& painter = *window->Parts().MainPicturePainter();
    ASSERT_TRUE(pumpUntil(
        [&] {
            return painter.Overlay.Lines().join(QLatin1Char('\n')).contains(QLatin1String("Their story"));
        },
        30000))
        << "the page did not reach the overlay";
    window->RedrawScreen(MainPicFlags::kOverlayText);
    // The links of the earlier text go once the page is drawn; none of the page's own may come.
    EXPECT_TRUE(pumpUntil(
        [&] { return !linkElem(QStringLiteral("Blue")) && !linkElem(QStringLiteral("Nobody Known")); },
        30000));
    const TElemList* links = window->Parts().MainPictureBox()->LinkElems();
    for (int i = 0; links && i < links->Count(); ++i) {
        const auto* link = dynamic_cast<const TTextElem*>(links->GetElem(i));
        EXPECT_FALSE(link && link->Value == TLyricsOverlay::kLinkValue) << link->Text.toStdString();
    }
    EXPECT_TRUE(painter.Overlay.Lines().join(QLatin1Char('\n')).contains(QLatin1String("(artist)Blue(/)")));
    // The workers end before the service's address is given back.
    window->Parts().LyricsSearch()->StopWorkers();
    SetConnectivityProbe({});
    gServiceApiHost = hostBefore;
}

TEST_F(FrmImagesArtistLinkTest, ALinksArtistOfTheLibraryGetsTheAlbumMenuAnOtherTheArtistPopup)
{
    showArtistText();
    QStringList opened;
    SetBrowserOpener([&](const QString& address) {
        opened << address;
        return true;
    });
    const QStringList pages {"mnArtistBrowseToAllmusic", "mnArtistBrowseToLastFM", "mnArtistBrowseToEMusic",
                             "mnArtistBrowseToAmazon"};
    // Not in the library: the web pages only, for the name without its star.
    QStringList shown
        = rightClickLink(QStringLiteral("Nobody Known"), QStringLiteral("mnArtistBrowseToLastFM"));
    EXPECT_EQ(shown.mid(shown.size() - pages.size()), pages);
    EXPECT_FALSE(shown.contains(QStringLiteral("mnArtistBrowseTo")));
    EXPECT_FALSE(shown.contains(QStringLiteral("mnArtistPlay2")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("/music/Nobody%20Known"))) << opened[0].toStdString();
    EXPECT_EQ(window->Parts().Mouse().Popup.PopupKind & popup_kind::kArtistLink, popup_kind::kArtistLink);

    // In the library: the album menu with the artist's albums as its subject.
    shown = rightClickLink(QStringLiteral("Blue"), QString(), window->mnAlbumPopup());
    EXPECT_TRUE(shown.contains(QStringLiteral("mnArtistShowSimilar"))) << shown.join(' ').toStdString();
    EXPECT_EQ(window->Parts().Mouse().Popup.PopupCompilation, blue->ArtistGroup);
    EXPECT_EQ(window->Parts().Mouse().Popup.PopupAlbum, blue);
    EXPECT_EQ(window->Parts().Mouse().Popup.PopupKind & popup_kind::kArtistInfo, popup_kind::kArtistInfo);

    // The artist popup on an element that carries the artist's albums offers them to browse to,
    // play and shuffle; "Load Albums" never shows in this menu.
    shown = rightClickLink(QStringLiteral("Blue"), QString(), nullptr, blue->ArtistGroup);
    for (const char* name : {"mnArtistBrowseTo", "mnArtistPlay2", "mnArtistShuffle2"})
        EXPECT_TRUE(shown.contains(QLatin1String(name))) << name;
    EXPECT_FALSE(shown.contains(QStringLiteral("mnArtistLoadAlbums2")));
    EXPECT_EQ(shown.mid(shown.size() - pages.size()), pages);

    // An address link of an artist has the artist link's menus, by the name it shows.
    const struct {
        const char* link;
        bool library;
    } addressLinks[] = {{"http://a.example/blue", true}, {"http://a.example/nk", false}};
    for (const auto& link : addressLinks) {
        SCOPED_TRACE(link.link);
        shown = rightClickLink(QLatin1String(link.link), QString(),
                               link.library ? window->mnAlbumPopup() : window->Parts().mnArtistInfo());
        EXPECT_NE(shown, QStringList {QStringLiteral("not the expected popup")});
        EXPECT_EQ(window->Parts().Mouse().Popup.PopupCompilation, link.library ? blue->ArtistGroup : nullptr);
    }
    SetBrowserOpener(nullptr);
}

TEST_F(FrmImagesArtistLinkTest, TheArtistPopupsItemsBrowseToLoadPlayAndShuffleTheLinksArtist)
{
    showArtistText();
    TAlbumListIterator& browser = *window->GetCurrentAlbumIterator();
    ASSERT_NE(browser.Current(), blue);
    TCompilation* albums = blue->ArtistGroup;
    rightClickLink(QStringLiteral("Blue"), QStringLiteral("mnArtistBrowseTo"), nullptr, albums);
    EXPECT_EQ(browser.Current(), blue) << "the browser went to the artist's album";

    TCompilationRenderer& artistList = *window->Renderer(TRendererId::Preview);
    const struct {
        const char* item;
        bool random;
    } plays[] = {{"mnArtistPlay2", false}, {"mnArtistShuffle2", true}};
    for (const auto& play : plays) {
        SCOPED_TRACE(play.item);
        rightClickLink(QStringLiteral("Blue"), QLatin1String(play.item), nullptr, albums);
        const TCompilation* shown = artistList.GetShownCompilation();
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown->Members, nullptr);
        EXPECT_EQ(shown->Members->Count(), 1);
        EXPECT_EQ(shown->Members->IndexOf(blue), 0) << "the artist playlist holds the artist's albums";
        EXPECT_EQ(artistList.RandomPlay, play.random);
    }

    // "Load Albums" (chosen by name: the menu keeps it hidden) searches the browser for the artist.
    rightClickLink(QStringLiteral("Blue"), QStringLiteral("mnArtistLoadAlbums2"), nullptr, albums);
    EXPECT_TRUE(window->Parts().Filters()->IsSearchActive());
    EXPECT_TRUE(pumpUntil([&] {
        const std::vector<TAlbum*>& visible = window->AlbumBrowser()->VisibleAlbums;
        return !visible.empty() && visible.front() == blue;
    }));
}

// The artist popup's play items beyond the artist's albums, on a link that carries them: "Shuffle
// Similar" switches the similar-artists filter on for the artist and plays on at random; "Play
// Best" and "Shuffle Best" play the artist's albums with the best songs only, in order or at
// random (of Blue's two songs only the rated one is among them).
TEST_F(FrmImagesArtistLinkTest, TheArtistPopupsSimilarAndBestItemsPlayTheRightSongs)
{
    QTemporaryDir lastFm;
    ASSERT_TRUE(lastFm.isValid());
    const QString lastFmDirBefore = gLastFmDir;
    gLastFmDir = lastFm.path();
    gSimilarArtists.Clear();
    showArtistText();
    // The similar artists of Blue, as the service's cache file gives them.
    const QString similarFile = TSimilarArtists::GetSimilarFile(QStringLiteral("Blue"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(similarFile).path()));
    QFile cache(similarFile);
    ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
    const int today = int(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    cache.write(
        QStringLiteral("#%1\r\n90,Amber\r\n80,Somebody Else Entirely\r\n70,Third Similar Artist\r\n60,A "
                       "Fourth Similar Artist\r\n50,The Fifth Similar Artist\r\n")
            .arg(today)
            .toUtf8());
    cache.close();
    ASSERT_EQ(blue->Songs->Count(), 2);
    TSong* unrated = blue->Songs->GetSong(0);
    TSong* best = blue->Songs->GetSong(1);
    unrated->SetRating(-2);
    best->SetRating(3);

    TCompilationRenderer& artistList = *window->Renderer(TRendererId::Preview);
    TAudioManager& engine = *gAudioManager.load();
    const struct {
        const char* item;
        bool random;
        bool bestOnly;  // the song played is Blue's best one
        bool similar;
    } rows[] = {
        {"mnArtistShuffleSimilar2", true, false, true},
        {"mnArtistPlayBest2", false, true, false},
        {"mnArtistShuffleBest2", true, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        if (row.bestOnly) {
            // Blue's unrated song plays first: the item must move on to its best one.
            ASSERT_TRUE(artistList.PlaySong(unrated, -1, true, true, false, false));
            ASSERT_TRUE(pumpUntil([&] { return engine.GetLatestSong() == unrated; }, 30000));
        }
        const QStringList shown
            = rightClickLink(QStringLiteral("Blue"), QLatin1String(row.item), nullptr, blue->ArtistGroup);
        for (const char* name : {"mnArtistShuffleSimilar2", "mnArtistPlayBest2", "mnArtistShuffleBest2"})
            EXPECT_TRUE(shown.contains(QLatin1String(name))) << name;
        EXPECT_EQ(window->Parts().Filters()->Similar.Enabled, row.similar);
        if (row.similar)
            EXPECT_EQ(window->Parts().Filters()->Similar.Artist, QStringLiteral("Blue"));
        EXPECT_EQ(artistList.RandomPlay, row.random);
        if (row.bestOnly) {
            EXPECT_TRUE(artistList.GetRatingFilter(false)->Enabled);
            EXPECT_TRUE(pumpUntil([&] { return engine.GetLatestSong() == best; }, 30000));
        } else
            EXPECT_TRUE(pumpUntil([&] { return engine.GetLatestSong() != nullptr; }, 30000));
        if (row.similar)
            window->Parts().Filters()->ClearMainFilters(true, true);
    }
    // Without the link's albums the popup offers none of them.
    const QStringList bare = rightClickLink(QStringLiteral("Nobody Known"));
    for (const char* name : {"mnArtistShuffleSimilar2", "mnArtistPlayBest2", "mnArtistShuffleBest2"})
        EXPECT_FALSE(bare.contains(QLatin1String(name))) << name;
    gSimilarArtists.Clear();
    gLastFmDir = lastFmDirBefore;
}

// The "Info" menu over the artist's text: the hidden "Auto-Search" turns the window's switch off
// and on again, its check mark following; "Update from last.fm" shows beside it and leaves the
// switch as it is.
TEST_F(FrmImagesArtistLinkTest, TheInfoMenusArtistInfoItemsKeepTheAutoSearchSwitch)
{
    showArtistText();
    vcl::TMenuItem* autoSearch
        = window->mnAlbumPopup()->Items()->FindByName(QStringLiteral("mnArtistInfoAutoSearch"));
    ASSERT_NE(autoSearch, nullptr);
    EXPECT_EQ(autoSearch->Checked(), window->Settings().ArtistInfoAutoSearch);
    window->Settings().ArtistInfoAutoSearch = true;
    autoSearch->SetChecked(true);
    const QRect text = window->Parts().MainPictureBox()->TextRect();
    const vcl::TPoint spot(text.left() + 8, text.top() + 8);
    vcl::TMenuItem* update
        = window->mnAlbumPopup()->Items()->FindByName(QStringLiteral("mnArtistInfoUpdateFromLastFM"));
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->Caption(), QStringLiteral("Update from last.fm"));

    const struct {
        const char* item;
        bool switchOn;
    } rows[] = {
        {"mnArtistInfoAutoSearch", false},
        {"mnArtistInfoUpdateFromLastFM", false},
        {"mnArtistInfoAutoSearch", true},
        {"mnArtistInfoUpdateFromLastFM", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        clock->Advance(TTheaterMouse::kPopupCloseSwallowMs);
        prompt.PopupAnswers.push_back(QLatin1String(row.item));
        pump.Click(&window->Surface(), spot, vcl::mbRight);
        EXPECT_EQ(prompt.Asked().back().text, window->mnAlbumPopup()->Name);
        EXPECT_FALSE(autoSearch->Visible());
        EXPECT_TRUE(update->Visible());
        EXPECT_EQ(autoSearch->Checked(), row.switchOn);
        EXPECT_EQ(window->Settings().ArtistInfoAutoSearch, row.switchOn);
    }
}

// A left click on each kind of link: the address links open their address (with the hand cursor
// over them), an unknown tag its page on the scrobbling service; the similar-artists command, a
// genre tag and an artist link set the filters and the search the browser shows.
TEST_F(FrmImagesArtistLinkTest, ALeftClickOnEachKindOfLinkOpensItsAddressOrFiltersTheBrowser)
{
    QTemporaryDir lastFm;
    ASSERT_TRUE(lastFm.isValid());
    const QString lastFmDirBefore = gLastFmDir;
    gLastFmDir = lastFm.path();
    gSimilarArtists.Clear();
    showArtistText(QStringLiteral("See [url]http://u.example/plain[/], [url=http://u.example/eq]Eq[/], "
                                  "[url http://u.example/sp]Sp[/], [artisturl=http://u.example/n]*Nobody[/], "
                                  "[tag]no such genre[/], [tag]dream POP[/], "
                                  "[cmd=FilterSimilarSelect:Blue]like Blue[/] and [artist]Blue[/]."),
                   {QStringLiteral("http://u.example/plain"), QStringLiteral("FilterSimilarSelect:Blue"),
                    QStringLiteral("dream POP"), QStringLiteral("Blue")});
    // The similar artists of Blue, as the service's cache file gives them.
    const QString similarFile = TSimilarArtists::GetSimilarFile(QStringLiteral("Blue"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(similarFile).path()));
    QFile cache(similarFile);
    ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
    const int today = int(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    cache.write(QStringLiteral("#%1\r\n90,Nobody Known\r\n80,Somebody Else Entirely\r\n70,Third Similar "
                               "Artist\r\n60,A Fourth Similar Artist\r\n50,The Fifth Similar Artist\r\n")
                    .arg(today)
                    .toUtf8());
    cache.close();
    blue->Genre = QStringLiteral("Dream Pop");

    QStringList opened;
    SetBrowserOpener([&](const QString& address) {
        opened << address;
        return true;
    });
    const struct {
        const char* link;
        const char* opens;  // the end of the address opened
        int cursor;
    } addresses[] = {
        {"http://u.example/plain", "http://u.example/plain", vcl::crHandPoint},
        {"http://u.example/eq", "http://u.example/eq", vcl::crHandPoint},
        {"http://u.example/sp", "http://u.example/sp", vcl::crHandPoint},
        {"http://u.example/n", "http://u.example/n", vcl::crHandPoint},
        {"no such genre", "/tag/no%20such%20genre", 0},
    };
    for (const auto& address : addresses) {
        SCOPED_TRACE(address.link);
        EXPECT_EQ(linkCursor(QLatin1String(address.link)), address.cursor);
        opened.clear();
        leftClickLink(QLatin1String(address.link));
        ASSERT_EQ(opened.size(), 1);
        EXPECT_TRUE(opened[0].endsWith(QLatin1String(address.opens))) << opened[0].toStdString();
    }
    SetBrowserOpener(nullptr);
    EXPECT_FALSE(window->Parts().Filters()->Genres.Enabled) << "an unknown tag filters nothing";

    TTheaterFilters& filters = *window->Parts().Filters();
    const auto visible = [&] { return window->AlbumBrowser()->VisibleAlbums; };
    // The genre of the library, named in another case: that genre alone.
    leftClickLink(QStringLiteral("dream POP"));
    EXPECT_TRUE(filters.Genres.Enabled);
    EXPECT_EQ(filters.Genres.Strings, QStringList {QStringLiteral("Dream Pop")});
    EXPECT_TRUE(pumpUntil([&] { return visible() == std::vector<TAlbum*> {blue}; }));

    // The similar artists of Blue, the genre switched off.
    leftClickLink(QStringLiteral("FilterSimilarSelect:Blue"));
    EXPECT_TRUE(filters.Similar.Enabled);
    EXPECT_EQ(filters.Similar.Artist, QStringLiteral("Blue"));
    EXPECT_FALSE(filters.Genres.Enabled);

    // The artist: the album search for it, the similar artists switched off.
    leftClickLink(QStringLiteral("Blue"));
    EXPECT_TRUE(filters.IsSearchActive());
    EXPECT_EQ(filters.GetSearchText().compare(QStringLiteral("Blue"), Qt::CaseInsensitive), 0)
        << filters.GetSearchText().toStdString();
    EXPECT_FALSE(filters.Similar.Enabled);
    EXPECT_TRUE(pumpUntil([&] { return !visible().empty() && visible().front() == blue; }));

    // The genre again: the search ends.
    leftClickLink(QStringLiteral("dream POP"));
    EXPECT_FALSE(filters.IsSearchActive());
    EXPECT_TRUE(filters.Genres.Enabled);
    gSimilarArtists.Clear();
    gLastFmDir = lastFmDirBefore;
}

// A right click on the artist's text, off its links, opens the album menu with its "Info" items:
// "Copy" puts the shown text on the clipboard; "Edit..." shows the stored text in the lyrics
// editor and keeps the saved one; "Paste" makes the clipboard's text the artist's; "Clear"
// removes it. The overlay follows each stored change.
TEST_F(FrmImagesArtistLinkTest, TheInfoMenuOverTheArtistTextCopiesEditsPastesAndClearsIt)
{
    showArtistText();
    const QString artist = gAudioManager.load()->GetLatestSong()->Artist();
    const auto stored = [&] {
        int date = 0;
        return gLyricsStore->GetArtistText(artist, date, true);
    };
    const QString original = stored();
    ASSERT_FALSE(original.isEmpty());
    const QRect text = window->Parts().MainPictureBox()->TextRect();
    ASSERT_FALSE(text.isEmpty());
    // Above the text, which sits at the bottom of its area.
    const vcl::TPoint spot(text.left() + 8, text.top() + 8);
    vcl::TMenuItem* info = window->mnAlbumPopup()->Items()->FindByName(QStringLiteral("mnInfo"));
    ASSERT_NE(info, nullptr);
    // The album menu opened on the text each time (an item's own dialog is asked after it).
    const auto rightClickText = [&](const QString& choose) {
        clock->Advance(TTheaterMouse::kPopupCloseSwallowMs);
        const std::size_t asked = prompt.Asked().size();
        prompt.PopupAnswers.push_back(choose);
        pump.Click(&window->Surface(), spot, vcl::mbRight);
        ASSERT_GT(prompt.Asked().size(), asked);
        EXPECT_EQ(prompt.Asked()[asked].kind, QStringLiteral("popup"));
        EXPECT_EQ(window->Parts().Mouse().Popup.PopupKind,
                  popup_kind::kArtistInfo | popup_kind::kMainPicture | popup_kind::kInfoText);
    };

    rightClickText(QString());
    EXPECT_TRUE(info->Visible());
    QStringList shown;
    for (int i = 0; i < info->Count(); ++i)
        if (info->Items(i)->Visible() && !info->Items(i)->IsLine())
            shown << info->Items(i)->Name;
    EXPECT_EQ(shown,
              (QStringList {"mnInfoSearch", "mnInfoEdit", "mnInfoClear", "mnInfoCopy", "mnInfoPaste",
                            "mnArtistInfoUpdateFromLastFM"}));
    EXPECT_FALSE(window->mnAlbumPopup()->Items()->FindByName(QStringLiteral("mnLyrics"))->Visible());

    QClipboard* clipboard = QGuiApplication::clipboard();
    const struct {
        const char* item;
        QString clipboardBefore;
        QString edited;  // saved in the editor; empty: no editor expected
        QString storedAfter;
        QString clipboardAfter;
    } rows[] = {
        {"mnInfoCopy", QStringLiteral("stale"), QString(), original, original},
        {"mnInfoEdit", QStringLiteral("stale"), QStringLiteral("Edited biography"),
         QStringLiteral("Edited biography"), QStringLiteral("stale")},
        {"mnInfoPaste", QStringLiteral("Pasted biography"), QString(), QStringLiteral("Pasted biography"),
         QStringLiteral("Pasted biography")},
        {"mnInfoClear", QStringLiteral("stale"), QString(), QString(), QStringLiteral("stale")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        const QString before = stored();
        clipboard->setText(row.clipboardBefore);
        QString editorShowed;
        if (!row.edited.isEmpty())
            prompt.ModalAnswers.push_back([&](vcl::TForm& form) {
                auto& editor = dynamic_cast<TfrmEditText&>(form);
                editorShowed = editor.Text();
                editor.SetText(row.edited);
                return vcl::mrOk;
            });
        rightClickText(QLatin1String(row.item));
        EXPECT_TRUE(prompt.ModalAnswers.empty()) << "the editor was not opened";
        if (!row.edited.isEmpty())
            EXPECT_EQ(editorShowed, before);
        EXPECT_EQ(stored(), row.storedAfter);
        EXPECT_EQ(clipboard->text(), row.clipboardAfter);
        const QStringList overlay = window->Parts().MainPicturePainter()->Overlay.Lines();
        EXPECT_EQ(overlay.join(QLatin1Char('\n')), row.storedAfter) << "the overlay shows the stored text";
    }
}

}  // namespace

namespace {

// The album filters on the real window: what the browser shows after a filter changes, against
// the albums the filter accepts.
// An album whose folder's name is not valid UTF-8 (Latin-1 "Olive Café", as an old disk has it)
// shows its folder's picture like any other: the name keeps its bytes from the scan to the
// picture's reader.
TEST_F(FrmImagesTest, TheCoverOfAFolderWhoseNameIsNotUtf8Shows)
{
    const QRgb olive = qRgb(120, 130, 30);
    // Qt cannot make a folder of such a name: it is renamed by its bytes.
    const std::filesystem::path cafeFolder((QFile::encodeName(root) + "/Olive Caf\xe9").toStdString());
    {
        const QString made = root + QStringLiteral("/olive");
        QDir().mkpath(made);
        for (const char* song : {"/01 One.wav", "/02 Two.wav"})
            zv::test::writeAll(made + QString::fromLatin1(song), zv::test::toneWav(44100));
        QImage cover(200, 200, QImage::Format_RGB32);
        cover.fill(olive);
        ASSERT_TRUE(cover.save(made + QStringLiteral("/folder.jpg"), "JPG", 95));
        std::error_code error;
        std::filesystem::rename(std::filesystem::path(QFile::encodeName(made).toStdString()), cafeFolder,
                                error);
        ASSERT_FALSE(error) << error.message();
    }
    open();
    scan();
    const TAlbumBrowser& browser = *window->AlbumBrowser();
    const TAlbum* cafe = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
        for (const TAlbum* album : browser.VisibleAlbums)
            if (album->Folder.endsWith(QStringLiteral("Olive Caf") + QChar(0xDCE9)))
                cafe = album;
        return cafe != nullptr;
    })) << "the album is not shown";
    ASSERT_EQ(cafe->Songs->Count(), 2);
    EXPECT_TRUE(pumpUntil([&] { return nearColor(shownAt(browser.CoverRectOf(cafe)), olive); }))
        << "the cover shows " << QColor(shownAt(browser.CoverRectOf(cafe))).name().toStdString();
}

TEST_F(FrmImagesTest, AFolderFilterAndASearchChangeTheShownAlbums)
{
    open();
    scan();
    ASSERT_TRUE(pumpUntil([this] { return window->AlbumBrowser()->VisibleAlbums.size() == 3; }));
    TAlbum* green = nullptr;
    for (TAlbum* album : window->AlbumBrowser()->VisibleAlbums)
        if (album->Folder.endsWith(QStringLiteral("Green - Third")))
            green = album;
    ASSERT_NE(green, nullptr);

    // The library manager's "show this folder" reaches the filters through the window's seam.
    window->SetFolderFilter(green->Folder, true);
    ASSERT_TRUE(pumpUntil([this] { return window->AlbumBrowser()->VisibleAlbums.size() == 1; }));
    EXPECT_EQ(window->AlbumBrowser()->VisibleAlbums.front(), green);
    EXPECT_TRUE(pumpUntil([this] { return coversShowTheirColors(); }));

    // The folder bar's clearing entry, then a search: the album whose title matches comes first.
    TTheaterFilters& filters = *window->Parts().Filters();
    filters.StartFolderClick(-4);
    ASSERT_TRUE(pumpUntil([this] { return window->AlbumBrowser()->VisibleAlbums.size() == 3; }));
    filters.BeginSearch(QStringLiteral("second"), true, true, true);
    EXPECT_TRUE(window->IsSearchActive());
    ASSERT_TRUE(pumpUntil([this] {
        const auto& shown = window->AlbumBrowser()->VisibleAlbums;
        return !shown.empty() && shown.front()->Folder.endsWith(QStringLiteral("Blue - Second"));
    }));
    EXPECT_EQ(filters.VisibleAlbums().front(), window->AlbumBrowser()->VisibleAlbums.front());

    // The empty browser's "show all" link ends the search and every album shows again.
    window->EmptyBrowserAction(5);
    EXPECT_FALSE(window->IsSearchActive());
    EXPECT_TRUE(pumpUntil([this] { return window->AlbumBrowser()->VisibleAlbums.size() == 3; }));
    EXPECT_TRUE(pumpUntil([this] { return coversShowTheirColors(); }));
}

// A search no album passes empties the browser's row: nothing of the earlier filter stays shown
// there, and a click where its first cover was opens nothing.
TEST_F(FrmImagesTest, ASearchNoAlbumPassesLeavesTheRowEmptyAndItsPlacesDead)
{
    open();
    scan();
    const TAlbumBrowser& browser = *window->AlbumBrowser();
    ASSERT_TRUE(pumpUntil([&] { return browser.VisibleAlbums.size() == 3; }));
    TAlbum* first = browser.VisibleAlbums.front();
    const vcl::TRect cover = browser.CoverRectOf(first);
    TCompilationRenderer& artist = *window->Renderer(TRendererId::Preview);
    ASSERT_FALSE(artist.ContainsAlbum(first));

    window->Parts().Filters()->BeginSearch(QStringLiteral("no album is called this"), true, true, true);
    ASSERT_TRUE(window->IsSearchActive());
    ASSERT_TRUE(pumpUntil([this] { return window->Parts().Filters()->VisibleAlbums().empty(); }));
    EXPECT_TRUE(pumpUntil([&] {
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
        return browser.VisibleAlbums.empty();
    })) << browser.VisibleAlbums.size()
        << " albums of the earlier filter are still in the row";
    gElemManager->MouseDown(vcl::TPoint((cover.Left + cover.Right) / 2, (cover.Top + cover.Bottom) / 2));
    EXPECT_FALSE(artist.ContainsAlbum(first));
}

// The filters remember their answer for each album: a song written into an album's folder
// makes them look at that album again, so that an album too short for the play-time filter
// passes it once the new song makes it long enough.
TEST_F(FrmImagesTest, ASongAddedOnDiskMakesTheFiltersAnswerAgainForItsAlbum)
{
    open();
    scan();
    TTheaterFilters& filters = *window->Parts().Filters();
    filters.Playtime.SetMinimum(60);
    filters.Playtime.SetEnabled(true);
    ASSERT_TRUE(filters.VisibleAlbums().empty()) << "every album is seconds long";
    const QString folder = root + QStringLiteral("/Amber - First");
    zv::test::writeAll(folder + QStringLiteral("/03 Long.wav"), zv::test::toneWav(61 * 8000, {8000, 1, 8}));
    EXPECT_TRUE(pumpUntil(
        [&] {
            const std::vector<TAlbum*> shown = filters.VisibleAlbums();
            return shown.size() == 1 && shown.front()->Folder == folder;
        },
        60000));
}

// An album whose songs all went leaves the library for the list of released albums; when a song
// comes back the album returns to the library, and it is then owned by the library alone (two
// owners would free it twice at the end).
TEST_F(FrmImagesTest, AnAlbumWhoseSongsWentAndCameBackIsOwnedByTheLibraryAlone)
{
    open();
    scan();
    const QString folder = root + QStringLiteral("/Amber - First");
    const QStringList songs {folder + QStringLiteral("/01 One.wav"), folder + QStringLiteral("/02 Two.wav")};
    for (const QString& song : songs)
        ASSERT_TRUE(QFile::remove(song));
    ASSERT_TRUE(pumpUntil([this] { return window->ShownAlbums().Members->Count() == 2; }, 60000));
    zv::test::writeAll(songs.front(), zv::test::toneWav(44100));
    ASSERT_TRUE(pumpUntil([this] { return window->ShownAlbums().Members->Count() == 3; }, 60000));
    const TAlbumList& library = *gLibraryCompilation->Members;
    for (int i = 0; i < library.Count(); ++i)
        EXPECT_LT(gSharedAlbumList->IndexOf(library.GetAlbum(i)), 0)
            << library.GetAlbum(i)->Folder.toStdString();
}

// While the library manager runs, a click on a cover of the theater does nothing; once it has
// closed, the same click shows the album.
TEST_F(FrmImagesTest, WhileTheLibraryManagerRunsTheTheaterTakesNoMouseInput)
{
    open();
    scan();
    ASSERT_TRUE(pumpUntil([this] { return !window->AlbumBrowser()->VisibleAlbums.empty(); }));
    TAlbum* album = window->AlbumBrowser()->VisibleAlbums.back();
    const vcl::TRect cover = window->AlbumBrowser()->CoverRectOf(album);
    const auto click = [&] {
        const int x = (cover.Left + cover.Right) / 2;
        const int y = (cover.Top + cover.Bottom) / 2;
        window->Parts().Mouse().FormMouseDown(vcl::mbLeft, 0, false, x, y);
        window->Parts().Mouse().FormMouseUp(vcl::mbLeft, 0, x, y);
    };
    TCompilationRenderer& artist = *window->Renderer(TRendererId::Preview);
    ASSERT_FALSE(artist.ContainsAlbum(album));

    bool managerShown = false;
    bool shownWhileManaging = false;
    prompt.ModalAnswers.push_back([&](vcl::TForm& form) {
        managerShown = &form == window->Parts().LibraryManager();
        click();
        shownWhileManaging = artist.ContainsAlbum(album);
        return vcl::mrCancel;
    });
    window->EditStartDirs(QString());
    ASSERT_TRUE(managerShown);
    EXPECT_FALSE(shownWhileManaging);
    click();
    EXPECT_TRUE(artist.ContainsAlbum(album));
}

TEST_F(FrmImagesTest, DeleteFromDiskAskedYesMovesTheFilesToTheTrashAndTheAlbumLeavesTheShownList)
{
    open();
    scan();
    ASSERT_EQ(window->ShownAlbums().Members->Count(), 3);
    const QString folder = root + QStringLiteral("/Amber - First");
    const QStringList files {folder + QStringLiteral("/01 One.wav"), folder + QStringLiteral("/02 Two.wav")};
    prompt.MessageAnswers.push_back(vcl::IDYES);
    window->DeleteFromDisk(files);
    for (const QString& file : files)
        EXPECT_FALSE(QFile::exists(file));
    const QDir trash(zv::test::TempEnv::root() + QStringLiteral("/data/Trash/files"));
    EXPECT_TRUE(trash.exists(QStringLiteral("01 One.wav")));
    EXPECT_TRUE(pumpUntil([this] { return window->ShownAlbums().Members->Count() == 2; }, 60000));
}

}  // namespace

namespace {

// The main picture while songs play and the window changes: what follows the playing song, the
// pictures that follow their files, the view that opens by itself after a quiet while, and the
// picture kept in the box while the window is resized.

// The next song of the shown album keeps the picture, and the overlay's lines are its own lyrics
// (they follow the song whether or not the overlay is switched on).
TEST_F(FrmImagesPictureTest, TheNextSongOfTheShownAlbumShowsItsOwnLyricsOverTheSamePicture)
{
    // The songs' lyrics are stored: no search result is to bring them.
    gSettings->WriteSectionBool(QStringLiteral("Lyrics"), QStringLiteral("AutoSearch"), false);
    open();
    scan();
    ASSERT_TRUE(pumpUntil([this] { return !window->AlbumBrowser()->VisibleAlbums.empty(); }));
    TAlbum* album = window->AlbumBrowser()->VisibleAlbums.front();
    ASSERT_GE(album->Songs->Count(), 2);
    TSong* first = album->Songs->GetSong(0);
    TSong* second = album->Songs->GetSong(1);
    gLyricsStore->SetLyrics(*first->Tag, QStringLiteral("The first song\nsings this"));
    gLyricsStore->SetLyrics(*second->Tag, QStringLiteral("The second song\nsings that\nand more"));
    TAudioManager& engine = *gAudioManager.load();
    TMainPicturePainter& painter = *window->Parts().MainPicturePainter();

    ASSERT_TRUE(window->PlaySongOnDeck(engine.GetCurrentDeckIndex(), first, 0, false));
    ASSERT_TRUE(pumpUntil([&] { return engine.GetLatestSong() == first && engine.IsPlaying(); }, 30000));
    // The user chose the song: the engine's next change fades over with the user's time.
    EXPECT_TRUE(engine.UserChange);
    ASSERT_TRUE(
        pumpUntil([&] { return painter.Overlay.Lines().value(0) == QLatin1String("The first song"); }));
    // The cover has come: nothing about the picture changes from here on.
    ASSERT_TRUE(pumpUntil([&] { return boxShows(album); }, 30000));

    ASSERT_TRUE(window->PlaySongOnDeck(engine.GetCurrentDeckIndex(), second, 0, false));
    ASSERT_TRUE(pumpUntil([&] { return engine.GetLatestSong() == second; }, 30000));
    EXPECT_TRUE(pumpUntil([&] {
        return painter.Overlay.Lines().value(0) == QLatin1String("The second song");
    })) << painter.Overlay.Lines().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(painter.Overlay.Lines().size(), 3);
}

// The album picture shown asks for its artist's pictures, which are loaded a second later.
TEST_F(FrmImagesPictureTest, TheArtistPicturesOfTheShownAlbumAreLoadedAfterIt)
{
    open();
    scan();
    ASSERT_TRUE(pumpUntil([this] { return !window->AlbumBrowser()->VisibleAlbums.empty(); }));
    TAlbum* album = window->AlbumBrowser()->VisibleAlbums.front();
    const QString folder = TArtist::GetImageFolder(album);
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage picture(200, 200, QImage::Format_RGB32);
    picture.fill(qRgb(250, 250, 250));
    ASSERT_TRUE(picture.save(folder + QStringLiteral("/artist.jpg"), "JPG", 95));

    window->PreviewAlbum(nullptr, album, -1);
    window->Play();
    ASSERT_TRUE(pumpUntil([&] { return boxShows(album); }, 30000));
    TMainPicture& main = *window->MainPicture();
    EXPECT_TRUE(pumpUntil([&] { return main.CountArtistPictures(album) == 1; }, 10000));
    ASSERT_NE(main.ArtistRecord, nullptr);
    EXPECT_EQ(main.ArtistRecord->Key, TPicInfo::MakeKey(album, pkArtist));
}

// A picture file the disks report in the playing album's picture folder joins the album's
// pictures; removed, it leaves them.
TEST_F(FrmImagesPictureTest, APictureFileOfThePlayingAlbumJoinsAndLeavesItsPictures)
{
    TAlbum* album = playFirstAlbum();
    ASSERT_TRUE(pumpUntil([&] { return boxShows(album); }, 30000));
    TMainPicture& main = *window->MainPicture();
    ASSERT_EQ(main.GetMainPictureCount(), 1);
    const QString folder = album->GetImageStoreFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString back = folder + QStringLiteral("/back.jpg");
    QImage picture(200, 200, QImage::Format_RGB32);
    picture.fill(qRgb(250, 250, 250));
    ASSERT_TRUE(picture.save(back, "JPG", 95));
    EXPECT_TRUE(pumpUntil([&] { return main.GetMainPictureCount() == 2; }, 30000));
    EXPECT_TRUE(main.GetMainPictureFiles(false).contains(back, Qt::CaseInsensitive));

    ASSERT_TRUE(QFile::remove(back));
    EXPECT_TRUE(pumpUntil([&] { return main.GetMainPictureCount() == 1; }, 30000));
}

// After a quiet while in which a song plays in the active window, the picture opens full screen
// by itself; a key press closes it and starts the while again.
TEST_F(FrmImagesPictureTest, APlayingSongOpensTheFullScreenPictureAfterTheQuietWhileAndAKeyClosesIt)
{
    constexpr int kQuietMs = 60000;
    gSettings->WriteSectionBool(QStringLiteral("AlbumAnim"), QStringLiteral("AutoMaximize"), true);
    gSettings->WriteSectionInteger(QStringLiteral("AlbumAnim"), QStringLiteral("AutoMaximizeInterval"),
                                   kQuietMs);
    TAlbum* album = playFirstAlbum();
    ASSERT_TRUE(pumpUntil([&] { return boxShows(album); }, 30000));
    window->Widget()->activateWindow();
    ASSERT_TRUE(pumpUntil([this] { return window->Widget()->isActiveWindow(); }));
    TMainPicturePainter& painter = *window->Parts().MainPicturePainter();

    vcl::FakeClock clock(1000);
    int key = vcl::VK_SHIFT;
    window->FormKeyDown(key, 0);
    clock.Advance(kQuietMs - 1);
    EXPECT_FALSE(painter.IsFullScreenPic());
    clock.Advance(1);
    ASSERT_TRUE(painter.IsFullScreenPic());
    EXPECT_TRUE(pumpUntil([&] {
        return nearColor(window->Surface().Front().pixel(painter.FullScreen.PictureRect().center()),
                         folderColor(album));
    }));

    key = vcl::VK_SHIFT;
    window->FormKeyDown(key, 0);
    EXPECT_FALSE(painter.IsFullScreenPic());
    clock.Advance(kQuietMs - 1);
    EXPECT_FALSE(painter.IsFullScreenPic());
}

// A resize closes the full-screen view, and until the picture of the new size has come the box
// shows the picture it had, stretched to the new box.
TEST_F(FrmImagesPictureTest, AResizeClosesTheFullScreenViewAndKeepsThePictureInTheNewBox)
{
    TAlbum* album = playFirstAlbum();
    ASSERT_TRUE(pumpUntil([&] { return boxShows(album); }, 30000));
    ASSERT_TRUE(
        pumpUntil([this] { return window->Parts().MainPictureBox()->Shared().FramesInFlight.load() == 0; }));
    TMainPicturePainter& painter = *window->Parts().MainPicturePainter();
    ASSERT_TRUE(painter.ToggleFullscreenPic());

    const vcl::TRect before = window->Layout().MainImageRect;
    const bool wide = window->Width() > 900;
    window->SetBounds(window->Left(), window->Top(), wide ? 700 : 1100, wide ? 600 : 850);
    ASSERT_TRUE(pumpUntil([&] { return window->Layout().MainImageRect != before; }));
    EXPECT_FALSE(painter.IsFullScreenPic());
    const vcl::TRect box = window->Layout().MainImageRect;
    ASSERT_NE(box.Right - box.Left, before.Right - before.Left);
    EXPECT_TRUE(boxShows(album)) << std::hex << boxPixel(0, 0);
}

}  // namespace

namespace picview_test {

// The full-screen picture view steps through the playing album's three pictures (its cover and
// two more of their own colours) by the arrow elements, the wheel and the "next image" shortcut,
// wrapping at both ends; the screen shows the colour of the file the view says it shows.
class FullScreenSteppingTest : public FrmImagesPictureTest {
protected:
    void SetUp() override
    {
        FrmImagesPictureTest::SetUp();
        // Each album has two more pictures beside its cover, of colours and sizes of their own
        // (files of one size count as copies of one picture).
        struct Extra {
            const char* name;
            QRgb color;
            int side;
        };
        for (const ColoredAlbum& spec : kColoredAlbums)
            for (const Extra& extra :
                 {Extra {"inlet.jpg", qRgb(200, 40, 200), 300}, Extra {"cd.jpg", qRgb(40, 200, 200), 340}}) {
                QImage picture(extra.side, extra.side, QImage::Format_RGB32);
                picture.fill(extra.color);
                picture.save(root + QLatin1Char('/') + QString::fromLatin1(spec.folder) + QLatin1Char('/')
                                 + QString::fromLatin1(extra.name),
                             "JPG", 95);
            }
        scheme = JoinPath(ShortcutSchemeFolder(gAppDir), QStringLiteral("PictureSteps.txt"));
        zv::test::writeAll(scheme, "next image=Ctrl+N\nprevious image=Ctrl+P\n");
    }
    void TearDown() override
    {
        window.reset();
        QFile::remove(scheme);
        FrmImagesPictureTest::TearDown();
    }
    // The centre colour of the file the view shows, read from the file itself.
    QRgb fileColor(const TMainPicturePainter& painter) const
    {
        const QImage file(painter.FullScreen.Files().value(painter.FullScreen.Index()));
        return file.pixel(file.width() / 2, file.height() / 2);
    }
    bool screenShowsFile(const TMainPicturePainter& painter) const
    {
        return nearColor(window->Surface().Front().pixel(painter.FullScreen.PictureRect().center()),
                         fileColor(painter));
    }
    QString scheme;
};

TEST_F(FullScreenSteppingTest, ArrowsWheelAndKeysStepThroughThePicturesWithWrapAround)
{
    TAlbum* album = playFirstAlbum();
    ASSERT_TRUE(pumpUntil([&] { return boxShows(album); }, 30000));
    TMainPicture& main = *window->MainPicture();
    ASSERT_TRUE(pumpUntil([&] { return main.GetMainPictureCount() == 3; }, 30000))
        << main.GetMainPictureCount() << " "
        << main.GetMainPictureFiles(false).join(QLatin1Char(' ')).toStdString();

    TMainPicturePainter& painter = *window->Parts().MainPicturePainter();
    ASSERT_TRUE(painter.ToggleFullscreenPic());
    ASSERT_EQ(painter.FullScreen.Files().size(), 3);
    // Three distinct colours: a step that shows the wrong file cannot pass unseen.
    QSet<QRgb> colors;
    for (const QString& file : painter.FullScreen.Files()) {
        const QImage image(file);
        colors.insert(image.pixel(image.width() / 2, image.height() / 2) & 0xF0F0F0);
    }
    ASSERT_EQ(colors.size(), 3);
    ASSERT_TRUE(pumpUntil([&] { return screenShowsFile(painter); }));
    // The start-up's first-run choice takes the window's scheme: this one is loaded as the
    // options page loads a chosen scheme.
    window->Parts().Keys()->LoadShortcutScheme(scheme);

    const int start = painter.FullScreen.Index();
    const int width = window->ClientWidth();
    const auto arrowAt = [&](int value) {
        const int y = painter.FullScreen.PictureRect().center().y();
        const int reach = TMainPicturePainter::kFullScreenArrowSize / 2;
        return vcl::TPoint(value == TMainPicturePainter::kFullScreenBack ? kTheaterMargin + reach
                                                                         : width - kTheaterMargin - reach,
                           y);
    };
    vcl::FakeInputState input;
    vcl::InputPump pump(input);
    struct Step {
        const char* how;
        std::function<void()> act;
        int delta;
    };
    const Step steps[] = {
        {"right arrow", [&] { gElemManager->MouseDown(arrowAt(TMainPicturePainter::kFullScreenForward)); },
         1},
        {"wheel down", [&] { gElemManager->MouseWheel(false, 0, vcl::TPoint(width / 2, 10)); }, 1},
        {"Ctrl+N past the last",
         [&] {
             input.SetKeyDown(vcl::VK_CONTROL, true);
             pump.KeyDown(window->Widget(), Qt::Key_N);
             input.SetKeyDown(vcl::VK_CONTROL, false);
         },
         1},
        {"left arrow before the first",
         [&] { gElemManager->MouseDown(arrowAt(TMainPicturePainter::kFullScreenBack)); }, -1},
        {"wheel up", [&] { gElemManager->MouseWheel(true, 0, vcl::TPoint(width / 2, 10)); }, -1},
        {"Ctrl+P",
         [&] {
             input.SetKeyDown(vcl::VK_CONTROL, true);
             pump.KeyDown(window->Widget(), Qt::Key_P);
             input.SetKeyDown(vcl::VK_CONTROL, false);
         },
         -1},
    };
    int expected = start;
    // The protocol drops a command that comes within its guard of the one before (the keys'
    // steps are commands): each step waits until the guard is over.
    QElapsedTimer sinceStep;
    for (const Step& step : steps) {
        if (sinceStep.isValid())
            pumpUntil([&] { return sinceStep.elapsed() > TCommandProtocol::kCommandGuardMs + 50; });
        step.act();
        sinceStep.start();
        expected = (expected + step.delta + 3) % 3;
        ASSERT_TRUE(painter.IsFullScreenPic()) << step.how;
        EXPECT_EQ(painter.FullScreen.Index(), expected) << step.how;
        EXPECT_TRUE(pumpUntil([&] { return screenShowsFile(painter); })) << step.how;
        // The box behind the view keeps its picture: the steps are the view's.
        EXPECT_EQ(main.GetMainPictureIndex(), start) << step.how;
    }

    // Closed on the third picture, the box goes on with that picture.
    painter.NextMainImage(true, true);
    const QString shown = painter.FullScreen.Files().value(painter.FullScreen.Index());
    painter.ExitFullscreenPic();
    EXPECT_EQ(main.GetMainPictureFiles(false).value(main.GetMainPictureIndex()), shown);
}

// A song of another album starting while the view is open opens the view again on that album's
// pictures.
TEST_F(FullScreenSteppingTest, AnotherAlbumPlayingOpensTheViewOnItsPictures)
{
    TAlbum* album = playFirstAlbum();
    ASSERT_TRUE(pumpUntil([&] { return boxShows(album); }, 30000));
    TMainPicture& main = *window->MainPicture();
    ASSERT_TRUE(pumpUntil([&] { return main.GetMainPictureCount() == 3; }, 30000));
    TMainPicturePainter& painter = *window->Parts().MainPicturePainter();
    ASSERT_TRUE(painter.ToggleFullscreenPic());

    TAlbum* next = window->AlbumBrowser()->VisibleAlbums.back();
    ASSERT_NE(next, album);
    window->PreviewAlbum(nullptr, next, -1);
    window->Play();
    ASSERT_TRUE(pumpUntil([&] { return gAudioManager.load()->GetLatestAlbum() == next; }, 30000));
    const auto ofNext = [&] {
        const QStringList files = painter.FullScreen.Files();
        return painter.IsFullScreenPic() && files.size() == 3
            && std::all_of(files.begin(), files.end(), [&](const QString& file) {
                   return file.startsWith(next->Folder + QLatin1Char('/'));
               });
    };
    EXPECT_TRUE(pumpUntil(ofNext, 30000)) << painter.FullScreen.Files().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(pumpUntil([&] { return screenShowsFile(painter); }));
}

}  // namespace picview_test

namespace picview_test {

// Pixels of the region that differ clearly between two pictures of the window.
int changedPixels(const QImage& a, const QImage& b, const QRect& region)
{
    int changed = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (!zv::test::NearColor(a.pixel(x, y), b.pixel(x, y), 40))
                ++changed;
    return changed;
}

// While the mouse is over the main picture, its caption (file name, size and file size) shows at
// the box's bottom right; the mouse leaving takes it away.
TEST_F(FrmImagesPictureTest, TheMouseOverThePictureShowsItsCaptionAndLeavingTakesItAway)
{
    TAlbum* album = playFirstAlbum();
    ASSERT_TRUE(pumpUntil([&] { return boxShows(album); }, 30000));
    ASSERT_TRUE(
        pumpUntil([this] { return window->Parts().MainPictureBox()->Shared().FramesInFlight.load() == 0; }));
    const QString cover = album->Folder + QStringLiteral("/folder.jpg");
    EXPECT_EQ(TMainPicturePainter::PictureCaption(cover),
              QStringLiteral("folder.jpg-200x200-") + FormatByteSize(true, 0, QFileInfo(cover).size()));
    EXPECT_EQ(TMainPicturePainter::PictureCaption(root + QStringLiteral("/none.jpg")), QString());

    TMainPicturePainter& painter = *window->Parts().MainPicturePainter();
    const QRect box = window->Layout().MainImageRect.ToQRect();
    const QRect corner(box.right() - 180, box.bottom() - 24, 175, 22);
    const QImage plain = window->Surface().Front().copy();
    gElemManager->MouseMove(vcl::TPoint(box.center().x(), box.center().y()), false);
    EXPECT_TRUE(painter.MouseOverPicture);
    EXPECT_TRUE(pumpUntil([&] { return changedPixels(plain, window->Surface().Front(), corner) > 20; }))
        << "no caption at the box's bottom right";
    // Only the corner: the picture itself stays.
    EXPECT_TRUE(boxShows(album));

    gElemManager->MouseMove(vcl::TPoint(2, 2), false);
    EXPECT_FALSE(painter.MouseOverPicture);
    EXPECT_TRUE(pumpUntil([&] { return changedPixels(plain, window->Surface().Front(), corner) == 0; }))
        << "the caption stayed";
}

}  // namespace picview_test

namespace {

// Albums whose songs cannot all be played, on the stepped output: a FLAC cut short after its
// header (which still claims the whole length) and a file that is no sound at all.
class FrmImagesDamagedSongTest : public FrmImagesGaplessTest {
protected:
    // A FLAC of ten seconds, damaged: its header (still claiming ten seconds) and then only
    // `keep` bytes of its frames, followed by `garbage` bytes that are no frame at all.
    static QByteArray damagedFlac(int keep, int garbage)
    {
        QFile file(zv::test::flacTone(QStringLiteral("whole.flac"), 10, {}));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        // The metadata blocks: a four-byte header each (bit 7 marks the last) and their bytes.
        int frames = 4;
        for (bool last = false; !last && frames + 4 <= whole.size();) {
            const auto* header = reinterpret_cast<const unsigned char*>(whole.constData() + frames);
            last = (header[0] & 0x80) != 0;
            frames += 4 + ((header[1] << 16) | (header[2] << 8) | header[3]);
        }
        return whole.left(frames + keep) + QByteArray(garbage, '\x5a');
    }
    // An album folder with the given songs (file name, bytes) and a cover of the colour.
    QString addAlbum(const QString& name, const std::vector<std::pair<QString, QByteArray>>& songs,
                     QRgb color)
    {
        const QString folder = root + QLatin1Char('/') + name;
        QDir().mkpath(folder);
        for (const auto& [file, bytes] : songs)
            zv::test::writeAll(folder + QLatin1Char('/') + file, bytes);
        QImage cover(200, 200, QImage::Format_RGB32);
        cover.fill(color);
        cover.save(folder + QStringLiteral("/folder.jpg"), "JPG", 95);
        return folder;
    }
    TAlbum* shownAlbum(const QString& folder) const
    {
        for (int i = 0; i < window->ShownAlbums().Members->Count(); ++i)
            if (window->ShownAlbums().Members->GetAlbum(i)->Folder == folder)
                return window->ShownAlbums().Members->GetAlbum(i);
        return nullptr;
    }
    QRgb boxPixel(int dx, int dy) const
    {
        const vcl::TRect box = window->Layout().MainImageRect;
        return window->Surface().Front().pixel((box.Left + box.Right) / 2 + dx,
                                               (box.Top + box.Bottom) / 2 + dy);
    }
    // The albums panel plays its list in order, to its end: an earlier window of the process
    // may have saved it in random play or repeating.
    void playInOrderOnce()
    {
        TCompilationRenderer* panel = window->Renderer(TRendererId::Preview);
        panel->RandomPlay = false;
        panel->Shuffle = false;
        panel->RepeatAll = false;
    }
    // Steps the output while the window runs, and counts the starts the engine reports.
    void watchStarts()
    {
        TAudioManager& engine = *gAudioManager.load();
        windowHandler_ = engine.OnPlayStateChange;
        engine.OnPlayStateChange
            = [this](TAudioManager* sender, int deck, int flags, int code, TSongInPlay* song) {
                  if (code == kPlayStatePlaying)
                      starts.push_back(song ? song->Song : nullptr);
                  windowHandler_(sender, deck, flags, code, song);
              };
    }
    // Opens the window over the library and plays the album "Amber - First" in order, once, until
    // its cover is in the box; that album.
    TAlbum* playAnotherAlbumFirst()
    {
        open();
        scan();
        TAlbum* before = shownAlbum(root + QStringLiteral("/Amber - First"));
        if (!before)
            return nullptr;
        playInOrderOnce();
        window->PreviewAlbum(nullptr, before, -1);
        window->Play();
        return pumpUntil([&] { return nearColor(boxPixel(0, 0), folderColor(before)); }, 30000) ? before
                                                                                                : nullptr;
    }
    void TearDown() override
    {
        if (windowHandler_)
            gAudioManager.load()->OnPlayStateChange = windowHandler_;
        FrmImagesGaplessTest::TearDown();
    }

    std::vector<TSong*> starts;

private:
    TPlayStateChangeEvent windowHandler_;
};

TEST_F(FrmImagesDamagedSongTest, ACutFirstSongIsSkippedOnceWithAMessageAndTheBoxShowsTheNewAlbum)
{
    const QRgb violet = qRgb(150, 40, 190);
    const QString folder = addAlbum(QStringLiteral("Violet - Cut"),
                                    {{QStringLiteral("01 Cut.flac"), damagedFlac(0, 40000)},
                                     {QStringLiteral("02 Whole.wav"), zv::test::toneWav(kSongFrames)}},
                                    violet);
    // Another album's cover is in the box first.
    TAlbum* before = playAnotherAlbumFirst();
    ASSERT_NE(before, nullptr);
    TAlbum* album = shownAlbum(folder);
    ASSERT_NE(album, nullptr);
    ASSERT_EQ(album->Songs->Count(), 2) << album->Songs->GetSong(0)->FullPath().toStdString();
    TAudioManager& engine = *gAudioManager.load();

    watchStarts();
    window->PreviewAlbum(nullptr, album, -1);
    window->Play();
    TSong* cut = album->Songs->GetSong(0);
    TSong* whole = album->Songs->GetSong(1);
    ASSERT_TRUE(
        stepUntil([&] { return engine.GetLatestSong() == whole && engine.IsPlaying(); }, kSongFrames));
    EXPECT_EQ(window->Parts().ScanStatus()->StatusLine(false, {}, {}, QStringLiteral("idle")),
              QStringLiteral("Cannot play: 01 Cut.flac"));
    EXPECT_TRUE(pumpUntil(
        [&] { return nearColor(boxPixel(0, 0), violet) && nearColor(boxPixel(-40, -40), violet); }, 30000))
        << std::hex << boxPixel(0, 0);
    // The album plays to its end and stops there, a song later still stopped.
    ASSERT_TRUE(stepUntil([&] { return !engine.IsPlaying(); }, 2 * kSongFrames));
    const std::size_t startsAtEnd = starts.size();
    stepUntil([] { return false; }, kSongFrames);
    EXPECT_EQ(starts.size(), startsAtEnd);
    EXPECT_FALSE(engine.IsPlaying());
    EXPECT_EQ(std::count(starts.begin(), starts.end(), cut), 0);
    // Prepared when the album was shown, started by Play, and again only prepared at the end.
    EXPECT_EQ(std::count(starts.begin(), starts.end(), whole), 3) << starts.size();
}

TEST_F(FrmImagesDamagedSongTest, AnAlbumOfOnlySongsThatCannotPlayStopsWithoutALoop)
{
    const QRgb violet = qRgb(150, 40, 190);
    const QString folder = addAlbum(QStringLiteral("Violet - Broken"),
                                    {{QStringLiteral("01 Cut.flac"), damagedFlac(0, 40000)},
                                     {QStringLiteral("02 Cut.flac"), damagedFlac(0, 40000)}},
                                    violet);
    TAlbum* before = playAnotherAlbumFirst();
    ASSERT_NE(before, nullptr);
    TAlbum* album = shownAlbum(folder);
    ASSERT_NE(album, nullptr);
    ASSERT_EQ(album->Songs->Count(), 2);
    TAudioManager& engine = *gAudioManager.load();
    ASSERT_TRUE(stepUntil([&] { return !engine.IsPlaying(); }, 4 * kSongFrames));

    watchStarts();
    window->PreviewAlbum(nullptr, album, -1);
    window->Play();
    stepUntil([] { return false; }, 2 * kSongFrames);
    EXPECT_TRUE(starts.empty()) << starts.size();
    EXPECT_FALSE(engine.IsPlaying());
    EXPECT_TRUE(window->Parts().ScanStatus()->PlayMessage.startsWith(QStringLiteral("Cannot play: 0")));
    // Nothing new plays: the box keeps one whole picture, with no placeholder drawn over it.
    EXPECT_TRUE(nearColor(boxPixel(-60, -60), boxPixel(0, 0))) << std::hex << boxPixel(-60, -60);
    EXPECT_TRUE(nearColor(boxPixel(60, 60), boxPixel(0, 0))) << std::hex << boxPixel(60, 60);
}

}  // namespace

namespace {

// Playback of an album of its own, written into the library before the window opens, on the
// engine's "no sound" device (it plays at real-time pace): seeks from the play bar near the end
// of a short song, and the pause keys after the next key.
class FrmImagesPlaybackTest : public FrmImagesTest {
protected:
    // The play bar's seek bar, as the element registry has it.
    static constexpr int kSeekBarId = 507;

    // The window opened over the library, scanned, and the album of the folder playing.
    TAlbum* playAlbumIn(const QString& folder)
    {
        open();
        scan();
        TCompilation& shown = window->ShownAlbums();
        for (int i = 0; i < shown.Members->Count(); ++i) {
            TAlbum* album = shown.Members->GetAlbum(i);
            if (album->Folder != folder)
                continue;
            window->PreviewAlbum(nullptr, album, -1);
            window->Play();
            EXPECT_TRUE(pumpUntil([] { return gAudioManager.load()->IsPlaying(); }, 30000));
            return album;
        }
        return nullptr;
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

    // The same click, made only while the song still plays short of `latest` seconds once the
    // bar is painted; says whether it was made.
    bool clickSeekBarBefore(double fraction, const TSong* song, double latest)
    {
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
        const TElem* bar = gElemManager->FindElemById(kSeekBarId);
        if (bar == nullptr || engine().GetPlayingSong() != song || position() >= latest)
            return false;
        const int x = bar->Rect.Left + int(fraction * double(bar->Value) + 0.5);
        pump.Click(&window->Surface(), vcl::TPoint(x, (bar->Rect.Top + bar->Rect.Bottom) / 2));
        return true;
    }

    vcl::FakeInputState input;
    vcl::InputPump pump {input};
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
    TAlbum* album = playAlbumIn(folder);
    ASSERT_NE(album, nullptr);
    TSong* song = engine().GetPlayingSong();
    ASSERT_NE(song, nullptr);
    ASSERT_EQ(song->Title(), QStringLiteral("Short"));

    // At 7 of 9 seconds, then, once the output has read the file to its end (a second and a
    // half ahead of what is heard), back to its second second. That leaves the second click a
    // second before the song's own end: on a busy machine it can come after it, when the album
    // has already moved on and the click says nothing of the seek, so a late try is made again
    // (the song played again first when it has ended). A seek that itself leaves the song fails
    // every try.
    bool clickedInTime = false;
    for (int attempt = 0; attempt < 5 && !clickedInTime; ++attempt) {
        if (engine().GetPlayingSong() != song) {
            window->PreviewAlbum(nullptr, album, -1);
            window->Play();
            ASSERT_TRUE(
                pumpUntil([&] { return engine().GetPlayingSong() == song && engine().IsPlaying(); }, 30000));
        }
        ASSERT_TRUE(clickSeekBar(7.0 / 9.0));
        ASSERT_TRUE(pumpUntil([&] { return position() >= 8.0; }, 30000)) << position();
        clickedInTime = clickSeekBarBefore(2.0 / 9.0, song, 8.8);
    }
    ASSERT_TRUE(clickedInTime) << "the song was past 8.8 s before each of five clicks back";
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
    ASSERT_NE(playAlbumIn(folder), nullptr);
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
