#include "tests/support/temp_env.h"

#include "tests/support/build_paths.h"

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <vector>

#include <unistd.h>

namespace zv::test {

namespace {
// Every folder set up so far; the last is the current one.
std::vector<std::unique_ptr<QTemporaryDir>> gRoots;

// The machine's XDG_DATA_DIRS and XDG_CONFIG_DIRS, noted before the first folder replaces them.
QString gMachineDataDirs;
QString gMachineConfigDirs;
bool gMachineNoted = false;

// The folders are named after the process, "zv-test-<pid>-XXXXXX".
const QString kFolderPrefix = QStringLiteral("zv-test-");

// A test program started by a test (a run on an X server of its own) inherits the test's
// desktop: the machine's folders come down to it in variables of their own.
QString noteMachineFolders(const char* variable, const char* machineVariable, const QString& fallback)
{
    QString folders = qEnvironmentVariable(machineVariable, qEnvironmentVariable(variable));
    if (folders.isEmpty())
        folders = fallback;
    ::setenv(machineVariable, QFile::encodeName(folders).constData(), 1);
    return folders;
}

void noteMachine()
{
    if (gMachineNoted)
        return;
    gMachineNoted = true;
    gMachineDataDirs = noteMachineFolders("XDG_DATA_DIRS", "ZV_MACHINE_XDG_DATA_DIRS",
                                          QStringLiteral("/usr/local/share:/usr/share"));
    gMachineConfigDirs
        = noteMachineFolders("XDG_CONFIG_DIRS", "ZV_MACHINE_XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
}

// A test process that did not reach its end (a crash, a sanitizer's report, a time-out's kill)
// leaves its folders: they are removed by the next test process that finds their process gone.
void sweepLeftFolders()
{
    const QDir temp(QDir::tempPath());
    for (const QString& name :
         temp.entryList({kFolderPrefix + QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const qint64 pid = name.section(QLatin1Char('-'), 2, 2).toLongLong(&isNumber);
        if (!isNumber || pid <= 0 || pid == ::getpid())
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            QDir(temp.filePath(name)).removeRecursively();
    }
}

void pointAt(const char* variable, const QString& folder)
{
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ::setenv(variable, QFile::encodeName(folder).constData(), 1);
}

void pointAllAt(const QString& r)
{
    noteMachine();
    pointAt("HOME", r + QStringLiteral("/home"));
    pointAt("XDG_CONFIG_HOME", r + QStringLiteral("/config"));
    pointAt("XDG_DATA_HOME", r + QStringLiteral("/data"));
    pointAt("XDG_CACHE_HOME", r + QStringLiteral("/cache"));
    pointAt("XDG_RUNTIME_DIR", r + QStringLiteral("/runtime"));
    pointAt("XDG_CONFIG_DIRS", r + QStringLiteral("/system-config"));
    // Shared by every test and never written: a test's own entries go to its data folder.
    ::setenv("XDG_DATA_DIRS", QFile::encodeName(buildPath("tests/support/desktop")).constData(), 1);
}
}  // namespace

void TempEnv::setUp()
{
    if (gRoots.empty())
        sweepLeftFolders();
    gRoots.push_back(std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') + kFolderPrefix
                                                     + QString::number(::getpid())
                                                     + QStringLiteral("-XXXXXX")));
    pointAllAt(gRoots.back()->path());
}

void TempEnv::setUpAt(const QString& root)
{
    pointAllAt(QDir(root).absolutePath());
}

void TempEnv::tearDown()
{
    gRoots.clear();
}

QString TempEnv::root()
{
    return gRoots.empty() ? QString() : gRoots.back()->path();
}

QString TempEnv::machineDataDirs()
{
    noteMachine();
    return gMachineDataDirs;
}

QString TempEnv::machineConfigDirs()
{
    noteMachine();
    return gMachineConfigDirs;
}

}  // namespace zv::test
