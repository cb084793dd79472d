// The main of benchmarks that paint windows and controls: an offscreen widgets application at the
// fixed 96 dots per inch the drawing code assumes, in fresh temporary folders, so that nothing a
// benchmark stores reaches the user's own settings or library.
#include "tests/support/temp_env.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    zv::test::TempEnv::setUp();
    {
        QApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    zv::test::TempEnv::tearDown();
    return 0;
}
