#include "library/scan/known_song_records.h"

#include "foundation/files/find_search.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "tags/facade/mp3_tag.h"

namespace {

// A copied record (not taken yet) of a file the listing shows with the same size and times.
bool IsUnchanged(const TMP3Tag* record, const TWin32FindDataW& data)
{
    return record && record->FileSize == data.nFileSizeLow && record->LastWriteTime == data.ftLastWriteTime
        && record->CreationTime == data.ftCreationTime;
}

}  // namespace

void TKnownSongRecords::Collect(const TAlbumList& albums)
{
    for (int a = 0; a < albums.Count(); ++a) {
        const TAlbum* album = albums.GetAlbum(a);
        if (!album)
            continue;
        for (int s = 0; s < album->Songs->Count(); ++s) {
            const TSong* song = album->Songs->GetSong(s);
            if (!song->Tag || song->Tag->FullPath().isEmpty())
                continue;
            std::unique_ptr<TMP3Tag> copy(song->Tag->CopyTo(nullptr));
            // A record handed to the scan is as usable as a file read (records of the cache
            // are not marked so), and it belongs to no song yet.
            copy->Valid = true;
            copy->Owner = nullptr;
            copy->Rating = song->Tag->Rating;
            records_[copy->FullPath()] = std::move(copy);
        }
    }
}

bool TKnownSongRecords::KnowsUnchanged(const QString& path, const TWin32FindDataW& data) const
{
    const auto found = records_.find(path);
    return found != records_.end() && IsUnchanged(found->second.get(), data);
}

std::unique_ptr<TMP3Tag> TKnownSongRecords::TakeUnchanged(const QString& path, const TWin32FindDataW& data)
{
    const auto found = records_.find(path);
    if (found == records_.end() || !IsUnchanged(found->second.get(), data))
        return nullptr;
    return std::move(found->second);
}
