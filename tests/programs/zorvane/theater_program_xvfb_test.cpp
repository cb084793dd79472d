// The built theater on an X server of its own at 1920 x 1080, as a user who has run it before
// meets it with a small library already in the album cache: three albums of three 6-second
// songs (the engine queues the next song for a gapless switch only in songs longer than 5
// seconds), each folder with a "folder.jpg" of its own solid colour. The browser row shows
// those colours in the order of the library; a click on the first cover and the play command
// play its songs, which a now-playing client (zv-winpeer client) sees in order, with no stop or
// end before the last; closing writes the settings and keeps the album cache, and the next
// start shows the albums from the cache. Every wait is on what the window or the client shows,
// bounded.

#include "drawing/colors.h"
#include "foundation/system/settings_store.h"
#include "foundation/system/system_services.h"
#include "platform/win/messages.h"
#include "platform/win/registered_messages.h"
#include "tests/programs/zorvane/theater_on_xvfb.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "theater/window/base/colors.h"
#include "theater/window/options/color_scheme_file.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <signal.h>

using namespace win;

namespace {

using zv::test::pumpUntil;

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

std::vector<QRgb> albumColors()
{
    std::vector<QRgb> colors;
    for (const AlbumSpec& spec : kAlbums)
        colors.push_back(spec.color);
    return colors;
}

class TheaterProgramOnXvfb : public zv::test::TheaterOnXvfb {
protected:
    void SetUp() override
    {
        TheaterOnXvfb::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        makeLibrary();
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
        cache = makeKnownLibrary(root);
    }

    QString root;
    QString cache;
};

TEST_F(TheaterProgramOnXvfb, ANewUsersLibraryShowsItsCoversPlaysAnAlbumInOrderAndComesBackFromTheCache)
{
    const QString id = start();
    ASSERT_FALSE(id.isEmpty()) << theater.readAll().toStdString();
    const std::vector<std::optional<QPoint>> covers
        = awaitColors(id, QStringLiteral("1-covers"), albumColors());
    for (std::size_t i = 0; i < covers.size(); ++i)
        ASSERT_TRUE(covers[i].has_value()) << kAlbums[i].folder << " does not show";
    ASSERT_LT(covers[0]->x(), covers[1]->x());
    ASSERT_LT(covers[1]->x(), covers[2]->x());

    // A now-playing client joins, as the mini player and the tray do.
    ASSERT_TRUE(startClient());

    // The first cover, then play.
    const zv::test::SeenSnapshots seen = playFromCover(*covers[0], 3);
    screenshot(QStringLiteral("2-playing"));
    ASSERT_EQ(seen.titles.size(), 3) << clientOutput.toStdString();
    EXPECT_TRUE(seen.titles[0].contains(QLatin1String("Song A")))
        << seen.titles.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(seen.titles[1].contains(QLatin1String("Song B")))
        << seen.titles.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(seen.titles[2].contains(QLatin1String("Song C")))
        << seen.titles.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(seen.stoppedEarly) << clientOutput.toStdString();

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
    const std::vector<std::optional<QPoint>> next
        = awaitColors(again, QStringLiteral("3-next-start"), albumColors());
    for (std::size_t i = 0; i < next.size(); ++i)
        EXPECT_TRUE(next[i].has_value()) << kAlbums[i].folder << " does not show after the restart";
    EXPECT_TRUE(quit()) << theater.readAll().toStdString();
}


// The ends a session gives a program: SIGTERM and SIGHUP (a logout) run the closing sequence as
// "QuitZorvane" does, so what only the close writes is there and the program ends with status 0;
// SIGKILL leaves what the last close wrote. After each, the next start shows the albums from the
// album cache.
TEST_F(TheaterProgramOnXvfb, AfterTheEndBySignalTheNextStartShowsTheAlbumsFromTheCache)
{
    struct Case {
        int signal;
        bool closes;
    };
    for (const Case& end : {Case {SIGTERM, true}, Case {SIGHUP, true}, Case {SIGKILL, false}}) {
        SCOPED_TRACE(end.signal);
        // The scrobble backlog is written only by the closing sequence.
        const QString backlog
            = QFile::decodeName(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Zorvane/LastFM/LastFMCache.txt");
        QFile::remove(backlog);
        const QString id = start();
        ASSERT_FALSE(id.isEmpty()) << theater.readAll().toStdString();
        // From the cache: after the first start's end, the end of the case before.
        const auto shown = awaitColors(id, QStringLiteral("signal-%1").arg(end.signal), albumColors());
        for (std::size_t i = 0; i < shown.size(); ++i)
            ASSERT_TRUE(shown[i].has_value()) << kAlbums[i].folder << " does not show";
        ASSERT_EQ(::kill(static_cast<pid_t>(theater.processId()), end.signal), 0);
        ASSERT_TRUE(pumpUntil([this] { return theater.state() == QProcess::NotRunning; }, kWaitMs));
        if (end.closes) {
            EXPECT_EQ(theater.exitStatus(), QProcess::NormalExit) << theater.readAll().toStdString();
            EXPECT_EQ(theater.exitCode(), 0);
            EXPECT_TRUE(QFile::exists(backlog));
        }
        const QByteArray cached = zv::test::readFile(cache);
        for (const AlbumSpec& spec : kAlbums)
            EXPECT_TRUE(cached.contains(spec.folder)) << spec.folder;
    }
    const QString again = start();
    ASSERT_FALSE(again.isEmpty()) << theater.readAll().toStdString();
    const std::vector<std::optional<QPoint>> next
        = awaitColors(again, QStringLiteral("signal-next-start"), albumColors());
    for (std::size_t i = 0; i < next.size(); ++i)
        EXPECT_TRUE(next[i].has_value()) << kAlbums[i].folder << " does not show after the ends by signal";
    EXPECT_TRUE(quit()) << theater.readAll().toStdString();
}

// The album menu and the title-bar menu as a user reaches them: a right click on a cover and its
// "Take Out..." item show the to-go window with that album as a job; the own frame's caption, in
// the scheme's colour, opens the Files menu, whose batch item shows the batch window.
TEST_F(TheaterProgramOnXvfb, AnAlbumsMenuTakesItOutAndTheTitleBarMenuOpensTheBatchWindow)
{
    const QString id = start();
    ASSERT_FALSE(id.isEmpty()) << theater.readAll().toStdString();
    const std::vector<std::optional<QPoint>> covers
        = awaitColors(id, QStringLiteral("6-menus"), albumColors());
    ASSERT_TRUE(covers[1].has_value()) << kAlbums[1].folder << " does not show";
    ASSERT_TRUE(server.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}));

