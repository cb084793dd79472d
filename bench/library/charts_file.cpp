// Loading and saving "Charts.mpc" of 1,000,000 plays (about 70 MB).
#include "library/files/chart_manager.h"
#include "library/files/day_time.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Both benchmarks work on the same generated plays, made by fill(). Saving fills one chart manager
// before the loop and writes it over and over to a file of its own; loading reads the file that
// savedFile() writes once, on its first call. Both files lie in a static temporary folder that is
// removed when the program ends.
constexpr int kPlays = 1000000;
constexpr int kAlbums = 10000;

const QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString chartsFile()
{
    return folder().filePath(QStringLiteral("Charts.mpc"));
}

// The charts of kPlays plays spread over the albums and the last 60 days, saved once.
void fill(TChartManager& charts)
{
    const double now = LocalNowDays();
    for (int i = 0; i < kPlays; ++i) {
        auto entry = std::make_unique<TChartInfo>();
        // Play 12,345 belongs to album 2345 by "Artist 234", with "Song title 9" as track 10.
        const int album = i % kAlbums;
        entry->Artist = QStringLiteral("Artist %1").arg(album / 10);
        entry->Album = QStringLiteral("Album number %1").arg(album);
        entry->Title = QStringLiteral("Song title %1").arg(i % 12);
        entry->Track = i % 12 + 1;
        entry->Length = 240;
        entry->Seconds = 31 + i % 200;
        // The conversion to double keeps fractions of a day: play 500,000 lies 30 days back, and
        // the plays run from newest to oldest.
        entry->Date = now - double(i) * 60 / kPlays;
        charts.Plays.Add(std::move(entry));
    }
}

const QString& savedFile()
{
    static const QString name = [] {
        TChartManager charts;
        fill(charts);
        charts.SaveToFile(chartsFile());
        return chartsFile();
    }();
    return name;
}

void BM_ChartsSave(benchmark::State& state)
{
    TChartManager charts;
    fill(charts);
    for (auto _ : state)
        benchmark::DoNotOptimize(charts.SaveToFile(folder().filePath(QStringLiteral("Saved.mpc"))));
    state.SetItemsProcessed(state.iterations() * kPlays);
}
BENCHMARK(BM_ChartsSave)->Unit(benchmark::kMillisecond);

void BM_ChartsLoad(benchmark::State& state)
{
    const QString name = savedFile();
    for (auto _ : state) {
        TChartManager charts;
        benchmark::DoNotOptimize(charts.LoadFromFile(name));
        state.PauseTiming();
        // Emptied while the clock is stopped; otherwise the destructor would free the plays at the
        // end of the pass, after timing has resumed.
        charts.Plays.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPlays);
}
BENCHMARK(BM_ChartsLoad)->Unit(benchmark::kMillisecond);

}  // namespace
