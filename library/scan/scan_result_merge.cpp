#include "library/scan/scan_result_merge.h"

#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/song_list.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_info.h"
#include "library/scan/theater_form_services.h"

#include <memory>

TTheaterFormServices* gTheaterForm = nullptr;

TScanResultMerge::TScanResultMerge(TFileManager& manager, TTheaterFormServices& window)
    : manager_(manager), window_(window)
{}

void TScanResultMerge::Handle(unsigned kind, TScanResult* result)
{
    const std::unique_ptr<TScanResult> owned(result);
    if (!result)
        return;
    if (kind == kScanStarted) {
        manager_.ScanStartedReceived(*result);
        return;
    }
    if (kind != kScanResult)
        return;
    if (result->Finished) {
        const std::unique_ptr<TScanInfo> request(result->Request);
        finish(*request, result->Aborted, !manager_.Aborted());
        // Taken after the merge, so that the status counts what the merge made of the albums.
        manager_.ScanResultReceived(*result);
        ++finished_;
        return;
    }
    // Every folder of the walk gives an album; those without music stay out of the library.
    if (!manager_.ScanResultReceived(*result) || !result->Album || result->Album->Songs->Count() == 0)
        return;
    TAlbum* album = result->TakeAlbum();
    result->Request->AddFoundAlbum(album);
    // Below a folder the library held nothing of, every album found is new: it joins the
    // library at once, so that a new library fills while its scan runs.
    if (newTerritory(*result->Request)) {
        TAlbumList added;
        TAlbumList none;
        added.AddAlbum(album, false);
        window_.ApplyLibraryChanges(added, none, 0);
    }
}

bool TScanResultMerge::newTerritory(const TScanInfo& request)
{
    return request.Albums[kLibraryAlbums]->Count() == 0;
}

void TScanResultMerge::finish(TScanInfo& request, bool aborted, bool accepted)
{
    TAlbumList& found = *request.Albums[kFoundAlbums];
    // The albums of new territory are the library's already.
    const bool joined = newTerritory(request);
    if (!accepted) {
        if (!joined)
            found.FreeAll();
        return;
    }
    std::unique_ptr<TAlbumList> added;
    auto removed = std::make_unique<TAlbumList>();
    auto updated = std::make_unique<TAlbumList>();
    auto unchanged = std::make_unique<TAlbumList>();
    TAlbumList none;
    request.Albums[kLibraryAlbums]->MergeRescan(found, added, *removed, *updated, *unchanged, false);
    if (aborted)
        removed->Clear();
    if (updated->Count() > 0)
        window_.RefreshChangedAlbums(*updated, false);
    if ((added->Count() > 0 && !joined) || removed->Count() > 0)
        window_.ApplyLibraryChanges(joined ? none : *added, *removed, 0);
    request.SetMergedAlbums(std::move(added), std::move(updated), std::move(unchanged), std::move(removed));
}
