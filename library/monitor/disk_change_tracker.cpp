/*
 * Translates inotify records for a folder tree into disk action items and passes them to the
 * poster, which takes them over. WatchAll comes first: it fills the map from watch number to
 * folder path, and records of unknown watches are ignored. HandleRecords then works through each
 * buffer, pairing the two halves of a move by their cookie, while Idle settles an old name whose
 * partner did not come. Folders beyond the system's watch limit go on a list that is retried and
 * rescanned at intervals, and WaitMs tells how long the caller may sleep before either job is due.
 */
#include "library/monitor/disk_change_tracker.h"

#include "foundation/files/inotify_kernel.h"
#include "foundation/files/walked_folders.h"
#include "foundation/text/log.h"
#include "library/monitor/disk_action.h"
#include "platform/files/file_name_bytes.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>

namespace {

// The limit is the kernel's, shared by every monitor of the process: said once.
std::atomic<bool> gWatchLimitLogged {false};

// Serves two purposes: how long a write record after a rename is held back, and how long a listed
// file's own creation record counts as a repeat.
constexpr std::int64_t kSuppressionMs = 1000;

bool isFolderEntry(const QByteArray& parent, const dirent* entry)
{
    if (entry->d_type == DT_DIR)
        return true;
    // Some file systems leave the entry type unknown. The fallback uses lstat, so a symbolic link
    // to a folder does not count as a folder, in line with IN_DONT_FOLLOW.
    if (entry->d_type != DT_UNKNOWN)
        return false;
    struct stat info {};
    const QByteArray path = parent + '/' + entry->d_name;
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The paths of the folder's subfolders (folders true) or of its other entries.
QList<QByteArray> entries(const QByteArray& folder, bool folders)
{
    QList<QByteArray> result;
    DIR* dir = ::opendir(folder.constData());
    // A folder that is gone or unreadable yields an empty list, the same as an empty folder.
    if (!dir)
        return result;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (isFolderEntry(folder, entry) == folders)
            result.append(folder + '/' + entry->d_name);
    }
    ::closedir(dir);
    return result;
}

QList<QByteArray> subfolders(const QByteArray& folder)
{
    return entries(folder, true);
}

bool isInTree(const QByteArray& path, const QByteArray& folder)
{
    // The slash test keeps "/m/ab" out of the tree "/m/a". Equality is checked first, so a path
    // that starts with the folder is longer here and the index is in range.
    return path == folder || (path.startsWith(folder) && path.at(folder.size()) == '/');
}

bool existsAsFolder(const QByteArray& path)
{
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// The first half of a move, kept until the record with the same cookie arrives or another record
// or Idle shows that it will not.
struct TDiskChangeTracker::PendingMove {
    std::uint32_t cookie = 0;
    QByteArray path;
    bool isFolder = false;
    std::unique_ptr<TDiskActionData> item;
};

TDiskChangeTracker::TDiskChangeTracker(TInotifyKernel& kernel, const QByteArray& root, Poster post,
                                       int rescanIntervalMs)
    : kernel_(kernel), root_(root), post_(std::move(post)), rescanIntervalMs_(rescanIntervalMs)
{}

TDiskChangeTracker::~TDiskChangeTracker() = default;

std::uint32_t TDiskChangeTracker::WatchMask()
{
    // IN_CLOSE_WRITE reports a file once its writer closes it, not at each write. IN_ONLYDIR makes
    // the watch fail if the path is no longer a folder.
    return IN_CREATE | IN_DELETE | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR | IN_DONT_FOLLOW
        | IN_EXCL_UNLINK;
}

bool TDiskChangeTracker::WatchAll(std::int64_t nowMs)
{
    const int watch = WatchFolder(root_, nowMs);
    // Reaching the watch limit is not a failure: WatchFolder has put the root on the rescan list,
    // which covers the whole tree.
    if (watch < 0 && watch != -ENOSPC)
        return false;
    if (watch >= 0) {
        WalkedFolders walk;
        walk.EnterNative(root_);
        WatchTree(subfolders(root_), nowMs, std::move(walk));
    }
    return true;
}

void TDiskChangeTracker::HandleRecords(const char* buffer, long size, std::int64_t nowMs)
{
    long offset = 0;
    while (offset + long(sizeof(inotify_event)) <= size) {
        inotify_event header {};
        // The header is copied out because the buffer position need not be aligned for the struct.
        std::memcpy(&header, buffer + offset, sizeof header);
        const long nameStart = offset + long(sizeof header);
        if (nameStart + long(header.len) > size)
            break;
        // The kernel pads names with zero bytes, and `len` includes the padding; the path must end
        // at the first zero.
        const QByteArray name(buffer + nameStart, long(::strnlen(buffer + nameStart, header.len)));
        offset = nameStart + long(header.len);
        HandleRecord(header.wd, header.mask, header.cookie, name, nowMs);
    }
    RescanUnwatchedWhenDue(nowMs);
}

void TDiskChangeTracker::HandleRecord(int watch, std::uint32_t mask, std::uint32_t cookie,
                                      const QByteArray& name, std::int64_t nowMs)
{
    if (mask & IN_Q_OVERFLOW) {
        Overflow(nowMs);
        return;
    }
    // The kernel has dropped this watch, after RemoveWatch or because the folder went away.
    // Erasing is harmless if ForgetTree did it already.
    if (mask & IN_IGNORED) {
        watches_.erase(watch);
        return;
    }
    // Records still queued for a forgotten watch end here, as do those about the watched folder
    // itself, which carry no name.
    const auto found = watches_.find(watch);
    if (found == watches_.end() || name.isEmpty())
        return;
    const QByteArray path = found->second + '/' + name;
    const bool isFolder = mask & IN_ISDIR;
    // A file already reported from its new folder's listing: its own creation record, queued
    // while the listing ran, says nothing new. Any record of the path ends that.
    if (const auto listed = listedFiles_.find(path); listed != listedFiles_.end()) {
        const bool repeat = (mask & IN_CREATE) && nowMs - listed.value() <= kSuppressionMs;
        listedFiles_.erase(listed);
        if (repeat)
            return;
    }
    // This must come before FlushPending, which would turn the waiting old name into a removal.
    if ((mask & IN_MOVED_TO) && pending_ && pending_->cookie == cookie) {
        CompleteMove(path, nowMs);
        return;
    }
    // Any other record means the waiting old name went out of the tree; it never swallows
    // the record that came instead.
    FlushPending();
    if (mask & IN_MOVED_FROM) {
        StartMove(path, isFolder, cookie);
    } else if (mask & (IN_CREATE | IN_MOVED_TO)) {
        // The watches are set before the folder is reported and its files are listed, so a file
        // created meanwhile shows up in the listing, in a record, or in both; listedFiles_ catches
        // the double.
        const QList<QByteArray> watched = isFolder ? WatchTree({path}, nowMs) : QList<QByteArray>();
        Report(TDiskActionData::kNotifyAdded, path, isFolder, nowMs);
        // Files written into a new folder before its watch existed have no record of their
        // own: each is reported as its watch would have. A folder moved in brought its files
        // long before; the receiver's rescan of the folder finds them.
        if (mask & IN_CREATE)
            ReportFilesOf(watched, nowMs);
    } else if (mask & IN_DELETE) {
        // Dropping the watches and rescan entries below the path keeps a later folder of the same
        // name from meeting stale ones.
        if (isFolder)
            ForgetTree(path);
        Report(TDiskActionData::kNotifyRemoved, path, isFolder, nowMs);
    } else if (mask & IN_CLOSE_WRITE) {
        Report(TDiskActionData::kNotifyModified, path, isFolder, nowMs);
    }
}

void TDiskChangeTracker::Report(int notifyAction, const QByteArray& path, bool isFolder, std::int64_t nowMs)
{
    // -1 means nothing is held back. After a rename at 5000 ms, a write record of the new path at
    // 6000 is swallowed, one at 6001 is reported. Only one record is swallowed per rename.
    if (suppressedAtMs_ >= 0 && nowMs - suppressedAtMs_ > kSuppressionMs)
        suppressedAtMs_ = -1;
    if (suppressedAtMs_ >= 0 && notifyAction == TDiskActionData::kNotifyModified && path == suppressedPath_) {
        suppressedAtMs_ = -1;
        return;
    }
    // The record already tells file from folder, so a definite hint (2 folder, 1 file) spares a
    // look at the disk.
    if (TDiskActionData* item
        = TDiskActionData::FromNotify(notifyAction, DecodeFileNameBytes(path), isFolder ? 2 : 1))
        post_(item);
}

void TDiskChangeTracker::StartMove(const QByteArray& path, bool isFolder, std::uint32_t cookie)
{
    pending_ = std::make_unique<PendingMove>();
    pending_->cookie = cookie;
    pending_->path = path;
    pending_->isFolder = isFolder;
    // FromNotify rejects only new names and uninteresting modifications, so an old name yields an
    // item each time and FlushPending may use it unchecked.
    pending_->item.reset(TDiskActionData::FromNotify(TDiskActionData::kNotifyOldName,
                                                     DecodeFileNameBytes(path), isFolder ? 2 : 1));
}

void TDiskChangeTracker::CompleteMove(const QByteArray& newPath, std::int64_t nowMs)
{
    std::unique_ptr<PendingMove> move = std::move(pending_);
    // An inotify watch stays with the folder through a rename, so only the stored paths change.
    // This happens even if no item is posted.
    if (move->isFolder)
        RenameTree(move->path, newPath);
    if (TDiskActionData::CompleteRename(move->item.get(), TDiskActionData::kNotifyNewName,
                                        DecodeFileNameBytes(newPath))) {
        post_(move->item.release());
        suppressedPath_ = newPath;
        suppressedAtMs_ = nowMs;
    }
}

void TDiskChangeTracker::FlushPending()
{
    if (!pending_)
        return;
    std::unique_ptr<PendingMove> move = std::move(pending_);
    // The folder left the tree but its watches would go on reporting, under paths that no longer
    // hold.
    if (move->isFolder)
        ForgetTree(move->path);
    move->item->ActionCode = TDiskActionData::kRemoved;
    post_(move->item.release());
}

void TDiskChangeTracker::Overflow(std::int64_t nowMs)
{
    LogLine(QStringLiteral("Disk monitor: event queue overflow, rescanning: ") + DecodeFileNameBytes(root_));
    // The partner of a waiting old name may be among the lost records, so it is settled as a
    // removal first.
    FlushPending();
    // Moves lost in the overflow may have left watches on folders outside the tree or under
    // old paths: every watch is made again from what the tree holds now.
    for (const auto& [watch, folder] : watches_)
        kernel_.RemoveWatch(watch);
    watches_.clear();
    unwatched_.clear();
    WatchAll(nowMs);
    PostRescan(root_);
}

int TDiskChangeTracker::WatchFolder(const QByteArray& folder, std::int64_t nowMs)
{
    // A negative result is an error number. Only the watch limit puts the folder on the rescan
    // list; for other errors, such as a folder that has vanished, nothing is kept.
    const int watch = kernel_.AddWatch(folder, WatchMask());
    if (watch >= 0)
        watches_[watch] = folder;
    else if (watch == -ENOSPC)
        NoteUnwatched(folder, nowMs);
    return watch;
}

QList<QByteArray> TDiskChangeTracker::WatchTree(QList<QByteArray> folders, std::int64_t nowMs,
                                                WalkedFolders walk)
{
    QList<QByteArray> watched;
    while (!folders.isEmpty()) {
        const QByteArray next = folders.takeLast();
        if (!walk.EnterNative(next))
            continue;
        // An unwatched folder's rescan covers the folders below it.
        if (WatchFolder(next, nowMs) >= 0) {
            watched.append(next);
            // Subfolders are listed after the watch is set; the other way round, one created in
            // between would be missed.
            folders.append(subfolders(next));
        }
    }
    return watched;
}

void TDiskChangeTracker::ReportFilesOf(const QList<QByteArray>& folders, std::int64_t nowMs)
{
    // Entries older than the suppression time can no longer mark a repeat, so they are cleared
    // before new ones are added.
    for (auto it = listedFiles_.begin(); it != listedFiles_.end();)
        it = nowMs - it.value() > kSuppressionMs ? listedFiles_.erase(it) : std::next(it);
    for (const QByteArray& folder : folders) {
        for (const QByteArray& file : entries(folder, false)) {
            // A subfolder made before its parent's watch is listed again by its own record.
            if (listedFiles_.contains(file))
                continue;
            listedFiles_.insert(file, nowMs);
            Report(TDiskActionData::kNotifyAdded, file, false, nowMs);
        }
    }
}

void TDiskChangeTracker::ForgetTree(const QByteArray& folder)
{
    for (auto it = watches_.begin(); it != watches_.end();) {
        if (isInTree(it->second, folder)) {
            // The kernel's watch is released before the entry that holds its number goes.
            kernel_.RemoveWatch(it->first);
            it = watches_.erase(it);
        } else {
            ++it;
        }
    }
    unwatched_.removeIf([&](const QByteArray& path) { return isInTree(path, folder); });
}

void TDiskChangeTracker::RenameTree(const QByteArray& oldFolder, const QByteArray& newFolder)
{
    const auto rename = [&](QByteArray& path) {
        // With "/m/a" renamed to "/m/b", "/m/a/x" keeps its tail "/x" and becomes "/m/b/x"; the
        // folder itself has an empty tail.
        if (isInTree(path, oldFolder))
            path = newFolder + path.mid(oldFolder.size());
    };
    for (auto& entry : watches_)
        rename(entry.second);
    for (QByteArray& path : unwatched_)
        rename(path);
}

void TDiskChangeTracker::ForgetWatchLimitLogged()
{
    gWatchLimitLogged = false;
}

void TDiskChangeTracker::NoteUnwatched(const QByteArray& folder, std::int64_t nowMs)
{
    if (unwatched_.contains(folder))
        return;
    // Only the first folder on an empty list starts the clock; later ones join the running
    // interval and do not push the rescan back.
    if (unwatched_.isEmpty())
        nextRescanMs_ = nowMs + rescanIntervalMs_;
    unwatched_.append(folder);
    // The exchange lets a single thread write the message even if several monitors hit the limit
    // at once.
    if (!gWatchLimitLogged.exchange(true))
        LogError(
            QStringLiteral("Disk monitor: the system's limit of watched folders is reached; folders that "
                           "cannot be watched are rescanned every %1 s, the first: %2")
                .arg(rescanIntervalMs_ / 1000)
                .arg(DecodeFileNameBytes(folder)));
}

void TDiskChangeTracker::RescanUnwatchedWhenDue(std::int64_t nowMs)
{
    if (unwatched_.isEmpty() || nowMs < nextRescanMs_)
        return;
    // The list is emptied first because WatchTree puts a folder back on it when the limit still
    // holds.
    const QList<QByteArray> folders = std::exchange(unwatched_, {});
    for (const QByteArray& folder : folders) {
        if (!existsAsFolder(folder))
            continue;
        // Watching comes before the rescan request, so changes made during the scan are recorded
        // if the watch now succeeds.
        WatchTree({folder}, nowMs);
        PostRescan(folder);
    }
    nextRescanMs_ = nowMs + rescanIntervalMs_;
}

void TDiskChangeTracker::PostRescan(const QByteArray& folder)
{
    // An added folder is what the window answers with a scan of that folder.
    post_(new TDiskActionData(TDiskActionData::kAdded, 2, DecodeFileNameBytes(folder)));
}

void TDiskChangeTracker::Idle(std::int64_t nowMs)
{
    // No partner came while the caller waited, so the old name is reported as removed.
    FlushPending();
    RescanUnwatchedWhenDue(nowMs);
}

int TDiskChangeTracker::WaitMs(std::int64_t nowMs) const
{
    // -1 means nothing is due and the caller may wait without limit. With no pending move, a
    // rescan due at 10000 ms and a clock at 9000 give 1000; an overdue rescan gives 0. With both,
    // the shorter wait wins.
    int wait = pending_ ? kPairWaitMs : -1;
    if (!unwatched_.isEmpty()) {
        const int untilRescan = int(std::max<std::int64_t>(0, nextRescanMs_ - nowMs));
        wait = wait < 0 ? untilRescan : std::min(wait, untilRescan);
    }
    return wait;
}
