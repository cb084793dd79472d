// Starts of a sound installation: the machine values are written and the ratings server is
// registered (as scripts/run.sh does), so the program gets past its installation check and
// runs the windows of its mode.

#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/process/startup_texts.h"
#include "foundation/system/settings_store.h"
#include "platform/com/com_runtime.h"
#include "platform/win/messages.h"
#include "platform/win/registered_messages.h"
#include "platform/win/window.h"
#include "tests/programs/zorvane/installation.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

using namespace win;

namespace {

using zv::test::pumpUntil;

struct InstalledZorvane : zv::test::ProgramRun {
    explicit InstalledZorvane(const QStringList& arguments)
        : ProgramRun(zv::test::programPath("Zorvane"), arguments)
    {}
};

int windowsOfClass(const QString& cls)
{
    int count = 0;
    EnumWindows(
        [&](HWND h, LPARAM) {
            count += GetClassName(h) == cls ? 1 : 0;
            return true;
        },
        0);
    return count;
}

// The running main programs of this test's session (its runtime folder): a program of another
// test or engineer is not counted.
int mainProgramsOfThisSession()
{
    const QString program = QFileInfo(zv::test::programPath("Zorvane")).canonicalFilePath();
    const QByteArray runtime = "XDG_RUNTIME_DIR=" + qgetenv("XDG_RUNTIME_DIR");
    int count = 0;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString proc = QStringLiteral("/proc/") + pid;
        if (QFileInfo(proc + QStringLiteral("/exe")).canonicalFilePath() != program)
            continue;
        QFile environ(proc + QStringLiteral("/environ"));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(runtime))
            ++count;
    }
    return count;
}

class InstalledStart : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(installForTest());
        gWmQuit = RegisterWindowMessage(QStringLiteral("QuitZorvane"));
    }
};

TEST_F(InstalledStart, InstallationCheckPassesOnceInstalled)
{
    EXPECT_EQ(CheckInstallation(), QString());
}

TEST_F(InstalledStart, TheaterRunsItsWindowAndEndsOnQuit)
{
    InstalledZorvane theater({QStringLiteral("/Theater")});
    ASSERT_TRUE(pumpUntil([] { return IsTheaterRunning(); }));
    const HWND window = FindTheaterWindow();
    EXPECT_EQ(GetWindowText(window), QStringLiteral("Zorvane - Theater"));
    EXPECT_TRUE(pumpUntil([&] { return IsWindowVisible(window); }));

    // A second theater start hands over and ends; still one theater window.
    InstalledZorvane second({QStringLiteral("/theater")});
    ASSERT_TRUE(second.finished());
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_EQ(windowsOfClass(QStringLiteral("TfrmImages")), 1);

    PostMessage(window, gWmQuit, 0, 0);
    ASSERT_TRUE(theater.finished());
    EXPECT_EQ(theater.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(theater.process().exitCode(), 0);
    EXPECT_FALSE(IsTheaterRunning());
}

TEST_F(InstalledStart, StudioHandOverReachesTheRunningStudioAndTheSecondStartEnds)
{
    InstalledZorvane studio({});
    ASSERT_TRUE(pumpUntil([] { return IsStudioRunning(); }));
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/music/a b");
    QDir().mkpath(folder);
    InstalledZorvane second({folder});
    ASSERT_TRUE(second.finished());
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_EQ(windowsOfClass(QStringLiteral("TfZorvane")), 1);
    EXPECT_EQ(studio.process().state(), QProcess::Running);
}

// Started from a terminal without XDG_RUNTIME_DIR (as over ssh or in a container), a start
// says which mode started, that it runs offscreen, where its log is and how to stop it, and Qt
// does not warn about the variable.
TEST_F(InstalledStart, AStartSaysWhatStartedAndQtDoesNotWarnAboutTheRuntimeFolder)
{
    const QString log
        = QFile::decodeName(qgetenv("HOME")) + QStringLiteral("/Documents/Zorvane/Service/Logfile.txt");
    const struct {
        const char* argument;
        QByteArray started;
        QByteArray log;
    } cases[] = {
        {"/Theater", "Zorvane: theater started offscreen", "Zorvane: log: " + log.toUtf8()},
        {"", "Zorvane: studio started offscreen", "Zorvane: the studio keeps no log"},
        {"/MiniPlayer", "Zorvane: mini player started offscreen", "Zorvane: the mini player keeps no log"},
    };
    // A temporary folder of its own: without the variable the programs meet below it.
    const QString temp = zv::test::TempEnv::root() + QStringLiteral("/tmp");
    ASSERT_TRUE(QDir().mkpath(temp));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        QProcess start;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TMPDIR"), temp);
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        start.setProcessEnvironment(env);
        const QString argument = QString::fromUtf8(c.argument);
        start.start(zv::test::programPath("Zorvane"),
                    argument.isEmpty() ? QStringList() : QStringList {argument});
        ASSERT_TRUE(start.waitForStarted(10000));
        QByteArray out;
        QByteArray err;
        EXPECT_TRUE(pumpUntil([&] {
            out += start.readAllStandardOutput();
            err += start.readAllStandardError();
            return out.contains("to stop it");
        }));
        ::kill(static_cast<pid_t>(start.processId()), SIGKILL);
        start.waitForFinished(5000);
        EXPECT_TRUE(out.contains(c.started)) << out.toStdString();
        EXPECT_TRUE(out.contains(c.log)) << out.toStdString();
        EXPECT_TRUE(out.contains("to stop it: press Ctrl+C here, or kill ")) << out.toStdString();
        EXPECT_FALSE(err.contains("XDG_RUNTIME_DIR")) << err.toStdString();
    }
}

