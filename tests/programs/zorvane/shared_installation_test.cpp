// One installation, several users: the programs installed as the install rules lay them out
// (<prefix>/lib/zorvane), the installer run by one user, then the theater started by another
// with a home of their own. The installation's values are the installation's: the second user
// finds it sound, also when (as a system installation looks to its users) it may be read but
// not written.

#include "platform/win/session_programs.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

namespace shared_installation_test {

using zv::test::pumpUntil;

// The environment of a user whose home and settings folders lie in `home`; the session (the
// runtime folder) stays the test's.
QProcessEnvironment userEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QDir().mkpath(home);
    return env;
}

class SharedInstallation : public testing::Test {
protected:
    void SetUp() override
    {
        prefix = zv::test::TempEnv::root() + QStringLiteral("/installed");
        appDir = prefix + QStringLiteral("/lib/zorvane");
        store = prefix + QStringLiteral("/share/zorvane");
        ASSERT_TRUE(QDir().mkpath(appDir));
        const struct {
            const char* target;
            const char* file;
        } programs[] = {{"Zorvane", "Zorvane"},
                        {"zorvane-install", "zorvane-install"},
                        {"Quillrate2", "libQuillrate2.so"}};
        for (const auto& p : programs)
            ASSERT_TRUE(QFile::copy(zv::test::programPath(p.target), appDir + QLatin1Char('/') + p.file));
    }
    void TearDown() override
    {
        // The temporary folder is removed at exit: its owner may write it again.
        QFile::setPermissions(store, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Runs the installer as the user of `home`; its exit code.
    int install(const QString& home)
    {
        QProcess installer;
        installer.setProcessEnvironment(userEnvironment(home));
        installer.setProcessChannelMode(QProcess::MergedChannels);
        installer.start(appDir + QStringLiteral("/zorvane-install"));
        if (!installer.waitForFinished(60000))
            return -1;
        output = installer.readAll();
        return installer.exitCode();
    }

    // Starts the theater as the user of `home` and waits until it says it started or ends;
    // what it wrote. The theater is then ended.
    QByteArray startTheater(const QString& home)
    {
        QProcess theater;
        theater.setProcessEnvironment(userEnvironment(home));
        theater.setProcessChannelMode(QProcess::MergedChannels);
        theater.start(appDir + QStringLiteral("/Zorvane"), {QStringLiteral("/Theater")});
        QByteArray said;
        pumpUntil([&] {
            theater.waitForReadyRead(50);
            said += theater.readAll();
            return said.contains("theater started") || theater.state() == QProcess::NotRunning;
        });
        theater.kill();
        theater.waitForFinished(5000);
        return said + theater.readAll();
    }

    QString prefix, appDir, store;
    QByteArray output;
};

TEST_F(SharedInstallation, ASecondUserFindsTheInstallationSound)
{
    const QString installer = zv::test::TempEnv::root() + QStringLiteral("/installer");
    const QString second = zv::test::TempEnv::root() + QStringLiteral("/second");
    ASSERT_EQ(install(installer), 0) << output.constData();
    EXPECT_TRUE(QFile::exists(store + QStringLiteral("/HKEY_LOCAL_MACHINE.db")));
    EXPECT_TRUE(QFile::exists(store + QStringLiteral("/HKEY_CLASSES_ROOT.db")));
    EXPECT_TRUE(QFile::permissions(store + QStringLiteral("/HKEY_LOCAL_MACHINE.db")) & QFile::ReadOther);
    EXPECT_FALSE(QFile::exists(installer + QStringLiteral("/.local/share/Kestrune/HKEY_LOCAL_MACHINE.db")));

    QByteArray said = startTheater(second);
    EXPECT_FALSE(said.contains("installation is corrupt")) << said.constData();
    EXPECT_TRUE(said.contains("Zorvane: theater started")) << said.constData();

    // Read-only to its users: the values are still read.
    for (const char* file : {"/HKEY_LOCAL_MACHINE.db", "/HKEY_CLASSES_ROOT.db"})
        ASSERT_TRUE(QFile::setPermissions(store + QLatin1String(file),
                                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(store,
                                      QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                          | QFile::ReadOther | QFile::ExeOther));
    said = startTheater(zv::test::TempEnv::root() + QStringLiteral("/third"));
    EXPECT_FALSE(said.contains("installation is corrupt")) << said.constData();
    EXPECT_TRUE(said.contains("Zorvane: theater started")) << said.constData();
}

// Whether a program file was started (the system opens it to run it) since the watch began:
// asked after the starter has ended, it needs no wait, as the start of a program it started is
// done before the starter learns of it.
class TProgramStarts {
public:
    explicit TProgramStarts(const QString& file) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        watching_ = fd_ >= 0 && ::inotify_add_watch(fd_, QFile::encodeName(file).constData(), IN_OPEN) >= 0;
    }
    ~TProgramStarts()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TProgramStarts(const TProgramStarts&) = delete;
    TProgramStarts& operator=(const TProgramStarts&) = delete;

    bool Watching() const { return watching_; }
    bool Started() const
    {
        alignas(struct inotify_event) char events[4096];
        return ::read(fd_, events, sizeof events) > 0;
    }

private:
    int fd_;
    bool watching_ = false;
};

// Before the installer ran, every user is told to run it, and no tray program is started: the
// start ends before its first frame, the moment the tray would be started.
TEST_F(SharedInstallation, BeforeTheInstallerRanTheInstallationIsCorruptAndNoTrayOutlivesTheStart)
{
    const QString tray = appDir + QStringLiteral("/ZorvaneTray");
    ASSERT_TRUE(QFile::copy(zv::test::programPath("ZorvaneTray"), tray));
    const TProgramStarts trayStarts(tray);
    ASSERT_TRUE(trayStarts.Watching());
    const QByteArray said = startTheater(zv::test::TempEnv::root() + QStringLiteral("/early"));
    EXPECT_TRUE(said.contains("Sorry, your Zorvane installation is corrupt!")) << said.constData();
    EXPECT_TRUE(said.contains("zorvane-install")) << said.constData();
    EXPECT_FALSE(trayStarts.Started()) << "the start that ended started the tray";
    EXPECT_FALSE(win::ProgramRunsInSession(tray));
}

}  // namespace shared_installation_test
