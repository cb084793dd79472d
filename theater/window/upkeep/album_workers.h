#pragma once

// The theater window's two album workers:
// - thVerifyAlbum (idle priority) reads the folder of an album the views show or play again, at
//   most one album every 3 seconds, and posts what it read (kAlbumVerified, an owned
//   TAlbumVerificationInfo); AlbumVerified merges it into the library album on the window
//   thread, so an album whose folder changed while the theater ran shows what is there now, and
//   one whose folder is gone or empty leaves the library.
// - thPreloadThumb (normal priority) decodes the thumbnail of an album the browser will show
//   soon into the cover manager's preload store (gAlbumBitmaps) and posts kThumbnailReady with
//   the album (not owned: library albums live until shutdown); a thumbnail file that does not
//   decode is deleted, and the album is repainted with its placeholder.
//
// The item handlers run on the workers' threads and touch only their album's folder path, the
// files and the preload store, which locks itself; everything else runs on the window thread.
// Both stop with StopWorkers (FormClose), which also ends a verification's wait within 100 ms.

#include <QString>

#include <atomic>
#include <memory>

class TAlbum;
class TAlbumVerificationInfo;
class TkxListThread;
class TkxListThreadIF;

class TAlbumWorkersHost {
public:
    virtual ~TAlbumWorkersHost() = default;

    virtual bool Closing() const = 0;  // gAppState above 1
    // An album without songs leaves the library (the album-list upkeep's RemoveLibraryAlbums
    // with only that album, unique and cache flags set).
    virtual void RemoveLibraryAlbum(TAlbum* album) = 0;
    // The album-list upkeep's tmDelayedFileChangesUpdates starts again.
    virtual void RestartFileChangesUpdates() = 0;
    virtual void SetRedrawNeeded() = 0;
};

class TAlbumWorkers {
public:
    static constexpr int kVerifyPauseMs = 3000;
    static constexpr int kVerifyPollMs = 100;

    explicit TAlbumWorkers(TAlbumWorkersHost& host);
    // StopWorkers.
    ~TAlbumWorkers();
    TAlbumWorkers(const TAlbumWorkers&) = delete;
    TAlbumWorkers& operator=(const TAlbumWorkers&) = delete;

    // The views' seam (TTheaterViewServices::QueueAlbumVerification): a compilation queues each
    // member album, an album itself, unless it is verified already or special. Nothing while
    // closing. Every item waits its 3 seconds, whatever wait asks: the pause is what keeps the
    // worker at one album every 3 seconds.
    void QueueAlbumVerification(TAlbum* album, bool wait);
    // Kind 9 (window thread): takes the result and frees it with the album read.
    void AlbumVerified(std::unique_ptr<TAlbumVerificationInfo> info);

    // The browser's thumbnail preload (TAlbumBrowser::RequestThumbnailPreload queues here).
    void QueueThumbnailPreload(TAlbum* album);

    // The item handlers (worker threads).
    void thVerifyAlbumProcessItem(TkxListThread* sender, void* item, bool& ok);
    static void thPreloadThumbProcessItem(TkxListThread* sender, void* item, bool& ok);

    TkxListThreadIF& thVerifyAlbum() { return *verify_; }
    TkxListThreadIF& thPreloadThumb() { return *preload_; }

    // FormClose: ends a waiting verification, then stops both workers (the albums queued are
    // the library's and are not freed).
    void StopWorkers();

private:
    void queue(TAlbum* album);
    // The program closes, or the workers stop.
    bool stopping() const;

    TAlbumWorkersHost& host_;
    std::unique_ptr<TkxListThreadIF> verify_;
    std::unique_ptr<TkxListThreadIF> preload_;
    std::atomic<bool> stopping_ {false};
    bool verifyStarted_ = false;
    bool preloadStarted_ = false;
};
