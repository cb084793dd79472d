#include "foundation/process/shell_verbs.h"

#include "foundation/process/environment.h"
#include "foundation/process/runtime_libraries.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

QString applicationsFolder()
{
    QString data;
    return GetSpecialFolder(CSIDL_COMMON_APPDATA, data) ? data + QStringLiteral("/applications") : QString();
}

// A program path as one quoted argument of a desktop entry's Exec key: inside the quotes
// '"', '`', '$' and '\' are escaped, and the value's own escaping doubles each backslash.
QString execArgument(const QString& path)
{
    QString quoted;
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

void RegisterShellVerbs()
{
    const QString folder = applicationsFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    // Line breaks in the path would start new keys of the entry.
    if (gMainExePath.contains(QLatin1Char('\n')) || gMainExePath.contains(QLatin1Char('\r')))
        return;
    QSaveFile file(folder + QStringLiteral("/zorvane-explore.desktop"));
    if (!file.open(QIODevice::WriteOnly))
        return;
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=explore with Zorvane\n"
                                         "Exec=%1 %f\n"
                                         "MimeType=inode/directory;\n"
                                         "NoDisplay=true\n")
                              .arg(execArgument(gMainExePath));
    file.write(entry.toUtf8());
    file.commit();
}

void RemoveShellVerbs()
{
    const QString folder = applicationsFolder();
    if (folder.isEmpty())
        return;
    QFile::remove(folder + QStringLiteral("/zorvel-explore.desktop"));
    QFile::remove(folder + QStringLiteral("/zorvane-explore.desktop"));
}
