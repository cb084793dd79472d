// Starting and stopping the automatic web cover search. A queued search carries a copy of its
// album (SearchAlbum), so the search threads never read the library's album; the balancer
// hands records on to the search threads.
#include "covers/manager/album_bitmaps.h"

#include "covers/manager/album_bitmaps_locker.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"

#include <vector>

namespace {

// A search needs room for what it downloads into the picture store.
constexpr qint64 kMinStoreFreeBytes = 268435455;

// A null album answers false, so callers can hand in the result of a failed dynamic_cast
// unchecked.
bool hasTitleOrFolder(const TAlbum* album)
{
    return album && !album->GetTitleOrFolder().isEmpty();
}

}  // namespace

// Reuses the album's cover record when there is one and otherwise enters a new one, because the
// search works on records, not on albums.
void TAlbumBitmaps::StartAlbumArtSearch(TAlbum* album, bool skipIfStored)
{
    if (!hasTitleOrFolder(album))
        return;
    // Looking up and entering the record happen under one lock, so no second record for the same
    // album can slip in between.
    TThreadLockHolder lock(*this);
    if (TPicInfo* record = FindRecord(album, pkCover)) {
        QueueAlbumArtSearch(record, false, skipIfStored);
        return;
    }
    // The new record is queued with force, which skips the IsSearching test in
    // QueueAlbumArtSearch.
    TPicInfo* created = enterRecord(std::make_unique<TPicInfo>(album, 1, pkCover));
    QueueAlbumArtSearch(created, true, skipIfStored);
}

void TAlbumBitmaps::QueueAlbumArtSearch(TPicInfo* record, bool force, bool skipIfStored)
{
    // The limit itself is still too little: 268435456 free bytes is the smallest amount that
    // passes.
    if (!record || GetImagesDriveFreeSpace(gImagesDir) <= kMinStoreFreeBytes)
        return;
    if (!force && record->IsSearching())
        return;
    auto* album = dynamic_cast<TAlbum*>(OwnerAlbumOf(record->Item));
    if (!hasTitleOrFolder(album) || searchStopped_)
        return;
    // A copy from an earlier search is kept, since replacing it would free an album a search
    // thread may still be reading.
    if (!record->SearchAlbum)
        record->SearchAlbum.reset(album->Copy(true));
    // Everything the search reads from the record is set before QueueSearch, because from then on
    // another thread can pick it up.
    record->SearchResult = kSearchNothing;
    record->SkipIfStored = skipIfStored;
    search_->SetSettings(TAutoArtSettings {ScanAlbumFolder, SearchInternetOnlyIfNotFoundInAlbumFolder,
                                           ScanMusicFiles, SearchInternet, SearchHidden, MaxThreads});
    search_->QueueSearch(record);
}

void TAlbumBitmaps::SearchAlbums(const QString& folder, bool resetFinished, TAlbumListIterator* iterator,
                                 bool force)
{
    // An album without a cover record goes straight to the search. With a record, the state must
    // be 0: state 4 is set back to 0 if resetFinished is set and is passed over otherwise. Unless
    // forced, a record with real loaded pictures is passed over too.
    const auto searchAlbum = [&](TAlbum* album) {
        TPicInfo* record = FindRecord(album, pkCover);
        if (record && record->SearchState > 2 && resetFinished)
            record->SearchState = 0;
        if (!record || (record->SearchState == 0 && (force || !record->Loaded || record->IsPlaceholder)))
            StartAlbumArtSearch(album, !force);
    };
    // An iterator takes precedence and the folder is then ignored; the folder narrows only the
    // walk over the whole library.
    if (iterator) {
        iterator->FirstAlbum();
        TAlbum* first = iterator->CurrentAlbum();
        TAlbum* album = first;
        while (album) {
            searchAlbum(album);
            iterator->NextAlbum(1);
            album = iterator->CurrentAlbum();
            // The iterator may wrap round to its start instead of ending in null, so meeting the
            // first album again ends the walk as well.
            if (album == first)
                break;
        }
    } else if (gLibraryCompilation && gLibraryCompilation->Members) {
        const TAlbumList& albums = *gLibraryCompilation->Members;
        for (int i = 0; i < albums.Count(); ++i) {
            TAlbum* album = albums.GetAlbum(i);
            if (album && (folder.isEmpty() || IsPathInFolder(folder, album->Folder)))
                searchAlbum(album);
        }
    }
    AutoSearchActive = true;
}

// The queue is emptied first, so that no record put back to state 0 below is still waiting in it.
// Only state 1 is put back; records in other states keep their state and result.
void TAlbumBitmaps::StopAlbumArtSearch()
{
    search_->ClearQueuedSearches();
    AutoSearchActive = false;
    {
        TThreadLockHolder lock(*this);
        for (auto& records : records_) {
            for (auto& [key, record] : records) {
                if (record->SearchState == 1) {
                    record->SearchState = 0;
                    record->SearchResult = 0;
                }
            }
        }
    }
    // Automatic searching falls back to the AutoSearch setting, so with it on PostLoadImage can
    // start searches again.
    AutoSearchActive = AutoSearch;
}
