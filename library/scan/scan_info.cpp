/*
 * Carries scan requests and their results between the scan thread and the window. A request keeps
 * five album lists, and one mutex guards lists 1 to 4 while the window fills or replaces them and
 * the scan thread counts them. Results only point at their request, while status snapshots copy
 * its folder and counts.
 */
#include "library/scan/scan_info.h"

#include "foundation/files/wide_paths.h"
#include "library/model/album.h"
#include "library/model/album_list.h"

TScanInfo::TScanInfo(const QString& folder, bool withSubfolders)
    : Folder(folder), WithSubfolders(withSubfolders)
{
    // Appending and counting dereference the lists unchecked, so all five must exist from the
    // start.
    for (auto& list : Albums)
        list = std::make_unique<TAlbumList>();
}

TScanInfo* TScanInfo::CreateForFile(const QString& file)
{
    auto* request = new TScanInfo(QString(), false);
    request->SingleFile = file;
    return request;
}

TScanInfo::~TScanInfo() = default;

QString TScanInfo::GetFolder() const
{
    return IsSingleFile() ? ExtractFileDirW(SingleFile) : Folder;
}

TScanResult::TScanResult(TScanInfo* request, TAlbum* album, bool finished, bool aborted)
    : Finished(finished), Aborted(aborted), Request(request), Album(album),
      SingleFile(request && request->IsSingleFile())
{}

TScanResult::~TScanResult()
{
    // Null after TakeAlbum, so an album already taken outlives its result.
    delete Album;
}

void DiscardScanResult(TScanResult* result)
{
    // Several results can share one request; freeing it with an earlier one would leave the others
    // dangling.
    if (result && result->Finished)
        delete result->Request;
    delete result;
}

TAlbum* TScanResult::TakeAlbum()
{
    TAlbum* album = Album;
    Album = nullptr;
    return album;
}

void TScanInfo::AddFoundAlbum(TAlbum* album)
{
    std::lock_guard guard(albumsLock_);
    Albums[kFoundAlbums]->Append(album);
}

void TScanInfo::SetMergedAlbums(std::unique_ptr<TAlbumList> added, std::unique_ptr<TAlbumList> updated,
                                std::unique_ptr<TAlbumList> unchanged, std::unique_ptr<TAlbumList> removed)
{
    // One lock spans all four swaps, so a count never mixes old and new lists.
    std::lock_guard guard(albumsLock_);
    Albums[kFoundAlbums] = std::move(added);
    Albums[kUpdatedAlbums] = std::move(updated);
    Albums[kUnchangedAlbums] = std::move(unchanged);
    Albums[kRemovedAlbums] = std::move(removed);
}

std::array<int, 4> TScanInfo::CountAlbums() const
{
    std::lock_guard guard(albumsLock_);
    std::array<int, 4> counts {};
    // List 1 lands in counts[0], list 4 in counts[3].
    for (int i = kFoundAlbums; i <= kRemovedAlbums; ++i)
        counts[static_cast<std::size_t>(i - kFoundAlbums)] = Albums[static_cast<std::size_t>(i)]->Count();
    return counts;
}

TScanInfoShort::TScanInfoShort(const TScanInfo* request, bool aborted, bool finished, const QString& path)
{
    // Update takes finished before aborted, the reverse of this constructor.
    Update(request, finished, aborted);
    CurrentFileName = ExtractFileNameW(path);
    CurrentFolder = ExtractFileDirW(path);
}

void TScanInfoShort::Update(const TScanInfo* request, bool finished, bool aborted)
{
    Finished = finished;
    Aborted = aborted;
    // Without a request, the folder and counts keep their earlier values.
    if (!request)
        return;
    Folder = request->GetFolder();
    Counts = request->CountAlbums();
}
