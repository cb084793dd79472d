// The album-list upkeep's lists: the in-use test, the start-up load, the one operation that
// changes the album lists, modified albums and the follow-up timers. The disk events are in
// upkeep/disk_events.cpp.
#include "theater/window/upkeep/album_list_upkeep.h"

#include "foundation/text/log.h"
#include "foundation/text/string_list.h"
#include "foundation/threads/list_thread.h"
#include "library/groups/compilation_list.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/library_links.h"
#include "library/model/model_globals.h"
#include "library/model/song_list.h"
#include "library/monitor/disk_action.h"
#include "platform/vcl/timer.h"
#include "theater/window/base/timer.h"

namespace {

// ApplyLibraryChanges' flags: bit 0 queues the changed folders for organising.
constexpr int kNoteFoldersFlag = 1;

// Gives the live member list, not a copy, so changes through it change the library. The library
// compilation must exist before any caller gets here, since the pointer is followed unchecked.
TAlbumList& libraryAlbums()
{
    return *gLibraryCompilation->Members;
}

}  // namespace

TAlbumListUpkeep::TAlbumListUpkeep(vcl::TComponent* owner, TAlbumListUpkeepHost& host)
    : vcl::TComponent(owner), host_(host), scanner_(std::make_unique<TkxListThreadIF>())
{
    tmDirChange = NewStoppedTimer(this, kDirChangeMs, [this](vcl::TComponent*) { tmDirChangeTimer(); });
    tmDeletedFileCheck
        = NewStoppedTimer(this, kDeletedFileCheckMs, [this](vcl::TComponent*) { tmDeletedFileCheckTimer(); });
    tmOrganizeDirectory = NewStoppedTimer(this, kOrganizeDirectoryMs,
                                          [this](vcl::TComponent*) { tmOrganizeDirectoryTimer(); });
    tmDelayedScan = NewStoppedTimer(this, kDelayedScanMs, [this](vcl::TComponent*) { tmDelayedScanTimer(); });
    tmDelayedFileChangesUpdates = NewStoppedTimer(
        this, kFileChangesUpdatesMs, [this](vcl::TComponent*) { tmDelayedFileChangesUpdatesTimer(); });
    scanner_->Name = QStringLiteral("thFileEventScanner");
    scanner_->Priority = TThreadPriority::tpLower;
    // A static handler, so the worker thread runs it without a pointer to this object.
    scanner_->OnProcessItem = &TAlbumListUpkeep::thFileEventScannerProcessItem;
}

TAlbumListUpkeep::~TAlbumListUpkeep()
{
    // The scanner stops first, so it is no longer at work while the pending events are dropped.
    // They go from the last index down, which leaves the remaining indexes unchanged.
    StopWorkers();
    // The pending events are the window's: none outlives it.
    while (gDiskActions->Count() > 0)
        dropPendingEvent(gDiskActions->Count() - 1);
}

bool TAlbumListUpkeep::IsAlbumInUse(TAlbum* album, bool includePlaying, bool includeBrowser,
                                    bool includeRenderers)
{
    // Needed before the comparison below: PlayingAlbum is null when no album is on the deck, and a
    // null album would then count as playing.
    if (!album)
        return false;
    if (includePlaying && host_.PlayingAlbum() == album)
        return true;
    if (includeBrowser && host_.BrowserShowsAlbum(album))
        return true;
    return includeRenderers && host_.RenderersShowAlbum(album);
}

void TAlbumListUpkeep::LoadLibraryAlbums()
{
    // The groups are filled without being cleared first, which suits a single call at start-up.
    // ShowAllLibraryAlbums resets only the shown list and leaves them alone.
    gArtistCompilations->AddAlbums(libraryAlbums(), 0, 0, -1);
    TAlbumList& shown = host_.ShownAlbums();
    shown.Clear();
    shown.AddAlbums(libraryAlbums(), false, -1);
    // Sorting comes before GetAlbum(0), so the browser lands on the first album in its own order
    // rather than in library order.
    host_.SortShownAlbums();
    host_.LocateBrowserCurrentAlbum(shown.GetAlbum(0));
}

void TAlbumListUpkeep::ShowAllLibraryAlbums()
{
    TAlbumList& shown = host_.ShownAlbums();
    shown.Clear();
    shown.AddAlbums(libraryAlbums(), false, -1);
    host_.SortShownAlbums();
    host_.LocateBrowserCurrentAlbum(shown.GetAlbum(0));
}

