/*
 * Builds the stream helpers from the virtual Read, Write and Seek, and implements a stream whose
 * content is one heap block. The helpers reach the data only through those virtual calls, so they
 * serve other kinds of stream too. In the memory stream a change of capacity goes through
 * SetCapacity to Realloc, while size and position are tracked separately. The position may lie
 * outside the content; Read and Write deal with that when they are called.
 */
#include "foundation/files/stream_base.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Must stay a power of two, because Realloc rounds with a bit mask.
constexpr qint64 kMemoryDelta = 8192;

}  // namespace

EStreamError::EStreamError(const QString& message) : std::runtime_error(message.toStdString())
{}

QString EStreamError::Message() const
{
    return QString::fromUtf8(what());
}

qint64 TStream::Position()
{
    return Seek(0, TSeekOrigin::soCurrent);
}

void TStream::SetPosition(qint64 position)
{
    Seek(position, TSeekOrigin::soBeginning);
}

qint64 TStream::Size()
{
    const qint64 position = Seek(0, TSeekOrigin::soCurrent);
    const qint64 size = Seek(0, TSeekOrigin::soEnd);
    Seek(position, TSeekOrigin::soBeginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, qint64 count)
{
    // A count of 0 skips the call, so an empty transfer never reaches Read.
    if (count != 0 && Read(buffer, count) != count)
        throw EReadError(QStringLiteral("Stream read error"));
}

void TStream::WriteBuffer(const void* buffer, qint64 count)
{
    if (count != 0 && Write(buffer, count) != count)
        throw EWriteError(QStringLiteral("Stream write error"));
}

qint64 TStream::CopyFrom(TStream& source, qint64 count)
{
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    const qint64 total = count;
    // At most 256 KB is held at a time: 600,000 bytes go through as 262,144, 262,144 and 75,712.
    // The lower bound of 1 covers an empty source.
    std::vector<char> buffer(static_cast<size_t>(std::min<qint64>(std::max<qint64>(count, 1), 256 * 1024)));
    while (count > 0) {
        const qint64 n = std::min<qint64>(count, static_cast<qint64>(buffer.size()));
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        count -= n;
    }
    return total;
}

TMemoryStream::~TMemoryStream()
{
    std::free(fMemory);
}

qint64 TMemoryStream::Realloc(qint64 newCapacity)
{
    // Rounds up to the next step: 1 and 8,192 both give 8,192, while 8,193 gives 16,384.
    if (newCapacity > 0)
        newCapacity = (newCapacity + (kMemoryDelta - 1)) & ~(kMemoryDelta - 1);
    if (newCapacity == fCapacity)
        return fCapacity;
    if (newCapacity == 0) {
        std::free(fMemory);
        fMemory = nullptr;
        return 0;
    }
    // When realloc fails the old block stays valid. fMemory is replaced only after the check, and
    // SetCapacity stores the capacity only after the return, so the exception leaves the stream
    // unchanged.
    void* grown = std::realloc(fMemory, static_cast<size_t>(newCapacity));
    if (!grown)
        throw EStreamError(QStringLiteral("Out of memory while expanding memory stream"));
    fMemory = static_cast<char*>(grown);
    return newCapacity;
}

void TMemoryStream::SetCapacity(qint64 newCapacity)
{
    fCapacity = Realloc(newCapacity);
}

void TMemoryStream::SetSize(qint64 size)
{
    if (size < 0)
        size = 0;
    const qint64 oldPosition = fPosition;
    SetCapacity(size);
    fSize = size;
    if (oldPosition > size)
        fPosition = size;
}

void TMemoryStream::Clear()
{
    SetCapacity(0);
    fSize = 0;
    fPosition = 0;
}

qint64 TMemoryStream::Read(void* buffer, qint64 count)
{
    if (fPosition < 0 || count <= 0)
        return 0;
    const qint64 n = std::min(count, fSize - fPosition);
    if (n <= 0)
        return 0;
    std::memcpy(buffer, fMemory + fPosition, static_cast<size_t>(n));
    fPosition += n;
    return n;
}

qint64 TMemoryStream::Write(const void* buffer, qint64 count)
{
    if (fPosition < 0 || count <= 0)
        return 0;
    const qint64 end = fPosition + count;
    if (end > fSize) {
        // The block must grow before the gap is cleared, as the gap may lie beyond the old
        // capacity. With size 10 and position 20, writing 5 bytes zeroes bytes 10 to 19 and makes
        // the size 25.
        if (end > fCapacity)
            SetCapacity(end);
        // A write past the end leaves the gap zeroed rather than holding stale bytes.
        if (fPosition > fSize)
            std::memset(fMemory + fSize, 0, static_cast<size_t>(fPosition - fSize));
        fSize = end;
    }
    std::memcpy(fMemory + fPosition, buffer, static_cast<size_t>(count));
    fPosition = end;
    return count;
}

qint64 TMemoryStream::Seek(qint64 offset, TSeekOrigin origin)
{
    switch (origin) {
    case TSeekOrigin::soBeginning:
        fPosition = offset;
        break;
    case TSeekOrigin::soCurrent:
        fPosition += offset;
        break;
    case TSeekOrigin::soEnd:
        fPosition = fSize + offset;
        break;
    }
    return fPosition;
}

void TMemoryStream::LoadFromStream(TStream& source)
{
    source.SetPosition(0);
    const qint64 count = source.Size();
    // Sizes the block before reading, so the old content is already lost if the read then raises.
    SetSize(count);
    if (count != 0)
        source.ReadBuffer(fMemory, count);
    fPosition = 0;
}

void TMemoryStream::SaveToStream(TStream& dest)
{
    dest.WriteBuffer(fMemory, fSize);
}
