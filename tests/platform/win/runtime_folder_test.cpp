#include "platform/win/runtime_folder.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Points XDG_RUNTIME_DIR at a new folder for one case and back afterwards.
struct RuntimeDir {
    QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    QString path;
    explicit RuntimeDir(const QString& name)
    {
        path = zv::test::TempEnv::root() + QLatin1Char('/') + name;
        QDir().mkpath(path);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path));
    }
    ~RuntimeDir() { qputenv("XDG_RUNTIME_DIR", saved); }
};

mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

TEST(RuntimeFolder, CreatedPrivateBelowXdgRuntimeDir)
{
    RuntimeDir dir(QStringLiteral("fresh"));
    EXPECT_EQ(win::RuntimeFolder(), dir.path + QStringLiteral("/zorvane"));
    EXPECT_EQ(modeOf(dir.path + QStringLiteral("/zorvane")), 0700u);
}

TEST(RuntimeFolder, AnOpenFolderIsMadePrivate)
{
    RuntimeDir dir(QStringLiteral("open"));
    const QString folder = dir.path + QStringLiteral("/zorvane");
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0777);
    EXPECT_EQ(win::RuntimeFolder(), folder);
    EXPECT_EQ(modeOf(folder), 0700u);
}

TEST(RuntimeFolder, ALinkInItsPlaceIsRefused)
{
    RuntimeDir dir(QStringLiteral("linked"));
    const QString elsewhere = zv::test::TempEnv::root() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    ASSERT_TRUE(QFile::link(elsewhere, dir.path + QStringLiteral("/zorvane")));
    EXPECT_TRUE(win::RuntimeFolder().isEmpty());
}

}  // namespace
