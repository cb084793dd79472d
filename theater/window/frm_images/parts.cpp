// The window's parts for sleep and waking, its language, the exports of what it plays (charts,
// scrobbling, the cover-art display program) and the engines of the options (colours,
// equalizer, sleep timer, HTTP cache cleaner): made with the window, started at its first show
// and delayed start-up, stopped in its closing sequence and freed with it.

#include "theater/window/frm_images/frm_images.h"

#include "audio/audio_manager.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "foundation/process/languages.h"
#include "foundation/process/runtime_libraries.h"
#include "foundation/system/settings_store.h"
#include "foundation/system/sleep_watch.h"
#include "foundation/text/log.h"
#include "library/files/chart_manager.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "online/http/proxy_info.h"
#include "online/lyrics/lyrics_store.h"
#include "online/services/scrobbler.h"
#include "platform/vcl/timer.h"
#include "platform/win/power_broadcast.h"
#include "theater/window/adapters/exports_adapter.h"
#include "theater/window/adapters/keys_adapter.h"
#include "theater/window/adapters/options_adapter.h"
#include "theater/window/adapters/power_adapter.h"
#include "theater/window/base/closing_steps.h"
#include "theater/window/exports/cd_art_link.h"
#include "theater/window/exports/cd_art_program.h"
#include "theater/window/exports/library_mosaic.h"
#include "theater/window/exports/scrobble_worker.h"
#include "theater/window/exports/scrobsub_notifier.h"
#include "theater/window/keys/keys.h"
#include "theater/window/keys/media_keys.h"
#include "theater/window/menus/language_switch.h"
#include "theater/window/menus/menus.h"
#include "theater/window/options/color_manager.h"
#include "theater/window/options/equalizer_options.h"
#include "theater/window/options/mm_keys_page.h"
#include "theater/window/playback/sleep_timer.h"
#include "theater/window/upkeep/http_cache_cleaner.h"
#include "theater/window/upkeep/image_cache_flush.h"
#include "theater/window/upkeep/power_events.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

// Carries the window's service parts through their life in stages: creation, first show, delayed
// start, closing, last saves and freeing. Creation makes the objects, the show applies the stored
// settings to them, and the start opens the lyrics and the charts and ties counted plays to the
// scrobble worker. The closing and saving stages still use the parts, so both must come before
// freeServiceParts. The mini player gets just the power, language, colour and sleep timer parts;
// the rest stay null there. Window messages reach the power and cover-art parts through
// serviceMessage.
void TFrmImages::createServiceParts()
{
    parts_.power_ = std::make_unique<TPowerEvents>(*parts_.powerAdapter_);
    parts_.language_ = std::make_unique<TLanguageSwitch>(*parts_.powerAdapter_);
    parts_.language_->BuildLanguageMenu(parts_.menus_->mnLanguages);
    parts_.colorManager_ = std::make_unique<TColorManager>(nullptr, *parts_.optionsAdapter_,
                                                           JoinPath(gGraphicsDir, QStringLiteral("Colors")));
    // The global only borrows the manager; freeServiceParts clears it before the object goes.
    gColorManager = parts_.colorManager_.get();
    parts_.colorManager_->Create(*gSettings);
    parts_.sleepTimer_ = std::make_unique<TSleepTimer>(nullptr, *parts_.powerAdapter_, settings_.SleepTimer);
    // The login manager waits for this window before the machine sleeps.
    StartSleepWatch();
    // From here on the parts belong to the theater alone. Code that both modes run must test the
    // mode or the pointer before it uses one of them.
    if (miniPlayer_)
        return;
    createPauseFade();
    scrobbler_->LoadSettings();
    if (gProxyInfo)
        gProxyInfo->LoadSettings();
    parts_.scrobbleWorker_ = std::make_unique<TScrobbleWorker>(
        *scrobbler_, *parts_.exportsAdapter_, JoinPath(gLastFmDir, QStringLiteral("LastFMCache.txt")));
    parts_.scrobSub_ = std::make_unique<TScrobSubNotifier>(MakeSystemScrobSubBinding(), quintptr(Handle()));
    parts_.cdArt_ = std::make_unique<TCDArtLink>(*parts_.exportsAdapter_);
    parts_.equalizer_ = std::make_unique<TEqualizerOptions>(*parts_.optionsAdapter_, settings_.FX);
    // The limit is taken from the drive of the picture store.
    parts_.cacheCleaner_ = std::make_unique<THttpCacheCleaner>(
        gHttpCacheDir, [] { return QStorageInfo(gImagesDir).bytesTotal(); });
    createCacheParts();
    createAlbumArtParts();
    parts_.keys_ = std::make_unique<TWindowKeys>(*parts_.keysAdapter_);
    // These default options stand until showServiceParts puts in those of settings_.Keys.
    parts_.mediaKeys_ = std::make_unique<TMediaKeys>(nullptr, *parts_.keysAdapter_, TMediaKeyOptions {});
    parts_.mediaKeys_->WatchKeysOf(Widget());
    createKeyHandling();
}

