#pragma once

// The now-playing snapshot: the player-state block of gNowPlaying (a TCommandRecord) that the
// theater fills whenever playback or its window changes and sends by WM_COPYDATA to every
// client window that joined with "Zorvane-ClientAdd" (the mini player, the tray program), and
// the mini player's side that takes it in.
//
// Sending waits at most kSendTimeoutMs for each client, and a client whose window is gone
// leaves the list, so no client can stall the theater for long. Main thread only.

#include "foundation/process/command_record.h"
#include "platform/win/win_types.h"
#include "theater/window/base/colors.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The process's snapshot: zero at start, so a client that joins before the first refresh gets
// zeros.
extern TCommandRecord gNowPlaying;

// Window states of the snapshot.
enum TNowPlayingWindowState {
    kWindowNormal = 1,
    kWindowMaximized = 2,
    kWindowMinimized = 3,
    kWindowHidden = 4
};

// The latest song (the current deck's, else the one started last on any deck).
struct TNowPlayingSong {
    const void* Id = nullptr;  // tells one song from another
    QString Title, Artist, Album;
    QString AlbumKey;  // the album's key as decimal text; empty without an album
    QString ArtistKey;  // the artist's matching key, first 30 characters
    int TrackNumber = 0;
    int Rating = -2;
    QString File;  // the song's file
    QString CoverFile;  // its album's cover picture; empty without one
};

// What a refresh reads of the engine and the window.
struct TNowPlayingState {
    bool Playing = false;  // some deck plays
    bool Silent = false;  // muted, or playing through an external player
    bool Equalizer = false;  // of the current deck
    bool AutoGain = false;
    int Volume = 0;
    bool StartingUp = false;  // the volume is left as it is meanwhile
    std::optional<TNowPlayingSong> Latest;
    bool SongInPlay = false;  // the current deck has a song in play
    int LengthSeconds = 0, PositionSeconds = 0;  // of that song
    std::optional<TColorPair> InfoColors;  // clrArtistAlbumInfo, when the element exists
    bool InFront = false;  // the application is active and its window visible
    TNowPlayingWindowState WindowState = kWindowNormal;
};

// Fills the player-state block and the snapshot's files from the state (not the play-state
// code in byte 8, which the play-state handler keeps). Texts, files, track number, rating,
// album key, length and position need both the latest song and a song in play; without them
// the texts and the key are zero, the rating -2 and the numbers 0.
void FillNowPlaying(const TNowPlayingState& state, TCommandRecord& record);

// The mini player's reading of a WM_COPYDATA snapshot: only exactly a record's size with
// dwData 0 is taken; every text field then gets a zero in its last byte, so a peer that left
// none cannot make a reader run past its field. False (and `out` untouched) otherwise.
bool TakeNowPlaying(const win::COPYDATASTRUCT* data, TCommandRecord& out);

// What the refresh needs of the window besides the state.
class TNowPlayingHost {
public:
    virtual ~TNowPlayingHost() = default;
    // The theater runs (not closing), its first show is done and the engine exists.
    virtual bool CanRefresh() const = 0;
    virtual TNowPlayingState NowPlayingState() const = 0;
    // A song in play that differs from the one seen at the last refresh (the MSN message and,
    // when the artist changed or no song was seen before, the artist search).
    virtual void NewSongInPlay(bool artistChanged) = 0;
    // Every refresh with a song in play (CD Art Display).
    virtual void SongInPlayRefreshed() = 0;
};

class TNowPlaying {
public:
    static constexpr int kSendTimeoutMs = 200;
    // Sends the record to one window; true when it answered in time.
    using TSender = std::function<bool(win::HWND target, const win::COPYDATASTRUCT& data)>;

    // `self` goes in wParam of every send; `record` is the snapshot kept (gNowPlaying in the
    // program). The sender defaults to a WM_COPYDATA send with kSendTimeoutMs.
    TNowPlaying(TNowPlayingHost& host, win::HWND self, TCommandRecord& record, TSender sender = {});

    // Refreshes the record and sends it to every client; returns at once unless the host can
    // refresh.
    void UpdateNowPlaying();
    // To one window, or with -1 to every client in the order they joined. A client that does
    // not answer and whose window no longer exists leaves the list.
    void SendNowPlaying(win::HWND target);
    // A new client is sent the current record at once, without a refresh; false (and nothing
    // sent) when it was already a client.
    bool AddClient(win::HWND client);
    void RemoveClient(win::HWND client);
    const std::vector<win::HWND>& Clients() const { return clients_; }

    // The play-state handler's code of the last event (byte 8).
    void SetLastPlayStateCode(int code);

private:
    bool sendTo(win::HWND target);

    TNowPlayingHost& host_;
    win::HWND self_;
    TCommandRecord& record_;
    TSender sender_;
    std::vector<win::HWND> clients_;
    std::optional<const void*> lastSong_;
    QString lastArtistKey_;
};
