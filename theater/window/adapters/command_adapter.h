#pragma once

// TCommandAdapter: the theater window's answers to the command protocol (the messages between
// the system's programs): the form shown, hidden and closed, the now-playing snapshot's
// clients, the window's playback commands, the engine's switches, the main picture's commands
// (it follows the playing song after the play-state notice) and the play-more commands, and
// the mini player's snapshot timer. What it may touch is the list below: the window's own
// side, the views' seam, the settings, the play state's host (the main picture's repaint mark)
// and the parts. Private to the window (theater/window); window thread only.

#include "theater/window/base/part.h"
#include "theater/window/playback/command_protocol.h"

class TAudioManager;
class TMainPicture;
class TMainPicturePainter;
class TMiniPlayerSnapshot;
class TNowPlaying;
class TPlayerControls;
class TPlayStateHost;
class TPlaylistCommands;
class TSong;
class TTheaterViewServices;
class TTheaterWindow;
struct TTheaterSettings;

class TCommandAdapter final : public TTheaterCommandHost {
public:
    TCommandAdapter(TTheaterWindow& window, TTheaterViewServices& views, TTheaterSettings& settings,
                    TPlayStateHost& playState, TWindowPart<TAudioManager> audio,
                    TWindowPart<TPlayerControls> playerControls, TWindowPart<TNowPlaying> nowPlaying,
                    TWindowPart<TMiniPlayerSnapshot> miniSnapshot, TWindowPart<TMainPicture> mainPicture,
                    TWindowPart<TMainPicturePainter> mainPainter,
                    TWindowPart<TPlaylistCommands> playlistCommands);

    // The window (adapters/command_adapter.cpp).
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
    void SetRedrawNeeded() override;
    void UpdateNowPlaying() override;
    bool AddClient(win::HWND client) override;
    void RemoveClient(win::HWND client) override;
    void PostBroadcast(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) override;
    void PostToMiniPlayer(int code) override;

    // Playback commands of the window (adapters/command_adapter.cpp).
    void Play() override;
    void PlayPause() override;
    void StopPlayback(int deck) override;
    void PlayNext(const QString& caller) override;
    void PlayPrevious() override;
    void ToggleMute() override;
    void StartScan(bool forward) override;
    void EndScan() override;
    void SeekSixth(bool forward) override;
    void SeekPercent(int percent) override;
    void SetVolume(int volume) override;
    bool EqualizerOn() const override;
    void SetEqualizer(bool on) override;
    bool AutoGainOn() const override;
    void SetAutoGain(bool on) override;
    bool RatePlayingSong(int rating) override;
    void PlayMore(int mode) override;

    // The main picture's commands (adapters/command_adapter_picture.cpp).
    void ToggleFullscreenPicture() override;
    void ShowNextImage() override;
    void ShowPreviousImage() override;
    void ShowArtistPicture() override;
    void ShowAlbumPicture() override;
    void FollowPlayingSong() override;

    // The engine, for another player of the system (adapters/command_adapter.cpp).
    bool EnginePlaying() const override;
    void PauseCurrentDeckNow() override;
    void RestartCurrentDeck() override;
    void RereadWaveVolume() override;

    // The mini player (adapters/command_adapter.cpp).
    void ApplySnapshot() override;
    void SetMiniUpdateInterval(int milliseconds) override;
    void MiniHideInTray() override;

private:
    TTheaterWindow& window_;
    TTheaterViewServices& views_;
    TTheaterSettings& settings_;
    TPlayStateHost& playState_;
    TWindowPart<TAudioManager> audio_;
    TWindowPart<TPlayerControls> playerControls_;
    TWindowPart<TNowPlaying> nowPlaying_;
    TWindowPart<TMiniPlayerSnapshot> miniSnapshot_;
    TWindowPart<TMainPicture> mainPicture_;
    TWindowPart<TMainPicturePainter> mainPainter_;
    TWindowPart<TPlaylistCommands> playlistCommands_;
    // The playing song the main picture followed last (compared only, never read).
    const TSong* followedSong_ = nullptr;
};
