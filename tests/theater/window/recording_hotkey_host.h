/*
 * Lets a test set the player's state in advance, send keys through the dispatcher and compare the
 * resulting calls in order. Actions add a line to `calls` and leave the state fields alone, so a
 * later question still gets the test's value and not the effect of an earlier action. Plain state
 * questions leave no line, and redraw marks are only counted.
 */
#pragma once

// A key dispatcher host that records each call as a line ("command 62 3", "volume 100") and
// answers its questions from plain fields.

#include "theater/window/keys/hotkey_dispatcher.h"

#include <QStringList>

class RecordingHotkeyHost final : public THotkeyHost {
public:
    bool KeyEditorTakes(int hotKey) override
    {
        // The comma operator records the question first and then returns `editing`.
        return record(QStringLiteral("editor %1").arg(hotKey)), editing;
    }
    void HandleCommand(std::uint32_t code, std::int32_t argument) override
    {
        record(QStringLiteral("command %1 %2").arg(code).arg(argument));
    }
    // The argument is not recorded, so a test sees only that the next song was asked for.
    void PlayNext(const QString&) override { record(QStringLiteral("next")); }
    void PlayPrevious() override { record(QStringLiteral("previous")); }
    void PlayPause() override { record(QStringLiteral("play/pause")); }
    void PauseTheater() override { record(QStringLiteral("pause")); }
    void PlayPlaylistSong(int n) override { record(QStringLiteral("song %1").arg(n)); }
    int CurrentDeck() const override { return deck; }
    void StartDeck(int d) override { record(QStringLiteral("deck %1").arg(d)); }
    bool Shuffle() const override { return shuffle; }
    // The flag is written as a number: "shuffle 1" for on, "shuffle 0" for off.
    void SetShuffle(bool on) override { record(QStringLiteral("shuffle %1").arg(on)); }
    bool Repeat() const override { return repeat; }
    void SetRepeat(bool on) override { record(QStringLiteral("repeat %1").arg(on)); }
    // Reports success for whatever rating is given.
    bool RatePlayingSong(int rating) override { return record(QStringLiteral("rate %1").arg(rating)), true; }
    void ToggleMute() override { record(QStringLiteral("mute")); }
    int Volume() const override { return volume; }
    // Does not change `volume`: after "volume 100" the host still answers 95 by default.
    void SetVolume(int v) override { record(QStringLiteral("volume %1").arg(v)); }
    bool ShowsArtistPicture() const override { return artistShown; }
    void ShowAlbumPicture() override { record(QStringLiteral("album picture")); }
    void ShowArtistPicture() override { record(QStringLiteral("artist picture")); }
    // Returns the preset `overlayOn` and does not flip it, so two toggles in a row give the same
    // answer.
    bool ToggleLyricsOverlay() override { return record(QStringLiteral("lyrics")), overlayOn; }
    bool ToggleArtistInfoOverlay() override { return record(QStringLiteral("artist info")), overlayOn; }
    void ToggleRealFullscreen() override { record(QStringLiteral("fullscreen")); }
    bool TheaterStarted() const override { return started; }
    void LaunchMiniPlayer() override { record(QStringLiteral("mini player")); }
    void ShowTrackNotification() override { record(QStringLiteral("notification")); }
    void BringApplicationToFront() override { record(QStringLiteral("front")); }
    void HideInTray() override { record(QStringLiteral("tray")); }
    // Counted apart from `calls`, so its place among the other calls is not kept.
    void SetRedrawNeeded() override { ++redrawNeeded; }
    void RedrawScreenWith(int kind) override { record(QStringLiteral("redraw %1").arg(kind)); }

    // The calls after the editor's question.
    QStringList Actions() const
    {
        QStringList a = calls;
        // Works on a copy: "editor 62" followed by "command 62 3" gives only the command, while
        // `calls` keeps both.
        a.removeIf([](const QString& c) { return c.startsWith(QLatin1StringView("editor")); });
        return a;
    }

    QStringList calls;
    int redrawNeeded = 0;
    // Set to true, it makes the key editor claim each key it is asked about.
    bool editing = false;
    int deck = 1;
    bool shuffle = false;
    bool repeat = true;
    int volume = 95;
    bool artistShown = true;
    bool overlayOn = true;
    bool started = true;

private:
    void record(const QString& call) { calls << call; }
};
