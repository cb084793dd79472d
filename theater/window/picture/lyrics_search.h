#pragma once

// The searches behind the lyrics and artist-information overlay: the workers thLyrics (idle
// priority) and thArtistInfos (lowest), which run one handler. A track request reads the lyrics
// of the music file's tag and, failing that, asks the lyrics web sites; an artist request
// fetches the scrobbling service's artist page and, when it names an artist picture, stores
// that picture in the artist's folder. Each finished request goes back to the window (one owned
// message, kind 5), whose handler stores the text and gives the song its lyrics state.
//
// The workers never touch a song: they record the outcome in the request (SongState) and the
// window thread applies it. Failures are counted per album: after CancelAfter songs of one
// album without lyrics the rest of that album is not searched. FailureCount is atomic;
// LastSearchAlbum and PreferredSite are read and written under one lock.
//
// An artist picture named in a downloaded page is fetched only from an http or https address of
// a host the cover search accepts (no loopback or private host), and stored only when its bytes
// are a JPEG, PNG or GIF picture, under the address's last path segment cleaned for a file name,
// never replacing a file.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

class TLyricsSearchInfo;
class TSong;
class TkxListThread;
class TkxListThreadIF;

// The message kind of a finished request (owned: whoever takes it frees it).
inline constexpr int kLyricsResultKind = 5;

// One request and its outcome.
struct TLyricsRequest {
    std::unique_ptr<TLyricsSearchInfo> Info;
    QString FileName;  // the song's music file, for its embedded lyrics
    // The state the window gives the song when the worker decided it (0: not searched, the
    // album's failures reached the limit; 2: not found and the web not asked); -1 otherwise.
    int SongState = -1;
    bool SearchedWeb = false;
    // The length of the artist text as it came from the web (before the source line is added).
    int FoundLength = 0;
    TLyricsRequest();
    ~TLyricsRequest();
};

class TLyricsSearchHost {
public:
    virtual ~TLyricsSearchHost() = default;
    // ---- any thread -------------------------------------------------------------------------
    virtual bool Closing() const = 0;
    // Posts the finished request to the window (kind 5, owned).
    virtual void PostResult(std::unique_ptr<TLyricsRequest> request) = 0;
    // ---- window thread ----------------------------------------------------------------------
    virtual void SetSongLyricsState(TSong* song, int state) = 0;
    // The main picture shows album pictures and the song plays: its overlay loads the song's
    // lyrics again and is redrawn.
    virtual void ReloadLyricsIfPlaying(TSong* song) = 0;
    // An artist text arrived: stored (longer than 50 characters) or not. In artist mode the
    // window redraws, and for the playing artist reloads the overlay (flags 128) or, when
    // nothing was stored, redraws the caption (flags 256).
    virtual void ArtistTextArrived(const QString& artist, bool stored) = 0;
    virtual void RequestRedraw() = 0;
};

struct TLyricsOptions {
    bool SearchFiles = true;
    bool SearchWeb = true;
    bool CancelOnFailure = true;
    int CancelAfter = 5;  // 2..10
};

class TLyricsSearch {
public:
    static constexpr int kMinArtistText = 50;
    static constexpr int kMinArtistPictureBytes = 2048;

    explicit TLyricsSearch(TLyricsSearchHost& host);
    ~TLyricsSearch();
    TLyricsSearch(const TLyricsSearch&) = delete;
    TLyricsSearch& operator=(const TLyricsSearch&) = delete;

    // Window thread: the options the workers read (copied under the lock).
    void SetOptions(const TLyricsOptions& options);
    TLyricsOptions Options() const;

    // Queues a request (freed at once while closing).
    void QueueTrack(std::unique_ptr<TLyricsRequest> request);
    void QueueArtist(std::unique_ptr<TLyricsRequest> request);
    // An artist request for the song's artist, its pictures going to the artist's folder; unless
    // evenIfStored, nothing while the store holds the artist's text fetched today (the automatic
    // search asks again from the next day on, "Update from last.fm" at once). Whether a request
    // was queued.
    bool QueueArtistInfo(TSong* song, bool evenIfStored);

    // The item handler of both workers (worker thread).
    void thLyricsProcessItem(TkxListThread* sender, void* item, bool& ok);
    // One request on the calling thread; posts it unless it asked for nothing.
    void ProcessRequest(std::unique_ptr<TLyricsRequest> request);
    // Kind 5 (window thread): stores the text and applies the outcome; nothing while closing.
    void thLyricsResultProcessItem(std::unique_ptr<TLyricsRequest> request);
    // The lyrics worker's queue ran empty: the next album starts without failures.
    void LyricsQueueRanEmpty();

    // FailureCount = 0 (the "All Missing" and "Search all again" commands, QueueLyricsSearch).
    void ResetFailures() { failureCount_ = 0; }
    int FailureCount() const { return failureCount_.load(); }

    TkxListThreadIF& thLyrics() { return *lyrics_; }
    TkxListThreadIF& thArtistInfos() { return *artists_; }
    // FormClose: empties both queues (freeing the requests) and ends the workers.
    void StopWorkers();

private:
    void searchTrack(TLyricsRequest& request);
    void searchArtist(TLyricsRequest& request);

    TLyricsSearchHost& host_;
    std::unique_ptr<TkxListThreadIF> lyrics_;
    std::unique_ptr<TkxListThreadIF> artists_;
    std::atomic<bool> stopped_ {false};
    std::atomic<int> failureCount_ {0};
    mutable std::mutex lock_;  // guards the three below
    QString lastSearchAlbum_;
    int preferredSite_ = 0;
    TLyricsOptions options_;
};

// ---- the artist picture of an artist page (pure; any thread) ----------------------------------

// The picture address named in the page: from "/proposedimages/", else ".jpg", else ".png" (any
// case) back to the nearest "http:" and on to the next double quote; an address with "sidebar"
// gets "original" in its place, another one longer than 10 characters its second-last path
// segment replaced by "_". Empty when there is none.
QString ArtistPictureAddress(const QString& Page);
// The same address with its second-last path segment as "sidebar": the smaller picture tried
// when the large one does not come.
QString SidebarPictureAddress(const QString& Address);
// The address's last path segment as a file name: no "/", "\\" or control characters, not "."
// or "..", at most 100 characters; empty when nothing is left.
QString PictureFileNameOf(const QString& Address);
// The bytes are a JPEG, PNG or GIF picture that decodes.
bool IsStorablePicture(const QByteArray& Bytes);
// Fetches the picture (only from an http or https address that the cover search accepts) and
// stores it in Folder under its file name, unless a file of that name exists; true when stored.
bool StoreArtistPicture(const QString& Address, const QString& Folder);
