#pragma once

// The theater window's album-list upkeep: keeps the library album list (gLibraryCompilation),
// the artist groups (gArtistCompilations), the album list the browser shows and the album disk
// cache in step with the disk.
//
// Flow: the disk monitors post single changes (kind 10) to DiskEvent, which drops what does not
// concern the library and merges the rest by path into the pending list gDiskActions;
// tmDirChange (1.5 s after the last event) hands each pending event to HandleDiskEvent. A song
// added or modified is first read by the event scanner thFileEventScanner off the window thread,
// which posts the event back with its tag (kinds 17 and 18, both to DiskEventScanned), so a song
// added to a folder joins its album whether or not its tag holds a picture. Folder changes and
// songs without an album become rescans; the scan results come back through the folder scanner's
// merge (library/scan/scan_result_merge.h), which calls ApplyLibraryChanges and
// RefreshChangedAlbums on this part (the window hands those seam calls on). Every change of
// albums restarts tmDelayedFileChangesUpdates, which rebuilds the genre list, the chart albums
// and the library's album-key index once, 1.5 s after the last change.
//
// Touches the library model's globals, gDiskActions and gIgnoredDiskPaths, its own timers and
// worker, and nothing of the window but its host. Window thread only, except the event
// scanner's item handler.

#include "library/scan/theater_form_services.h"
#include "platform/vcl/component.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TAlbum;
class TAlbumList;
class TDiskActionData;
class TkxListThread;
class TkxListThreadIF;
class TXStringList;

namespace vcl {
class TTimer;
}

class TAlbumListUpkeepHost {
public:
    virtual ~TAlbumListUpkeepHost() = default;

    virtual bool Closing() const = 0;  // gAppState above 1
    virtual bool TheaterMode() const = 0;

    // The album list the browser shows (the window's shown compilation's members), its sort
    // by the browser's order, and the browser's current album (the current iterator's).
    virtual TAlbumList& ShownAlbums() = 0;
    virtual void SortShownAlbums() = 0;
    virtual TAlbum* BrowserCurrentAlbum() = 0;
    // Puts the current iterator back on the album (the first shown album at start-up); null
    // when the album it was on left the lists, and the iterator keeps its position.
    virtual void LocateBrowserCurrentAlbum(TAlbum* album) = 0;
    // The filter cache is told that an album changed.
    virtual void FilterCacheAlbumChanged(TAlbum* album) = 0;
    // The "Preview" renderer: forgets albums that left the library (AlbumsDeleted), refreshes
    // one that changed (LibraryAlbumChanged).
    virtual void PreviewAlbumsDeleted(TAlbumList& albums) = 0;
    virtual void PreviewAlbumChanged(TAlbum* album) = 0;

    // The parts of the album-in-use test: the album on the engine's current deck (or null),
    // the album browser's visible-album cache, the "Preview" and "Playlist" renderers.
    virtual TAlbum* PlayingAlbum() = 0;
    virtual bool BrowserShowsAlbum(TAlbum* album) = 0;
    virtual bool RenderersShowAlbum(TAlbum* album) = 0;

    // RedrawNeeded, and a repaint at once of the areas a request names.
    virtual void SetRedrawNeeded() = 0;
    virtual void RedrawAreas(int request) = 0;

    // The cover manager. Null-safe on the window's side: HasCoverManager false stops the
    // pending events from being worked off.
    virtual bool HasCoverManager() = 0;
    virtual int CoverMode() = 0;  // 1 album pictures, 2 artist pictures
    // A folder left the disk: its pictures go; the repaint request.
    virtual int CoverFolderRemoved(const QString& folder) = 0;
    virtual void CoverFolderRenamed(const QString& oldFolder, const QString& newFolder) = 0;
    // A picture file was added, removed, modified or renamed (the event says which): the cover
    // manager follows it, the window remembers an added or renamed picture and the time as its
    // last picture change, and when the playing album's front cover changed CD Art Display is
    // updated with force. The repaint request (kAlbumPictureAdded, kArtistPictureAdded, ...).
    virtual int PictureFileEvent(const TDiskActionData& event) = 0;

    // The folder scanner (gFileManager): a rescan, the songs of a folder whose files are gone
    // (their paths with "removed" events; the caller frees the list and the events).
    virtual void QueueFolderScan(const QString& folder, bool withSubfolders) = 0;
    virtual std::unique_ptr<TXStringList> FindMissingSongs(const QString& folder) = 0;
    // The multi-album organizer splits the folder again, with the window's preview flag set
    // for the duration; true when it changed something.
    virtual bool ReorganizeFolder(const QString& folder) = 0;

    // The follow-up of changed albums: the genre filter's genre list, the chart albums.
    virtual void RebuildGenreList() = 0;
    virtual void BuildChartAlbums() = 0;
};