// Works in a fixed order: additions, removals, one sort, then the browser's position and the
// follow-up timer. An album in both lists therefore ends up removed. The album lists and the
// browser change together here, so changing one of them elsewhere would leave the others out of
// step.
void TAlbumListUpkeep::UpdateLibraryAlbums(TAlbumList* added, TAlbumList* removed, bool noteFolders,
                                           bool unique, bool cache)
{
    if (host_.Closing())
        return;
    // Read before any list changes, because afterwards the iterator may no longer stand on the
    // album the user was looking at.
    TAlbum* current = host_.BrowserCurrentAlbum();
    TAlbumList& shown = host_.ShownAlbums();
    bool changed = false;
    if (added && added->Count() > 0) {
        TAlbumList joined;
        for (int i = 0; i < added->Count(); ++i) {
            TAlbum* album = added->GetAlbum(i);
            if (!album) {
                LogError(QStringLiteral("invalid album:nil"));
                continue;
            }
            if (album->Folder.isEmpty()) {
                LogWarning(QStringLiteral("Empty album added"));
                continue;
            }
            album->Songs->Sort();
            // With unique set, an album already in the library is not added again, but the steps
            // below still run for it, so the shown list, cache mark and filter cache are brought
            // up to date.
            if (!unique || libraryAlbums().IndexOf(album) < 0)
                libraryAlbums().AddAlbum(album, unique);
            // An album that left the library earlier is kept by the released albums until the
            // end; back in the library it must have one owner, or the end frees it twice.
            gSharedAlbumList->RemoveAlbum(album, false);
            shown.AddAlbum(album, unique);
            if (cache)
                MarkAlbumCacheModified();
            if (noteFolders)
                noteFolder(album->Folder);
            host_.FilterCacheAlbumChanged(album);
            joined.Append(album);
        }
        // Only the albums that passed the checks above reach the artist groups, in one batch. If
        // all were null or had no folder, joined is empty and this part asks for no sort.
        gArtistCompilations->AddAlbums(joined, 0, 0, -1);
        changed = joined.Count() > 0;
    }
    if (removed && removed->Count() > 0) {
        libraryAlbums().RemoveAlbums(*removed);
        for (int i = 0; i < removed->Count(); ++i) {
            TAlbum* album = removed->GetAlbum(i);
            if (!album)
                continue;
            LogLine(QStringLiteral("Removing Album: ") + album->GetTitleOrFolder() + QStringLiteral(" dir: ")
                    + album->Folder);
            MarkAlbumCacheModified();
            gArtistCompilations->RemoveAlbum(album);
            // Other lists (histories, renderers) may still point at it: it lives until shutdown.
            gSharedAlbumList->AddAlbum(album, true);
            shown.RemoveAlbum(album, false);
            host_.FilterCacheAlbumChanged(album);
        }
        host_.PreviewAlbumsDeleted(*removed);
        changed = true;
        // The browser's album has just left the lists, so null tells the host to keep the
        // iterator's position instead of looking for it.
        if (removed->IndexOf(current) >= 0)
            current = nullptr;
    }
    if (changed)
        host_.SortShownAlbums();
    // From here on the steps run even when no album was added or removed, so each call outside
    // closing also puts off the follow-up rebuild by another 1.5 s.
    host_.LocateBrowserCurrentAlbum(current);
    restartFileChangesUpdates();
    MarkAlbumCacheModified();
}

// Adds as well as removes, so replacing one album by another is a single update with one sort. A
// null argument leaves its list empty, and the update skips that half.
void TAlbumListUpkeep::RemoveLibraryAlbums(TAlbum* add, TAlbum* remove, bool unique, bool cache)
{
    TAlbumList added;
    TAlbumList removed;
    if (add)
        added.Append(add);
    if (remove)
        removed.Append(remove);
    UpdateLibraryAlbums(&added, &removed, true, unique, cache);
    MarkAlbumCacheModified();
}

// An album that still has songs stays: it is put into an artist group if it has none, its folder
// is queued for organising, and the preview is refreshed if the album is in use. One without songs
// leaves the library.
void TAlbumListUpkeep::AlbumModified(TAlbum* album, bool markRepaint)
{
    if (!album)
        return;
    LogLine(QStringLiteral("Album modified: ") + album->GetTitleOrFolder() + QStringLiteral(" dir: ")
            + album->Folder);
    const bool inUse = IsAlbumInUse(album, true, true, true);
    if (album->Songs->Count() > 0) {
        if (!gArtistCompilations->FindCompilationOf(album))
            gArtistCompilations->AddAlbum(album);
        noteFolder(album->Folder);
        if (inUse)
            host_.PreviewAlbumChanged(album);
    } else {
        RemoveLibraryAlbums(nullptr, album, true, true);
    }
    if (markRepaint)
        host_.SetRedrawNeeded();
    MarkAlbumCacheModified();
}

