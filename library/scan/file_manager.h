#pragma once

#include "platform/win/win_types.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class TAlbum;
class TAlbumList;
class TkxIniFile;
class TkxListThread;
class TScanInfo;
class TScanInfoShort;
class TScanResult;
class TSong;
class TDiskMonitorThread;
class TXStringList;
class WalkedFolders;
struct TWin32FindDataW;

// Set while scans must stop: for good by TFileManager::Stop and the destructor, and for the
// duration of TFileManager::CancelScan. The scan thread polls it between folders and files.
// A new manager clears it: the flag ends the scans of the manager that set it, and that
// manager's own stop flag keeps it stopped, so a later manager of the process (the studio's,
// a test's) scans again.
extern std::atomic<bool> gScanAbort;

// A progress callback of a scan request; it runs on the scan thread and owns the snapshot.
using TScanProgressEvent = std::function<void(TScanInfoShort* status)>;

// Finds the albums on disk: keeps the start directories (the roots of the library) and a queue
// of folders to scan, and runs the requests on a worker thread of the lowest priority, which
// reads each folder into a TAlbum and posts the results to the window (kResultMessage with
// kScanStarted or kScanResult; the window frees each TScanResult, see scan_info.h).
//
// The window thread owns the start directories, the queue and its timer, and calls every
// operation; the scan thread only runs requests and never touches the library.
class TFileManager {
public:
    // `window` receives the results (0: nothing is posted). Clears gScanAbort.
    explicit TFileManager(win::HWND window);
    // Sets gScanAbort and the stop flag, then ends the scan thread.
    ~TFileManager();
    TFileManager(const TFileManager&) = delete;
    TFileManager& operator=(const TFileManager&) = delete;

    // Loads the start directories and starts the queue timer (2000 ms). The guess of start
    // directories is not made here but after the album cache has loaded (GuessStartDirectories).
    void Start(TkxIniFile& settings);
    // Stops the timer and every scan for good: later walks end at their next step and results
    // are marked aborted, and nothing (CancelScan included) lifts that.
    void Stop();
    bool Stopped() const { return stopped_.load(); }
    // gScanAbort or the stop flag: what the scan thread obeys.
    bool Aborted() const;

    // ---- start directories (section "Start Directories": "Count", then "0", "1", ...) -----
    // Replaces the list with the stored one: a restart after the library manager saved its
    // folders must neither bring back a removed folder nor list a kept one twice.
    void LoadStartDirectories(TkxIniFile& settings);
    void SaveStartDirectories(TkxIniFile& settings) const;
    // The index of an equal start directory, else folder replaces every start directory that
    // lies in it and is appended.
    int AddStartDirectory(const QString& folder);
    void DeleteStartDirectory(int index);
    void ExchangeStartDirectories(int i, int j);
    QString GetStartDirectory(int index) const;
    int GetStartDirectoryCount() const { return int(startDirectories_.size()); }
    // The first non-empty start directory that contains path (containing) or equals it; -1.
    int IndexOfStartDirectory(const QString& path, bool containing) const;
    QString GetStartDirectoryOf(const QString& path) const;
    QString FindStartDirectory(const QString& path) const;
    bool IsInStartDirectory(const QString& path) const;
    // With no start directories and more than 10 albums in the library, start directories are
    // guessed from the library's album folders (GuessStartFolders). Called once the album cache
    // has loaded, so that a library is never judged against an empty list.
    void GuessStartDirectories();

    // ---- the queue -------------------------------------------------------------------------
    // Appends the folder unless IsQueued(folder, false); a lone entry is taken at once when
    // the scan thread is idle.
    void QueueFolderScan(const QString& folder, bool withSubfolders);
    // A queue entry, or the folder of a request waiting in the scan thread, equals path or,
    // with alsoBelow, contains it.
    bool IsQueued(const QString& path, bool alsoBelow);
    // Takes the first queued folder, merging it with overlapping entries, and scans it.
    void ProcessQueue();
    int QueuedFolderCount() const { return int(queue_.size()); }
    // The per-file callback (before each file) of the requests the queue starts, for tools
    // that slow a scan down to watch it. Set while no scan runs.
    void SetQueuedScanBeforeFile(TScanProgressEvent beforeFile) { queuedBeforeFile_ = std::move(beforeFile); }
    QString QueuedFolder(int index) const;
    bool QueuedWithSubfolders(int index) const;
    // The timer's next interval for the current queue length.
    int QueueTimerInterval() const;

    // ---- scanning ----------------------------------------------------------------------------
    // The request is owned by the scan thread and then by the window (freed with its finished
    // result). Null for an empty folder, or for a missing folder without library albums.
    TScanInfo* ScanFolder(const QString& folder, bool withSubfolders, TScanProgressEvent afterSong = {},
                          TScanProgressEvent beforeFile = {});
    // A one-file request; with wait the caller serves its messages until the thread is idle.
    TScanInfo* ScanFile(const QString& file, bool wait, TScanProgressEvent afterSong = {},
                        TScanProgressEvent beforeFile = {});
    void FileAdded(const QString& path);
    bool IsScanning();
    // Empties the scan thread's queue and waits until the running request has ended. A stop
    // during the wait stays in force.
    void CancelScan();
    // Copy the result into the status snapshot; false once scans are aborted.
    bool ScanStartedReceived(const TScanResult& result);
    bool ScanResultReceived(const TScanResult& result);
    QString GetStatusFolder() const;
    // The status snapshot of the latest request (finished, with no folder, before the first).
    const TScanInfoShort& Status() const { return *status_; }

