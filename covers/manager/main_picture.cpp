/*
 * Turns the manager's mode into the album or artist record on show and moves through that record's
 * pictures. Most calls go through recordOfMode, and the position is kept in the record itself, so
 * each mode finds its place again after a switch. A stored index can lie past the end when
 * pictures go away, so the main index is clamped on reading and written back by
 * ClampMainPictureIndex and SetMainPictureMode. While drawing, the focus methods exchange the
 * records and post kArtistRefresh, which leads to ShowArtistPicturesOf. Storing and deleting files
 * is left to the picture store, with the link passed through.
 */
#include "covers/manager/main_picture.h"

#include "covers/manager/album_bitmaps.h"
#include "covers/manager/pic_info.h"
#include "covers/store/front_picture_store.h"
#include "covers/store/full_image_manager.h"
#include "drawing/elem.h"
#include "foundation/threads/list_thread.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "platform/win/messages.h"

#include <algorithm>

namespace {

int countOfRecord(const TPicInfo* record)
{
    return record ? record->Count() : 0;
}

// With 5 pictures, 7 becomes 4. With none, the upper bound is -1 and the outer max turns it into
// 0, so the result is never negative.
int clampToCount(int value, int count)
{
    return std::max(0, std::min(value, count - 1));
}

}  // namespace

TMainPicture::TMainPicture(TAlbumBitmaps& manager) : manager_(manager)
{}

// Every mode but 1 gives the artist kind, whereas recordOfMode has no record for modes other than
// 1 and 2.
int TMainPicture::MainPictureKind(int mode) const
{
    if (mode == -1)
        mode = manager_.Mode;
    return mode == 1 ? pkAlbum : pkArtist;
}

TPicInfo* TMainPicture::recordOfMode() const
{
    if (manager_.Mode == 1)
        return AlbumRecord;
    return manager_.Mode == 2 ? ArtistRecord : nullptr;
}

// Returns a reference so that the setter can write the field of the current mode in place.
int& TMainPicture::stripStartOfMode()
{
    return manager_.Mode == 1 ? AlbumStripStart : ArtistStripStart;
}

int TMainPicture::GetMainPictureCount() const
{
    return countOfRecord(recordOfMode());
}

// The item's record is only looked up, so asking for a count neither creates a record nor starts a
// load.
int TMainPicture::countOf(TModelItem* item, int kind, TPicInfo* shown) const
{
    if (!item)
        return countOfRecord(shown);
    return countOfRecord(manager_.FindRecord(item, kind));
}

int TMainPicture::CountAlbumPictures(TModelItem* item) const
{
    return countOf(item, pkAlbum, AlbumRecord);
}

int TMainPicture::CountArtistPictures(TModelItem* item) const
{
    return countOf(item, pkArtist, ArtistRecord);
}

// A record without pictures also answers -1, because its count - 1 is the smaller value; callers
// can take -1 as nothing to show.
int TMainPicture::GetMainPictureIndex() const
{
    const TPicInfo* record = recordOfMode();
    return record ? std::min(record->Index, record->Count() - 1) : -1;
}

// The stored index as it is, not clamped to the count as in GetMainPictureIndex.
int TMainPicture::GetAlbumPictureIndex() const
{
    return AlbumRecord ? AlbumRecord->Index : -1;
}

int TMainPicture::GetArtistPictureIndex() const
{
    return ArtistRecord ? ArtistRecord->Index : -1;
}

void TMainPicture::SetAlbumPictureIndex(int index)
{
    if (AlbumRecord)
        AlbumRecord->Index = index;
}

void TMainPicture::SetArtistPictureIndex(int index)
{
    if (ArtistRecord)
        ArtistRecord->Index = index;
}

void TMainPicture::SetMainPictureIndex(int index)
{
    if (TPicInfo* record = recordOfMode())
        record->Index = index;
}

int TMainPicture::GetMainPictureStripStart() const
{
    const int start = manager_.Mode == 1 ? AlbumStripStart : ArtistStripStart;
    return clampToCount(start, GetMainPictureCount());
}

