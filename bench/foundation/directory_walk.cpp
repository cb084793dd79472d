// Directory walk throughput: files per second over a generated tree of 50,000 files
// (500 album folders of 100 files under 50 artist folders).
#include "foundation/files/file_finder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Walks one shared tree in two ways: collecting the paths that match these masks, and counting
// progress callbacks without keeping a list. The tree is made on the first call to tree(), ahead
// of the timed loops, and stays on disk until the program exits. Both rates rest on what the
// walker reports, not on the expected 50,000.
const QString kMusic = QStringLiteral("*.mp3\\*.wma\\*.ogg\\*.flac\\*.aac\\*.m4a\\*.wav\\");

const QString& tree()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        for (int artist = 0; artist < 50; ++artist) {
            for (int album = 0; album < 10; ++album) {
                const QString folder
                    = dir.path() + QStringLiteral("/Artist %1/Album %2").arg(artist).arg(album);
                QDir().mkpath(folder);
                for (int track = 0; track < 100; ++track) {
                    // Opened for writing and closed at once, which leaves an empty file; numbers
                    // are padded to two digits, as in "07 Track.mp3".
                    QFile f(folder + QStringLiteral("/%1 Track.mp3").arg(track, 2, 10, QLatin1Char('0')));
                    f.open(QIODevice::WriteOnly);
                }
            }
        }
        made = true;
    }
    static const QString root = dir.path();
    return root;
}

void BM_ListPathsInTree(benchmark::State& state)
{
    const QString& root = tree();
    std::int64_t files = 0;
    for (auto _ : state) {
        // A new list for each pass, reserved at full size so that regrowth does not blur the
        // walk's cost.
        std::vector<TFilePath> list;
        list.reserve(50000);
        files += TFileFinderW::ListPathsInTree(root, kMusic, &list, 0, true, 0, false, 10, 0);
    }
    state.SetItemsProcessed(files);
}
BENCHMARK(BM_ListPathsInTree)->Unit(benchmark::kMillisecond);

void BM_ScannerStyleWalk(benchmark::State& state)
{
    // The folder scanner's way: a match-all walk that only reads its progress callback.
    const QString& root = tree();
    std::int64_t entries = 0;
    TFindCallbacks callbacks;
    callbacks.progress = [&entries](const QString&, const TWin32FindDataW&, void*) {
        ++entries;
        return false;
    };
    for (auto _ : state)
        TFileFinderW::CountFiles(root, QStringLiteral("*"), 0, 0, 10, false, callbacks);
    // Already the sum over all iterations, so it is not multiplied by their count.
    state.SetItemsProcessed(entries);
}
BENCHMARK(BM_ScannerStyleWalk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
