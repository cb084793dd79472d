#pragma once

// What the engine and the external playback use of the theater window: the program's life
// state, its closing event, and starting the chosen external player with a file or a
// playlist. The theater window provides it (tests use a recording fake); without a host the
// life state and the closing event are the program's globals and nothing is handed to a
// player.

#include <QString>

class TTheaterHost {
public:
    virtual ~TTheaterHost() = default;
    // gAppState: 0 at start, 1 running, 2 closing, 4 destroyed.
    virtual int AppState() const = 0;
    // Waits on gAppEvent; true when it was signalled (the program is closing) within the time.
    virtual bool WaitAppEvent(int milliseconds) = 0;
    // The window's OpenFileWithPlayer and OpenPlaylistWithPlayer with its chosen player.
    virtual void OpenFileWithPlayer(const QString& fileName) = 0;
    virtual void OpenPlaylistWithPlayer(bool enqueue, const QString& playlistFile) = 0;
};

// Not owned; any thread may read it, the window thread sets it.
void SetTheaterHost(TTheaterHost* host);
TTheaterHost* TheaterHost();

// The host's or the program's life state and closing event.
int HostAppState();
bool HostWaitAppEvent(int milliseconds);
