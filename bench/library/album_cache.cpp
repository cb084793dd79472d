// The album cache with a library of 100,000 songs (10,000 albums of 10): loading and saving
// "MusicDB.mpc", and the memory a loaded song takes (counter bytes_per_song, from the heap in
// use before and after a load outside the timed ones). Beside the load, a SQLite read of the
// same fields of the same songs into plain structures, as a yardstick.
#include "bench/library/support/large_library.h"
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
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

// The benchmarks share one temporary folder and the global library list. The first call of
// cacheFile() sets up the library model, writes the cache file and empties the list again; the
// SQLite file is made in the same folder on first need. Loading goes into a local list, whereas
// saving takes its songs from the global one. Whoever fills the global list also empties it, so
// the next user starts from nothing.
constexpr int kAlbums = 10000;
constexpr int kSongsPerAlbum = 10;

void fillLibrary(TAlbumList& library)
{
    FillLargeLibrary(library, QStringLiteral("/music"), kAlbums, kSongsPerAlbum, 97);
}

struct CacheFile {
    CacheFile()
    {
        // This has to run before the first use of gLibraryCompilation. The other users of that
        // global call cacheFile() first and so depend on this line.
        InitLibraryModel();
        path = dir.filePath(QStringLiteral("MusicDB.mpc"));
        // Save is given a path but no list, so the songs have to be in the global library before
        // it is called.
        fillLibrary(*gLibraryCompilation->Members);
        TAlbumDiskCache cache(true);
        cache.SetModified(true);
        cache.Save(path);
        gLibraryCompilation->Members->ClearAndFreeAll(true);
    }
    // The folder is deleted along with this object. As cacheFile() keeps the object in a static,
    // the files last until the program ends.
    QTemporaryDir dir;
    QString path;
};

const CacheFile& cacheFile()
{
    static const CacheFile file;
    return file;
}

// The heap a loaded library holds, per song: measured once, apart from the timed loads.
double bytesPerSong(const QString& path)
{
    TAlbumList library;
    TAlbumDiskCache cache(true);
    // Read after the list and the cache object exist, so their empty state is not charged to the
    // songs. The second reading comes before the clearing, while the loaded albums are still held.
    const size_t before = mallinfo2().uordblks;
    cache.Load(&library, path);
    const size_t after = mallinfo2().uordblks;
    library.ClearAndFreeAll(true);
    // The growth is spread over 100,000 songs: 80,000,000 more bytes in use would give 800 per
    // song.
    return double(after - before) / (kAlbums * kSongsPerAlbum);
}

void BM_LoadCache(benchmark::State& state)
{
    const QString& path = cacheFile().path;
    // This does a complete load of its own, so it stays ahead of the timed loop.
    state.counters["bytes_per_song"] = bytesPerSong(path);
    TAlbumList library;
    for (auto _ : state) {
        TAlbumDiskCache cache(true);
        cache.Load(&library, path);
        state.PauseTiming();
        if (cache.Count != kAlbums)
            state.SkipWithError("not every album loaded");
        // The albums are freed while the clock is stopped, and the next pass again loads into an
        // empty list.
        library.ClearAndFreeAll(true);
        state.ResumeTiming();
    }
    state.counters["songs"] = kAlbums * kSongsPerAlbum;
}
BENCHMARK(BM_LoadCache)->Unit(benchmark::kMillisecond)->Iterations(5);

// The yardstick: the same fields of the same songs read from SQLite into plain structures.
struct PlainSong {
    std::string folder, fileName, title, artist, album, genre;
    int track = 0, year = 0;
    uint32_t duration = 0, fileSize = 0, bitrate = 0;
    int64_t created = 0, written = 0;
};

