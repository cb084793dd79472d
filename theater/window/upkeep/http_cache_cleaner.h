#pragma once

// The background trimming of the HTTP cache: every 30 minutes (the first time 30 minutes after
// it starts) the "*.hpc" files of the HTTP cache folder are added up, and when they take more
// than the limit the oldest files (by last write) are deleted until they take less. The limit is
// a five-hundredth of the drive that holds the picture store, at most 256 MiB.
//
// The worker (thCacheCleaner, idle priority) handles one item that lasts until the program
// closes: between runs it waits 10 s at a time on the program's closing event, and it stops at
// once when that is signalled or the worker is cancelled. It touches nothing but the cache
// folder's files; the HTTP cache may write new ones meanwhile. A file that cannot be deleted is
// skipped for that run.

#include "foundation/threads/list_thread.h"

#include <QString>

#include <cstdint>
#include <functional>

inline constexpr std::int64_t kHttpCacheMaxBytes = 256LL * 1024 * 1024;

// min(driveBytes / 500, 256 MiB).
std::int64_t HttpCacheLimit(std::int64_t driveBytes);

struct THttpCachePass {
    int Files = 0;  // "*.hpc" files found
    int Deleted = 0;
    std::int64_t TotalBefore = 0;
    std::int64_t TotalAfter = 0;  // what the found files that were not deleted take
};

// One run over the folder (its own files only, no subfolders). `abort` is asked before each
// file of the listing and of the deletion; an aborted run deletes nothing more.
THttpCachePass TrimHttpCache(const QString& folder, std::int64_t limit, const std::function<bool()>& abort);

class THttpCacheCleaner {
public:
    static constexpr int kPeriodMs = 1'800'000;
    static constexpr int kPollMs = 10'000;

    // `driveBytes` answers the size of the drive the limit is taken from (it runs on the worker
    // thread); pollMs is how long one wait on the closing event lasts.
    THttpCacheCleaner(const QString& folder, std::function<std::int64_t()> driveBytes, int pollMs = kPollMs);
    // Cancels the worker and waits for it (the wait on the closing event lasts up to pollMs).
    ~THttpCacheCleaner();
    THttpCacheCleaner(const THttpCacheCleaner&) = delete;
    THttpCacheCleaner& operator=(const THttpCacheCleaner&) = delete;

    // Queues the one item (the window's first show), which counts its half hour from now; later
    // calls do nothing. Main thread.
    void Start();

    TkxListThreadIF thCacheCleaner;

private:
    void thCacheCleanerProcessItem(TkxListThread* sender);

    QString folder_;
    std::function<std::int64_t()> driveBytes_;
    int pollMs_;
    bool started_ = false;
    std::uint32_t startMs_ = 0;  // written before the item is queued, read by the worker
};
