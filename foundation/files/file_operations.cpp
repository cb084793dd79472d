/*
 * Answers questions about paths, converts file times and makes folder trees, reporting failure
 * through the result. The kind and size tests rest on statPath, which follows links, while
 * EntryExistsW looks at the link itself. File times are plain integers counted from 1601, so they
 * can be compared and subtracted directly. The two picture drive functions share one cache under a
 * mutex, the only state kept between calls. For folders, EnsureFolderOf picks the target,
 * EnsureFolderTree climbs to its parents and ForceDirectoriesW does the making.
 */
#include "foundation/files/file_operations.h"
#include "platform/files/file_name_bytes.h"

#include "foundation/files/wide_paths.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <mutex>

#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr quint64 kUnixEpochAsFileTime = 116444736000000000ULL;

// A link whose target is gone counts as missing here, because stat follows it.
bool statPath(const QString& path, struct stat& st)
{
    return !path.isEmpty() && ::stat(EncodeFileNameBytes(path).constData(), &st) == 0;
}

TFileTime fileTimeOf(const struct statx_timestamp& ts)
{
    // Seconds and nanoseconds both become 100-ns ticks: one second after 1970 gives
    // 116444736010000000. Times before 1601 are held at 0, since the unsigned result would
    // otherwise wrap to a huge value.
    const qint64 ticks = qint64(ts.tv_sec) * 10000000 + ts.tv_nsec / 100;
    return ticks < -qint64(kUnixEpochAsFileTime) ? 0 : TFileTime(ticks + qint64(kUnixEpochAsFileTime));
}

// The root (or no path at all): what the short drive roots were on the system these rules
// come from. It always exists and is never made or removed.
bool isRoot(const QString& path)
{
    return path.isEmpty() || path == QStringLiteral("/");
}

bool makeFolder(const QString& path)
{
    if (::mkdir(EncodeFileNameBytes(path).constData(), 0777) == 0)
        return true;
    // Another thread or process may have made the folder since the caller looked, which is as good
    // as making it here. A file of the same name also gives EEXIST, hence the second test.
    return errno == EEXIST && DirectoryExistsW(path);
}

// The picture drive cache, shared by the window thread (painting) and the HTTP cache cleaner.
struct ImagesDriveCache {
    // Guards all the fields below; refreshImagesDrive holds it through the measuring, so a second
    // caller waits and then finds fresh values.
    std::mutex mutex;
    qint64 freeBytes = 0;
    qint64 totalBytes = 0;
    QString folder;
    // Invalid until first started, which forces a reading on the first call.
    QElapsedTimer lastReading;
};

ImagesDriveCache& imagesDriveCache()
{
    static ImagesDriveCache cache;
    return cache;
}

void refreshImagesDrive(const QString& imagesDir, qint64& freeBytes, qint64& totalBytes)
{
    ImagesDriveCache& cache = imagesDriveCache();
    std::lock_guard lock(cache.mutex);
    if (!cache.lastReading.isValid() || cache.lastReading.elapsed() >= 2000 || cache.folder != imagesDir) {
        // Timer and folder are set before the measuring, so a failed attempt also waits 2 seconds
        // before it is repeated for the same folder.
        cache.lastReading.start();
        cache.folder = imagesDir;
        qint64 f = 0;
        qint64 t = 0;
        // A folder not made yet (a program that makes no picture store) is measured where it
        // will be made: on the drive of its nearest existing parent.
        QString folder = imagesDir;
        // If only /data exists, /data/pics/new climbs to /data/pics and then to /data.
        while (!folder.isEmpty() && !QFileInfo::exists(folder) && folder != QLatin1String("/"))
            folder = QFileInfo(folder).path();
        // GetDiskSpaceW zeroes its outputs on failure, so it fills temporaries and the cached
        // values survive.
        if (!folder.isEmpty() && GetDiskSpaceW(folder, f, t)) {
            cache.freeBytes = f;
            cache.totalBytes = t;
        }
    }
    freeBytes = cache.freeBytes;
    totalBytes = cache.totalBytes;
}

}  // namespace

bool FileExistsW(const QString& path)
{
    struct stat st {};
    // Whatever is not a folder counts, pipes and devices included.
    return statPath(path, st) && !S_ISDIR(st.st_mode);
}

bool EntryExistsW(const QString& path)
{
    struct stat st {};
    return ::lstat(EncodeFileNameBytes(path).constData(), &st) == 0;
}

bool DirectoryExistsW(const QString& path)
{
    struct stat st {};
    return statPath(path, st) && S_ISDIR(st.st_mode);
}

bool IsFileW(const QString& path)
{
    return FileExistsW(path);
}

bool IsFolderW(const QString& path)
{
    return DirectoryExistsW(path);
}

