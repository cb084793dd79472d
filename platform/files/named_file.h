#pragma once

#include <QFile>
#include <QString>

// Opens `file` for reading on the regular file at `path`, by the path's exact bytes
// (platform/files/file_name_bytes.h): QFile's own open cannot find a name that is not valid
// UTF-8. The descriptor is closed with the file. False when it cannot be opened or is no
// regular file (platform/files/regular_file.h).
bool OpenNamedFileForReading(QFile& file, const QString& path);
