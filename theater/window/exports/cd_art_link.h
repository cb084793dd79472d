#pragma once

// TCDArtLink: the exchange with the cover-art display program. The program registers with
// WM_USER+11 (its window in wParam, the message number it wants in lParam); from then on every
// update rewrites "track_info.txt" when the song or a rating changed (or when forced) and posts
// notifications to that window with that number (wParam the code, lParam the value):
// 0 a new song, 1 the play state (1 playing, 2 not, 0 nothing loaded), 2 the theater closes,
// 4 information changed, 5 the position in seconds, 6 the album rating, 7 the song rating
// (ratings 0..10). Its commands arrive as WM_USER+10 (play/pause, stop, next, previous, show),
// WM_USER+13 (a rating) and WM_USER+14 (a volume step). Window thread only.

#include "platform/win/win_types.h"
#include "theater/window/exports/track_info_file.h"

#include <QString>

inline constexpr win::UINT kCDArtCommand = win::WM_USER + 10;
inline constexpr win::UINT kCDArtRegister = win::WM_USER + 11;
inline constexpr win::UINT kCDArtIgnored = win::WM_USER + 12;
inline constexpr win::UINT kCDArtSetRating = win::WM_USER + 13;
inline constexpr win::UINT kCDArtVolume = win::WM_USER + 14;

// The song in play as the display program sees it; album and song are identities only.
struct TCDCInfo {
    const void* Album = nullptr;
    const void* Song = nullptr;
    bool Playing = false;
    int AlbumRating = 0;  // 0..10, 0 without an album
    int SongRating = 0;  // 0..10
    QString CoverFile;
};

class TCDArtHost {
public:
    virtual ~TCDArtHost() = default;
    // The song in play (album, song, whether a deck plays, both ratings on the system's scale
    // -2..3); false when no song is in play.
    virtual bool SongInPlay(TCDCInfo& info) = 0;
    // The album's first picture file of the cover kind.
    virtual QString CoverFile(const void* album) = 0;
    // The text values of the song in play (ratings and cover file are the link's).
    virtual TTrackInfo TrackTexts() = 0;
    // The engine's position in seconds; -1 when it has no song in play.
    virtual int PlayPositionSeconds() = 0;
    virtual QString TrackInfoPath() = 0;

    virtual void PlayPause() = 0;
    virtual void StopCurrentDeck() = 0;
    virtual void NextSong() = 0;
    virtual void PreviousSong() = 0;
    virtual void ShowAndActivate() = 0;
    // Rates the playing song (album false) or its album (-2..3), in the object and the ratings
    // store, then repaints.
    virtual void SetPlayingRating(bool album, int rating) = 0;
    // Volume := volume + step, clamped to 0..100, then repaints.
    virtual void ChangeVolume(int step) = 0;
};

class TCDArtLink {
public:
    explicit TCDArtLink(TCDArtHost& host);

    // The window messages WM_USER+10 to WM_USER+14; false for any other message.
    bool HandleMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
    // UpdateCDArt: nothing until the program registered.
    void Update(bool force);
    // The theater closes: code 2 when registered.
    void NotifyClosing();
    bool Registered() const { return window_ != 0; }

private:
    void post(int code, int value);

    TCDArtHost& host_;
    win::HWND window_ = 0;
    win::UINT message_ = 0;
    TCDCInfo last_;
};
