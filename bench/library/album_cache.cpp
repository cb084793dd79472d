// The album cache with a library of 100,000 songs (10,000 albums of 10): loading and saving
// "MusicDB.mpc", and the memory a loaded song takes (counter bytes_per_song, from the heap in
// use before and after a load).
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/scan/album_disk_cache.h"
#include "tags/facade/mp3_tag.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

constexpr int kAlbums = 10000;
constexpr int kSongsPerAlbum = 10;

void fillLibrary(TAlbumList& library)
{
    for (int a = 0; a < kAlbums; ++a) {
        auto* album = new TAlbum(
            QStringLiteral("/music/Artist %1/Album %2 (%3)").arg(a % 97).arg(a).arg(1960 + a % 60));
        album->Artist = QStringLiteral("Artist %1").arg(a % 97);
        album->Title = QStringLiteral("Album %1").arg(a);
        album->Year = 1960 + a % 60;
        album->Genre = QStringLiteral("Rock");
        for (int t = 1; t <= kSongsPerAlbum; ++t) {
            auto tag = std::make_unique<TMP3Tag>();
            tag->SetFolderAndName(album->Folder,
                                  QStringLiteral("%1 - Title %1.mp3").arg(t, 2, 10, QLatin1Char('0')));
            tag->Title = QStringLiteral("Title %1").arg(t);
            tag->Artist = album->Artist;
            tag->Album = album->Title;
            tag->Year = QString::number(album->Year);
            tag->SetTrackNumber(t);
            tag->Duration = 180 + t;
            tag->FileSize = 4000000 + t;
            tag->SetBitrate(192);
            tag->CreationTime = 133000000000000000ull + a;
            tag->LastWriteTime = 133000000000000000ull + a;
            album->AddSong(new TSong(album, std::move(tag)));
        }
        library.Append(album);
    }
}

struct CacheFile {
    CacheFile()
    {
        InitLibraryModel();
        path = dir.filePath(QStringLiteral("MusicDB.mpc"));
        fillLibrary(*gLibraryCompilation->Members);
        TAlbumDiskCache cache(true);
        cache.SetModified(true);
        cache.Save(path);
        gLibraryCompilation->Members->ClearAndFreeAll(true);
    }
    QTemporaryDir dir;
    QString path;
};

const CacheFile& cacheFile()
{
    static const CacheFile file;
    return file;
}

void BM_LoadCache(benchmark::State& state)
{
    const QString& path = cacheFile().path;
    TAlbumList library;
    for (auto _ : state) {
        TAlbumDiskCache cache(true);
        const size_t before = mallinfo2().uordblks;
        cache.Load(&library, path);
        state.counters["bytes_per_song"] = double(mallinfo2().uordblks - before) / (kAlbums * kSongsPerAlbum);
        state.PauseTiming();
        if (cache.Count != kAlbums)
            state.SkipWithError("not every album loaded");
        library.ClearAndFreeAll(true);
        state.ResumeTiming();
    }
    state.counters["songs"] = kAlbums * kSongsPerAlbum;
}
BENCHMARK(BM_LoadCache)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveCache(benchmark::State& state)
{
    const QString path = cacheFile().path + QStringLiteral(".saved");
    fillLibrary(*gLibraryCompilation->Members);
    TAlbumDiskCache cache(true);
    for (auto _ : state) {
        cache.SetModified(true);
        if (!cache.Save(path))
            state.SkipWithError("not saved");
    }
    gLibraryCompilation->Members->ClearAndFreeAll(true);
    state.counters["songs"] = kAlbums * kSongsPerAlbum;
}
BENCHMARK(BM_SaveCache)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
