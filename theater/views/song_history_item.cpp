/*
 * Records a started song by album pointer, title and track number, then compares a later record
 * with it or looks the song up again in the album's list.
 */
#include "theater/views/song_history_item.h"

#include "audio/song_in_play.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "library/model/song_list.h"

TSongHistoryItem::TSongHistoryItem(const TSongInPlay* inPlay)
{
    if (!inPlay || !inPlay->Song)
        return;
    Album = inPlay->Song->Album;
    Title = inPlay->Song->Title();
    TrackNumber = inPlay->Song->TrackNumber();
}

bool TSongHistoryItem::Matches(const TSongInPlay* inPlay) const
{
    if (!inPlay || !inPlay->Song)
        return false;
    const TSong* song = inPlay->Song;
    return song->TrackNumber() == TrackNumber && song->Album == Album
        && song->Title().compare(Title, Qt::CaseInsensitive) == 0;
}

TSong* TSongHistoryItem::FindSong() const
{
    if (!Album || !Album->Songs)
        return nullptr;
    for (int i = Album->Songs->Count() - 1; i >= 0; --i) {
        TSong* song = Album->Songs->GetSong(i);
        // Matches needs equal track numbers, while a kept -1 drops that test here and the title
        // alone decides; of several fitting songs the one nearest the end is returned.
        if (song && (TrackNumber == -1 || song->TrackNumber() == TrackNumber)
            && song->Title().compare(Title, Qt::CaseInsensitive) == 0)
            return song;
    }
    return nullptr;
}
