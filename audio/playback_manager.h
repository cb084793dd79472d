#pragma once

// The settings of an external player program. While one is in use the engine keeps playing
// each song on its own deck at volume 0, so positions, ends and play-state codes still come
// from the engine, and mirrors pause and resume to the player. The theater window sets the
// fields; the window thread reads them.

#include <QString>

class TPlaybackManager {
public:
    bool SynchronisePlayback = false;  // "ExtPlayerSynchPlayback"
    bool Enabled = false;  // an external player is chosen and sending files to it is on
    bool SendPlaylists = false;  // "ExtPlayerDefPlaylists"
    bool SendArtists = false;  // "ExtPlayerDefArtists"
    bool SendAlbums = false;  // "ExtPlayerDefAlbums"
    bool SendSongs = false;  // "ExtPlayerDefSongs"
    QString Program;  // the command line of the chosen player
    int WaitTime = 1000;  // ms; "ExtPlayerWaitFor"
};

// Created by the engine's constructor when absent and freed by its destructor.
extern TPlaybackManager* gPlaybackManager;
