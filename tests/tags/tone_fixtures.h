#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Fixtures of the tag tests: tones encoded by the Debian tools (ffmpeg, oggenc, flac) and
// hand-built bytes, written into the test process's private folder.
namespace tagtest {

// Runs a program; true when it exits with 0. Its output is dropped.
bool RunTool(const QString& program, const QStringList& arguments);

// A tone of the given seconds as 16-bit stereo 44.1 kHz WAV; cached in the build folder so
// that the many test processes encode each tone once.
QString ToneWav(int seconds);

// Encodes a tone with oggenc (extra arguments add comments: "-c", "NAME=value"), cached
// under `name` in the build folder, and returns a private copy of it.
QString OggTone(const QString& name, int seconds, const QStringList& extra);

// The same with the flac encoder ("-T", "NAME=value" adds a comment).
QString FlacTone(const QString& name, int seconds, const QStringList& extra);

// The same with ffmpeg and an output format chosen by the name's extension.
QString FfmpegTone(const QString& name, int seconds, const QStringList& extra);

// A private copy of a file, or the bytes given, under name in the test's folder.
QString PrivateCopy(const QString& source, const QString& name);
QString WriteFile(const QString& name, const QByteArray& bytes);
QByteArray ReadAll(const QString& path);

// True when ffmpeg decodes the file without a single error line.
bool DecodesCleanly(const QString& path);

// The corpus file, or an empty text when the corpus is not there.
QString CorpusFile(const QString& name);

}  // namespace tagtest

namespace tagtest {

// Output of a tool (stdout and stderr merged), empty when it could not run.
QString ToolOutput(const QString& program, const QStringList& arguments);

}  // namespace tagtest
