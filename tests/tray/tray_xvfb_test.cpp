// The built tray on an X server of its own with trayer as the tray host: the icon is embedded
// and shows the tray's picture, a code-3 message turns it into the album's picture and slides
// in the notification at the work area's bottom right, a right click opens the menu, a click
// pauses the theater's stand-in and a double click shows the theater only. Screenshots of each
// step go to the build folder. Without trayer Qt finds no tray and the tray says so. Installed as
// scripts/run.sh installs it, "Zorvane /Theater" starts the tray, whose icon shows as well.

#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/system/settings_store.h"
#include "platform/win/messages.h"
#include "platform/win/registered_messages.h"
#include "platform/win/window.h"
#include "tests/platform/win/winpeer_process.h"
#include "tests/support/build_install.h"
#include "tests/support/build_paths.h"
#include "tests/support/ci_gate.h"
#include "tests/support/event_pump.h"
#include "tests/support/temp_env.h"
#include "tests/support/xvfb.h"
#include "tray/tray_form.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace {

using zv::test::pumpUntil;

constexpr QSize kScreen(640, 480);
// A tray host maps its window within a second on an idle machine; a loaded one can take far longer.
constexpr int kHostWaitMs = 60000;

using zv::test::XWindow;

class TrayOnXvfb : public testing::Test {
protected:
    void SetUp() override
    {
        ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
        trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        ZV_REQUIRE_TOOL(!trayer.isEmpty(),
                        "trayer (a tray host) is not installed; scripts/bootstrap.sh installs it");
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), server.display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // No session bus: the icon goes to the X tray host, not to a bus's notifier. The address
        // names a socket that does not exist rather than none: without an address the tray host
        // and the programs have D-Bus start a bus for the display (dbus-launch --autolaunch), which
        // under load took longer than the host's whole wait.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + zv::test::TempEnv::root()
                       + QStringLiteral("/no-session-bus"));
        shots = zv::test::buildPath("tests/tray/screenshots");
        QDir().mkpath(shots);
        gWmMessage = win::RegisterWindowMessage(QStringLiteral("Zorvane-Message"));
        gWmTerminate = win::RegisterWindowMessage(QStringLiteral("TerminateZorvane"));
        makeProgramFolder();
    }
    void TearDown() override
    {
        for (QProcess* p : {&tray, &host}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    // A program folder of the tray's own, with an "EmptyCD.jpg" of a colour no icon has.
    void makeProgramFolder()
    {
        folder = zv::test::TempEnv::root() + QStringLiteral("/Program Files");
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Graphics")));
        program = folder + QStringLiteral("/ZorvaneTray");
        ASSERT_TRUE(QFile::copy(zv::test::programPath("ZorvaneTray"), program));
        QImage cd(128, 128, QImage::Format_RGB32);
        cd.fill(kAlbumColour);
        ASSERT_TRUE(cd.save(folder + QStringLiteral("/Graphics/EmptyCD.jpg"), "JPG", 95));
    }

    QString run(const QString& tool, const QStringList& arguments)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(tool, arguments);
        p.waitForFinished(15000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    bool xdotool(const QStringList& arguments) { return server.xdotool(arguments); }

    std::optional<XWindow> windowWhere(const std::function<bool(const XWindow&)>& wanted)
    {
        for (const XWindow& w : server.windows())
            if (wanted(w))
                return w;
        return std::nullopt;
    }
    bool viewable(const QString& id)
    {
        return run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id})
            .contains(QStringLiteral("IsViewable"));
    }
    // The tray's window inside trayer's panel.
    std::optional<XWindow> embeddedIcon()
    {
        const auto panel = windowWhere(
            [](const XWindow& w) { return w.cls == QLatin1String("trayer") && w.geometry.width() == 64; });
        if (!panel)
            return std::nullopt;
        return windowWhere([&](const XWindow& w) {
            return w.cls == QLatin1String("ZorvaneTray") && panel->geometry.contains(w.geometry);
        });
    }
    QImage grab(const QString& id, const QString& name)
    {
        const QString file = shots + QLatin1Char('/') + name + QStringLiteral(".png");
        return server.grab(file, id) ? QImage(file) : QImage();
    }
    void startTray()
    {
        tray.setProcessEnvironment(env);
        tray.setProcessChannelMode(QProcess::MergedChannels);
        tray.start(program, {});
        ASSERT_TRUE(tray.waitForStarted(10000));
    }
    // trayer, 64 x 24 pixels at the screen's bottom right.
    void startHost()
    {
        host.setProcessEnvironment(env);
        host.setProcessChannelMode(QProcess::MergedChannels);
        host.start(trayer,
                   {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"),
                    QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("pixel"),
                    QStringLiteral("--width"), QStringLiteral("64"), QStringLiteral("--heighttype"),
                    QStringLiteral("pixel"), QStringLiteral("--height"), QStringLiteral("24")});
        ASSERT_TRUE(pumpUntil(
            [&] {
                return windowWhere([](const XWindow& w) { return w.cls == QLatin1String("trayer"); })
                    .has_value();
            },
            kHostWaitMs))
            << "trayer " << (host.state() == QProcess::NotRunning ? "ended" : "runs") << ": "
            << host.readAll().constData();
    }
    QByteArray trayOutput()
    {
        trayText += tray.readAll();
        return trayText;
    }
    void endTray()
    {
        win::HWND hwnd = 0;
        pumpUntil([&] { return (hwnd = FindTrayWindow()) != 0; });
        win::PostMessage(hwnd, gWmTerminate, 0, 0);
        pumpUntil([&] { return tray.state() == QProcess::NotRunning; });
        trayText.clear();
    }

    static inline const QColor kAlbumColour = QColor(30, 160, 90);
    zv::test::Xvfb server {kScreen};
    QProcessEnvironment env;
    QString trayer, shots, folder, program;
    QProcess tray, host;
    QByteArray trayText;
};

