#pragma once

#include <QByteArray>
#include <QString>

// Saving of the line-based data files (the album cache and the other stores written as one
// record per line; their texts go through RecordText of library/model/song_record.h).

// Replaces the file at `path` by `content` without ever leaving it missing or cut: the bytes
// go to a temporary file in the same folder, which is synced and then renamed over the old
// file. With `backupMinutes` above 0 the daily backup (a copy, so the old file stays in place
// until the rename) is taken first. False, with the old file untouched, when anything fails.
// Any thread; two callers must not save the same file at once.
bool SaveFileSafely(const QString& path, const QByteArray& content, int backupMinutes);
