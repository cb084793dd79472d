// The main of benchmarks that run the theater's windows: the offscreen widgets application of
// bench_main_widgets.cpp with the theater's environment (folders, settings, log, language) set up
// in its fresh temporary folders, on the heap the main program starts with.
#include "foundation/process/start_heap.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    ReserveStartHeap();
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    // A benchmark may have chosen the offscreen platform with options of its own (its screen).
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zv::test::TempEnv::setUp();
    int result = 1;
    {
        QApplication app(argc, argv);
        if (zv::test::InitTheaterEnvironment()) {
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            result = 0;
        }
    }
    zv::test::TempEnv::tearDown();
    return result;
}