// How many pixels of `shown` differ from `expected` by more than a JPEG's or a scaler's noise.
int differing(const QImage& shown, const QImage& expected)
{
    if (shown.size() != expected.size())
        return -1;
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor a = shown.pixelColor(x, y), b = expected.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) > 24 || std::abs(a.green() - b.green()) > 24
                || std::abs(a.blue() - b.blue()) > 24)
                ++count;
        }
    return count;
}

// The icon as the tray host's window draws it: centred at its own size, on what lies beneath.
QImage asEmbedded(const QImage& icon, const QImage& shown)
{
    QImage expected = shown.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&expected);
    QIcon(QPixmap::fromImage(icon)).paint(&painter, expected.rect());
    return expected;
}

TEST_F(TrayOnXvfb, TheIconIsEmbeddedAndAnswersTheMouse)
{
    // Without a tray host Qt finds no tray; with no Zorvane program to live beside, the tray
    // ends by itself.
    startTray();
    EXPECT_TRUE(pumpUntil([&] { return trayOutput().contains("there is no system tray"); }));
    EXPECT_TRUE(pumpUntil([&] { return tray.state() == QProcess::NotRunning; })) << trayOutput().constData();
    trayText.clear();

    startHost();

    // Notifications on, fading in: the next start reads them.
    {
        TkxIniFile settings(gRegistryRoot);
        settings.WriteSectionBool(QStringLiteral("TrayApp"), QStringLiteral("SongNotifications"), true);
        settings.WriteSectionInteger(QStringLiteral("TrayApp"), QStringLiteral("NotifyMode"), 1);
    }
    zv::test::Peer theater;
    ASSERT_TRUE(theater.start(QStringLiteral("TfrmImages"), QStringLiteral("Zorvane - Theater")));

    QElapsedTimer started;
    started.start();
    startTray();
    std::optional<XWindow> icon;
    ASSERT_TRUE(pumpUntil([&] { return (icon = embeddedIcon()).has_value(); }, 30000))
        << trayOutput().constData();
    std::printf("tray start to the icon in trayer: %lld ms (this build, this load)\n",
                static_cast<long long>(started.elapsed()));
    EXPECT_FALSE(trayOutput().contains("there is no system tray"));
    ASSERT_TRUE(theater.waitForOutput("snapshot sent"));

    QImage shown;
    pumpUntil([&] {
        shown = grab(icon->id, QStringLiteral("1-icon"));
        return differing(shown, asEmbedded(DefaultTrayIcon(), shown)) == 0;
    });
    EXPECT_EQ(differing(shown, asEmbedded(DefaultTrayIcon(), shown)), 0) << "the tray's own icon";

    // The theater starts a song: the album's picture (here the folder's EmptyCD) becomes the
    // icon, and the notification fades in at the work area's bottom right.
    const win::HWND trayWindow = FindTrayWindow();
    ASSERT_NE(trayWindow, 0u);
    ASSERT_TRUE(win::PostMessage(trayWindow, gWmMessage, 3, 0));
    std::optional<XWindow> note;
    EXPECT_TRUE(pumpUntil([&] {
        note = windowWhere([&](const XWindow& w) {
            return w.cls == QLatin1String("ZorvaneTray") && w.geometry.size() == QSize(252, 73)
                && w.geometry.left() >= 0 && viewable(w.id);
        });
        return note.has_value();
    }));
    if (note) {
        EXPECT_EQ(note->geometry.right() + 1, kScreen.width());
        EXPECT_EQ(note->geometry.bottom() + 1, kScreen.height());
    }
    grab(QString(), QStringLiteral("2-notification"));
    // A press on it hides it at once (it lies over the tray).
    ASSERT_TRUE(note.has_value());
    const QPoint noteCentre = note->geometry.center();
    ASSERT_TRUE(
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(noteCentre.x()),
                 QString::number(noteCentre.y()), QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_TRUE(pumpUntil([&] { return !viewable(note->id); }));

    QImage album(16, 16, QImage::Format_RGB32);
    album.fill(kAlbumColour);
    EXPECT_TRUE(pumpUntil([&] {
        shown = grab(icon->id, QStringLiteral("3-album-icon"));
        return differing(shown, asEmbedded(album, shown)) == 0;
    })) << "the album's picture in the tray";
    // A right click opens the menu.
    const QPoint centre = icon->geometry.center();
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(centre.x()),
                         QString::number(centre.y()), QStringLiteral("click"), QStringLiteral("3")}));
    std::optional<XWindow> menu;
    EXPECT_TRUE(pumpUntil([&] {
        menu = windowWhere([&](const XWindow& w) {
            return w.cls == QLatin1String("ZorvaneTray") && w.geometry.height() > 100
                && w.geometry.size() != QSize(252, 73) && viewable(w.id);
        });
        return menu.has_value();
    }));
    grab(QString(), QStringLiteral("4-menu"));
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});

    // A click pauses (the stand-in's snapshot says it plays); a double click shows the theater.
    const QByteArray pause = "msg " + QByteArray::number(gWmMessage) + " 6 ";
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(centre.x()),
                         QString::number(centre.y()), QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_TRUE(theater.waitForOutput(pause)) << theater.output.constData();
    const qsizetype pauses = theater.output.count(pause);
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                         QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")}));
    const QByteArray shows77 = "msg " + QByteArray::number(gWmMessage) + " 77 ";
    const QByteArray shows70 = "msg " + QByteArray::number(gWmMessage) + " 70 ";
    EXPECT_TRUE(pumpUntil([&] {
        theater.process.waitForReadyRead(50);
        theater.output += theater.process.readAllStandardOutput();
        return theater.output.contains(shows77) || theater.output.contains(shows70);
    })) << theater.output.constData();
    // Past the double-click interval no pause follows.
    theater.process.waitForReadyRead(1500);
    theater.output += theater.process.readAllStandardOutput();
    EXPECT_EQ(theater.output.count(pause), pauses) << theater.output.constData();
    grab(QString(), QStringLiteral("5-after-clicks"));
}

