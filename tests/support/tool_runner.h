#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zv::test {

// Runs an installed command-line tool (ffmpeg, flac, lame, oggenc...) to its end, with standard
// input from /dev/null; true when it exits with code 0. Its standard output and error, merged
// in order, go to *output when given and are dropped otherwise. Any thread may call it.
bool runTool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr);

// The tool's standard output and error as text, whatever its exit code.
QString toolOutput(const QString& program, const QStringList& arguments);

// How a run of a program ended: its exit code (-1 when it could not start or was killed by a
// signal) and its standard output and error, kept apart.
struct ToolRun {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// Runs the program as runTool does, with arguments given as bytes and passed unchanged (file
// names that are not valid UTF-8 stay as they are).
ToolRun runToolBytes(const QString& program, const QList<QByteArray>& arguments);

}  // namespace zv::test
