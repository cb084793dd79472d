// The scanning half of TFileManager: requests, the scan thread's walk, and the results.
#include "foundation/files/file_operations.h"
#include "foundation/files/find_search.h"
#include "foundation/files/walked_folders.h"
#include "foundation/files/wide_paths.h"
#include "foundation/system/system_services.h"
#include "foundation/text/log.h"
#include "foundation/threads/list_thread.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_info.h"
#include "platform/win/owned_post.h"
#include "tags/facade/audio_types.h"
#include "tags/facade/mp3_tag.h"
#include "tags/facade/tag_reading.h"
#include "tags/wma/wma_tags.h"

#include <QCoreApplication>

#include <exception>

namespace {

// Subfolders are read this many levels down.
constexpr int kScanDepth = 20;

// A listed entry the scan reads as a song.
bool IsSongEntry(const TWin32FindDataW& data)
{
    return !(data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)
        && MatchesPatternList(data.cFileName, gAudioPatterns) && !data.IsFolder() && !data.IsDotEntry()
        && !(data.dwFileAttributes & kSkippedFolderAttributes);
}

// The folder's WMA files that the scan will read rather than take from the library.
QStringList WmaFilesToRead(const TKnownSongRecords& knownSongs, const QString& folder,
                           const std::vector<TWin32FindDataW>& entries)
{
    QStringList files;
    for (const TWin32FindDataW& data : entries) {
        if (!IsSongEntry(data))
            continue;
        QString path = JoinPath(folder, data.cFileName);
        if (AudioFileType(path) == kWma && !IsIgnoredTagFile(path, data.nFileSizeLow)
            && !knownSongs.KnowsUnchanged(path, data))
            files.append(std::move(path));
    }
    return files;
}

}  // namespace

TScanInfo* TFileManager::ScanFolder(const QString& folder, bool withSubfolders, TScanProgressEvent afterSong,
                                    TScanProgressEvent beforeFile)
{
    if (folder.isEmpty())
        return nullptr;
    auto* request = new TScanInfo(folder, withSubfolders);
    request->AfterSong = std::move(afterSong);
    request->BeforeFile = std::move(beforeFile);
    gLibraryCompilation->CollectAlbumsInFolder(folder, true, *request->Albums[0]);
    if (IsFolderW(folder)) {
        request->KnownSongs.Collect(*request->Albums[0]);
        // After Stop the scan thread is gone and nothing is scanned any more.
        if (!scanThread_) {
            delete request;
            return nullptr;
        }
        scanThread_->Add(request, true);
        return request;
    }
    // A folder gone from the disk: its albums leave the library through a finished result.
    if (request->Albums[0]->Count() > 0 && window_ != 0) {
        post(kScanResult, new TScanResult(request, nullptr, true, Aborted()));
        return request;
    }
    delete request;
    return nullptr;
}

TScanInfo* TFileManager::ScanFile(const QString& file, bool wait, TScanProgressEvent afterSong,
                                  TScanProgressEvent beforeFile)
{
    if (file.isEmpty() || !scanThread_)
        return nullptr;
    TScanInfo* request = TScanInfo::CreateForFile(file);
    request->AfterSong = std::move(afterSong);
    request->BeforeFile = std::move(beforeFile);
    scanThread_->Add(request, true);
    while (wait && scanThreadBusy()) {
        QCoreApplication::processEvents();
        SleepMs(30);
    }
    return request;
}

void TFileManager::FileAdded(const QString& path)
{
    if (path.isEmpty()) {
        LogWarning(QStringLiteral("Empty Path in FileAdded event"));
        return;
    }
    ScanFile(path, false);
}

bool TFileManager::IsScanning()
{
    return scanThreadBusy();
}

void TFileManager::CancelScan()
{
    if (inCancel_ || !scanThreadBusy())
        return;
    inCancel_ = true;
    gScanAbort = true;
    freeWaitingRequests();
    scanThread_->CancelAndWait(true);
    inCancel_ = false;
    // Only the cancel's own abort is lifted: a Stop during the wait stays in force.
    if (stopped_) {
        TkxListThread::Shutdown(scanThread_);
        return;
    }
    gScanAbort = false;
}

void TFileManager::freeWaitingRequests()
{
    // Requests still waiting never reach the window, so nobody else would free them.
    scanThread_->Lock();
    const std::unique_ptr<TkxList> waiting = scanThread_->CopyQueue();
    scanThread_->Clear();
    scanThread_->Unlock();
    for (int i = 0; i < waiting->Count(); ++i)
        delete static_cast<TScanInfo*>(waiting->GetItem(i));
}

bool TFileManager::ScanStartedReceived(const TScanResult& result)
{
    status_->Update(result.Request, result.Finished, result.Aborted);
    return !Aborted();
}

