// A new user's first start of the built theater, on an X server of its own at 1920 x 1080 with
// fresh home and settings folders: the first-run wizard opens and is closed with its defaults,
// the empty-library message follows at once and then the library manager, where the user types
// the music folder, adds it and closes the dialog once its scan has counted every album. Each
// album folder holds a "folder.jpg" of its own solid colour, and the browser row shows those
// colours in the library's order. A click on the first cover and the play command play its
// songs, which a now-playing client (zv-winpeer client) sees in order, with the codes 10, 5 and
// 1 at each join and no stop or end before the last. Closing writes the settings and the album
// cache, and the next start shows the albums from the cache. The songs last 3 seconds, except
// those of the album that is played: the engine queues the next song for a gapless join only
// in songs longer than 5 seconds. The same run over 1,000 albums is a slow test. Every wait is
// on what the window, the dialogs or the client show, bounded; the screenshots stay in the
// build folder (theater-screens/theater-new-*.png).

#include "foundation/system/settings_store.h"
#include "platform/win/messages.h"
#include "platform/win/registered_messages.h"
#include "tests/programs/zorvane/theater_on_xvfb.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace win;

namespace {

using zv::test::pumpUntil;

// Distinct colours; album i has colour i mod 20, so any 20 albums side by side differ.
constexpr int kColorCount = 20;
const char* const kSongFiles[] = {"01 Song A.wav", "02 Song B.wav", "03 Song C.wav"};

QRgb albumColor(int album)
{
    return QColor::fromHsv((album % kColorCount) * 360 / kColorCount, 255, 230).rgb();
}

QString albumFolder(int album)
{
    return QStringLiteral("Artist %1 - Album %1").arg(album + 1, 4, 10, QLatin1Char('0'));
}

class TheaterNewUserOnXvfb : public zv::test::TheaterOnXvfb {
protected:
    // The music folder: `albums` folders of three songs and a cover each. The files are hard
    // links to one file per length and per colour, so that a thousand albums take little room.
    void makeMusic(int albums)
    {
        const QString sources = zv::test::TempEnv::root() + QStringLiteral("/sources");
        music = zv::test::TempEnv::root() + QStringLiteral("/music");
        ASSERT_TRUE(QDir().mkpath(sources));
        const QString shortSong = sources + QStringLiteral("/short.wav");
        const QString longSong = sources + QStringLiteral("/long.wav");
        zv::test::writeAll(shortSong, zv::test::toneWav(3 * 44100));
        zv::test::writeAll(longSong, zv::test::toneWav(6 * 44100));
        for (int color = 0; color < kColorCount; ++color) {
            QImage cover(300, 300, QImage::Format_RGB32);
            cover.fill(albumColor(color));
            ASSERT_TRUE(cover.save(sources + QStringLiteral("/%1.jpg").arg(color), "JPG", 95));
        }
        const auto link = [](const QString& from, const QString& to) {
            return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
        };
        for (int album = 0; album < albums; ++album) {
            const QString folder = music + QLatin1Char('/') + albumFolder(album);
            ASSERT_TRUE(QDir().mkpath(folder));
            for (const char* song : kSongFiles)
                ASSERT_TRUE(link(album == 0 ? longSong : shortSong,
                                 folder + QLatin1Char('/') + QString::fromLatin1(song)));
            ASSERT_TRUE(link(sources + QStringLiteral("/%1.jpg").arg(album % kColorCount),
                             folder + QStringLiteral("/folder.jpg")));
        }
    }

    // The first albums' colours, as many as the row can show of them.
    static std::vector<QRgb> firstColors(int albums)
    {
        std::vector<QRgb> colors;
        for (int album = 0; album < std::min(albums, kColorCount); ++album)
            colors.push_back(albumColor(album));
        return colors;
    }

    // Waits until the first three albums' covers show in order; then every album cover that
    // shows is one of the first ones, in the library's order from left to right. The places of
    // those shown.
    std::vector<QPoint> awaitRow(const QString& id, const QString& name, int albums)
    {
        const std::vector<QRgb> colors = firstColors(albums);
        const std::vector<std::optional<QPoint>> first
            = awaitColors(id, name, std::vector<QRgb>(colors.begin(), colors.begin() + 3));
        std::vector<QPoint> shown;
        for (const std::optional<QPoint>& place : first)
            if (!place)
                return shown;
        const QImage screen(screens + QStringLiteral("/theater-") + name + QStringLiteral(".png"));
        const std::vector<std::optional<QPoint>> all = colorPlaces(screen, geometry(id), colors);
        for (std::size_t i = 0; i < all.size() && all[i]; ++i)
            shown.push_back(*all[i]);
        for (std::size_t i = shown.size(); i < all.size(); ++i)
            EXPECT_FALSE(all[i].has_value()) << "album " << i + 1 << " shows, but not the one before it";
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_LT(shown[i - 1].x(), shown[i].x()) << "album " << i + 1 << " is out of order";
        return shown;
    }

    void runNewUser(int albums, int scanLimitMs);