// Only the upper end is limited here: with 4 pictures, 9 is stored as 3. Without pictures -1 is
// stored, which GetMainPictureStripStart answers as 0.
void TMainPicture::SetMainPictureStripStart(int value)
{
    stripStartOfMode() = std::min(value, GetMainPictureCount() - 1);
}

TPicInfo* TMainPicture::GetMainRecord() const
{
    return recordOfMode();
}

TModelItem* TMainPicture::GetMainItem() const
{
    const TPicInfo* record = recordOfMode();
    return record ? record->Item : nullptr;
}

// Null when the shown item's owner is not a TAlbum, so callers must check the result.
TAlbum* TMainPicture::GetMainAlbum() const
{
    return dynamic_cast<TAlbum*>(OwnerAlbumOf(GetMainItem()));
}

int TMainPicture::GetMainKind() const
{
    return MainPictureKind(-1);
}

std::shared_ptr<const TBitmap32> TMainPicture::GetAlbumCurrentPicture() const
{
    return AlbumRecord ? AlbumRecord->GetCurrentBitmap() : nullptr;
}

void TMainPicture::ClampMainPictureIndex()
{
    // The stored index, not GetMainPictureIndex, which already answers it clamped: a picture file
    // that went leaves the stored index past the end, and the current picture is read by it.
    TPicInfo* record = recordOfMode();
    const int count = GetMainPictureCount();
    if (record && count > 0 && record->Index >= count)
        record->Index = count - 1;
}

QStringList TMainPicture::GetMainPictureFiles(bool both) const
{
    QStringList files;
    // A record still waiting for its pictures, or filled with a placeholder, has no files worth
    // naming.
    const auto shows
        = [](const TPicInfo* record) { return record && !record->IsPlaceholder && !record->Unloaded; };
    // The last argument picks one picture by position, and -1 takes them all.
    if ((both || manager_.Mode == 1) && shows(AlbumRecord))
        AlbumRecord->AddFileNames(files, both ? 0 : -1);
    if ((both || manager_.Mode == 2) && shows(ArtistRecord))
        ArtistRecord->AddFileNames(files, -1);
    return files;
}

bool TMainPicture::IsMainPictureFront() const
{
    if (GetMainPictureIndex() > 0 || !AlbumRecord)
        return false;
    const auto* album = dynamic_cast<const TAlbum*>(OwnerAlbumOf(AlbumRecord->Item));
    const QString current = AlbumRecord->GetCurrentFileName();
    return !current.isEmpty() && TFullImageManager::IsStoreFrontPicture(album, current);
}

// With 3 pictures, index 2 goes to 3 % 3 = 0. The index is read clamped, so a stale 9 counts as 2
// and also goes to 0.
void TMainPicture::ShowNextMainPicture()
{
    const int count = GetMainPictureCount();
    if (count > 0)
        SetMainPictureIndex((GetMainPictureIndex() + 1) % count);
}

void TMainPicture::ShowPreviousMainPicture()
{
    const int count = GetMainPictureCount();
    if (count > 0) {
        const int index = GetMainPictureIndex();
        // From the first picture it wraps to the last; a plain index - 1 would store -1.
        SetMainPictureIndex(index <= 0 ? count - 1 : index - 1);
    }
}

// A step past an end lands on the opposite end and does not carry the rest over: with 5 pictures,
// index 3 plus 4 gives 0, and index 1 minus 3 gives 4.
int TMainPicture::StepMainPicture(int delta)
{
    const int index = GetMainPictureIndex();
    if (index == -1)
        return -1;
    const int count = GetMainPictureCount();
    int next = index + delta;
    if (next < 0)
        next = count - 1;
    else if (next >= count)
        next = 0;
    SetMainPictureIndex(next);
    return RequestRedraw ? RequestRedraw() : 0;
}

int TMainPicture::StepMainPictureClick(TElem* element)
{
    return element ? StepMainPicture(static_cast<int>(element->GetValue())) : -1;
}

