// How the theater window ends: the closing sequence (once, each step on its own), the settings
// save, the final destruction that writes the album cache and frees what the window made, and
// the window's message handler.

#include "theater/window/frm_images/frm_images.h"
#include "theater/window/input/hint_panel.h"

#include "audio/audio_manager.h"
#include "audio/library_song_model.h"
#include "covers/manager/album_bitmaps.h"
#include "covers/manager/main_picture.h"
#include "covers/pictures/cover_picture_services.h"
#include "drawing/elems.h"
#include "drawing/skin_manager.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/process/single_instance.h"
#include "foundation/system/settings_store.h"
#include "foundation/text/log.h"
#include "foundation/threads/list_thread.h"
#include "library/files/ratings.h"
#include "library/groups/compilation_list.h"
#include "library/groups/multi_album_organizer.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "online/services/scrobbler.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/timer.h"
#include "platform/win/messages.h"
#include "theater/views/album_browser.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/player_controls.h"
#include "theater/window/adapters/album_art_adapter.h"
#include "theater/window/adapters/bars_adapter.h"
#include "theater/window/adapters/caches_adapter.h"
#include "theater/window/adapters/command_adapter.h"
#include "theater/window/adapters/exports_adapter.h"
#include "theater/window/adapters/filters_adapter.h"
#include "theater/window/adapters/hint_host.h"
#include "theater/window/adapters/keys_adapter.h"
#include "theater/window/adapters/mouse_adapter.h"
#include "theater/window/adapters/new_user_adapter.h"
#include "theater/window/adapters/options_adapter.h"
#include "theater/window/adapters/picture_adapter.h"
#include "theater/window/adapters/play_adapter.h"
#include "theater/window/adapters/power_adapter.h"
#include "theater/window/adapters/results_adapter.h"
#include "theater/window/adapters/sizing_adapter.h"
#include "theater/window/adapters/top_menu_adapter.h"
#include "theater/window/adapters/upkeep_adapter.h"
#include "theater/window/base/closing_steps.h"
#include "theater/window/input/browser_mouse.h"
#include "theater/window/input/hover_highlight.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/input/popup.h"
#include "theater/window/input/sizing.h"
#include "theater/window/menus/display_modes.h"
#include "theater/window/menus/exit_menu.h"
#include "theater/window/options/panel.h"
#include "theater/window/playback/mini_player_snapshot.h"
#include "theater/window/playback/now_playing.h"
#include "theater/window/upkeep/album_list_upkeep.h"
#include "theater/window/upkeep/album_workers.h"
#include "theater/window/upkeep/first_run.h"

#include <QWidget>

namespace {

constexpr int kCloseFadeMs = 500;
constexpr win::WPARAM kCloseMiniPlayerCode = 1000;
constexpr win::WPARAM kCloseTheaterCode = 1001;

}  // namespace

