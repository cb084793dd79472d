#pragma once

// TScrobbleWorker: the theater's side of scrobbling. Played songs (one submission line each,
// from the chart manager's counted-play callback) join the backlog, which the window thread
// owns and keeps in "LastFMCache.txt", and are queued to one background worker that submits
// them through the scrobbler client one by one: after a failure it pauses level x 10 seconds
// (the level grows by one per failure up to 12; a success takes one off and brings it down
// to 3 at once when it was higher), and it never submits more than once every two seconds. Every pause runs on the
// replaceable clock and ends at once when the worker is stopped.
//
// The worker reports through the host's result post (kind 3 of the result message): nothing
// (the page refreshes), a server response, a line it submitted or a line it dropped as
// malformed. The window thread hands each result back to ScrobblerResult, which removes a
// submitted or dropped line from the backlog and sets the status text.

#include "foundation/threads/list_thread.h"
#include "platform/win/win_types.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

class TScrobbler;

// The kind of the result message the worker posts.
inline constexpr win::WPARAM kScrobblerResult = 3;

struct TScrobbleResult {
    enum Kind {
        Refresh,  // the page shows the worker's state again
        Response,  // Text is the server's last response line
        Submitted,  // Text is the line the service took
        Malformed,  // Text is a line dropped as malformed
    };
    Kind What = Refresh;
    QString Text;
};

class TScrobbleHost {
public:
    virtual ~TScrobbleHost() = default;
    // gAppState above 1 (any thread).
    virtual bool Closing() const = 0;
    // Playback goes to an external player and "Don't send songs to last.fm while active" is
    // checked (window thread).
    virtual bool ExternalPlayerKeepsSongs() const = 0;
    // Posts the result to the window as kind kScrobblerResult (worker thread); the window hands
    // it to ScrobblerResult. A refused post frees it.
    virtual void PostScrobblerResult(std::unique_ptr<TScrobbleResult> result) = 0;
    // The scrobbler page shows the worker's state again (tabScrobblerShow; window thread).
    virtual void RefreshScrobblerPage() = 0;
};

class TScrobbleWorker {
public:
    static constexpr int kQueuedAtStart = 200;
    static constexpr int kMaxLevel = 12;
    static constexpr int kLevelAfterSuccess = 3;
    static constexpr int kLevelStepMs = 10000;
    static constexpr int kSubmitGapMs = 2000;

    // The client stays the caller's and must outlive the worker; backlogFile is the full path
    // of "LastFMCache.txt" in the data folder.
    TScrobbleWorker(TScrobbler& client, TScrobbleHost& host, QString backlogFile);
    // Stops the worker (Stop) when that has not been done.
    ~TScrobbleWorker();
    TScrobbleWorker(const TScrobbleWorker&) = delete;
    TScrobbleWorker& operator=(const TScrobbleWorker&) = delete;

    // The delayed start-up: reads the backlog file (a missing or unreadable file gives an
    // empty backlog) and queues its first 200 lines; the rest wait for a later start.
    void LoadBacklog();
    // The counted-play callback: unless the client leaves scrobbling to the service's own
    // player or the external player keeps the songs, the line joins the backlog and the queue.
    // Always true.
    bool QueueScrobble(const QString& line);
    // The worker's result on the window thread (nothing while closing), then the page refresh.
    void ScrobblerResult(std::unique_ptr<TScrobbleResult> result);
    // The window's destruction: stops the client, ends the worker's pause at once, waits for
    // the worker, then writes the backlog whole (errors ignored) - once it was read or a line
    // joined it: a worker that has neither leaves the file's plays as they were.
    void Stop();

    const QStringList& Backlog() const { return backlog_; }
    // "Songs queued": the lines waiting plus the one in hand.
    int QueuedCount();
    // The clock time the worker's current pause ends, 0 when it is not pausing (any thread).
    std::int64_t PauseEnds() const { return pauseEnds_.load(); }

private:
    void thScrobblerProcessItem(TkxListThread* sender, void* item, bool& ok);
    void process(const QString& line);
    // Waits on the clock; true when the worker was stopped first.
    bool pause(int milliseconds);
    void post(TScrobbleResult::Kind what, const QString& text = {});
    void saveBacklog() const;

    TScrobbler& client_;
    TScrobbleHost& host_;
    const QString backlogFile_;
    QStringList backlog_;
    bool backlogKnown_ = false;  // read from the file, or a line joined it
    TkxListThreadIF thScrobbler_;
    std::atomic<bool> busy_ {false};
    std::atomic<bool> stopped_ {false};
    std::atomic<std::int64_t> pauseEnds_ {0};
    std::mutex pauseMutex_;
    std::condition_variable pauseEnded_;
};
