#pragma once

// TKeysAdapter: the window's side of the shortcuts' and hotkeys' dispatcher (THotkeyHost) and of
// the media keys (TMediaKeysHost). It answers from the command protocol, the playback commands,
// the engine, the current deck's playlist renderer and the main picture's painter; the playback,
// volume, picture, tray and front calls it shares by name with the command protocol's host, the
// deck's index and the stop it shares with the playback's and the cover-art display's hosts, and
// the real full screen it shares with the mouse's host are answered by those hosts. It touches
// only the references below. Window thread only.

#include "theater/window/base/part.h"
#include "theater/window/keys/hotkey_dispatcher.h"
#include "theater/window/keys/media_keys.h"

class TAudioManager;
class TCDArtHost;
class TCommandProtocol;
class TCompilationRenderer;
class TMainPicturePainter;
class TPlaybackCommands;
class TPlaybackHost;
class TTheaterCommandHost;
class TTheaterMouseHost;
class TTheaterViewServices;
class TTheaterWindow;
class TWindowKeys;

class TKeysAdapter final : public THotkeyHost, public TMediaKeysHost {
public:
    TKeysAdapter(TTheaterWindow& window, TTheaterViewServices& views, TTheaterCommandHost& commands,
                 TPlaybackHost& playbackHost, TTheaterMouseHost& mouseHost, TCDArtHost& cdArtHost,
                 TWindowPart<TCommandProtocol> protocol, TWindowPart<TPlaybackCommands> playback,
                 TWindowPart<TAudioManager> audio, TWindowPart<TMainPicturePainter> mainPainter,
                 TWindowPart<TWindowKeys> keys);

    // THotkeyHost.
    bool KeyEditorTakes(int hotKey) override;
    void HandleCommand(std::uint32_t code, std::int32_t argument) override;
    void PlayNext(const QString& caller) override;
    void PlayPrevious() override;
    void PlayPause() override;
    void PauseTheater() override;
    void PlayPlaylistSong(int n) override;
    int CurrentDeck() const override;
    void StartDeck(int deck) override;
    bool Shuffle() const override;
    void SetShuffle(bool on) override;
    bool Repeat() const override;
    void SetRepeat(bool on) override;
    bool RatePlayingSong(int rating) override;
    void ToggleMute() override;
    int Volume() const override;
    void SetVolume(int volume) override;
    bool ShowsArtistPicture() const override;
    void ShowAlbumPicture() override;
    void ShowArtistPicture() override;
    bool ToggleLyricsOverlay() override;
    bool ToggleArtistInfoOverlay() override;
    void ToggleRealFullscreen() override;
    bool TheaterStarted() const override;
    void LaunchMiniPlayer() override;
    void ShowTrackNotification() override;
    void BringApplicationToFront() override;
    void HideInTray() override;
    void SetRedrawNeeded() override;
    void RedrawScreenWith(int kind) override;

    // TMediaKeysHost; the rest it shares with the dispatcher's host above.
    void ExecuteWindowCommand(int command) override;
    void StopCurrentDeck() override;
    void Play() override;
    int SongLengthSeconds() const override;
    int SongPositionSeconds() const override;
    void SeekSong(int seconds) override;

private:
    // The current deck's playlist renderer; null when there is none.
    TCompilationRenderer* currentRenderer() const;

    TTheaterWindow& window_;
    TTheaterViewServices& views_;
    TTheaterCommandHost& commands_;
    TPlaybackHost& playbackHost_;
    TTheaterMouseHost& mouseHost_;
    TCDArtHost& cdArtHost_;
    TWindowPart<TCommandProtocol> protocol_;
    TWindowPart<TPlaybackCommands> playback_;
    TWindowPart<TAudioManager> audio_;
    TWindowPart<TMainPicturePainter> mainPainter_;
    TWindowPart<TWindowKeys> keys_;
};
