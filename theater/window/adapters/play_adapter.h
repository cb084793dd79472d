#pragma once

// TPlayAdapter: the theater window's answers to what plays: the playback commands, the
// play-state handler, the now-playing snapshot and the mini player's snapshot. It answers from
// the engine, the song-list renderer of the engine's current deck and the play bar; the play's
// exports (the charts, the scrobbling library, the messenger line, the cover-art display
// program) are told from here as the play state and the snapshot move, and a new artist's
// information is searched from here. What it may touch is
// the list below: the window's own side, what the adapters share, the views' seam, the
// settings, the renderers and the parts. Private to the window (theater/window); window thread
// only.

#include "theater/window/base/part.h"
#include "theater/window/playback/commands.h"
#include "theater/window/playback/mini_player_snapshot.h"
#include "theater/window/playback/now_playing.h"
#include "theater/window/playback/pause_fade_out.h"
#include "theater/window/playback/play_state.h"

#include <array>
#include <memory>

class TAudioManager;
class TBackgroundTimers;
class TCDArtLink;
class TCommandProtocol;
class TCompilationRenderer;
class TLyricsSearch;
class TMainPicturePainter;
class TNowPlaying;
class TPauseFadeOut;
class TPlayerControls;
class TScrobbler;
class TScrobSubNotifier;
class TTheaterViewServices;
class TTheaterWindow;
class TWindowCommon;
struct TTheaterSettings;

class TPlayAdapter final : public TPlaybackHost,
                           public TPlayStateHost,
                           public TNowPlayingHost,
                           public TMiniPlayerSnapshotHost,
                           public TPauseFadeOutHost {
public:
    // The song-list renderers by deck (the window's, indexed as TRendererId).
    using TRenderers = std::array<std::unique_ptr<TCompilationRenderer>, 4>;

    TPlayAdapter(TTheaterWindow& window, TWindowCommon& common, TTheaterViewServices& views,
                 const TTheaterSettings& settings, const TRenderers& renderers,
                 TWindowPart<TAudioManager> audio, TWindowPart<TPlayerControls> playerControls,
                 TWindowPart<TNowPlaying> nowPlaying, TWindowPart<TCommandProtocol> protocol,
                 TWindowPart<TBackgroundTimers> timers, TWindowPart<TMainPicturePainter> mainPainter,
                 TWindowPart<TScrobSubNotifier> scrobSub, TWindowPart<TScrobbler> scrobbler,
                 TWindowPart<TCDArtLink> cdArt, TWindowPart<TPauseFadeOut> pauseFade,
                 TWindowPart<TLyricsSearch> lyricsSearch);

    // Shared by the play-state handler and the playback commands.
    bool Closing() const override;
    void SetRedrawNeeded() override;
    void UpdateNowPlaying() override;
    void StopPlayback(int deck) override;

    // TPlaybackHost (adapters/play_adapter.cpp).
    int CurrentDeck() const override;
    bool DeckIdle(int deck) const override;
    bool DeckOpenFailed(int deck) const override;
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

    // TPlayStateHost (adapters/play_adapter.cpp; the exports in adapters/play_adapter_snapshot.cpp).
    void SetLastPlayStateCode(int code) override;
    bool RedrawNeeded() const override;
    void RepaintNow(TPlayRepaint area) override;
    void RepaintPosition() override;
    void RequestRepaint(int level) override;
    void MarkNewSongPicture() override;
    void MarkMainPictureRepaint() override;
    void NotifyPlayState(int kind) override;
    void ReportToCharts(const TChartReport& report) override;
    void RestartChartTimer() override;
    void NotifyScrobSub(int code, TSongInPlay* song) override;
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

    // TNowPlayingHost (adapters/play_adapter_snapshot.cpp).
    bool CanRefresh() const override;
    TNowPlayingState NowPlayingState() const override;
    // A new artist has its information searched when the "Artist Info" auto-search is on.
    void NewSongInPlay(bool artistChanged) override;
    void SongInPlayRefreshed() override;

    // TMiniPlayerSnapshotHost (adapters/play_adapter_snapshot.cpp).
    bool TheaterRunning() const override;
    void LoadIntoPlayBar(const TCommandRecord& snapshot, bool theaterRunning) override;
    int EngineVolume() const override;
    void SetEngineVolume(int volume) override;
    void Repaint() override;

    // TPauseFadeOutHost (adapters/play_adapter.cpp); nothing once the window closes.
    void PauseCurrentDeck() override;

private:
    // The renderer of the engine's current deck; null when the deck has none.
    TCompilationRenderer* current() const;

    TTheaterWindow& window_;
    TWindowCommon& common_;
    TTheaterViewServices& views_;
    const TTheaterSettings& settings_;
    const TRenderers& renderers_;
    TWindowPart<TAudioManager> audio_;
    TWindowPart<TPlayerControls> playerControls_;
    TWindowPart<TNowPlaying> nowPlaying_;
    TWindowPart<TCommandProtocol> protocol_;
    TWindowPart<TBackgroundTimers> timers_;
    TWindowPart<TMainPicturePainter> mainPainter_;
    TWindowPart<TScrobSubNotifier> scrobSub_;
    TWindowPart<TScrobbler> scrobbler_;
    TWindowPart<TCDArtLink> cdArt_;
    TWindowPart<TPauseFadeOut> pauseFade_;
    TWindowPart<TLyricsSearch> lyricsSearch_;
};
