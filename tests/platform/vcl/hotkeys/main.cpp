// zv-hotkey-probe: one X client with a hotkey manager on the display of DISPLAY, driven through
// its standard input, one command a line:
//   "add VALUE"  answers "added VALUE yes" or "added VALUE no"
//   "clear"      releases every registration and answers "cleared"
// Every press of a registered combination prints "pressed VALUE INDEX". It prints "ready" once
// its event loop runs and ends when its input closes.
#include "platform/vcl/hot_key_manager.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

void print(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    vcl::THotKeyManager manager;
    manager.OnHotKeyPressed
        = [](int hotKey, int index) { print(QStringLiteral("pressed %1 %2").arg(hotKey).arg(index)); };
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[1024];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input.setEnabled(false);
            app.quit();
            return;
        }
        pending.append(buffer, qsizetype(got));
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            if (line.startsWith(QLatin1String("add "))) {
                const int value = line.mid(4).toInt();
                print(QStringLiteral("added %1 %2")
                          .arg(value)
                          .arg(QLatin1String(manager.AddHotKey(value) ? "yes" : "no")));
            } else if (line == QLatin1String("clear")) {
                manager.ClearHotKeys();
                print(QStringLiteral("cleared"));
            } else {
                print(QStringLiteral("unknown ") + line);
            }
        }
    });
    QTimer::singleShot(0, [] { print(QStringLiteral("ready")); });
    return app.exec();
}