bool TFileManager::ScanResultReceived(const TScanResult& result)
{
    status_->Update(result.Request, result.Finished, result.Aborted);
    return !Aborted();
}

QString TFileManager::GetStatusFolder() const
{
    return status_->Folder;
}

void TFileManager::post(unsigned kind, TScanResult* result)
{
    // Owned, so a result still queued when the window goes is discarded with its message; a
    // refused post has discarded it already.
    if (window_ != 0)
        win::PostOwnedMessage(window_, kResultMessage, kind, result,
                              [](void* object) { DiscardScanResult(static_cast<TScanResult*>(object)); });
    else
        DiscardScanResult(result);
}

void TFileManager::RunScanRequest(TkxListThread& thread, TScanInfo* request)
{
    try {
        post(kScanStarted, new TScanResult(request, nullptr, false, false));
        if (request->IsSingleFile()) {
            std::unique_ptr<TMP3Tag> tag(ReadTagFromPath(request->SingleFile, true));
            if (tag && tag->Valid) {
                auto* album = new TAlbum();
                album->FillFromTag(tag, false, true);
                post(kScanResult, new TScanResult(request, album, false, false));
            }
        } else if (request->WithSubfolders) {
            WalkedFolders walk;
            scanTree(*request, ExcludeTrailingSlashW(request->Folder), kScanDepth + 1, walk);
        } else {
            const QString folder = ExcludeTrailingSlashW(request->Folder);
            std::vector<TWin32FindDataW> entries;
            TWinExtW::ListFolder(folder, entries);
            scanFolderToAlbum(*request, folder, entries);
        }
        // The finished result carries no album: the album of a one-file request went with the
        // album-found result, and a refused result frees it there. Whoever takes it frees the
        // request, so the thread gives the request up first.
        auto* finished = new TScanResult(request, nullptr, true, Aborted());
        thread.ReleaseCurrentItem();
        post(kScanResult, finished);
    } catch (const std::exception&) {
        LogError(QStringLiteral("FileScan exception"));
    }
}

void TFileManager::scanTree(TScanInfo& request, const QString& folder, int levels, WalkedFolders& walk)
{
    // One listing gives both the folder's songs and its subfolders; a folder reached again
    // through a link is not read twice.
    if (levels <= 0 || Aborted() || !walk.Enter(IncludeTrailingSlashW(folder)))
        return;
    std::vector<TWin32FindDataW> entries;
    if (!TWinExtW::ListFolder(folder, entries) || entries.empty())
        return;
    scanFolderToAlbum(request, folder, entries);
    for (const TWin32FindDataW& entry : entries) {
        if (Aborted())
            return;
        if (entry.IsFolder() && !entry.IsDotEntry() && !(entry.dwFileAttributes & kSkippedFolderAttributes)
            && !(entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN))
            scanTree(request, JoinPath(folder, entry.cFileName), levels - 1, walk);
    }
}

void TFileManager::scanFolderToAlbum(TScanInfo& request, const QString& folder,
                                     const std::vector<TWin32FindDataW>& entries)
{
    // A buffer of the request's own: the album below takes the folder text to the window, which
    // may free it while this thread replaces the status, and the two releases of one shared
    // buffer would order through Qt's reference count alone, which the thread checker cannot
    // see inside the Qt library.
    request.StatusFolder = QString(folder.constData(), folder.size());
    auto* album = new TAlbum(folder);
    request.CurrentAlbum = album;
    // A WMA file's attributes are read on a worker thread; the folder's go to it in one go
    // rather than one hand-over each.
    const TWMAReadAhead wmaReadAhead(WmaFilesToRead(request.KnownSongs, folder, entries));
    for (const TWin32FindDataW& data : entries) {
        if (Aborted())
            break;
        if (IsSongEntry(data))
            scanFile(request, *album, folder, data);
    }
    request.CurrentAlbum = nullptr;
    if (Aborted()) {
        delete album;
        return;
    }
    album->Reanalyse();
    post(kScanResult, new TScanResult(&request, album, false, false));
}

void TFileManager::scanFile(TScanInfo& request, TAlbum& album, const QString& folder,
                            const TWin32FindDataW& data)
{
    const QString path = JoinPath(folder, data.cFileName);
    if (request.BeforeFile)
        request.BeforeFile(new TScanInfoShort(&request, false, false, path));
    // A file the listing shows as the library knows it keeps its record, unless it is one the
    // reader would now ignore.
    std::unique_ptr<TMP3Tag> tag;
    if (!IsIgnoredTagFile(path, data.nFileSizeLow))
        tag = request.KnownSongs.TakeUnchanged(path, data);
    if (!tag)
        tag.reset(ReadTagFromFindData(path, true, data));
    if (tag)
        album.AddSong(new TSong(&album, std::move(tag)));
    if (request.AfterSong)
        request.AfterSong(new TScanInfoShort(&request, false, false, path));
}
