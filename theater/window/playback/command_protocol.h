#pragma once

// The theater window's and the mini player's side of the messages between the system's
// programs: the application message hook (registered messages posted to the process), the
// "Zorvane-Message" dispatcher with its guards, and the two one-shot timers of the protocol
// (the play-state notice and the end of fast scanning).
//
// Guards, on the 32-bit millisecond clock (GetTimeMs, FakeClock in tests): a command of the
// guarded group is dropped within 200 ms of the last one that group handled (so a broadcast
// that reaches a process twice acts once, and a code the group does not know never swallows
// the next), a show message within 1500 ms of the last shown one, a play-more command within
// 2000 ms of the last. The first of each is always handled.
//
// Everything the commands do to the window, the engine and the other programs goes through
// TTheaterCommandHost. Main thread only.

#include "platform/vcl/component.h"
#include "platform/win/win_types.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace vcl {
class TTimer;
}

class TTheaterCommandHost {
public:
    virtual ~TTheaterCommandHost() = default;

    // The window.
    virtual win::HWND WindowHandle() const = 0;
    virtual void ShowAndActivate() = 0;
    virtual void CloseForm() = 0;  // runs the closing sequence
    virtual void TerminateProcessNow() = 0;  // nothing saved
    virtual void MinimizeApplication() = 0;
    virtual void MaximizeApplication() = 0;
    virtual void HideInTray() = 0;
    virtual bool FormVisible() const = 0;
    virtual bool ApplicationActive() const = 0;
    virtual void BringApplicationToFront() = 0;
    virtual void SetRedrawNeeded() = 0;
    // The now-playing snapshot: refresh and send to every client; a new client is sent the
    // current one at once (false when it was already a client).
    virtual void UpdateNowPlaying() = 0;
    virtual bool AddClient(win::HWND client) = 0;
    virtual void RemoveClient(win::HWND client) = 0;
    // To the other programs.
    virtual void PostBroadcast(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) = 0;
    virtual void PostToMiniPlayer(int code) = 0;  // "Zorvane-Message", when a mini player runs

    // Playback commands of the window.
    virtual void Play() = 0;
    virtual void PlayPause() = 0;
    virtual void StopPlayback(int deck) = 0;  // -1: the current deck
    virtual void PlayNext(const QString& caller) = 0;
    virtual void PlayPrevious() = 0;
    virtual void ToggleMute() = 0;
    virtual void StartScan(bool forward) = 0;
    virtual void EndScan() = 0;
    virtual void ToggleFullscreenPicture() = 0;
    virtual void SeekSixth(bool forward) = 0;
    virtual void SeekPercent(int percent) = 0;
    virtual void ShowNextImage() = 0;
    virtual void ShowPreviousImage() = 0;
    virtual void ShowArtistPicture() = 0;
    virtual void ShowAlbumPicture() = 0;
    virtual void SetVolume(int volume) = 0;
    virtual bool EqualizerOn() const = 0;
    virtual void SetEqualizer(bool on) = 0;  // every deck; the option's check box follows
    virtual bool AutoGainOn() const = 0;  // of the current deck
    virtual void SetAutoGain(bool on) = 0;  // the current deck; its check box follows
    // Rates the playing song (-2 unrated, -1..3 one to five stars) in the song and the
    // ratings store; false when no song plays.
    virtual bool RatePlayingSong(int rating) = 0;
    virtual void PlayMore(int mode) = 0;  // 1..6

    // The engine, for another player of the system.
    virtual bool EnginePlaying() const = 0;
    virtual void PauseCurrentDeckNow() = 0;  // no fade
    virtual void RestartCurrentDeck() = 0;  // volume 100, no other deck paused
    virtual void RereadWaveVolume() = 0;
    // After the play-state notice: the main picture follows the playing song; while the album
    // stays the same the song lists are repainted at once (a pause or another song of it).
    virtual void FollowPlayingSong() = 0;

    // The mini player.
    virtual void ApplySnapshot() = 0;
    virtual void SetMiniUpdateInterval(int milliseconds) = 0;
    virtual void MiniHideInTray() = 0;
};

class TCommandProtocol : public vcl::TComponent {
public:
    static constexpr std::uint32_t kCommandGuardMs = 200;
    static constexpr std::uint32_t kShowGuardMs = 1500;
    static constexpr std::uint32_t kPlayMoreGuardMs = 2000;
    static constexpr std::uint32_t kScanTimeoutMs = 500;
    // Play-state notice kinds (the timer's tag).
    static constexpr int kNoticeStarted = 1;
    static constexpr int kNoticePausedOrStopped = 2;

    TCommandProtocol(vcl::TComponent* owner, TTheaterCommandHost& host, bool miniPlayer);

    // The application's message hook (both modes): Handled stays true for the messages of the
    // protocol and becomes false for any other.
    void OnAppMessage(win::UINT message, win::WPARAM wParam, win::LPARAM lParam, bool& Handled);
    // The "Zorvane-Message" dispatcher; the hotkeys and keyboard call it directly.
    void HandleCommand(std::uint32_t code, std::int32_t argument);

    // The play-state handler's request for the notice 100 ms later (kNotice*).
    void NotifyPlayState(int kind);

    // Set once by "QuitZorvane", 1000 or 1001; later close requests are ignored.
    bool CloseRequested() const { return closeRequested_; }
    bool PausedForOther() const { return pausedForOther_; }

    vcl::TTimer* tmNotifyPlayState;
    vcl::TTimer* tmSeekTimeout;

private:
    bool handleGuarded(std::uint32_t code, std::int32_t argument);
    bool handleTheaterCode(std::uint32_t code, std::int32_t argument);
    void handleMiniPlayerCode(std::uint32_t code);
    void handleSharedCode(std::uint32_t code);
    void requestClose();
    void startScan(bool forward);
    void restoreTheater();
    void tmNotifyPlayStateTimer();
    void tmSeekTimeoutTimer();

    TTheaterCommandHost& host_;
    const bool miniPlayer_;
    bool closeRequested_ = false;
    bool pausedForOther_ = false;
    std::optional<std::uint32_t> lastGuarded_;
    std::optional<std::uint32_t> lastShow_;
    std::optional<std::uint32_t> lastPlayMore_;
    std::uint32_t lastScan_ = 0;
};
