#pragma once

#include <QString>

#include <functional>

class TXStringList;

// Deleting, moving and copying files by UTF-16 path, and unique names for copies.
// Failures are results, never raised. Everything may be called from any thread; the progress
// callback runs on the caller's thread.

// Deletes a file (never a folder); with `missingIsOk` a missing file counts as deleted.
bool DeleteFileSafe(const QString& path, bool missingIsOk);

// Moves or renames a file or folder without ever replacing an existing target (the kernel
// makes the "target exists" test atomically). Between file systems the entry is copied whole
// and the source removed afterwards. False on failure.
bool MovePathW(const QString& from, const QString& to);
// The same; false as well for any error raised on the way.
bool MoveFileGuarded(const QString& from, const QString& to);

// Copies a file. With `skipSameSize` an existing target of the same size counts as copied;
// with `renameExisting` an existing target is first moved to MakeUniqueFileName(target) (a
// failed move fails the copy when `failIfExists` is set). With `failIfExists` an existing
// target is never overwritten. The target is written under a hidden name (as
// CopyFileWithProgress writes it) and then put in place, so a failed copy never leaves a
// half-written target.
bool CopyFileChecked(const QString& source, const QString& target, bool failIfExists, bool renameExisting,
                     bool skipSameSize);

// Progress of a copy: the two paths, the source's size and the bytes copied so far. Returning
// false cancels. An empty function lets the copy run.
using TCopyProgress
    = std::function<bool(const QString& source, const QString& target, qint64 total, qint64 copied)>;

// Copies in blocks of 262,144 bytes. A missing or empty source fails and leaves the target
// alone. An existing non-empty target is kept (success, nothing copied) unless `force` is set,
// or `replaceOlder` is set and the target was written earlier than the source (times compared
// with CompareWriteTimes, as CompareFiles compares them). `progress` hears (total, 0) before the first block, again after
// each block read, and (total, total) once after a complete copy; false cancels. The copy is
// written under a hidden name of ours in the target's folder (".<target name>~zp...",
// platform/files/side_files.h) and renamed over the target only when complete, so a failed or
// cancelled copy never destroys an existing target, and a partial copy a kill left behind is
// removed by the next copy to the same target. The target gets the source's last-write time
// (a creation time cannot be set here).
bool CopyFileWithProgress(const QString& source, const QString& target, bool replaceOlder, bool force,
                          const TCopyProgress& progress);

// For lists of the same count: for each index asks `progress` (source, target, 0, 0) first
// (false stops the list), makes the target's folder, then CopyFileWithProgress. Returns how many
// copies succeeded (0 when the counts differ).
int CopyFileList(const TXStringList& sources, const TXStringList& targets, bool replaceOlder, bool force,
                 const TCopyProgress& progress);

// Appends to `targets`, for each source, targetFolder joined with the last `folderLevels`
// folder names of the source (TrailingFolders, when above 0) and the source's file name; with
// `keepObjects` the source item's object goes along. Returns how many were appended.
int MapFileNames(const TXStringList& sources, TXStringList& targets, const QString& targetFolder,
                 int folderLevels, bool keepObjects);

// 0 when the file does not exist; otherwise the first n from 1 for which
// "<folder>/<base>(n).<ext>" does not exist, at most 1000.
int NextCopyNumber(const QString& path);

// The path itself when it does not exist; otherwise "<base>(n).<ext>" in the same folder, n
// counting from start + 1 ("song(3).mp3" counts on from 3: a base that ends in "(d)" or
// "(dd)" loses it). Stops at the first free name or at n = 1000.
QString MakeUniqueFileName(const QString& path, int start = 0);
