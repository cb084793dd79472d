// The theater window with its parts for sleep and waking, the exports and the options' engines,
// offscreen over a small music tree: the machine's sleep through a mocked login manager, the
// sleep timer and the colour fade on the fake clock, the equalizer sent to the engine at the
// first show, and what the closing sequence stops and writes.

#include "theater/window/frm_images/frm_images.h"

#include "audio/audio_manager.h"
#include "audio/bass_setup.h"
#include "covers/manager/album_bitmaps.h"
#include "covers/manager/pic_info.h"
#include "covers/search/auto_art_search_job.h"
#include "covers/search/cover_search.h"
#include "foundation/process/environment.h"
#include "foundation/process/languages.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "foundation/threads/list_thread.h"
#include "library/files/chart_manager.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "online/lyrics/lyrics_store.h"
#include "online/services/scrobbler.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "platform/win/messages.h"
#include "platform/win/owned_post.h"
#include "platform/win/window.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "tests/theater/window/logind_mock.h"
#include "theater/views/album_history.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/nav_history.h"
#include "theater/views/nav_history_texts.h"
#include "theater/views/view_texts.h"
#include "theater/window/base/scheme.h"
#include "theater/window/exports/scrobble_worker.h"
#include "theater/window/input/mouse_pos_check.h"
#include "theater/window/menus/language_switch.h"
#include "theater/window/options/album_browser_page.h"
#include "theater/window/options/autosave_page.h"
#include "theater/window/options/color_manager.h"
#include "theater/window/options/color_scheme_file.h"
#include "theater/window/options/pages.h"
#include "theater/window/playback/commands.h"
#include "theater/window/playback/sleep_timer.h"
#include "theater/window/upkeep/http_cache_cleaner.h"
#include "theater/window/upkeep/image_cache_flush.h"
#include "theater/window/upkeep/power_events.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

using zv::test::pumpUntil;

class FrmImagesPartsTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        // An earlier window of this process signalled the program's closing.
        ResetAppEvent();
        root = zv::test::TempEnv::root() + QStringLiteral("/music");
        QDir(root).removeRecursively();
        QFile::remove(TAlbumDiskCache::DefaultPath());
        // The data folder is the process's: an earlier window's backlog would be read again.
        QFile::remove(gLastFmDir + QStringLiteral("/LastFMCache.txt"));
        addAlbum(QStringLiteral("Amber - First"));
        gSettings->WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
        gSettings->WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"), root);
    }
    void TearDown() override
    {
        window.reset();
        QDir(root).removeRecursively();
    }

    QString addAlbum(const QString& name)
    {
        const QString folder = root + QLatin1Char('/') + name;
        QDir().mkpath(folder);
        zv::test::writeAll(folder + QStringLiteral("/01 One.wav"), zv::test::toneWav(30 * 44100));
        return folder;
    }

    TFrmImages& open()
    {
        window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        window->Show();
        pumpUntil([this] { return window->FirstShowDone(); });
        return *window;
    }

    void scan()
    {
        const int before = window->ScanMerge()->FinishedCount();
        ASSERT_NE(gFileManager->ScanFolder(root, true), nullptr);
        ASSERT_TRUE(pumpUntil([&] { return window->ScanMerge()->FinishedCount() > before; }, 60000));
    }

    // The first album of the library in the artist panel, playing.
    void playFirstAlbum()
    {
        ASSERT_GT(window->ShownAlbums().Members->Count(), 0);
        window->PreviewAlbum(nullptr, window->ShownAlbums().Members->GetAlbum(0), -1);
        window->Play();
        ASSERT_TRUE(pumpUntil([] { return gAudioManager.load()->IsPlaying(); }, 30000));
    }

    bool shows(const QString& folder) const
    {
        const TAlbumList& shown = *window->ShownAlbums().Members;
        for (int i = 0; i < shown.Count(); ++i)
            if (shown.GetAlbum(i)->Folder == folder)
                return true;
        return false;
    }

    // The window switches to a language whose controls file holds `entries` (padded: a file
    // counts as valid only with enough of them); answers the language it replaced, for the
    // test to put back.
    std::unique_ptr<TControlTextChanger> switchLanguage(const QString& file, QByteArray entries)
    {
        std::unique_ptr<TControlTextChanger> saved = std::move(gControlTextChanger);
        for (int i = 0; i < 60; ++i)
            entries += "pad" + QByteArray::number(i) + "=x\n";
        gControlTextChanger = std::make_unique<TControlTextChanger>();
        EXPECT_TRUE(gControlTextChanger->LoadFromFile(zv::test::writeFile(file, entries)));
        window->Parts().Language().ApplyLanguage(true);
        return saved;
    }

    vcl::ScriptedPrompt prompt;
    QString root;
    std::unique_ptr<TFrmImages> window;
};

