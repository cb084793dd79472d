#pragma once

// Which songs go to the lyrics search, and the lyrics state each takes: one song ("Song", and
// "Search all again" for every song of an album) or the songs of an album that still need
// lyrics ("All Missing", and the automatic search of a new album). A queued song has state 1
// until its result comes back. The stored lyrics are looked up through the library's lyrics
// link. A song without a track record is never queued: there is nothing to search by. Window
// thread.

class TAlbum;
class TSong;

class TLyricsQueueTarget {
public:
    virtual ~TLyricsQueueTarget() = default;
    // Hands a track request for the song to the lyrics worker.
    virtual void QueueTrackSearch(TSong* song) = 0;
    // The album's failure count starts again from 0.
    virtual void ResetFailures() = 0;
};

// The song's search: nothing for a song already queued (false); otherwise the failures are
// reset, the song takes state 1 and is queued.
bool QueueLyricsSearch(TSong* song, TLyricsQueueTarget& target);

// The album's songs, each unless already queued: a song not asked yet, or marked "none stored"
// though the store has lyrics for it now, first takes its state from the store (3 lyrics, 4
// instrumental); then it is queued when forced, when it has no lyrics (state 0 or 5), or, when
// retrying, when its last search found nothing (state 2). Nothing for a playlist album. Answers
// the number of songs queued.
int QueueAlbumLyrics(TAlbum* album, bool force, bool retryFailed, TLyricsQueueTarget& target);
