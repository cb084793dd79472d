// The theater launcher as a user starts it: through a link in another folder, with a recording
// stand-in for the main program beside the real launcher.

#include "launchers/theater_launcher.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using zv::test::ProgramRun;

// A stand-in "Zorvane" that writes its arguments, one a line, to "<itself>.args".
void putRecordingStandIn(const QString& folder)
{
    const QString path = folder + QStringLiteral("/Zorvane");
    zv::test::writeAll(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.args\"\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

// The built launcher copied into `folder` (the program folder), reached through a link in a
// folder of its own.
QString installLauncherWithLink(const QString& folder, const QString& linkFolder)
{
    EXPECT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(QDir().mkpath(linkFolder));
    const QString launcher = folder + QStringLiteral("/ZorvaneTheater");
    EXPECT_TRUE(QFile::copy(zv::test::programPath("ZorvaneTheater"), launcher));
    const QString link = linkFolder + QStringLiteral("/ZorvaneTheater");
    EXPECT_TRUE(QFile::link(launcher, link));
    return link;
}

TEST(TheaterLauncher, MainProgramBesideReplacesTheLastComponent)
{
    const struct {
        const char* launcher;
        const char* expected;
    } cases[] = {
        {"/opt/zorvane/lib/zorvane/ZorvaneTheater", "/opt/zorvane/lib/zorvane/Zorvane"},
        {"/home/a b/it's here/ZorvaneTheater", "/home/a b/it's here/Zorvane"},
        {"/ZorvaneTheater", "/Zorvane"},
        {"ZorvaneTheater", "Zorvane"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(launchers::MainProgramBeside(QString::fromUtf8(c.launcher)), QString::fromUtf8(c.expected))
            << c.launcher;
}

TEST(TheaterLauncher, StartedThroughALinkStartsTheMainProgramBesideTheRealLauncher)
{
    // The second folder name would split into several words on a shell's command line.
    for (const char* name : {"programs", "program folder with a blank and 'quote"}) {
        SCOPED_TRACE(name);
        const QString root = zv::test::TempEnv::root();
        const QString folder = root + QLatin1Char('/') + QString::fromUtf8(name);
        const QString linkFolder
            = root + QStringLiteral("/links-") + QString::number(qHash(QString::fromUtf8(name)));
        const QString link = installLauncherWithLink(folder, linkFolder);
        putRecordingStandIn(folder);
        putRecordingStandIn(linkFolder);  // must not be the one started

        ProgramRun run(link, {QStringLiteral("/Ignored")}, root);
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.finished());
        EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.process().exitCode(), 0);

        const QString record = folder + QStringLiteral("/Zorvane.args");
        ASSERT_TRUE(zv::test::pumpUntil([&] { return QFile::exists(record); }))
            << "the main program was not started";
        EXPECT_EQ(zv::test::readFile(record), QByteArray("/Theater\n"));
        EXPECT_FALSE(QFile::exists(linkFolder + QStringLiteral("/Zorvane.args")));
    }
}

TEST(TheaterLauncher, MissingMainProgramEndsWithZeroAndStartsNothing)
{
    const QString root = zv::test::TempEnv::root();
    const QString linkFolder = root + QStringLiteral("/links");
    const QString link = installLauncherWithLink(root + QStringLiteral("/programs"), linkFolder);
    putRecordingStandIn(linkFolder);

    ProgramRun run(link, {}, root);
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.process().exitCode(), 0);
    EXPECT_TRUE(run.errors().isEmpty()) << run.errors().constData();
    EXPECT_FALSE(QFile::exists(linkFolder + QStringLiteral("/Zorvane.args")));
}

}  // namespace
