/*
 * Replaces the tag regions at the start and end of a file while holding a save lock. Open must
 * succeed first; the caller then builds its new regions from the stream and passes them to Commit.
 * Commit compares them with the old bytes and chooses between writing in place and writing a full
 * copy that takes the file's place. After a copy, the stream still reads the replaced file, so a
 * further save needs a new Open.
 */
#include "tags/toolkit/tag_file_save.h"

#include "platform/files/file_name_bytes.h"
#include "platform/files/in_place_write.h"
#include "platform/files/replacement_copy.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

// Copying in pieces of 1 MiB keeps memory use independent of the file's length.
constexpr int64_t kCopyChunk = 1 << 20;

bool WriteAll(int fd, const char* data, int64_t size)
{
    // write may take part of the data, so the loop resumes after what was accepted. An empty
    // region succeeds at once, and a result of 0 counts as failure, which keeps the loop from
    // spinning.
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
    // Locking comes before opening, so another saver that honours the lock cannot change the tags
    // between reading them and Commit.
    if (!lock_.Lock(path))
        return false;
    target_ = CanonicalFileName(path);
    return stream_.Open(target_);
}

bool TTagFileSave::Commit(int64_t headLength, const QByteArray& head, int64_t tailLength,
                          const QByteArray& tail, bool headCoversTail)
{
    const int64_t size = stream_.Size();
    // A length of 0 is valid: with a non-empty head it puts a new tag in front without replacing
    // anything.
    if (!stream_.IsOpen() || headLength < 0 || tailLength < 0 || headLength + tailLength > size)
        return false;
    // A region of another length would move the audio or the file's end, which writing in place
    // cannot do.
    if (head.size() != headLength || tail.size() != tailLength)
        return WriteCopy(headLength, head, tailLength, tail);

    const QByteArray oldHead = stream_.Read(0, headLength);
    const QByteArray oldTail = stream_.Read(size - tailLength, tailLength);
    // The old bytes are the basis of the comparison and of a later restore, so a short read stops
    // the save before anything is written.
    if (oldHead.size() != headLength || oldTail.size() != tailLength)
        return false;
    TChangedBytes changed;
    // The last argument is the region's place in the file, so changes are recorded as file
    // positions: in a 10,000-byte file with a 128-byte tail, tail byte 3 is 9,875.
    changed.Add(head, oldHead, 0);
    changed.Add(tail, oldTail, size - tailLength);
    if (!changed.Any())
        return true;
    if (changed.InOnePage()) {
        const int64_t count = changed.Last - changed.First + 1;
        const QByteArray bytes = changed.First < headLength
            ? head.mid(changed.First, count)
            : tail.mid(changed.First - (size - tailLength), count);
        return WriteInPlaceSynced(target_, changed.First, bytes);
    }
    if (headCoversTail) {
        // The regions are measured again separately, because a span covering both would take in
        // the audio between them.
        TChangedBytes headChanged;
        headChanged.Add(head, oldHead, 0);
        TChangedBytes tailChanged;
        tailChanged.Add(tail, oldTail, size - tailLength);
        // The head's changes in one page; the tail's may cross a page boundary, as the old
        // head hides whatever part of them a kill leaves written.
        if (headChanged.InOnePage() && tailChanged.Any())
            return WriteTailThenHead(headChanged, head, tailChanged, tail, oldTail, size - tailLength);
    }
    return WriteCopy(headLength, head, tailLength, tail);
}

bool TTagFileSave::WriteTailThenHead(const TChangedBytes& headChanged, const QByteArray& head,
                                     const TChangedBytes& tailChanged, const QByteArray& tail,
                                     const QByteArray& oldTail, int64_t tailStart)
{
    // File positions become indexes into the tail: with tailStart 9,872, changes from 9,875 to
    // 9,880 give index 3 and count 6.
    const int64_t tailFirst = tailChanged.First - tailStart;
    const int64_t tailCount = tailChanged.Last - tailChanged.First + 1;
    // The tail goes first and is synced, which leaves the head's write as the one step that turns
    // the old file into the new one for readers.
    if (!WriteInPlaceSynced(target_, tailChanged.First, tail.mid(tailFirst, tailCount)))
        return false;
    if (WriteInPlaceSynced(target_, headChanged.First,
                           head.mid(headChanged.First, headChanged.Last - headChanged.First + 1)))
        return true;
    // The new tail alone reads as the old file; its old bytes go back all the same.
    WriteInPlaceSynced(target_, tailChanged.First, oldTail.mid(tailFirst, tailCount));
    return false;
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
    // The audio ends where the old tail began: with 10,000 bytes, a head of 1,000 and a tail of
    // 128, bytes 1,000 to 9,871 are copied.
    const int64_t audioEnd = stream_.Size() - tailLength;
    QByteArray chunk;
    for (int64_t pos = headLength; pos < audioEnd; pos += chunk.size()) {
        chunk = stream_.Read(pos, std::min(kCopyChunk, audioEnd - pos));
        // An empty chunk before audioEnd is a failed read; going on would leave pos where it is
        // for ever. A short chunk is fine, as pos advances by its real size.
        if (chunk.isEmpty() || !WriteAll(fd, chunk.constData(), chunk.size()))
            return false;
    }
    // The copy replaces the file after its last byte is written; the earlier returns leave the
    // target as it was.
    return WriteAll(fd, tail.constData(), tail.size()) && copy.Commit();
}
