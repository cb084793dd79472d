// The song notification's hold on the real clock: 80 steps of its 50 ms timer should take 4.0 s
// (within 5 %), also while every processor is busy. Reports the hold's wall time per run; the
// counter "load_threads" says how many spinning threads ran beside it.

#include "foundation/process/environment.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/timer.h"
#include "platform/win/messages.h"
#include "tray/tray_form.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Runs the event loop until the notification's state satisfies `done`.
template <typename Done>
void serveUntil(const TfrmZorvaneTray& tray, Done done)
{
    while (!done(tray.Notification()))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void BM_NotificationHold(benchmark::State& state)
{
    InitEnvironment(true, {QCoreApplication::applicationFilePath()});
    std::atomic<bool> stop {false};
    std::vector<std::thread> load;
    for (int i = 0; i < state.range(0); ++i)
        load.emplace_back([&stop] {
            volatile unsigned long spin = 0;
            while (!stop.load(std::memory_order_relaxed))
                spin = spin + 1;
        });
    {
        TfrmZorvaneTray tray;
        tray.mnNotifyFadeIn->Click();
        for (auto _ : state) {
            win::SendMessage(tray.Handle(), gWmMessage, 3, 0);
            // The hold's 80 steps follow the step that ends the fade in at full opacity.
            serveUntil(tray, [](const tray::TNotificationState& n) { return n.Tag >= 2 && n.Alpha >= 250; });
            QElapsedTimer hold;
            hold.start();
            serveUntil(tray, [](const tray::TNotificationState& n) { return n.Tag >= 82; });
            const double seconds = double(hold.nsecsElapsed()) / 1e9;
            state.SetIterationTime(seconds);
            serveUntil(tray, [](const tray::TNotificationState& n) { return n.Tag == 0; });
        }
    }
    stop = true;
    for (std::thread& t : load)
        t.join();
    state.counters["load_threads"] = double(state.range(0));
    FreeGlobals();
}

}  // namespace

BENCHMARK(BM_NotificationHold)
    ->Arg(0)
    ->Arg(int(std::thread::hardware_concurrency()))
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