// The sleep watch starts once per process: its test runs in a process of its own.
class FrmImagesOnLogind : public FrmImagesPartsTest {};

// The machine as the login manager tells it: the window holds the sleep back until it has
// paused, and after waking it lets the disks' burst of events pass for five seconds.
TEST_F(FrmImagesOnLogind, SleepPausesPlaybackAndWakingIgnoresDiskEventsForFiveSeconds)
{
    LogindMock logind;
    ZV_START_LOGIND_MOCK(logind);
    open();
    ASSERT_TRUE(LogindMock::waitFor([] { return LogindMock::DelayLocks() == 1; })) << "held while it runs";
    scan();
    playFirstAlbum();
    TAudioManager& engine = *gAudioManager.load();

    LogindMock::EmitPrepareForSleep(true);
    ASSERT_TRUE(pumpUntil([&] { return window->Parts().Power().Suspended; }));
    EXPECT_TRUE(pumpUntil([&] { return engine.IsPaused(); })) << "playback pauses";
    EXPECT_TRUE(LogindMock::waitFor([] { return LogindMock::DelayLocks() == 0; })) << "let go once paused";

    // The window's workers sleep on the replaceable clock, which would move a fake one on: the
    // five seconds run on the real clock here, the part's own test counts them on a fake one.
    zv::test::LogCapture log;
    LogindMock::EmitPrepareForSleep(false);
    ASSERT_TRUE(pumpUntil([&] { return !window->Parts().Power().Suspended; }));
    EXPECT_TRUE(LogindMock::waitFor([] { return LogindMock::DelayLocks() == 1; })) << "taken again";

    // Within the five seconds: an album that arrives is not seen.
    const QString ignored = addAlbum(QStringLiteral("Blue - Ignored"));
    QStringList seenLines;
    ASSERT_TRUE(pumpUntil([&] {
        seenLines << log.takeLines();
        return !seenLines.filter(QStringLiteral("Disk event ignored after waking: ") + ignored).isEmpty();
    })) << seenLines.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(pumpUntil([&] { return !window->Parts().Power().IgnoringDiskEvents(); }));
    // After them the disks are followed again.
    const QString seen = addAlbum(QStringLiteral("Green - Seen"));
    EXPECT_TRUE(pumpUntil([&] { return shows(seen); }, 60000));
    EXPECT_FALSE(shows(ignored));
}

TEST_F(FrmImagesPartsTest, TheSleepTimerPausesWhatPlaysAfterItsMinutes)
{
    // A song that lasts past the minute, however the output's time runs.
    zv::test::writeAll(root + QStringLiteral("/Amber - First/01 One.wav"), zv::test::toneWav(90 * 44100));
    open();
    scan();
    playFirstAlbum();
    vcl::FakeClock clock(1000);
    TSleepTimer& timer = window->Parts().SleepTimer();
    window->Settings().SleepTimer.Mode = int(TSleepAction::Pause);
    timer.spSuspendTimeoutChange(1);
    timer.ToggleSleepTimer();
    ASSERT_TRUE(timer.Running());
    clock.Advance(59000);
    ASSERT_TRUE(gAudioManager.load()->IsPlaying());
    EXPECT_FALSE(gAudioManager.load()->IsPaused());
    clock.Advance(1000);
    EXPECT_TRUE(pumpUntil([] { return gAudioManager.load()->IsPaused(); }));
    EXPECT_FALSE(timer.Running());
}

