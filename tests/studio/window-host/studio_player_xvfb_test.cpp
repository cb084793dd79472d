// The studio's player and picture pane as a new user meets them, on an X server of its own: a
// folder of three generated songs (ffmpeg, 20 s tones with tags) and a 1600 x 1200 cover scan;
// the probe shows the scan fitted, plays the first song on the silent device (the position bar
// moves), clicks Next and the volume bar, has a fake theater (zv-winpeer) pause it and let it
// play on, renames the scan as the front picture, stops, plays a song from the list's menu,
// pauses and plays on with the keypad's 5, sets the volume on the pop-up volume form, and
// compares what the server shows and what the player does with what the window's model says. The screenshots stay in the build folder
// (studio-screens/player-*.png) for a person to look at.

#include "tests/support/build_paths.h"
#include "tests/support/ci_gate.h"
#include "tests/support/temp_env.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

TEST(StudioOnXvfb, ThePlayerPlaysNextAndFollowsTheVolumeBesideAFittedScan)
{
    zv::test::Xvfb server(QSize(1024, 768));
    ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
    for (const char* tool : {"xdotool", "ffmpeg"})
        ZV_REQUIRE_TOOL(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                        std::string(tool) + " is not installed");

    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/music/player");
    QDir().mkpath(folder);
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(
            QProcess::execute(QStringLiteral("ffmpeg"),
                              {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                               QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("sine=frequency=%1:duration=20").arg(300 + 100 * i),
                               QStringLiteral("-metadata"), QStringLiteral("title=Song %1").arg(i),
                               QStringLiteral("-metadata"), QStringLiteral("artist=Band"),
                               QStringLiteral("-metadata"), QStringLiteral("album=Record"),
                               QStringLiteral("-metadata"), QStringLiteral("track=%1").arg(i),
                               folder + QStringLiteral("/%1.mp3").arg(i, 2, 10, QLatin1Char('0'))}),
            0);
    ASSERT_EQ(QProcess::execute(QStringLiteral("ffmpeg"),
                                {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                                 QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                 QStringLiteral("testsrc=size=1600x1200"), QStringLiteral("-frames:v"),
                                 QStringLiteral("1"), folder + QStringLiteral("/cover.jpg")}),
              0);
    // Two files of two artists: each plays as an album of its own.
    const QString mixed = zv::test::TempEnv::root() + QStringLiteral("/music/mixed");
    QDir().mkpath(mixed);
    for (const char* artist : {"a", "b"})
        ASSERT_EQ(
            QProcess::execute(QStringLiteral("ffmpeg"),
                              {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                               QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("sine=frequency=500:duration=20"), QStringLiteral("-metadata"),
                               QStringLiteral("title=Song"), QStringLiteral("-metadata"),
                               QStringLiteral("artist=Artist %1").arg(QLatin1String(artist)),
                               mixed + QStringLiteral("/%1.mp3").arg(QLatin1String(artist))}),
            0);
    const QString screens = zv::test::buildPath("studio-screens");
    QDir().mkpath(screens);

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(zv::test::programPath("zv-studio-player-probe"),
                {folder, screens, zv::test::programPath("zv-winpeer"), mixed});
    ASSERT_TRUE(probe.waitForFinished(300000)) << probe.readAll().constData();
    const QString output = QString::fromUtf8(probe.readAll());
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("fail:"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("ok: the position bar moves"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("ok: the theater's code 3 pauses the studio")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("ok: the pane shows the renamed scan")))
        << output.toStdString();
    for (const char* step :
         {"ok: the front picture gets a front name", "ok: \"Play\" plays the second song",
          "ok: keypad 5 plays on", "ok: the form's bar sets volume",
          "ok: ten double clicks on the other row while one plays stop it, the next plays it: 10 did"})
        EXPECT_TRUE(output.contains(QLatin1String(step))) << step << "\n" << output.toStdString();
    EXPECT_TRUE(QFile::exists(screens + QStringLiteral("/player-3-volume.png")));
    EXPECT_TRUE(QFile::exists(screens + QStringLiteral("/player-7-volume-form.png")));
}
