#pragma once

// The studio's player: it creates the audio engine for the studio (1000 ms buffer, default deck
// 0), keeps a compilation of the albums the studio shows, and plays, skips and seeks through
// their songs on deck 0. At the end of a song it moves on by itself to the next song the skip
// filter accepts, across albums and wrapping round; every engine event goes on to its own
// OnPlayStateChange.
//
// Window thread only. The player owns its compilation, filters and engine (gAudioManager while
// it lives); songs and albums handed in stay the caller's.

#include <QString>

#include <memory>

#include "audio/audio_manager.h"

class TAlbum;
class TCompilation;
class TFilter;
class TFilterRating;
class TSong;

class TAlbumPlayer {
public:
    explicit TAlbumPlayer(win::HWND studioWindow);
    ~TAlbumPlayer();
    TAlbumPlayer(const TAlbumPlayer&) = delete;
    TAlbumPlayer& operator=(const TAlbumPlayer&) = delete;

    void Shutdown();
    // The current deck's volume 0 or 100; the engine's volume setting is untouched.
    void MuteOutput();
    void UnmuteOutput();
    bool IsPlaying() const;
    // The engine plays and the file last started differs from fileName (case ignored).
    bool IsPlayingOtherFile(const QString& fileName) const;
    TAudioManager* GetAudioManager() const;
    TFilterRating* GetSkipFilter() const { return skipFilter_.get(); }
    // Null without albums; the compilation itself while no album is selected.
    TAlbum* GetCurrentAlbum() const;
    TCompilation* GetCompilation() const { return compilation_.get(); }

    // Null clears the compilation; otherwise it takes the album's contents (its member albums
    // read from their folders when they hold no songs) and, with play, plays the first song.
    void LoadAlbum(TAlbum* album, bool play);
    // Loads a new album of the folder when the compilation's folder differs (case ignored);
    // with play, plays the current album's first song.
    void OpenFolder(const QString& folder, bool play);
    void ShowFolder(const QString& folder);
    // An album of the file's folder with that file's song, whose first song plays.
    void PlayFolder(const QString& path);

    // Null stops the current deck. A song without a track record raises EMP3 ("song with
    // invalid tag"). Seeks to startSeconds when not 0. Whether the engine started the song.
    bool PlaySong(TSong* song, int deck, int startSeconds);
    bool PlayIndex(int index, int startSeconds);
    void TogglePause();
    void Stop(int deck);
    void SeekToFraction(double fraction);
    // n steps through the skip filter from the engine's latest song; true when another song
    // was played on the current deck.
    bool PlayNext(int n);
    bool PlayPrevious(int n);
    // The neighbouring song the filter accepts, walking the compilation with wrap-around; the
    // song itself when no other one is accepted; null for null or when nothing played yet.
    TSong* NextSongInFilter(TSong* song, TFilter* filter) const;
    TSong* PrevSongInFilter(TSong* song, TFilter* filter) const;

    TPlayStateChangeEvent OnPlayStateChange;

private:
    void HandlePlayStateChange(TAudioManager* sender, int deck, int flags, int code, TSongInPlay* songInPlay);
    TSong* stepInFilter(TSong* song, TFilter* filter, bool forward) const;
    bool playStep(int n, bool forward);
    void takeAlbum(TAlbum* album);
    // Frees the album the player made, after releasing every deck that holds one of its songs.
    void dropOwnAlbum();

    std::unique_ptr<TCompilation> compilation_;
    std::unique_ptr<TFilterRating> skipFilter_;
    int selectedAlbum_ = -1;
    int deck_ = 0;
    QString currentFile_;
    // Albums the player made from folders and files; the compilation only refers to them.
    std::unique_ptr<TAlbum> ownAlbum_;
    std::unique_ptr<TAudioManager> engine_;
};

// The studio's one player: made by the studio window when it is created and freed when it is
// destroyed; null before, after and in the other modes.
extern TAlbumPlayer* gAlbumPlayer;
