#pragma once

#include <QDateTime>
#include <QString>

// Questions to the file system by UTF-16 path: existence and kind, sizes, free space, file
// times, and the creation of folder trees. Failures are results (false, 0), never raised.
// Everything may be called from any thread. (There are no system boxes asking for a
// missing disk on Linux, so the probes need no error-mode guard.)

// ---- existence, attributes and sizes ----------------------------------------------------

// True when the path exists and is not a folder.
bool FileExistsW(const QString& path);
// True when the path is an existing folder.
bool DirectoryExistsW(const QString& path);
// True when anything at all is at the path, a link included, even one whose target is gone
// (the link is not followed): the test for a name being taken.
bool EntryExistsW(const QString& path);
// The same tests (no guard to switch here either).
bool IsFileW(const QString& path);
bool IsFolderW(const QString& path);
bool FolderExistsW(const QString& path);
// True for a folder and for a path that does not exist; IsFilePath is its negation.
bool IsFolderAttr(const QString& path);
bool IsFilePath(const QString& path);

// Kinds of volume GetDriveTypeSafe reports.
enum TDriveType {
    DRIVE_UNKNOWN = 0,
    DRIVE_NO_ROOT_DIR = 1,
    DRIVE_REMOVABLE = 2,
    DRIVE_FIXED = 3,
    DRIVE_REMOTE = 4,
    DRIVE_CDROM = 5,
    DRIVE_RAMDISK = 6,
};
// The kind of file system the folder lies on (network, optical, memory, removable media
// mounted below /media or /run/media, else fixed); DRIVE_NO_ROOT_DIR when it is no folder.
TDriveType GetDriveTypeSafe(const QString& root);

// Size of the file in bytes; 0 when it does not exist. The other names are the same call.
qint64 GetFileSize64(const QString& path);
qint64 FileSizeW(const QString& path);
qint64 FileSize64W(const QString& path);
qint64 FileSizeOfPath(const QString& path);

// Bytes free for the caller and total bytes of the volume holding the path; false (both 0)
// on failure.
bool GetDiskSpaceW(const QString& path, qint64& freeBytes, qint64& totalBytes);

// Free bytes for the caller and total bytes of the volume of the picture folder (the caller
// passes `gImagesDir`), read again only when 2,000 ms have passed since the last reading by
// either or when the folder changes (painting code calls them). While the folder is empty, or
// cannot be asked, the last values stay (0 at first).
qint64 GetImagesDriveFreeSpace(const QString& imagesDir);
qint64 GetImagesDriveTotalSpace(const QString& imagesDir);

// ---- file times -------------------------------------------------------------------------
// A file time counts 100 ns since 1601-01-01 UTC, as stored file records keep it.
using TFileTime = quint64;

// The file's creation (birth time where the file system keeps one, else its last-write
// time), last-access and last-write times; false when it does not exist.
bool GetFileTimesW(const QString& path, TFileTime& creation, TFileTime& lastAccess, TFileTime& lastWrite);
TFileTime FileTimeFromDateTime(const QDateTime& time);
QDateTime DateTimeFromFileTime(TFileTime time);

// True when the file exists and was last written before `time` (compared in UTC, whatever
// the time's own zone); false on any error.
bool FileIsOlderThan(const QString& path, const QDateTime& time);
// Sets the chosen times of an existing file to now. Linux cannot set a creation time, so
// that flag is satisfied by the file's existence. True on success.
bool TouchFileTimes(const QString& path, bool creation, bool lastWrite, bool lastAccess);
// a - b, with times less than 2 s apart taken as equal (0): FAT, the usual file system of a
// music player or memory card, keeps last-write times in steps of 2 s.
qint64 CompareWriteTimes(TFileTime a, TFileTime b);
bool IsZeroFileTime(TFileTime time);
bool FileTimeIsEarlier(TFileTime a, TFileTime b);

// Flags of CompareFiles.
enum TFileCompareFlag {
    fcSame = 1,
    fcFirstMissing = 2,
    fcSecondMissing = 4,
    fcFirstSmaller = 8,
    fcSecondSmaller = 16,
    fcFirstCreatedEarlier = 32,
    fcSecondCreatedEarlier = 64,
    fcFirstWrittenEarlier = 128,
    fcSecondWrittenEarlier = 256,
};
// Compares sizes and last-write times of two files (CompareWriteTimes); a combination of
// TFileCompareFlag values, fcSame when both agree. Creation times are left out (the created
// flags never come): Linux cannot give a copy its source's creation time, so a fresh copy
// would always differ.
int CompareFiles(const QString& first, const QString& second);

// ---- folders ----------------------------------------------------------------------------

// Creates the folder and its missing parents with the process's default permissions. True at
// once for the root ("/" or no path) and existing folders; true when the folder exists
// afterwards.
bool ForceDirectoriesW(const QString& path);
// The same (the system's 8-bit path encoding is UTF-8 here).
bool ForceDirectoriesAnsi(const QString& path);
// True for the root; otherwise makes every parent and then the folder; false when one cannot
// be made.
bool EnsureFolderTree(const QString& path);
// EnsureFolderTree of the path itself (`isFolder`) or of its folder; false for the root.
bool EnsureFolderOf(const QString& path, bool isFolder);