void TMainPicture::SetMainPictureMode(int newMode)
{
    if (newMode == manager_.Mode)
        return;
    // Both records are clamped, not just the one coming into view, so whichever mode is shown next
    // starts from a valid index.
    for (TPicInfo* record : {AlbumRecord, ArtistRecord}) {
        if (record)
            record->Index = clampToCount(record->Index, record->Count());
    }
    AlbumStripStart = clampToCount(AlbumStripStart, countOfRecord(AlbumRecord));
    ArtistStripStart = clampToCount(ArtistStripStart, countOfRecord(ArtistRecord));
    // The mode is set before the event fires, so the handler already sees the new mode and the
    // clamped positions.
    manager_.Mode = newMode;
    if (manager_.OnModeChange)
        manager_.OnModeChange(&manager_);
}

bool TMainPicture::UseMainPictureAsFront(TAlbumBitmapsLink* link)
{
    TAlbum* album = GetMainAlbum();
    if (!album)
        return false;
    const QString current = AlbumRecord ? AlbumRecord->GetCurrentFileName() : QString();
    if (current.isEmpty())
        return false;
    // The strip goes back to its start only after both checks, so a refused call leaves it as it
    // was.
    AlbumStripStart = 0;
    return StoreFrontPicture(album, current, false, nullptr, link);
}

bool TMainPicture::DeleteMainPicture(TAlbumBitmapsLink* link)
{
    const TPicInfo* record = recordOfMode();
    if (!record || !record->HasPictures() || record->IsPlaceholder)
        return false;
    return TFullImageManager::DeletePicture(record->GetCurrentFileName(), GetMainItem(), true, link);
}

void TMainPicture::ShowArtistPicturesOf(TModelItem* item)
{
    // Without force, GetOrLoadImage may answer a record as it stands; forcing makes it request the
    // load again.
    const bool force = !ArtistRecord || !ArtistRecord->Loaded;
    // A forced request does not create a record: an item that has no artist record yet answers
    // null, and null then becomes the shown record.
    TPicInfo* record = manager_.GetOrLoadImage(item, pkArtist, nullptr, force);
    if (record == ArtistRecord)
        return;
    // The outgoing record is rewound, so it begins with its first picture when it is shown again.
    if (ArtistRecord)
        ArtistRecord->Index = 0;
    ArtistRecord = record;
    ArtistStripStart = 0;
}

// Posting defers the work until the current drawing is done. The message carries the bare item
// pointer, so the item must still exist when the window handles it.
void TMainPicture::postArtistRefresh(TModelItem* item)
{
    win::PostMessage(manager_.Window, kResultMessage, TAlbumBitmaps::kArtistRefresh,
                     reinterpret_cast<win::LPARAM>(item));
}

void TMainPicture::FocusArtistOf(TModelItem* item)
{
    // Drawing calls this again and again; comparing keys ends the usual case of an unchanged
    // artist before any record is looked up or message posted.
    if (ArtistRecord && ArtistRecord->Key == TPicInfo::MakeKey(item, pkArtist))
        return;
    // This fetches the record without requesting its pictures; the load is left to the posted
    // refresh.
    TPicInfo* record = manager_.GetRecord(item, pkArtist);
    if (!record || record == ArtistRecord)
        return;
    ArtistRecord = record;
    ArtistRecord->Index = 0;
    ArtistStripStart = 0;
    postArtistRefresh(item);
}

void TMainPicture::FocusAlbumOf(TModelItem* item)
{
    if (AlbumRecord && AlbumRecord->Key == TPicInfo::MakeKey(item, pkAlbum))
        return;
    // Unlike the artist, the album's load is requested right here. It is not forced, so a loaded
    // record comes back as it is.
    TPicInfo* record = manager_.GetOrLoadImage(item, pkAlbum, nullptr, false);
    if (!record || record == AlbumRecord)
        return;
    AlbumRecord = record;
    AlbumRecord->Index = 0;
    AlbumStripStart = 0;
    // Another album can mean another artist, so the artist pictures are refreshed too.
    postArtistRefresh(item);
}
