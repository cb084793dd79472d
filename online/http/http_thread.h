#pragma once

// Background HTTP requests. A TkxHTTPThread carries one request on a thread of its own; the
// class operations run requests on such threads while the caller polls (in 40 ms or 200 ms
// steps, optionally serving its window messages), cancel them through the caller's callback,
// fetch whole lists of URLs in parallel within the site limits (site_access.h), and answer from
// and feed gHttpCache. Only replies whose status is 200 are cached.
//
// The class operations are called from any one thread; a caller that serves its messages while
// it waits must tolerate being entered again from a message handler.

#include "foundation/threads/worker_thread.h"
#include "online/http/http_client.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class TMemoryStreamW;
class TXStringList;

// Answers true to cancel the request running on the client it is given. An empty function is
// no callback.
using TkxHTTPCancelEvent = std::function<bool(TkxHTTP* Client)>;

class TkxHTTPThread : public TkxThread {
public:
    // Each starts its thread at once (a text GET, a length query and a download at the lowest
    // priority, a connection test at normal priority); the caller owns the object and frees it
    // after IsDone (freeing waits for the thread).
    static std::unique_ptr<TkxHTTPThread> Create(const QString& URL, int TimeoutSeconds,
                                                 const QString& AcceptType = QStringLiteral("text/html"));
    static std::unique_ptr<TkxHTTPThread> CreateLengthQuery(const QString& URL, int TimeoutSeconds);
    static std::unique_ptr<TkxHTTPThread> CreateDownload(const QString& URL, int TimeoutSeconds,
                                                         TThreadPriority Priority
                                                         = TThreadPriority::tpLowest);
    // A download whose client carries the credentials (when not empty) from before its request.
    static std::unique_ptr<TkxHTTPThread> CreateAuthorizedDownload(const QString& URL, int TimeoutSeconds,
                                                                   const QString& UserName,
                                                                   const QString& Password);
    static std::unique_ptr<TkxHTTPThread> CreateTest(const QString& Host, int TimeoutSeconds,
                                                     const QString& AcceptType = QStringLiteral("text/html"));
    ~TkxHTTPThread() override;

    // Aborts the request: a blocked request returns at once (any thread).
    void Cancel();
    // Gives up a thread that still runs without waiting for it: it frees itself when it ends.
    static void Abandon(std::unique_ptr<TkxHTTPThread> Thread);
    bool IsDone() const { return done_.load() == 1; }
    // The bytes of the reply that have arrived so far (any thread).
    std::int64_t BytesReceived() const { return http_.BytesRead(); }
    // Read once IsDone: the client's failed flag, the reply's status, and the result: the
    // reply text, the length as decimal text, or "OK"/"ERROR" for a connection test.
    bool Failed() const { return http_.Failed(); }
    int StatusCode() const { return http_.StatusCode(); }
    QByteArray ResultText() const { return result_; }
    // The download's stream, handed to the caller (none for the other kinds, or once taken).
    std::unique_ptr<TMemoryStreamW> TakeStream();

    // A GET on a background thread (text/html unless AcceptType says otherwise). With UseCache a
    // reply from gHttpCache (its own age limit) is answered at once; a reply not cancelled is
    // stored there when its status is 200. StatusCode receives the reply's status (200 for a
    // cached one, 0 without a reply).
    static QByteArray Get(const QString& URL, bool ProcessMessages, int TimeoutSeconds, bool UseCache,
                          const TkxHTTPCancelEvent& OnCancel, int* StatusCode = nullptr);
    // The same with the accept type given; true when the text is not empty.
    static bool Get(const QString& URL, bool ProcessMessages, QByteArray& Text, const QString& AcceptType,
                    int TimeoutSeconds, bool UseCache, const TkxHTTPCancelEvent& OnCancel,
                    int* StatusCode = nullptr);
    // A connection test on a background thread: true when it reports "OK".
    static bool TestConnection(const QString& Host, bool ProcessMessages, int TimeoutSeconds,
                               const TkxHTTPCancelEvent& OnCancel);
    // The same with the accept type given (the other callers' form of the test).
    static bool TestConnection(const QString& Host, bool ProcessMessages, const QString& AcceptType,
                               int TimeoutSeconds, const TkxHTTPCancelEvent& OnCancel);

    // Each item of the list is a URL; afterwards each item holds its reply text (UTF-8 decoded;
    // empty on failure). Requests run in parallel, within the site limits, with a 5-second
    // time-out.
    static void GetTexts(TXStringList& List, bool UseCache);
    // Afterwards each item whose download brought bytes carries its stream (a TMemoryStreamW the
    // caller owns and frees) as its object; items that already carry one are left alone.
    static void GetStreams(TXStringList& List);
    // Afterwards each item whose query worked carries its Content-Length as its object (an
    // integer in the object slot); empty items and items with an object are skipped.
    static void GetContentLengths(TXStringList& List);

protected:
    void Execute() override;
    void DoTerminate() override;

private:
    enum class Mode { Text, Length, Download, Test };
    TkxHTTPThread(Mode mode, const QString& url, int timeoutSeconds, const QString& acceptType,
                  TThreadPriority priority, const QString& userName = {}, const QString& password = {});

    const Mode mode_;
    const QString url_;
    const QString acceptType_;
    TkxHTTP http_;
    QByteArray result_;
    std::unique_ptr<TMemoryStreamW> stream_;
    std::atomic<int> done_ {0};
};