    QString music;
};

void TheaterNewUserOnXvfb::runNewUser(int albums, int scanLimitMs)
{
    makeMusic(albums);
    ASSERT_FALSE(HasFatalFailure());
    const QString id = start();
    ASSERT_FALSE(id.isEmpty()) << theater.readAll().toStdString();

    // The wizard, through its pages with their defaults, then "Done".
    ASSERT_TRUE(awaitControl(QStringLiteral("push button"), QStringLiteral("Next >>")).has_value())
        << "the first-run wizard did not open";
    screenshot(QStringLiteral("new-1-wizard"));
    for (int page = 1; page <= 5; ++page)
        ASSERT_TRUE(clickControl(QStringLiteral("push button"), QStringLiteral("Next >>")))
            << "page " << page;
    ASSERT_TRUE(clickControl(QStringLiteral("push button"), QStringLiteral("Done")));

    // The empty-library message, then the library manager.
    ASSERT_FALSE(server.visibleWindowNamed(QStringLiteral("^Music-Library-Management$"), kWaitMs).isEmpty())
        << "the empty-library message did not follow the wizard";
    screenshot(QStringLiteral("new-2-empty-library"));
    ASSERT_TRUE(clickControl(QStringLiteral("push button"), QStringLiteral("OK")));
    const QString manager = server.visibleWindowNamed(QStringLiteral("^Manage Music Library$"), kWaitMs);
    ASSERT_FALSE(manager.isEmpty()) << "the library manager did not open";

    // The music folder typed into the path box (left of "Set Path"), "Set Path", "Add".
    const std::optional<QPoint> setPath
        = awaitControl(QStringLiteral("push button"), QStringLiteral("Set Path"));
    ASSERT_TRUE(setPath.has_value());
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), manager});
    ASSERT_TRUE(server.click(*setPath - QPoint(142, 0)));
    ASSERT_TRUE(
        server.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), music}));
    ASSERT_TRUE(server.click(*setPath));
    ASSERT_TRUE(clickControl(QStringLiteral("push button"), QStringLiteral("Add")));
    const QString counted = QStringLiteral("Albums added: %1 removed: 0 updated: 0 same: 0").arg(albums);
    ASSERT_TRUE(awaitControl(QStringLiteral("label"), counted, scanLimitMs).has_value())
        << "the scan did not count " << albums << " albums";
    screenshot(QStringLiteral("new-3-scanned"));
    ASSERT_TRUE(clickControl(QStringLiteral("push button"), QStringLiteral("Close")));

    // The row shows the first albums' colours in the library's order.
    const std::vector<QPoint> covers = awaitRow(id, QStringLiteral("new-4-covers"), albums);
    ASSERT_GE(covers.size(), 3u) << "the first albums' covers do not show";

    // A now-playing client joins; the first cover, then play.
    ASSERT_TRUE(startClient());
    const zv::test::SeenSnapshots seen = playFromCover(covers[0], 3);
    screenshot(QStringLiteral("new-5-playing"));
    ASSERT_EQ(seen.titles.size(), 3) << clientOutput.toStdString();
    for (int song = 0; song < 3; ++song)
        EXPECT_TRUE(seen.titles[song].contains(QString::fromLatin1(kSongFiles[song]).mid(3).chopped(4)))
            << seen.titles.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(seen.joins.size(), 2u);
    for (const std::vector<int>& join : seen.joins)
        EXPECT_TRUE(zv::test::holdsInOrder(join, {10, 5, 1})) << clientOutput.toStdString();
    EXPECT_FALSE(seen.stoppedEarly) << clientOutput.toStdString();

    // Closing writes the settings and the album cache.
    client.closeWriteChannel();
    ASSERT_TRUE(quit()) << theater.readAll().toStdString();
    TkxIniFile settings(gRegistryRoot);
    EXPECT_EQ(settings.ReadSectionInteger(QStringLiteral("FirstRun"), QStringLiteral("HasRun"), 0), 1);
    EXPECT_EQ(settings.ReadSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 0),
              1);
    settings.SetSection(QStringLiteral("Start Directories"));
    EXPECT_EQ(settings.ReadStringValue(QStringLiteral("0"), QString()), music);
    EXPECT_GT(settings.ReadSectionInteger(QStringLiteral("DisplayModes"), QStringLiteral("MaxiRight"), 0), 0);
    const QByteArray cached = zv::test::readFile(QFile::decodeName(qgetenv("XDG_DATA_HOME"))
                                                 + QStringLiteral("/Zorvane/Cache/MusicDB.mpc"));
    int missing = 0;
    for (int album = 0; album < albums; ++album)
        missing += cached.contains(albumFolder(album).toUtf8()) ? 0 : 1;
    EXPECT_EQ(missing, 0) << "albums missing from the album cache";

    // The next start: no wizard, and the albums from the cache.
    const QString again = start();
    ASSERT_FALSE(again.isEmpty()) << theater.readAll().toStdString();
    EXPECT_GE(awaitRow(again, QStringLiteral("new-6-next-start"), albums).size(), 3u);
    EXPECT_TRUE(quit()) << theater.readAll().toStdString();
}

TEST_F(TheaterNewUserOnXvfb, TheWizardTheEmptyLibraryAndTheLibraryManagerLeadToTwentyAlbumsThatPlay)
{
    runNewUser(20, kWaitMs);
}

// A thousand albums take their scan longer than a window's wait: ten minutes for it.
TEST_F(TheaterNewUserOnXvfb, AThousandAlbums)
{
    runNewUser(1000, 10 * kWaitMs);
}

}  // namespace