// The upkeep timers follow the window: the mouse-position check runs while it shows, the image
// cache's figures are applied again from the first show on, and the machine's sleep stops them,
// the autosave minute and the cache flush until it wakes; waking runs them on the clock again.
TEST_F(FrmImagesPartsTest, TheUpkeepTimersRunWhileShownAndRestWhileTheMachineSleeps)
{
    open();
    TImageCacheFlush& flush = *window->Parts().ImageCacheFlush();
    vcl::TTimer& mouseCheck = *window->Parts().MousePosCheck().tmMousePosCheck;
    vcl::TTimer& autosave = *window->Parts().OptionsPages()->Autosave.tmAutosaveCheck;
    const auto running = [&] {
        QStringList on;
        for (const auto& [name, enabled] :
             {std::pair {"mouse", mouseCheck.Enabled()}, std::pair {"info", flush.InfoUpdating()},
              std::pair {"autosave", autosave.Enabled()}, std::pair {"flush", flush.Running()}})
            if (enabled)
                on << QString::fromLatin1(name);
        return on.join(QLatin1Char(' '));
    };
    EXPECT_EQ(running(), QStringLiteral("mouse info autosave flush"));

    window->Parts().Power().PowerSuspend();
    EXPECT_EQ(running(), QString());

    vcl::FakeClock clock(1000);
    window->Parts().Power().PowerResume();
    EXPECT_EQ(running(), QStringLiteral("mouse info autosave flush"));
    // The store's count wandered off the page's: the next refresh sets it back.
    TAlbumBitmaps& store = *gAlbumBitmaps;
    const int kept = store.MaxLoaded[std::size_t(pkCover)];
    store.SetImageCacheMax(kept + 7, pkCover);
    clock.Advance(TImageCacheFlush::kUpdateInfoMs - 1);
    EXPECT_EQ(store.MaxLoaded[std::size_t(pkCover)], kept + 7);
    clock.Advance(1);
    EXPECT_EQ(store.MaxLoaded[std::size_t(pkCover)], kept);

    window->Hide();
    EXPECT_FALSE(mouseCheck.Enabled()) << "no check while hidden";
    window->Show();
    EXPECT_TRUE(mouseCheck.Enabled());
}

// The hidden Options items "suspend" and "wake up" run what the machine's sleep and waking run.
TEST_F(FrmImagesPartsTest, TheSuspendAndWakeUpTestItemsRunTheSleepHandling)
{
    zv::test::writeAll(root + QStringLiteral("/Amber - First/01 One.wav"), zv::test::toneWav(90 * 44100));
    open();
    scan();
    playFirstAlbum();
    vcl::TMenuItem* items = window->Parts().mnMainOptions()->Items();
    vcl::TMenuItem* suspend = items->FindByName(QStringLiteral("mnSuspend1"));
    vcl::TMenuItem* wakeUp = items->FindByName(QStringLiteral("mnWakeup1"));
    ASSERT_TRUE(suspend && wakeUp);
    EXPECT_FALSE(suspend->Visible());
    EXPECT_FALSE(wakeUp->Visible());

    suspend->Click();
    EXPECT_TRUE(window->Parts().Power().Suspended);
    EXPECT_TRUE(pumpUntil([] { return gAudioManager.load()->IsPaused(); })) << "playback pauses";
    wakeUp->Click();
    EXPECT_FALSE(window->Parts().Power().Suspended);
    EXPECT_TRUE(window->Parts().Power().IgnoringDiskEvents()) << "the disks' burst after waking is let pass";
}

// A change of scheme fades the window's colours over 400 ms on the clock; the views paint with
// the manager's elements at every step.
TEST_F(FrmImagesPartsTest, TheWindowsColoursComeFromTheColourManagerAndFadeToANewScheme)
{
    TSchemeValues dark = SchemeValuesOf(DefaultColorElements());
    dark[2 * clrMain] = 0x102030;
    QDir().mkpath(gGraphicsDir + QStringLiteral("/Colors"));
    ASSERT_TRUE(WriteSchemeFile(gGraphicsDir + QStringLiteral("/Colors/Night Test.mtc"), dark));
    open();
    ASSERT_EQ(gColorManager != nullptr, true);
    const auto mainColor = [this] { return window->ColorScheme().clrMain.Color; };
    EXPECT_EQ(mainColor(), gColorManager->Elements()[clrMain].Fill);
    const vcl::TColor from = mainColor();
    const int night = gColorManager->IndexOfScheme(QStringLiteral("Night Test"));
    ASSERT_GE(night, 2);

    vcl::FakeClock clock(1000);
    gColorManager->ChangeScheme(night);
    clock.Advance(100);
    const vcl::TColor middle = mainColor();
    EXPECT_NE(middle, from);
    EXPECT_NE(middle, vcl::TColor(0x102030));
    EXPECT_EQ(middle, gColorManager->Elements()[clrMain].Fill) << "each step reaches the views";
    clock.Advance(TColorManager::kFadeMs);
    EXPECT_EQ(mainColor(), vcl::TColor(0x102030));
    EXPECT_EQ(gSettings->ReadString(QStringLiteral("Colors"), QStringLiteral("ColorScheme"), QString()),
              QStringLiteral("Night Test"));
    QFile::remove(gGraphicsDir + QStringLiteral("/Colors/Night Test.mtc"));
}

