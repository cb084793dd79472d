// The album lookup as a new user meets it, on an X server of its own: the window started on a
// folder of twelve generated songs with partial tags, "Search Brainz Album" clicked by xdotool,
// the services on the loopback fake. The probe checks the rows against the release and the
// screen's pixels against the matched background; its screenshot stays in the build folder
// (studio-screens/). Then "Save All": python3-mutagen, an independent reader, must find the
// release's titles, artist and album in every file.

#include "tests/studio/window/lookup_album_fixture.h"
#include "tests/support/build_paths.h"
#include "tests/support/ci_gate.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/mutagen_reader.h"
#include "tests/support/temp_env.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The title, artist and album python3-mutagen reads from each file of folder, by file name.
QMap<QString, QStringList> identMutagenTags(const QString& python, const QString& folder)
{
    return zv::test::MutagenEasyFields(
        python, folder, {QStringLiteral("title"), QStringLiteral("artist"), QStringLiteral("album")});
}

}  // namespace

TEST(StudioOnXvfbLookup, SearchBrainzAlbumShowsTheMatchedRows)
{
    zv::test::Xvfb server(QSize(1024, 768));
    ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
    ZV_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
                    "xdotool is not installed");
    zv::test::FakeHttpServer services;
    zv::test::serveLookupAlbum(services);
    services.serve(zv::test::kLookupSearchPath, zv::test::lookupReleaseList());
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/music/harbour");
    ASSERT_TRUE(zv::test::makeLookupAlbumFolder(folder)) << "ffmpeg could not make the songs";
    const QString screens = zv::test::buildPath("studio-screens");
    QDir().mkpath(screens);

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(zv::test::programPath("zv-studio-ident-probe"),
                {folder, QString::number(services.port()), screens});
    ASSERT_TRUE(probe.waitForFinished(300000)) << probe.readAll().constData();
    const QString output = QString::fromUtf8(probe.readAll());
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("fail:"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("ok: every row shows its track's title")))
        << output.toStdString();
    EXPECT_TRUE(QFile::exists(screens + QStringLiteral("/ident-lookup.png")));
    EXPECT_TRUE(output.contains(QStringLiteral("ok: the saves are done"))) << output.toStdString();

    const QString python = zv::test::MutagenPython();
    ZV_REQUIRE_TOOL(!python.isEmpty(), "python3-mutagen is not installed");
    const QMap<QString, QStringList> onDisk = identMutagenTags(python, folder);
    ASSERT_EQ(onDisk.size(), zv::test::kLookupSongs);
    for (int i = 1; i <= zv::test::kLookupSongs; ++i) {
        const QString name = QStringLiteral("%1.mp3").arg(i, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(onDisk.value(name).join(QLatin1Char('|')).toStdString(),
                  QStringLiteral("Song %1|Nova Lanterns|Harbour Songs").arg(i).toStdString())
            << name.toStdString();
    }
}
