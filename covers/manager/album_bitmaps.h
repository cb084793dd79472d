#pragma once

#include "covers/manager/pic_info.h"
#include "covers/search/cover_search.h"
#include "foundation/text/thread_lock.h"
#include "foundation/threads/list_thread.h"
#include "platform/win/win_types.h"

#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

class TAlbum;
class TAlbumListIterator;
class TBitmap32;
class TModelItem;
class TXStringList;

// The cover art manager: the one object through which the theater gets every picture it shows.
// It keeps one picture record per item and kind (records live for the life of the manager),
// loads them on request through its loader thread "LoadPic", posts finished loads to the
// theater window, starts and stops the automatic web cover search and keeps the "AutoArt"
// settings.
//
// Threads: every operation is for the window thread unless it says otherwise. The loader's
// item handler runs on the window thread through the thread's synchronisation, so decoding is
// serialised with painting; the window thread never blocks on the loader without serving
// those calls. The search threads touch only the records they were handed (their search fields
// and SearchAlbum). The manager's own lock (TThreadLock) guards the walks over all records.
//
// Messages to the window (kResultMessage, the code in wParam):
// - kLoadFinished: lParam is a TPicInfoChange that stays its record's; the window hands it to
//   LoadFinished and never frees it.
// - kThumbnailLoaded: lParam is a record filled at once from its thumbnail; the window runs its
//   post-load step (PostLoadImage) for it.
class TAlbumBitmaps : public TThreadLock {
public:
    static constexpr win::WPARAM kLoadFinished = 6;
    static constexpr win::WPARAM kArtistRefresh = 22;
    static constexpr win::WPARAM kThumbnailLoaded = 23;

    // Reads the "AutoArt" settings of gSettings (defaults without it); creates the threads,
    // suspended with nothing queued.
    explicit TAlbumBitmaps(win::HWND window);
    // Writes the settings back. StopThreads must have run before.
    ~TAlbumBitmaps() override;

    // ---- hooks the theater window installs -------------------------------------------------
    // Whether the item is shown as a small cover, a browser cover or in the main picture.
    std::function<bool(TModelItem* item, bool smallCover, bool browserCover, bool mainPicture)> IsItemShown;
    // The album playing on the current deck, or null.
    std::function<TAlbum*()> GetPlayingAlbum;
    // Fired when the main picture mode changes.
    std::function<void(TAlbumBitmaps* sender)> OnModeChange;

    // ---- records --------------------------------------------------------------------------
    // The record of the item and kind, or null. For kinds 3 and 7 a found record follows the
    // given item (several objects may stand for one artist or compilation).
    TPicInfo* FindRecord(TModelItem* item, int kind);
    // FindRecord, else a new record entered in the kind's map (no load).
    TPicInfo* GetRecord(TModelItem* item, int kind);
    // The record of the item and kind with a load under way when one is needed; with force a
    // missing record is not created (null) and an existing one loads again skipping its
    // thumbnail. `record` is the one already found for the item, or null.
    TPicInfo* GetOrLoadImage(TModelItem* item, int kind, TPicInfo* record, bool force);
    // Starts one load: from the thumbnail at once when allowed (kinds 1, 5, 7), else a pending
    // load at the head of the loader's queue.
    void RequestLoad(TPicInfo* record, bool skipThumbnail, const QString& fileName);
    // The window's handling of kLoadFinished: merges the change into its record and runs the
    // post-load step when the merge returned true or the change named no file. A change that
    // is no longer pending (its queue was cleared) is not touched. Answers PostLoadImage's
    // result, 0 when it did not run.
    int LoadFinished(TPicInfoChange* change);
    // The manager's part of the window's post-load step; 0, 1 (repaint the main picture) or
    // 1024 (mark for repainting).
    static constexpr int kMarkRedrawNeeded = 1024;
    int PostLoadImage(TPicInfo* record, bool isShown);
    // The item is being freed: its records leave the maps with their queued and posted loads
    // and their pictures, and its preloaded thumbnail goes. A load already posted for one of
    // them is then ignored. The records themselves stay (empty, without an item) until the
    // manager goes, as a thumbnail message may still name one.
    void ForgetItem(TModelItem* item);
    // Forces a new load of an existing record (for kind 1 the thumbnail file goes first).
    TPicInfo* ReloadPictures(TModelItem* item, int kind);
    // Cancels the queued loads and reloads every record of every kind.
    void ReloadAll();
    // The record is missing, Unloaded or a placeholder, and no thumbnail is preloaded for it.
    bool NeedsLoad(TModelItem* item, int kind);
    // Thumbnails decoded ahead by the window's preload thread (any thread; under PreloadLock).
    bool HasPreloadedThumb(TModelItem* item);
    // Enters the pair (replacing and freeing an older thumbnail of the item); takes the bitmap.
    void SetPreloadedThumb(TModelItem* item, std::unique_ptr<TBitmap32> bitmap);
    // Takes the item's thumbnail out of the map (null when none); the caller owns it.
    std::unique_ptr<TBitmap32> TakePreloadedThumb(TModelItem* item);
    TThreadLock PreloadLock;

