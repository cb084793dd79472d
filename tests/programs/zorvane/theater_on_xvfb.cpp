/*
 * Drives the built theater and its helper programs as child processes on an X server and message
 * bus of the test's own, and reads results from screenshots, accessible controls and a client's
 * output. SetUp() builds the environment that the child processes get, so it runs first;
 * makeKnownLibrary() and startWindowManager() come before start(), which stores the message window
 * that playFromCover() and quit() post to. startClient() must precede playFromCover(), as both
 * append to one output text. Waits are bounded polls, and a timeout shows in the returned value.
 */
#include "tests/programs/zorvane/theater_on_xvfb.h"

#include "foundation/process/instance_lookup.h"
#include "foundation/system/settings_store.h"
#include "platform/win/messages.h"
#include "platform/win/registered_messages.h"
#include "tests/programs/zorvane/accessible_tables.h"
#include "tests/programs/zorvane/installation.h"
#include "tests/support/build_paths.h"
#include "tests/support/ci_gate.h"
#include "tests/support/event_pump.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

using namespace win;

namespace zv::test {

namespace {

// The tolerance absorbs small colour shifts, such as those of a JPEG cover. It is 20 either way in
// each channel, so two colours looked for together should differ by more than 40 in some channel;
// otherwise one pixel could match both.
bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 20 && std::abs(qGreen(a) - qGreen(b)) <= 20
        && std::abs(qBlue(a) - qBlue(b)) <= 20;
}

}  // namespace

TheaterOnXvfb::TheaterOnXvfb() : screens(buildPath("theater-screens")), program(programPath("Zorvane"))
{}

// A skip or a fatal failure here returns from this function only, so a derived SetUp() has to
// check for both before it goes on.
void TheaterOnXvfb::SetUp()
{
    ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
    for (const char* tool : {"xdotool", "dbus-daemon"})
        ZV_REQUIRE_TOOL(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                        std::string(tool) + " is not installed");
    ASSERT_TRUE(installForTest());
    gWmQuit = RegisterWindowMessage(QStringLiteral("QuitZorvane"));
    gWmMessage = RegisterWindowMessage(QStringLiteral("Zorvane-Message"));
    env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The leak checker's own tracer sometimes crashes at the exit of a theater on a real X server
    // ("Tracer caught signal 11", in its stop-the-world step), which turns a clean end into a
    // failed one. The theater's leaks are checked by its offscreen runs; here the end's status is.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    // The option goes last because the later of two equal options wins: "a=1" becomes
    // "a=1:detect_leaks=0", and a detect_leaks already set is overruled.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("detect_leaks=0"));
    ASSERT_TRUE(bus.Start(env)) << bus.Why().toStdString();
    // From here on env also leads to the private bus. Programs started with an earlier copy would
    // not be on the bus that awaitControl() asks.
    env = bus.ProgramEnvironment(env);
    QDir().mkpath(screens);
}

void TheaterOnXvfb::TearDown()
{
    // After a test that ended early these may still run; a theater that quit() has ended is passed
    // over.
    for (QProcess* process : {&theater, &client, &manager})
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
}

// Makes the theater start as for a returning user: the scan fills the album cache, and the
// settings name the one music folder and mark the first run as done. The checks are not fatal, so
// the path comes back even if the scan failed.
QString TheaterOnXvfb::makeKnownLibrary(const QString& root)
{
    const QString cache
        = QFile::decodeName(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Zorvane/Cache/MusicDB.mpc");
    QDir().mkpath(QFileInfo(cache).path());
    QProcess scan;
    scan.setProcessEnvironment(env);
    // The scan runs to its end before the settings are written, so a theater started afterwards
    // finds a finished cache.
    scan.start(programPath("zv-scan"), {root, QStringLiteral("--cache"), cache});
    EXPECT_TRUE(scan.waitForFinished(kWaitMs));
    EXPECT_EQ(scan.exitCode(), 0) << scan.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(cache));
    TkxIniFile settings(gRegistryRoot);
    // The folders are numbered from 0, so a count of 1 goes with the single entry "0".
    settings.WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
    settings.WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"), root);
    settings.WriteSectionInteger(QStringLiteral("FirstRun"), QStringLiteral("HasRun"), 1);
    return cache;
}

