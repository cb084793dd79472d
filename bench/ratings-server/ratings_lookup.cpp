// GetRating lookups per second on a "Ratings.xml" of 50,000 songs (500 artists with 10 albums
// of 10 songs), through the document and through the COM object as the main program calls it.
#include "ratings-server/quenbrix_ratings.h"
#include "ratings-server/ratings_document.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace {

struct Song {
    QString artist, album, title;
    int track;
};

const QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The file, written once per run, and the songs in a shuffled lookup order.
const std::vector<Song>& songs()
{
    static std::vector<Song> all = [] {
        std::vector<Song> list;
        RatingsDocument doc;
        doc.LoadFile(folder().filePath(QStringLiteral("Ratings.xml")));
        for (int a = 0; a < 500; ++a)
            for (int b = 0; b < 10; ++b)
                for (int s = 1; s <= 10; ++s) {
                    Song song {QStringLiteral("Artist number %1").arg(a),
                               QStringLiteral("Album title %1").arg(b),
                               QStringLiteral("Song title %1").arg(s), s};
                    doc.SetRating(song.artist, song.album, s, song.title, (a + b + s) % 5 - 1);
                    list.push_back(song);
                }
        doc.SaveFile(QString());
        std::shuffle(list.begin(), list.end(), std::mt19937(42));
        return list;
    }();
    return all;
}

void BM_DocumentGetRating(benchmark::State& state)
{
    const auto& list = songs();
    RatingsDocument doc;
    doc.LoadFile(folder().filePath(QStringLiteral("Ratings.xml")));
    std::size_t i = 0;
    for (auto _ : state) {
        const Song& s = list[i++ % list.size()];
        int rating = 0;
        doc.GetRating(s.artist, s.album, s.track, s.title, &rating);
        benchmark::DoNotOptimize(rating);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DocumentGetRating);

void BM_ObjectGetRating(benchmark::State& state)
{
    const auto& list = songs();
    std::vector<std::array<com::BSTR, 3>> names;
    for (const Song& s : list)
        names.push_back(
            {com::SysAllocQString(s.artist), com::SysAllocQString(s.album), com::SysAllocQString(s.title)});
    quillrate::IQuenbrixRatings* object = nullptr;
    quillrate::CreateQuenbrixRatings(nullptr, quillrate::IID_IQuenbrixRatings,
                                     reinterpret_cast<void**>(&object));
    com::BSTR file = com::SysAllocQString(folder().filePath(QStringLiteral("Ratings.xml")));
    object->Load(file);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ % list.size();
        std::int32_t rating = 0;
        object->GetRating(names[k][0], names[k][1], list[k].track, names[k][2], &rating);
        benchmark::DoNotOptimize(rating);
    }
    state.SetItemsProcessed(state.iterations());
    object->Release();
    com::SysFreeString(file);
    for (auto& n : names)
        for (com::BSTR b : n)
            com::SysFreeString(b);
}
BENCHMARK(BM_ObjectGetRating);

}  // namespace

BENCHMARK_MAIN();
