#pragma once

// The dispatcher of shortcuts and global hotkeys: a pressed key combination is looked up in the
// bindings of the active scheme and runs the function it is bound to; and the window's small
// command router (next, previous, play/pause, ratings, mute, volume, notification, mini player,
// front, tray), also used by the media keys and outside senders.
//
// The same value dispatched again within 100 ms of the last one (on GetTimeMs, the replaceable
// clock) is swallowed, so one press reported twice acts once. After a function has run the
// screen is redrawn: kind 1 after the picture toggles, 129 when a toggle switched an overlay on,
// else 0. Everything it does goes through THotkeyHost. Main thread only.

#include "theater/window/keys/hotkey_scheme.h"

#include <cstdint>
#include <optional>

class THotkeyHost {
public:
    virtual ~THotkeyHost() = default;

    // While the user edits a binding on the options' key page the press goes into the key field
    // and runs nothing: true when it was taken so.
    virtual bool KeyEditorTakes(int hotKey) = 0;
    // The theater's "Zorvane-Message" dispatcher.
    virtual void HandleCommand(std::uint32_t code, std::int32_t argument) = 0;
    // Playback.
    virtual void PlayNext(const QString& caller) = 0;
    virtual void PlayPrevious() = 0;
    virtual void PlayPause() = 0;
    virtual void PauseTheater() = 0;  // with its fade; nothing when already paused
    // Song n (1..10) of the current deck's playlist, counted from its first song.
    virtual void PlayPlaylistSong(int n) = 0;
    virtual int CurrentDeck() const = 0;
    virtual void StartDeck(int deck) = 0;  // made current and started
    // The flags of the current deck's playlist renderer.
    virtual bool Shuffle() const = 0;
    virtual void SetShuffle(bool on) = 0;
    virtual bool Repeat() const = 0;
    virtual void SetRepeat(bool on) = 0;
    virtual bool RatePlayingSong(int rating) = 0;  // false when no song plays
    virtual void ToggleMute() = 0;
    virtual int Volume() const = 0;  // 0..100
    virtual void SetVolume(int volume) = 0;
    // The main picture.
    virtual bool ShowsArtistPicture() const = 0;
    virtual void ShowAlbumPicture() = 0;
    virtual void ShowArtistPicture() = 0;
    virtual bool ToggleLyricsOverlay() = 0;  // the new state
    virtual bool ToggleArtistInfoOverlay() = 0;  // the new state
    virtual void ToggleRealFullscreen() = 0;
    // The window and the other programs.
    virtual bool TheaterStarted() const = 0;
    virtual void LaunchMiniPlayer() = 0;  // starting the main program when none runs
    virtual void ShowTrackNotification() = 0;  // the tray's song notification
    virtual void BringApplicationToFront() = 0;
    virtual void HideInTray() = 0;
    virtual void SetRedrawNeeded() = 0;
    virtual void RedrawScreenWith(int kind) = 0;
};

class THotkeyDispatcher {
public:
    static constexpr std::uint32_t kRepeatGuardMs = 100;

    explicit THotkeyDispatcher(THotkeyHost& host) : host_(host) {}

    // Runs the function `hotKey` is bound to in `bindings` (the first in table order); true
    // when the key was consumed (also when swallowed by the repeat guard), false for 0, a key
    // bound to nothing, and a key the key editor took.
    bool ExecuteHotkey(int hotKey, const THotkeyBindings& bindings);
    // One command of the router; nothing before the theater has started or for an unknown one.
    void ExecuteWindowCommand(int command);

private:
    int runFunction(int function);

    THotkeyHost& host_;
    std::optional<int> lastHotKey_;
    std::uint32_t lastTime_ = 0;
};
