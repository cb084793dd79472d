// The album-list upkeep's disk events: which events concern the library, their merge by path
// into the pending list, and what one event does to the albums, the pictures and the scans.
#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/text/log.h"
#include "foundation/text/string_list.h"
#include "foundation/threads/list_thread.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/library_links.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/monitor/disk_action.h"
#include "platform/vcl/timer.h"
#include "platform/win/owned_post.h"
#include "tags/facade/mp3_tag.h"
#include "tags/facade/tag_reading.h"
#include "tags/pictures/embedded_pictures.h"
#include "theater/window/base/timer.h"
#include "theater/window/upkeep/album_list_upkeep.h"
#include "theater/window/upkeep/worker_results.h"

namespace {

// A path inside a folder of a download in progress: a component beginning with "incomplete~"
// (ASCII case ignored).
bool inIncompleteFolder(const QString& path)
{
    static const QString kIncomplete = QStringLiteral("/incomplete~");
    return path.contains(kIncomplete, Qt::CaseInsensitive);
}

bool exists(const QString& path, bool isFile)
{
    return isFile ? FileExistsW(path) : IsFolderW(path);
}

QString describe(const TDiskActionData& event)
{
    return TDiskActionData::ActionName(event.ActionCode) + QStringLiteral(" [") + event.Path
        + QStringLiteral("] [") + event.NewPath + QStringLiteral("]");
}

// What decides how an album looks; a change of it is a change of the album itself.
struct AlbumLook {
    explicit AlbumLook(const TAlbum& a)
        : title(a.Title), artist(a.Artist), genre(a.Genre), year(a.Year), various(a.VariousArtists),
          multi(a.MultiAlbum), unknownArtist(a.UnknownArtist), unknownTitle(a.UnknownTitle)
    {}
    bool operator==(const AlbumLook&) const = default;

    QString title, artist, genre;
    int year;
    bool various, multi, unknownArtist, unknownTitle;
};

// The pending event of that path (compared exactly), -1 when none.
int pendingIndexOf(const QString& path)
{
    for (int i = 0; i < gDiskActions->Count(); ++i) {
        if (gDiskActions->Get(i) == path)
            return i;
    }
    return -1;
}

}  // namespace

void TAlbumListUpkeep::DiskEvent(std::unique_ptr<TDiskActionData> event)
{
    if (!event)
        return;
    if (host_.TheaterMode())
        tmDirChange->SetEnabled(false);
    mergePendingEvent(std::move(event));
    // The delay counts from the last event, also one that was dropped, and the timer runs while
    // any event is pending.
    if (host_.TheaterMode() && gDiskActions->Count() > 0)
        tmDirChange->SetEnabled(true);
}

void TAlbumListUpkeep::DiskActionNotify()
{
    if (host_.TheaterMode())
        RestartTimer(tmDirChange);
}

void TAlbumListUpkeep::mergePendingEvent(std::unique_ptr<TDiskActionData> event)
{
    TDiskActionData& e = *event;
    if (e.ActionCode == TDiskActionData::kRenamed && e.NewPath.isEmpty())
        return;
    if (e.IsFolder() && e.ActionCode == TDiskActionData::kModified) {
        if (!IsFolderW(e.Path)) {
            e.ActionCode = TDiskActionData::kRemoved;
        } else {
            // A changed folder may have lost files without a word from the monitor (a move out
            // of a watched tree that came too late to pair): its songs are checked.
            deletedFileQueue_.removeAll(e.Path);
            deletedFileQueue_.append(e.Path);
            RestartTimer(tmDeletedFileCheck);
            return;
        }
    }
    if (e.Path.isEmpty())
        return;
    if (IsSystemFolderPath(e.Path) && (e.NewPath.isEmpty() || IsSystemFolderPath(e.NewPath)))
        return;
    if (inIncompleteFolder(e.Path)
        && !(e.ActionCode == TDiskActionData::kRenamed && !inIncompleteFolder(e.NewPath)))
        return;
    if (e.ActionCode != TDiskActionData::kRemoved) {
        const bool renamed = e.ActionCode == TDiskActionData::kRenamed;
        if (!exists(renamed ? e.NewPath : e.Path, e.IsFile)) {
            if (!e.Path.contains(QStringLiteral(".xxx")))
                LogLine(QStringLiteral("Disk event invalid: ") + describe(e));
            return;
        }
    }
    if (e.IsFile && !e.Audio && !e.Image && !e.NewAudio && !e.NewImage)
        return;

    const QString path = e.Path;
    const int pending = pendingIndexOf(path);
    if (pending >= 0) {
        auto* queued = static_cast<TDiskActionData*>(gDiskActions->GetObject(pending));
        if (e.ActionCode == TDiskActionData::kModified && queued->ActionCode == TDiskActionData::kAdded)
            return;  // the file is read once it has settled, as an addition
        if (queued->ActionCode == e.ActionCode || e.ActionCode == TDiskActionData::kRemoved)
            dropPendingEvent(pending);
    }
    gDiskActions->AddObject(path, event.release());
}