    // ---- folder monitors (one per start directory and on the picture folder) -------------
    // Installs a monitor on every start directory and on gImagesDir that has none yet.
    void StartMonitoring();
    // A monitor on folder unless the lower-cased folder has one (or Install refuses).
    void StartMonitor(const QString& folder);
    // Uninstalls every monitor.
    void StopMonitors();
    // The lower-cased folders that have a monitor.
    QStringList MonitoredFolders() const;

    // ---- library checks and folder tools (window thread) ----------------------------------
    // Adds a TDiskActionData(action, fileHint, path) under path to gDiskActions and fires
    // OnDiskAction, so the owner handles it with the monitors' events.
    void NotifyDiskAction(const QString& path, int action, int fileHint);
    std::function<void()> OnDiskAction;
    // For every library song in an album whose folder is folder and whose file is gone: its
    // path with a removal action as its object. The caller owns the list and frees the
    // actions (a list never frees its objects).
    std::unique_ptr<TXStringList> FindMissingSongs(const QString& folder) const;
    // The first folder levels below root that hold library albums, in library order, each
    // once; list is emptied first when asked. Returns the list's count.
    int GetAlbumSubfolders(const QString& root, QStringList& list, bool clear) const;
    // The library album holding the file (song set to its song), nil when none.
    TAlbum* FindSongByPath(const QString& path, TSong*& song) const;

    // ---- missing album folders (window thread) ---------------------------------------------
    // 0 when the folder exists. An empty folder shows help entry 1004 (its hint as text, its
    // text as caption) and gives 2. A missing folder asks whether the album leaves the library
    // (AskRemoveMissingAlbumFolder, shared with the theater's check): Yes records the folder's
    // removal (NotifyDiskAction, removed, hint 2) and gives 2, No gives 1.
    int CheckAlbumFolder(const QString& folder);
    // CheckAlbumFolder of the album's folder; a folder found there that this manager has not
    // verified before is remembered and rescanned once (ScanFolder without subfolders).
    int VerifyAlbum(const TAlbum& album);

    // Moves the song files of folder into subfolders by album: the songs are grouped by album
    // title (by artist where the title is "unknown"), similar titles joining one group, and
    // every group of two or more songs goes to "Various Artists/<album>" or "<artist>/<album>"
    // (the first song's texts) below the folder. With rescan the folder is scanned again and
    // the call waits for the scan thread.
    void SortFolderByArtist(const QString& folder, bool rescan);

    // The requests' handler on the scan thread, which runs it.
    void RunScanRequest(TkxListThread& thread, TScanInfo* request);

    // Tests replace the scan thread's work (with the thread left suspended) to see requests.
    TkxListThread* ScanThread() const { return scanThread_; }

private:
    void onQueueTimer();
    // The folder of the request the scan thread runs, empty when none.
    QString runningFolder() const;
    // A request waits or runs (an idle worker dozes without being suspended).
    bool scanThreadBusy() const;
    void freeWaitingRequests();
    // The folder and its subfolders down to `levels` levels (the folder itself is level 1).
    void scanTree(TScanInfo& request, const QString& folder, int levels, WalkedFolders& walk);
    // The folder's listed songs into a new album, posted unless aborted.
    void scanFolderToAlbum(TScanInfo& request, const QString& folder,
                           const std::vector<TWin32FindDataW>& entries);
    void scanFile(TScanInfo& request, TAlbum& album, const QString& folder, const TWin32FindDataW& data);
    void post(unsigned kind, TScanResult* result);

    struct QueuedFolderEntry {
        QString folder;
        bool withSubfolders;
    };

    win::HWND window_;
    QStringList startDirectories_;
    std::vector<QueuedFolderEntry> queue_;
    TScanProgressEvent queuedBeforeFile_;
    QTimer queueTimer_;
    TkxListThread* scanThread_ = nullptr;
    std::unique_ptr<TScanInfoShort> status_;
    // Lower-cased folder -> its monitor; the drives a reconnection was tried for.
    std::map<QString, TDiskMonitorThread*> monitors_;
    QStringList reconnectedDrives_;
    // The album folders VerifyAlbum found and rescanned.
    QSet<QString> verifiedFolders_;
    std::atomic<bool> stopped_ {false};
    bool inCancel_ = false;
};

// The start directories that group the given album folders (sorted, each taken as a group;
// a folder joins the current group when it lies in it, or moves it up one level while the
// group holds at most 100 folders and the parent is not the root; more than 30 groups are
// grouped once more). Pure, for GuessStartDirectories and its tests.
QStringList GuessStartFolders(QStringList albumFolders);

// The process's folder scanner: created, started and stopped by the theater window; null while
// there is none.
extern TFileManager* gFileManager;