// Offscreen, where Qt's platform has no window manager and no window opacity, a new user's
// start (splash, window) prints only the program's own lines: Qt is not asked what that
// platform cannot do.
TEST_F(InstalledStart, AnOffscreenStartPrintsOnlyItsOwnLines)
{
    const struct {
        const char* argument;
        HWND (*window)();
    } cases[]
        = {{"/Theater", FindTheaterWindow}, {"", FindStudioWindow}, {"/MiniPlayer", FindMiniPlayerWindow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        const QString argument = QString::fromUtf8(c.argument);
        InstalledZorvane start(argument.isEmpty() ? QStringList() : QStringList {argument});
        ASSERT_TRUE(pumpUntil([&] { return IsWindowVisible(c.window()); }));
        ::kill(static_cast<pid_t>(start.process().processId()), SIGTERM);
        ASSERT_TRUE(start.finished(30000));
        for (const QByteArray& line : start.errors().split('\n')) {
            const bool own = line.isEmpty() || line.startsWith("Zorvane")
                || line == "No sound card could be opened; playing in silence";
            EXPECT_TRUE(own) << line.constData();
        }
    }
}

TEST_F(InstalledStart, TheTheaterLoadsItsRatingsAtStartAndSavesThemAtClose)
{
    const QString docs = QFile::decodeName(qgetenv("HOME")) + QStringLiteral("/Documents/Zorvane");
    const QString ratings = docs + QStringLiteral("/Ratings.xml");
    InstalledZorvane theater({QStringLiteral("/Theater")});
    ASSERT_TRUE(pumpUntil([] { return IsTheaterRunning(); }));
    // Loading made the missing file; only the save at close can bring it back.
    ASSERT_TRUE(QFile::remove(ratings));
    PostMessage(FindTheaterWindow(), gWmQuit, 0, 0);
    ASSERT_TRUE(theater.finished());
    EXPECT_EQ(theater.process().exitCode(), 0);
    EXPECT_TRUE(QFile::exists(ratings));

    QStringList steps;
    for (const QString& line : zv::test::readLines(docs + QStringLiteral("/Service/Logfile.txt"))) {
        for (const char* step :
             {" Verifying Installation", " Creating Ratings", " Loading Ratings Begin",
              " Loading Ratings End", " Saving Ratings", "Exception while loading ratings"})
            if (line.endsWith(QLatin1String(step)))
                steps << QString::fromLatin1(step).trimmed();
    }
    EXPECT_EQ(steps,
              (QStringList {QStringLiteral("Verifying Installation"), QStringLiteral("Creating Ratings"),
                            QStringLiteral("Loading Ratings Begin"), QStringLiteral("Loading Ratings End"),
                            QStringLiteral("Saving Ratings")}));
}

TEST_F(InstalledStart, KillingTheRunningTheaterLeavesTheNextStartWorking)
{
    auto first = std::make_unique<InstalledZorvane>(QStringList {QStringLiteral("/Theater")});
    ASSERT_TRUE(pumpUntil([] { return IsTheaterRunning(); }));
    first->kill();
    first.reset();
    EXPECT_FALSE(IsTheaterRunning());
    InstalledZorvane next({QStringLiteral("/Theater")});
    EXPECT_TRUE(pumpUntil([] { return IsTheaterRunning(); }));
}

// The launcher and the main program side by side in a program folder of their own; the
// launcher's path.
QString launcherBesideMainProgram()
{
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/program folder");
    EXPECT_TRUE(QDir().mkpath(folder));
    const QString launcher = folder + QStringLiteral("/ZorvaneTheater");
    EXPECT_TRUE(QFile::copy(zv::test::programPath("ZorvaneTheater"), launcher));
    EXPECT_TRUE(QFile::link(zv::test::programPath("Zorvane"), folder + QStringLiteral("/Zorvane")));
    return launcher;
}

// The theater a launcher started is no child of the test: it is asked to end however the test
// ends.
struct EndTheater {
    ~EndTheater()
    {
        if (IsTheaterRunning())
            PostMessage(FindTheaterWindow(), gWmQuit, 0, 0);
    }
};

TEST_F(InstalledStart, TheLauncherStartsTheTheaterAndASecondLaunchLeavesOne)
{
    const QString launcher = launcherBesideMainProgram();
    const EndTheater endTheater;

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        // As from a desktop: the main program outlives the launcher and writes to its output,
        // which a pipe closed with the launcher would end.
        QProcess run;
        run.setStandardOutputFile(QProcess::nullDevice());
        run.setStandardErrorFile(QProcess::nullDevice());
        run.start(launcher);
        ASSERT_TRUE(run.waitForFinished(15000));
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 0);
        ASSERT_TRUE(pumpUntil([] { return IsTheaterRunning(); }));
        // The second main program hands over to the first and ends.
        EXPECT_TRUE(pumpUntil([] { return mainProgramsOfThisSession() == 1; }))
            << mainProgramsOfThisSession() << " main programs run";
        EXPECT_EQ(windowsOfClass(QStringLiteral("TfrmImages")), 1);
    }

    PostMessage(FindTheaterWindow(), gWmQuit, 0, 0);
    EXPECT_TRUE(pumpUntil([] { return mainProgramsOfThisSession() == 0; }));
}

TEST_F(InstalledStart, TheTheaterRunsOnWhenTheLaunchersOutputHasNoReader)
{
    // As a desktop's starter may leave it: the launcher's output and error are a pipe whose
    // reader is gone before anything is written, and the main program inherits them. Its start
    // lines are written before its window is made, so a theater that shows its window has
    // outlived them.
    const QString launcher = launcherBesideMainProgram();
    const EndTheater endTheater;
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ::close(ends[0]);
    QProcess run;
    run.setChildProcessModifier([writer = ends[1]] {
        ::dup2(writer, STDOUT_FILENO);
        ::dup2(writer, STDERR_FILENO);
    });
    run.start(launcher);
    const bool launched = run.waitForFinished(15000);
    ::close(ends[1]);
    ASSERT_TRUE(launched);
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    ASSERT_TRUE(pumpUntil([] { return IsTheaterRunning(); })) << "the theater died writing its start";
    EXPECT_EQ(mainProgramsOfThisSession(), 1);

    // And it closes as asked.
    PostMessage(FindTheaterWindow(), gWmQuit, 0, 0);
    EXPECT_TRUE(pumpUntil([] { return mainProgramsOfThisSession() == 0; }));
}

}  // namespace