TEST_F(FrmImagesPartsTest, TheEqualizerReachesTheEngineAtTheFirstShow)
{
    gSettings->WriteBool(QStringLiteral("FX"), QStringLiteral("UseEqualizer"), true);
    window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
    EXPECT_FALSE(gAudioManager.load()->GetEqualizerEnabled()) << "nothing before the first show";
    window->Show();
    ASSERT_TRUE(pumpUntil([this] { return window->FirstShowDone(); }));
    EXPECT_TRUE(gAudioManager.load()->GetEqualizerEnabled());
    gSettings->WriteBool(QStringLiteral("FX"), QStringLiteral("UseEqualizer"), false);
}

// What the closing sequence stops and writes: the cache cleaner's worker ends, the charts are
// closed, the scrobble backlog is written, and the lyrics store goes with the window.
TEST_F(FrmImagesPartsTest, ClosingStopsTheCleanerClosesTheChartsAndWritesTheBacklog)
{
    const QString backlog = gLastFmDir + QStringLiteral("/LastFMCache.txt");
    QFile::remove(backlog);
    open();
    ASSERT_NE(window->Parts().CacheCleaner(), nullptr);
    EXPECT_TRUE(pumpUntil([this] {
        return !window->Parts().CacheCleaner()->thCacheCleaner.GetThread()->IsIdle();
    })) << "the cleaner waits for its half hour";
    EXPECT_NE(gChartManager, nullptr);
    EXPECT_NE(gLyricsStore, nullptr);
    ASSERT_NE(window->Parts().ScrobbleWorker(), nullptr);
    window->Parts().ScrobbleWorker()->QueueScrobble(
        QStringLiteral("Nova Lanterns|Song 01|Harbour Songs|215||1700000001"));

    window->Close();
    EXPECT_EQ(window->Parts().CacheCleaner(), nullptr);
    EXPECT_EQ(gChartManager, nullptr);
    window.reset();
    EXPECT_EQ(gLyricsStore, nullptr);
    EXPECT_EQ(gColorManager, nullptr);
    EXPECT_EQ(zv::test::readFile(backlog),
              QByteArray("Nova Lanterns|Song 01|Harbour Songs|215||1700000001\n"));
}

// What the window plays reaches the play charts, the messenger's now-playing line and a
// registered cover-art display program, which gets its notifications and "track_info.txt".
TEST_F(FrmImagesPartsTest, APlayReachesTheChartsTheMessengerAndTheCoverArtDisplayProgram)
{
    constexpr win::UINT kNotify = win::WM_USER + 500;
    std::vector<std::pair<win::WPARAM, win::LPARAM>> notifications;
    const win::HWND cdArt = win::CreateWindow(
        QStringLiteral("ThunderRT6FormDC"), QStringLiteral("CD Art Display"),
        [&](win::HWND, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) -> win::LRESULT {
            if (msg == kNotify)
                notifications.emplace_back(wParam, lParam);
            return 0;
        });
    QStringList messengerTexts;
    const win::HWND messenger
        = win::CreateWindow(QStringLiteral("MsnMsgrUIManager"), QString(),
                            [&](win::HWND, win::UINT msg, win::WPARAM, win::LPARAM lParam) -> win::LRESULT {
                                if (msg == win::WM_COPYDATA) {
                                    const auto* data = reinterpret_cast<const win::COPYDATASTRUCT*>(lParam);
                                    messengerTexts
                                        << QString::fromUtf16(static_cast<const char16_t*>(data->lpData));
                                }
                                return 1;
                            });
    gSettings->WriteBool(QStringLiteral("External"), QStringLiteral("MSNShowNowPlaying"), true);
    QFile::remove(gTrackInfoFile);
    open();
    scan();
    win::SendMessage(window->Handle(), win::WM_USER + 11, win::WPARAM(cdArt), win::LPARAM(kNotify));
    playFirstAlbum();
    const QString title = gAudioManager.load()->GetPlayingSong()->Title();

    const auto notified = [&](win::WPARAM code, win::LPARAM value) {
        return std::find(notifications.begin(), notifications.end(), std::pair {code, value})
            != notifications.end();
    };
    EXPECT_TRUE(pumpUntil([&] { return notified(0, 0) && notified(1, 1); })) << "a new song, playing";
    EXPECT_TRUE(zv::test::readFile(gTrackInfoFile).contains(("\nTrack=" + title + "\n").toUtf8()));
    EXPECT_TRUE(pumpUntil([&] { return !messengerTexts.filter(title).isEmpty(); }));
    ASSERT_NE(gChartManager, nullptr);
    EXPECT_EQ(gChartManager->ActivePlays.Count(), 1);

    window.reset();
    EXPECT_TRUE(pumpUntil([&] { return notified(2, 0); })) << "the theater closes";
    gSettings->WriteBool(QStringLiteral("External"), QStringLiteral("MSNShowNowPlaying"), false);
    win::DestroyWindow(messenger);
    win::DestroyWindow(cdArt);
}

