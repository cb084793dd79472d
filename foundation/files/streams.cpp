/*
 * Carries the stream operations over to POSIX calls on a file handle, and loads and saves memory
 * streams by path. Read and Write report trouble as a short count, which ReadBuffer and
 * WriteBuffer turn into exceptions; LoadFromFileW and SaveToFileW catch these, log them and return
 * false.
 */
#include "foundation/files/streams.h"

#include "foundation/text/log.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <sys/stat.h>
#include <unistd.h>

THandleStream::THandleStream(THandle handle) : fHandle(handle)
{}

void THandleStream::SetSize(qint64 size)
{
    // Leaves the position at the new end. For a negative size this failing seek also sets the
    // errno that the exception reports, since ftruncate is then not called.
    Seek(size, TSeekOrigin::soBeginning);
    if (size < 0 || ::ftruncate(fHandle, size) != 0)
        throw EOSError(QString::fromLocal8Bit(std::strerror(errno)));
}

qint64 THandleStream::Read(void* buffer, qint64 count)
{
    if (count <= 0)
        return 0;
    qint64 done = 0;
    // One system call may transfer less than asked, as pipes do, so it is repeated until the count
    // is reached, the data ends or an error occurs. A call interrupted by a signal is simply
    // retried.
    while (done < count) {
        const ssize_t n
            = ::read(fHandle, static_cast<char*>(buffer) + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return done == 0 ? 0 : done;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

qint64 THandleStream::Write(const void* buffer, qint64 count)
{
    if (count <= 0)
        return 0;
    qint64 done = 0;
    while (done < count) {
        const ssize_t n
            = ::write(fHandle, static_cast<const char*>(buffer) + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

qint64 THandleStream::Seek(qint64 offset, TSeekOrigin origin)
{
    const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
        : origin == TSeekOrigin::soCurrent                ? SEEK_CUR
                                                          : SEEK_END;
    return ::lseek(fHandle, offset, whence);
}

qint64 THandleStream::Size()
{
    struct stat st {};
    // Asks the system directly, which leaves the position alone; seeking to the end and back is
    // only the fallback.
    if (::fstat(fHandle, &st) == 0)
        return st.st_size;
    return TStream::Size();
}

TFileStreamW::TFileStreamW(const QString& path, quint32 mode) : THandleStream(INVALID_HANDLE_VALUE)
{
    // Compared as a whole value, not tested as a flag; any other mode goes to OpenFileW unchanged.
    if (mode == fmCreate) {
        fHandle = CreateFileForWriteW(path);
        if (fHandle == INVALID_HANDLE_VALUE)
            throw EFCreateError(QStringLiteral("Cannot create file %1").arg(path));
    } else {
        fHandle = OpenFileW(path, mode);
        if (fHandle == INVALID_HANDLE_VALUE)
            throw EFOpenError(QStringLiteral("Cannot open file %1").arg(path));
    }
}

TFileStreamW::~TFileStreamW()
{
    // Not run when the constructor throws, and then no handle was obtained.
    FileCloseW(fHandle);
}

bool TMemoryStreamW::LoadFromFileW(const QString& path)
{
    try {
        // Opening first keeps the content when the file is missing or locked away.
        TFileStreamW file(path, fmOpenRead | fmShareDenyWrite);
        LoadFromStream(file);
        return true;
    } catch (const std::exception& e) {
        LogError(QStringLiteral("Exception +") + QString::fromUtf8(e.what())
                 + QStringLiteral(" while trying to load stream:") + path);
        return false;
    }
}

bool TMemoryStreamW::SaveToFileW(const QString& path)
{
    try {
        // The stream closes the file when this block is left, also by an exception, so it is
        // closed before the error is logged. A false result can mean that only part of the content
        // was written.
        TFileStreamW file(path, fmCreate);
        SaveToStream(file);
        return true;
    } catch (const std::exception& e) {
        LogError(QStringLiteral("Exception +") + QString::fromUtf8(e.what())
                 + QStringLiteral(" while trying to save stream:") + path);
        return false;
    }
}