    ASSERT_TRUE(server.xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                QString::number(covers[1]->x()), QString::number(covers[1]->y()),
                                QStringLiteral("click"), QStringLiteral("3")}));
    screenshot(QStringLiteral("6-album-menu"));
    // "Take Out..." is the menu's first item: the keyboard picks it (the bus does not list the
    // items of an open menu).
    ASSERT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")}));
    EXPECT_FALSE(server.visibleWindowNamed(QStringLiteral("To Go"), kWaitMs).isEmpty());
    // The second album's three songs are its job, named after the album.
    EXPECT_TRUE(awaitControl(QStringLiteral("list item"), QStringLiteral("P: Second Album")).has_value());
    screenshot(QStringLiteral("7-to-go"));

    // The window's own frame: its caption in the scheme's frame colour (lighter while the window
    // is inactive), with the title-bar menu whose first title, "Files", opens below it.
    const QRect frame = geometry(id);
    // A first start shows the "Mirror" scheme.
    const std::optional<TSchemeValues> mirror
        = ReadSchemeFile(zv::test::sourcePath("resources/graphics/Colors/Mirror.mtc"));
    ASSERT_TRUE(mirror.has_value());
    const vcl::TColor fill = ElementsOfScheme(*mirror)[clrMainFrame].Fill;
    const QImage shown = screenshot(QStringLiteral("8-own-frame"));
    const QColor caption(shown.pixel(frame.left() + 10, frame.top() + 8));
    EXPECT_TRUE(caption == vcl::ToQColor(fill) || caption == vcl::ToQColor(LightenColor(fill, 30, false)))
        << caption.name().toStdString();
    ASSERT_TRUE(server.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}));
    ASSERT_TRUE(server.click(frame.topLeft() + QPoint(44, 15)));
    screenshot(QStringLiteral("9-files-menu"));
    // "Batch Process Files..." is the third item of the Files menu.
    ASSERT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Down"),
                                QStringLiteral("Down"), QStringLiteral("Return")}));
    EXPECT_FALSE(server.visibleWindowNamed(QStringLiteral("Batch Processing"), kWaitMs).isEmpty());
    screenshot(QStringLiteral("10-batch"));
    EXPECT_TRUE(quit()) << theater.readAll().toStdString();
}

