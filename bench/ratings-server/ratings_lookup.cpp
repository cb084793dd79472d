// GetRating lookups per second on a "Ratings.xml" of 50,000 songs, through the document and
// through the COM object as the main program calls it. Three layouts (the benchmark's
// argument): 500 artists with 10 albums of 10 songs; 10,000 artists with one album of 5
// songs; the same with non-ASCII names.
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

struct Layout {
    int artists, albums, songs;
    const char* artistName;  // %1 is the artist's number
};

const Layout kLayouts[] = {
    {500, 10, 10, "Artist number %1"},
    {10000, 1, 5, "Artist number %1"},
    {10000, 1, 5, "K\u00fcnstler Nummer %1"},
};

QString fileOf(int layout)
{
    return folder().filePath(QStringLiteral("Ratings%1.xml").arg(layout));
}

// The file of a layout, written once per run, and its songs in a shuffled lookup order.
const std::vector<Song>& songs(int layout)
{
    static std::vector<Song> all[std::size(kLayouts)];
    std::vector<Song>& list = all[layout];
    if (!list.empty())
        return list;
    const Layout& l = kLayouts[layout];
    RatingsDocument doc;
    doc.LoadFile(fileOf(layout));
    for (int a = 0; a < l.artists; ++a)
        for (int b = 0; b < l.albums; ++b)
            for (int s = 1; s <= l.songs; ++s) {
                Song song {QString::fromUtf8(l.artistName).arg(a), QStringLiteral("Album title %1").arg(b),
                           QStringLiteral("Song title %1").arg(s), s};
                doc.SetRating(song.artist, song.album, s, song.title, (a + b + s) % 5 - 1);
                list.push_back(song);
            }
    doc.SaveFile(QString());
    std::shuffle(list.begin(), list.end(), std::mt19937(42));
    return list;
}

void BM_DocumentGetRating(benchmark::State& state)
{
    const auto& list = songs(int(state.range(0)));
    RatingsDocument doc;
    doc.LoadFile(fileOf(int(state.range(0))));
    std::size_t i = 0;
    for (auto _ : state) {
        const Song& s = list[i++ % list.size()];
        int rating = 0;
        doc.GetRating(s.artist, s.album, s.track, s.title, &rating);
        benchmark::DoNotOptimize(rating);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DocumentGetRating)->DenseRange(0, 2);

void BM_ObjectGetRating(benchmark::State& state)
{
    const auto& list = songs(int(state.range(0)));
    std::vector<std::array<com::BSTR, 3>> names;
    for (const Song& s : list)
        names.push_back(
            {com::SysAllocQString(s.artist), com::SysAllocQString(s.album), com::SysAllocQString(s.title)});
    quillrate::IQuenbrixRatings* object = nullptr;
    quillrate::CreateQuenbrixRatings(nullptr, quillrate::IID_IQuenbrixRatings,
                                     reinterpret_cast<void**>(&object));
    com::BSTR file = com::SysAllocQString(fileOf(int(state.range(0))));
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
BENCHMARK(BM_ObjectGetRating)->DenseRange(0, 2);

}  // namespace

BENCHMARK_MAIN();
