// zv-grab FILE.png [WINDOW-ID]
//
// Saves what the X server of $DISPLAY shows as a PNG file: the whole screen, or the window with
// that X id (decimal or 0x hexadecimal, as xdotool and xwininfo print it). A test process runs
// no X connection of its own where it drives another program's window, so it starts this tool
// with the server's DISPLAY. The tool always runs on the xcb platform, whatever QT_QPA_PLATFORM
// the test sets for itself. Exit status 0 when the file was written, 1 when the screen or the
// window could not be grabbed or the file not saved, 2 for wrong arguments.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: zv-grab FILE.png [WINDOW-ID]\n");
        return 2;
    }
    WId window = 0;
    if (args.size() == 3) {
        bool ok = false;
        window = WId(args[2].toULongLong(&ok, 0));
        if (!ok || window == 0) {
            std::fprintf(stderr, "zv-grab: \"%s\" is no window id\n", args[2].toLocal8Bit().constData());
            return 2;
        }
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    const QImage shown = screen ? screen->grabWindow(window).toImage() : QImage();
    if (shown.isNull()) {
        std::fprintf(stderr, "zv-grab: nothing could be grabbed\n");
        return 1;
    }
    if (!shown.save(args[1], "PNG")) {
        std::fprintf(stderr, "zv-grab: cannot write %s\n", args[1].toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
