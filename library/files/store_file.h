#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes a data store of the system (charts, playlists it writes) whole: the bytes go to a
// temporary file in the same folder, which is synced and renamed over the old file only once
// complete, so a crash or a full disk leaves the old file or the new one, never a cut one.
// False (the old file untouched) when that fails.
bool WriteStoreFile(const QString& fileName, const QByteArray& bytes);

// The lines of a text file, split at CR LF, LF or CR (no empty line after a last line break).
QList<QByteArray> SplitStoreLines(const QByteArray& bytes);
