// Resize throughput of each stretch filter: a 1,000 x 1,000 picture to 300 x 300 (shrinking, the
// common case for covers) and 300 x 300 to 600 x 600 (enlarging).
#include "drawing/resampler.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

// Builds an opaque test picture once per run, outside the timed loop, and scales it with the
// filter passed as the benchmark's argument, so each filter is reported on its own.
QImage pattern(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            line[x] = 0xFF000000u | quint32((x * 3) & 0xFF) << 16 | quint32((y * 5) & 0xFF) << 8
                | quint32((x ^ y) & 0xFF);
        }
    }
    return image;
}

void resize(benchmark::State& state, int from, int to)
{
    const QImage source = pattern(from);
    // The argument is the enum's number; DenseRange steps by one from sfNearest to sfMitchell, so
    // the filters must stay consecutive.
    const auto filter = TStretchFilter(state.range(0));
    for (auto _ : state) {
        const QImage result = ResampleImage(source, QRectF(source.rect()), to, to, filter);
        benchmark::DoNotOptimize(result.constBits());
    }
    state.SetItemsProcessed(state.iterations());
    // Counts output pixels, not source pixels: 1,000 iterations to 300 x 300 are 90 Mpixel, which
    // kIsRate divides by the measured time.
    state.counters["Mpixel/s"]
        = benchmark::Counter(double(to) * to * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void BM_Shrink1000To300(benchmark::State& state)
{
    resize(state, 1000, 300);
}
BENCHMARK(BM_Shrink1000To300)->DenseRange(sfNearest, sfMitchell)->Unit(benchmark::kMillisecond);

void BM_Enlarge300To600(benchmark::State& state)
{
    resize(state, 300, 600);
}
BENCHMARK(BM_Enlarge300To600)->DenseRange(sfNearest, sfMitchell)->Unit(benchmark::kMillisecond);

}  // namespace
