// Building the chart albums from 1,000,000 plays of a library of 10,000 albums: the plays come
// an album's songs at a time, as people listen, so the matching of a play to its albums runs
// once for each change of album.
#include "library/files/chart_manager.h"
#include "library/files/day_time.h"
#include "library/model/album.h"
#include "library/model/album_list.h"


#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kPlays = 1000000;
constexpr int kAlbums = 10000;
constexpr int kSongsInARow = 12;

QString albumTitle(int album)
{
    return QStringLiteral("Album number %1").arg(album);
}

QString artistName(int album)
{
    return QStringLiteral("Artist %1").arg(album / 10);
}

void BM_BuildChartAlbums(benchmark::State& state)
{
    std::vector<std::unique_ptr<TAlbum>> albums;
    TAlbumList library;
    for (int i = 0; i < kAlbums; ++i) {
        albums.push_back(std::make_unique<TAlbum>());
        albums.back()->Title = albumTitle(i);
        albums.back()->Artist = artistName(i);
        albums.back()->UpdateMatchKeys();
        library.Append(albums.back().get());
    }
    TChartManager charts;
    const double now = LocalNowDays();
    charts.Now = [now] { return now; };
    for (int i = 0; i < kPlays; ++i) {
        // Albums in a scrambled order, each for a row of its songs.
        const int album = int((i / kSongsInARow) * 7919LL % kAlbums);
        auto entry = std::make_unique<TChartInfo>();
        entry->Artist = artistName(album);
        entry->Album = albumTitle(album);
        entry->Title = QStringLiteral("Song title %1").arg(i % kSongsInARow);
        entry->Track = i % kSongsInARow + 1;
        entry->Length = 240;
        entry->Seconds = 31 + i % 200;
        entry->Date = now - 60 + double(i) * 60 / kPlays;
        charts.Plays.Add(std::move(entry));
    }
    for (auto _ : state) {
        charts.RebuildNeeded = true;
        charts.ChartAlbums->Clear();
        charts.BuildChartAlbums(library);
        benchmark::DoNotOptimize(charts.ChartAlbums->Count());
    }
    state.counters["chart_albums"] = charts.ChartAlbums->Count();
    state.SetItemsProcessed(state.iterations() * kPlays);
}
BENCHMARK(BM_BuildChartAlbums)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
