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
// Both codes travel as the wParam of the same broadcast message, gWmMessage, so they have to
// differ: 1000 is posted by the closing theater for the mini player, 1001 by the closing mini
// player for the theater.
constexpr win::WPARAM kCloseMiniPlayerCode = 1000;
constexpr win::WPARAM kCloseTheaterCode = 1001;

}  // namespace

// Runs once per window, from a normal close or from FormDestroy when no close came first. The
// theater and the mini player share the first steps, the placement and the last saves; the
// branches on miniPlayer_ between them hold what only one of the two does.
void TFrmImages::FormClose()
{
    if (closed_)
        return;
    // Set before the first step, so a second close arriving while the steps run, for instance as
    // the dialogs end, returns at once instead of starting the sequence again.
    closed_ = true;
    RunClosingStep(QStringLiteral("begin"), [this] {
        // No second instance may start while this one still writes.
        CheckSingleInstance();
        LogLine(QStringLiteral("FormClose"));
        // The state changes before the event is signalled, so whoever wakes on it already reads 2.
        // FormDestroy later moves it on to 4.
        gAppState = 2;
        SignalAppEvent();
        tmDirtyCheck->SetEnabled(false);
        tmStoreWindowSize->SetEnabled(false);
        parts_.hintPanel_->tmUpdateHint->SetEnabled(false);
        // A new user's wizard still due would open its modal run in the middle of the close,
        // over parts already stopped or saved: it opens at the next start instead.
        if (parts_.firstRun_)
            parts_.firstRun_->tmHello->SetEnabled(false);
    });
    // A close while the wizard or the library manager shows ends their modal runs.
    RunClosingStep(QStringLiteral("dialogs"), [this] { EndNewUserDialogs(); });
    // Comes ahead of the settings writes below, so whatever closing the options changes in
    // settings_ can still be stored.
    RunClosingStep(QStringLiteral("options"), [this] { closeOptions(); });
    RunClosingStep(QStringLiteral("fade out"), [this] {
        // Only an audible theater that is not minimized fades here. The mini player skips the
        // step, and so does a paused or muted deck, where a fade would only cost time.
        if (!miniPlayer_ && audio_->IsPlaying() && !audio_->IsMuted() && !Widget()->isMinimized())
            audio_->FadeOutCurrent(kCloseFadeMs);
    });
    if (parts_.workers_)
        RunClosingStep(QStringLiteral("album verification"), [this] { parts_.workers_->StopWorkers(); });
    RunClosingStep(QStringLiteral("broadcast"), [this] {
        // Posted rather than sent, so the close does not wait for other windows to answer. The
        // handle in wParam tells the receivers which window is leaving.
        win::PostMessage(win::HWND_BROADCAST, miniPlayer_ ? gWmClientRemove : gWmShutdown, Handle(), 0);
    });
    if (miniPlayer_) {
        RunClosingStep(QStringLiteral("hidden theater"),
                       [this] { AskToCloseHiddenTheater(common_, settings_.MiniPlayer.ExitTheaterOnClose); });
    } else {
        RunClosingStep(QStringLiteral("play bar"), [this] { playerControls_->SaveSettings(*gSettings); });
        RunClosingStep(QStringLiteral("file manager"), [this] {
            // The upkeep workers stop before the file manager does. FormDestroy calls Stop on the
            // file manager again, so it has to bear a second call.
            parts_.upkeep_->StopWorkers();
            LogLine(QStringLiteral("Shutting down File Manager"));
            fileManager_->Stop();
        });
        RunClosingStep(QStringLiteral("to-go"), [this] { closeToGoWindows(); });
    }
    RunClosingStep(QStringLiteral("display modes"), [this] {
        // Real full screen is left first, so the bounds kept are the normal ones.
        parts_.windowSizing_->RestorePlacementForClose();
        settings_.DisplayModes.RealFullscreen = parts_.windowSizing_->RealFullscreen;
        // Bounds are taken only from a visible window in its normal state. A maximized, minimized
        // or hidden one would give bounds that are no use as a restore position, so the place of
        // the current mode then stays as settings_ had it.
        const bool normal = Widget()->isVisible() && WindowState() == vcl::TWindowState::wsNormal;
        settings_.DisplayModes.Maximized = WindowState() == vcl::TWindowState::wsMaximized;
        // The current mode's place comes from the window, the other one's from Modes(). A theater
        // in mode 3 at 100, 50 with 1200 by 800 stores exactly that as Maxi, and the corner of
        // MiniRect as Mini. In the mini player Maxi is left alone.
        if (normal && displayMode_ == 1)
            settings_.DisplayModes.Mini = QPoint(Left(), Top());
        else if (normal)
            settings_.DisplayModes.Maxi = QRect(Left(), Top(), Width(), Height());
        // The other mode's place, as it was when the window left it.
        if (displayMode_ == 1 && !miniPlayer_)
            settings_.DisplayModes.Maxi = parts_.Modes().MaxiRect;
        else if (displayMode_ == 3)
            settings_.DisplayModes.Mini = parts_.Modes().MiniRect.topLeft();
        // Has to stand before the write below, or the bars would reopen in the states they had at
        // the start.
        keepBarStates();
        // The Close moment is written by the mini player too, unlike the Save moment, which
        // SaveTheaterSettings keeps to the theater.
        WriteTheaterSettings(*gSettings, TSettingsMoment::Close, settingsContext(), settings_);
    });
    if (!miniPlayer_) {
        RunClosingStep(QStringLiteral("song lists"), [this] {
            // The Close write is already done here, so this value depends on the Save write near
            // the end of the sequence or the Destroy write after it.
            settings_.ActiveStream = audio_->GetCurrentDeckIndex();
            LogLine(QStringLiteral("Preview Store Settings"));
            renderers_[1]->SaveSettings(*gSettings, false);
            LogLine(QStringLiteral("Playlist Store Settings"));
            renderers_[0]->SaveSettings(*gSettings, false);
            browser_->SaveSettings(*gSettings);
        });
        // The main picture stops before the cover threads do, while the bitmap store is still
        // running.
        stopMainPicture();
        RunClosingStep(QStringLiteral("cover threads"), [this] {
            LogLine(QStringLiteral("Exiting Album Bitmap Threads"));
            bitmaps_->StopThreads();
        });
        // The step may do nothing: exitAnimation returns at once for a window that is hidden,
        // maximized or minimized, or when the fade is switched off.
        RunClosingStep(QStringLiteral("exit animation"), [this] { exitAnimation(); });
        closeServiceParts();
        RunClosingStep(QStringLiteral("mini player"), [] {
            LogLine(QStringLiteral("Closing Mini-Player"));
            win::PostMessage(win::HWND_BROADCAST, gWmMessage, kCloseMiniPlayerCode, 0);
        });
    } else {
        RunClosingStep(QStringLiteral("exit animation"), [this] { exitAnimation(); });
    }
    // The setting decides alone whether the theater goes too. The message is posted after the mini
    // player has written its own Close settings.
    if (miniPlayer_ && settings_.MiniPlayer.ExitTheaterOnClose) {
        RunClosingStep(QStringLiteral("theater"), [] {
            LogLine(QStringLiteral("Closing Theater"));
            win::PostMessage(win::HWND_BROADCAST, gWmMessage, kCloseTheaterCode, 0);
        });
    }
    closeBars();
    // Stays behind the song lists step, which still changes settings_. In the mini player the call
    // returns without writing.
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

// Goes in three stages: the last saves, which need a theater that has been shown; the release of
// parts, views, stores and globals in order of dependence; and the clearing of handlers on
// controls the form itself frees later. A second call does nothing.
void TFrmImages::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    // The form hides its widget only after this window's parts are gone.
    OnHide = nullptr;
    // Catches a window destroyed without a close. One that was never shown skips both the close
    // and the saves below, so it cannot overwrite stored settings with values it never put to use.
    if (firstShowDone_ && !closed_)
        FormClose();
    if (firstShowDone_ && !miniPlayer_) {
        RunClosingStep(QStringLiteral("destroy settings"), [this] {
            // Both values come from globals, so this step has to precede the album cache step,
            // which closes the cache that gAlbumDiskCache is asked about here.
            settings_.RatingsFile = gRatingsFile;
            settings_.AlbumCacheEnabled = gAlbumDiskCache != nullptr && gAlbumDiskCache->Enabled;
            WriteTheaterSettings(*gSettings, TSettingsMoment::Destroy, settingsContext(), settings_);
        });
        // The ratings given in this window are on disk once it is gone, whatever ends the
        // process afterwards. Saved, the store is let go: the program's end, which owns it, has
        // nothing left to save (a failed save leaves it to the program's end).
        RunClosingStep(QStringLiteral("ratings"), [] {
            // The cast also covers a null gRatings and a store of another type; in either case
            // nothing is saved and the pointer stays as it is.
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
    parts_.protocol_.reset();
    parts_.timers_.reset();
    parts_.miniSnapshot_.reset();
    freeHoverPreview();
    parts_.mouse_.reset();
    parts_.hover_.reset();
    parts_.browserMouse_.reset();
    parts_.windowSizing_.reset();
    parts_.popup_.reset();
    freeMainPicture();
    // The elements are reset while the controls, renderers and browser below still exist, and
    // gElemManager itself is freed only after all of them.
    if (gElemManager)
        gElemManager->ResetElems(false);
    playerControls_.reset();
    for (auto& renderer : renderers_)
        renderer.reset();
    browser_.reset();
    if (bitmaps_) {
        LogLine(QStringLiteral("Freeing Album Bitmaps"));
        // The mini player's close never stops these threads, so this is its first stop; after a
        // theater's close it is the second. Either way they end before the main picture and the
        // store are freed further down.
        bitmaps_->StopThreads();
    }
    LogLine(QStringLiteral("Stopping AudioManager"));
    // Only shut down here: the object lives on until the playback parts below, which are released
    // first, are gone.
    audio_->Shutdown();
    if (fileManager_) {
        LogLine(QStringLiteral("Freeing File Manager"));
        fileManager_->Stop();
    }
    // Results still queued for this window are freed with it (owned posts).
    SetNotifyWindow(0);
    mainPicture_.reset();
    // The global goes before the object it points at, so no reader finds a pointer to a freed
    // store. gFileManager, the song model and gSkinManager are handled the same way below.
    gAlbumBitmaps = nullptr;
    bitmaps_.reset();
    scanMerge_.reset();
    parts_.workers_.reset();
    parts_.upkeep_.reset();
    organizer_.reset();
    gFileManager = nullptr;
    fileManager_.reset();
    parts_.playState_.reset();
    parts_.results_.reset();
    parts_.playback_.reset();
    parts_.nowPlaying_.reset();
    audio_.reset();
    SetSongModel(nullptr);
    songModel_.reset();
    pictureServices_.reset();
    albumIterator_.reset();
    shownAlbums_.reset();
    if (!miniPlayer_) {
        // For a theater that was shown this is the second call, after the album cache step; for
        // one never shown it is the only one. CloseGlobal therefore has to allow being called
        // twice.
        TAlbumDiskCache::CloseGlobal();
        // The artist groups are process-wide; the library's albums leave them before they go.
        const TAlbumList& library = *gLibraryCompilation->Members;
        for (int i = 0; i < library.Count(); ++i)
            gArtistCompilations->RemoveAlbum(library.GetAlbum(i));
        // Must follow the loop, which still reads gLibraryCompilation and its albums.
        ShutdownLibraryModel();
    }
    gSkinManager = nullptr;
    skin_.reset();
    gElemManager.reset();
    // Cleared only when it is this window, so a registration held by another window survives. The
    // theater host below is treated alike.
    if (gTheaterForm == this)
        gTheaterForm = nullptr;
    if (TheaterHost() == this)
        SetTheaterHost(nullptr);
    // The adapters go after the parts released above, since creators such as createBars and
    // createCacheParts hand them out by reference. A part that is still alive must not be used
    // from here on.
    parts_.topMenuAdapter_.reset();
    parts_.pictureAdapter_.reset();
    parts_.keysAdapter_.reset();
    parts_.sizingAdapter_.reset();
    parts_.mouseAdapter_.reset();
    parts_.powerAdapter_.reset();
    parts_.upkeepAdapter_.reset();
    parts_.resultsAdapter_.reset();
    parts_.newUserAdapter_.reset();
    parts_.barsAdapter_.reset();
    parts_.filtersAdapter_.reset();
    parts_.optionsAdapter_.reset();
    parts_.cachesAdapter_.reset();
    parts_.albumArtAdapter_.reset();
    parts_.exportsAdapter_.reset();
    parts_.commandAdapter_.reset();
    parts_.playAdapter_.reset();
    // A sheet of the options left showing hides once more when the form frees its controls,
    // after this window's members are gone: the handlers that reach them go first.
    if (parts_.options_) {
        // Such handlers capture this window, as the one set in createCacheParts does, and would
        // otherwise run against freed pages. A sheet that gets a new OnHide of this kind belongs
        // in this list as well.
        for (vcl::TTabSheet* sheet :
             {parts_.options_->tabAlbumArt, parts_.options_->tabColors, parts_.options_->tabOptInternetLastFM,
              parts_.options_->tabOptSystemImageCache})
            sheet->OnHide = nullptr;
        parts_.options_->tabColors->OnExit = nullptr;
    }
}

// Offers each message to the window's own handlers in a fixed order: worker results, copied data,
// services, keys, then the protocol part. The first four can end the handling with their own
// answer.
win::LRESULT TFrmImages::WndProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == kResultMessage) {
        // The part is gone once FormDestroy has released it; a result arriving after that is
        // swallowed with 0 and never reaches the base form.
        if (parts_.results_)
            parts_.results_->WMWorkerResult(wParam, lParam);
        return 0;
    }
    if (msg == win::WM_COPYDATA) {
        // Answers 1 when the snapshot part took the data and 0 when it did not or no longer
        // exists. The structure behind lParam is the sender's and valid only during this call, so
        // anything needed later has to be copied.
        if (parts_.miniSnapshot_)
            return parts_.miniSnapshot_->WMCopyData(reinterpret_cast<const win::COPYDATASTRUCT*>(lParam)) ? 1
                                                                                                          : 0;
        return 0;
    }
    if (serviceMessage(msg, wParam, lParam))
        return 0;
    // The value in result counts only when keyMessage returns true; otherwise it is dropped and
    // the message goes on.
    if (win::LRESULT result = 0; keyMessage(msg, wParam, lParam, result))
        return result;
    bool handled = true;
    if (parts_.protocol_)
        parts_.protocol_->OnAppMessage(msg, wParam, lParam, handled);
    // Whatever was not answered above ends here, including messages the protocol part has already
    // seen.
    return vcl::TForm::WndProc(msg, wParam, lParam);
}
