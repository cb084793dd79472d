/*
 * Opens regular files as plain descriptors and reads them at a position, in part or whole. Mode
 * values pass through IsValidFileMode before their access bits become open flags, and a failed
 * open comes back as INVALID_HANDLE_VALUE. Reading rests on readFully, whose -1 becomes an
 * exception in SeekAndRead but a null buffer in ReadFilePart. Handles from the open functions
 * belong to the caller, who ends them with FileCloseW, while ReadFilePart closes its own.
 */
#include "foundation/files/file_handles.h"
#include "platform/files/file_name_bytes.h"
#include "platform/files/regular_file.h"


#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sharing bits are masked off, so 0x42 gives O_RDWR. Access value 3 would land in the read-only
// default, so callers check the mode first.
int accessFlags(quint32 mode)
{
    switch (mode & 0x3) {
    case fmOpenWrite:
        return O_WRONLY;
    case fmOpenReadWrite:
        return O_RDWR;
    default:
        return O_RDONLY;
    }
}

// A file handle names a regular file, never a folder, pipe or device.
THandle openPath(const QString& path, int flags, mode_t permissions = 0666)
{
    if (path.isEmpty())
        return INVALID_HANDLE_VALUE;
    const int fd = OpenRegularFile(EncodeFileNameBytes(path), flags, permissions);
    return fd < 0 ? INVALID_HANDLE_VALUE : fd;
}

// Reads until `count` bytes came or the file ends; -1 on a read error.
qint64 readFully(THandle handle, char* buffer, qint64 count)
{
    qint64 done = 0;
    while (done < count) {
        // One read may return fewer bytes than asked, so each round asks for the rest behind what
        // already came.
        const ssize_t n = ::read(handle, buffer + done, static_cast<size_t>(count - done));
        if (n < 0) {
            // A signal interrupted the call before any byte came; this is no failure of the file,
            // so the read is repeated.
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

// Only the four bytes after `size` are set (10 to 13 for size 10); the rest is uninitialised until
// the caller fills it.
std::unique_ptr<char[]> zeroTerminatedBuffer(qint64 size)
{
    auto buffer = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(size) + 4);
    for (int i = 0; i < 4; ++i)
        buffer[static_cast<size_t>(size) + i] = 0;
    return buffer;
}

}  // namespace

bool IsValidFileMode(quint32 mode)
{
    // Allows bits 0-1 and 4-7 only, then refuses access 3 and sharing above 0x40: 0x42 passes,
    // 0x50 and fmCreate do not.
    return (mode & ~0xF3u) == 0 && (mode & 0x3) != 0x3 && (mode & 0xF0) <= fmShareDenyNone;
}

THandle CreateFileForWriteW(const QString& path)
{
    return openPath(path, O_RDWR | O_CREAT | O_TRUNC);
}

THandle OpenFileW(const QString& path, quint32 mode)
{
    if (!IsValidFileMode(mode))
        return INVALID_HANDLE_VALUE;
    return openPath(path, accessFlags(mode));
}

THandle FileOpenW(const QString& path, quint32 mode, bool create)
{
    if (!IsValidFileMode(mode))
        return INVALID_HANDLE_VALUE;
    // Without O_TRUNC an existing file keeps its content even when `create` is set.
    return openPath(path, accessFlags(mode) | (create ? O_CREAT : 0));
}

void FileCloseW(THandle handle)
{
    if (handle != INVALID_HANDLE_VALUE)
        ::close(handle);
}

bool CanOpenFile(const QString& path, bool forWrite)
{
    const THandle handle = OpenFileW(path, (forWrite ? fmOpenReadWrite : fmOpenRead) | fmShareDenyWrite);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    FileCloseW(handle);
    return true;
}

qint64 GetFilePointerPos(THandle handle)
{
    const off_t position = ::lseek(handle, 0, SEEK_CUR);
    if (position < 0)
        throw std::runtime_error("Error getting filepointer position");
    return position;
}

qint64 SeekAndRead(THandle handle, void* buffer, qint64 count, qint64 distance)
{
    if (distance != 0) {
        // A distance of -128 starts 128 bytes before the end. Going back past the start of the
        // file makes lseek fail.
        const off_t moved
            = distance < 0 ? ::lseek(handle, distance, SEEK_END) : ::lseek(handle, distance, SEEK_SET);
        if (moved < 0)
            throw std::runtime_error("Error seeking in file");
    }
    const qint64 n = readFully(handle, static_cast<char*>(buffer), count);
    if (n < 0)
        throw std::runtime_error("Error reading from file");
    return n;
}

std::unique_ptr<char[]> ReadWholeFile(const QString& path, qint64& size)
{
    qint64 bytesRead = 0;
    auto buffer = ReadFilePart(path, 0, 0, -1, bytesRead);
    size = bytesRead;
    return buffer;
}

std::unique_ptr<char[]> ReadFilePart(const QString& path, qint64 offset, qint64 knownSize, qint64 count,
                                     qint64& bytesRead)
{
    bytesRead = 0;
    const THandle handle = OpenFileW(path, fmOpenRead | fmShareDenyNone);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    std::unique_ptr<char[]> buffer;
    qint64 fileSize = knownSize;
    if (fileSize <= 0) {
        struct stat st {};
        fileSize = ::fstat(handle, &st) == 0 ? st.st_size : 0;
    }
    // A whole-file read (count -1) wants every byte; a part may end early at the file's end.
    const bool whole = count < 0;
    if (offset >= 0 && offset < fileSize) {
        // With 100 bytes in the file, offset 90 and count 20, only 10 are wanted.
        const qint64 wanted = whole ? fileSize - offset : std::min(count, fileSize - offset);
        if (wanted > 0 && ::lseek(handle, offset, SEEK_SET) == offset) {
            buffer = zeroTerminatedBuffer(wanted);
            const qint64 n = readFully(handle, buffer.get(), wanted);
            if (n <= 0 || (whole && n != wanted)) {
                buffer.reset();
            } else {
                // A part may come short, so the terminator moves up to the last byte read: 6 of 10
                // wanted bytes put zeros at 6 to 9.
                for (int i = 0; i < 4; ++i)
                    buffer[static_cast<size_t>(n) + i] = 0;
                bytesRead = n;
            }
        }
    }
    FileCloseW(handle);
    return buffer;
}
