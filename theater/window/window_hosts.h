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
#include "theater/window/delete_files.h"
#include "theater/window/lyrics_search.h"
#include "theater/window/main_picture_box.h"
#include "theater/window/main_picture_painter.h"
#include "theater/window/mini_player_snapshot.h"
#include "theater/window/now_playing.h"
#include "theater/window/play_state.h"
#include "theater/window/playback_commands.h"
#include "theater/window/theater_filters.h"
#include "theater/window/top_menu_commands.h"
#include "theater/window/worker_results.h"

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
                           public TMainPictureBoxHost,
                           public TMainPicturePainterHost,
                           public TLyricsSearchHost,
                           public TTheaterFiltersHost,
                           public TDeleteFilesHost,
                           public TTopMenuHost,
                           public TEmptyBrowserHost {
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
    void ReportToCharts(const TChartReport&) override {}
    void RestartChartTimer() override;
    void NotifyScrobSub(int, TSongInPlay*) override {}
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
    void NewSongInPlay(bool) override {}
    void SongInPlayRefreshed() override {}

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

    // ---- the main picture, its overlay and the lyrics search (window_picture_host.cpp) --------
    // TMainPictureBoxHost.
    bool FullScreenActive() const override;
    void PostFrame(std::unique_ptr<TMainFormDrawInfos> frame) override;
    void RestartScreenSaverTimer() override {}
    TColor32 FramesColor() const override;
    std::unique_ptr<TBitmap32> PlaceholderPicture(int mode) const override;
    QRect PaintOverlay(TBitmap32& dest, const TBitmap32& source, const QRect& area, QPoint origin,
                       const TOverlayFrame& frame, TElemList* links) override;
    void ConfigurePictureElem(TElem& elem) override;
    bool IsMaxiMode() const override;
    bool QuickHelpShown() const override { return false; }
    bool BoxShowsPicture() const override { return true; }
    bool WebPanelVisible() const override { return false; }
    QRect MainImageRect() const override;
    QImage& OffscreenImage() override;
    void PresentRect(const QRect& rect) override;
    void SlideBoxIn(const QRect& box, int distance, int durationMs) override;
    void DrawCaptionBarToScreen() override;
    void RegisterElems(TElemList* list) override;
    void UnregisterElems(TElemList* list) override;
    // TMainPicturePainterHost.
    TAlbum* LatestAlbum() override;
    vcl::TCanvas& OffscreenCanvas() override;
    void RepaintWith(int flags) override;
    TCaptionBarColors CaptionColors() const override;
    // TLyricsSearchHost.
    void PostResult(std::unique_ptr<TLyricsRequest> request) override;
    void SetSongLyricsState(TSong* song, int state) override;
    void ReloadLyricsIfPlaying(TSong* song) override;
    void ArtistTextArrived(const QString& artist, bool stored) override;
    void RequestRedraw() override;
    // TWorkerResultHost: kind 5.
    void LyricsResult(std::unique_ptr<TLyricsRequest> request) override;

    // ---- the filters and "Delete from disk" (window_filters_host.cpp) ------------------------
    // TTheaterFiltersHost.
    const TAlbumList& LibraryAlbums() override;
    void LocateBrowserAlbum(TAlbum* album) override;
    void BrowserFirstValidAlbum() override;
    void BrowserSkipToValidAlbum() override;
    void SetBrowserSearchMarker(int) override {}
    // The navigation history comes with its menu and buttons; until then nothing is recorded.
    void RecordHistoryChange() override {}
    void RecordHistorySortChange() override {}
    void StepHistoryBack() override {}
    void ShowHelpMessage(int helpId) override;
    void SetWaitCursor(bool on) override;
    bool CtrlHeld() override;
    bool LoadSimilarArtists(const QString& artist) override;
    QString PlayingArtist() override;
    int ChartPosition(const TAlbum*) override { return -1; }
    void SetSearchBoxActive(bool active, const QString& text) override;
    QString SearchBoxText() override { return searchBoxText_; }
    bool SearchBoxEnabled() override { return searchBoxEnabled_; }
    QStringList StartFolders() override;
    void CancelFolderScan() override;
    // TDeleteFilesHost.
    bool AskYesNo(const QString& text, const QString& caption) override;
    void ShowMessage(const QString& text, const QString& caption) override;

    // ---- the top-menu commands (window_menu_host.cpp) ------------------------------------------
    // The menus, panels and modes that are not on the window yet answer as a window without them.
    void ExitTheater() override;
    void OpenTopMenu(TTopMenuKind, vcl::TPoint) override {}
    void ShowStudio() override;
    void ShowAbout() override;
    void ToggleAlbumArtSearchPanel() override {}
    void ToggleMiniMode() override {}
    void ShowSkinsMenu() override {}
    void ShowToGo() override;
    void ToggleAutoHidePlaylist() override {}
    void OpenLibraryManager(const QString&) override {}
    QString ScannedFolder() const override { return QString(); }
    bool TheaterVisible() const override;
    void BringUpTheater() override;
    QString HelpText(int id) const override;
    void OpenUrl(const QString& address) override;
    void EnterQuickHelp() override {}
    void OpenHelpDocument() override;

private:
    TCompilationRenderer* current() const;

    TFrmImages& w_;
    int lastPlayStateCode_ = 0;
    // The album search box's text and state, until the box itself is on the window.
    QString searchBoxText_;
    bool searchBoxEnabled_ = false;
};