// Returns the X window's id for xdotool, or an empty string on failure. The member window is a
// different handle, for posted messages. The call can be repeated once quit() has ended the
// previous run.
QString TheaterOnXvfb::start(const QStringList& more)
{
    theater.setProcessEnvironment(env);
    theater.setProcessChannelMode(QProcess::MergedChannels);
    theater.start(program, QStringList {QStringLiteral("/Theater")} + more);
    if (!theater.waitForStarted(10000))
        return {};
    if (!pumpUntil([this] { return (window = FindTheaterWindow()) != 0 && IsWindowVisible(window); },
                   kWaitMs))
        return {};
    return server.visibleWindowNamed(QStringLiteral("^Zorvane - Theater$"), kWaitMs);
}

// Reads the KEY=value lines of xdotool and ignores other keys. Moving keeps the size and sizing
// keeps the corner, so the lines may come in any order: X=10 and WIDTH=100 give columns 10 to 109.
// Without usable output the rectangle stays null, and colorPlaces() finds nothing in it.
QRect TheaterOnXvfb::geometry(const QString& id)
{
    QRect rect;
    for (const QString& line : xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id})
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

// A repeated name overwrites its picture, so after a polling wait the file holds the last attempt.
// The image is null if the grab failed.
QImage TheaterOnXvfb::screenshot(const QString& name)
{
    const QString file = screens + QStringLiteral("/theater-") + name + QStringLiteral(".png");
    return server.grab(file) ? QImage(file) : QImage();
}

// Gives each colour's mean position in the lower half of the frame, in screen coordinates and in
// the order of the colours asked for. A colour shown in two places yields a point between them.
std::vector<std::optional<QPoint>> TheaterOnXvfb::colorPlaces(const QImage& screen, const QRect& frame,
                                                              const std::vector<QRgb>& colors)
{
    std::vector<qint64> sumX(colors.size()), sumY(colors.size()), count(colors.size());
    for (int y = frame.center().y(); y < std::min(frame.bottom(), screen.height()); y += 2)
        for (int x = std::max(frame.left(), 0); x < std::min(frame.right(), screen.width()); x += 2)
            for (std::size_t i = 0; i < colors.size(); ++i)
                if (near(screen.pixel(x, y), colors[i])) {
                    sumX[i] += x;
                    sumY[i] += y;
                    ++count[i];
                    break;
                }
    std::vector<std::optional<QPoint>> places;
    // Every second pixel is sampled both ways, so a 40 x 40 patch gives 20 x 20 = 400 samples and
    // is just too small to count.
    for (std::size_t i = 0; i < colors.size(); ++i)
        // A cover is far more than a few stray pixels.
        places.push_back(count[i] > 400
                             ? std::optional<QPoint>(QPoint(int(sumX[i] / count[i]), int(sumY[i] / count[i])))
                             : std::nullopt);
    return places;
}

// Waits until all the colours show, strictly from left to right. After a timeout the last places
// are returned, which may have gaps or be out of order, so callers check them.
std::vector<std::optional<QPoint>> TheaterOnXvfb::awaitColors(const QString& id, const QString& name,
                                                              const std::vector<QRgb>& colors)
{
    std::vector<std::optional<QPoint>> places;
    // Measured once, before the wait: the window must keep its place and size meanwhile.
    const QRect rect = geometry(id);
    pumpUntil(
        [&] {
            places = colorPlaces(screenshot(name), rect, colors);
            for (std::size_t i = 0; i < places.size(); ++i)
                if (!places[i] || (i > 0 && places[i - 1]->x() >= places[i]->x()))
                    return false;
            return true;
        },
        kWaitMs);
    return places;
}

