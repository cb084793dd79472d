// The built theater on an X server of its own at 1920 x 1080, as a new user would meet it with
// a small library already in the album cache: three albums of three 6-second songs (the engine
// queues the next song for a gapless switch only in songs longer than 5 seconds), each
// folder with a "folder.jpg" of its own solid colour. The browser row shows those colours in
// the order of the library; a click on the first cover and the play command play its songs,
// which a now-playing client (zv-winpeer client) sees in order, with no stop or end before the
// last; closing writes the settings and keeps the album cache, and the next start shows the
// albums from the cache. Every wait is on what the window or the client shows, bounded.

#include "foundation/files/file_operations.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/system/settings_store.h"
#include "platform/win/messages.h"
#include "platform/win/registered_messages.h"
#include "platform/win/window.h"
#include "tests/programs/zorvane/accessible_tables.h"
#include "tests/programs/zorvane/installation.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "tests/support/xvfb.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <optional>

using namespace win;

namespace {

using zv::test::pumpUntil;

constexpr int kWaitMs = 60000;
constexpr int kPlayCommand = 5;

struct AlbumSpec {
    const char* folder;
    QRgb color;
};
// In the library's order (by folder).
constexpr AlbumSpec kAlbums[] = {
    {"Amber Artist - First Album", qRgb(230, 150, 20)},
    {"Blue Artist - Second Album", qRgb(30, 70, 210)},
    {"Green Artist - Third Album", qRgb(40, 180, 60)},
};
const char* const kSongs[] = {"01 Song A.wav", "02 Song B.wav", "03 Song C.wav"};

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 20 && std::abs(qGreen(a) - qGreen(b)) <= 20
        && std::abs(qBlue(a) - qBlue(b)) <= 20;
}

class TheaterProgramOnXvfb : public testing::Test {
protected:
    void SetUp() override
    {
        if (server.display().isEmpty())
            GTEST_SKIP() << server.why().toStdString();
        for (const char* tool : {"xdotool", "dbus-daemon"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        ASSERT_TRUE(installForTest());
        gWmQuit = RegisterWindowMessage(QStringLiteral("QuitZorvane"));
        gWmMessage = RegisterWindowMessage(QStringLiteral("Zorvane-Message"));
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), server.display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        ASSERT_TRUE(bus.Start(env)) << bus.Why().toStdString();
        env = bus.ProgramEnvironment(env);
        QDir().mkpath(screens);
        makeLibrary();
    }
    void TearDown() override
    {
        for (QProcess* process : {&theater, &client})
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
    }

    // The music tree, its album cache made by the library's own scan (zv-scan), and the folder
    // as the library's start folder in the settings store, as the library manager leaves them.
    void makeLibrary()
    {
        root = zv::test::TempEnv::root() + QStringLiteral("/music");
        for (const AlbumSpec& spec : kAlbums) {
            const QString folder = root + QLatin1Char('/') + QString::fromLatin1(spec.folder);
            QDir().mkpath(folder);
            for (const char* song : kSongs)
                zv::test::writeAll(folder + QLatin1Char('/') + QString::fromLatin1(song),
                                   zv::test::toneWav(6 * 44100));
            QImage cover(300, 300, QImage::Format_RGB32);
            cover.fill(spec.color);
            ASSERT_TRUE(cover.save(folder + QStringLiteral("/folder.jpg"), "JPG", 95));
        }
        cache = QFile::decodeName(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Zorvane/Cache/MusicDB.mpc");
        QDir().mkpath(QFileInfo(cache).path());
        QProcess scan;
        scan.setProcessEnvironment(env);
        scan.start(zv::test::programPath("zv-scan"), {root, QStringLiteral("--cache"), cache});
        ASSERT_TRUE(scan.waitForFinished(kWaitMs));
        ASSERT_EQ(scan.exitCode(), 0) << scan.readAllStandardError().toStdString();
        ASSERT_TRUE(QFile::exists(cache));
        TkxIniFile settings(gRegistryRoot);
        settings.WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
        settings.WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"), root);
    }

    // Starts the theater (with more arguments after "/Theater") and waits for its window; its X
    // id, empty on failure.
    QString start(const QStringList& more = {})
    {
        theater.setProcessEnvironment(env);
        theater.setProcessChannelMode(QProcess::MergedChannels);
        theater.start(zv::test::programPath("Zorvane"), QStringList {QStringLiteral("/Theater")} + more);
        if (!theater.waitForStarted(10000))
            return {};
        if (!pumpUntil([this] { return (window = FindTheaterWindow()) != 0 && IsWindowVisible(window); },
                       kWaitMs))
            return {};
        const QString id = server.visibleWindowNamed(QStringLiteral("^Zorvane - Theater$"), kWaitMs);
        return id;
    }

    QString xdotool(const QStringList& arguments) { return server.xdotoolOutput(arguments); }

    // The window's rectangle on the screen (xdotool's geometry).
    QRect geometry(const QString& id)
    {
        QRect rect;
        for (const QString& line :
             xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id})
                 .split(QLatin1Char('\n'))) {
            const QStringList pair = line.split(QLatin1Char('='));
            if (pair.size() != 2)
                continue;
            const int value = pair[1].toInt();
            if (pair[0] == QLatin1String("X"))
                rect.moveLeft(value);
            else if (pair[0] == QLatin1String("Y"))
                rect.moveTop(value);
            else if (pair[0] == QLatin1String("WIDTH"))
                rect.setWidth(value);
            else if (pair[0] == QLatin1String("HEIGHT"))
                rect.setHeight(value);
        }
        return rect;
    }

