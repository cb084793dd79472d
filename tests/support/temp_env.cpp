#include "tests/support/temp_env.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace zv::test {

namespace {
std::unique_ptr<QTemporaryDir> gRoot;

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
    gRoot = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zv-test-XXXXXX"));
    pointAllAt(gRoot->path());
}

void TempEnv::setUpAt(const QString& root)
{
    pointAllAt(QDir(root).absolutePath());
}

void TempEnv::tearDown()
{
    gRoot.reset();
}

QString TempEnv::root()
{
    return gRoot ? gRoot->path() : QString();
}

}  // namespace zv::test
