#include "platform/registry/installation_folder.h"

#include <QDir>
#include <QFileInfo>

namespace registry {

QString InstallationStoreFolder(const QString& programFolder)
{
    if (programFolder.isEmpty())
        return QString();
    // Names only: the folders need not exist yet (the installer makes the store's).
    const QFileInfo program(QDir::cleanPath(programFolder));
    const QFileInfo lib(program.path());
    if (program.fileName() != QLatin1String("zorvane") || lib.fileName() != QLatin1String("lib"))
        return QString();
    return QDir::cleanPath(lib.path() + QStringLiteral("/share/zorvane"));
}

QString RunningProgramFolder()
{
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return program.isEmpty() ? QString() : QFileInfo(program).path();
}

}  // namespace registry
