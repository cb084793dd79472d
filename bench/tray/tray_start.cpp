// The tray's start to its icon in the tray host: ZorvaneTray started on an X server of its own
// with trayer running, until its window is embedded in trayer's panel (the server's window
// tree, read with xwininfo every few milliseconds, so a sample may be late by one reading).
// The target is under 0.5 s. The counter "cpu_ms" is the processor time the tray had used by
// then (user and system, from /proc), which tells a loaded machine from a slow start. Each start
// is ended by "TerminateZorvane" before the next.
// Argument 0 runs without a session bus, argument 1 with a private one, as a desktop session
// has. Without a bus, Qt's first look for a bus's tray host launches dbus-launch on every start
// (the bus address then comes from the X server), which the tray waits for.

#include "foundation/process/instance_lookup.h"
#include "platform/win/messages.h"
#include "platform/win/registered_messages.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/test_bus.h"
#include "tests/support/xvfb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <unistd.h>

namespace {

using zv::test::pumpUntil;
using zv::test::XWindow;

// The processor time the process has used, in milliseconds.
double cpuMillis(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return double(fields.value(11).toLongLong() + fields.value(12).toLongLong()) * 1000.0
        / double(sysconf(_SC_CLK_TCK));
}

bool iconEmbedded(const zv::test::Xvfb& server)
{
    const std::vector<XWindow> windows = server.windows();
    const auto panel = std::find_if(windows.begin(), windows.end(), [](const XWindow& w) {
        return w.cls == QLatin1String("trayer") && w.geometry.width() == 64;
    });
    return panel != windows.end() && std::any_of(windows.begin(), windows.end(), [&](const XWindow& w) {
               return w.cls == QLatin1String("ZorvaneTray") && panel->geometry.contains(w.geometry);
           });
}

void BM_TrayStartToIcon(benchmark::State& state)
{
    const zv::test::Xvfb server;
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    if (server.display().isEmpty() || trayer.isEmpty()) {
        state.SkipWithError("needs Xvfb and trayer");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // No tray host answers on this bus: the icon still goes to trayer.
    TTestSessionBus bus;
    if (state.range(0) == 1) {
        if (!bus.Start(env)) {
            state.SkipWithError(qPrintable(bus.Why()));
            return;
        }
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
    }
    QProcess host;
    host.setProcessEnvironment(env);
    host.start(trayer,
               {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"),
                QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("pixel"),
                QStringLiteral("--width"), QStringLiteral("64"), QStringLiteral("--heighttype"),
                QStringLiteral("pixel"), QStringLiteral("--height"), QStringLiteral("24")});
    pumpUntil([&] {
        const std::vector<XWindow> windows = server.windows();
        return std::any_of(windows.begin(), windows.end(),
                           [](const XWindow& w) { return w.cls == QLatin1String("trayer"); });
    });
    const win::UINT terminate = win::RegisterWindowMessage(QStringLiteral("TerminateZorvane"));
    std::vector<double> millis;
    std::vector<double> cpu;
    for (auto _ : state) {
        QProcess tray;
        tray.setProcessEnvironment(env);
        QElapsedTimer took;
        took.start();
        tray.start(zv::test::programPath("ZorvaneTray"), {});
        if (!pumpUntil([&] { return iconEmbedded(server); }, 30000)) {
            state.SkipWithError("the icon never showed");
            break;
        }
        const double seconds = double(took.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        millis.push_back(seconds * 1e3);
        cpu.push_back(cpuMillis(tray.processId()));
        win::HWND window = 0;
        pumpUntil([&] { return (window = FindTrayWindow()) != 0; });
        win::PostMessage(window, terminate, 0, 0);
        if (!pumpUntil([&] { return tray.state() == QProcess::NotRunning; }))
            tray.kill();
        tray.waitForFinished(5000);
    }
    host.kill();
    host.waitForFinished(5000);
    if (!millis.empty()) {
        std::sort(millis.begin(), millis.end());
        std::sort(cpu.begin(), cpu.end());
        state.counters["median_ms"] = millis[millis.size() / 2];
        state.counters["max_ms"] = millis.back();
        state.counters["cpu_ms"] = cpu[cpu.size() / 2];
    }
}

}  // namespace

BENCHMARK(BM_TrayStartToIcon)->Arg(0)->Arg(1)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
