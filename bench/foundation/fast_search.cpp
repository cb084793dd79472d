// The fast substring search against QString::indexOf / lastIndexOf on a 10 MB text (5 million
// UTF-16 units of words), for a pattern near the end and for an absent one.
#include "foundation/text/fast_search.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <random>

namespace {

// Compares the project's forward and backward searches with Qt's on one shared text, built on
// first use. For the forward pair the benchmark argument picks the pattern: 0 is present, 1 is
// absent.
constexpr qsizetype kUnits = 5 * 1024 * 1024;  // 10 MB of UTF-16

const QString& Text()
{
    static const QString text = [] {
        // The fixed seed gives the same text in every run.
        std::mt19937 random(7);
        static const char* const kWords[] = {"the ",   "lyrics ", "album ", "artist ", "<div class=\"x\">",
                                             "</div>", "track ",  "cover ", "night ",  "river "};
        QString t;
        t.reserve(kUnits + 64);
        // Leaves room for the needle: the longest word has 15 units, so the text ends at most 50
        // short of kUnits, and the 18-unit needle still fits. Spaces then fill it to exactly
        // kUnits.
        while (t.size() < kUnits - 64)
            t += QString::fromLatin1(kWords[random() % 10]);
        t += QStringLiteral("<span id=\"needle\">");
        while (t.size() < kUnits)
            t += u' ';
        return t;
    }();
    return text;
}

const QString kPresent = QStringLiteral("<span id=\"needle\">");
// Shares its first ten units and its length with the present pattern, so the needle's place is a
// partial match.
const QString kAbsent = QStringLiteral("<span id=\"absent\">");

void BM_FindStringFrom(benchmark::State& state)
{
    const QString& pattern = state.range(0) ? kAbsent : kPresent;
    for (auto _ : state)
        benchmark::DoNotOptimize(FindStringFrom(Text(), pattern, 1));
    // Two bytes per unit over the whole text; this also holds closely for the present pattern,
    // which starts within the last 64 units.
    state.SetBytesProcessed(state.iterations() * kUnits * 2);
    state.SetLabel(state.range(0) ? "absent" : "near the end");
}
BENCHMARK(BM_FindStringFrom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_QStringIndexOf(benchmark::State& state)
{
    const QString& pattern = state.range(0) ? kAbsent : kPresent;
    for (auto _ : state)
        benchmark::DoNotOptimize(Text().indexOf(pattern));
    state.SetBytesProcessed(state.iterations() * kUnits * 2);
    state.SetLabel(state.range(0) ? "absent" : "near the end");
}
BENCHMARK(BM_QStringIndexOf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FindBackward(benchmark::State& state)
{
    // Only the absent pattern makes a backward search cross the whole text; the present one lies a
    // few dozen units from its start.
    const QString& pattern = kAbsent;
    for (auto _ : state)
        benchmark::DoNotOptimize(FindBackward(Text(), pattern));
    state.SetBytesProcessed(state.iterations() * kUnits * 2);
    state.SetLabel("absent");
}
BENCHMARK(BM_FindBackward)->Unit(benchmark::kMillisecond);

void BM_QStringLastIndexOf(benchmark::State& state)
{
    const QString& pattern = kAbsent;
    for (auto _ : state)
        benchmark::DoNotOptimize(Text().lastIndexOf(pattern));
    state.SetBytesProcessed(state.iterations() * kUnits * 2);
    state.SetLabel("absent");
}
BENCHMARK(BM_QStringLastIndexOf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
