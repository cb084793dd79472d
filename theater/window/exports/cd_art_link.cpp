/*
 * Carries out the display program's commands and tells it what is playing. HandleMessage turns
 * window messages into host calls and keeps the window and message number the program registers;
 * until then Update and NotifyClosing post nothing. Update compares the song in play with last_,
 * the state of the last completed update, rewrites the track file if needed and then posts the
 * differences. The file comes first, so a notified program finds the new texts in it.
 */
#include "theater/window/exports/cd_art_link.h"

#include "platform/win/messages.h"

namespace {

// The ratings the program sends: wParam / 2 - 2 for 1..11, the system's -2..3. Anything else
// would store a rating the system does not have.
constexpr win::WPARAM kLowestRatingValue = 1;
// Halving makes neighbouring values share a rating: 2 and 3 both give -1, 10 and 11 both give 3,
// and 1 alone gives -2.
constexpr win::WPARAM kHighestRatingValue = 11;

}  // namespace

TCDArtLink::TCDArtLink(TCDArtHost& host) : host_(host)
{}

bool TCDArtLink::HandleMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    TCDCInfo playing;
    switch (msg) {
    case kCDArtCommand:
        switch (wParam) {
        case 1:
            host_.PlayPause();
            break;
        case 2:
            host_.StopCurrentDeck();
            break;
        case 3:
            host_.NextSong();
            break;
        case 4:
            host_.PreviousSong();
            break;
        case 10:
            host_.ShowAndActivate();
            break;
        default:
            break;
        }
        return true;
    case kCDArtRegister:
        window_ = win::HWND(wParam);
        message_ = win::UINT(lParam);
        return true;
    case kCDArtIgnored:
        return true;
    case kCDArtSetRating:
        if (wParam >= kLowestRatingValue && wParam <= kHighestRatingValue && (lParam == 0 || lParam == 1)
            && host_.SongInPlay(playing))
            host_.SetPlayingRating(lParam == 1, int(wParam) / 2 - 2);
        return true;
    case kCDArtVolume:
        // The low 32 bits are read as signed, so 0xFFFFFFFF is a step of -1.
        if (wParam != 0 && host_.SongInPlay(playing))
            host_.ChangeVolume(int(static_cast<qint32>(wParam)));
        return true;
    default:
        return false;
    }
}

void TCDArtLink::Update(bool force)
{
    if (!window_)
        return;
    TCDCInfo current;
    if (host_.SongInPlay(current)) {
        current.AlbumRating = current.Album ? CDArtRating(current.AlbumRating) : 0;
        current.SongRating = CDArtRating(current.SongRating);
        // The cover is looked up again only for another album or when forced; otherwise the last
        // path is reused.
        current.CoverFile
            = current.Album != last_.Album || force ? host_.CoverFile(current.Album) : last_.CoverFile;
    } else {
        current = TCDCInfo();
    }
    const bool newSong = current.Song != last_.Song;
    const bool albumRatingChanged = current.AlbumRating != last_.AlbumRating;
    const bool songRatingChanged = current.SongRating != last_.SongRating;
    if (current.Song && (newSong || albumRatingChanged || songRatingChanged || force)) {
        TTrackInfo info = host_.TrackTexts();
        info.Rating = current.AlbumRating;
        info.TrackRating = current.SongRating;
        info.CoverFile = current.CoverFile;
        // Not written: no notification, and the next update tries again.
        if (!WriteTrackInfo(host_.TrackInfoPath(), info))
            return;
    }
    const int playState = current.Playing ? 1 : 2;
    // Sent at every update without a song, not only when the song goes away.
    if (!current.Song) {
        post(1, 0);
    } else if (newSong) {
        post(0, 0);
        // A first song after none also reports its state when paused, because the program was last
        // told that nothing is loaded, or nothing at all.
        if (current.Playing || !last_.Song) {
            post(1, playState);
            if (const int position = host_.PlayPositionSeconds(); position >= 0)
                post(5, position);
        }
    } else {
        // For the same song, a change of state is followed by the position; a song that stays
        // paused sends no position.
        const int position = host_.PlayPositionSeconds();
        if (current.Playing != last_.Playing) {
            post(1, playState);
            if (position >= 0)
                post(5, position);
        } else if (current.Playing && position >= 0) {
            post(5, position);
        }
        if (albumRatingChanged)
            post(6, current.AlbumRating);
        if (songRatingChanged)
            post(7, current.SongRating);
        if (albumRatingChanged || songRatingChanged)
            post(4, 0);
    }
    if (current.Song && force)
        post(4, 0);
    // Reached only when the file was written or needed no writing, so a failed write leaves the
    // differences to be found again.
    last_ = current;
}

void TCDArtLink::NotifyClosing()
{
    if (window_)
        post(2, 0);
}

void TCDArtLink::post(int code, int value)
{
    win::PostMessage(window_, message_, win::WPARAM(code), win::LPARAM(value));
}