    QImage screenshot(const QString& name)
    {
        const QString file = screens + QStringLiteral("/theater-") + name + QStringLiteral(".png");
        QProcess grab;
        grab.setProcessEnvironment(env);
        grab.start(zv::test::programPath("zv-grab"), {file});
        if (!grab.waitForFinished(30000) || grab.exitCode() != 0)
            return {};
        return QImage(file);
    }

    // Where each album's colour shows in the lower half of the window, left to right as the
    // screen shows them: the middle of its pixels; nothing for a colour that does not show.
    std::vector<std::optional<QPoint>> coverPlaces(const QImage& screen, const QRect& frame)
    {
        std::vector<std::optional<QPoint>> places;
        for (const AlbumSpec& spec : kAlbums) {
            qint64 sumX = 0;
            qint64 sumY = 0;
            qint64 count = 0;
            for (int y = frame.center().y(); y < std::min(frame.bottom(), screen.height()); y += 2)
                for (int x = std::max(frame.left(), 0); x < std::min(frame.right(), screen.width()); x += 2)
                    if (near(screen.pixel(x, y), spec.color)) {
                        sumX += x;
                        sumY += y;
                        ++count;
                    }
            // A cover is far more than a few stray pixels.
            places.push_back(count > 400 ? std::optional<QPoint>(QPoint(int(sumX / count), int(sumY / count)))
                                         : std::nullopt);
        }
        return places;
    }

    // Waits until every album's cover shows, in the library's order from left to right.
    std::vector<std::optional<QPoint>> awaitCovers(const QString& id, const QString& name)
    {
        std::vector<std::optional<QPoint>> places;
        const QRect rect = geometry(id);
        pumpUntil(
            [&] {
                places = coverPlaces(screenshot(name), rect);
                for (std::size_t i = 0; i < places.size(); ++i)
                    if (!places[i] || (i > 0 && places[i - 1] && places[i - 1]->x() >= places[i]->x()))
                        return false;
                return true;
            },
            kWaitMs);
        return places;
    }

    bool quit()
    {
        PostMessage(window, gWmQuit, 0, 0);
        return pumpUntil([this] { return theater.state() == QProcess::NotRunning; }, kWaitMs)
            && theater.exitStatus() == QProcess::NormalExit && theater.exitCode() == 0;
    }

    const QString screens = zv::test::buildPath("theater-screens");
    zv::test::Xvfb server {QSize(1920, 1080)};
    TTestSessionBus bus;
    QProcessEnvironment env;
    QProcess theater;
    QProcess client;
    HWND window = 0;
    QString root;
    QString cache;
};

// The playing snapshots the client printed: their titles in order, each once, and whether a stop
// or an end (codes 3 and 4) came before the last of `titles` showed.
struct SeenSnapshots {
    QStringList titles;
    bool stoppedEarly = false;
};

SeenSnapshots readSnapshots(const QString& output, int songs)
{
    SeenSnapshots seen;
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // "snapshot <size> <dwData> <sender> <code> <playing> <title>"
        const QStringList fields = line.split(QLatin1Char(' '));
        if (fields.size() < 7 || fields[0] != QLatin1String("snapshot"))
            continue;
        const int code = fields[4].toInt();
        const QString title = fields.mid(6).join(QLatin1Char(' '));
        if ((code == 3 || code == 4) && !seen.titles.isEmpty() && seen.titles.size() < songs)
            seen.stoppedEarly = true;
        if (fields[5] == QLatin1String("1") && !title.isEmpty()
            && (seen.titles.isEmpty() || seen.titles.last() != title))
            seen.titles << title;
    }
    return seen;
}