std::optional<QPoint> TheaterOnXvfb::awaitControl(const QString& role, const QString& name, int limitMs)
{
    std::optional<QRect> at;
    pumpUntil(
        [&] {
            at = AccessibleExtents(bus.Address(), role, name);
            // A control can be listed before it has an area; an empty rectangle has no point to
            // click, so the wait goes on.
            return at.has_value() && !at->isEmpty();
        },
        limitMs);
    return at && !at->isEmpty() ? std::optional<QPoint>(at->center()) : std::nullopt;
}

bool TheaterOnXvfb::clickControl(const QString& role, const QString& name)
{
    const std::optional<QPoint> at = awaitControl(role, name);
    return at && server.click(*at);
}

// The first snapshot line shows that the client has joined the theater; playing before that could
// lose the first song's snapshots.
bool TheaterOnXvfb::startClient()
{
    client.setProcessEnvironment(env);
    client.start(programPath("zv-winpeer"),
                 {QStringLiteral("client"), QStringLiteral("TZvClient"), QStringLiteral("client")});
    return pumpUntil(
        [&] {
            clientOutput += QString::fromUtf8(client.readAllStandardOutput());
            return clientOutput.contains(QLatin1String("snapshot "));
        },
        kWaitMs);
}

SeenSnapshots TheaterOnXvfb::playFromCover(const QPoint& cover, int songs)
{
    SeenSnapshots seen;
    // There is no window manager to activate the window on the click (a press while the
    // application is inactive is swallowed).
    const QString id = server.visibleWindowNamed(QStringLiteral("^Zorvane - Theater$"), kWaitMs);
    if (id.isEmpty() || !server.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}))
        return seen;
    // The click shows the album in the artist playlist above the browser, its cover among them;
    // Play is posted once that shows. The click comes through the X server and Play through the
    // program's message channel, which keep no order between them: a Play handled first would
    // start what the click then replaces, and the click would pause it.
    const QRgb colour = screenshot(QStringLiteral("cover-click-before")).pixel(cover);
    if (!server.click(cover))
        return seen;
    const auto shownAbove = [&] {
        const QImage screen = screenshot(QStringLiteral("cover-click-after"));
        const QRect frame = geometry(id);
        // Only the upper half is searched, since the clicked cover itself lies in the lower half,
        // and one matching pixel is enough. The colour must not show up there before the click, or
        // the wait ends at once.
        for (int y = std::max(frame.top(), 0); y < std::min(frame.center().y(), screen.height()); ++y)
            for (int x = std::max(frame.left(), 0); x < std::min(frame.right(), screen.width()); ++x)
                if (near(screen.pixel(x, y), colour))
                    return true;
        return false;
    };
    if (!pumpUntil(shownAbove, kWaitMs))
        return seen;
    PostMessage(window, gWmMessage, kPlayCommand, 0);
    pumpUntil(
        [&] {
            clientOutput += QString::fromUtf8(client.readAllStandardOutput());
            // The whole text is parsed anew each time, so a line that arrived in two pieces is
            // read complete on the next pass.
            seen = readSnapshots(clientOutput, songs);
            // Three songs need three titles and two joins: the last title alone can come before
            // its join has ended.
            return seen.titles.size() >= songs && int(seen.joins.size()) >= songs - 1;
        },
        kWaitMs);
    return seen;
}

// True only for a clean end: a theater that still runs after the wait, crashes or exits with
// another code than 0 gives false.
bool TheaterOnXvfb::quit()
{
    PostMessage(window, gWmQuit, 0, 0);
    return pumpUntil([this] { return theater.state() == QProcess::NotRunning; }, kWaitMs)
        && theater.exitStatus() == QProcess::NormalExit && theater.exitCode() == 0;
}

