#pragma once

#include "platform/files/in_place_write.h"
#include "platform/files/save_lock.h"
#include "tags/toolkit/byte_stream.h"

#include <QByteArray>
#include <QString>

// One save of tags into a file whose tags sit at its start and its end (ID3v2 in front, Lyrics3
// and ID3v1 behind): both regions are committed together, so a process killed at any moment
// leaves the old file or the new one, never a mix.
//
// Open takes the advisory save lock (TFileSaveLock) for the whole save and opens the real file
// (links resolved) for the writer to read its current tags. Commit then either
// - writes in place, when both new regions have their old lengths and every byte that changes
//   lies in one page of memory (in_place_write.h), synced; the file keeps its inode, so its owner, links and
//   creation time; or
// - when the caller says that every reader takes the head's values over the tail's wherever the
//   tail changes (an ID3v2 tag that holds each field the ID3v1 record changes), and the head's
//   changes lie in one page: writes the tail in place and syncs it, then the head. A kill or a
//   crash before the head is written leaves a file that reads as before, however much of the
//   tail was written (its changes may cross a page boundary); or
// - writes a complete copy (TReplacementCopy: beside the real file, owner and mode kept, synced)
//   and renames it over the file. The file then has a new creation time. A file with several
//   hard links is not rewritten this way (false).
// The audio between the regions is copied byte for byte. Nothing changes when nothing differs.
//
// One object per save, used by one thread.
class TTagFileSave {
public:
    // False when the file is missing, no regular file, or cannot be opened.
    bool Open(const QString& path);

    // The file as it is now, for the writer to build its regions from.
    TByteStream& Stream() { return stream_; }
    // The real file (links resolved).
    const QString& Target() const { return target_; }

    // Replaces the first `headLength` bytes by `head` and the last `tailLength` bytes by `tail`.
    // False (the file reading as before) when the regions overlap or a write fails.
    // `headCoversTail`: the tail's changes are hidden behind the head's values (see above).
    bool Commit(int64_t headLength, const QByteArray& head, int64_t tailLength, const QByteArray& tail,
                bool headCoversTail = false);

private:
    bool WriteTailThenHead(const TChangedBytes& headChanged, const QByteArray& head,
                           const TChangedBytes& tailChanged, const QByteArray& tail,
                           const QByteArray& oldTail, int64_t tailStart);
    bool WriteCopy(int64_t headLength, const QByteArray& head, int64_t tailLength, const QByteArray& tail);

    TFileSaveLock lock_;
    TFileByteStream stream_;
    QString target_;
};