// Applies stored settings to the parts, so createServiceParts must have run. The mini player takes
// only the language from it.
void TFrmImages::showServiceParts()
{
    if (gLanguageManager && !gLanguageManager->IsDefaultLanguage())
        parts_.language_->ApplyLanguage(false);
    if (miniPlayer_)
        return;
    parts_.equalizer_->ApplyToEngine();
    parts_.cacheCleaner_->Start();
    UpdateImageCachePage();
    showExtPlayerPage();
    if (startsMuted())
        audio_->SetMute(true);
    // The user's schemes live in the data folder (the program folder's are only read); its
    // shortcuts folder lies inside the global one, so one path makes both.
    const TKeySchemeFolders shortcuts = KeySchemeFolders(gAppDir, gDataDir, true);
    QDir().mkpath(shortcuts.Writable);
    // The true or false given to KeySchemeFolders picks the shortcuts folders or the global ones.
    // Loading comes after mkpath, so the writable folders are there by then.
    parts_.keys_->LoadActiveSchemes(*gSettings, KeySchemeFolders(gAppDir, gDataDir, false), shortcuts);
    parts_.mediaKeys_->Options = MediaKeyOptionsOf(settings_.Keys);
    showKeyParts();
}

// There is no mode test here: the scrobbling parts are used directly and the library must be
// loaded, so this is a stage for the theater window only.
void TFrmImages::startServiceParts()
{
    if (scrobbler_->Enabled.load())
        parts_.scrobSub_->Initialise();
    TLyrics::OpenGlobal(true);
    LogLine(QStringLiteral("Opening Charts DB"));
    TChartManager::Open();
    // Without a chart manager the start goes on, but no chart albums are built and no counted play
    // is passed to the scrobble worker.
    if (gChartManager) {
        LogLine(QStringLiteral("Compiling Album Charts"));
        gChartManager->BuildChartAlbums(*gLibraryCompilation->Members);
        // The options pages were made before the manager: their choices show its range now.
        if (parts_.optionsPages_)
            parts_.optionsPages_->Charts.ShowChartRange();
        LogLine(QStringLiteral("End Compiling Album Charts"));
        // A counted play goes to the scrobbling service.
        gChartManager->OnCountPlay = [this](TChartManager*, const QString& line) {
            // The manager gets the worker's own result back. The handler uses this window's
            // worker, so the manager must be closed, as closeServiceParts does, before
            // freeServiceParts drops the worker.
            return parts_.scrobbleWorker_->QueueScrobble(line);
        };
    }
    parts_.scrobbleWorker_->LoadBacklog();
    if (settings_.CDArt.AutoOpen && !TCDArt::IsRunning())
        TCDArt::ShowOrLaunch(false);
}

