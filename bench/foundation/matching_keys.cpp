// Matching-key throughput: keys per second over 100,000 generated artist names.
#include "foundation/text/matching_keys.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Both benchmarks time key making over the same list of names, which this function generates
// before their loops start. Each name is one to five words drawn from the table and joined by
// single blanks. The generator has a fixed seed and its raw output is reduced with %, without a
// library distribution, so the names are the same in each run. One pass of a timed loop covers the
// full list, which makes the item count passes times 100,000.
std::vector<QString> artistNames()
{
    static const char* const words[]
        = {"The",   "Silver",  "Lanterns", "Björk",     "Café",       "Orchestra", "feat.",
           "Quiet", "Hour",    "and",      "Motörhead", "Sigur",      "Rós",       "DJ",
           "Múm",   "(Live)",  "Ensemble", "Los",       "Niños",      "Théâtre",   "of",
           "Glass", "Various", "Artists",  "-",         "Remastered", "Señor",     "Coconut"};
    std::mt19937 random(42);
    std::vector<QString> names;
    names.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
        QString name;
        const int count = 1 + static_cast<int>(random() % 5);
        for (int w = 0; w < count; ++w) {
            if (w > 0)
                name += QLatin1Char(' ');
            name += QString::fromUtf8(words[random() % std::size(words)]);
        }
        names.push_back(name);
    }
    return names;
}

void BM_MakeArtistKey(benchmark::State& state)
{
    const std::vector<QString> names = artistNames();
    // Arg(0) gives false and Arg(1) gives true, so the two registered runs differ in this flag
    // alone.
    const bool keepBlanks = state.range(0) != 0;
    for (auto _ : state) {
        for (const QString& name : names)
            benchmark::DoNotOptimize(MakeArtistKey(name, keepBlanks, 30));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}
BENCHMARK(BM_MakeArtistKey)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MakeAlbumKey(benchmark::State& state)
{
    const std::vector<QString> names = artistNames();
    for (auto _ : state) {
        for (const QString& name : names)
            benchmark::DoNotOptimize(MakeAlbumKey(name, true, 30, true, false, true));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}
BENCHMARK(BM_MakeAlbumKey)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
