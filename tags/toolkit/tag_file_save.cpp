#include "tags/toolkit/tag_file_save.h"

#include "platform/files/replacement_copy.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int64_t kCopyChunk = 1 << 20;

// The range [first, last] of positions where `now` differs from `then` (same length), shifted
// by `offset`; `first` stays -1 when they are equal.
void ExtendDifference(const QByteArray& now, const QByteArray& then, int64_t offset, int64_t& first,
                      int64_t& last)
{
    qsizetype lo = 0;
    while (lo < now.size() && now[lo] == then[lo])
        ++lo;
    if (lo == now.size())
        return;
    qsizetype hi = now.size() - 1;
    while (now[hi] == then[hi])
        --hi;
    if (first < 0)
        first = offset + lo;
    last = offset + hi;
}

bool WriteAll(int fd, const char* data, int64_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

}  // namespace

bool TTagFileSave::Open(const QString& path)
{
    if (!lock_.Lock(path))
        return false;
    target_ = QFileInfo(path).canonicalFilePath();
    return stream_.Open(target_);
}

bool TTagFileSave::Commit(int64_t headLength, const QByteArray& head, int64_t tailLength,
                          const QByteArray& tail)
{
    const int64_t size = stream_.Size();
    if (!stream_.IsOpen() || headLength < 0 || tailLength < 0 || headLength + tailLength > size)
        return false;
    if (head.size() != headLength || tail.size() != tailLength)
        return WriteCopy(headLength, head, tailLength, tail);

    int64_t first = -1;
    int64_t last = -1;
    const QByteArray oldHead = stream_.Read(0, headLength);
    const QByteArray oldTail = stream_.Read(size - tailLength, tailLength);
    if (oldHead.size() != headLength || oldTail.size() != tailLength)
        return false;
    ExtendDifference(head, oldHead, 0, first, last);
    ExtendDifference(tail, oldTail, size - tailLength, first, last);
    if (first < 0)
        return true;
    const int64_t page = ::sysconf(_SC_PAGESIZE);
    if (first / page != last / page)
        return WriteCopy(headLength, head, tailLength, tail);
    const QByteArray bytes = first < headLength ? head.mid(first, last - first + 1)
                                                : tail.mid(first - (size - tailLength), last - first + 1);
    return WriteInPlace(first, bytes);
}

bool TTagFileSave::WriteInPlace(int64_t offset, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(target_).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    ssize_t n;
    do
        n = ::pwrite(fd, bytes.constData(), size_t(bytes.size()), offset);
    while (n < 0 && errno == EINTR);
    bool ok = n == bytes.size();
    ok = ::fdatasync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

bool TTagFileSave::WriteCopy(int64_t headLength, const QByteArray& head, int64_t tailLength,
                             const QByteArray& tail)
{
    TReplacementCopy copy;
    if (!copy.Open(target_))
        return false;
    const int fd = copy.Handle();
    if (!WriteAll(fd, head.constData(), head.size()))
        return false;
    const int64_t audioEnd = stream_.Size() - tailLength;
    QByteArray chunk;
    for (int64_t pos = headLength; pos < audioEnd; pos += chunk.size()) {
        chunk = stream_.Read(pos, std::min(kCopyChunk, audioEnd - pos));
        if (chunk.isEmpty() || !WriteAll(fd, chunk.constData(), chunk.size()))
            return false;
    }
    return WriteAll(fd, tail.constData(), tail.size()) && copy.Commit();
}