void TheaterOnXvfb::startWindowManager()
{
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    ZV_REQUIRE_TOOL(!openbox.isEmpty(),
                    "openbox (a window manager) is not installed; scripts/bootstrap.sh installs it");
    // A copy, so that openbox finds the machine's own configuration and themes while the theater
    // keeps the test's folders.
    QProcessEnvironment managerEnv = env;
    managerEnv.insert(QStringLiteral("XDG_CONFIG_DIRS"), TempEnv::machineConfigDirs());
    managerEnv.insert(QStringLiteral("XDG_DATA_DIRS"), TempEnv::machineDataDirs());
    manager.setProcessEnvironment(managerEnv);
    manager.setProcessChannelMode(QProcess::MergedChannels);
    manager.start(openbox, {QStringLiteral("--sm-disable")});
    ASSERT_TRUE(manager.waitForStarted(10000));
    // The manager runs once it has marked the root window as managed.
    ASSERT_TRUE(pumpUntil(
        [&] { return windowProperty({}, QStringLiteral("_NET_SUPPORTING_WM_CHECK")).contains("window id"); },
        kWaitMs))
        << manager.readAll().constData();
}

// An empty id asks for the root window's property. If xprop fails the text is empty, so a caller's
// search in it finds nothing.
QByteArray TheaterOnXvfb::windowProperty(const QString& id, const QString& property)
{
    QProcess xprop;
    xprop.setProcessEnvironment(env);
    xprop.start(
        QStringLiteral("xprop"),
        (id.isEmpty() ? QStringList {QStringLiteral("-root")} : QStringList {QStringLiteral("-id"), id})
            << property);
    xprop.waitForFinished(15000);
    return xprop.readAllStandardOutput();
}

// Turns the client's lines into titles, joins and early stops. With the playing field at 1, code
// and title pairs "1 A", "10 A", "5 B", "1 B" give the titles A and B and one join {10, 5, 1}.
SeenSnapshots readSnapshots(const QString& output, int songs)
{
    SeenSnapshots seen;
    std::vector<int> codes;
    bool joining = false;
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // "snapshot <size> <dwData> <sender> <code> <playing> <title>"
        const QStringList fields = line.split(QLatin1Char(' '));
        // Shorter lines are incomplete or not snapshots. The title comes last because it may hold
        // spaces, and is put together again from field 6 on.
        if (fields.size() < 7 || fields[0] != QLatin1String("snapshot"))
            continue;
        const int code = fields[4].toInt();
        const QString title = fields.mid(6).join(QLatin1Char(' '));
        // Tested before this line's title is added, so a stop counts until the last expected title
        // has been seen on an earlier line.
        if ((code == 3 || code == 4) && !seen.titles.isEmpty() && seen.titles.size() < songs)
            seen.stoppedEarly = true;
        // Repeated snapshots of one song add no title; neither would two songs in a row with the
        // same title.
        const bool newTitle = fields[5] == QLatin1String("1") && !title.isEmpty()
            && (seen.titles.isEmpty() || seen.titles.last() != title);
        if (newTitle && seen.titles.isEmpty()) {
            seen.titles << title;
            continue;
        }
        if (newTitle) {
            seen.titles << title;
            joining = true;
        }
        if (seen.titles.isEmpty())
            continue;
        // Codes are kept from before the title changes too, as a join may begin under the old
        // title.
        codes.push_back(code);
        // A join ends once the next song plays.
        if (joining && code == 1) {
            seen.joins.push_back(std::exchange(codes, {}));
            joining = false;
        }
    }
    return seen;
}

// Other codes may stand between the wanted ones: {1, 10, 2, 5, 1} holds {10, 5, 1}, but {5, 10, 1}
// does not, as no 5 follows the 10.
bool holdsInOrder(const std::vector<int>& codes, const std::vector<int>& wanted)
{
    std::size_t next = 0;
    for (const int code : codes)
        if (next < wanted.size() && code == wanted[next])
            ++next;
    return next == wanted.size();
}

}  // namespace zv::test
