#include "foundation/files/file_copy.h"
#include "platform/files/file_name_bytes.h"

#include "foundation/files/file_handles.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/text/string_list.h"
#include "platform/files/side_files.h"

#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kCopyBlock = 262144;

QByteArray encoded(const QString& path)
{
    return EncodeFileNameBytes(path);
}

// Closes a descriptor when the scope ends.
struct FdCloser {
    int fd;
    ~FdCloser()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// A new file next to `target` for its partial copy, hidden (listings and scans skip it) and
// named after the target (platform/files/side_files.h), so that a copy a kill interrupted is
// removed by the next copy to the same target. Default permissions. Returns the descriptor,
// held until closed, and the file's path.
int createTempNear(const QString& target, QByteArray& tempPath)
{
    return CreateSideFile(encoded(target), SideFileKind::PartialCopy, 0666, tempPath);
}

bool writeAll(int fd, const char* data, qint64 count)
{
    while (count > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(count));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        count -= n;
    }
    return true;
}

enum class Place { Replace, NoReplace };

// Puts a finished temporary file at `target`: renamed over it, or linked only when the name
// is free (the kernel decides, so a file appearing meanwhile is never overwritten).
bool placeFile(const QByteArray& tempPath, const QString& target, Place place)
{
    if (place == Place::Replace)
        return ::rename(tempPath.constData(), encoded(target).constData()) == 0;
    if (::renameat2(AT_FDCWD, tempPath.constData(), AT_FDCWD, encoded(target).constData(), RENAME_NOREPLACE)
        == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(tempPath.constData(), encoded(target).constData()) != 0)
        return false;
    ::unlink(tempPath.constData());
    return true;
}

// Copies the open source into a temporary file next to the target and places it there.
// Calls `progress` after each block (and, when given, before the first); a false answer, a
// short read or write cancels and removes the temporary file.
bool copyOpenFile(int sourceFd, const struct stat& sourceStat, const QString& source, const QString& target,
                  Place place, const TCopyProgress& progress)
{
    const qint64 total = sourceStat.st_size;
    if (progress && !progress(source, target, total, 0))
        return false;
    QByteArray tempPath;
    const int tempFd = createTempNear(target, tempPath);
    if (tempFd < 0)
        return false;
    bool ok = true;
    // The copy stays open (and so held) until it is in place or removed.
    FdCloser closer {tempFd};
    {
        const auto buffer = std::make_unique_for_overwrite<char[]>(kCopyBlock);
        qint64 copied = 0;
        for (;;) {
            const ssize_t n = ::read(sourceFd, buffer.get(), kCopyBlock);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
            if (progress && !progress(source, target, total, copied + n)) {
                ok = false;
                break;
            }
            if (!writeAll(tempFd, buffer.get(), n)) {
                ok = false;
                break;
            }
            copied += n;
        }
        // A source that changed size underneath is an incomplete copy.
        ok = ok && copied == total;
        if (ok) {
            // A replaced target keeps its permissions.
            struct stat targetStat {};
            const bool targetExists = ::stat(encoded(target).constData(), &targetStat) == 0;
            if (place == Place::Replace && targetExists)
                ::fchmod(tempFd, targetStat.st_mode & 07777);
            const struct timespec times[2] = {{0, UTIME_OMIT}, sourceStat.st_mtim};
            ::futimens(tempFd, times);
            // An existing target is only replaced by bytes that are on the disk, so a crash
            // right after the rename cannot leave an empty file in its place. New files (most
            // of a copy to a player) skip the wait.
            if (place == Place::Replace && targetExists)
                ok = ::fsync(tempFd) == 0 || errno == EINVAL;
        }
    }
    ok = ok && placeFile(tempPath, target, place);
    if (!ok)
        ::unlink(tempPath.constData());
    return ok;
}

bool copyFileWhole(const QString& source, const QString& target, Place place)
{
    const int fd = OpenFileW(source, fmOpenRead | fmShareDenyWrite);
    if (fd < 0)
        return false;
    FdCloser closer {fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    return copyOpenFile(fd, st, source, target, place, TCopyProgress());
}

// Moves between file systems: a file is copied (never over an existing target) and the
// source removed; a folder is copied whole into a target that must not exist yet.
bool moveAcrossVolumes(const QString& from, const QString& to)
{
    struct stat st {};
    if (::lstat(encoded(from).constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode)) {
        if (!copyFileWhole(from, to, Place::NoReplace))
            return false;
        return ::unlink(encoded(from).constData()) == 0;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path source(encoded(from).toStdString());
    const fs::path target(encoded(to).toStdString());
    if (fs::exists(target, ec))
        return false;
    fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        fs::remove_all(target, ec);
        return false;
    }
    fs::remove_all(source, ec);
    return !ec;
}

QString copyName(const QString& folder, const QString& base, int n, const QString& ext)
{
    // Without an extension no dot follows the number (a name ending in a dot names the same
    // file on the system these names come from).
    const QString name = base + QLatin1Char('(') + QString::number(n) + QLatin1Char(')')
        + (ext.isEmpty() ? QString() : QLatin1Char('.') + ext);
    return JoinPath(folder, name);
}

}  // namespace

bool DeleteFileSafe(const QString& path, bool missingIsOk)
{
    if (path.isEmpty())
        return false;
    if (DirectoryExistsW(path))
        return false;
    if (::unlink(encoded(path).constData()) == 0)
        return true;
    return missingIsOk && errno == ENOENT;
}

