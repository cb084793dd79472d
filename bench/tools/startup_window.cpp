// Wall time from starting a program to its main window being shown: the studio ("Zorvane"
// with no argument, found shown among the published windows of the user's programs, looked up
// each time the folder they are published in changes) against a plain Qt program with one
// window (which says when its window is shown), both timed in the same run, on Qt's offscreen
// platform, in a home and runtime folder of the run's own (the first studio start makes its
// settings, the later ones find them). The studio is killed after each start. The ratio of the
// two is the figure that matters: the machine's load moves both alike. Each start also reports
// how many shared objects the program has loaded when its window shows ("shared_objects"), and
// at the end those the studio has that the one-window program has not. Also the time a start
// against a broken installation takes to end.

#include "bench/support/program_start.h"
#include "platform/win/runtime_folder.h"
#include "platform/win/window.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// What each program had loaded at its last first frame; the studio's own are listed at the end.
QSet<QByteArray> gOneWindowObjects;
QSet<QByteArray> gStudioObjects;

bool studioShown()
{
    bool shown = false;
    win::EnumWindows(
        [&](win::HWND hwnd, win::LPARAM) {
            shown = shown
                || (win::GetClassName(hwnd) == QLatin1String("TfZorvane") && win::IsWindowVisible(hwnd));
            return !shown;
        },
        0);
    return shown;
}

// A watch on the folder the windows are published in; -1 when it cannot be had.
int watchPublishedWindows()
{
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch >= 0
        && ::inotify_add_watch(watch, QFile::encodeName(win::RuntimeFolder()).constData(),
                               IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE)
            < 0) {
        ::close(watch);
        return -1;
    }
    return watch;
}

// Starts the studio and answers the seconds until its main window is published as shown, or -1
// when it never is (within 30 s, or the program ended). The lookup runs each time a file of the
// folder the windows are published in is written or renamed (and every 50 ms besides), not in
// a loop: a loop would take its share of the cores the studio starts on, which the one-window
// program's pipe does not. The shared objects it has then go to gStudioObjects; it is killed.
double startStudio(int watch)
{
    QProcess studio;
    QElapsedTimer timer;
    timer.start();
    studio.start(QStringLiteral(ZV_ZORVANE), {});
    while (!studioShown() && timer.elapsed() < 30000 && studio.state() != QProcess::NotRunning) {
        pollfd changes {watch, POLLIN, 0};
        if (::poll(&changes, 1, 50) > 0) {
            alignas(inotify_event) char events[4096];
            while (::read(watch, events, sizeof events) > 0) {
            }
        }
    }
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    const bool shown = studioShown();
    if (shown)
        gStudioObjects = zv::bench::SharedObjects(studio.processId());
    studio.kill();
    studio.waitForFinished(10000);
    return shown ? seconds : -1;
}

// Starts the one-window program and answers the seconds until it says its window is shown, or
// -1 when it never does. The shared objects it has then go to gOneWindowObjects; it is killed.
double startOneWindow()
{
    QProcess program;
    QElapsedTimer timer;
    timer.start();
    program.start(QStringLiteral(ZV_ONE_WINDOW), {});
    bool shown = false;
    while (!shown && program.waitForReadyRead(30000))
        shown = program.readAllStandardOutput().contains("shown");
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    if (shown)
        gOneWindowObjects = zv::bench::SharedObjects(program.processId());
    program.kill();
    program.waitForFinished(10000);
    return shown ? seconds : -1;
}

void BM_StudioToMainWindow(benchmark::State& state)
{
    const int watch = watchPublishedWindows();
    if (watch < 0) {
        state.SkipWithError("the folder of the published windows cannot be watched");
        return;
    }
    for (auto _ : state) {
        const double seconds = startStudio(watch);
        if (seconds < 0) {
            state.SkipWithError("the studio's main window was never shown");
            break;
        }
        state.SetIterationTime(seconds);
        state.counters["shared_objects"] = double(gStudioObjects.size());
    }
    ::close(watch);
}