// The language's texts reach the window's own parts: the song-list panels' histories are
// renamed from the new list names.
TEST_F(FrmImagesPartsTest, ALanguageRenamesTheSongListHistoriesOfTheWindow)
{
    open();
    const QStringList listNames = gMRListNames;
    std::unique_ptr<TControlTextChanger> saved = switchLanguage(
        QStringLiteral("lang/de.txt"), "gMRListNames=Listen;Warteschlangen;Browser;Verlauf;Hitparade\n");
    EXPECT_EQ(window->Renderer(TRendererId::Preview)->Histories.front()->Caption, QStringLiteral("Verlauf"));
    EXPECT_EQ(window->Renderer(TRendererId::Playlist)->Histories.front()->Caption, QStringLiteral("Listen"));
    gControlTextChanger = std::move(saved);
    gMRListNames = listNames;
}

// The navigation history's captions are made of the language's words: a language chosen
// while the window runs names its entries anew.
TEST_F(FrmImagesPartsTest, ALanguageRenamesTheNavigationHistorysEntries)
{
    open();
    TNavHistory* history = window->GetNavHistory();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->GetLiveCaption(), QStringLiteral("All"));
    const QStringList historyNames = mgHistoryNames;
    std::unique_ptr<TControlTextChanger> saved
        = switchLanguage(QStringLiteral("lang/de-history.txt"),
                         "mgHistoryNames=Suche+ ;Suche ;Wie ;diese Woche;zuletzt ;vor ;Ohne;Beste;Tolle;Gute;"
                         "Schlechte;Beliebt;Vergessen; aus ; in ;Alle\n");
    EXPECT_EQ(history->GetLiveCaption(), QStringLiteral("Alle"));
    gControlTextChanger = std::move(saved);
    mgHistoryNames = historyNames;
}

// The delayed-preview box of the album-browser page reads as the delay label beside it: a
// language gives the label's text, and the box takes it.
TEST_F(FrmImagesPartsTest, ALanguageGivesTheDelayedPreviewBoxTheDelayLabelsText)
{
    open();
    vcl::TCheckBox* box = window->Parts().OptionsPages()->AlbumBrowser.cbABPreviewTracksOnCover;
    std::unique_ptr<TControlTextChanger> saved
        = switchLanguage(QStringLiteral("lang/de-rollover.txt"),
                         "lblABRolloverDelay=Titel des Albums nach einer Pause zeigen:\n");
    EXPECT_EQ(box->Caption(), QStringLiteral("Titel des Albums nach einer Pause zeigen:"));
    gControlTextChanger = std::move(saved);
}

// A finished album-art search reaches the window as kind 7 of the result message, as the
// search posts it: the search counts its result, and the job keeps it as its state.
TEST_F(FrmImagesPartsTest, AnAlbumArtSearchResultPostedToTheWindowIsCounted)
{
    open();
    TAutoArtSearch& search = gAlbumBitmaps->Search();
    const int found = search.SearchesFound;
    AutoArtSearchJob job;
    job.SearchResult = kSearchFound;
    ASSERT_TRUE(win::PostMessage(window->Handle(), kResultMessage, kAutoArtMessageKind,
                                 reinterpret_cast<win::LPARAM>(&job)));
    ASSERT_TRUE(pumpUntil([&] { return job.SearchResult.load() == kSearchNothing; }));
    EXPECT_EQ(search.SearchesFound, found + 1);
    EXPECT_EQ(job.SearchState.load(), kSearchFound);
}

// The scrobble worker's result reaches the window as kind 3 of the result message, as the
// worker posts it, and a submitted line leaves the backlog.
TEST_F(FrmImagesPartsTest, AScrobbleResultPostedToTheWindowTakesItsLineOutOfTheBacklog)
{
    open();
    TScrobbleWorker& worker = *window->Parts().ScrobbleWorker();
    const QString line = QStringLiteral("Nova Lanterns|Song 02|Harbour Songs|215||1700000002");
    // The scrobbler is off: the line waits in the backlog.
    worker.QueueScrobble(line);
    ASSERT_TRUE(worker.Backlog().contains(line));
    ASSERT_TRUE(win::PostOwnedMessage(
        window->Handle(), kResultMessage, kScrobblerResult,
        std::make_unique<TScrobbleResult>(TScrobbleResult {TScrobbleResult::Submitted, line})));
    EXPECT_TRUE(pumpUntil([&] { return !worker.Backlog().contains(line); }));
    EXPECT_EQ(window->Scrobbler().LastResult(), QStringLiteral("OK"));
}

}  // namespace
