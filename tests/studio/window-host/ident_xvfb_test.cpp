// The album lookup as a new user meets it, on an X server of its own: the window started on a
// folder of twelve generated songs with partial tags, "Search Brainz Album" clicked by xdotool,
// the services on the loopback fake. The probe checks the rows against the release and the
// screen's pixels against the matched background; its screenshot stays in the build folder
// (studio-screens/).

#include "tests/studio/window/lookup_album_fixture.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/temp_env.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

TEST(StudioOnXvfbLookup, SearchBrainzAlbumShowsTheMatchedRows)
{
    zv::test::Xvfb server(QSize(1024, 768));
    if (server.display().isEmpty())
        GTEST_SKIP() << server.why().toStdString();
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    zv::test::FakeHttpServer services;
    zv::test::serveLookupAlbum(services);
    services.serve(zv::test::kLookupSearchPath, zv::test::lookupReleaseList());
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/music/harbour");
    ASSERT_TRUE(zv::test::makeLookupAlbumFolder(folder)) << "ffmpeg could not make the songs";
    const QString screens = QStringLiteral(ZV_BINARY_DIR "/studio-screens");
    QDir().mkpath(screens);

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QStringLiteral(ZV_STUDIO_IDENT_PROBE), {folder, QString::number(services.port()), screens});
    ASSERT_TRUE(probe.waitForFinished(300000));
    const QString output = QString::fromUtf8(probe.readAll());
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("fail:"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("ok: every row shows its track's title")))
        << output.toStdString();
    EXPECT_TRUE(QFile::exists(screens + QStringLiteral("/ident-lookup.png")));
}