void BM_OneWindowQtProgram(benchmark::State& state)
{
    for (auto _ : state) {
        const double seconds = startOneWindow();
        if (seconds < 0) {
            state.SkipWithError("the one-window program never said its window was shown");
            break;
        }
        state.SetIterationTime(seconds);
        state.counters["shared_objects"] = double(gOneWindowObjects.size());
    }
}

// The studio against the one-window program start by start: each iteration starts both, in
// turn which goes first, so that a change of the machine's load between the two benchmarks above
// cannot move their ratio. Its time is the studio's; "ratio" is the median of the iterations'
// ratios, "one_window_ms" and "studio_ms" the two medians.
void BM_StudioAgainstOneWindow(benchmark::State& state)
{
    const int watch = watchPublishedWindows();
    if (watch < 0) {
        state.SkipWithError("the folder of the published windows cannot be watched");
        return;
    }
    std::vector<double> studio, oneWindow, ratios;
    for (auto _ : state) {
        const bool studioFirst = studio.size() % 2 == 0;
        const double first = studioFirst ? startStudio(watch) : startOneWindow();
        const double second = studioFirst ? startOneWindow() : startStudio(watch);
        const double studioSeconds = studioFirst ? first : second;
        const double oneWindowSeconds = studioFirst ? second : first;
        if (studioSeconds < 0 || oneWindowSeconds < 0) {
            state.SkipWithError("a program's main window was never shown");
            break;
        }
        state.SetIterationTime(studioSeconds);
        studio.push_back(studioSeconds);
        oneWindow.push_back(oneWindowSeconds);
        ratios.push_back(studioSeconds / oneWindowSeconds);
    }
    ::close(watch);
    state.counters["ratio"] = zv::bench::Median(ratios);
    state.counters["studio_ms"] = zv::bench::Median(studio) * 1e3;
    state.counters["one_window_ms"] = zv::bench::Median(oneWindow) * 1e3;
}

// A start against a broken installation (no machine values: the data folder is an empty one of
// its own) until the program has ended, as it must within a second; argument 0 starts the
// theater, 1 the studio, 2 the mini player.
void BM_BrokenInstallationToExit(benchmark::State& state)
{
    const QStringList arguments[] = {{QStringLiteral("/Theater")}, {}, {QStringLiteral("/MiniPlayer")}};
    const QTemporaryDir emptyData;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), emptyData.path());
    for (auto _ : state) {
        QProcess start;
        start.setProcessEnvironment(environment);
        QElapsedTimer timer;
        timer.start();
        start.start(QStringLiteral(ZV_ZORVANE), arguments[static_cast<std::size_t>(state.range(0))]);
        const bool ended = start.waitForFinished(30000);
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        if (!ended || start.exitStatus() != QProcess::NormalExit || start.exitCode() != 3) {
            state.SkipWithError("the start did not end with the broken installation's status 3");
            start.kill();
            start.waitForFinished(10000);
            break;
        }
        state.SetIterationTime(seconds);
    }
}

}  // namespace

BENCHMARK(BM_BrokenInstallationToExit)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_OneWindowQtProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StudioToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StudioAgainstOneWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

int main(int argc, char** argv)
{
    const QTemporaryDir root;
    zv::bench::UseOwnFolders(root.path(), "offscreen");
    QCoreApplication app(argc, argv);
    if (!zv::bench::Install(ZV_QUILLRATE)) {
        std::fprintf(stderr, "the installation could not be made\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The objects the studio loads before its first frame that a one-window program does not.
    if (!gOneWindowObjects.isEmpty() && !gStudioObjects.isEmpty()) {
        QList<QByteArray> own = (gStudioObjects - gOneWindowObjects).values();
        std::sort(own.begin(), own.end());
        std::fprintf(stderr, "loaded by the studio alone before its first frame (%d):\n", int(own.size()));
        for (const QByteArray& object : own)
            std::fprintf(stderr, "  %s\n", object.constData());
    }
    return 0;
}