TEST_F(TheaterProgramOnXvfb, ANewUsersLibraryShowsItsCoversPlaysAnAlbumInOrderAndComesBackFromTheCache)
{
    const QString id = start();
    ASSERT_FALSE(id.isEmpty()) << theater.readAll().toStdString();
    const std::vector<std::optional<QPoint>> covers = awaitCovers(id, QStringLiteral("1-covers"));
    for (std::size_t i = 0; i < covers.size(); ++i)
        ASSERT_TRUE(covers[i].has_value()) << kAlbums[i].folder << " does not show";
    ASSERT_LT(covers[0]->x(), covers[1]->x());
    ASSERT_LT(covers[1]->x(), covers[2]->x());

    // A now-playing client joins, as the mini player and the tray do.
    client.setProcessEnvironment(env);
    client.start(zv::test::programPath("zv-winpeer"),
                 {QStringLiteral("client"), QStringLiteral("TZvClient"), QStringLiteral("client")});
    QString output;
    ASSERT_TRUE(pumpUntil(
        [&] {
            output += QString::fromUtf8(client.readAllStandardOutput());
            return output.contains(QLatin1String("snapshot "));
        },
        kWaitMs));

    // The first cover, then play. There is no window manager to activate the window on the
    // click: it takes the focus first, as a user's window manager gives it.
    ASSERT_TRUE(server.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}));
    ASSERT_TRUE(server.click(*covers[0]));
    PostMessage(window, gWmMessage, kPlayCommand, 0);
    SeenSnapshots seen;
    pumpUntil(
        [&] {
            output += QString::fromUtf8(client.readAllStandardOutput());
            seen = readSnapshots(output, 3);
            return seen.titles.size() >= 3;
        },
        kWaitMs);
    screenshot(QStringLiteral("2-playing"));
    ASSERT_EQ(seen.titles.size(), 3) << output.toStdString();
    EXPECT_TRUE(seen.titles[0].contains(QLatin1String("Song A")))
        << seen.titles.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(seen.titles[1].contains(QLatin1String("Song B")))
        << seen.titles.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(seen.titles[2].contains(QLatin1String("Song C")))
        << seen.titles.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(seen.stoppedEarly) << output.toStdString();

    client.closeWriteChannel();
    ASSERT_TRUE(quit()) << theater.readAll().toStdString();
    TkxIniFile settings(gRegistryRoot);
    EXPECT_EQ(settings.ReadSectionInteger(QStringLiteral("Streams"), QStringLiteral("Active"), -1), 1);
    EXPECT_GT(settings.ReadSectionInteger(QStringLiteral("DisplayModes"), QStringLiteral("MaxiRight"), 0), 0);
    EXPECT_EQ(settings.ReadSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 0),
              1);
    const QByteArray cached = zv::test::readFile(cache);
    for (const AlbumSpec& spec : kAlbums)
        EXPECT_TRUE(cached.contains(spec.folder)) << spec.folder;

    // The next start shows the albums from the cache.
    const QString again = start();
    ASSERT_FALSE(again.isEmpty()) << theater.readAll().toStdString();
    const std::vector<std::optional<QPoint>> next = awaitCovers(again, QStringLiteral("3-next-start"));
    for (std::size_t i = 0; i < next.size(); ++i)
        EXPECT_TRUE(next[i].has_value()) << kAlbums[i].folder << " does not show after the restart";
    EXPECT_TRUE(quit()) << theater.readAll().toStdString();
}

// Real full screen and the window limits, on a server without a window manager: "/Fullscreen"
// covers the screen, a double click on the empty main picture box gives the window back its
// size, and a size below the minimum set from outside goes back to 600 x 550.
TEST_F(TheaterProgramOnXvfb, RealFullScreenFromTheCommandLineIsLeftByADoubleClickAndTheMinimumSizeHolds)
{
    const QString id = start({QStringLiteral("/Fullscreen")});
    ASSERT_FALSE(id.isEmpty()) << theater.readAll().toStdString();
    const QRect screen(0, 0, 1920, 1080);
    ASSERT_TRUE(pumpUntil([&] { return geometry(id) == screen; }, kWaitMs))
        << xdotool({QStringLiteral("getwindowgeometry"), id}).toStdString();
    awaitCovers(id, QStringLiteral("4-fullscreen"));

    // The main picture box has no element while nothing plays: its middle is empty space.
    ASSERT_TRUE(server.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}));
    ASSERT_TRUE(server.xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("960"),
                                QStringLiteral("60"), QStringLiteral("click"), QStringLiteral("--repeat"),
                                QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"),
                                QStringLiteral("1")}));
    // Back to the window's own place: the default maxi size, centred.
    const QRect normal(620, 225, 680, 630);
    ASSERT_TRUE(pumpUntil([&] { return geometry(id) == normal; }, kWaitMs))
        << xdotool({QStringLiteral("getwindowgeometry"), id}).toStdString();

    ASSERT_TRUE(
        server.xdotool({QStringLiteral("windowsize"), id, QStringLiteral("300"), QStringLiteral("200")}));
    EXPECT_TRUE(pumpUntil([&] { return geometry(id).size() == QSize(600, 550); }, kWaitMs))
        << xdotool({QStringLiteral("getwindowgeometry"), id}).toStdString();
    screenshot(QStringLiteral("5-smallest"));

    ASSERT_TRUE(quit()) << theater.readAll().toStdString();
    TkxIniFile settings(gRegistryRoot);
    EXPECT_EQ(
        settings.ReadSectionInteger(QStringLiteral("DisplayModes"), QStringLiteral("RealFullscreen"), -1), 0);
}

}  // namespace
