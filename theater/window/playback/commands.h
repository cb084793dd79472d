#pragma once

// The window's playback commands (play, play/pause, pause, stop, next, previous), shared by
// the command codes, the play bar, the keyboard and CD Art Display, and the choice of the
// song-list renderer that belongs to the engine's current deck. In the mini player each
// command only asks the theater (starting it for play when none runs). Main thread only.

#include <QString>

class TSong;

// The theater's song-list renderers.
enum class TRendererId { Playlist, Preview, SongPreview, AudioCD };

class TPlaybackHost {
public:
    virtual ~TPlaybackHost() = default;

    // The engine.
    virtual int CurrentDeck() const = 0;  // 0 playlists, 1 albums, 2 preview, 3 audio CD
    virtual bool DeckIdle(int deck) const = 0;
    // The deck's last song could not be opened: the deck holds nothing to start again.
    virtual bool DeckOpenFailed(int deck) const = 0;
    virtual bool Paused() const = 0;
    virtual TSong* LatestSong() const = 0;
    virtual TSong* PreviewSong() const = 0;  // while the preview deck is current
    virtual void ResumeWithFadeIn(int fadeMs) = 0;
    // Fades the current deck out and pauses it when the fade is over (the audio options'
    // fade-out timer), keeping the volume to come back to.
    virtual void FadeOutAndPause(int fadeMs) = 0;
    virtual void EndPreview() = 0;  // the engine returns to the deck before the preview
    virtual void StopDeck(int deck, int fadeMs) = 0;

    // The renderers.
    virtual void SetPreviewedSong(TSong* song) = 0;  // of the "Song Preview" renderer
    // The "Preview" renderer plays the previewed song again from where it is.
    virtual void RestartPreviewedSong() = 0;
    virtual bool PlaySongIn(TRendererId renderer, TSong* song) = 0;
    virtual bool StartList(TRendererId renderer) = 0;  // its list from the start
    // The song the renderer would play first becomes the engine's pending song.
    virtual void PrepareFirstSong(TRendererId renderer) = 0;
    virtual bool PlayNextSong(TRendererId renderer) = 0;
    virtual bool PlayPreviousSong(TRendererId renderer) = 0;

    // The window.
    virtual void SetRedrawNeeded() = 0;
    // The mini player: "Zorvane-Message" to the theater (false when none runs), and starting
    // the main program with "/Play".
    virtual bool PostToTheater(int code) = 0;
    virtual void StartTheaterPlaying() = 0;
};

class TPlaybackCommands {
public:
    static constexpr int kFadeMs = 330;

    TPlaybackCommands(TPlaybackHost& host, bool miniPlayer);

    TRendererId CurrentRenderer();
    void Play();
    void PlayPause();
    void Pause();  // nothing when already paused
    void StopPlayback(int deck);  // -1: the current deck
    // `caller` names who asks ("PlayerControls", "CDC", ...); it does not change what happens.
    void PlayNext(const QString& caller);
    void PlayPrevious();

private:
    void startIdleDeck(int deck);

    TPlaybackHost& host_;
    const bool miniPlayer_;
};
