/*
 * Gives positional reads over bytes in memory and over a file. Read and ReadExact rest on the
 * virtual Size and ReadAt, so a stream type supplies just those two. Both ReadAt versions clamp a
 * request to the size. The file stream takes that size once, in Open, so bytes appended later stay
 * out of reach, and a closed stream has size 0 and reads nothing.
 */
#include "tags/toolkit/byte_stream.h"
#include "platform/files/file_name_bytes.h"
#include "platform/files/regular_file.h"


#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool TByteStream::ReadExact(int64_t offset, void* dest, int64_t count)
{
    // A count of 0 succeeds with both streams here, even past the end, because ReadAt then returns
    // 0.
    return count >= 0 && ReadAt(offset, dest, count) == count;
}

QByteArray TByteStream::Read(int64_t offset, int64_t count)
{
    const int64_t size = Size();
    if (offset < 0 || count <= 0 || offset >= size)
        return {};
    // Clamping comes before the allocation: 1,000,000 bytes asked at offset 90 of a 100-byte
    // stream reserve 10.
    const int64_t wanted = std::min(count, size - offset);
    QByteArray bytes(static_cast<qsizetype>(wanted), Qt::Uninitialized);
    const int64_t got = ReadAt(offset, bytes.data(), wanted);
    // The buffer starts uninitialized, so the part a short read left unfilled must be cut off.
    bytes.truncate(static_cast<qsizetype>(std::max<int64_t>(got, 0)));
    return bytes;
}

TMemoryByteStream::TMemoryByteStream(QByteArray bytes) : mBytes(std::move(bytes))
{}

int64_t TMemoryByteStream::Size() const
{
    return mBytes.size();
}

int64_t TMemoryByteStream::ReadAt(int64_t offset, void* dest, int64_t count)
{
    const int64_t size = mBytes.size();
    if (offset < 0 || count <= 0 || offset >= size)
        return 0;
    const int64_t n = std::min(count, size - offset);
    std::memcpy(dest, mBytes.constData() + offset, static_cast<size_t>(n));
    return n;
}

TFileByteStream::~TFileByteStream()
{
    Close();
}

bool TFileByteStream::Open(const QString& path)
{
    Close();
    const QByteArray native = EncodeFileNameBytes(path);
    if (native.isEmpty())
        return false;
    qint64 size = 0;
    const int fd = OpenRegularFile(native, O_RDONLY, 0666, &size);
    if (fd < 0)
        return false;
    mFd = fd;
    mSize = size;
    return true;
}

void TFileByteStream::Close()
{
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
    mSize = 0;
}

int64_t TFileByteStream::Size() const
{
    return mSize;
}

int64_t TFileByteStream::ReadAt(int64_t offset, void* dest, int64_t count)
{
    if (mFd < 0 || offset < 0 || count <= 0 || offset >= mSize)
        return 0;
    int64_t total = 0;
    auto* out = static_cast<char*>(dest);
    const int64_t wanted = std::min(count, mSize - offset);
    // pread may deliver less than asked, so the loop continues from what arrived. An interrupted
    // call is repeated; an error or an early end returns the partial count.
    while (total < wanted) {
        const ssize_t n = ::pread(mFd, out + total, static_cast<size_t>(wanted - total),
                                  static_cast<off_t>(offset + total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        total += n;
    }
    return total;
}
