#pragma once

// The audio engine: one per process (gAudioManager). It starts the sound library, owns four
// decks with a song-in-play record each, runs the update thread that drives the library,
// plays songs on decks with fades and cross-fades, keeps volume, mute, equalizer and
// automatic gain, and reports every change of playback through OnPlayStateChange.
//
// Deck roles: the theater plays playlists on deck 0 and its album browser on deck 1 (its
// default), deck 2 previews; the studio plays on deck 0 only. Decks 0 and 1 are paused when
// another deck becomes current, decks 2 and 3 are stopped.
//
// Threads: the window thread calls every operation, handles the deck-state items and fires
// the event (never with the song lock held). The update thread calls BASS_Update at least
// 20 ms apart (which runs the decks' output procedures) and posts a position check for each
// playing deck every 500 ms. The queries take the song lock, so worker threads may call them.
// Fields read by the mixing and sync threads are atomic.

#include <QString>

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/audio_device.h"
#include "audio/check_state.h"
#include "audio/song_in_play.h"
#include "platform/win/win_types.h"

class TAudioManager;
class TkxListThreadIF;

// Play-state codes of OnPlayStateChange.
enum TPlayStateCode : int {
    kPlayStatePlaying = 1,
    kPlayStatePaused = 2,
    kPlayStateStopped = 3,
    kPlayStateEnded = 4,
    kPlayStateLength = 5,
    kPlayStatePosition = 6,
    kPlayStateNearEnd = 7,
    kPlayStateFadePoint = 8,
    kPlayStateSwitching = 10,
};

// A listener the windows register with AddListener: a callback and the object it is for.
using TAudioListenerProc = void (*)(void* object);

// (sender, deck, change flags, code, song in play). Change flags only with code 1 from
// NotifyDeckState: 1 other deck, 2 other song, 4 other album, 8 other artist.
using TPlayStateChangeEvent
    = std::function<void(TAudioManager* sender, int deck, int flags, int code, TSongInPlay* songInPlay)>;

class TAudioManager {
public:
    static constexpr int kDeckCount = 4;

    // ownerWindow: the window the library is opened for; bufferMs clamped to 200..5000.
    TAudioManager(win::HWND ownerWindow, int bufferMs, int defaultDeck);
    ~TAudioManager();
    TAudioManager(const TAudioManager&) = delete;
    TAudioManager& operator=(const TAudioManager&) = delete;

    // Ends the update thread (waiting at most 3000 ms), stops every deck and the output.
    void Shutdown();
    // The window's handler of a posted deck-state item; frees it.
    void HandleCheckState(TCheckStateInfo* item);

    // Playing.
    bool PlaySong(int deck, TSong* song, int startSeconds, bool paused, int endPosition);
    // Nothing for a deck whose song could not be opened (its song in play is not valid).
    void StartDeck(int deck, bool keepState);
    void PauseDeck(int deck, bool keepState);
    void StopDeck(int deck, bool notifyThroughState, int fadeMs, bool immediate);
    // For a song about to be freed: stops the deck at once (the stop is reported now, while the
    // song still exists), then neither the deck nor the latest or queued song refers to it.
    void ReleaseDeck(int deck);
    void FadeOutDeck(int fadeMs, int deck, bool useOutputChannel, bool notifyThroughState);
    bool OpenOnDeck(int deck, const QString& fileName, int fadeMs, bool fade, bool paused, int startSeconds);
    bool QueueNextSong(int deck, TSong* song);
    bool TogglePreview(TSong* song);
    void SuspendPlayback(int deck);
    void RestorePlayback();
    // Ends a suspension without reopening its file (the deck took another song meanwhile): the
    // play-state reports go on.
    void DropSuspendedPlayback();
    void FadeOutCurrent(int fadeMs);
    // Resumes the current deck, its volume sliding up over fadeMs; a deck that still plays (its
    // pause fading out) only slides back up, from where it is.
    void ResumeWithFadeIn(int fadeMs);
    void StartScan(bool forward);
    void StopScan();
    void SeekToPosition(int seconds);
    void SeekToFraction(int deck, double fraction);

    // Volume and effects.
    int GetDeckVolume() const;
    bool IsMuted() const;
    void SetVolumeEx(int volume);
    void SetVolume(int volume);
    void VolumeUp(int step);
    void VolumeDown(int step);
    int GetVolume() const { return volume_.load(); }
    void ReadWaveVolume(bool raiseLow);
    // The system's wave-out volume in the engine's volume points (0..100), what ReadWaveVolume
    // takes over.
    static int WaveVolume();
    void SetMute(bool on);
    void ToggleMute();
    bool GetUseWaveVolume() const { return useWaveVolume_.load(); }
    void SetUseWaveVolume(bool on);
    void SetEqualizerBand(int index, float gainDb);
    void SetEqualizerEnabled(bool on);
    bool GetEqualizerEnabled() const;
    bool IsEqualizerOnCurrentDeck() const;
    bool GetAutoGainEnabled() const;
    void SetAutoGainEnabled(bool on);
    void ToggleAutoGain();
    void SetSingleBuffer(bool on);
    bool GetSingleBuffer() const;
    int GetBufferLength() const { return bufferMs_; }
    void SetBufferLength(int ms);
    void SetUseTrackFadeOverAuto(bool on) { UseTrackFadeOverAuto = on; }
    void SetFadeOverDurationUser(int ms) { FadeOverDurationUser = ms; }
    void SetFadeOverDurationAuto(int ms);
    void SetSkipSilence(bool on) { SkipSilence.store(on); }
    void RemoveFadeSyncs();