void TAlbumListUpkeep::dropPendingEvent(int index)
{
    delete static_cast<TDiskActionData*>(gDiskActions->GetObject(index));
    gDiskActions->Delete(index);
}

void TAlbumListUpkeep::tmDirChangeTimer()
{
    if (host_.Closing() || !tmDirChange->Enabled())
        return;
    tmDirChange->SetEnabled(false);
    if (!host_.HasCoverManager())
        return;
    int repaint = 0;
    // One at a time from the front: handling an event may queue others behind it.
    while (gDiskActions->Count() > 0 && !host_.Closing()) {
        std::unique_ptr<TDiskActionData> event(static_cast<TDiskActionData*>(gDiskActions->GetObject(0)));
        gDiskActions->Delete(0);
        if (!event)
            continue;
        const int ignored = gIgnoredDiskPaths->IndexOf(event->Path);
        if (ignored >= 0) {
            LogLine(QStringLiteral("Disk event explicitly ignored: ") + describe(*event));
            gIgnoredDiskPaths->Delete(ignored);
            continue;
        }
        HandleDiskEvent(std::move(event), repaint);
    }
    applyRepaint(repaint);
}

void TAlbumListUpkeep::DiskEventScanned(std::unique_ptr<TDiskActionData> event)
{
    // Without a tag the file is nothing the library would list (the scanner skips it too).
    if (!event || !event->Tag)
        return;
    int repaint = 0;
    HandleDiskEvent(std::move(event), repaint);
    applyRepaint(repaint);
}

void TAlbumListUpkeep::applyRepaint(int repaint)
{
    if (host_.Closing() || repaint == 0)
        return;
    if (repaint & 1)
        host_.RedrawAreas(repaint);
    else
        host_.SetRedrawNeeded();
}

void TAlbumListUpkeep::HandleDiskEvent(std::unique_ptr<TDiskActionData> event, int& repaint)
{
    if (!event || IsSystemFolderPath(event->Path))
        return;
    int request = 0;
    if (event->IsFolder()) {
        handleFolderEvent(*event, request);
    } else if (event->Image || event->NewImage) {
        request = host_.PictureFileEvent(*event);
        const TAlbum* album = gLibraryCompilation->Members->FindByFolder(event->GetFolder(), false);
        // The main picture shows artist pictures, or the playing album's: a new one there is
        // shown at once, not at the next repaint.
        if ((request & kArtistPictureRequest) && host_.CoverMode() == 2)
            request = 1;
        else if ((request & kAlbumPictureRequest) && host_.CoverMode() == 1 && album
                 && album == host_.PlayingAlbum())
            request = 1;
    } else if (event->Audio || event->NewAudio) {
        handleAudioEvent(event);
    }
    repaint |= request;
}

void TAlbumListUpkeep::handleFolderEvent(const TDiskActionData& event, int& repaint)
{
    if (event.ActionCode == TDiskActionData::kRemoved)
        repaint |= host_.CoverFolderRemoved(event.Path);
    if (event.ActionCode == TDiskActionData::kRenamed) {
        host_.CoverFolderRenamed(event.Path, event.NewPath);
        gLibraryCompilation->RenameFolder(event.Path, event.NewPath);
        MarkAlbumCacheModified();
        restartFileChangesUpdates();
        return;
    }
    // The scan finds what the folder holds now; a folder that is gone takes its albums along.
    host_.QueueFolderScan(event.Path, true);
}

TAlbum* TAlbumListUpkeep::albumOfFile(const QString& path) const
{
    TAlbumList inFolder;
    gLibraryCompilation->CollectAlbumsInFolder(ExtractFileDirW(path), false, inFolder);
    for (int i = 0; i < inFolder.Count(); ++i) {
        if (inFolder.GetAlbum(i)->FindSongIndex(path, true) >= 0)
            return inFolder.GetAlbum(i);
    }
    return inFolder.Count() == 1 ? inFolder.GetAlbum(0) : nullptr;
}

