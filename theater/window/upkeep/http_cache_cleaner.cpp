/*
 * Keeps the cache folder below a size taken from the drive, using one long-lived item on an
 * idle-priority worker. Start queues that item once, and its loop wakes every pollMs to see
 * whether the period has passed. A due run works out the limit afresh and trims the folder. The
 * same closing test ends both the loop and a trim that is under way.
 */
#include "theater/window/upkeep/http_cache_cleaner.h"

#include "foundation/process/program_globals.h"
#include "foundation/system/system_services.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

struct TCacheFile {
    QString Path;
    std::int64_t Size;
    std::int64_t Written;  // ms since the epoch
};

}  // namespace

// A drive of 100,000,000,000 bytes gives 200,000,000; from 125 GiB upwards the fixed maximum
// applies.
std::int64_t HttpCacheLimit(std::int64_t driveBytes)
{
    return std::min(driveBytes / 500, kHttpCacheMaxBytes);
}

THttpCachePass TrimHttpCache(const QString& folder, std::int64_t limit, const std::function<bool()>& abort)
{
    THttpCachePass pass;
    std::vector<TCacheFile> files;
    QDirIterator it(folder, {QStringLiteral("*.hpc")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    while (it.hasNext()) {
        // When the listing is aborted, Files and TotalAfter are still 0, while TotalBefore holds
        // the sizes added so far.
        if (abort())
            return pass;
        const QFileInfo info(it.next());
        files.push_back({info.filePath(), info.size(), info.lastModified().toMSecsSinceEpoch()});
        pass.TotalBefore += info.size();
    }
    pass.Files = static_cast<int>(files.size());
    pass.TotalAfter = pass.TotalBefore;
    if (pass.TotalAfter <= limit)
        return pass;
    // Oldest first; files with the same write time keep the order of the listing.
    std::stable_sort(files.begin(), files.end(),
                     [](const TCacheFile& a, const TCacheFile& b) { return a.Written < b.Written; });
    for (const TCacheFile& file : files) {
        // A total equal to the limit is left alone above, but once deleting has begun it must fall
        // below the limit. With a limit of 100 and files of 30, 40 and 60, removing the 30 leaves
        // exactly 100, so the 40 goes too and 60 remains.
        if (pass.TotalAfter < limit || abort())
            break;
        if (QFile::remove(file.Path)) {
            pass.TotalAfter -= file.Size;
            ++pass.Deleted;
        }
    }
    return pass;
}

THttpCacheCleaner::THttpCacheCleaner(const QString& folder, std::function<std::int64_t()> driveBytes,
                                     int pollMs)
    : folder_(folder), driveBytes_(std::move(driveBytes)), pollMs_(pollMs)
{
    thCacheCleaner.Name = QStringLiteral("thCacheCleaner");
    thCacheCleaner.Priority = TThreadPriority::tpIdle;
    thCacheCleaner.CreateSuspended = false;
    thCacheCleaner.OnProcessItem = [this](TkxListThread* sender, void*, bool& ok) {
        ok = false;
        thCacheCleanerProcessItem(sender);
    };
}

THttpCacheCleaner::~THttpCacheCleaner()
{
    // The item's callback captures this and uses the folder and driveBytes_, so the worker must
    // have finished before the members are destroyed.
    thCacheCleaner.CancelAndWait(false);
    thCacheCleaner.FreeThread();
}

void THttpCacheCleaner::Start()
{
    if (std::exchange(started_, true))
        return;
    // The first run is half an hour after this call, however late the worker picks the item up.
    startMs_ = GetTimeMs();
    thCacheCleaner.GetThread()->Add(this, true);
}

void THttpCacheCleaner::thCacheCleanerProcessItem(TkxListThread* sender)
{
    // Asked before each file as well, so it must not block: a wait of 0 only polls the closing
    // event.
    const auto closing = [sender] { return sender->Cancelling() || gAppState.load() > 1 || WaitAppEvent(0); };
    try {
        std::uint32_t lastRun = startMs_;
        while (!closing()) {
            if (GetTimeMs() - lastRun > std::uint32_t(kPeriodMs)) {
                TrimHttpCache(folder_, HttpCacheLimit(driveBytes_()), closing);
                // Taken after the trim, so the next period counts from its end and a slow run is
                // not followed at once by another.
                lastRun = GetTimeMs();
            }
            if (WaitAppEvent(pollMs_))
                return;
        }
    } catch (const std::exception&) {
        // The cache then grows until the next start.
    }
}