// Real full screen and the window limits, on a server without a window manager: "/Fullscreen"
// covers the screen, a double click on empty space brings the window back to its own place, and
// a size below the minimum is taken back to it.
TEST_F(TheaterProgramOnXvfb, RealFullScreenFromTheCommandLineIsLeftByADoubleClickAndTheMinimumSizeHolds)
{
    const QString id = start({QStringLiteral("/Fullscreen")});
    ASSERT_FALSE(id.isEmpty()) << theater.readAll().toStdString();
    const QRect screen(0, 0, 1920, 1080);
    ASSERT_TRUE(pumpUntil([&] { return geometry(id) == screen; }, kWaitMs))
        << xdotool({QStringLiteral("getwindowgeometry"), id}).toStdString();
    awaitColors(id, QStringLiteral("4-fullscreen"), albumColors());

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

// The delivered key schemes at work on a real X server: an in-window shortcut (PgUp, "hide
// theater") taken from the focused theater, and the global hotkey Ctrl+Shift+F8 ("show/hide
// theater"), grabbed by the theater, pressed while another program's window has the focus. (The
// X server keeps Ctrl+Alt with a function key for itself, switching consoles: the scheme with
// Ctrl+Shift is the one whose "show/hide theater" reaches a program.)
TEST_F(TheaterProgramOnXvfb, AShortcutHidesTheTheaterAndItsGlobalHotkeyBringsItBackFromAnotherWindow)
{
    {
        TkxIniFile settings(gRegistryRoot);
        settings.WriteSectionString(QStringLiteral("Keys"), QStringLiteral("Scheme"),
                                    QStringLiteral("Zorvane - Ctrl-Shift"));
        settings.WriteSectionString(QStringLiteral("Shortcuts"), QStringLiteral("Scheme"),
                                    QStringLiteral("Zorvane"));
    }
    const QString theaterTitle = QStringLiteral("^Zorvane - Theater$");
    const auto shown = [&] {
        return !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                         theaterTitle})
                    .isEmpty();
    };
    const QString id = start();
    ASSERT_FALSE(id.isEmpty()) << theater.readAll().toStdString();
    // Its covers show once the first show and the schemes' load are done.
    ASSERT_TRUE(awaitColors(id, QStringLiteral("keys-1-shown"), albumColors())[0].has_value());

    ASSERT_TRUE(server.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}));
    ASSERT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("Prior")}));
    // Without a tray to come back from (none on this server) hiding minimises the theater, which
    // with no window manager only its own state shows.
    ASSERT_TRUE(zv::test::pumpUntil([&] { return IsIconic(window) || !IsWindowVisible(window); }, kWaitMs))
        << "PgUp hides the theater";
    const std::uint32_t hidden = GetTimeMs();

    QProcess other;
    other.setProcessEnvironment(env);
    other.start(
        QStringLiteral("xmessage"),
        {QStringLiteral("-title"), QStringLiteral("ZvOtherProgram"), QStringLiteral("another program")});
    const QString otherId = server.visibleWindowNamed(QStringLiteral("^ZvOtherProgram$"), kWaitMs);
    ASSERT_FALSE(otherId.isEmpty()) << "xmessage shows no window";
    ASSERT_TRUE(server.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), otherId}));
    ASSERT_EQ(xdotool({QStringLiteral("getwindowfocus")}).toULongLong(), otherId.toULongLong(nullptr, 0));

    // The theater takes a command repeated within 200 ms as one (a key bounce): the hotkey is a
    // second press of the user's, later than that.
    zv::test::pumpUntil([&] { return GetTimeMs() - hidden > 300; }, kWaitMs);
    ASSERT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+F8")}));
    EXPECT_TRUE(zv::test::pumpUntil([&] { return shown() && !IsIconic(window); }, kWaitMs))
        << "the global hotkey shows the theater again" << theater.readAll().toStdString();
    screenshot(QStringLiteral("keys-2-back"));
    other.kill();
    other.waitForFinished(5000);
    EXPECT_TRUE(quit()) << theater.readAll().toStdString();
}

}  // namespace