bool MovePathW(const QString& from, const QString& to)
{
    if (from.isEmpty() || to.isEmpty())
        return false;
    const QByteArray source = encoded(from);
    const QByteArray target = encoded(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    switch (errno) {
    case EXDEV:
        return moveAcrossVolumes(from, to);
    case EINVAL:
    case ENOSYS: {
        // A file system without the no-replace rename: a hard link fails on an existing
        // target just as atomically. Folders cannot be linked; they get a checked rename.
        if (!DirectoryExistsW(from)) {
            if (::link(source.constData(), target.constData()) != 0)
                return errno == EXDEV && moveAcrossVolumes(from, to);
            return ::unlink(source.constData()) == 0;
        }
        return !EntryExistsW(to) && ::rename(source.constData(), target.constData()) == 0;
    }
    default:
        return false;
    }
}

bool MoveFileGuarded(const QString& from, const QString& to)
{
    try {
        return MovePathW(from, to);
    } catch (const std::exception&) {
        return false;
    }
}

bool CopyFileChecked(const QString& source, const QString& target, bool failIfExists, bool renameExisting,
                     bool skipSameSize)
{
    try {
        if (!FileExistsW(source) || target.isEmpty())
            return false;
        if (skipSameSize && FileExistsW(target) && GetFileSize64(target) == GetFileSize64(source))
            return true;
        if (renameExisting && EntryExistsW(target)) {
            if (!MovePathW(target, MakeUniqueFileName(target)) && failIfExists)
                return false;
        }
        return copyFileWhole(source, target, failIfExists ? Place::NoReplace : Place::Replace);
    } catch (const std::exception&) {
        return false;
    }
}

bool CopyFileWithProgress(const QString& source, const QString& target, bool replaceOlder, bool force,
                          const TCopyProgress& progress)
{
    if (target.isEmpty())
        return false;
    const int fd = OpenFileW(source, fmOpenRead | fmShareDenyWrite);
    if (fd < 0)
        return false;
    FdCloser closer {fd};
    struct stat sourceStat {};
    if (::fstat(fd, &sourceStat) != 0 || sourceStat.st_size == 0)
        return false;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    struct stat targetStat {};
    if (::stat(encoded(target).constData(), &targetStat) == 0) {
        if (S_ISDIR(targetStat.st_mode))
            return false;
        TFileTime created;
        TFileTime accessed;
        TFileTime sourceWritten;
        TFileTime targetWritten;
        if (targetStat.st_size > 0 && !force && GetFileTimesW(target, created, accessed, targetWritten)
            && GetFileTimesW(source, created, accessed, sourceWritten)) {
            if (!replaceOlder || CompareWriteTimes(targetWritten, sourceWritten) >= 0)
                return true;
        }
    }
    if (!copyOpenFile(fd, sourceStat, source, target, Place::Replace, progress))
        return false;
    if (progress)
        progress(source, target, sourceStat.st_size, sourceStat.st_size);
    return true;
}

int CopyFileList(const TXStringList& sources, const TXStringList& targets, bool replaceOlder, bool force,
                 const TCopyProgress& progress)
{
    if (sources.Count() != targets.Count())
        return 0;
    int copied = 0;
    try {
        for (int i = 0; i < sources.Count(); ++i) {
            const QString source = sources.Get(i);
            const QString target = targets.Get(i);
            if (progress && !progress(source, target, 0, 0))
                break;
            EnsureFolderOf(target, false);
            if (CopyFileWithProgress(source, target, replaceOlder, force, progress))
                ++copied;
        }
    } catch (const std::exception&) {
        // An error ends the list; what was copied so far counts.
    }
    return copied;
}

int MapFileNames(const TXStringList& sources, TXStringList& targets, const QString& targetFolder,
                 int folderLevels, bool keepObjects)
{
    int added = 0;
    for (int i = 0; i < sources.Count(); ++i) {
        const QString source = sources.Get(i);
        QString target = targetFolder;
        if (folderLevels > 0)
            target = JoinPath(target, TrailingFolders(source, folderLevels));
        target = JoinPath(target, ExtractFileNameW(source));
        if (keepObjects)
            targets.AddObject(target, sources.GetObject(i));
        else
            targets.Add(target);
        ++added;
    }
    return added;
}

int NextCopyNumber(const QString& path)
{
    if (!FileExistsW(path))
        return 0;
    const QString folder = ExtractFileDirW(path);
    const QString base = ExtractBaseNameW(path);
    const QString ext = ExtractFileExtW(path);
    int n = 1;
    while (n < 1000 && EntryExistsW(copyName(folder, base, n, ext)))
        ++n;
    return n;
}

QString MakeUniqueFileName(const QString& path, int start)
{
    if (!EntryExistsW(path))
        return path;
    const QString folder = ExtractFileDirW(path);
    QString base = ExtractBaseNameW(path);
    const QString ext = ExtractFileExtW(path);
    // "song(3)" counts on from 3.
    if (base.endsWith(QLatin1Char(')'))) {
        const qsizetype open = base.lastIndexOf(QLatin1Char('('));
        const qsizetype digits = base.size() - open - 2;
        if (open >= 0 && (digits == 1 || digits == 2)) {
            bool isNumber = true;
            for (qsizetype i = open + 1; i < base.size() - 1; ++i)
                isNumber = isNumber && base[i] >= QLatin1Char('0') && base[i] <= QLatin1Char('9');
            if (isNumber) {
                start = base.mid(open + 1, digits).toInt();
                base.truncate(open);
            }
        }
    }
    int n = start + 1;
    QString candidate = copyName(folder, base, n, ext);
    while (n < 1000 && EntryExistsW(candidate))
        candidate = copyName(folder, base, ++n, ext);
    return candidate;
}
