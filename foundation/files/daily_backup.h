#pragma once

#include <QString>

// The daily rotating backup the data stores (album cache, charts, lyrics, ratings) take just
// before they save: at most once in `minutes` the old store moves to its name with the
// extension "bk1", older generations to "bk2", "bk3" and "bk4" (four at most).
// May be called from any thread; two callers must not back up the same file at once.

// The `minutes` of the data stores' backups: one a day.
inline constexpr int kDailyBackupMinutes = 24 * 60;

// Shifts a numbered backup ("x.bk1" -> "x.bk2") one number up, making room first by rotating
// the next number with `levels` - 1 (or deleting it when `levels` is 1). True when `path` is
// free afterwards (also when it never existed); false for a path of five characters or fewer
// or one whose last character is no digit.
bool RotateBackupFile(const QString& path, int levels);

// Makes a backup of an existing, non-empty, readable file under the name with extension
// "bk1": moved there (`move`) or copied. With `minutes` above 0 nothing happens while the
// current "bk1" is younger than that (times compared in UTC). A "bk1" with the same content
// (CRC-32) counts as done; any other "bk1", empty or unreadable ones included, is rotated
// away first. True when a backup exists afterwards (`made` tells whether a new one was made
// now; its times are then set to now).
bool MakeBackupFileEx(const QString& path, QString& backupPath, bool& made, int minutes, bool move);
// MakeBackupFileEx without its extra outputs.
bool MakeBackupFile(const QString& path, bool move, int minutes);