QString sqliteFile()
{
    static const QString path = [] {
        // cacheFile() must come before the filling below: on its first call it fills and clears
        // the same global list, which would take away the songs meant for the table.
        const QString file = cacheFile().dir.filePath(QStringLiteral("songs.sqlite"));
        sqlite3* db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        // BEGIN opens one transaction around the inserts. Without it SQLite would commit each of
        // the 100,000 rows separately.
        sqlite3_exec(
            db,
            "CREATE TABLE songs(folder TEXT, name TEXT, track INT, title TEXT, duration INT, genre TEXT,"
            " created INT, written INT, artist TEXT, album TEXT, year INT, size INT, bitrate INT);"
            "BEGIN;",
            nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO songs VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
        fillLibrary(*gLibraryCompilation->Members);
        const TAlbumList& albums = *gLibraryCompilation->Members;
        for (int a = 0; a < albums.Count(); ++a) {
            const TAlbum* album = albums.GetAlbum(a);
            for (int s = 0; s < album->Songs->Count(); ++s) {
                const TMP3Tag& tag = *album->Songs->GetSong(s)->Tag;
                const auto text = [&](int column, const QString& value) {
                    const QByteArray bytes = value.toUtf8();
                    // SQLITE_TRANSIENT makes SQLite copy the text at once. The bytes die when the
                    // lambda returns, before sqlite3_step reads the value.
                    sqlite3_bind_text(insert, column, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                };
                text(1, album->Folder);
                text(2, tag.FileName());
                sqlite3_bind_int(insert, 3, tag.TrackNumber);
                text(4, tag.Title());
                sqlite3_bind_int64(insert, 5, tag.Duration);
                text(6, album->Genre);
                sqlite3_bind_int64(insert, 7, int64_t(tag.CreationTime));
                sqlite3_bind_int64(insert, 8, int64_t(tag.LastWriteTime));
                text(9, tag.Artist());
                text(10, tag.Album());
                sqlite3_bind_int(insert, 11, album->Year);
                sqlite3_bind_int64(insert, 12, tag.FileSize);
                sqlite3_bind_int64(insert, 13, tag.Bitrate);
                sqlite3_step(insert);
                // A statement that has been stepped must be reset before new values can be bound.
                // Old bindings survive the reset, but all 13 are overwritten for the next song.
                sqlite3_reset(insert);
            }
        }
        gLibraryCompilation->Members->ClearAndFreeAll(true);
        // The statement is finalized before the close, since sqlite3_close refuses a connection
        // with open statements, and the commit precedes the close because an open transaction
        // would be rolled back.
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return file;
    }();
    return path;
}

void BM_LoadSqliteRows(benchmark::State& state)
{
    // Fetched ahead of the loop, so that making the database is not timed. Opening, preparing and
    // closing it are part of each pass.
    const QByteArray file = sqliteFile().toUtf8();
    std::vector<PlainSong> songs;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* select = nullptr;
        // The star returns the columns in the order of CREATE TABLE. Reads count from 0 and binds
        // from 1, so the track is bound as 3 and read as 2; a change to the table must be followed
        // in both places.
        sqlite3_prepare_v2(db, "SELECT * FROM songs", -1, &select, nullptr);
        const auto text = [&](int column) {
            // The pointer from SQLite is valid only until the next step, so the text is copied
            // into a string of its own.
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, column)),
                               size_t(sqlite3_column_bytes(select, column)));
        };
        while (sqlite3_step(select) == SQLITE_ROW) {
            PlainSong song;
            song.folder = text(0);
            song.fileName = text(1);
            song.track = sqlite3_column_int(select, 2);
            song.title = text(3);
            // Read as 64 bits and then narrowed: a value such as 3,000,000,000 fits uint32_t but
            // not the int of sqlite3_column_int.
            song.duration = uint32_t(sqlite3_column_int64(select, 4));
            song.genre = text(5);
            song.created = sqlite3_column_int64(select, 6);
            song.written = sqlite3_column_int64(select, 7);
            song.artist = text(8);
            song.album = text(9);
            song.year = sqlite3_column_int(select, 10);
            song.fileSize = uint32_t(sqlite3_column_int64(select, 11));
            song.bitrate = uint32_t(sqlite3_column_int64(select, 12));
            songs.push_back(std::move(song));
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
        state.PauseTiming();
        if (songs.size() != size_t(kAlbums * kSongsPerAlbum))
            state.SkipWithError("not every song read");
        songs.clear();
        // clear() keeps the capacity. Asking for it to be released makes the next pass pay for
        // growing the vector again.
        songs.shrink_to_fit();
        state.ResumeTiming();
    }
    state.counters["songs"] = kAlbums * kSongsPerAlbum;
}
BENCHMARK(BM_LoadSqliteRows)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveCache(benchmark::State& state)
{
    // The path is taken before the library is filled, because a first call of cacheFile() would
    // empty the global list again. The suffix keeps the file that the load benchmark reads from
    // being overwritten.
    const QString path = cacheFile().path + QStringLiteral(".saved");
    fillLibrary(*gLibraryCompilation->Members);
    TAlbumDiskCache cache(true);
    for (auto _ : state) {
        // Marked again on each pass, so that no save depends on the state the previous one left
        // behind.
        cache.SetModified(true);
        if (!cache.Save(path))
            state.SkipWithError("not saved");
    }
    gLibraryCompilation->Members->ClearAndFreeAll(true);
    state.counters["songs"] = kAlbums * kSongsPerAlbum;
}
BENCHMARK(BM_SaveCache)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