void TFrmImages::FormClose()
{
    if (closed_)
        return;
    closed_ = true;
    RunClosingStep(QStringLiteral("begin"), [this] {
        // No second instance may start while this one still writes.
        CheckSingleInstance();
        LogLine(QStringLiteral("FormClose"));
        gAppState = 2;
        SignalAppEvent();
        tmDirtyCheck->SetEnabled(false);
        tmStoreWindowSize->SetEnabled(false);
        hintPanel_->tmUpdateHint->SetEnabled(false);
        // A new user's wizard still due would open its modal run in the middle of the close,
        // over parts already stopped or saved: it opens at the next start instead.
        if (firstRun_)
            firstRun_->tmHello->SetEnabled(false);
    });
    // A close while the wizard or the library manager shows ends their modal runs.
    RunClosingStep(QStringLiteral("dialogs"), [this] { EndNewUserDialogs(); });
    RunClosingStep(QStringLiteral("options"), [this] { closeOptions(); });
    RunClosingStep(QStringLiteral("fade out"), [this] {
        if (!miniPlayer_ && audio_->IsPlaying() && !audio_->IsMuted() && !Widget()->isMinimized())
            audio_->FadeOutCurrent(kCloseFadeMs);
    });
    if (workers_)
        RunClosingStep(QStringLiteral("album verification"), [this] { workers_->StopWorkers(); });
    RunClosingStep(QStringLiteral("broadcast"), [this] {
        win::PostMessage(win::HWND_BROADCAST, miniPlayer_ ? gWmClientRemove : gWmShutdown, Handle(), 0);
    });
    if (miniPlayer_) {
        RunClosingStep(QStringLiteral("hidden theater"),
                       [this] { AskToCloseHiddenTheater(common_, settings_.MiniPlayer.ExitTheaterOnClose); });
    } else {
        RunClosingStep(QStringLiteral("play bar"), [this] { playerControls_->SaveSettings(*gSettings); });
        RunClosingStep(QStringLiteral("file manager"), [this] {
            upkeep_->StopWorkers();
            LogLine(QStringLiteral("Shutting down File Manager"));
            fileManager_->Stop();
        });
        RunClosingStep(QStringLiteral("to-go"), [this] { closeToGoWindows(); });
    }
    RunClosingStep(QStringLiteral("display modes"), [this] {
        // Real full screen is left first, so the bounds kept are the normal ones.
        windowSizing_->RestorePlacementForClose();
        settings_.DisplayModes.RealFullscreen = windowSizing_->RealFullscreen;
        const bool normal = Widget()->isVisible() && WindowState() == vcl::TWindowState::wsNormal;
        settings_.DisplayModes.Maximized = WindowState() == vcl::TWindowState::wsMaximized;
        if (normal && displayMode_ == 1)
            settings_.DisplayModes.Mini = QPoint(Left(), Top());
        else if (normal)
            settings_.DisplayModes.Maxi = QRect(Left(), Top(), Width(), Height());
        // The other mode's place, as it was when the window left it.
        if (displayMode_ == 1 && !miniPlayer_)
            settings_.DisplayModes.Maxi = Modes().MaxiRect;
        else if (displayMode_ == 3)
            settings_.DisplayModes.Mini = Modes().MiniRect.topLeft();
        keepBarStates();
        WriteTheaterSettings(*gSettings, TSettingsMoment::Close, settingsContext(), settings_);
    });
    if (!miniPlayer_) {
        RunClosingStep(QStringLiteral("song lists"), [this] {
            settings_.ActiveStream = audio_->GetCurrentDeckIndex();
            LogLine(QStringLiteral("Preview Store Settings"));
            renderers_[1]->SaveSettings(*gSettings, false);
            LogLine(QStringLiteral("Playlist Store Settings"));
            renderers_[0]->SaveSettings(*gSettings, false);
            browser_->SaveSettings(*gSettings);
        });
        stopMainPicture();
        RunClosingStep(QStringLiteral("cover threads"), [this] {
            LogLine(QStringLiteral("Exiting Album Bitmap Threads"));
            bitmaps_->StopThreads();
        });
        RunClosingStep(QStringLiteral("exit animation"), [this] { exitAnimation(); });
        closeServiceParts();
        RunClosingStep(QStringLiteral("mini player"), [] {
            LogLine(QStringLiteral("Closing Mini-Player"));
            win::PostMessage(win::HWND_BROADCAST, gWmMessage, kCloseMiniPlayerCode, 0);
        });
    } else {
        RunClosingStep(QStringLiteral("exit animation"), [this] { exitAnimation(); });
    }
    if (miniPlayer_ && settings_.MiniPlayer.ExitTheaterOnClose) {
        RunClosingStep(QStringLiteral("theater"), [] {
            LogLine(QStringLiteral("Closing Theater"));
            win::PostMessage(win::HWND_BROADCAST, gWmMessage, kCloseTheaterCode, 0);
        });
    }
    closeBars();
    RunClosingStep(QStringLiteral("settings"), [this] { SaveTheaterSettings(); });
    RunClosingStep(QStringLiteral("web sites"), [this] { SaveQuerySitesAtClose(); });
}

void TFrmImages::SaveTheaterSettings()
{
    if (miniPlayer_)
        return;
    LogLine(QStringLiteral("Saving layout"));
    WriteTheaterSettings(*gSettings, TSettingsMoment::Save, settingsContext(), settings_);
}

