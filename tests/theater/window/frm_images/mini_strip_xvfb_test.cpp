// The mini player's strip on an X server of its own: the test program runs itself again there
// (Qt on the server) as the real mini player with the real menus, and says where the options
// square of its top line lies on the screen. The test clicks it with the pointer (xdotool),
// waits for the server to show a new window of that program at the pointer (the options menu),
// closes it with Escape, and the program on the server reports that its options menu was the
// one shown and closed.

#include "foundation/process/program_globals.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/surface.h"
#include "tests/support/ci_gate.h"
#include "tests/support/event_pump.h"
#include "tests/support/library_host.h"
#include "tests/support/xvfb.h"
#include "theater/views/list_metrics.h"
#include "theater/window/frm_images/mini_player_form.h"
#include "theater/window/menus/menus.h"
#include "theater/window/menus/top_menu_bar.h"

#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr char kStripChildVariable[] = "ZV_MINI_STRIP_ON_XVFB";
constexpr int kStripLimitMs = 60000;

// In the process on the server: the strip shown, the square's screen point printed, then the
// options menu awaited until it was shown and closed again.
void stripOnTheServer()
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(zv::test::InitTheaterEnvironment());
    gSilentOutput = true;
    TfrmMiniPlayer strip(QStringList {QStringLiteral("/MiniPlayer")});
    strip.Show();
    ASSERT_TRUE(zv::test::pumpUntil([&] { return strip.FirstShowDone(); }, kStripLimitMs));
    ASSERT_TRUE(zv::test::pumpUntil(
        [&] { return strip.Widget()->windowHandle() && strip.Widget()->windowHandle()->isExposed(); },
        kStripLimitMs));
    QMenu* menu = strip.Parts().Menus()->mnSkins->Items()->SubMenu();
    ASSERT_NE(menu, nullptr);
    bool shown = false;
    bool hidden = false;
    QObject::connect(menu, &QMenu::aboutToShow, [&] { shown = true; });
    QObject::connect(menu, &QMenu::aboutToHide, [&] { hidden = shown; });

    const vcl::TRect square = MiniTopBarLayout(strip.ClientWidth(), gLineHeight, false, true).Options;
    const QPoint at = strip.Surface().mapToGlobal(
        QPoint((square.Left + square.Right) / 2, (square.Top + square.Bottom) / 2));
    std::printf("square %d %d\n", at.x(), at.y());
    std::fflush(stdout);
    EXPECT_TRUE(zv::test::pumpUntil([&] { return shown && hidden; }, kStripLimitMs))
        << "the strip's options menu was not shown and closed";
    EXPECT_EQ(strip.DisplayMode(), 1);
    strip.FormClose();
}

// The ids of the visible windows of the process on the server.
QStringList visibleWindowsOf(const zv::test::Xvfb& server, qint64 pid)
{
    return server
        .xdotoolOutput({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                        QString::number(pid)})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A window's place on the screen, from xdotool's shell output.
QRect geometryOf(const zv::test::Xvfb& server, const QString& id)
{
    const QString text
        = server.xdotoolOutput({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
    const auto value = [&](const char* name) {
        const QRegularExpression line(QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(name)),
                                      QRegularExpression::MultilineOption);
        return line.match(text).captured(1).toInt();
    };
    return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
}

TEST(MiniStripOnXvfb, AClickOnTheOptionsSquareOpensTheStripsMenuOnTheServer)
{
    if (qEnvironmentVariableIsSet(kStripChildVariable)) {
        stripOnTheServer();
        return;
    }
    zv::test::Xvfb server(QSize(1024, 768));
    ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QString::fromLatin1(kStripChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral(
                    "--gtest_filter=MiniStripOnXvfb.AClickOnTheOptionsSquareOpensTheStripsMenuOnTheServer")});
    ASSERT_TRUE(child.waitForStarted(kStripLimitMs));

    // The square's point, once the strip shows.
    QString output;
    QPoint square(-1, -1);
    static const QRegularExpression squareLine(QStringLiteral("^square (\\d+) (\\d+)$"),
                                               QRegularExpression::MultilineOption);
    while (square.x() < 0 && child.waitForReadyRead(kStripLimitMs)) {
        output += QString::fromLocal8Bit(child.readAll());
        const auto m = squareLine.match(output);
        if (m.hasMatch())
            square = QPoint(m.captured(1).toInt(), m.captured(2).toInt());
    }
    ASSERT_GE(square.x(), 0) << "the strip did not show: " << output.toStdString();

    const QStringList before = visibleWindowsOf(server, child.processId());
    ASSERT_FALSE(before.isEmpty()) << "the server shows no window of the strip's program";
    ASSERT_TRUE(server.click(square)) << "xdotool is needed";
    QString menu;
    const bool opened = zv::test::pumpUntil(
        [&] {
            for (const QString& id : visibleWindowsOf(server, child.processId()))
                if (!before.contains(id))
                    menu = id;
            return !menu.isEmpty();
        },
        kStripLimitMs);
    EXPECT_TRUE(opened) << "no menu window appeared on the server";
    if (opened) {
        const QRect shown = geometryOf(server, menu);
        EXPECT_TRUE(shown.adjusted(-2, -2, 2, 2).contains(square))
            << "the menu shows at " << shown.x() << "," << shown.y() << " " << shown.width() << "x"
            << shown.height() << ", the click was at " << square.x() << "," << square.y();
        EXPECT_GT(shown.height(), 3 * gLineHeight) << "a window of its items";
    }
    // Escape closes the menu; the program on the server then ends.
    EXPECT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(child.waitForFinished(kStripLimitMs)) << "the strip on the server did not end";
    output += QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
}

}  // namespace
