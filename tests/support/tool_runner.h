#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zv::test {

// Runs an installed command-line tool (ffmpeg, flac, lame, oggenc...) to its end, with standard
// input from /dev/null; true when it exits with code 0. Its standard output and error, merged
// in order, go to *output when given and are dropped otherwise. Any thread may call it.
bool runTool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr);

// The tool's standard output and error as text, whatever its exit code.
QString toolOutput(const QString& program, const QStringList& arguments);

}  // namespace zv::test
