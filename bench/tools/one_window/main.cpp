// The yardstick of the start-up benchmark: a plain Qt program with one window, that says
// "shown" on standard output once its window is shown and has been through the event loop,
// and ends 5 s later (the benchmark reads what it has loaded meanwhile, then ends it).

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("One window"));
    window.setWindowTitle(QStringLiteral("One window"));
    window.show();
    QTimer::singleShot(0, &app, [] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        QTimer::singleShot(5000, qApp, &QCoreApplication::quit);
    });
    return QApplication::exec();
}
