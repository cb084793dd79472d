#pragma once

#include <QByteArray>
#include <QString>

// Helpers of the line-based data files (the album cache and the other stores written as one
// record per line with control bytes as separators).

// The text with every CR, LF, 0x1E and 0x1F replaced by a blank, so that a tag text holding a
// line break or a separator byte can never split or shift a record. Readers never expect
// these bytes inside a field; the audio files themselves keep their texts unchanged.
QByteArray BlankLineBreaks(QByteArray text);

// Replaces the file at `path` by `content` without ever leaving it missing or cut: the bytes
// go to a temporary file in the same folder, which is synced and then renamed over the old
// file. With `backupMinutes` above 0 the daily backup (a copy, so the old file stays in place
// until the rename) is taken first. False, with the old file untouched, when anything fails.
// Any thread; two callers must not save the same file at once.
bool SaveFileSafely(const QString& path, const QByteArray& content, int backupMinutes);
