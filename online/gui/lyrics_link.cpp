/*
 * Passes each lyrics question of the song model to the store gLyricsStore holds at that moment;
 * without one, both queries answer false and moves are dropped.
 */
#include "online/gui/lyrics_link.h"

#include "online/lyrics/lyrics_store.h"
#include "tags/facade/mp3_tag.h"

bool TLyricsStoreLink::HasLyrics(const TMP3Tag& track)
{
    return gLyricsStore && gLyricsStore->HasLyrics(track);
}

bool TLyricsStoreLink::IsInstrumental(const TMP3Tag& track)
{
    return gLyricsStore && gLyricsStore->IsInstrumental(track);
}

void TLyricsStoreLink::MoveLyrics(const TMP3Tag& oldTrack, const TMP3Tag& newTrack)
{
    if (gLyricsStore)
        gLyricsStore->MoveLyrics(oldTrack, newTrack);
}
