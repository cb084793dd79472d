#include "library/scan/scan_result_merge.h"

#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/song_list.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_info.h"
#include "library/scan/theater_form_services.h"

#include <memory>

TTheaterFormServices* gTheaterForm = nullptr;

namespace {
// The request's result lists: the library albums of its folder, and those the window fills.
constexpr int kLibraryAlbums = 0;
constexpr int kFoundAlbums = 1;
}  // namespace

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
    const bool accepted = manager_.ScanResultReceived(*result);
    if (result->Finished) {
        finish(*result, accepted);
        return;
    }
    // Every folder of the walk gives an album; those without music stay out of the library.
    if (accepted && result->Album && result->Album->Songs->Count() > 0)
        result->Request->AddFoundAlbum(result->TakeAlbum());
}

void TScanResultMerge::finish(TScanResult& result, bool accepted)
{
    ++finished_;
    const std::unique_ptr<TScanInfo> request(result.Request);
    TAlbumList& found = *request->Albums[kFoundAlbums];
    if (!accepted) {
        found.FreeAll();
        return;
    }
    std::unique_ptr<TAlbumList> newAlbums;
    TAlbumList removed;
    TAlbumList changed;
    TAlbumList unchanged;
    request->Albums[kLibraryAlbums]->MergeRescan(found, newAlbums, removed, changed, unchanged, false);
    if (result.Aborted)
        removed.Clear();
    if (changed.Count() > 0)
        window_.RefreshChangedAlbums(changed, false);
    if (newAlbums->Count() > 0 || removed.Count() > 0)
        window_.ApplyLibraryChanges(*newAlbums, removed, 0);
}
