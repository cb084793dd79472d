#pragma once

#include <QString>

namespace zv::test {
class ViewHost;
}

namespace zv::view {

class ShownView;

// A line on standard output, flushed at once (the driving test reads it as it comes).
void Print(const QString& line);

// Shows the host's window and, once the X server shows it, paints it and prints "ready" with
// the screen rectangle of its surface; then serves the commands of standard input until
// "quit", the end of the input or the window's closing. Answers the exit code: 0, or 1 when
// the window was never shown. Pictures go to shotsFolder.
int Run(zv::test::ViewHost& host, ShownView& view, const QString& shotsFolder);

}  // namespace zv::view