    // Queries.
    int GetCurrentDeckIndex();
    void SetCurrentDeckIndex(int deck);
    TAudioDevice* GetCurrentDeck();
    TAudioDevice* GetDeck(int index) const;
    TAudioDevice* GetDeckByIndex(int index) const;
    int IndexOfDeck(const TAudioDevice* deck) const;
    TSongInPlay* GetSongInPlay(int index) const;
    TSong* GetDeckSong(int index) const;
    TAlbum* GetDeckAlbum(int deck) const;
    // The deck's song belongs to album (false for a null album or an empty deck).
    bool IsAlbumOnDeck(const TAlbum* album, int deck) const;
    TSongInPlay* GetCurrentSongInPlay();
    TSong* GetCurrentSong();
    // The current deck's song (nil when no deck is current or it is stopped), its album and
    // its tag's artist text (empty when none).
    TSong* GetPlayingSong();
    TAlbum* GetPlayingAlbum();
    QString GetPlayingArtist();
    TSong* GetLatestSong();
    // The album of GetLatestSong; nil when nothing was played.
    TAlbum* GetLatestAlbum();
    // The current song and its album while the preview deck (2) is current, else nil.
    TSong* GetPreviewSong();
    TAlbum* GetPreviewAlbum();
    QString GetPlayingFileName();
    int FindDeckOfFile(const QString& fileName) const;
    bool IsPlaying() const;
    bool GetIsPlaying() const { return IsPlaying(); }
    bool IsPaused() const;
    bool IsDeckIdle(int deck);
    bool IsPreviewDeckCurrent() const;
    bool UsesExternalPlayer() const;
    int GetLastDeck() const;

    // Adds the pair unless the same pair is listed. The engine keeps the pairs until it is
    // destroyed and never calls them.
    void AddListener(TAudioListenerProc callback, void* object);

    // Reporting.
    void NotifyDeckState(int deck, int type);
    void NotifySongLength(int deck, int seconds);
    void NotifyPosition(int deck);

    TPlayStateChangeEvent OnPlayStateChange;

    // Fields the windows write and read directly (settings; times in ms).
    bool UserChange = false;
    bool ShowRemainingTime = false;
    bool UseTrackFadeOverUser = false;
    bool UseTrackFadeOverAuto = false;
    bool DetectGap = false;
    int GapDetectVolume = 0;
    int GapDetectionStart = 0;
    int FadeOverDurationUser = 800;
    std::atomic<int> FadeOverDurationAuto {5000};
    std::atomic<int> SilenceDetectStart {3000};
    std::atomic<bool> SkipSilence {true};
    // The gain of the automatic-gain stage's last block, for display; written by the mixing
    // threads without a lock.
    std::atomic<double> PublishedGain {1.0};
    TSong* LatestSong = nullptr;

private:
    void UpdateThreadProc();
    void Fire(int deck, int flags, int code);
    bool ValidDeck(int deck) const { return deck >= 0 && deck < kDeckCount; }
    int ResolveDeck(int deck) const;
    void SwitchToQueuedSong(TCheckStateInfo* item);
    // StartDeck; with fadeInMs > 0 the deck's sound starts from silence and slides up to the
    // deck volume over that time.
    void startDeck(int deck, bool keepState, int fadeInMs);
    bool HandOverToExternalPlayer(int deck, const QString& fileName);
    void ApplyVolumeToDecks(int volume);

    std::array<std::unique_ptr<TAudioDevice>, kDeckCount> decks_;
    std::array<std::unique_ptr<TSongInPlay>, kDeckCount> songs_;
    std::array<std::atomic<bool>, 8> busy_ {};
    TSong* queuedSong_ = nullptr;
    std::vector<std::pair<TAudioListenerProc, void*>> listeners_;
    int lastDeckStateType_ = 3;
    int currentDeck_ = 0;
    int lastDeck_ = 0;
    int defaultDeck_ = 0;
    int bufferMs_ = 1500;
    std::atomic<int> volume_ {0};
    std::atomic<bool> muted_ {false};
    std::atomic<bool> useWaveVolume_ {true};

    // Kept by SuspendPlayback for RestorePlayback.
    TPlayStateChangeEvent suspendedEvent_;
    QString suspendedFile_;
    int suspendedDeck_ = -1;
    bool suspendedPlaying_ = false;
    int suspendedPosition_ = 0;
    bool suspended_ = false;
    // Kept by TogglePreview.
    bool previewWasPlaying_ = false;
    int previewDeck_ = -1;
    // Kept by FadeOutCurrent.
    int fadedVolume_ = 100;

    // The stop event and the done event hand the end of the update thread to Shutdown.
    std::mutex eventsLock_;
    std::condition_variable eventsChanged_;
    bool stopSignalled_ = false;
    bool doneSignalled_ = false;
    std::unique_ptr<TkxListThreadIF> updateThread_;
};

// Set by the constructor, cleared by the destructor; read by the mixing and sync threads.
extern std::atomic<TAudioManager*> gAudioManager;
