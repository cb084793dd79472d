#pragma once

// The theater window's side of its parts' host interfaces, in one adapter object the window
// owns: each call is answered from the window, its engine, its views and its settings, or, for
// what later parts of the window build, as a window without that feature answers. Shared
// questions (whether the program closes, a repaint owed, the snapshot refresh) are answered
// once for every part. Private to the window (theater/window); window thread only.

#include "theater/views/nav_history_item.h"
#include "theater/window/album_list_upkeep.h"
#include "theater/window/album_workers.h"
#include "theater/window/background_timers.h"
#include "theater/window/browser_mouse.h"
#include "theater/window/delete_files.h"
#include "theater/window/filter_bars.h"
#include "theater/window/first_run.h"
#include "theater/window/hover_highlight.h"
#include "theater/window/library_manager_link.h"
#include "theater/window/lyrics_search.h"
#include "theater/window/main_picture_box.h"
#include "theater/window/main_picture_painter.h"
#include "theater/window/mouse_input.h"
#include "theater/window/scan_status.h"
#include "theater/window/theater_filters.h"
#include "theater/window/top_menu_commands.h"
#include "theater/window/window_popup.h"
#include "theater/window/window_common.h"
#include "theater/window/window_sizing.h"
#include "theater/window/worker_results.h"
// Sleep and language, the options' engines.
#include "theater/window/color_manager.h"
#include "theater/window/disk_cache_page.h"
#include "theater/window/equalizer_options.h"
#include "theater/window/ext_player_page.h"
#include "theater/window/image_cache_flush.h"
#include "theater/window/image_cache_page.h"
#include "theater/window/language_switch.h"
#include "theater/window/power_events.h"
#include "theater/window/sleep_timer.h"
// The keys.
#include "theater/window/hotkey_dispatcher.h"
#include "theater/window/media_keys.h"
#include "theater/window/mouse_pos_check.h"
// The album-art options and the album picture saved into the tags.
#include "theater/window/save_image_to_tags.h"

class TCompilationRenderer;
class TFrmImages;

