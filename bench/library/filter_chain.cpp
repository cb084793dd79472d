// Iterating 100,000 songs (10,000 albums of 10) through a chain of three filters: a rating
// filter, an excluded-albums set and an excluded-songs set, with and without a memoising head.
#include "library/filters/filter_cache.h"
#include "library/filters/rating_filter.h"
#include "library/filters/set_filters.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"


#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// One static Library holds the songs and the filter chain, and walk() counts the songs an iterator
// yields for a given head filter. The first benchmark starts at the rating filter, the second puts
// a TFilterCache in front of the same chain. The filters are linked by address, so the library has
// to stay in place while they are in use.
constexpr int kAlbums = 10000;
constexpr int kSongsPerAlbum = 10;

struct Library {
    Library()
    {
        for (int a = 0; a < kAlbums; ++a) {
            auto album = std::make_unique<TAlbum>(QStringLiteral("/m/%1").arg(a));
            for (int s = 0; s < kSongsPerAlbum; ++s) {
                auto* song = new TSong(album.get());
                // Ratings run from -2 to 3: album 4, song 3 gives 7 % 6 - 2 = -1.
                song->Rating = (a + s) % 6 - 2;
                album->AddSong(song);
                all.AddSong(song, false, false);
                // Songs are excluded one by one in 1,429 albums, and below whole albums are
                // excluded, 2,000 of them with 20,000 songs. The two sets overlap where the album
                // number divides by 35.
                if (s == 3 && a % 7 == 0)
                    excludedSongs.Add(song);
            }
            if (a % 5 == 0)
                excludedAlbums.Add(album.get());
            albums.push_back(std::move(album));
        }
        rating.AppendFilter(&excludedAlbums);
        rating.AppendFilter(&excludedSongs);
    }

    // Declared first and so destroyed last, after the list and the filters that were given
    // pointers to these albums and their songs.
    std::vector<std::unique_ptr<TAlbum>> albums;
    TSongList all;
    TFilterRating rating {0, 3, -1, 3, false, true};
    TFilterSelectedAlbums excludedAlbums {true, true};
    TFilterInExcludeSongs excludedSongs {true, true};
};

Library& library()
{
    static Library instance;
    return instance;
}

int walk(TFilter* head)
{
    TSongListIterator songs(&library().all, head);
    songs.First();
    int accepted = 0;
    while (songs.CurrentSong()) {
        ++accepted;
        songs.NextSong(1);
    }
    return accepted;
}

void BM_ThreeFilters(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(walk(&library().rating));
    state.SetItemsProcessed(state.iterations() * kAlbums * kSongsPerAlbum);
    state.counters["accepted"] = walk(&library().rating);
}
BENCHMARK(BM_ThreeFilters)->Unit(benchmark::kMillisecond);

void BM_ThreeFiltersBehindACache(benchmark::State& state)
{
    TFilterCache cache;
    cache.AppendFilter(&library().rating);
    // An untimed walk comes first, so the timed ones meet a cache that has already seen each song.
    walk(&cache);
    for (auto _ : state)
        benchmark::DoNotOptimize(walk(&cache));
    state.SetItemsProcessed(state.iterations() * kAlbums * kSongsPerAlbum);
    // The rating filter outlives this local cache, so the two are unlinked before the cache is
    // destroyed.
    cache.RemoveFilter(&library().rating);
}
BENCHMARK(BM_ThreeFiltersBehindACache)->Unit(benchmark::kMillisecond);

}  // namespace
