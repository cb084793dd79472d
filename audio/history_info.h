#pragma once

// Where the studio's player was: the album of its current song (an empty copy, owned here), the
// song's index in the player's compilation and the position in seconds. Window thread only.

#include <QString>

#include <memory>

class TAlbum;
class TAlbumPlayer;

class THistoryInfo {
public:
    // All fields empty.
    THistoryInfo();
    ~THistoryInfo();
    // From the player's current song when the engine has one (else all fields empty); raises
    // std::runtime_error ("Unexpected value") when the song is not in the player's compilation.
    static std::unique_ptr<THistoryInfo> CreateFromPlayer(TAlbumPlayer& player);

    std::unique_ptr<TAlbum> Album;
    int Index = 0;
    int Position = 0;  // seconds
    bool FirstFlag = false;
    bool SecondFlag = false;
    QString Text;
};
