/*
 * Chooses the songs for the lyrics search and puts each into the queued state before handing it to
 * the target, so a further request is refused until a result replaces that state. Both entry
 * points hand songs over through queue(); the single-song one also clears the failure count first,
 * while the album one leaves it alone.
 */
#include "theater/window/picture/lyrics_queue.h"

#include "library/model/album.h"
#include "library/model/song.h"
#include "library/model/song_list.h"

namespace {

constexpr int kNotAsked = 0;
constexpr int kQueued = 1;
constexpr int kNotFound = 2;
constexpr int kNoneStored = 5;

void queue(TSong* song, TLyricsQueueTarget& target)
{
    song->LyricsState = kQueued;
    target.QueueTrackSearch(song);
}

}  // namespace

bool QueueLyricsSearch(TSong* song, TLyricsQueueTarget& target)
{
    if (!song || !song->Tag || song->LyricsState == kQueued)
        return false;
    target.ResetFailures();
    queue(song, target);
    return true;
}

int QueueAlbumLyrics(TAlbum* album, bool force, bool retryFailed, TLyricsQueueTarget& target)
{
    if (!album || album->IsSpecial() || album->IsPlaylist() || !album->Songs)
        return 0;
    int queued = 0;
    for (int i = 0; i < album->Songs->Count(); ++i) {
        TSong* song = album->Songs->GetSong(i);
        if (!song || !song->Tag || song->LyricsState == kQueued)
            continue;
        if (song->LyricsState == kNotAsked || song->LyricsState == kNoneStored) {
            // Asked again: lyrics may have been stored since the state was cached.
            song->LyricsState = kNotAsked;
            song->GetLyricsState();
        }
        const int state = song->LyricsState;
        // Songs whose stored lyrics were just found now hold state 3 or 4, so only force sends
        // them.
        if (force || state == kNotAsked || state == kNoneStored || (retryFailed && state == kNotFound)) {
            queue(song, target);
            ++queued;
        }
    }
    return queued;
}