TEST_F(TrayOnXvfb, CloseAllWithOnlyTheStudioRunningLeavesTheTrayRunning)
{
    // The studio's stand-in is the only other program: "Close All" (captioned for the studio)
    // asks it to close, and the tray stays, since the studio has not closed yet.
    startHost();
    zv::test::Peer studio;
    ASSERT_TRUE(studio.start(kStudioClass, QStringLiteral("Zorvane")));
    startTray();
    std::optional<XWindow> icon;
    ASSERT_TRUE(pumpUntil([&] { return (icon = embeddedIcon()).has_value(); }, 30000))
        << trayOutput().constData();
    const QPoint centre = icon->geometry.center();
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(centre.x()),
                         QString::number(centre.y()), QStringLiteral("click"), QStringLiteral("3")}));
    ASSERT_TRUE(pumpUntil([&] {
        return windowWhere([&](const XWindow& w) {
                   return w.cls == QLatin1String("ZorvaneTray") && w.geometry.height() > 100
                       && viewable(w.id);
               })
            .has_value();
    }));
    // "Close All" is the menu's last item: Up from no item reaches it.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Return")}));
    const QByteArray close = "msg " + QByteArray::number(win::WM_CLOSE) + " ";
    ASSERT_TRUE(pumpUntil([&] {
        studio.process.waitForReadyRead(50);
        studio.output += studio.process.readAllStandardOutput();
        return studio.output.contains(close);
    })) << studio.output.constData();

    // A message the tray answers after the click: had the click closed the tray, its window would
    // be gone by then.
    const win::HWND trayWindow = FindTrayWindow();
    ASSERT_NE(trayWindow, 0u);
    QByteArray record(1000, 'Z');
    win::COPYDATASTRUCT data {};
    data.cbData = std::uint32_t(record.size());
    data.lpData = record.constData();
    win::LRESULT answer = 0;
    EXPECT_TRUE(win::SendMessageTimeout(trayWindow, win::WM_COPYDATA, 0, reinterpret_cast<win::LPARAM>(&data),
                                        5000, &answer))
        << "the tray no longer answers";
    EXPECT_EQ(tray.state(), QProcess::Running) << trayOutput().constData();
    EXPECT_TRUE(embeddedIcon().has_value()) << "the icon left the tray";
    endTray();
}