bool FolderExistsW(const QString& path)
{
    return DirectoryExistsW(path);
}

bool IsFolderAttr(const QString& path)
{
    struct stat st {};
    // A failed stat answers true, so IsFilePath is false for a missing path and agrees with
    // FileExistsW.
    return !statPath(path, st) || S_ISDIR(st.st_mode);
}

bool IsFilePath(const QString& path)
{
    return !IsFolderAttr(path);
}

TDriveType GetDriveTypeSafe(const QString& root)
{
    struct statfs fs {};
    if (!DirectoryExistsW(root) || ::statfs(EncodeFileNameBytes(root).constData(), &fs) != 0)
        return DRIVE_NO_ROOT_DIR;
    // The cast lets type values with the top bit set, such as 0xFF534D42, match the unsigned
    // constants.
    switch (static_cast<unsigned long>(fs.f_type)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case CODA_SUPER_MAGIC:
    case 0x6B414653UL:  // AFS
        return DRIVE_REMOTE;
    case ISOFS_SUPER_MAGIC:
    case 0x15013346UL:  // UDF
        return DRIVE_CDROM;
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
        return DRIVE_RAMDISK;
    default:
        break;
    }
    // Tested after the file system type, so an optical disc mounted below /media is still
    // DRIVE_CDROM. The path text alone decides: "/media" without a further slash is not removable.
    if (root.startsWith(QStringLiteral("/media/")) || root.startsWith(QStringLiteral("/run/media/")))
        return DRIVE_REMOVABLE;
    return DRIVE_FIXED;
}

qint64 GetFileSize64(const QString& path)
{
    struct stat st {};
    // An empty file and a missing one both give 0; callers that must tell them apart need
    // FileExistsW.
    return statPath(path, st) ? st.st_size : 0;
}

qint64 FileSizeW(const QString& path)
{
    return GetFileSize64(path);
}

qint64 FileSize64W(const QString& path)
{
    return GetFileSize64(path);
}

qint64 FileSizeOfPath(const QString& path)
{
    return GetFileSize64(path);
}

bool GetDiskSpaceW(const QString& path, qint64& freeBytes, qint64& totalBytes)
{
    freeBytes = 0;
    totalBytes = 0;
    struct statvfs vfs {};
    if (path.isEmpty() || ::statvfs(EncodeFileNameBytes(path).constData(), &vfs) != 0)
        return false;
    // f_bavail leaves out the blocks reserved for the superuser, and both counts are in units of
    // f_frsize: 1,000 blocks of 4,096 bytes make 4,096,000.
    freeBytes = qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
    totalBytes = qint64(vfs.f_blocks) * qint64(vfs.f_frsize);
    return true;
}

qint64 GetImagesDriveFreeSpace(const QString& imagesDir)
{
    qint64 freeBytes;
    qint64 totalBytes;
    // Both getters go through the same refresh, so asking for free and total space in quick
    // succession measures the volume once.
    refreshImagesDrive(imagesDir, freeBytes, totalBytes);
    return freeBytes;
}

qint64 GetImagesDriveTotalSpace(const QString& imagesDir)
{
    qint64 freeBytes;
    qint64 totalBytes;
    refreshImagesDrive(imagesDir, freeBytes, totalBytes);
    return totalBytes;
}

bool GetFileTimesW(const QString& path, TFileTime& creation, TFileTime& lastAccess, TFileTime& lastWrite)
{
    creation = lastAccess = lastWrite = 0;
    struct statx sx {};
    if (path.isEmpty()
        || ::statx(AT_FDCWD, EncodeFileNameBytes(path).constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx)
            != 0)
        return false;
    lastWrite = fileTimeOf(sx.stx_mtime);
    lastAccess = fileTimeOf(sx.stx_atime);
    // The returned mask tells whether the file system supplied a birth time; without that bit the
    // field holds no usable value.
    creation = (sx.stx_mask & STATX_BTIME) ? fileTimeOf(sx.stx_btime) : lastWrite;
    return true;
}

TFileTime FileTimeFromDateTime(const QDateTime& time)
{
    // A millisecond is 10,000 ticks. A date before 1601 becomes 0, as in fileTimeOf.
    const qint64 ticks = time.toMSecsSinceEpoch() * 10000 + qint64(kUnixEpochAsFileTime);
    return ticks < 0 ? 0 : TFileTime(ticks);
}

