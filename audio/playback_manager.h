#pragma once

// The settings of an external player program. While one is in use the engine keeps playing
// each song on its own deck at volume 0, so positions, ends and play-state codes still come
// from the engine, and mirrors pause and resume to the player. The theater window sets the
// fields; the window thread reads them.

#include <QString>

#include <memory>

class TCompilationRenderer;
class TModelItem;
class TSongListIterator;

class TPlaybackManager {
public:
    TPlaybackManager() = default;
    // Removes the last playlist handed to a player.
    ~TPlaybackManager();
    TPlaybackManager(const TPlaybackManager&) = delete;
    TPlaybackManager& operator=(const TPlaybackManager&) = delete;

    // Hands the iterator's songs to the theater's chosen player: one song as its file, two or
    // more as a playlist written to a new private file ("OpenWithPlaylist.m3u" in a folder of
    // its own, which replaces the one handed over before). False without a theater host, without
    // songs, or when the playlist could not be written. The iterator stays the caller's.
    bool PlayExternal(TSongListIterator* songs, bool enqueue);
    // The iterator's songs written as that private playlist, which replaces the one handed over
    // before; its path, or empty when there are no songs or it could not be written. For a
    // program other than the player ("Open with").
    QString WritePlaylist(TSongListIterator* songs);
    // False unless an external player is enabled with its "songs" flag; otherwise the item's
    // songs (IteratorFor) go to PlayExternal, and true.
    bool PlayItem(TModelItem* item, int kind);
    // The same for an item offered by one of the theater's song-list panels (renderer, which
    // may be null and stays the caller's; nothing is asked of it): the panel's item reaches
    // the player exactly as PlayItem hands it.
    bool PlayObject(TModelItem* item, TCompilationRenderer* renderer, int kind);
    // A new iterator over the songs of an item (the caller owns it); null for null and for
    // kinds other than 3..7. Kinds 3 and 7: an album's songs; 4 and 5: a compilation's first
    // songs, an album's songs or the one song; 6: a compilation's first songs. A compilation's
    // first songs are its own song list when it holds songs, else those of its member albums.
    static std::unique_ptr<TSongListIterator> IteratorFor(TModelItem* item, int kind);

    bool SynchronisePlayback = false;  // "ExtPlayerSynchPlayback"
    bool Enabled = false;  // an external player is chosen and sending files to it is on
    bool SendPlaylists = false;  // "ExtPlayerDefPlaylists"
    bool SendArtists = false;  // "ExtPlayerDefArtists"
    bool SendAlbums = false;  // "ExtPlayerDefAlbums"
    bool SendSongs = false;  // "ExtPlayerDefSongs"
    QString Program;  // the command line of the chosen player
    int WaitTime = 1000;  // ms; "ExtPlayerWaitFor"

private:
    QString playlistFolder_;  // of the playlist last handed over; removed with the next one
};

// Created by the engine's constructor when absent and freed by its destructor.
extern TPlaybackManager* gPlaybackManager;
