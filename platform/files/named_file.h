#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Opens `file` for reading on the regular file at `path`, by the path's exact bytes
// (platform/files/file_name_bytes.h): QFile's own open cannot find a name that is not valid
// UTF-8. The descriptor is closed with the file. False when it cannot be opened or is no
// regular file (platform/files/regular_file.h).
bool OpenNamedFileForReading(QFile& file, const QString& path);

// Writes `bytes` to a new file at `path`, by the path's exact bytes as the reader above, so a
// picture written into a folder whose name is not valid UTF-8 lands there. The file must not
// exist yet: it is created exclusively, never through an existing name or link. A write that
// fails removes what it created. False when the file exists or cannot be written whole.
bool WriteNewNamedFile(const QString& path, const QByteArray& bytes);
