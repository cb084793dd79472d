// The folder scanner over a generated library (bench/library/make_library_tree.py, 10,000
// albums of 10 files for 100,000 files), with the page cache warm (read the tree once first):
//   ZV_LIBRARY_TREE=<tree> taskset -c 2 build/<dir>/bench/library/bench_folder_scan
// BM_ScanTree runs the whole scan (walk, tags, songs, analysis, results merged on the window
// thread); BM_ReadTagsOnly reads the same files' tags and nothing else, so the difference is
// the scanner's own work. Counters: files and files per second.
#include "foundation/files/file_finder.h"
#include "foundation/files/wide_paths.h"
#include "foundation/threads/list_thread.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/model_globals.h"
#include "library/model/song_list.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_info.h"
#include "library/scan/scan_result_merge.h"
#include "library/scan/theater_form_services.h"
#include "platform/win/window.h"
#include "tags/facade/mp3_tag.h"
#include "tags/facade/tag_reading.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

QString tree()
{
    return qEnvironmentVariable("ZV_LIBRARY_TREE");
}

class Library : public TTheaterFormServices {
public:
    void RefreshChangedAlbums(TAlbumList&, bool) override {}
    void ApplyLibraryChanges(TAlbumList& newAlbums, TAlbumList&, int) override
    {
        albums.AddAlbums(newAlbums, false, -1);
    }
    TAlbumList albums;
};

void BM_ScanTree(benchmark::State& state)
{
    if (tree().isEmpty()) {
        state.SkipWithError("set ZV_LIBRARY_TREE");
        return;
    }
    InitLibraryModel();
    Library library;
    TScanResultMerge* merge = nullptr;
    const win::HWND window = win::CreateWindow(
        QStringLiteral("BenchScan"), QString(),
        [&merge](win::HWND, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) -> win::LRESULT {
            if (msg == kResultMessage && merge)
                merge->Handle(unsigned(wParam), reinterpret_cast<TScanResult*>(lParam));
            return 0;
        });
    int64_t songs = 0;
    for (auto _ : state) {
        // The previous iteration's manager set the abort flag for good when it was freed.
        gScanAbort = false;
        auto manager = std::make_unique<TFileManager>(window);
        TScanResultMerge scanMerge(*manager, library);
        merge = &scanMerge;
        manager->ScanFolder(tree(), true);
        while (scanMerge.FinishedCount() < 1)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        merge = nullptr;
        state.PauseTiming();
        songs = 0;
        for (int i = 0; i < library.albums.Count(); ++i)
            songs += library.albums.GetAlbum(i)->Songs->Count();
        library.albums.ClearAndFreeAll(true);
        manager.reset();
        state.ResumeTiming();
    }
    win::DestroyWindow(window);
    state.counters["files"] = double(songs);
    state.counters["files_per_s"]
        = benchmark::Counter(double(songs), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ScanTree)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_ReadTagsOnly(benchmark::State& state)
{
    if (tree().isEmpty()) {
        state.SkipWithError("set ZV_LIBRARY_TREE");
        return;
    }
    std::vector<TFilePath> files;
    TFileFinderW::ListPathsInTree(tree(), gAudioPatterns, &files, 0, true, 0, false, 30, 0);
    for (auto _ : state) {
        for (const TFilePath& file : files) {
            std::unique_ptr<TMP3Tag> tag(ReadTagFromFile(file.GetFullPath(), true, file.CreationTime,
                                                         int64_t(file.Size), file.LastWriteTime));
            benchmark::DoNotOptimize(tag.get());
        }
    }
    state.counters["files"] = double(files.size());
    state.counters["files_per_s"]
        = benchmark::Counter(double(files.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadTagsOnly)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
