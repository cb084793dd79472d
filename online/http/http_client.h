#pragma once

// TkxHTTP: the system's only HTTP client. One object performs one request at a time: a GET (as
// text, into a byte stream, or for its Content-Length), a form POST or a connection test, with
// a time-out in seconds, the user's proxy (gProxyInfo) and a fixed user agent.
//
// - Every request is refused at once, without traffic, while IsWebAccessBlocked, while the
//   machine is not connected and while the program is closing (web_access.h).
// - Addresses: "http://" or "https://" (any other scheme is refused), then a host without a port
//   and a path. An address beginning with "http://localhost" is opened whole (a port allowed).
// - An error page is a reply like any other: StatusCode tells it from a 200.
// - Time-outs, with T the time-out and F gHttpTimeoutFactor: connect and send F x T x 1500 ms,
//   receive (no byte for that long) F x T x 2000 ms.
// - No operation raises; failures give false, none, 0 or empty text and are logged.
//
// An object is used by one thread at a time, except Close, which another thread may call to
// abort a blocked request (it then returns at once).

#include "platform/inet/inet.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>

class TMemoryStreamW;

class TkxHTTP {
public:
    explicit TkxHTTP(int TimeoutSeconds);
    ~TkxHTTP();
    TkxHTTP(const TkxHTTP&) = delete;
    TkxHTTP& operator=(const TkxHTTP&) = delete;

    // HTTP credentials for the requests opened from now on (empty: none). They go to the
    // request's own host only, never to a host it is redirected to, and are never logged.
    void SetCredentials(const QString& UserName, const QString& Password)
    {
        userName_ = UserName;
        password_ = Password;
    }

    // The time-out in seconds for the requests opened from now on.
    int Timeout() const { return timeout_; }
    void SetTimeout(int Seconds) { timeout_ = Seconds; }

    // Opens a GET; its reply is then read with ReadChunk.
    bool OpenRequest(const QString& URL, const QString& AcceptType, bool AllowCookies);
    // Reads what has arrived into the download stream (the caller's Stream, or one the object
    // creates and keeps until GetStream hands it out); true while more may follow. A false
    // result closes the request.
    bool ReadChunk(TMemoryStreamW* Stream);

    // The whole reply in the caller's Stream, returned; without one, in a new stream the caller
    // then owns (none when the request failed).
    TMemoryStreamW* GetStream(const QString& URL, TMemoryStreamW* Stream, const QString& AcceptType,
                              bool AllowCookies);
    // The reply up to its first zero byte: what arrived (Failed tells whether that is all of it);
    // empty when the request could not be made.
    QByteArray GetText(const QString& URL, const QString& AcceptType, bool AllowCookies);
    // The reply's Content-Length header read as a number (digits, an optional "-"); 0 when the
    // request fails or the header is missing.
    int GetContentLength(const QString& URL, const QString& AcceptType);
    // A POST of form data to Host and Path; the reply as text.
    QByteArray Post(const QString& Host, const QString& Path, const QByteArray& Data,
                    const QString& AcceptType);
    // GET of the host's root: true when the first read brings more than 1024 bytes. Host may be
    // an address, whose path is then ignored.
    bool TestConnection(const QString& Host, const QString& AcceptType);

    // Records Failed and closes the request, connection and session handles; any thread.
    void Close(bool Failed);
    // Close(true) from another thread that also refuses every later request of this object, so
    // that a cancel which comes before the request has opened its handles is not lost.
    void Abort();
    // Applies the three time-outs to the handle and, the same values, process-wide. The handle,
    // or none (the handle then closed) when there is none or the program is closing.
    inet::HINTERNET SetTimeouts(inet::HINTERNET Handle);

    // The last read of a reply failed (cleared when a request is opened).
    bool Failed() const { return failed_.load(); }
    // The bytes of the current reply read so far (any thread).
    std::int64_t BytesRead() const { return bytesRead_.load(); }
    // The status of the last reply (0 when none arrived).
    int StatusCode() const { return status_; }

    // IsWebAccessBlocked under its other name.
    static bool IsOffline();

    // The synchronous cached GET in the calling thread (http_requests.cpp): from gHttpCache when
    // UseCache (and not ForceRefresh) finds a reply younger than MaxAgeDays (0: the cache's own
    // limit); with CacheOnly nothing else; otherwise fetched with a 5-second time-out and, when
    // UseCache, stored when its status is 200. StatusCode receives the reply's status (200
    // for a cached one, 0 when there was none).
    static QByteArray DoGet(const QString& URL, bool UseCache, bool CacheOnly, bool ForceRefresh,
                            int MaxAgeDays, bool AllowCookies, const QString& AcceptType,
                            int* StatusCode = nullptr);

    // The lyrics of a song from the lyrics web sites (lyrics_search.cpp), asked in turn through
    // this client: PreferredSite (1, 4, 5, 6, 7 or 8) first, then 1, 7, 6, 8, 4, 5. The caller
    // keeps PreferredSite between calls: it becomes the answering site when that is 1, 7 or 6,
    // and 0 when it is 8, 4 or 5; it stays when the preferred site answered. Album is unused.
    // Empty when no site has the song.
    QString SearchLyrics(const QString& Artist, const QString& Album, int& PreferredSite,
                         const QString& Title);

    // The scrobbling service's artist-metadata record of the artist (artist_metadata.cpp):
    // sets this client's time-out to 10 seconds and GETs it uncached as "text/html" from
    // gServiceApiHost. Empty when the request fails or the reply is not a 200 reply.
    QString GetArtistMetadata(const QString& Artist);

private:
    struct Target;
    bool openSession();
    bool openConnection(const Target& target);
    bool keep(std::atomic<inet::HINTERNET>& slot, inet::HINTERNET handle);
    void readStatus();
    void freeOwnStream();

    int timeout_;
    QString userName_;
    QString password_;
    std::atomic<bool> failed_ {false};
    std::atomic<std::int64_t> bytesRead_ {0};
    int status_ = 0;
    QString url_;
    TMemoryStreamW* stream_ = nullptr;
    bool ownsStream_ = false;

    // Written by the request's thread, taken by Close on any thread.
    std::atomic<inet::HINTERNET> session_ {0};
    std::atomic<inet::HINTERNET> connection_ {0};
    std::atomic<inet::HINTERNET> request_ {0};
    std::mutex handleMutex_;
    bool aborted_ = false;
};