QDateTime DateTimeFromFileTime(TFileTime time)
{
    // The division drops what is finer than a millisecond: 15,000 ticks after 1970 become 1 ms, so
    // a round trip can lose the fraction.
    const qint64 ms = (qint64(time) - qint64(kUnixEpochAsFileTime)) / 10000;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

bool FileIsOlderThan(const QString& path, const QDateTime& time)
{
    TFileTime creation;
    TFileTime lastAccess;
    TFileTime lastWrite;
    if (!time.isValid() || !FileExistsW(path) || !GetFileTimesW(path, creation, lastAccess, lastWrite))
        return false;
    // A file written exactly at `time` is not older.
    return lastWrite < FileTimeFromDateTime(time);
}

bool TouchFileTimes(const QString& path, bool creation, bool lastWrite, bool lastAccess)
{
    if (!FileExistsW(path))
        return false;
    // With neither settable time chosen, nothing is written: true if only the creation time was
    // asked for, false if no flag was set.
    if (!lastWrite && !lastAccess)
        return creation;
    struct timespec times[2];
    times[0].tv_sec = 0;
    // utimensat takes the access time first and the write time second. UTIME_OMIT leaves a time as
    // it is, and tv_sec is ignored with either special value.
    times[0].tv_nsec = lastAccess ? UTIME_NOW : UTIME_OMIT;
    times[1].tv_sec = 0;
    times[1].tv_nsec = lastWrite ? UTIME_NOW : UTIME_OMIT;
    return ::utimensat(AT_FDCWD, EncodeFileNameBytes(path).constData(), times, 0) == 0;
}

qint64 CompareWriteTimes(TFileTime a, TFileTime b)
{
    constexpr qint64 kTwoSeconds = 20'000'000;  // in 100 ns
    // The smaller value is subtracted from the larger because unsigned subtraction would wrap
    // below zero; the sign is added afterwards.
    const qint64 diff = a >= b ? qint64(a - b) : -qint64(b - a);
    // A gap of 19,999,999 gives 0, one of 20,000,000 is returned. Equality does not carry over:
    // times at 0, 1.5 and 3 s match their neighbours, yet the first and last differ.
    return (diff > -kTwoSeconds && diff < kTwoSeconds) ? 0 : diff;
}

bool IsZeroFileTime(TFileTime time)
{
    return time == 0;
}

bool FileTimeIsEarlier(TFileTime a, TFileTime b)
{
    return a < b;
}

int CompareFiles(const QString& first, const QString& second)
{
    TFileTime created[2];
    TFileTime accessed[2];
    TFileTime written[2];
    // A folder counts as missing, since FileExistsW refuses it.
    const bool have0 = FileExistsW(first) && GetFileTimesW(first, created[0], accessed[0], written[0]);
    const bool have1 = FileExistsW(second) && GetFileTimesW(second, created[1], accessed[1], written[1]);
    int flags = 0;
    if (!have0)
        flags |= fcFirstMissing;
    if (!have1)
        flags |= fcSecondMissing;
    // Sizes and times mean nothing with one side absent, so only the missing flags come back, 6
    // when both are.
    if (!have0 || !have1)
        return flags;
    const qint64 size0 = GetFileSize64(first);
    const qint64 size1 = GetFileSize64(second);
    if (size0 < size1)
        flags |= fcFirstSmaller;
    else if (size1 < size0)
        flags |= fcSecondSmaller;
    // Size and time flags can combine: a first file both smaller and written earlier gives 8 + 128
    // = 136.
    const qint64 written01 = CompareWriteTimes(written[0], written[1]);
    if (written01 < 0)
        flags |= fcFirstWrittenEarlier;
    else if (written01 > 0)
        flags |= fcSecondWrittenEarlier;
    if (flags == 0)
        flags = fcSame;
    return flags;
}

bool ForceDirectoriesW(const QString& path)
{
    if (isRoot(path) || DirectoryExistsW(path))
        return true;
    const QString folder = ExcludeTrailingSlashW(path);
    const QString parent = StripPathLevels(folder, 1);
    // mkdir makes a single level, so the recursion creates the parents from the top down and stops
    // at the first that fails.
    if (!parent.isEmpty() && !ForceDirectoriesW(parent))
        return false;
    return makeFolder(folder);
}

bool ForceDirectoriesAnsi(const QString& path)
{
    return ForceDirectoriesW(path);
}

bool EnsureFolderTree(const QString& path)
{
    if (isRoot(path))
        return true;
    const QString folder = ExcludeTrailingSlashW(path);
    const QString parent = ParentFolderStep(folder);
    // The recursion runs only while the parent is missing, so an existing branch is not climbed
    // further.
    if (!parent.isEmpty() && !DirectoryExistsW(parent) && !EnsureFolderTree(parent))
        return false;
    return DirectoryExistsW(folder) || ForceDirectoriesW(folder);
}

bool EnsureFolderOf(const QString& path, bool isFolder)
{
    if (isRoot(path))
        return false;
    // With `isFolder` false only the folder holding the path is made, never the last name itself.
    return EnsureFolderTree(isFolder ? path : ParentFolderStep(path));
}
