// The studio window from its making to its first frame: made, shown and served until the window
// has painted (offscreen), in this process, so that the window's own share of the start-up can
// be counted apart from the program's. The first iteration pays Qt's one-time costs (fonts,
// style) as a program's start does; the median shows the window's own work.
//
// Instructions to the first frame, the figure that is steady on a loaded machine:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*firstFrame*'
//       bench_first_frame --benchmark_filter=BM_StudioFirstFrame   (one command line)
// (the "Collected" line; callgrind_annotate lists where they went).
//
// Counter: first_frame_ms of the first iteration.

#include "foundation/system/settings_store.h"
#include "platform/vcl/clock/fake_clock.h"
#include "studio/window/studio_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Sees the first paint of the window or any control in it.
class TPaintWatch final : public QObject {
public:
    explicit TPaintWatch(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~TPaintWatch() override { qApp->removeEventFilter(this); }
    bool Painted() const { return painted_; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (!painted_ && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(object);
            painted_ = widget && (widget == window_ || window_->isAncestorOf(widget));
        }
        return false;
    }

private:
    QWidget* window_;
    bool painted_ = false;
};

// Makes the window and serves events until it has painted; the window is handed back so that
// its freeing is not counted.
__attribute__((noinline)) std::unique_ptr<TfZorvane> firstFrame(TkxIniFile& settings)
{
    auto window = std::make_unique<TfZorvane>(settings, QStringList());
    TPaintWatch watch(window->Widget());
    window->Show();
    while (!watch.Painted())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return window;
}

void BM_StudioFirstFrame(benchmark::State& state)
{
    // The window's timers stand still: its delayed start-up, which could otherwise fire before
    // a slow first paint (under callgrind) and switch on the button pictures for every later
    // window of the process, is no part of the first frame.
    vcl::FakeClock clock;
    TkxIniFile settings(gRegistryRoot + QStringLiteral("\\BenchFirstFrame"));
    double firstMs = -1;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<TfZorvane> window = firstFrame(settings);
        if (firstMs < 0)
            firstMs = double(timer.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["first_frame_ms"] = firstMs;
}
BENCHMARK(BM_StudioFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
