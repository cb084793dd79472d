// The batch cover and lyrics update: files written per second by a run of the window over 100
// songs (four albums of 25, MP3 and WMA files of three seconds in turn, each album with a
// "folder.jpg" and stored lyrics for every song), from "Start" to the last report. Each
// iteration starts from the untouched files (put back outside the timing), so every file gets
// its picture and lyrics for the first time.
#include "library/model/album.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "online/lyrics/lyrics_store.h"
#include "platform/vcl/list_controls.h"
#include "platform/vcl/std_controls.h"
#include "tags/facade/mp3_tag.h"
#include "theater/dialogs/batch_processing.h"

#include "bench/theater/dialogs/quiet_services.h"
#include "tests/support/event_pump.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"
#include "tests/support/tones.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr int kAlbums = 4;
constexpr int kSongsPerAlbum = 25;

// The albums on disk; answers the pairs (pristine copy, library file).
std::vector<std::pair<QString, QString>> makeAlbums(const QString& music)
{
    const QString mp3 = zv::test::ffmpegTone(QStringLiteral("bench.mp3"), 3, {});
    const QString wma = zv::test::ffmpegTone(QStringLiteral("bench.wma"), 3,
                                             {QStringLiteral("-c:a"), QStringLiteral("wmav2")});
    QImage cover(300, 300, QImage::Format_RGB32);
    cover.fill(QColor(0x22, 0x55, 0x88));
    std::vector<std::pair<QString, QString>> files;
    for (int a = 0; a < kAlbums; ++a) {
        const QString folder = music + QStringLiteral("/Artist %1/Album %1").arg(a);
        QDir().mkpath(folder);
        cover.save(folder + QStringLiteral("/folder.jpg"), "JPG");
        for (int s = 0; s < kSongsPerAlbum; ++s) {
            const QString& source = s % 2 == 0 ? mp3 : wma;
            const QString name = QStringLiteral("/%1 Song.%2")
                                     .arg(s + 1, 2, 10, QLatin1Char('0'))
                                     .arg(s % 2 == 0 ? QStringLiteral("mp3") : QStringLiteral("wma"));
            QFile::copy(source, folder + name);
            files.emplace_back(source, folder + name);
        }
    }
    return files;
}

void filesPerSecond(benchmark::State& state)
{
    const QString music = zv::test::TempEnv::root() + QStringLiteral("/music");
    const auto files = makeAlbums(music);
    zv::test::LibraryHost host;
    host.Scan({music});
    gLyricsStore = std::make_unique<TLyrics>(true);
    for (TAlbum* album : host.Albums()) {
        for (int i = 0; i < album->Songs->Count(); ++i)
            gLyricsStore->SetLyrics(*album->Songs->GetSong(i)->Tag,
                                    QStringLiteral("A line of the song\r\nand another one"));
    }
    QuietServices services;
    TfBatchProcessing window(nullptr, services);
    window.btnAddAll->Click();
    if (window.RowCount() != int(files.size())) {
        state.SkipWithError("the library did not take every file");
        return;
    }
    int failed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& [pristine, file] : files) {
            QFile::remove(file);
            QFile::copy(pristine, file);
        }
        state.ResumeTiming();
        window.btnStart->Click();
        zv::test::pumpUntil([&] { return !window.Busy(); }, 600000);
        for (int i = 0; i < window.lvBatchID->ItemCount(); ++i)
            failed += window.lvBatchID->SubItems(i).value(0) == QLatin1String("saved") ? 0 : 1;
    }
    if (failed > 0)
        state.SkipWithError("a file was not written");
    state.SetItemsProcessed(state.iterations() * int64_t(files.size()));
    state.counters["files/s"]
        = benchmark::Counter(double(state.iterations() * files.size()), benchmark::Counter::kIsRate);
    gLyricsStore.reset();
}
BENCHMARK(filesPerSecond)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
