#pragma once

#include <QString>

#include <memory>

// Raw files by UTF-16 path: system handles opened with the class library's mode values,
// reads at a position, and whole files or parts of them read into memory.
// All functions may be called from any thread; a handle is used by one thread at a time.

// A system file handle (a file descriptor here).
using THandle = int;
inline constexpr THandle INVALID_HANDLE_VALUE = -1;

// File mode values: the low two bits choose the access, the next four the sharing.
// Linux has no mandatory sharing locks, so the sharing part is checked for validity and
// otherwise leaves the file open to others.
inline constexpr quint32 fmOpenRead = 0x0000;
inline constexpr quint32 fmOpenWrite = 0x0001;
inline constexpr quint32 fmOpenReadWrite = 0x0002;
inline constexpr quint32 fmShareCompat = 0x0000;
inline constexpr quint32 fmShareExclusive = 0x0010;
inline constexpr quint32 fmShareDenyWrite = 0x0020;
inline constexpr quint32 fmShareDenyRead = 0x0030;
inline constexpr quint32 fmShareDenyNone = 0x0040;
// "Create": handled by TFileStreamW.
inline constexpr quint32 fmCreate = 0xFFFF;

// True for a combination of one access and one sharing value above.
bool IsValidFileMode(quint32 mode);

// Creates or truncates the file for reading and writing, with the process's default
// permissions; INVALID_HANDLE_VALUE on failure.
THandle CreateFileForWriteW(const QString& path);
// Opens an existing file with the access of `mode`; INVALID_HANDLE_VALUE on failure or for
// an invalid mode.
THandle OpenFileW(const QString& path, quint32 mode);
// Opens the file with the access of `mode`, creating it when missing if `create` is set;
// INVALID_HANDLE_VALUE for an empty path, an invalid mode or on failure.
THandle FileOpenW(const QString& path, quint32 mode, bool create);
// Closes a handle; the invalid handle is ignored.
void FileCloseW(THandle handle);
// True when the file can be opened for reading (reading and writing with `forWrite`).
bool CanOpenFile(const QString& path, bool forWrite);

// The handle's current position; raises std::runtime_error "Error getting filepointer
// position" on failure.
qint64 GetFilePointerPos(THandle handle);
// Moves the position (a negative distance that far back from the end, a positive one from
// the start, 0 stays) and reads up to `count` bytes into `buffer`, returning how many came.
// A short read at the end of the file is no error (the rest of the buffer is unchanged).
// Raises std::runtime_error "Error seeking in file" or "Error reading from file".
qint64 SeekAndRead(THandle handle, void* buffer, qint64 count, qint64 distance);

// The whole file followed by four zero bytes (so text parsers can run to a terminator);
// `size` excludes them. Null (size 0) when the file is missing, empty, cannot be opened or
// cannot be read completely. The caller owns the buffer.
std::unique_ptr<char[]> ReadWholeFile(const QString& path, qint64& size);
// The same for at most `count` bytes from `offset`; `knownSize` 0 means the file's size is
// asked. Null when the offset lies at or beyond the end.
std::unique_ptr<char[]> ReadFilePart(const QString& path, qint64 offset, qint64 knownSize, qint64 count,
                                     qint64& bytesRead);