void TFrmImages::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    // The form hides its widget only after this window's parts are gone.
    OnHide = nullptr;
    if (firstShowDone_ && !closed_)
        FormClose();
    if (firstShowDone_ && !miniPlayer_) {
        RunClosingStep(QStringLiteral("destroy settings"), [this] {
            settings_.RatingsFile = gRatingsFile;
            settings_.AlbumCacheEnabled = gAlbumDiskCache != nullptr && gAlbumDiskCache->Enabled;
            WriteTheaterSettings(*gSettings, TSettingsMoment::Destroy, settingsContext(), settings_);
        });
        // The ratings given in this window are on disk once it is gone, whatever ends the
        // process afterwards. Saved, the store is let go: the program's end, which owns it, has
        // nothing left to save (a failed save leaves it to the program's end).
        RunClosingStep(QStringLiteral("ratings"), [] {
            if (auto* ratings = dynamic_cast<TRatings*>(gRatings)) {
                LogLine(QStringLiteral("Saving Ratings"));
                ratings->Save(gRatingsFile);
                LogLine(QStringLiteral("Freeing Ratings"));
                gRatings = nullptr;
            }
        });
        RunClosingStep(QStringLiteral("album cache"), [] {
            LogLine(QStringLiteral("Closing Disk-Cache"));
            TAlbumDiskCache::CloseGlobal();
        });
        RunClosingStep(QStringLiteral("start folders"), [this] {
            organizer_->SaveSettings(*gSettings);
            fileManager_->SaveStartDirectories(*gSettings);
        });
        destroyServiceParts();
    }
    gAppState = 4;
    freeServiceParts();
    // What the parts and views hold goes before the objects they point at.
    closeToGoWindows();
    protocol_.reset();
    timers_.reset();
    miniSnapshot_.reset();
    freeHoverPreview();
    mouse_.reset();
    hover_.reset();
    browserMouse_.reset();
    windowSizing_.reset();
    popup_.reset();
    freeMainPicture();
    if (gElemManager)
        gElemManager->ResetElems(false);
    playerControls_.reset();
    for (auto& renderer : renderers_)
        renderer.reset();
    browser_.reset();
    if (bitmaps_) {
        LogLine(QStringLiteral("Freeing Album Bitmaps"));
        bitmaps_->StopThreads();
    }
    LogLine(QStringLiteral("Stopping AudioManager"));
    audio_->Shutdown();
    if (fileManager_) {
        LogLine(QStringLiteral("Freeing File Manager"));
        fileManager_->Stop();
    }
    // Results still queued for this window are freed with it (owned posts).
    SetNotifyWindow(0);
    mainPicture_.reset();
    gAlbumBitmaps = nullptr;
    bitmaps_.reset();
    scanMerge_.reset();
    workers_.reset();
    upkeep_.reset();
    organizer_.reset();
    gFileManager = nullptr;
    fileManager_.reset();
    playState_.reset();
    results_.reset();
    playback_.reset();
    nowPlaying_.reset();
    audio_.reset();
    SetSongModel(nullptr);
    songModel_.reset();
    pictureServices_.reset();
    albumIterator_.reset();
    shownAlbums_.reset();
    if (!miniPlayer_) {
        TAlbumDiskCache::CloseGlobal();
        // The artist groups are process-wide; the library's albums leave them before they go.
        const TAlbumList& library = *gLibraryCompilation->Members;
        for (int i = 0; i < library.Count(); ++i)
            gArtistCompilations->RemoveAlbum(library.GetAlbum(i));
        ShutdownLibraryModel();
    }
    gSkinManager = nullptr;
    skin_.reset();
    gElemManager.reset();
    if (gTheaterForm == this)
        gTheaterForm = nullptr;
    if (TheaterHost() == this)
        SetTheaterHost(nullptr);
    topMenuAdapter_.reset();
    pictureAdapter_.reset();
    keysAdapter_.reset();
    sizingAdapter_.reset();
    mouseAdapter_.reset();
    powerAdapter_.reset();
    upkeepAdapter_.reset();
    resultsAdapter_.reset();
    newUserAdapter_.reset();
    barsAdapter_.reset();
    filtersAdapter_.reset();
    optionsAdapter_.reset();
    cachesAdapter_.reset();
    albumArtAdapter_.reset();
    exportsAdapter_.reset();
    commandAdapter_.reset();
    playAdapter_.reset();
    // A sheet of the options left showing hides once more when the form frees its controls,
    // after this window's members are gone: the handlers that reach them go first.
    if (options_) {
        for (vcl::TTabSheet* sheet : {options_->tabAlbumArt, options_->tabColors,
                                      options_->tabOptInternetLastFM, options_->tabOptSystemImageCache})
            sheet->OnHide = nullptr;
        options_->tabColors->OnExit = nullptr;
    }
}

win::LRESULT TFrmImages::WndProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == kResultMessage) {
        if (results_)
            results_->WMWorkerResult(wParam, lParam);
        return 0;
    }
    if (msg == win::WM_COPYDATA) {
        if (miniSnapshot_)
            return miniSnapshot_->WMCopyData(reinterpret_cast<const win::COPYDATASTRUCT*>(lParam)) ? 1 : 0;
        return 0;
    }
    if (serviceMessage(msg, wParam, lParam))
        return 0;
    if (win::LRESULT result = 0; keyMessage(msg, wParam, lParam, result))
        return result;
    bool handled = true;
    if (protocol_)
        protocol_->OnAppMessage(msg, wParam, lParam, handled);
    return vcl::TForm::WndProc(msg, wParam, lParam);
}
