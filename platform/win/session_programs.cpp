#include "platform/win/session_programs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace win {

namespace {

// The value of XDG_RUNTIME_DIR in a process's environment (a zero-separated list); empty when
// unset.
QByteArray runtimeDirOf(const QByteArray& environment)
{
    static const QByteArray kName = "XDG_RUNTIME_DIR=";
    for (const QByteArray& entry : environment.split('\0'))
        if (entry.startsWith(kName))
            return entry.mid(kName.size());
    return QByteArray();
}

}  // namespace

bool ProgramRunsInSession(const QString& programFile)
{
    const QString program = QFileInfo(programFile).canonicalFilePath();
    if (program.isEmpty())
        return false;
    const QByteArray ownRuntimeDir = qgetenv("XDG_RUNTIME_DIR");
    const QString self = QString::number(::getpid());
    // Only this user's processes show their program file and environment; the others' are
    // skipped as unreadable.
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid == self || pid.front() < QLatin1Char('0') || pid.front() > QLatin1Char('9'))
            continue;
        const QString proc = QStringLiteral("/proc/") + pid;
        if (QFileInfo(proc + QStringLiteral("/exe")).canonicalFilePath() != program)
            continue;
        QFile environment(proc + QStringLiteral("/environ"));
        if (environment.open(QIODevice::ReadOnly) && runtimeDirOf(environment.readAll()) == ownRuntimeDir)
            return true;
    }
    return false;
}

}  // namespace win
