#pragma once

// The theater's handler of the audio engine's play-state event: when a song starts it marks
// the song lists, restarts the chart timer and reports the play to the charts and the
// scrobbler; two seconds before the end it queues the next song for a gapless switch; at the
// end (or at the fade-over point of a cross-fade) it advances to the next song; and after each
// event the now-playing snapshot is refreshed. Previews (deck 2) and audio CDs (deck 3) are
// neither charted nor scrobbled. Events while the program closes are ignored.
//
// Everything it does to the window, the engine and the current song-list renderer (the one
// of the engine's current deck) goes through TPlayStateHost. Window thread only (the engine
// raises the event there).

class TSong;
class TSongInPlay;

// What a repaint of the play state covers: the whole window; the song lists' area (another song
// of the album shown); the window down to the play bar without the bars (the same song goes on).
enum class TPlayRepaint { Whole, SongLists, UpToPlayBar };

// The play modes of the current song-list renderer that the handler reads.
struct TRendererModes {
    bool Repeat = false;
    bool Shuffle = false;  // songs in random order (the renderer's random play)
    bool RandomAlbumPlay = false;  // albums in random order (the renderer's shuffle)
};

// One play reported to the chart manager.
struct TChartReport {
    TSongInPlay* Song = nullptr;
    int Code = 0;
    bool UserChange = false;  // not an automatic advance
    bool Repeat = false, Shuffle = false, RandomAlbumPlay = false;  // of the current renderer
    bool PlaylistDeck = false;  // the event came from deck 0
};

class TPlayStateHost {
public:
    virtual ~TPlayStateHost() = default;

    virtual bool Closing() const = 0;  // the closing sequence has begun
    virtual void SetLastPlayStateCode(int code) = 0;  // byte 8 of the snapshot
    virtual void UpdateNowPlaying() = 0;

    // Painting.
    virtual bool RedrawNeeded() const = 0;
    virtual void SetRedrawNeeded() = 0;
    // At once. A narrower area is painted even while a complete repaint is owed, which then
    // still follows.
    virtual void RepaintNow(TPlayRepaint area) = 0;
    virtual void RepaintPosition() = 0;  // only what moves with the play position
    // Level 1 the whole window, level 2 the song lists' area (another song of the album shown).
    virtual void RequestRepaint(int level) = 0;
    virtual void MarkNewSongPicture() = 0;  // the main picture starts for a new song
    virtual void MarkMainPictureRepaint() = 0;

    // The protocol's play-state notice, 100 ms later (1 started, 2 paused or stopped).
    virtual void NotifyPlayState(int kind) = 0;
    virtual void ReportToCharts(const TChartReport& report) = 0;
    virtual void RestartChartTimer() = 0;
    virtual void NotifyScrobSub(int code, TSongInPlay* song) = 0;

    // The engine.
    virtual void SetUserChangeMark(bool set) = 0;  // the main picture's user cross-fade time
    virtual bool FadeOverOnAutoChange() const = 0;
    virtual bool SingleBuffer() const = 0;  // gapless output
    virtual bool QueueNextSong(int deck, TSong* song) = 0;
    virtual void StopPlayback(int deck) = 0;  // -1: the current deck

    // The current renderer; the operations below are only called while it exists.
    virtual bool HasCurrentRenderer() const = 0;
    virtual TRendererModes RendererModes() const = 0;
    virtual int RendererDeck() const = 0;
    virtual TSong* RendererPlayingSong() const = 0;
    virtual TSong* SongAfterPlaying(bool orFirst) = 0;
    // The next song; at the end of the list, with atEnd, the list only gets ready to start over.
    // False when no song could start.
    virtual bool PlayNextSong(bool atEnd) = 0;
    virtual void AddPlayedSong(TSongInPlay* song) = 0;  // to its song history
    virtual void ShowPosition(TSongInPlay* song) = 0;
};

class TPlayStateHandler {
public:
    explicit TPlayStateHandler(TPlayStateHost& host);

    // The engine's play-state event (sender left out: there is one engine).
    void PlayStateChanged(int deck, int flags, int code, TSongInPlay* songInPlay);
    // Passes one event to the chart manager with the renderer's play modes.
    void ReportPlayToCharts(int deck, TSongInPlay* songInPlay, int code);

    // For the painters: the change flags of the start being handled (0 otherwise), whether
    // the repaint after a start runs, whether the handler itself advances to the next song.
    int StartFlags() const { return startFlags_; }
    bool PlayStateRedraw() const { return playStateRedraw_; }
    bool AutoAdvancing() const { return autoAdvancing_; }
    // The song in play at the last position event.
    TSongInPlay* PositionSong() const { return positionSong_; }

private:
    void started(int deck, int flags, TSongInPlay* songInPlay);
    void reportPlay(int deck, TSongInPlay* songInPlay, int code);
    void position(TSongInPlay* songInPlay);
    void queueNext();
    void advance(int deck, TSongInPlay* songInPlay, int code);

    TPlayStateHost& host_;
    int startFlags_ = 0;
    bool playStateRedraw_ = false;
    bool autoAdvancing_ = false;
    const TSong* lastPositionSong_ = nullptr;
    TSongInPlay* positionSong_ = nullptr;
};