    // Records of one kind in key order (for walks; the map stays the manager's).
    const std::map<QString, std::unique_ptr<TPicInfo>>& RecordsOf(int kind) const { return records_[kind]; }

    // ---- cache limits (cache_limits.cpp) ---------------------------------------------------
    // Counts a drawn or posted record as loaded and keeps its kind within its limits: the
    // browser and small covers are trimmed past their maximum, the main-picture kinds keep a
    // most-recently-shown list.
    void NoteShown(TPicInfo* record);
    // Releases one record unless the window still shows its item (asked for every kind with
    // askWindow, else for the main-picture kinds only); true when released.
    bool ReleaseRecord(TPicInfo* record, bool force, bool askWindow);
    // Releases up to `count` records of the kind, never `protect`, from a cursor that rotates
    // over the passes; a pass that cannot free enough pauses trimming for 5 seconds. True only
    // for nothing to do.
    bool Trim(int kind, int count, TPicInfo* protect);
    bool TrimTo(int kind, int keep);
    // Releases records down to each kind's minimum (never kinds 5 and 7) and empties the
    // preload map, when anything was counted since the last flush.
    void FlushImageCache();
    int GetLoadedCount(int kind) const { return LoadedCount[size_t(kind)]; }
    void SetImageCacheMin(int value, int kind) { MinLoaded[size_t(kind)] = value; }
    void SetImageCacheMax(int value, int kind) { MaxLoaded[size_t(kind)] = value; }
    // count x size x size x 4 for the kind's picture size.
    static qint64 EstimateBytes(int kind, int count);
    quint32 LoadedBytes(int kind) const;
    static int CountForBytes(quint32 bytes, int kind);

    std::array<int, kPictureKindCount> LoadedCount {};
    std::array<int, kPictureKindCount> MaxLoaded {1, 200, 50, 50, 50, 100, 50, 100};
    std::array<int, kPictureKindCount> MinLoaded {1, 50, 3, 3, 10, 50, 10, 30};
    // Most recently shown first (kinds 2 and 3); capacity fixed from the default maximum.
    std::array<std::vector<TPicInfo*>, kPictureKindCount> RecentLists;
    std::array<int, kPictureKindCount> RecentCapacity {};
    bool FlushNeeded = false;

    // ---- status texts ---------------------------------------------------------------------
    QString GetRecordStatusText(TPicInfo* record, int kind);
    QString GetPictureStatusText(TModelItem* item, int kind);

