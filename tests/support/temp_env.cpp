#include "tests/support/temp_env.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <vector>

namespace zv::test {

namespace {
// Every folder set up so far; the last is the current one.
std::vector<std::unique_ptr<QTemporaryDir>> gRoots;

void pointAt(const char* variable, const QString& folder)
{
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ::setenv(variable, QFile::encodeName(folder).constData(), 1);
}

void pointAllAt(const QString& r)
{
    pointAt("HOME", r + QStringLiteral("/home"));
    pointAt("XDG_CONFIG_HOME", r + QStringLiteral("/config"));
    pointAt("XDG_DATA_HOME", r + QStringLiteral("/data"));
    pointAt("XDG_CACHE_HOME", r + QStringLiteral("/cache"));
    pointAt("XDG_RUNTIME_DIR", r + QStringLiteral("/runtime"));
}
}  // namespace

void TempEnv::setUp()
{
    gRoots.push_back(std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zv-test-XXXXXX")));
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

}  // namespace zv::test
