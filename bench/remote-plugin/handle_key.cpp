// A remote's key press to the theater: the time from the plug-in's HandleKey (0, 37, 1; "Play")
// until the theater's stand-in (zv-winpeer serving "Zorvane - Theater") has recorded the
// "Zorvane-Message" code 5 it posts, read from the stand-in's output. The counters give the
// median and the 90th percentile in microseconds; the target is a median under 1 ms.

#include "platform/win/registered_messages.h"
#include "tests/platform/win/winpeer_process.h"
#include "tests/support/build_paths.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <dlfcn.h>

namespace {

using HandleKeyFn = int (*)(int, unsigned short, unsigned short);

void BM_HandleKeyToReceipt(benchmark::State& state)
{
    zv::test::Peer theater;
    if (!theater.start(QStringLiteral("TfrmImages"), QStringLiteral("Zorvane - Theater"))) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    void* plugin
        = ::dlopen(zv::test::programPath("ZorvaneATIRM").toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    const auto handleKey = plugin ? reinterpret_cast<HandleKeyFn>(::dlsym(plugin, "HandleKey")) : nullptr;
    if (!handleKey) {
        state.SkipWithError("the plug-in did not load");
        return;
    }
    const QByteArray receipt
        = "msg " + QByteArray::number(win::RegisterWindowMessage(QStringLiteral("Zorvane-Message"))) + " 5 ";
    std::vector<double> micros;
    for (auto _ : state) {
        theater.output.clear();
        QElapsedTimer took;
        took.start();
        handleKey(0, 37, 1);
        while (!theater.output.contains(receipt)) {
            theater.process.waitForReadyRead(1000);
            theater.output += theater.process.readAllStandardOutput();
        }
        const double seconds = double(took.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    ::dlclose(plugin);
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p90_us"] = micros[micros.size() * 9 / 10];
}

}  // namespace

BENCHMARK(BM_HandleKeyToReceipt)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);
