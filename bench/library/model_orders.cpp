// The model's own work on a library of 100,000 songs in 10,000 albums: the album analysis of
// every album (what the scanner adds to tag reading), the library's song order across albums and
// the default album order. Run: bench_model_orders (Release build, -DZV_BUILD_BENCH=ON).
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_orders.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/model/song_orders.h"
#include "tags/facade/mp3_tag.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kAlbums = 10000;
constexpr int kSongsPerAlbum = 10;

// 10,000 albums of 10 songs; one album in ten is a compilation of various artists, one in
// twenty a folder of several albums. Artist names repeat (1,000 artists), so the similarity
// tests meet both equal and similar names.
std::vector<std::unique_ptr<TAlbum>> makeLibrary()
{
    std::mt19937 random(42);
    std::vector<std::unique_ptr<TAlbum>> albums;
    albums.reserve(kAlbums);
    for (int a = 0; a < kAlbums; ++a) {
        auto album = std::make_unique<TAlbum>(QStringLiteral("/music/%1/album %2").arg(a % 1000).arg(a));
        for (int s = 0; s < kSongsPerAlbum; ++s) {
            auto tag = std::make_unique<TMP3Tag>();
            const bool various = a % 10 == 0;
            const bool several = a % 20 == 5;
            tag->SetArtist(QStringLiteral("Artist number %1").arg(various ? random() % 1000 : a % 1000));
            tag->SetAlbum(QStringLiteral("Album title %1").arg(several ? a * 100 + s % 4 : a));
            tag->SetTitle(QStringLiteral("Song %1 of album %2").arg(s).arg(a));
            tag->SetYear(QString::number(1960 + a % 60));
            tag->SetTrackNumber(s + 1);
            tag->SetFilePath(album->Folder + QStringLiteral("/%1.mp3").arg(s));
            tag->Duration = 200;
            album->Songs->Add(new TSong(album.get(), std::move(tag)));
        }
        albums.push_back(std::move(album));
    }
    return albums;
}

void AnalyseLibrary(benchmark::State& state)
{
    auto albums = makeLibrary();
    for (auto _ : state) {
        for (auto& album : albums)
            benchmark::DoNotOptimize(AnalyseAlbum(*album));
    }
    state.SetItemsProcessed(state.iterations() * kAlbums * kSongsPerAlbum);
}
BENCHMARK(AnalyseLibrary)->Unit(benchmark::kMillisecond);

void SortLibrarySongs(benchmark::State& state)
{
    auto albums = makeLibrary();
    for (auto& album : albums)
        AnalyseAlbum(*album);
    TSongList songs;
    songs.Compare = kCompilationSongCompare;
    for (auto _ : state) {
        state.PauseTiming();
        songs.Clear();
        for (auto it = albums.rbegin(); it != albums.rend(); ++it) {
            for (int s = 0; s < (*it)->Songs->Count(); ++s)
                songs.Add((*it)->Songs->GetSong(s));
        }
        state.ResumeTiming();
        songs.Sort();
    }
    songs.Clear();
    state.SetItemsProcessed(state.iterations() * kAlbums * kSongsPerAlbum);
}
BENCHMARK(SortLibrarySongs)->Unit(benchmark::kMillisecond);

void SortAlbumsByDefaultOrder(benchmark::State& state)
{
    auto albums = makeLibrary();
    for (auto& album : albums)
        AnalyseAlbum(*album);
    TAlbumList list;
    for (auto _ : state) {
        state.PauseTiming();
        list.Clear();
        for (auto it = albums.rbegin(); it != albums.rend(); ++it)
            list.Append(it->get());
        state.ResumeTiming();
        list.Sort(false);
    }
    list.Clear();
    state.SetItemsProcessed(state.iterations() * kAlbums);
}
BENCHMARK(SortAlbumsByDefaultOrder)->Unit(benchmark::kMillisecond);

}  // namespace
