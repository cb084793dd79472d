#pragma once

// The theater window's side of its parts' host interfaces, in one adapter object the window
// owns: each call is answered from the window, its engine, its views and its settings, or, for
// what later parts of the window build, as a window without that feature answers. Shared
// questions (whether the program closes, a repaint owed, the snapshot refresh) are answered
// once for every part. Private to the window (theater/window); window thread only.

#include "theater/window/album_list_upkeep.h"
#include "theater/window/album_workers.h"
#include "theater/window/background_timers.h"
#include "theater/window/command_protocol.h"
#include "theater/window/mini_player_snapshot.h"
#include "theater/window/now_playing.h"
#include "theater/window/play_state.h"
#include "theater/window/playback_commands.h"
#include "theater/window/worker_results.h"
// Sleep and language, the exports, the options' engines.
#include "theater/window/cd_art_link.h"
#include "theater/window/color_manager.h"
#include "theater/window/equalizer_options.h"
#include "theater/window/language_switch.h"
#include "theater/window/power_events.h"
#include "theater/window/scrobble_worker.h"
#include "theater/window/sleep_timer.h"
// The keys.
#include "theater/window/hotkey_dispatcher.h"
#include "theater/window/media_keys.h"

class TCompilationRenderer;
class TFrmImages;

class TWindowHosts final : public TTheaterCommandHost,
                           public TPlaybackHost,
                           public TPlayStateHost,
                           public TNowPlayingHost,
                           public TWorkerResultHost,
                           public TBackgroundTimersHost,
                           public TMiniPlayerSnapshotHost,
                           public TAlbumListUpkeepHost,
                           public TAlbumWorkersHost,
                           public TPowerHost,
                           public TLanguageSwitchHost,
                           public TSleepTimerHost,
                           public TScrobbleHost,
                           public TCDArtHost,
                           public TColorManagerHost,
                           public TEqualizerEngine,
                           public THotkeyHost,
                           public TMediaKeysHost {
public:
    explicit TWindowHosts(TFrmImages& window) : w_(window) {}

    // Shared by several parts.
    bool Closing() const override;
    void SetRedrawNeeded() override;
    void UpdateNowPlaying() override;
    void StopPlayback(int deck) override;

    // TTheaterCommandHost (window_command_host.cpp).
    win::HWND WindowHandle() const override;
    void ShowAndActivate() override;
    void CloseForm() override;
    void TerminateProcessNow() override;
    void MinimizeApplication() override;
    void MaximizeApplication() override;
    void HideInTray() override;
    bool FormVisible() const override;
    bool ApplicationActive() const override;
    void BringApplicationToFront() override;
    bool AddClient(win::HWND client) override;
    void RemoveClient(win::HWND client) override;
    void PostBroadcast(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) override;
    void PostToMiniPlayer(int code) override;
    void Play() override;
    void PlayPause() override;
    void PlayNext(const QString& caller) override;
    void PlayPrevious() override;
    void ToggleMute() override;
    void StartScan(bool forward) override;
    void EndScan() override;
    void ToggleFullscreenPicture() override {}
    void SeekSixth(bool forward) override;
    void SeekPercent(int percent) override;
    void ShowNextImage() override {}
    void ShowPreviousImage() override {}
    void ShowArtistPicture() override {}
    void ShowAlbumPicture() override {}
    void SetVolume(int volume) override;
    bool EqualizerOn() const override;
    void SetEqualizer(bool on) override;
    bool AutoGainOn() const override;
    void SetAutoGain(bool on) override;
    bool RatePlayingSong(int rating) override;
    void PlayMore(int) override {}
    bool EnginePlaying() const override;
    void PauseCurrentDeckNow() override;
    void RestartCurrentDeck() override;
    void RereadWaveVolume() override;
    void FollowPlayingSong() override {}
    void ApplySnapshot() override;
    void SetMiniUpdateInterval(int milliseconds) override;
    void MiniHideInTray() override;

    // TPlaybackHost (window_play_hosts.cpp).
    int CurrentDeck() const override;
    bool DeckIdle(int deck) const override;
    bool Paused() const override;
    TSong* LatestSong() const override;
    TSong* PreviewSong() const override;
    void ResumeWithFadeIn(int fadeMs) override;
    void FadeOutAndPause(int fadeMs) override;
    void EndPreview() override;
    void StopDeck(int deck, int fadeMs) override;
    void SetPreviewedSong(TSong* song) override;
    void RestartPreviewedSong() override;
    bool PlaySongIn(TRendererId renderer, TSong* song) override;
    bool StartList(TRendererId renderer) override;
    void PrepareFirstSong(TRendererId renderer) override;
    bool PlayNextSong(TRendererId renderer) override;
    bool PlayPreviousSong(TRendererId renderer) override;
    bool PostToTheater(int code) override;
    void StartTheaterPlaying() override;

    // TPlayStateHost (window_play_hosts.cpp).
    void SetLastPlayStateCode(int code) override;
    bool RedrawNeeded() const override;
    void RepaintNow() override;
    void RepaintPosition() override;
    void RequestRepaint(int level) override;
    void MarkNewSongPicture() override {}
    void MarkMainPictureRepaint() override {}
    void NotifyPlayState(int kind) override;
    void ReportToCharts(const TChartReport& report) override;  // window_export_host.cpp
    void RestartChartTimer() override;
    void NotifyScrobSub(int code, TSongInPlay* song) override;  // window_export_host.cpp
    void SetUserChangeMark(bool) override {}
    bool FadeOverOnAutoChange() const override;
    bool SingleBuffer() const override;
    bool QueueNextSong(int deck, TSong* song) override;
    bool HasCurrentRenderer() const override;
    TRendererModes RendererModes() const override;
    int RendererDeck() const override;
    TSong* RendererPlayingSong() const override;
    TSong* SongAfterPlaying(bool orFirst) override;
    bool PlayNextSong(bool atEnd) override;
    void AddPlayedSong(TSongInPlay* song) override;
    void ShowPosition(TSongInPlay* song) override;

    // TNowPlayingHost (window_play_hosts.cpp).
    bool CanRefresh() const override;
    TNowPlayingState NowPlayingState() const override;
    void NewSongInPlay(bool artistChanged) override;  // window_export_host.cpp
    void SongInPlayRefreshed() override;  // window_export_host.cpp

    // TWorkerResultHost (window_result_host.cpp).
    void MainPictureFrame(std::unique_ptr<TMainFormDrawInfos> frame) override;
    void ThumbnailReady(TAlbum* album) override;
    void ColorQueried(int) override {}
    void PictureLoaded(TPicInfoChange* change) override;
    void AutoArtResult(AutoArtSearchJob*) override {}
    void AlbumVerified(std::unique_ptr<TAlbumVerificationInfo> info) override;
    void DiskEvent(std::unique_ptr<TDiskActionData> event) override;
    void DiskEventScanned(std::unique_ptr<TDiskActionData> event) override;
    void ScanMessage(win::WPARAM kind, TScanResult* result) override;
    void QueueArtistRefresh(TModelItem*) override {}
    void PictureDone(TPicInfo* record) override;
    void WorkerQueueRanEmpty(const void*) override {}
    void DeckState(std::unique_ptr<TCheckStateInfo> item) override;

    // TBackgroundTimersHost (window_result_host.cpp).
    bool TheaterMode() const override;
    bool MiniDisplayMode() const override;
    void SetHintPanelVisible(bool) override {}
    bool HintsEnabled() const override { return false; }
    void SetWindowActive(bool active) override;
    void CancelElementDrag() override;
    void BuildChartAlbums() override {}
    void UpdateChartsList() override {}
    bool BrowserOrderedByPlays() const override { return false; }
    void SortBrowser() override {}
    void PopularFilterChanged() override {}
    bool ShowingCharts() const override { return false; }
    void RedrawScreen() override;
    int StartDirectoryCount() const override;
    int CachedAlbumCount() const override;
    void ShowInformation(const QString& text, const QString& caption) override;
    void EditStartDirs() override {}

    // TMiniPlayerSnapshotHost (window_command_host.cpp).
    bool TheaterRunning() const override;
    void LoadIntoPlayBar(const TCommandRecord& snapshot, bool theaterRunning) override;
    int EngineVolume() const override;
    void SetEngineVolume(int volume) override;
    void Repaint() override;

    // TAlbumListUpkeepHost (window_upkeep_host.cpp).
    TAlbumList& ShownAlbums() override;
    void SortShownAlbums() override;
    TAlbum* BrowserCurrentAlbum() override;
    void LocateBrowserCurrentAlbum(TAlbum* album) override;
    void FilterCacheAlbumChanged(TAlbum*) override {}
    void PreviewAlbumsDeleted(TAlbumList& albums) override;
    void PreviewAlbumChanged(TAlbum* album) override;
    TAlbum* PlayingAlbum() override;
    bool BrowserShowsAlbum(TAlbum* album) override;
    bool RenderersShowAlbum(TAlbum* album) override;
    void RedrawAreas(int request) override;
    bool HasCoverManager() override;
    int CoverMode() override;
    // The cover manager follows folders and picture files with the cover-picture commands;
    // until then nothing is repainted for them.
    int CoverFolderRemoved(const QString&) override { return 0; }
    void CoverFolderRenamed(const QString&, const QString&) override {}
    int PictureFileEvent(const TDiskActionData&) override { return 0; }
    void QueueFolderScan(const QString& folder, bool withSubfolders) override;
    std::unique_ptr<TXStringList> FindMissingSongs(const QString& folder) override;
    bool ReorganizeFolder(const QString& folder) override;
    void RebuildGenreList() override {}

    // TAlbumWorkersHost (window_upkeep_host.cpp).
    void RemoveLibraryAlbum(TAlbum* album) override;
    void RestartFileChangesUpdates() override;

    // TPowerHost, TLanguageSwitchHost, TSleepTimerHost (window_power_host.cpp).
    void SetTimerEnabled(TPowerTimer timer, bool enabled) override;
    void StartImageCacheFlushCheck() override {}  // the picture cache's flush comes with its page
    void ReturnVisualisationToBox() override {}  // no visualisation here
    bool EnginePaused() const override;
    void PauseCurrentDeck() override;
    bool ReadMiniPlayerRestart() override;
    void WriteMiniPlayerRestart(bool restart) override;
    void StartMiniPlayer() override;
    void CloseWindow() override;
    bool SetLanguage(int index) override;
    void RebuildHistoryCaptions() override {}  // the window has no navigation history yet
    void RenameSongListHistories(const QString& artistFirst, const QString& artistSecond,
                                 const QString& customFirst, const QString& customSecond) override;
    void TranslateWindow() override;
    void RepaintAll() override;
    void CopyRolloverCaption() override {}  // the album-browser page comes with the options
    void TopMenuCommand(int) override {}  // the window has no top menu yet
    bool Playing() const override;
    void PausePlayback() override;
    bool CanSuspend() override;
    bool CanHibernate() override;
    void SuspendSystem(bool hibernate) override;
    void HideOptionsWindow() override {}  // the window has no options window yet
    void SleepTimerChanged() override;
    void CloseBySleepTimer(TSleepAction action) override;

    // TScrobbleHost, TCDArtHost and the play-state exports (window_export_host.cpp).
    bool ExternalPlayerKeepsSongs() const override;
    void PostScrobblerResult(std::unique_ptr<TScrobbleResult> result) override;
    void RefreshScrobblerPage() override {}  // the scrobbler page comes with the options
    void ScrobblerResult(std::unique_ptr<TScrobbleResult> result) override;
    bool SongInPlay(TCDCInfo& info) override;
    QString CoverFile(const void* album) override;
    TTrackInfo TrackTexts() override;
    int PlayPositionSeconds() override;
    QString TrackInfoPath() override;
    void StopCurrentDeck() override;
    void NextSong() override;
    void PreviousSong() override;
    void SetPlayingRating(bool album, int rating) override;
    void ChangeVolume(int step) override;

    // TColorManagerHost, TEqualizerEngine (window_options_host.cpp).
    void ColorsChanged() override;
    void SchemeChanged() override;
    bool FirstShowDone() const override;
    void SetEqualizerBand(int band, float gainDb) override;
    void SetEqualizerEnabled(bool on) override;
    void SetAutoGain(int deck, bool on) override;

    // THotkeyHost (window_keys_host.cpp); the playback, volume, picture and tray calls it
    // shares with the command protocol's host.
    bool KeyEditorTakes(int hotKey) override;
    void HandleCommand(std::uint32_t code, std::int32_t argument) override;
    void PauseTheater() override;
    void PlayPlaylistSong(int n) override;
    void StartDeck(int deck) override;
    bool Shuffle() const override;
    void SetShuffle(bool on) override;
    bool Repeat() const override;
    void SetRepeat(bool on) override;
    int Volume() const override;
    bool ShowsArtistPicture() const override;
    bool ToggleLyricsOverlay() override;
    bool ToggleArtistInfoOverlay() override;
    void ToggleRealFullscreen() override;
    bool TheaterStarted() const override;
    void LaunchMiniPlayer() override;
    void ShowTrackNotification() override;
    void RedrawScreenWith(int kind) override;
    // TMediaKeysHost (window_keys_host.cpp); the rest it shares with the hosts above.
    void ExecuteWindowCommand(int command) override;

private:
    TCompilationRenderer* current() const;

    TFrmImages& w_;
    int lastPlayStateCode_ = 0;
};
