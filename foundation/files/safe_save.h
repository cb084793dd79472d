#pragma once

#include <QByteArray>
#include <QString>

// Saving of the program's own data files (the album cache, the lyrics store, the charts and the
// other stores written whole).

// Replaces the file at `path` by `content` without ever leaving it missing or cut: the bytes go
// to a copy beside the file (TReplacementCopy: the file's owner and permissions, a path through
// links replaces the file they lead to, a stray second hard link keeps the old content), which
// is synced and then renamed over the old file. A file that does not exist yet is created first.
// With `backupMinutes` above 0 the daily backup (a copy, so the old file stays in place until
// the rename) is taken first. False, with the old file untouched, when anything fails.
// Any thread; two callers must not save the same file at once.
bool SaveFileSafely(const QString& path, const QByteArray& content, int backupMinutes);
