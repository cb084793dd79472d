#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zv::test {

// The whole content of a file. A file that cannot be read fails the running test (so that a
// missing file never passes for an empty one) and gives an empty array.
QByteArray readFile(const QString& path);

// The file's lines as UTF-8 text (without the empty one after a last line break); none when
// the file is not there.
QStringList readLines(const QString& path);

// Writes bytes to `name` under the test process's private folder (sub-folders created) and
// returns its path, or an empty text when it cannot be written. When the environment names a
// folder in ZV_FUZZ_SEEDS, the bytes are also kept there (the name's folders joined by "_"):
// the files the tests make are the fuzz targets' seeds.
QString writeFile(const QString& name, const QByteArray& bytes);

// Writes bytes to the file at `path`, replacing it (its folder created). A file that cannot be
// written fails the running test.
void writeAll(const QString& path, const QByteArray& bytes);

// Copies the file at `path` into its own folder under `name`, the file system's bytes of a
// name that need not be valid UTF-8 (written with open(2), as Qt's own file functions cannot
// make such a name), and returns the copy's path in the form the system's names keep
// (platform/files/file_name_bytes.h), or an empty text when it cannot be written.
QString copyToByteName(const QString& path, const QByteArray& name);

// A small MP3 file's bytes: 20 MPEG-1 Layer III frames (128 kbit/s, 44.1 kHz, silence) and an
// ID3v1 record with the title, artist, album and year 2001.
QByteArray smallMp3(const QByteArray& title, const QByteArray& artist, const QByteArray& album = "Album");

}  // namespace zv::test
