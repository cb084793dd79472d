/*
 * Starts zv-winpeer, takes its window handle from the "ready" line it prints, and ends the process
 * in the destructor. hwnd stays 0 until start returns true. start and waitForOutput add to the
 * same buffer, so text that arrived together with the ready line is still found later.
 */
#pragma once

// A running "zv-winpeer serve" or "zv-winpeer client" (the other process of the messaging
// tests) with its window.

#include "platform/win/win_types.h"
#include "tests/support/build_paths.h"

#include <QElapsedTimer>
#include <QProcess>

namespace zv::test {

// A running "zv-winpeer serve" with its window handle.
struct Peer {
    QProcess process;
    win::HWND hwnd = 0;
    QByteArray output;

    bool start(const QString& cls, const QString& title, const QString& mode = QStringLiteral("serve"),
               const QString& focus = {})
    {
        QStringList arguments {mode, cls, title};
        if (!focus.isEmpty())
            arguments << focus;
        process.start(zv::test::programPath("zv-winpeer"), arguments);
        if (!process.waitForStarted(5000))
            return false;
        // The 5000 ms limit each wait for more output, not the whole start.
        while (process.waitForReadyRead(5000)) {
            output += process.readAllStandardOutput();
            const int at = output.indexOf("ready ");
            // Output may arrive in pieces, so the number is read only once its line has ended:
            // "ready 12\n" has its end at 8, and mid(6, 2) gives "12".
            const int end = output.indexOf('\n', at);
            if (at >= 0 && end > at) {
                hwnd = output.mid(at + 6, end - at - 6).toULongLong();
                return true;
            }
        }
        return false;
    }
    bool waitForOutput(const QByteArray& text)
    {
        QElapsedTimer t;
        t.start();
        while (!output.contains(text) && t.elapsed() < 5000) {
            process.waitForReadyRead(100);
            output += process.readAllStandardOutput();
        }
        return output.contains(text);
    }
    ~Peer()
    {
        if (process.state() != QProcess::NotRunning) {
            // The peer sees the end of its input and gets 5 seconds to leave before it is killed.
            process.closeWriteChannel();
            if (!process.waitForFinished(5000))
                process.kill();
            process.waitForFinished(5000);
        }
    }
};

}  // namespace zv::test
