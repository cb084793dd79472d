// zv-hotkey-probe: one X client with a hotkey manager on the display of DISPLAY, driven through
// its standard input, one command a line:
//   "add VALUE"  answers "added VALUE yes" or "added VALUE no"
//   "clear"      releases every registration and answers "cleared"
// Every press of a registered combination prints "pressed VALUE INDEX". It prints "ready" once
// its event loop runs and ends when its input closes.
#include "platform/vcl/hot_key_manager.h"
#include "tests/support/probe_commands.h"

#include <QGuiApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    vcl::THotKeyManager manager;
    manager.OnHotKeyPressed = [](int hotKey, int index) {
        zv::test::ProbeSay(QStringLiteral("pressed %1 %2").arg(hotKey).arg(index));
    };
    zv::test::ProbeCommands commands([&manager](const QString& line) {
        if (line.startsWith(QLatin1String("add "))) {
            const int value = line.mid(4).toInt();
            zv::test::ProbeSay(QStringLiteral("added %1 %2")
                                   .arg(value)
                                   .arg(QLatin1String(manager.AddHotKey(value) ? "yes" : "no")));
        } else if (line == QLatin1String("clear")) {
            manager.ClearHotKeys();
            zv::test::ProbeSay(QStringLiteral("cleared"));
        } else {
            zv::test::ProbeSay(QStringLiteral("unknown ") + line);
        }
    });
    QTimer::singleShot(0, [] { zv::test::ProbeSay(QStringLiteral("ready")); });
    return app.exec();
}
