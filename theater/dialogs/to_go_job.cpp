/*
 * Keeps the file entries of a to-go job, songs and album pictures alike. Each line in Sources
 * carries a TToGoCopyInfo as its object, which the job owns and deletes, while the object slot of
 * a line in Targets holds a plain state number and must never be freed. AddPictures puts a picture
 * in front of an album's songs, and RemovePictures takes such extras out through DeleteItem, which
 * drops the same index from both lists.
 */
#include "theater/dialogs/to_go_job.h"

#include "foundation/files/file_operations.h"
#include "library/model/album.h"
#include "library/model/cover_services.h"
#include "library/model/song.h"
#include "tags/facade/mp3_tag.h"

namespace {

// Album pictures, in the cover art manager's picture kinds.
constexpr int kAlbumPictures = 2;

}  // namespace

TToGoCopyInfo::TToGoCopyInfo(TSong* song)
    : Album(song->Album), Song(song), Tag(song->Tag ? song->Tag->CopyTo(nullptr) : new TMP3Tag), IsSong(true),
      Path(song->FullPath()), Size(song->Tag ? song->Tag->FileSize : 0)
{
    if (Album) {
        AlbumArtist = Album->Artist;
        VariousArtists = Album->VariousArtists;
        VariousSongs = Album->UnknownTitle || Album->IsSplit;
        UnknownArtist = Album->UnknownArtist;
    }
    if (Size == 0 && FileExistsW(Path))
        Size = GetFileSize64(Path);
}

// Runs the song constructor first, so the picture inherits the album details and a tag copy for
// its target path; only then are the song's own values replaced.
TToGoCopyInfo::TToGoCopyInfo(TSong* song, const QString& picture) : TToGoCopyInfo(song)
{
    Song = nullptr;
    IsSong = false;
    IsExtra = true;
    FirstPicture = true;
    Path = picture;
    Size = GetFileSize64(picture);
    Tag->SetFilePath(picture);
}

TToGoCopyInfo::~TToGoCopyInfo() = default;

TToGoInfo::~TToGoInfo()
{
    for (int i = 0; i < Sources.Count(); ++i)
        delete Item(i);
}

bool TToGoInfo::AddPictures()
{
    for (int i = 0; i < Sources.Count(); ++i) {
        if (Item(i)->IsExtra)
            return false;
    }
    bool added = false;
    const TAlbum* previous = nullptr;
    for (int i = 0; i < Sources.Count(); ++i) {
        TToGoCopyInfo* song = Item(i);
        // Only neighbours are compared: songs of albums A, A, B give one picture each for A and B,
        // but the order A, B, A gives A two.
        if (!song->IsSong || song->Album == previous)
            continue;
        previous = song->Album;
        const QString picture = GetFirstPictureFile(song->Album, kAlbumPictures);
        if (picture.isEmpty())
            continue;
        auto extra = std::make_unique<TToGoCopyInfo>(song->Song, picture);
        if (extra->Size == 0)
            continue;
        Sources.Insert(i, picture);
        Sources.PutObject(i, extra.release());
        ++i;
        added = true;
    }
    return added;
}

bool TToGoInfo::RemovePictures()
{
    bool removed = false;
    // Runs backwards because each deletion moves the later items down by one.
    for (int i = Sources.Count() - 1; i >= 0; --i) {
        if (Item(i)->IsExtra) {
            DeleteItem(i);
            removed = true;
        }
    }
    return removed;
}

void TToGoInfo::DeleteItem(int index)
{
    if (index < 0 || index >= Sources.Count())
        return;
    delete Item(index);
    Sources.Delete(index);
    if (index < Targets.Count())
        Targets.Delete(index);
}

int TToGoInfo::State(int index) const
{
    // An index without a target reads as state 0, the same as a target whose slot is empty.
    if (index < 0 || index >= Targets.Count())
        return 0;
    return static_cast<int>(reinterpret_cast<quintptr>(Targets.GetObject(index)));
}

void TToGoInfo::SetState(int index, int state)
{
    if (index >= 0 && index < Targets.Count())
        Targets.PutObject(index, reinterpret_cast<void*>(static_cast<quintptr>(state)));
}
