#pragma once

#include <QString>
#include <QStringList>

// Tones encoded by the installed Debian tools (oggenc, flac, ffmpeg), for tests that need real
// files of a format. Each encoding is cached in the build folder, so that the many test
// processes encode it once, and handed out as a private copy named `name` in the test
// process's folder. The cache tells encodings apart by all their arguments, not by the name: a
// name two tests share never hands one of them the other's file.
namespace zv::test {

// A tone of the given seconds as a 16-bit stereo 44.1 kHz WAV file (the cached one itself:
// not to be written).
QString toneWavFile(int seconds);

// The tone encoded with oggenc (extra arguments add comments: "-c", "NAME=value").
QString oggTone(const QString& name, int seconds, const QStringList& extra);

// The same with the flac encoder ("-T", "NAME=value" adds a comment).
QString flacTone(const QString& name, int seconds, const QStringList& extra);

// The same with ffmpeg and an output format chosen by the name's extension.
QString ffmpegTone(const QString& name, int seconds, const QStringList& extra);

// A private, writable copy of a file under `name` in the test process's folder, or an empty
// text when it cannot be made.
QString privateCopy(const QString& source, const QString& name);

// True when ffmpeg decodes the file without a single error line.
bool decodesCleanly(const QString& path);

}  // namespace zv::test
