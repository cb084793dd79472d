/*
 * Keeps the library's root folders, stored in the settings, and feeds folder scans from a queue to
 * the scan thread. QueueFolderScan adds an entry; ProcessQueue runs at once for a lone entry on an
 * idle thread, otherwise from the timer that ticks between Start and Stop. It merges overlapping
 * entries, cancels a running scan that the next one would repeat, and hands one folder to
 * ScanFolder. The queue belongs to the window thread and needs no lock, while the requests held by
 * the scan thread are read here under that thread's lock.
 */
#include "library/scan/file_manager.h"

#include "foundation/files/wide_paths.h"
#include "foundation/system/settings_store.h"
#include "foundation/text/log.h"
#include "foundation/threads/list_thread.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/scan_info.h"

std::atomic<bool> gScanAbort {false};
TFileManager* gFileManager = nullptr;

namespace {
// Loading and saving share this name; with another one, lists already stored would no longer be
// found.
const QString kStartSection = QStringLiteral("Start Directories");
}  // namespace

TFileManager::TFileManager(win::HWND window)
    : window_(window), status_(std::make_unique<TScanInfoShort>(nullptr, false, true, QString()))
{
    gScanAbort = false;
    // The thread hands its items back as untyped pointers. ScanFolder and ScanFile add TScanInfo
    // objects, so the cast holds; an item of another type would break it.
    scanThread_ = TkxListThread::Create(true, false, TThreadPriority::tpLowest,
                                        [this](TkxListThread* thread, void* item, bool&) {
                                            RunScanRequest(*thread, static_cast<TScanInfo*>(item));
                                        });
    QObject::connect(&queueTimer_, &QTimer::timeout, [this] { onQueueTimer(); });
}

TFileManager::~TFileManager()
{
    // The flags go up before the thread is ended, so that a walk in progress stops at its next
    // check instead of reading the rest of its tree.
    gScanAbort = true;
    stopped_ = true;
    StopMonitors();
    if (!scanThread_)
        return;
    // Must come before Shutdown: the waiting requests are reachable only through the thread's
    // queue.
    freeWaitingRequests();
    TkxListThread::Shutdown(scanThread_);
}

void TFileManager::Start(TkxIniFile& settings)
{
    LoadStartDirectories(settings);
    queueTimer_.start(2000);
}

void TFileManager::Stop()
{
    queueTimer_.stop();
    stopped_ = true;
    gScanAbort = true;
    StopMonitors();
    // A stop that arrives while CancelScan waits for the thread leaves the shutdown to it.
    if (scanThread_ && !inCancel_) {
        freeWaitingRequests();
        TkxListThread::Shutdown(scanThread_);
    }
}

bool TFileManager::Aborted() const
{
    return gScanAbort.load() || stopped_.load();
}

void TFileManager::LoadStartDirectories(TkxIniFile& settings)
{
    settings.SetSection(kStartSection);
    startDirectories_.clear();
    const int count = settings.ReadIntegerValue(QStringLiteral("Count"), 0);
    for (int i = 0; i < count; ++i) {
        const QString folder = ExcludeTrailingSlashW(settings.ReadStringValue(QString::number(i), QString()));
        // Empty entries are skipped, so an index in the list can differ from the stored number:
        // with Count 3 and "1" empty, the folder stored as "2" gets index 1.
        if (!folder.isEmpty())
            startDirectories_.append(folder);
    }
}

void TFileManager::SaveStartDirectories(TkxIniFile& settings) const
{
    settings.SetSection(kStartSection);
    // Count limits what a later load reads. If the list shrinks from 5 folders to 3, values still
    // stored under "3" and "4" are ignored.
    settings.WriteIntegerValue(QStringLiteral("Count"), int(startDirectories_.size()));
    for (int i = 0; i < startDirectories_.size(); ++i)
        settings.WriteStringValue(QString::number(i), startDirectories_[i]);
}