// Quiets the parts and saves what they hold while they still exist. Apart from the cache cleaner,
// the parts reset by name in freeServiceParts are not reset by name here.
void TFrmImages::closeServiceParts()
{
    if (parts_.keys_)
        RunClosingStep(QStringLiteral("hotkeys"), [this] {
            parts_.keys_->UnregisterAll();
            StopGlobalHook();
        });
    // The cleaner is destroyed already at this step; the later reset in freeServiceParts then
    // finds an empty pointer and does nothing.
    RunClosingStep(QStringLiteral("cache cleaner"), [this] { parts_.cacheCleaner_.reset(); });
    if (parts_.imageCacheFlush_) {
        closeCacheParts();
        closeAlbumArtParts();
    }
    // Writes to the same store that Create was given in createServiceParts.
    RunClosingStep(QStringLiteral("colour scheme"),
                   [this] { parts_.colorManager_->SaveSettings(*gSettings); });
    // Only the timer is switched off, so that it cannot fire during the closing; the object itself
    // lives until freeServiceParts.
    RunClosingStep(QStringLiteral("sleep timer"),
                   [this] { parts_.sleepTimer_->tmSuspend->SetEnabled(false); });
    RunClosingStep(QStringLiteral("CD Art Display"), [this] {
        // The notice goes out before Close, while the display program may still be there to get
        // it. With AutoClose off the program is left running.
        parts_.cdArt_->NotifyClosing();
        if (settings_.CDArt.AutoClose)
            TCDArt::Close();
    });
    RunClosingStep(QStringLiteral("charts"), [this] {
        LogLine(QStringLiteral("Creating Chart Image"));
        SaveLibraryMosaic();
        LogLine(QStringLiteral("Closing Chart-Manager"));
        TChartManager::Close();
    });
    // This runs even if startServiceParts skipped Initialise because scrobbling was off, so
    // Terminate has to cope with that.
    RunClosingStep(QStringLiteral("ScrobSub"), [this] { parts_.scrobSub_->Terminate(); });
}

void TFrmImages::SaveLibraryMosaic()
{
    // The leading :: calls the free function; without it the name would find this method, which
    // takes no arguments. With no library loaded, no mosaic is written.
    if (gLibraryCompilation)
        ::SaveLibraryMosaic(*gLibraryCompilation->Members, gFolderImageFile);
}

// Saves the lyrics, proxy and last.fm settings, then stops the scrobble worker, which must still
// exist at this point.
void TFrmImages::destroyServiceParts()
{
    RunClosingStep(QStringLiteral("lyrics"), [] {
        LogLine(QStringLiteral("Saving Lyrics"));
        TLyrics::SaveGlobal();
    });
    RunClosingStep(QStringLiteral("proxy settings"), [] {
        if (gProxyInfo)
            gProxyInfo->SaveSettings();
    });
    RunClosingStep(QStringLiteral("last.fm settings"), [this] {
        LogLine(QStringLiteral("Saving last.fm settings"));
        scrobbler_->SaveSettings();
    });
    RunClosingStep(QStringLiteral("last.fm threads"), [this] {
        LogLine(QStringLiteral("Exiting last.fm Threads"));
        parts_.scrobbleWorker_->Stop();
    });
}

// Frees the parts roughly in the reverse of their creation. Resetting an empty pointer does
// nothing, so the mini player can take the same path.
void TFrmImages::freeServiceParts()
{
    parts_.mediaKeys_.reset();
    parts_.keys_.reset();
    parts_.scrobbleWorker_.reset();
    parts_.cacheCleaner_.reset();
    parts_.imageCacheFlush_.reset();
    parts_.cdArt_.reset();
    parts_.scrobSub_.reset();
    parts_.equalizer_.reset();
    parts_.sleepTimer_.reset();
    // The global is cleared only if it points to this window's manager; left set, it would dangle
    // after the reset below.
    if (gColorManager == parts_.colorManager_.get())
        gColorManager = nullptr;
    parts_.colorManager_.reset();
    parts_.language_.reset();
    parts_.power_.reset();
    // The mini player leaves the global lyrics store as it is.
    if (!miniPlayer_) {
        LogLine(QStringLiteral("Closing Lyrics"));
        gLyricsStore.reset();
    }
}

bool TFrmImages::serviceMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    // While power_ exists, its answer to a power message is final and the cover-art link does not
    // see that message.
    if (msg == win::WM_POWERBROADCAST && parts_.power_)
        return parts_.power_->HandlePowerBroadcast(wParam);
    // Gives false where there is no cover-art link, as in the mini player.
    return parts_.cdArt_ && parts_.cdArt_->HandleMessage(msg, wParam, lParam);
}
