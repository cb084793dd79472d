/*
 * Forwards each question to the song itself and keeps no state; every method dereferences song, so
 * a caller must rule out null first.
 */
#include "audio/library_song_model.h"

#include "library/model/song.h"
#include "tags/facade/mp3_tag.h"

QString TLibrarySongModel::FileName(const TSong* song) const
{
    return song->FullPath();
}

bool TLibrarySongModel::HasTag(const TSong* song) const
{
    return song->Tag != nullptr;
}

int TLibrarySongModel::TagLengthSeconds(const TSong* song) const
{
    return song->Duration();
}

TAlbum* TLibrarySongModel::Album(const TSong* song) const
{
    return song->Album;
}

QString TLibrarySongModel::Artist(const TSong* song) const
{
    return song->Artist();
}