int TFileManager::AddStartDirectory(const QString& folder)
{
    // Equality is tested before anything is removed, so a folder already listed keeps its position
    // and the list stays as it is.
    for (int i = 0; i < startDirectories_.size(); ++i) {
        if (SamePathW(startDirectories_[i], folder))
            return i;
    }
    // Runs backwards because removeAt moves the later entries down. Adding /m to [/m/a, /x, /m/b]
    // removes index 2, then 0, and leaves [/x, /m] with 1 returned.
    for (int i = int(startDirectories_.size()) - 1; i >= 0; --i) {
        if (IsPathInFolder(folder, startDirectories_[i]))
            startDirectories_.removeAt(i);
    }
    startDirectories_.append(folder);
    return int(startDirectories_.size()) - 1;
}

void TFileManager::DeleteStartDirectory(int index)
{
    if (index >= 0 && index < startDirectories_.size())
        startDirectories_.removeAt(index);
}

void TFileManager::ExchangeStartDirectories(int i, int j)
{
    if (i >= 0 && j >= 0 && i < startDirectories_.size() && j < startDirectories_.size())
        startDirectories_.swapItemsAt(i, j);
}

QString TFileManager::GetStartDirectory(int index) const
{
    // An index out of range gives an empty text. GetStartDirectoryOf relies on this when the
    // search returns -1.
    return index >= 0 && index < startDirectories_.size() ? startDirectories_[index] : QString();
}

int TFileManager::IndexOfStartDirectory(const QString& path, bool containing) const
{
    for (int i = 0; i < startDirectories_.size(); ++i) {
        const QString& folder = startDirectories_[i];
        if (folder.isEmpty())
            continue;
        // The two tests take their arguments in a fixed order: IsPathInFolder(folder, path) asks
        // whether path lies in folder, and swapping them would reverse the question.
        if (containing ? IsPathInFolder(folder, path) : SamePathW(folder, path))
            return i;
    }
    return -1;
}

QString TFileManager::GetStartDirectoryOf(const QString& path) const
{
    return GetStartDirectory(IndexOfStartDirectory(path, true));
}

QString TFileManager::FindStartDirectory(const QString& path) const
{
    return GetStartDirectoryOf(path);
}

bool TFileManager::IsInStartDirectory(const QString& path) const
{
    return IndexOfStartDirectory(path, true) >= 0;
}

void TFileManager::QueueFolderScan(const QString& folder, bool withSubfolders)
{
    if (IsQueued(folder, false))
        return;
    LogLine((withSubfolders ? QStringLiteral("FileManager, adding directory scan (with subdirectories): ")
                            : QStringLiteral("FileManager, adding directory scan (without subdirectories): "))
            + folder);
    queue_.push_back({folder, withSubfolders});
    // Size 1 means that nothing was queued before this folder. With older entries or a busy thread
    // it waits for the timer, which leaves time for overlapping folders to be merged.
    if (queue_.size() == 1 && !scanThreadBusy())
        ProcessQueue();
}

// The request being run does not count, so a folder that changes during its own scan can be queued
// again; ProcessQueue then restarts that scan.
bool TFileManager::IsQueued(const QString& path, bool alsoBelow)
{
    const auto matches = [&](const QString& folder) {
        return SamePathW(folder, path) || (alsoBelow && IsPathInFolder(folder, path));
    };
    for (const QueuedFolderEntry& entry : queue_) {
        if (matches(entry.folder))
            return true;
    }
    if (!scanThread_)
        return false;
    // Under the queue's lock: a request the thread takes may be freed as soon as it is done.
    TkxList& waiting = scanThread_->Lock();
    bool found = false;
    for (int i = 0; i < waiting.Count() && !found; ++i)
        found = matches(static_cast<TScanInfo*>(waiting.GetItem(i))->GetFolder());
    scanThread_->Unlock();
    return found;
}

