/*
 * Creates or removes the desktop autostart entry for the tray, with both directions working on the
 * one path from StartupShortcutPath.
 */
#include "tray/startup_shortcut.h"

#include "foundation/files/shell_link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString StartupShortcutPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/ZorvaneTray.desktop");
}

bool SetStartupShortcut(bool make, const QString& program)
{
    const QString path = StartupShortcutPath();
    if (!make) {
        const QFileInfo entry(path);
        // exists() follows links and is false for a dangling one, so isSymLink() is asked too and
        // such a link is still removed.
        return (!entry.exists() && !entry.isSymLink()) || QFile::remove(path);
    }
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    return !CreateShellLink(path, program, QStringLiteral("Zorvane Tray")).isEmpty();
}
