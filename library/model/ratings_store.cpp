/*
 * Brings tags, songs and albums down to the names that GetRating and SetRating work with. An
 * album's rating goes under an empty title and track number 0, a song's under its own title and
 * track number. Reading without the needed name answers -2, and writing without it does nothing.
 */
#include "library/model/ratings_store.h"

#include "library/model/album.h"
#include "library/model/song.h"
#include "tags/facade/mp3_tag.h"

TRatingsStore* gRatings = nullptr;

int TRatingsStore::GetTagRating(const TMP3Tag* tag, bool songLevel)
{
    if (tag == nullptr)
        return -2;
    // A song without a title is turned away, because an empty title would address a rating by the
    // album's form of the key.
    if (songLevel)
        return tag->Title().isEmpty()
            ? -2
            : GetRating(tag->Artist(), tag->Album(), tag->Title(), tag->TrackNumber);
    return tag->Album().isEmpty() ? -2 : GetRating(tag->Artist(), tag->Album(), QString(), 0);
}

void TRatingsStore::SetTagRating(const TMP3Tag* tag, bool songLevel, int rating)
{
    if (tag == nullptr)
        return;
    if (songLevel) {
        if (!tag->Title().isEmpty())
            SetRating(tag->Artist(), tag->Album(), rating, tag->Title(), tag->TrackNumber);
    } else if (!tag->Album().isEmpty()) {
        SetRating(tag->Artist(), tag->Album(), rating, QString(), 0);
    }
}

int TRatingsStore::GetSongRating(const TSong* song)
{
    // A song without a tag record also gives -2, since GetTagRating accepts null.
    return song ? GetTagRating(song->Tag.get(), true) : -2;
}

void TRatingsStore::SetSongRating(const TSong* song, int rating)
{
    if (song)
        SetTagRating(song->Tag.get(), true, rating);
}

int TRatingsStore::GetAlbumRating(const TAlbum* album)
{
    if (album == nullptr || album->Title.isEmpty())
        return -2;
    return GetRating(album->Artist, album->Title, QString(), 0);
}

void TRatingsStore::SetAlbumRating(const TAlbum* album, int rating)
{
    if (album && !album->Title.isEmpty())
        SetRating(album->Artist, album->Title, rating, QString(), 0);
}

// Unlike GetAlbumRating, this passes an empty album name on to GetRating.
int TRatingsStore::GetAlbumRatingByName(const QString& artist, const QString& album)
{
    return GetRating(artist, album, QString(), 0);
}
