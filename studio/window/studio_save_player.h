#pragma once

// The window's player as a save sees it: the file the player tool bar last heard playing and
// the album player behind the controls. The saver asks it on the window thread, before it hands
// a file to the writers, so the player has let go of the file before any worker opens it.

#include "studio/editing/tag_saver.h"

#include <functional>

class TStudioAlbumPlayer;

class TWindowSavePlayer final : public TSavePlayer {
public:
    // `player` may give null (no player); `playingFile` the path of the song in play, empty
    // when none.
    TWindowSavePlayer(std::function<TStudioAlbumPlayer*()> player, std::function<QString()> playingFile);

    QString CurrentFile() const override;
    bool IsPlaying() const override;
    // Stops the studio's deck.
    void Stop() override;

private:
    std::function<TStudioAlbumPlayer*()> player_;
    std::function<QString()> playingFile_;
};
