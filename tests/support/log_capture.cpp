/*
 * Sends the program log to a file of its own and turns what was written back into bare lines. Each
 * capture and each takeLines call takes a new numbered name under TempEnv's root, so that root
 * should be set up beforehand.
 */
#include "tests/support/log_capture.h"

#include "tests/support/temp_env.h"

#include "foundation/text/log.h"

#include <QDir>
#include <QFile>

#include <atomic>

namespace zv::test {

namespace {

QString freshLogPath()
{
    static std::atomic<int> counter {0};
    return QDir(TempEnv::root()).filePath(QStringLiteral("captured-%1.log").arg(counter++));
}

}  // namespace

LogCapture::LogCapture() : path_(freshLogPath())
{
    OpenLog(path_);
}

LogCapture::~LogCapture()
{
    CloseLog();
}

QStringList LogCapture::takeLines()
{
    CloseLog();
    QStringList lines;
    QFile file(path_);
    if (file.open(QIODevice::ReadOnly)) {
        const QStringList raw
            = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& line : raw) {
            // "hh:mm:ss:mmm " precedes each text; a line of one blank marks a pause.
            if (line.trimmed().isEmpty()) {
                continue;
            }
            // The stamp "hh:mm:ss:mmm" is 12 characters and the blank one more, so the text starts
            // at index 13.
            lines.append(line.mid(13));
        }
    }
    file.close();
    QFile::remove(path_);
    path_ = freshLogPath();
    OpenLog(path_);
    return lines;
}

}  // namespace zv::test
