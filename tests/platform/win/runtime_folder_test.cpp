/*
 * Checks that win::RuntimeFolder() gives a folder named zorvane with mode 0700, and an empty path
 * when a symbolic link stands in its place. The cases build their directories below
 * TempEnv::root(), point the environment at them and only then call the function. The environment
 * belongs to the whole process, so each case saves what it changes and writes it back at its end.
 */
#include "platform/win/runtime_folder.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Points XDG_RUNTIME_DIR at a new folder for one case and back afterwards.
struct RuntimeDir {
    // Read by the member initializer, so before the constructor's body replaces the variable.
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
    // lstat looks at the entry itself and not at a link's target.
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
    // The chmod below sets 0777 whatever the umask took from mkpath's mode.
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
    // The link leads to a folder that exists, so the refusal is not caused by a dangling target.
    ASSERT_TRUE(QFile::link(elsewhere, dir.path + QStringLiteral("/zorvane")));
    EXPECT_TRUE(win::RuntimeFolder().isEmpty());
}

TEST(RuntimeFolder, WithoutXdgRuntimeDirThePrivateRootLeadsToTheSameFolder)
{
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    const QString tmp = zv::test::TempEnv::root() + QStringLiteral("/tmp");
    QDir().mkpath(tmp);
    qputenv("TMPDIR", QFile::encodeName(tmp));
    qunsetenv("XDG_RUNTIME_DIR");

    // For user 1000 this is tmp/zorvane-1000, and the folder is zorvane below it.
    const QString root = tmp + QStringLiteral("/zorvane-%1").arg(::getuid());
    const QString unset = win::RuntimeFolder();
    EXPECT_EQ(unset, root + QStringLiteral("/zorvane"));
    EXPECT_EQ(win::RuntimeRoot(), root);
    EXPECT_EQ(modeOf(root), 0700u);
    // What the main program does before Qt starts: the programs still meet in one folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(win::RuntimeRoot()));
    EXPECT_EQ(win::RuntimeFolder(), unset);

    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    qputenv("TMPDIR", savedTmp);
}

}  // namespace
