#pragma once

#include "foundation/files/walked_folders.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

class TDiskActionData;
class TInotifyKernel;

// The disk monitor's view of one watched tree on inotify: one watch per folder below the start
// folder, and the translation of the kernel's event records into disk actions:
// - a folder made after the watch started is watched at once (with what it already holds) and
//   reported added only then, so the window's rescan of it finds the files written before its
//   watch existed; those files are also reported added one by one, as their watch would have
//   (a later creation record of one of them, queued meanwhile, is not reported again);
// - the two halves of a rename are paired by their cookie; an old name that no new name
//   follows (a move out of the tree, to the trash say) is reported removed, and the record
//   that came instead is handled as itself; a new name without an old one (a move in from
//   outside) is reported added; a renamed folder's watches take its new path;
// - a queue overflow is answered by a rescan of the start folder (an added-folder action for
//   it) after every folder has been watched again;
// - folders the kernel's watch limit keeps unwatched are reported once in the log, rescanned
//   (an added-folder action each) every rescan interval, and watched when the limit allows.
// Names keep their bytes exactly (file_name_bytes.h). Used by one thread.
class TDiskChangeTracker {
public:
    // Receives each action; the receiver owns it.
    using Poster = std::function<void(TDiskActionData*)>;

    TDiskChangeTracker(TInotifyKernel& kernel, const QByteArray& root, Poster post, int rescanIntervalMs);
    ~TDiskChangeTracker();
    TDiskChangeTracker(const TDiskChangeTracker&) = delete;
    TDiskChangeTracker& operator=(const TDiskChangeTracker&) = delete;

    // Watches every folder of the tree. False when the start folder cannot be watched for any
    // reason but the watch limit.
    bool WatchAll(std::int64_t nowMs);
    // Handles one buffer of event records read at nowMs.
    void HandleRecords(const char* buffer, long size, std::int64_t nowMs);
    // Nothing came within WaitMs: a waiting old name is reported removed; a due rescan runs.
    void Idle(std::int64_t nowMs);
    // How long the next wait for records may last (-1: no limit).
    int WaitMs(std::int64_t nowMs) const;

    // The event mask of every watch.
    static std::uint32_t WatchMask();
    // How long an old name waits for its new name once no record follows it.
    static constexpr int kPairWaitMs = 50;
    // The watch limit is the kernel's, so the log tells it once per process; after this call the
    // next tracker that meets it tells it again (for a process that runs independent parts one
    // after another, a test program).
    static void ForgetWatchLimitLogged();

private:
    struct PendingMove;

    void HandleRecord(int watch, std::uint32_t mask, std::uint32_t cookie, const QByteArray& name,
                      std::int64_t nowMs);
    void Report(int notifyAction, const QByteArray& path, bool isFolder, std::int64_t nowMs);
    void StartMove(const QByteArray& path, bool isFolder, std::uint32_t cookie);
    void CompleteMove(const QByteArray& newPath, std::int64_t nowMs);
    void FlushPending();
    void Overflow(std::int64_t nowMs);
    // The watch of one folder (registered), or -errno.
    int WatchFolder(const QByteArray& folder, std::int64_t nowMs);
    // Watches the folders and everything below them, each folder once whatever the paths that
    // lead to it (a bind mount can show a folder again below itself); `walk` holds the folders
    // already entered. The folders it watched.
    QList<QByteArray> WatchTree(QList<QByteArray> folders, std::int64_t nowMs, WalkedFolders walk = {});
    // Reports the files in the folders (not below them) added, each path once a second.
    void ReportFilesOf(const QList<QByteArray>& folders, std::int64_t nowMs);
    void ForgetTree(const QByteArray& folder);
    void RenameTree(const QByteArray& oldFolder, const QByteArray& newFolder);
    void NoteUnwatched(const QByteArray& folder, std::int64_t nowMs);
    void RescanUnwatchedWhenDue(std::int64_t nowMs);
    void PostRescan(const QByteArray& folder);

    TInotifyKernel& kernel_;
    QByteArray root_;
    Poster post_;
    int rescanIntervalMs_;
    std::unordered_map<int, QByteArray> watches_;
    QList<QByteArray> unwatched_;
    std::int64_t nextRescanMs_ = 0;
    std::unique_ptr<PendingMove> pending_;
    // One "modified" record of a renamed file's new name, within a second of the rename.
    QByteArray suppressedPath_;
    std::int64_t suppressedAtMs_ = -1;
    // The files reported from a new folder's listing, and when: their creation record within a
    // second is not reported again.
    QHash<QByteArray, std::int64_t> listedFiles_;
};
