// Merging a rescan into the library (TAlbumList::MergeRescan) at 10,000 and 100,000 albums of
// 10 songs: the rescan holds every album again, most of them unchanged, some retitled, some
// moved to another folder, some with new songs; a few albums are gone and a few are new. Only
// the merge is timed; the counter album_log2_per_s (n log2 n / time) stays flat when the
// merge grows no faster than n log n.
//
// Two kinds of rescan: in the first (shared:0) every song of the rescan holds texts of its own;
// in the second (shared:1) the unchanged songs are copies of the library's records, as the
// scanner hands them on for files whose listing shows them unchanged (the copies share the
// library's texts), and only the albums that changed on disk were read anew.
//
// The rescan is made on a thread of its own, as the scanner makes it, so its blocks come from
// that thread's heap. The merge frees the rescanned albums and hands the songs it drops to a
// thread that frees them (waited for outside the timing); the allocator gathers freed small
// blocks at the next request for a large one in the same heap, so the window thread's share of
// that work is timed apart right after the merge (counter gather_ms).
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_disposal.h"
#include "library/model/song_list.h"
#include "tags/facade/mp3_tag.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

constexpr int kSongsPerAlbum = 10;

enum class Kind { Same, Retitled, Moved, NewSongs };

TAlbum* makeAlbum(int a, Kind kind)
{
    QString folder = QStringLiteral("/music/Artist %1/Album %2").arg(a % 997).arg(a);
    if (kind == Kind::Moved)
        folder += QStringLiteral(" (moved)");
    auto* album = new TAlbum(folder);
    album->Artist = QStringLiteral("Artist %1").arg(a % 997);
    album->Title = QStringLiteral("Album %1 of %2").arg(a).arg(album->Artist);
    if (kind == Kind::Retitled)
        album->Title += QStringLiteral(" (Remastered)");
    album->Year = 1960 + a % 60;
    for (int t = 1; t <= kSongsPerAlbum; ++t) {
        auto tag = std::make_unique<TMP3Tag>();
        tag->SetFolderAndName(
            folder,
            QStringLiteral("%1 - Song %2 of album %3.mp3").arg(t, 2, 10, QLatin1Char('0')).arg(t).arg(a));
        tag->SetTitle(QStringLiteral("Song %1").arg(t));
        tag->SetArtist(album->Artist);
        tag->SetAlbum(album->Title);
        tag->SetTrackNumber(t);
        tag->Duration = 180 + t;
        tag->FileSize = 4000000 + t;
        if (kind == Kind::NewSongs)
            tag->LastWriteTime = 1;
        album->AddSong(new TSong(album, std::move(tag)));
    }
    return album;
}

// Of 100 albums: 2 gone and 2 new, 3 retitled, 3 moved, 3 with rewritten songs, the rest the same.
void fillLibrary(int albums, TAlbumList& library)
{
    for (int a = 0; a < albums; ++a)
        library.Append(makeAlbum(a, Kind::Same));
}

// The album as the scanner makes it from the records of unchanged files: a folder text of its
// own from the walk, the records copied (sharing their texts), title and artist from them.
TAlbum* copyAlbum(const TAlbum& known)
{
    auto* album = new TAlbum(QString(known.Folder.constData(), known.Folder.size()));
    for (int s = 0; s < known.Songs->Count(); ++s) {
        std::unique_ptr<TMP3Tag> copy(known.Songs->GetSong(s)->Tag->CopyTo(nullptr));
        copy->Valid = true;
        copy->Owner = nullptr;
        album->AddSong(new TSong(album, std::move(copy)));
    }
    const TMP3Tag& first = *album->Songs->GetSong(0)->Tag;
    album->Artist = first.Artist();
    album->Title = first.Album();
    album->Year = known.Year;
    return album;
}

void fillRescan(int albums, const TAlbumList& library, bool shareTexts, TAlbumList& rescan)
{
    for (int a = 0; a < albums; ++a) {
        const int r = a % 100;
        if (r < 2)
            continue;
        const Kind kind = r < 5 ? Kind::Retitled : r < 8 ? Kind::Moved : r < 11 ? Kind::NewSongs : Kind::Same;
        rescan.Append(shareTexts && kind == Kind::Same ? copyAlbum(*library.GetAlbum(a))
                                                       : makeAlbum(a, kind));
    }
    for (int n = 0; n < albums / 50; ++n)
        rescan.Append(makeAlbum(albums + n, Kind::Same));
}

void BM_MergeRescan(benchmark::State& state)
{
    InitLibraryModel();
    const int albums = int(state.range(0));
    const bool shareTexts = state.range(1) != 0;
    int64_t removedCount = 0;
    double gatherSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TAlbumList library;
        TAlbumList rescan;
        fillLibrary(albums, library);
        // A running program's library has had its match keys made before any merge: by the
        // ratings and charts loads at start and by every earlier merge.
        library.BuildTitleIndex();
        library.ClearTitleIndex();
        // The program's rescan is read on the scan thread: its blocks come from that thread's
        // heap, so what the merge frees of it is gathered there, not on the window thread.
        std::thread scanThread([&] { fillRescan(albums, library, shareTexts, rescan); });
        scanThread.join();
        std::unique_ptr<TAlbumList> added;
        TAlbumList removed, changed, unchanged;
        state.ResumeTiming();
        library.MergeRescan(rescan, added, removed, changed, unchanged, false);
        state.PauseTiming();
        // The dropped songs are freed on a thread of their own; that work is not the merge's,
        // and must not share the processor with the next one.
        WaitForSongDisposal();
        const auto gatherStart = std::chrono::steady_clock::now();
        // Above the small-block sizes, below the size the allocator maps on its own.
        void* block = std::malloc(64 * 1024);
        benchmark::DoNotOptimize(block);
        std::free(block);
        gatherSeconds
            += std::chrono::duration<double>(std::chrono::steady_clock::now() - gatherStart).count();
        removedCount = removed.Count();
        if (added->Count() != albums / 50 || changed.Count() + unchanged.Count() != albums - removedCount)
            state.SkipWithError("the merge lost albums");
        library.Clear();
        for (TAlbumList* out : {added.get(), &removed, &changed, &unchanged})
            out->ClearAndFreeAll(true);
        state.ResumeTiming();
    }
    state.counters["albums"] = albums;
    state.counters["removed"] = double(removedCount);
    state.counters["gather_ms"] = 1000 * gatherSeconds / double(state.iterations());
    state.counters["album_log2_per_s"] = benchmark::Counter(double(albums) * std::log2(double(albums)),
                                                            benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MergeRescan)
    ->ArgNames({"albums", "shared"})
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
