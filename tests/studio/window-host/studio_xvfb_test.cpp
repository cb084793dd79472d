// The studio as a new user meets it, on an X server of its own: the window started on a folder
// of 1,000 generated MP3 files (bench/tags/make_mp3_folder.py), driven by xdotool (a folder
// typed into the address box and Enter, F5, a click on "Artist", Back) in the probe's process,
// which compares what the server shows with the list's own pixels and checks the rows, the
// order, the history and the settings kept for the next start. The screenshots stay in the
// build folder (studio-screens/) for a person to look at.

#include "tests/support/build_paths.h"
#include "tests/support/ci_gate.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

TEST(StudioOnXvfb, AThousandFilesAreShownBrowsedAndKeptForTheNextStart)
{
    zv::test::Xvfb server(QSize(1024, 768));
    ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
    ZV_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
                    "xdotool is not installed");

    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/music/thousand");
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("python3"),
                          {zv::test::sourcePath("bench/tags/make_mp3_folder.py"), folder,
                           QStringLiteral("--count"), QStringLiteral("1000"), QStringLiteral("--megabytes"),
                           QStringLiteral("0.02"), QStringLiteral("--flat")}),
        0);
    for (int i = 1; i <= 12; ++i)
        zv::test::writeFile(QStringLiteral("music/second/%1.mp3").arg(i),
                            zv::test::smallMp3("Second", QStringLiteral("Band %1").arg(i % 4).toUtf8()));
    const QString second = zv::test::TempEnv::root() + QStringLiteral("/music/second");
    const QString screens = zv::test::buildPath("studio-screens");
    // Only this run's own pictures go: the folder holds the other studio runs' too, kept for a
    // person to look at, and an old picture must not pass for a new one.
    for (const QString& old : QDir(screens).entryList({QStringLiteral("[0-4]-*.png")}, QDir::Files))
        QFile::remove(screens + QLatin1Char('/') + old);
    QDir().mkpath(screens);

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(zv::test::programPath("zv-studio-probe"), {folder, second, screens});
    ASSERT_TRUE(probe.waitForFinished(600000)) << probe.readAll().constData();
    const QString output = QString::fromUtf8(probe.readAll());
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("fail:"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("ok: \"*last*\" returns to the folder")))
        << output.toStdString();
    EXPECT_TRUE(QFile::exists(screens + QStringLiteral("/4-back.png")));
}
