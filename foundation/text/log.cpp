/*
 * Keeps one append-only log file for the process behind a mutex. OpenLog installs the file, the
 * writers do nothing while none is installed, and CloseLog drops it. Each public function takes
 * the lock itself or through LogLine; the mutex is not recursive, so none may be called with it
 * held.
 */
#include "foundation/text/log.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>

#include <sys/sysinfo.h>

namespace {

// Guards both gLog and gPauseMarkerMs.
std::mutex gLogMutex;
std::unique_ptr<QFile> gLog;

// Millisecond time of the last pause marker; 0 until the first one, so the first line of a
// run is always preceded by a marker.
long long gPauseMarkerMs = 0;


// Reads the clock once, so the seconds and milliseconds belong to the same instant.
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
    // The file is opened before this point, so a failed open leaves an already open log in use. On
    // success the assignment closes the earlier one.
    std::lock_guard lock(gLogMutex);
    gLog = std::move(file);
    gPauseMarkerMs = 0;
    return true;
}

void WriteLogHeader(const QString& version, const QString& appDir)
{
    std::lock_guard lock(gLogMutex);
    if (!gLog)
        return;
    constexpr qint64 kMB = 1024 * 1024;
    QString memory = QStringLiteral("RAM: unknown");
    struct sysinfo info {};
    if (::sysinfo(&info) == 0 && info.totalram > 0) {
        const qint64 total = qint64(info.totalram) * info.mem_unit;
        // Buffer memory counts as free. With 16000 MB in total and 4000 MB free, the line reports
        // 100 - 25 = 75% used.
        const qint64 free = qint64(info.freeram + info.bufferram) * info.mem_unit;
        memory = QStringLiteral("RAM: %1% used, %2 MB free of %3 MB")
                     .arg(100 - free * 100 / total)
                     .arg(free / kMB)
                     .arg(total / kMB);
    }
    const QStorageInfo disk(QFileInfo(gLog->fileName()).absolutePath());
    const QString diskLine = disk.isValid() ? QStringLiteral("Disk: %1 MB free of %2 MB")
                                                  .arg(disk.bytesAvailable() / kMB)
                                                  .arg(disk.bytesTotal() / kMB)
                                            : QStringLiteral("Disk: unknown");
    const QStringList lines = {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                               QStringLiteral("ver ") + version, appDir, memory, diskLine};
    for (const QString& line : lines) {
        gLog->write(line.toUtf8());
        gLog->write("\n");
    }
    gLog->flush();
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
    // Stamped under the lock, so lines are written in the order their times were taken.
    const QString line = timePrefix() + text;
    // The program's monotonic millisecond clock, read directly so the log needs nothing above it.
    using namespace std::chrono;
    const long long now = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // The time runs from the last marker, not the last line: with lines at 0, 3 and 6 seconds, the
    // third gets a marker although only 3 seconds passed.
    if (gPauseMarkerMs == 0 || std::llabs(now - gPauseMarkerMs) > 5000) {
        gPauseMarkerMs = now;
        gLog->write(" \n");
    }
    gLog->write(line.toUtf8());
    gLog->write("\n");
    // Hands the line to the system at once, so it is not lost in QFile's buffer if the process
    // dies.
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