void TAlbumListUpkeep::handleAudioEvent(std::unique_ptr<TDiskActionData>& event)
{
    const int action = event->ActionCode;
    if ((action == TDiskActionData::kAdded || action == TDiskActionData::kModified) && !event->Tag) {
        scannerStarted_ = true;
        scanner_->GetThread()->Add(event.release(), true);
        return;
    }
    TAlbum* album = albumOfFile(event->Path);
    const QString folder = ExtractFileDirW(event->Path);
    if (!album) {
        if (action != TDiskActionData::kRemoved)
            host_.QueueFolderScan(
                action == TDiskActionData::kRenamed ? ExtractFileDirW(event->NewPath) : folder, false);
        return;
    }
    const AlbumLook before(*album);
    bool changed = false;
    bool songAlbumDataChanged = false;
    switch (action) {
    case TDiskActionData::kAdded:
        album->MergeSongTag(event->Tag, changed);
        break;
    case TDiskActionData::kRemoved:
        changed = album->RemoveSongFile(event->Path);
        break;
    case TDiskActionData::kModified: {
        const int index = album->FindSongIndex(event->Path, true);
        const TSong* old = index >= 0 ? album->Songs->GetSong(index) : nullptr;
        const QString oldAlbumText = old ? old->Tag->Album() : QString();
        const QString oldArtistText = old ? old->Tag->Artist() : QString();
        const TSong* song = album->UpdateSongTag(event->Tag, changed);
        if (!song)
            host_.QueueFolderScan(folder, false);
        else
            songAlbumDataChanged = song->Tag->Album() != oldAlbumText || song->Tag->Artist() != oldArtistText;
        break;
    }
    case TDiskActionData::kRenamed:
        changed = album->ReplaceSongPath(event->Path, event->NewPath);
        break;
    default:
        return;
    }
    if (action != TDiskActionData::kModified || changed)
        host_.FilterCacheAlbumChanged(album);
    const bool albumChanged = album->Songs->Count() == 0 || !(AlbumLook(*album) == before);
    if (albumChanged)
        AlbumModified(album, true);
    else if (action == TDiskActionData::kAdded || songAlbumDataChanged)
        noteFolder(album->Folder);
    if (changed || albumChanged) {
        restartFileChangesUpdates();
        MarkAlbumCacheModified();
    }
}

void TAlbumListUpkeep::tmDeletedFileCheckTimer()
{
    if (host_.Closing() || !tmDeletedFileCheck->Enabled())
        return;
    if (deletedFileQueue_.isEmpty()) {
        tmDeletedFileCheck->SetEnabled(false);
        return;
    }
    const QString folder = deletedFileQueue_.takeFirst();
    std::unique_ptr<TXStringList> missing = host_.FindMissingSongs(folder);
    for (int i = 0; missing && i < missing->Count(); ++i)
        DiskEvent(std::unique_ptr<TDiskActionData>(static_cast<TDiskActionData*>(missing->GetObject(i))));
    tmDeletedFileCheck->SetEnabled(!deletedFileQueue_.isEmpty());
}

void TAlbumListUpkeep::thFileEventScannerProcessItem(TkxListThread*, void* item, bool& ok)
{
    ok = true;
    std::unique_ptr<TDiskActionData> event(static_cast<TDiskActionData*>(item));
    event->Tag.reset(ReadTagFromPath(event->Path, true));
    // A file gone meanwhile gives an empty record: nothing a song could be made of.
    if (event->Tag && !event->Tag->Valid)
        event->Tag.reset();
    const win::WPARAM kind = HasPics(event->Path, nullptr) ? kDiskEventScannedWithPicture : kDiskEventScanned;
    // A refused post (no window, or the window is gone) frees the event.
    win::PostOwnedMessage(NotifyWindow(), kResultMessage, kind, std::move(event));
}

void TAlbumListUpkeep::StopWorkers()
{
    if (!scannerStarted_)
        return;
    scannerStarted_ = false;
    TkxListThread* worker = scanner_->GetThread();
    // Copied and cleared under one lock, so the worker cannot take an item in between.
    worker->Lock();
    const std::unique_ptr<TkxList> queued = worker->CopyQueue();
    worker->Clear();
    worker->Unlock();
    scanner_->FreeThread();
    scanner_->OnProcessItem = &TAlbumListUpkeep::thFileEventScannerProcessItem;
    for (int i = 0; i < queued->Count(); ++i)
        delete static_cast<TDiskActionData*>(queued->GetItem(i));
}
