#include "launchers/theater_launcher.h"

#include <QFile>
#include <QProcess>

#include <filesystem>
#include <system_error>

namespace launchers {

QString MainProgramBeside(const QString& launcherPath)
{
    return launcherPath.left(launcherPath.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral("Zorvane");
}

int RunTheaterLauncher()
{
    // The kernel's link names the real file, so a launcher started through a link elsewhere
    // still finds the main program beside the real launcher.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return 0;
    const QString launcher = QFile::decodeName(QByteArray::fromStdString(self.native()));
    // The main program itself brings a running theater to the front and ends.
    QProcess::startDetached(MainProgramBeside(launcher), {QStringLiteral("/Theater")});
    return 0;
}

}  // namespace launchers
