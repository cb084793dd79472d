// The road of one picture request: the painting code asks GetOrLoadImage; a cover kind is filled
// at once from its thumbnail when it has one (kThumbnailLoaded), otherwise a pending load goes
// to the head of the "LoadPic" queue; the loader hands it to its handler on the window thread,
// which fills the change's private record and posts kLoadFinished; the window gives it back to
// LoadFinished, which merges it and runs the post-load step.
//
// Every change in the loader's queue is also in inLoader_, so a cleared queue can take each of
// its changes out of its record: no record stays "loading" for a load that will never come.
#include "covers/manager/album_bitmaps.h"

#include "covers/manager/album_bitmaps_locker.h"
#include "covers/manager/picture_loader.h"
#include "covers/store/thumbnails.h"
#include "foundation/text/log.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "platform/win/messages.h"

#include <exception>
#include <vector>

void TAlbumBitmaps::post(win::WPARAM code, void* object)
{
    win::PostMessage(Window, kResultMessage, code, reinterpret_cast<win::LPARAM>(object));
}

TPicInfo* TAlbumBitmaps::GetOrLoadImage(TModelItem* item, int kind, TPicInfo* record, bool force)
{
    try {
        if (!record)
            record = FindRecord(item, kind);
        if (!record) {
            if (force)
                return nullptr;
            record = GetRecord(item, kind);
            if (!record)
                return nullptr;
        } else if (force) {
            record->ForceReload = true;
            record->Unloaded = false;
        } else {
            if (record->Loaded || record->IsPlaceholder || !record->Unloaded)
                return record;
            record->ForceReload = false;
        }
        RequestLoad(record, force, QString());
        return record;
    } catch (const std::exception&) {
        LogError(QStringLiteral("exception in GetOrLoadImage"));
        return record;
    }
}

void TAlbumBitmaps::RequestLoad(TPicInfo* record, bool skipThumbnail, const QString& fileName)
{
    if (!record)
        return;
    try {
        if (!skipThumbnail && !record->ForceReload && IsThumbnailKind(record->Kind)
            && LoadPictures(*record, QString(), true) > 0) {
            post(kThumbnailLoaded, record);
            return;
        }
        QueueLoad(record->AddPendingLoad(-1, fileName), true);
    } catch (const std::exception&) {
        LogError(QStringLiteral("exception loading image in thread"));
    }
}

void TAlbumBitmaps::QueueLoad(TPicInfoChange* change, bool atHead)
{
    if (!loadThread_) {
        // Stopped: nobody will load it, so it must not keep its record loading.
        change->Target->TakePendingLoad(change);
        return;
    }
    inLoader_.insert(change);
    if (!holdLoader_) {
        if (atHead)
            loadThread_->AddFirst(change);
        else
            loadThread_->Add(change, true);
        return;
    }
    TkxList& queue = loadThread_->Lock();
    if (atHead)
        queue.InsertItem(0, change);
    else
        queue.AddItem(change);
    loadThread_->Unlock();
}

void TAlbumBitmaps::loadItem(void* item)
{
    auto* change = static_cast<TPicInfoChange*>(item);
    // A change no longer counted as in the loader was taken out of its record (and freed).
    if (!change || inLoader_.erase(change) == 0)
        return;
    LoadPictures(*change->Result, change->FileName, false);
    posted_.insert(change);
    post(kLoadFinished, change);
}

void TAlbumBitmaps::ClearLoadQueue()
{
    if (loadThread_)
        loadThread_->CancelAndWait(false);
    // The loader is idle: what is left was cleared from the queue, or dropped by the worker
    // as it was cancelled, and will never be loaded.
    for (TPicInfoChange* change : inLoader_)
        change->Target->TakePendingLoad(change);
    inLoader_.clear();
}

int TAlbumBitmaps::LoadFinished(TPicInfoChange* change)
{
    if (posted_.erase(change) == 0)
        return 0;
    TPicInfo* record = change->Target;
    const bool named = !change->FileName.isEmpty();
    if (!record->ApplyLoad(change) && named)
        return 0;
    bool shown = false;
    if (IsItemShown) {
        const int kind = record->Kind;
        shown = IsItemShown(record->Item, kind == pkSmallCover || kind == pkCompilation, kind == pkCover,
                            kind == pkAlbum || kind == pkArtist);
    }
    return PostLoadImage(record, shown);
}

int TAlbumBitmaps::PostLoadImage(TPicInfo* record, bool isShown)
{
    if (!record)
        return 0;
    auto* album = dynamic_cast<TAlbum*>(OwnerAlbumOf(record->Item));
    if (!album)
        return 0;
    try {
        if (record->Kind == pkCover) {
            if (!record->Unloaded && !record->Loaded && !record->ForceReload && record->SearchState == 0
                && AutoSearch && AutoSearchActive)
                QueueAlbumArtSearch(record, false, false);
            else if (record->SearchState == 4 || record->SearchState == 5)
                ++record->SearchState;
        } else if (record->Kind == pkAlbum) {
            if (!record->Loaded && AutoSearch && AutoSearchActive && !record->HasCoverSearch())
                StartAlbumArtSearch(album, false);
        }

        int result = 0;
        const bool mainRecord
            = (record->Kind == pkAlbum && Mode == 1) || (record->Kind == pkArtist && Mode == 2);
        if (isShown && mainRecord && GetPlayingAlbum && GetPlayingAlbum() == album)
            result = 1;
        else if (record->Kind != pkArtist || record->IsLoading())
            result = kMarkRedrawNeeded;

        NoteShown(record);

        if (record->RefreshCovers) {
            record->RefreshCovers = false;
            ReloadPictures(record->Item, pkCover);
            ReloadPictures(record->Item, pkSmallCover);
        }
        return result;
    } catch (const std::exception&) {
        LogError(QStringLiteral("exception in PostLoadImage"));
        return 0;
    }
}

TPicInfo* TAlbumBitmaps::ReloadPictures(TModelItem* item, int kind)
{
    TPicInfo* record = FindRecord(item, kind);
    if (!record)
        return nullptr;
    if (kind == pkCover)
        DeleteThumbnailFile(item);
    return GetOrLoadImage(item, kind, record, true);
}

void TAlbumBitmaps::ReloadAll()
{
    ClearLoadQueue();
    TThreadLockHolder lock(*this);
    holdLoader_ = true;
    if (loadThread_)
        loadThread_->Suspend();
    try {
        for (int kind = 0; kind < kPictureKindCount; ++kind) {
            std::vector<TPicInfo*> records;
            for (const auto& [key, record] : records_[size_t(kind)])
                records.push_back(record.get());
            for (TPicInfo* record : records)
                ReloadPictures(record->Item, record->Kind);
        }
    } catch (const std::exception&) {
        LogError(QStringLiteral("exception while reloading bitmaps"));
    }
    holdLoader_ = false;
    if (loadThread_) {
        loadThread_->Resume();
        // An idle loader had parked itself as well; it runs on when there is work.
        if (!loadThread_->IsEmpty())
            loadThread_->SetSuspended(false);
    }
}
