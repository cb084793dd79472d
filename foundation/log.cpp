/*
 * Appends time-stamped lines to one text file shared by the whole process. LogError and LogWarning
 * put their prefix before the text and hand it to LogLine, which drops it while no log is open.
 * One mutex guards both the file and the time of the last pause marker, so lines from several
 * threads do not mix.
 */
#include "foundation/log.h"

#include <QDateTime>
#include <QFile>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

std::mutex gLogMutex;
std::unique_ptr<QFile> gLog;

// Millisecond time of the last pause marker; 0 until the first one, so the first line of a
// run is always preceded by a marker.
long long gPauseMarkerMs = 0;

long long monotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QString timePrefix()
{
    const QTime now = QTime::currentTime();
    return now.toString(QStringLiteral("hh:mm:ss")) + QLatin1Char(':')
        + QStringLiteral("%1 ").arg(now.msec(), 3, 10, QLatin1Char('0'));
}

}  // namespace

bool OpenLog(const QString& fileName)
{
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    // Taken after the open has succeeded: a failed open leaves the log in use as it was.
    std::lock_guard lock(gLogMutex);
    gLog = std::move(file);
    gPauseMarkerMs = 0;
    return true;
}

void CloseLog()
{
    std::lock_guard lock(gLogMutex);
    gLog.reset();
}

bool IsLogOpen()
{
    std::lock_guard lock(gLogMutex);
    return gLog != nullptr;
}

void LogLine(const QString& text)
{
    std::lock_guard lock(gLogMutex);
    if (!gLog)
        return;
    const QString line = timePrefix() + text;
    const long long now = monotonicMs();
    // Measured from the last marker, not from the last line: after a marker at 10000 ms, a line at
    // 14000 gets none and one at 15001 does.
    if (gPauseMarkerMs == 0 || std::llabs(now - gPauseMarkerMs) > 5000) {
        gPauseMarkerMs = now;
        gLog->write(" \n");
    }
    gLog->write(line.toUtf8());
    gLog->write("\n");
    // Flushed per line, so that lines already logged are not lost in the buffer if the process
    // ends abruptly.
    gLog->flush();
}

void LogError(const QString& text)
{
    LogLine(QStringLiteral("ERROR: ") + text);
}

void LogWarning(const QString& text)
{
    LogLine(QStringLiteral("Warning: ") + text);
}