class TWindowHosts final : public TWorkerResultHost,
                           public TBackgroundTimersHost,
                           public TAlbumListUpkeepHost,
                           public TAlbumWorkersHost,
                           public TPowerHost,
                           public TLanguageSwitchHost,
                           public TSleepTimerHost,
                           public TColorManagerHost,
                           public TEqualizerEngine,
                           public TFirstRunHost,
                           public TLibraryManagerHost,
                           public TScanStatusHost,
                           public TTheaterMouseHost,
                           public TBrowserMouseHost,
                           public THoverHighlightHost,
                           public TWindowPopupHost,
                           public TWindowSizingHost,
                           public TMainPictureBoxHost,
                           public TMainPicturePainterHost,
                           public TLyricsSearchHost,
                           public TTheaterFiltersHost,
                           public TDeleteFilesHost,
                           public TTopMenuHost,
                           public THotkeyHost,
                           public TMediaKeysHost,
                           public TImageCacheFlushHost,
                           public TExtPlayerPageHost,
                           public TImageCachePageHost,
                           public TDiskCachePageHost,
                           public TFilterBarsHost,
                           public TMousePosCheckHost,
                           public TSaveImageToTagsHost {
public:
    TWindowHosts(TFrmImages& window, TWindowCommon& common) : w_(window), common_(common) {}

    // Shared by several parts (window_hosts_shared.cpp).
    bool Closing() const override;
    void SetRedrawNeeded() override;
    void UpdateNowPlaying() override;

    // Calls other hosts share by name with the command protocol's, the play's and the exports'
    // hosts: answered by their adapters (window_hosts_shared.cpp).
    void BringApplicationToFront() override;
    void HideInTray() override;
    void MinimizeApplication() override;
    void Play() override;
    void PlayPause() override;
    void PlayNext(const QString& caller) override;
    void PlayPrevious() override;
    void ToggleMute() override;
    void SetVolume(int volume) override;
    bool RatePlayingSong(int rating) override;
    void ShowArtistPicture() override;
    void ShowAlbumPicture() override;
    bool EnginePlaying() const override;
    int CurrentDeck() const override;
    TSong* LatestSong() const override;
    bool PostToTheater(int code) override;
    bool RedrawNeeded() const override;
    void Repaint() override;
    void StopCurrentDeck() override;

    // TWorkerResultHost (window_result_host.cpp).
    void MainPictureFrame(std::unique_ptr<TMainFormDrawInfos> frame) override;
    void ThumbnailReady(TAlbum* album) override;
    // The colour dialog reports its colour live on the window thread: no worker posts kind 4.
    void ColorQueried(int) override {}
    void PictureLoaded(TPicInfoChange* change) override;
    void AutoArtResult(AutoArtSearchJob* job) override;  // window_cover_events_host.cpp
    void AlbumVerified(std::unique_ptr<TAlbumVerificationInfo> info) override;
    void DiskEvent(std::unique_ptr<TDiskActionData> event) override;
    void DiskEventScanned(std::unique_ptr<TDiskActionData> event) override;
    void ScanMessage(win::WPARAM kind, TScanResult* result) override;
    void QueueArtistRefresh(TModelItem* item) override;  // window_cover_events_host.cpp
    void PictureDone(TPicInfo* record) override;
    // A worker with an empty queue parks itself: the window has nothing to suspend.
    void WorkerQueueRanEmpty(const void*) override {}
    void DeckState(std::unique_ptr<TCheckStateInfo> item) override;
    // Kind 3: to the scrobble worker.
    void ScrobblerResult(std::unique_ptr<TScrobbleResult> result) override;

    // TBackgroundTimersHost (window_result_host.cpp).
    bool TheaterMode() const override;
    bool MiniDisplayMode() const override;
    void SetHintPanelVisible(bool) override {}
    bool HintsEnabled() const override { return false; }
    void SetWindowActive(bool active) override;
    void CancelElementDrag() override;
    // The charts: window_hosts_charts.cpp (ChartPosition too).
    void BuildChartAlbums() override;
    void UpdateChartsList() override;
    bool BrowserOrderedByPlays() const override;
    void SortBrowser() override;
    void PopularFilterChanged() override;
    bool ShowingCharts() const override;
    void RedrawScreen() override;
    int StartDirectoryCount() const override;
    int CachedAlbumCount() const override;
    void ShowInformation(const QString& text, const QString& caption) override;
    void EditStartDirs() override;

    // TAlbumListUpkeepHost (window_upkeep_host.cpp).
    TAlbumList& ShownAlbums() override;
    void SortShownAlbums() override;
    TAlbum* BrowserCurrentAlbum() override;
    void LocateBrowserCurrentAlbum(TAlbum* album) override;
    void FilterCacheAlbumChanged(TAlbum* album) override;
    void PreviewAlbumsDeleted(TAlbumList& albums) override;
    void PreviewAlbumChanged(TAlbum* album) override;
    TAlbum* PlayingAlbum() override;
    bool BrowserShowsAlbum(TAlbum* album) override;
    bool RenderersShowAlbum(TAlbum* album) override;
    void RedrawAreas(int request) override;
    bool HasCoverManager() override;
    int CoverMode() override;
    // The cover manager follows folders and picture files (window_cover_events_host.cpp).
    int CoverFolderRemoved(const QString& folder) override;
    void CoverFolderRenamed(const QString& oldFolder, const QString& newFolder) override;
    int PictureFileEvent(const TDiskActionData& event) override;
    void QueueFolderScan(const QString& folder, bool withSubfolders) override;
    std::unique_ptr<TXStringList> FindMissingSongs(const QString& folder) override;
    bool ReorganizeFolder(const QString& folder) override;
    void RebuildGenreList() override;  // window_hosts_links.cpp

    // TAlbumWorkersHost (window_upkeep_host.cpp).
    void RemoveLibraryAlbum(TAlbum* album) override;
    void RestartFileChangesUpdates() override;

    // TPowerHost, TLanguageSwitchHost, TSleepTimerHost (window_power_host.cpp).
    void SetTimerEnabled(TPowerTimer timer, bool enabled) override;
    void StartImageCacheFlushCheck() override;
    void ReturnVisualisationToBox() override {}  // no visualisation here
    bool EnginePaused() const override;
    void PauseCurrentDeck() override;
    bool ReadMiniPlayerRestart() override;
    void WriteMiniPlayerRestart(bool restart) override;
    void StartMiniPlayer() override;
    void CloseWindow() override;
    bool SetLanguage(int index) override;
    void RebuildHistoryCaptions() override;  // window_hosts_links.cpp
    void RenameSongListHistories(const QString& artistFirst, const QString& artistSecond,
                                 const QString& customFirst, const QString& customSecond) override;
    void TranslateWindow() override;
    void RepaintAll() override;
    void CopyRolloverCaption() override;  // window_input_pages_host.cpp
    void TopMenuCommand(int command) override;
    bool Playing() const override;
    void PausePlayback() override;
    bool CanSuspend() override;
    bool CanHibernate() override;
    void SuspendSystem(bool hibernate) override;
    void HideOptionsWindow() override;  // window_hosts_links.cpp
    void SleepTimerChanged() override;
    void CloseBySleepTimer(TSleepAction action) override;

    // TColorManagerHost, TEqualizerEngine (window_options_host.cpp).
    void ColorsChanged() override;
    void SchemeChanged() override;
    bool FirstShowDone() const override;
    void SetEqualizerBand(int band, float gainDb) override;
    void SetEqualizerEnabled(bool on) override;
    void SetAutoGain(int deck, bool on) override;

    // TFirstRunHost and TLibraryManagerHost (window_newuser_host.cpp; the wait cursor is the
    // filters').
    void ShowWizard() override;
    void BasicCheckNow() override;
    void LaterStart() override;
    void BlockInput(bool block) override;  // window_input_pages_host.cpp
    bool LibraryManagerShowing() const override;
    void RunLibraryManager(const QString& folder, TNotifyFolder notify) override;
    // The browser's state around the library manager (window_bars_host.cpp).
    void SaveBrowserState() override;
    void RestoreBrowserState() override;
    void RefreshLiveHistoryEntry() override;
    void ExpandAllFolderLevels() override;
    void ClearMainFilters() override;
    void ApplyDefaultOrder() override;
    bool HasCurrentAlbum() const override;
    void ShowAllLibraryAlbums() override;
    void ShowFromFirstAlbum() override;
    void SetFolderFilter(const QString& folder, bool replace) override;
    QString FirstStartDirectory() const override;
    void StartFileManager() override;

    // The scan status texts from a scanner message: before it is merged (noteScanStart) and,
    // for a finished scan, from the status it left (noteScanEnd).
    void noteScanStart(win::WPARAM kind, const TScanResult& result);
    void noteScanEnd(bool aborted);

    // TTheaterMouseHost (window_mouse_host.cpp). The window has no visualisation and no hint
    // panel; the full-screen picture is the main painter's.
    bool InputBlocked() const override;
    bool StartupDone() const override;
    bool MaxiDisplayMode() const override;
    bool WindowActive() const override { return common_.WindowActive(); }
    bool CursorOverWindow() const override;
    void SetDefaultCursor() override;
    bool VisualisationFillsMainPicture() const override { return false; }
    bool FullScreenPictureShown() const override;  // window_main_picture_host.cpp
    void ToggleFullScreenPicture() override {}
    void ResetAutoFullImageTimer() override;  // frm_images_auto_full_image.cpp
    void HideHintPanel() override {}
    void BrowserTrackMouse(const vcl::TPoint& client) override;
    // Nothing runs on the mouse's idle time: there is no idle timer to start.
    void RestartMouseIdle(std::int64_t) override {}
    bool RealFullscreen() const override;
    void ToggleRealFullscreen() override;
    void ToggleMaximized() override;
    TCompilationRenderer* AsCompilationRenderer(void* owner) const override;
    TSongListRenderer* AsSongListRenderer(void* owner) const override;
    TCompilationRenderer* ParentRenderer(TSongListRenderer* renderer) const override;
    void EnsureSongsLoaded(TCompilation* compilation) override;
    vcl::TPopupMenu* MainPopupMenu() override;
    void PreparePopupMenu(vcl::TPopupMenu* menu, const TPopupContext& context) override;
    void CheckCursorPosition() override;
    void FocusWindowOnClick() override;

    // TBrowserMouseHost (window_mouse_host.cpp; the album's drag in frm_images_drag.cpp).
    bool StartAlbumDrag(TElem* elem, TAlbum* album, int x, int y) override;
    void ToggleBrowserSelection(TAlbum* album) override;
    void ShowAlbumInArtistPlaylist(TAlbum* album, int songIndex) override;
    int BrowserRowsShown() const override;
    int CoversPerRow() const override;
    // The repaint plays no pending transition, so no end time is kept to reset.
    void ResetLastAnimationEnd() override {}
    void ScrollBrowserBy(int albums) override;
    void ScrollBrowserStepped(int albums, int stepMs) override;
    double BandScale() const override;
    void ScrollBrowserByKeys(int amount, int speed) override;
    bool HasSelectedAlbum() const override;
    void MoveSelectionBy(int step) override;
    TSpeed ArrowKeySpeed() const override;
    TSpeed PageKeySpeed() const override;
    void RedrawSongListsOnly() override;

    // THoverHighlightHost (window_mouse_host.cpp).
    QImage* HighlightTarget() override;
    void RestoreSavedMainPicture() override;  // window_main_picture_host.cpp
    void CopyToScreen(const vcl::TRect& rect) override;

    // TWindowPopupHost (window_mouse_host.cpp).
    vcl::TPoint ClientToScreen(const vcl::TPoint& client) const override;
    vcl::TPoint WindowOrigin() const override;
    void SuspendElementHints(bool suspend) override;
    void ReEvaluateHover() override;

    // TWindowSizingHost (window_sizing_host.cpp).
    bool WindowVisible() const override;
    bool WindowMaximized() const override;
    void ShowNormal() override;
    vcl::TRect FrameBounds() const override;
    WindowPlacement CurrentPlacement() const override;
    void ApplyPlacement(const WindowPlacement& placement) override;
    void EnterFullScreen(const vcl::TMonitor& monitor, const vcl::TRect& frameRect) override;
    void LeaveFullScreen() override;
    int DisplayMode() const override;
    void LeaveQuickHelpAndFullScreenPicture() override;  // window_main_picture_host.cpp
    void CalcLayout() override;
    void PlaceVisualisation() override {}
    void HideAlbumSearch() override;  // window_filters_host.cpp
    void RedrawScreen(std::uint16_t flags) override;
    void DrawShownPictureDraft() override;  // window_main_picture_host.cpp
    void ClearHotZone() override;
    bool SetLayeredOpacity(int alpha) override;
    void SetWindowOpacity(int alpha) override;

    // ---- the main picture, its overlay and the lyrics search (window_picture_host.cpp) --------
    // TMainPictureBoxHost.
    bool FullScreenActive() const override;
    void PostFrame(std::unique_ptr<TMainFormDrawInfos> frame) override;
    // Nothing runs when the screen saver's wait is over: there is no timer to start again.
    void RestartScreenSaverTimer() override {}
    TColor32 FramesColor() const override;
    std::unique_ptr<TBitmap32> PlaceholderPicture(int mode) const override;
    QRect PaintOverlay(TBitmap32& dest, const TBitmap32& source, const QRect& area, QPoint origin,
                       const TOverlayFrame& frame, TElemList* links) override;
    void ConfigurePictureElem(TElem& elem) override;
    bool IsMaxiMode() const override;
    bool QuickHelpShown() const override;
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
    void SetBrowserSearchMarker(int marker) override;
    void RecordHistoryChange() override;
    void RecordHistorySortChange() override;
    void StepHistoryBack() override;
    void ShowHelpMessage(int helpId) override;
    void SetWaitCursor(bool on) override;
    bool CtrlHeld() override;
    bool LoadSimilarArtists(const QString& artist) override;
    QString PlayingArtist() override;
    int ChartPosition(const TAlbum* album) override;
    void SetSearchBoxActive(bool active, const QString& text) override;
    QString SearchBoxText() override { return searchBoxText_; }
    // The typed type-ahead text shown in the box, no search begun.
    void ShowSearchBoxText(const QString& text) { searchBoxText_ = text; }
    bool SearchBoxEnabled() override { return searchBoxEnabled_; }
    // The box takes the typed characters: enabled by a click on it or a search, until the search
    // ends or the box is hidden (a resize).
    bool SearchBoxHasKeys() const { return searchBoxHasKeys_; }
    QStringList StartFolders() override;
    void CancelFolderScan() override;
    // TDeleteFilesHost.
    bool AskYesNo(const QString& text, const QString& caption) override;
    void ShowMessage(const QString& text, const QString& caption) override;

    // ---- the top-menu commands (window_menu_host.cpp) ------------------------------------------
    // The album-art search panel's toggle: frm_images_album_art.cpp. The mini options menu:
    // window_mini_menu.cpp.
    void ExitTheater() override;
    void OpenTopMenu(TTopMenuKind menu, vcl::TPoint at) override;
    void ShowStudio() override;
    void ShowAbout() override;
    void ToggleAlbumArtSearchPanel() override;
    void ToggleMiniMode() override;
    void ShowSkinsMenu() override;
    void ShowToGo() override;
    void ToggleAutoHidePlaylist() override;
    void OpenLibraryManager(const QString& folder) override;
    QString ScannedFolder() const override;
    bool TheaterVisible() const override;
    void BringUpTheater() override;
    QString HelpText(int id) const override;
    void OpenUrl(const QString& address) override;
    void EnterQuickHelp() override;
    void OpenHelpDocument() override;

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
    bool TheaterStarted() const override;
    void LaunchMiniPlayer() override;
    void ShowTrackNotification() override;
    void RedrawScreenWith(int kind) override;
    // TMediaKeysHost (window_keys_host.cpp); the rest it shares with the hosts above.
    void ExecuteWindowCommand(int command) override;
    // TImageCacheFlushHost (frm_images_caches.cpp).
    bool InForeground() const override;
    void FlushImageCache() override;
    // TImageCachePageHost, TDiskCachePageHost (frm_images_caches.cpp); Closing is shared.
    TMemoryFigures MemoryFigures() override;
    int LoadedCovers() override;
    std::int64_t LoadedCoverBytes() override;
    TImageCachePage UpdateImageCache() override;
    void LoadManualSettings() override;
    void FlushCoversNow(int keep) override;
    void ProcessMessages() override;
    void SetDoneEnabled(bool enabled) override;
    std::int64_t FreeDiskSpace() override;
    void ThumbnailsDeleted() override;
    // TExtPlayerPageHost (frm_images_internet.cpp); FirstShowDone is shared.
    void SetExtPlayer(bool active, const QString& command) override;
    void SetExtPlayerKinds(bool playlists, bool artists, bool albums, bool songs, int waitMs) override;
    void ShowExtPlayerButton(bool show) override;
    void PlayersChanged(const QList<TExtPlayer>&) override {}  // the files popup has no "Open with" menu yet

    // ---- the filter bars and the navigation history (window_bars_host.cpp) -----------------------
    void RepaintBars() override;
    bool MouseButtonHeld() override;
    TNavHistory* History() override;
    bool HistoryBack() override;
    bool HistoryForward() override;
    std::vector<TAlbum*> BrowserRowAlbums() override;
    int CurrentOrder() override;
    bool BrowserShowsTracks() override;
    void SetBrowserShowsTracks(bool on) override;
    bool ArtistShuffle() override;
    void ToggleArtistShuffle() override;
    void PlayNextAlbum() override;
    void PreloadThumbnail(TAlbum* album) override;
    int ImageCacheMax() override;
    std::uint64_t FileTimeNow() override;
    void BandWindowPressed(const vcl::TPoint& point) override;

    // ---- the mouse-position check and the upkeep timers' wiring (frm_images_upkeep_timers.cpp)
    bool PopupMenuOpen() const override;
    bool IsForegroundWindow() const override;
    vcl::TPoint ClientCursorPos() const override;
    void CheckRegionAt(const vcl::TPoint& point) override;
    void UpdateImageCacheInfo() override;
    // ---- the album picture saved into the songs' tags (frm_images_album_art.cpp) -----------------
    int SuspendPlaybackOf(const QString& fileName) override;
    void RestorePlaybackOf(int deck, const QString& fileName) override;

private:
    // tmDelayedArtistRefresh: the artist pictures of the item of the last request.
    static constexpr int kArtistRefreshDelayMs = 1000;
    void artistRefreshTimer();
    vcl::TTimer* artistRefreshTimer_ = nullptr;  // owned by the window, made at the first request
    TModelItem* artistRefreshItem_ = nullptr;

    TFrmImages& w_;
    TWindowCommon& common_;
    // The album search box's text and state, until the box itself is on the window.
    QString searchBoxText_;
    bool searchBoxEnabled_ = false;
    bool searchBoxHasKeys_ = false;
    // The browser's state the library manager's run returns to.
    std::unique_ptr<TNavHistoryItem> browserStateBeforeManager_;
};
