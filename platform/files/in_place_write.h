#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Overwriting part of a file so that a process killed at any moment leaves the old bytes or the
// new ones: the kernel copies a write into the file page by page and stops between pages when
// the process is killed, so only a write that lies within one page of memory is all or nothing.
// Writers that change a few bytes of a file (a tag that fits its old space) write in place only
// when every changed byte lies in one page, and replace the file by a complete copy otherwise.

// The changed bytes found so far, as file positions; First stays -1 while nothing differs.
struct TChangedBytes {
    int64_t First = -1;
    int64_t Last = -1;

    // Adds the positions where `now` differs from `then` (of the same length), both taken to
    // start at file position `offset`.
    void Add(const QByteArray& now, const QByteArray& then, int64_t offset);
    bool Any() const { return First >= 0; }
    // Every changed byte lies in one page of memory.
    bool InOnePage() const;
};

// Writes `bytes` at `offset` of the regular file `path` (not through a link) and syncs them;
// false on any failure.
bool WriteInPlaceSynced(const QString& path, int64_t offset, const QByteArray& bytes);