void TAlbumListUpkeep::AlbumsModified(TAlbumList& albums, bool markRepaint)
{
    // A copy: an album without songs leaves the library, and the caller's list may be one the
    // removal changes.
    TAlbumList each;
    each.AddAlbums(albums, false, -1);
    // Passes false so that many albums lead to one redraw request after the loop instead of one
    // each.
    for (int i = 0; i < each.Count(); ++i)
        AlbumModified(each.GetAlbum(i), false);
    if (markRepaint)
        host_.SetRedrawNeeded();
    MarkAlbumCacheModified();
}

void TAlbumListUpkeep::RefreshChangedAlbums(TAlbumList& albums, bool redraw)
{
    AlbumsModified(albums, redraw);
    // AlbumModified reaches the timer only when it removes an album, so changes to albums that
    // keep their songs need this restart to get the genre list and charts rebuilt.
    restartFileChangesUpdates();
}

void TAlbumListUpkeep::ApplyLibraryChanges(TAlbumList& newAlbums, TAlbumList& removedAlbums, int flags)
{
    // Only bit 0 counts: flags 3 queues the folders, flags 2 does not.
    UpdateLibraryAlbums(&newAlbums, &removedAlbums, (flags & kNoteFoldersFlag) != 0, true, true);
}

void TAlbumListUpkeep::noteFolder(const QString& folder)
{
    // A folder is queued once, at its latest place: noting A with A, B, C waiting gives B, C, A.
    // The running timer is not restarted, so a steady stream of changes cannot keep postponing the
    // work.
    organizeQueue_.removeAll(folder);
    organizeQueue_.append(folder);
    if (!tmOrganizeDirectory->Enabled())
        tmOrganizeDirectory->SetEnabled(true);
}

void TAlbumListUpkeep::restartFileChangesUpdates()
{
    RestartTimer(tmDelayedFileChangesUpdates);
}

void TAlbumListUpkeep::tmOrganizeDirectoryTimer()
{
    if (host_.Closing() || !tmOrganizeDirectory->Enabled())
        return;
    if (organizeQueue_.isEmpty()) {
        tmOrganizeDirectory->SetEnabled(false);
        return;
    }
    // One folder per tick, so three waiting folders take three ticks. The queue and timer are
    // settled before the host call, so a folder noted during it is queued afresh and switches the
    // timer on again.
    const QString folder = organizeQueue_.takeFirst();
    tmOrganizeDirectory->SetEnabled(!organizeQueue_.isEmpty());
    if (host_.ReorganizeFolder(folder))
        host_.SetRedrawNeeded();
}

void TAlbumListUpkeep::QueueDelayedScan(const QString& folder, bool withSubfolders)
{
    // The latest request replaces an earlier one for the same folder, including its subfolder
    // choice. Unlike noteFolder, this restarts the timer, so the scans wait until requests have
    // paused for 2 s.
    std::erase_if(delayedScans_, [&](const DelayedScan& scan) { return scan.folder == folder; });
    delayedScans_.push_back({folder, withSubfolders});
    RestartTimer(tmDelayedScan);
}

void TAlbumListUpkeep::tmDelayedScanTimer()
{
    if (!tmDelayedScan->Enabled())
        return;
    // The batch moves to a local, so a scan queued during the loop goes into the member without
    // disturbing the iteration. The clear is needed because a moved-from vector has no guaranteed
    // content, and the timer goes off first so that such a request can start it again.
    const std::vector<DelayedScan> scans = std::move(delayedScans_);
    delayedScans_.clear();
    tmDelayedScan->SetEnabled(false);
    for (const DelayedScan& scan : scans)
        host_.QueueFolderScan(scan.folder, scan.withSubfolders);
}

void TAlbumListUpkeep::tmDelayedFileChangesUpdatesTimer()
{
    if (!tmDelayedFileChangesUpdates->Enabled())
        return;
    // Switched off first, making this one run per burst of changes; when closing, it stays off and
    // nothing is rebuilt.
    tmDelayedFileChangesUpdates->SetEnabled(false);
    if (host_.Closing())
        return;
    host_.RebuildGenreList();
    host_.BuildChartAlbums();
    // Albums left the library or changed their keys since the index was built: a lookup by
    // key (the history files) would miss the index and walk the whole list each time.
    libraryAlbums().RebuildKeyIndex();
    host_.SetRedrawNeeded();
}
