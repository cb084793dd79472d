// A history tab file read against the library: 200 album keys looked up among 10,000 albums,
// once by walking the list (every album's key made again) and once through the key index the
// list builds first. Run: bench_album_keys (Release build, -DZV_BUILD_BENCH=ON).
#include "library/model/album.h"
#include "library/model/album_list.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <memory>
#include <vector>

namespace {

constexpr int kAlbums = 10000;
constexpr int kLookups = 200;

struct Library {
    Library()
    {
        for (int a = 0; a < kAlbums; ++a) {
            auto album = std::make_unique<TAlbum>(QStringLiteral("/music/%1/album %2").arg(a % 1000).arg(a));
            album->Artist = QStringLiteral("Artist number %1").arg(a % 1000);
            album->Title = QStringLiteral("Album title %1").arg(a);
            list.Append(album.get());
            albums.push_back(std::move(album));
        }
        // The keys of a history: spread over the list, the newest entries first.
        for (int i = 0; i < kLookups; ++i)
            keys.push_back(albums[size_t((i * 7919) % kAlbums)]->GetKey());
    }
    ~Library() { list.Clear(); }

    std::vector<std::unique_ptr<TAlbum>> albums;
    TAlbumList list;
    std::vector<QString> keys;
};

void LookUpByWalking(benchmark::State& state)
{
    Library library;
    for (auto _ : state)
        for (const QString& key : library.keys)
            benchmark::DoNotOptimize(library.list.FindByKey(key));
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(LookUpByWalking)->Unit(benchmark::kMillisecond);

void LookUpThroughTheIndex(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto library = std::make_unique<Library>();
        state.ResumeTiming();
        // The index is built once per read of the file, as the history tabs do.
        library->list.BuildKeyIndex();
        for (const QString& key : library->keys)
            benchmark::DoNotOptimize(library->list.FindByKey(key));
        state.PauseTiming();
        library.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(LookUpThroughTheIndex)->Unit(benchmark::kMillisecond);

}  // namespace