// With no tray host on the desktop (and no session bus for a notifier), the tray shows no
// window of its own, and once the theater's window and process are gone it ends.
TEST_F(TrayOnXvfb, WithoutATrayHostTheTrayShowsNoWindowAndEndsWithTheTheater)
{
    zv::test::Peer theater;
    ASSERT_TRUE(theater.start(QStringLiteral("TfrmImages"), QStringLiteral("Zorvane - Theater")));
    startTray();
    ASSERT_TRUE(pumpUntil([&] { return trayOutput().contains("there is no system tray"); }));
    ASSERT_TRUE(theater.waitForOutput("snapshot sent")) << theater.output.constData();
    // A record answered is a record taken in the message loop: whatever the tray shows at its
    // start is shown by now.
    QProcess peer;
    peer.start(zv::test::programPath("zv-winpeer"),
               {QStringLiteral("copydata"), QStringLiteral("TfrmZorvaneTray"), QStringLiteral("15492")});
    ASSERT_TRUE(peer.waitForFinished(15000));
    ASSERT_TRUE(peer.readAllStandardOutput().contains("answer 0"));
    for (const XWindow& w : server.windows())
        if (w.cls == QLatin1String("ZorvaneTray"))
            EXPECT_FALSE(viewable(w.id))
                << "a window of the tray shows at " << w.geometry.x() << "," << w.geometry.y() << " "
                << w.geometry.width() << "x" << w.geometry.height();
    grab(QString(), QStringLiteral("7-no-tray-host"));
    EXPECT_EQ(tray.state(), QProcess::Running) << "the theater still runs";

    theater.process.kill();
    theater.process.waitForFinished(5000);
    ASSERT_TRUE(pumpUntil([&] { return tray.state() == QProcess::NotRunning; })) << trayOutput().constData();
    EXPECT_EQ(tray.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tray.exitCode(), 0);
    EXPECT_EQ(FindTrayWindow(), 0u);
}

TEST_F(TrayOnXvfb, AnInstalledTheaterStartsTheTrayWithItsIcon)
{
    startHost();
    // Installed as scripts/run.sh installs it: the programs in <prefix>/lib/zorvane, then what
    // the installer did for the main program.
    const QString prefix = zv::test::TempEnv::root() + QStringLiteral("/installed");
    const QString appDir = prefix + QStringLiteral("/lib/zorvane");
    const QString failed = zv::test::installBuild(prefix, env);
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    ASSERT_EQ(FindTrayWindow(), 0u);

    QProcess theater;
    theater.setProcessEnvironment(env);
    theater.setProcessChannelMode(QProcess::MergedChannels);
    theater.start(appDir + QStringLiteral("/Zorvane"), {QStringLiteral("/Theater")});
    ASSERT_TRUE(theater.waitForStarted(10000));
    std::optional<XWindow> icon;
    EXPECT_TRUE(pumpUntil([&] { return (icon = embeddedIcon()).has_value(); }, 60000))
        << theater.readAll().constData();
    const win::HWND trayWindow = FindTrayWindow();
    EXPECT_NE(trayWindow, 0u) << "the tray the theater started answers on the bus";
    // The theater's window may lie over the tray host on this small screen: the icon is shown
    // (mapped in the host), whatever covers it.
    if (icon) {
        EXPECT_TRUE(viewable(icon->id));
    }
    grab(QString(), QStringLiteral("6-installed-theater"));

    // The tray runs on its own: it is ended by its message, the theater by its own.
    if (trayWindow != 0) {
        win::PostMessage(trayWindow, gWmTerminate, 0, 0);
        EXPECT_TRUE(pumpUntil([] { return FindTrayWindow() == 0; }));
    }
    win::PostMessage(win::HWND_BROADCAST, win::RegisterWindowMessage(QStringLiteral("QuitZorvane")), 0, 0);
    if (!pumpUntil([&] { return theater.state() == QProcess::NotRunning; }, 60000)) {
        theater.kill();
        theater.waitForFinished(5000);
    }
}

}  // namespace
