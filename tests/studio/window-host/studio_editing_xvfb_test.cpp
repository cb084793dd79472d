// The studio's tag pane as a new user meets it, on an X server of its own: 20 generated MP3
// files (bench/tags/make_mp3_folder.py), Save All over the untouched rows (no byte changes), a
// rename onto another file's name (the message names the file, its tags are saved under its old
// name), then all selected, an artist typed, Save, Undo, then
// "Rename files" and Save All, then "Auto-Number" from the third row and Save All, driven by xdotool in the probe's process. The probe reads the
// files back with python3-mutagen after each save and compares them with the rows; the audio
// bytes must not change. The screenshots stay in the build folder (studio-screens/).

#include "tests/support/build_paths.h"
#include "tests/support/ci_gate.h"
#include "tests/support/mutagen_reader.h"
#include "tests/support/temp_env.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {}  // namespace

TEST(StudioEditingOnXvfb, TypedArtistIsSavedUndoneAndFilesAreRenamed)
{
    zv::test::Xvfb server(QSize(1024, 768));
    ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
    ZV_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
                    "xdotool is not installed");
    const QString python = zv::test::MutagenPython();
    ZV_REQUIRE_TOOL(!python.isEmpty(), "python3-mutagen is not installed");

    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/music/twenty");
    QDir(folder).removeRecursively();
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("python3"),
                          {zv::test::sourcePath("bench/tags/make_mp3_folder.py"), folder,
                           QStringLiteral("--count"), QStringLiteral("20"), QStringLiteral("--megabytes"),
                           QStringLiteral("0.05"), QStringLiteral("--flat")}),
        0);
    const QString screens = zv::test::buildPath("studio-screens");
    QDir().mkpath(screens);

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(zv::test::programPath("zv-studio-editing-probe"),
                {folder, screens, python, zv::test::programPath("zv-tagdump")});
    ASSERT_TRUE(probe.waitForFinished(300000)) << probe.readAll().constData();
    const QString output = QString::fromUtf8(probe.readAll());
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("fail:"))) << output.toStdString();
    for (const char* step : {"ok: Save All over untouched rows changes no byte: 20 of 20 files the same",
                             "ok: the message names the file that kept its name, and why",
                             "ok: the file kept its name with the typed title"})
        EXPECT_TRUE(output.contains(QLatin1String(step))) << step << "\n" << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("ok: the list shows the renamed files once each")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("ok: mutagen reads every row's track number")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("ok: the save buttons work in the preview")))
        << output.toStdString();
    for (const char* shot : {"editing-0-kept-name", "editing-1-locked", "editing-2-saved",
                             "editing-4-renamed", "editing-5-numbered", "editing-7-preview"})
        EXPECT_TRUE(QFile::exists(screens + QLatin1Char('/') + QLatin1String(shot) + QStringLiteral(".png")))
            << shot;
}
