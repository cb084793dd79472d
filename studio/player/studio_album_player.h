#pragma once

// The album player as the studio window drives it (gAlbumPlayer): it plays the studio's files
// as albums on deck 0 and reports the audio engine's state events. The window holds no album
// or song objects of its own: songs are named by their index in the player's current album
// and described by TStudioSong. Main thread only.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// One song of the player's current album.
struct TStudioSong {
    QString Path;
    // Its track text, a blank and its title.
    QString NumberedTitle;
    // -2 when it has none.
    int Rating = -2;
};

// Where the player is: the entry of the studio's album history.
struct TStudioHistoryInfo {
    // The artist, " - " and the album.
    QString Caption;
    // The album's folder.
    QString Folder;
    // The song's index in the album and its position in seconds.
    int Index = 0;
    int Position = 0;
    // An album made from one file: that file.
    bool SingleFile = false;
    QString Path;
};

// A state event's song: its index in the current album (-1 when it is not there), position
// and length in seconds, its album's caption and its rating.
struct TStudioPlayEvent {
    QString Path;
    int Index = -1;
    int Position = 0;
    int Length = 0;
    QString ArtistAlbum;
    int Rating = -2;
};

class TStudioAlbumPlayer {
public:
    virtual ~TStudioAlbumPlayer() = default;

    // An album of the files (the first makes it, the others join), loaded without playing.
    virtual void LoadAlbum(const QStringList& files) = 0;
    // The album of the folder, loaded without playing; false when nothing could be read.
    virtual bool OpenFolder(const QString& folder) = 0;
    // The file alone played as an album of its own.
    virtual void PlayFolder(const QString& path) = 0;
    // The current album's songs, its caption and rating (-2 none).
    virtual std::vector<TStudioSong> Songs() const = 0;
    virtual QString AlbumCaption() const = 0;
    virtual int AlbumRating() const = 0;
    // Plays song `index` of the current album on `deck` from `startSeconds`; whether the
    // engine started it.
    virtual bool PlaySong(int index, int deck, int startSeconds) = 0;
    // The history entry of the song in play.
    virtual TStudioHistoryInfo CreateFromPlayer() = 0;

    // The engine's state: 0 none, 1 playing, 2 paused, 3 stopped.
    virtual int State() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual void TogglePause() = 0;
    virtual void Stop(int deck) = 0;
    virtual bool PlayNext(int n) = 0;
    virtual bool PlayPrevious(int n) = 0;
    virtual void SeekToFraction(double fraction) = 0;
    virtual void MuteOutput() = 0;
    virtual void UnmuteOutput() = 0;
    // The engine's volume 0..100.
    virtual int GetVolume() const = 0;
    virtual void SetVolume(int volume) = 0;
    // Reads the system's wave volume into the engine; with raiseLow low values are raised.
    virtual void ReadWaveVolume(bool raiseLow) = 0;

    // The engine's state events (codes 1 playing, 2 paused, 3 stopped, 4 song ended, 5
    // opened, 6 position); the song is null when there is none.
    std::function<void(int code, const TStudioPlayEvent* song)> OnPlayStateChange;
};
