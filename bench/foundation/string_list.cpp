// TXStringList with 100,000 names: sorted insert (names arriving in random order) and lookup,
// with the list's default locale-aware comparison and with the ASCII comparison.
#include "foundation/text/string_list.h"
#include "foundation/text/string_maps.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <random>

namespace {

// Names() generates one shared list of names, and both benchmarks feed it to a sorted
// TXStringList. The argument 0 or 1 picks the comparison through UseCompare, which has to come
// before the filling because it empties the list. The insert benchmark builds a new list in each
// timed pass, while the lookup benchmark fills one list beforehand and times the searches alone.
constexpr int kNames = 100000;

const QStringList& Names()
{
    static const QStringList names = [] {
        std::mt19937 random(42);
        static const char* const kWords[]
            = {"Blue", "Night",  "River", "Echo",  "Stone", "Velvet", "Sun",  "Glass",
               "Iron", "Silver", "Ghost", "Paper", "Fire",  "Ocean",  "Wild", "Quiet"};
        QStringList list;
        list.reserve(kNames);
        for (int i = 0; i < kNames; ++i) {
            // The running index at the end keeps the names distinct even when the words and the
            // random number repeat, so no insert meets a duplicate.
            list.append(QStringLiteral("%1 %2 - %3 %4")
                            .arg(QString::fromLatin1(kWords[random() % 16]),
                                 QString::fromLatin1(kWords[random() % 16]))
                            .arg(random() % 100000)
                            .arg(i));
        }
        return list;
    }();
    return names;
}

void UseCompare(TXStringList& list, bool ascii)
{
    if (!ascii)
        return;
    // The compare function is taken over by a sort of at least two items.
    list.Add(QStringLiteral("b"));
    list.Add(QStringLiteral("a"));
    list.Sort(&CompareTextProc);
    // The two helper items must not be counted or searched later; the ASCII runs rely on the
    // comparison outlasting this call.
    list.Clear();
}

void BM_SortedInsert(benchmark::State& state)
{
    const QStringList& names = Names();
    for (auto _ : state) {
        TXStringList list;
        UseCompare(list, state.range(0) == 1);
        // Sorting is switched on while the list is empty, so the cost of keeping the order falls
        // on each Add.
        list.SetSorted(true);
        for (const QString& name : names)
            list.Add(name);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetItemsProcessed(state.iterations() * kNames);
    state.SetLabel(state.range(0) == 1 ? "ascii compare" : "locale compare");
}
BENCHMARK(BM_SortedInsert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SortedLookup(benchmark::State& state)
{
    const QStringList& names = Names();
    TXStringList list;
    UseCompare(list, state.range(0) == 1);
    list.SetSorted(true);
    for (const QString& name : names)
        list.Add(name);
    for (auto _ : state) {
        int found = 0;
        // Each name searched for was added above, so a full set of hits brings found to kNames.
        for (const QString& name : names)
            found += list.IndexOf(name) >= 0 ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kNames);
    state.SetLabel(state.range(0) == 1 ? "ascii compare" : "locale compare");
}
BENCHMARK(BM_SortedLookup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