class TAlbumListUpkeep : public vcl::TComponent, public TTheaterFormServices {
public:
    static constexpr int kDirChangeMs = 1500;
    static constexpr int kDeletedFileCheckMs = 1000;
    static constexpr int kOrganizeDirectoryMs = 3000;
    static constexpr int kDelayedScanMs = 2000;
    static constexpr int kFileChangesUpdatesMs = 1500;
    // The repaint requests of the cover manager that this part turns into "at once".
    static constexpr int kAlbumPictureRequest = 1024;
    static constexpr int kArtistPictureRequest = 2048;

    TAlbumListUpkeep(vcl::TComponent* owner, TAlbumListUpkeepHost& host);
    // Stops the event scanner; events it still held are freed.
    ~TAlbumListUpkeep() override;

    // Owned by this part, all off until started.
    vcl::TTimer* tmDirChange;
    vcl::TTimer* tmDeletedFileCheck;
    vcl::TTimer* tmOrganizeDirectory;
    vcl::TTimer* tmDelayedScan;
    vcl::TTimer* tmDelayedFileChangesUpdates;

    // ---- the album-in-use test and the shown list -----------------------------------------
    bool IsAlbumInUse(TAlbum* album, bool includePlaying, bool includeBrowser, bool includeRenderers);
    // Start-up: the artist groups get every library album, the shown list all of them, sorted;
    // the browser's current album is the first one.
    void LoadLibraryAlbums();
    // The shown list becomes the whole library again (the artist groups stay).
    void ShowAllLibraryAlbums();

    // ---- changing the lists ---------------------------------------------------------------
    // The one operation that changes the album lists (none of the lists own albums; removed
    // albums live on in gSharedAlbumList). Nothing while closing.
    void UpdateLibraryAlbums(TAlbumList* added, TAlbumList* removed, bool noteFolders, bool unique,
                             bool cache);
    // UpdateLibraryAlbums for single albums (either may be null), with noteFolders set.
    void RemoveLibraryAlbums(TAlbum* add, TAlbum* remove, bool unique, bool cache);
    void AlbumModified(TAlbum* album, bool markRepaint);
    void AlbumsModified(TAlbumList& albums, bool markRepaint);

    // ---- TTheaterFormServices (the scan result merge and the organizer call these through
    // the window) -----------------------------------------------------------------------------
    // The merged albums changed: AlbumsModified with the flag.
    void RefreshChangedAlbums(TAlbumList& albums, bool redraw) override;
    // UpdateLibraryAlbums with unique and cache set; noteFolders for flags bit 0.
    void ApplyLibraryChanges(TAlbumList& newAlbums, TAlbumList& removedAlbums, int flags) override;

    // ---- disk events ----------------------------------------------------------------------
    // Kind 10: takes the event; drops it or merges it into gDiskActions by path.
    void DiskEvent(std::unique_ptr<TDiskActionData> event);
    // The file manager added an event of its own to gDiskActions: tmDirChange starts again,
    // so it is handled with the others 1.5 s after the last one.
    void DiskActionNotify();
    // Kinds 17 and 18: the event scanner's result, handled at once with its tag.
    void DiskEventScanned(std::unique_ptr<TDiskActionData> event);
    // One event (taken and freed); adds to the repaint request.
    void HandleDiskEvent(std::unique_ptr<TDiskActionData> event, int& repaint);

    void tmDirChangeTimer();
    void tmDeletedFileCheckTimer();
    void tmOrganizeDirectoryTimer();
    void tmDelayedScanTimer();
    void tmDelayedFileChangesUpdatesTimer();

    // A folder for the file manager, handed on by tmDelayedScan (it moves to the end when it
    // is queued already).
    void QueueDelayedScan(const QString& folder, bool withSubfolders);
    // The folder queues, in order (for the window's status and the tests).
    const QStringList& OrganizeQueue() const { return organizeQueue_; }
    const QStringList& DeletedFileQueue() const { return deletedFileQueue_; }

    // The event scanner (lower priority); its item handler runs on the worker thread: it reads
    // the tag of the event's file into the event and posts it to NotifyWindow() as kind 18 when
    // the tag holds a picture, else 17.
    TkxListThreadIF& thFileEventScanner() { return *scanner_; }
    static void thFileEventScannerProcessItem(TkxListThread* sender, void* item, bool& ok);
    // FormClose: stops the scanner, freeing the events still queued.
    void StopWorkers();

private:
    void noteFolder(const QString& folder);
    void restartFileChangesUpdates();
    // Drops the event or merges it into gDiskActions by path.
    void mergePendingEvent(std::unique_ptr<TDiskActionData> event);
    void dropPendingEvent(int index);
    void handleFolderEvent(const TDiskActionData& event, int& repaint);
    void handleAudioEvent(std::unique_ptr<TDiskActionData>& event);
    TAlbum* albumOfFile(const QString& path) const;
    void applyRepaint(int repaint);

    TAlbumListUpkeepHost& host_;
    std::unique_ptr<TkxListThreadIF> scanner_;
    bool scannerStarted_ = false;
    QStringList organizeQueue_;
    QStringList deletedFileQueue_;
    struct DelayedScan {
        QString folder;
        bool withSubfolders;
    };
    std::vector<DelayedScan> delayedScans_;
};
