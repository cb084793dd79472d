#pragma once

// The settings of an external player program. While one is in use the engine keeps playing
// each song on its own deck at volume 0, so positions, ends and play-state codes still come
// from the engine, and mirrors pause and resume to the player. The theater window sets the
// fields; the window thread reads them.

#include <QString>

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