void TFileManager::ProcessQueue()
{
    for (;;) {
        if (queue_.empty())
            return;
        const QueuedFolderEntry first = queue_.front();
        // Taken out before the comparison below, or the entry would match itself and be dropped as
        // merged.
        queue_.erase(queue_.begin());
        if (Aborted())
            return;
        bool merged = false;
        // Looks for one later entry that can stand for both. With [/m/a, /m with subfolders], /m/a
        // is dropped because /m will read it, and the next pass takes /m.
        for (QueuedFolderEntry& entry : queue_) {
            const bool entryCovers = (entry.withSubfolders && IsPathInFolder(entry.folder, first.folder))
                || SamePathW(entry.folder, first.folder);
            if (entryCovers) {
                merged = true;
                break;
            }
            if (first.withSubfolders && IsPathInFolder(first.folder, entry.folder)) {
                // The wider request takes the narrower one's place. [/m with subfolders, /x, /m/a]
                // becomes [/x, /m], so /x is scanned first. Further entries below /m are merged
                // when /m reaches the front. Each merge shortens the queue by one, so the loop
                // ends.
                entry = first;
                merged = true;
                break;
            }
        }
        if (merged)
            continue;
        // A running scan of the same folder, or of one below it, would be repeated by this
        // request, so it is ended first.
        const QString running = runningFolder();
        if (!running.isEmpty()
            && ((first.withSubfolders && IsPathInFolder(first.folder, running))
                || SamePathW(first.folder, running)))
            CancelScan();
        // A Stop during the cancel may have ended the thread; ScanFolder checks for that itself.
        // One folder is handed over per call, and the others wait for the next tick.
        ScanFolder(first.folder, first.withSubfolders, {}, queuedBeforeFile_);
        return;
    }
}

QString TFileManager::runningFolder() const
{
    if (!scanThread_)
        return QString();
    // The scan thread releases a request (under this lock) before its finished result goes to
    // whoever frees it, so the request read here is still alive.
    QString folder;
    scanThread_->Lock();
    if (const auto* running = static_cast<const TScanInfo*>(scanThread_->CurrentItem())) {
        // A text of our own, made while the request's is held: the request's is released on
        // the scan thread.
        const QString shared = running->GetFolder();
        folder = QString(shared.constData(), shared.size());
    }
    scanThread_->Unlock();
    return folder;
}

bool TFileManager::scanThreadBusy() const
{
    // The queue first: the thread takes an item off it and makes it the current one in one step,
    // so an empty queue seen first leaves the item in hand to be seen next. The other order could
    // miss an item taken between the two looks and call a working thread idle.
    return scanThread_ && (!scanThread_->IsEmpty() || scanThread_->CurrentItem() != nullptr);
}

QString TFileManager::QueuedFolder(int index) const
{
    // Unlike GetStartDirectory, at() throws std::out_of_range for a bad index.
    return queue_.at(index).folder;
}

bool TFileManager::QueuedWithSubfolders(int index) const
{
    return queue_.at(index).withSubfolders;
}

// The longer the queue, the shorter the pause: 51 entries give 100 ms, 50 give 500, 10 give 1000
// and none 2000.
int TFileManager::QueueTimerInterval() const
{
    const auto count = queue_.size();
    if (count > 50)
        return 100;
    if (count > 10)
        return 500;
    if (count > 0)
        return 1000;
    return 2000;
}

void TFileManager::onQueueTimer()
{
    if (!queue_.empty()) {
        ProcessQueue();
        // Measured after an entry was taken, so the pace follows what is left; emptying the queue
        // brings back 2000 ms. On a timer that Stop has ended, setInterval does not start it
        // again.
        queueTimer_.setInterval(QueueTimerInterval());
    }
}

void TFileManager::GuessStartDirectories()
{
    const TAlbumList& library = *gLibraryCompilation->Members;
    // Folders already listed are never replaced by a guess. Ten albums are still too few; the
    // eleventh allows one.
    if (!startDirectories_.isEmpty() || library.Count() <= 10)
        return;
    QStringList folders;
    for (int i = 0; i < library.Count(); ++i) {
        if (const TAlbum* album = library.GetAlbum(i))
            folders.append(album->Folder);
    }
    startDirectories_ = GuessStartFolders(folders);
}
