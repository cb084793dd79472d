/*
 * Drives a real window through xdotool and compares the screen with a widget's own rendering. The
 * click and key helpers build on xdotool(), and keys are sent only once activate() has succeeded.
 * differingPixels() compares at once, so its caller settles the screen first, as showsOwnPixels()
 * does.
 */
#include "tests/support/screen_probe.h"

#include "tests/support/event_pump.h"
#include "tests/support/xdotool_moves.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QWidget>

#include <cstdio>

namespace zv::test {
namespace {

int gScreenProbeFailures = 0;

}  // namespace

void check(bool ok, const QString& what)
{
    std::printf("%s: %s\n", ok ? "ok" : "fail", what.toUtf8().constData());
    std::fflush(stdout);
    gScreenProbeFailures += ok ? 0 : 1;
}

int ProbeFailures()
{
    return gScreenProbeFailures;
}

bool xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"),
               WithoutStillMoveWaits(arguments, QProcessEnvironment::systemEnvironment()));
    if (!tool.waitForStarted(10000))
        return false;
    // Pumping here instead of blocking in waitForFinished lets the window handle the very input
    // xdotool is sending.
    pumpUntil([&tool] { return tool.state() == QProcess::NotRunning; }, 30000);
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool clickAt(const QPoint& global)
{
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                    QString::number(global.y()), QStringLiteral("click"), QStringLiteral("1")});
}

bool clickOn(const QWidget* widget)
{
    return clickAt(widget->mapToGlobal(widget->rect().center()));
}

bool activate(QWidget* widget)
{
    QWidget* window = widget->window();
    // Activation is requested once; the window system grants it later, so the result is polled.
    if (!window->isActiveWindow())
        window->activateWindow();
    return pumpUntil([window] { return window->isActiveWindow(); }, kScreenProbeWaitMs);
}

bool pressKeys(QWidget* window, const QStringList& keys)
{
    return activate(window) && xdotool(QStringList {QStringLiteral("key")} + keys);
}

void settleScreen()
{
    // The posted layouts and repaints are handled and their drawing sent; the round trip to
    // the server returns once it has drawn it.
    QCoreApplication::sendPostedEvents();
    QGuiApplication::sync();
}

void screenshot(const QString& folder, const QString& name)
{
    settleScreen();
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + name
                                                         + QStringLiteral(".png"));
}

int differingPixels(QWidget* widget)
{
    // Window 0 stands for the whole screen, so the widget's corner is needed in global coordinates
    // to cut out its area.
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    const QImage shown = QGuiApplication::primaryScreen()
                             ->grabWindow(0, at.x(), at.y(), widget->width(), widget->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    // Both images are brought to RGB32 so that pixel() compares colour alone, without alpha.
    const QImage own = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.size() != own.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x)
            differing += shown.pixel(x, y) != own.pixel(x, y) ? 1 : 0;
    return differing;
}

bool showsOwnPixels(QWidget* widget)
{
    return pumpUntil(
        [widget] {
            // Settling comes before each comparison, since a repaint may have been posted since
            // the last one. A size mismatch gives -1, which is not 0, so the wait goes on.
            settleScreen();
            return differingPixels(widget) == 0;
        },
        kScreenProbeWaitMs);
}

}  // namespace zv::test
