#pragma once

// The theater window's side of its parts' host interfaces, in one adapter object the window
// owns: each call is answered from the window, its engine, its views and its settings, or, for
// what later parts of the window build, as a window without that feature answers. Shared
// questions (whether the program closes, a repaint owed, the snapshot refresh) are answered
// once for every part. Private to the window (theater/window); window thread only.

#include "theater/window/command_protocol.h"
#include "theater/window/mini_player_snapshot.h"
#include "theater/window/now_playing.h"
#include "theater/window/play_state.h"
#include "theater/window/playback_commands.h"
#include "theater/window/window_common.h"
#include "theater/window/window_popup.h"
#include "theater/window/window_part.h"
#include "theater/window/window_results_adapter.h"
#include "theater/window/window_upkeep_adapter.h"
// The exports, the options' engines.
// Sleep and language, the exports.
#include "theater/window/cd_art_link.h"
#include "theater/window/scrobble_worker.h"
// The mouse-position check.

class TCompilationRenderer;
class TFrmImages;

class TWindowHosts final : public TTheaterCommandHost,
                           public TPlaybackHost,
                           public TPlayStateHost,
                           public TNowPlayingHost,
                           public TMiniPlayerSnapshotHost,
                           public TScrobbleHost,
                           public TCDArtHost,
                           public TMousePosCheckHost {
public:
    TWindowHosts(TFrmImages& window, TWindowCommon& common, TWindowPart<TResultsAdapter> results,
                 TWindowPart<TUpkeepAdapter> upkeep)
        : w_(window), common_(common), resultsAdapter_(results), upkeepAdapter_(upkeep)
    {}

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
    void ToggleFullscreenPicture() override;
    void SeekSixth(bool forward) override;
    void SeekPercent(int percent) override;
    void ShowNextImage() override;
    void ShowPreviousImage() override;
    void ShowArtistPicture() override;
    void ShowAlbumPicture() override;
    void SetVolume(int volume) override;
    bool EqualizerOn() const override;
    void SetEqualizer(bool on) override;
    bool AutoGainOn() const override;
    void SetAutoGain(bool on) override;
    bool RatePlayingSong(int rating) override;
    void PlayMore(int mode) override;  // frm_images_playlists.cpp
    bool EnginePlaying() const override;
    void PauseCurrentDeckNow() override;
    void RestartCurrentDeck() override;
    void RereadWaveVolume() override;
    void FollowPlayingSong() override;  // window_main_picture_host.cpp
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
    void MarkNewSongPicture() override;  // window_main_picture_host.cpp, with the next three
    void MarkMainPictureRepaint() override;
    void NotifyPlayState(int kind) override;
    void ReportToCharts(const TChartReport& report) override;  // window_export_host.cpp
    void RestartChartTimer() override;
    void NotifyScrobSub(int code, TSongInPlay* song) override;  // window_export_host.cpp
    void SetUserChangeMark(bool set) override;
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

    // The charts: window_hosts_charts.cpp.
    // TMiniPlayerSnapshotHost (window_command_host.cpp).
    bool TheaterRunning() const override;
    void LoadIntoPlayBar(const TCommandRecord& snapshot, bool theaterRunning) override;
    int EngineVolume() const override;
    void SetEngineVolume(int volume) override;
    void Repaint() override;

    // Names these hosts share with the results' and the album-list upkeep's hosts: answered there.
    TAlbumList& ShownAlbums() override { return upkeepAdapter_->ShownAlbums(); }
    TAlbum* BrowserCurrentAlbum() override { return upkeepAdapter_->BrowserCurrentAlbum(); }
    TAlbum* PlayingAlbum() override { return upkeepAdapter_->PlayingAlbum(); }
    void BuildChartAlbums() override { resultsAdapter_->BuildChartAlbums(); }
    void RedrawScreen() override { resultsAdapter_->RedrawScreen(); }

    // TScrobbleHost, TCDArtHost and the play-state exports (window_export_host.cpp).
    bool ExternalPlayerKeepsSongs() const override;
    void PostScrobblerResult(std::unique_ptr<TScrobbleResult> result) override;
    void RefreshScrobblerPage() override;  // window_input_pages_host.cpp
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








    void HideAlbumSearch() override;  // the search box's state is the filters adapter's

    // TWorkerResultHost: kind 5, the lyrics search's finished request (window_picture_host.cpp).

    int ChartPosition(const TAlbum* album) override;  // window_hosts_charts.cpp
    bool SearchBoxHasKeys() const { return common_.SearchBoxHasKeys(); }
    void ShowMessage(const QString& text, const QString& caption) override;

    // The message box is the "Delete from disk" one (the filters adapter's).


    // ---- the upkeep timers' wiring (frm_images_upkeep_timers.cpp)

private:
    TCompilationRenderer* current() const;
    TFrmImages& w_;
    TWindowCommon& common_;
    TWindowPart<TResultsAdapter> resultsAdapter_;
    TWindowPart<TUpkeepAdapter> upkeepAdapter_;
    int lastPlayStateCode_ = 0;
    // The playing song the main picture followed last (compared only, never read).
    const TSong* followedSong_ = nullptr;
};