    // ---- web search entry (the search itself runs on the search threads) ------------------
    void StartAlbumArtSearch(TAlbum* album, bool skipIfStored);
    void QueueAlbumArtSearch(TPicInfo* record, bool force, bool skipIfStored);
    // Walks the iterator from its first album until it comes back or runs out, else every
    // library album inside `folder` (all for an empty folder).
    void SearchAlbums(const QString& folder, bool resetFinished, TAlbumListIterator* iterator, bool force);
    // Cancels queued searches only; a search under way keeps its state.
    void StopAlbumArtSearch();
    // The search of the records' jobs: its threads, settings (copied from the "AutoArt" fields
    // below whenever a search is queued), counters and result handling (AutoArtResult).
    TAutoArtSearch& Search() { return *search_; }

    // ---- threads --------------------------------------------------------------------------
    // Stops the search's threads, then the loader.
    void StopThreads();
    TkxListThread* LoadThread() const { return loadThread_; }
    // Puts a pending load of a record into the loader's queue, at its head (served first) or
    // its end, and lets the loader run.
    void QueueLoad(TPicInfoChange* change, bool atHead);
    // Empties the loader's queue, waits for the load in hand (serving the loader's calls on the
    // window thread meanwhile), and takes every cleared change out of its record.
    void ClearLoadQueue();

    win::HWND Window = 0;
    int Mode = 1;  // main picture mode: 1 album, 2 artist
    // The main picture's records and the first picture of their strips (main picture
    // selection).
    int AlbumStripStart = 0;
    int ArtistStripStart = 0;
    TPicInfo* ArtistRecord = nullptr;  // not owned
    TPicInfo* AlbumRecord = nullptr;  // not owned

    // ---- "AutoArt" settings ---------------------------------------------------------------
    // Cover sites by display name; an item's object is non-null when the site is enabled.
    std::unique_ptr<TXStringList> Sites;
    bool StoreImageCopyInAlbumDir = true;
    bool ScanMusicFiles = true;
    bool ScanAlbumFolder = true;
    bool CreateCopyInAlbumFolder = true;
    bool OverwriteImageInAlbumFolder = false;
    bool SearchInternetOnlyIfNotFoundInAlbumFolder = true;
    bool SearchHidden = true;
    bool ExtractedSameNames = false;
    bool FolderImageIgnoreSmallerThan = true;
    bool SearchInternet = true;
    bool AutoSearch = true;
    std::atomic<bool> AutoSearchActive {true};  // run-time copy of AutoSearch
    bool CopyAll = true;
    bool LargestOnly = true;
    bool KeepFromFiles = false;
    int FolderImageIgnoreSmallerThanPixels = 200;  // 30..400
    int MaxThreads = 3;

private:
    void readSettings();
    void writeSettings();
    void loadItem(void* item);
    void post(win::WPARAM code, void* object);
    // Enters a new record in its kind's map and the item index.
    TPicInfo* enterRecord(std::unique_ptr<TPicInfo> record);
    void unindexRecord(TPicInfo* record);

    std::array<std::map<QString, std::unique_ptr<TPicInfo>>, kPictureKindCount> records_;
    // Every record of the maps by its item, so a freed item finds its records at once.
    std::unordered_multimap<const TModelItem*, TPicInfo*> byItem_;
    // Records of freed items (see ForgetItem).
    std::vector<std::unique_ptr<TPicInfo>> forgotten_;
    TkxListThread* loadThread_ = nullptr;
    std::unique_ptr<TAutoArtSearch> search_;
    bool searchStopped_ = false;
    // Changes in the loader's queue or its hand (window thread only): those left after the
    // queue was cleared were never loaded.
    std::set<TPicInfoChange*> inLoader_;
    // Changes posted to the window and not merged yet.
    std::set<TPicInfoChange*> posted_;
    // While ReloadAll queues its loads, the loader stays suspended.
    bool holdLoader_ = false;
    std::map<TModelItem*, std::unique_ptr<TBitmap32>> preloaded_;  // under PreloadLock
};

// The theater window's manager, null outside its lifetime.
extern TAlbumBitmaps* gAlbumBitmaps;

// Trimming state shared by all kinds: where the next pass starts, and the clock time (ms) of
// the last pass that could not free enough (0: none).
extern int gTrimCursor;
extern qint64 gLastTrimTick;
