// The folder scanner over a generated library (bench/library/make_library_tree.py, 10,000
// albums of 10 files for 100,000 files), with the page cache warm (read the tree once first):
//   ZV_LIBRARY_TREE=<tree> taskset -c 2 build/<dir>/bench/library/bench_folder_scan
// BM_ScanTree runs the whole scan (walk, tags, songs, analysis, results merged on the window
// thread); BM_ReadTagsOnly reads the same files' tags and nothing else, so the difference is
// the scanner's own work (the listing of the tree included); BM_ReadTagsOfType splits the tag
// reading by type. Counters: files, files per second of wall time, and the process's CPU
// seconds per run with files per CPU second (the fair figure on a machine shared with others).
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

#include <sys/resource.h>

#include <memory>
#include <vector>

namespace {

QString tree()
{
    return qEnvironmentVariable("ZV_LIBRARY_TREE");
}

// The CPU seconds of every thread of the process: on a shared machine the wall time of a run
// pinned to one core also holds the time other programs took that core.
double processCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void setCpuCounters(benchmark::State& state, double cpuSeconds, double files)
{
    state.counters["process_cpu_s"] = cpuSeconds / double(state.iterations());
    state.counters["files_per_cpu_s"] = files * double(state.iterations()) / cpuSeconds;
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
    double cpuSeconds = 0;
    for (auto _ : state) {
        auto manager = std::make_unique<TFileManager>(window);
        TScanResultMerge scanMerge(*manager, library);
        merge = &scanMerge;
        const double cpuBefore = processCpuSeconds();
        manager->ScanFolder(tree(), true);
        // Blocks between results: the timed overload of processEvents returns at once when
        // nothing is pending, and its spinning would take the one core from the scan thread.
        while (scanMerge.FinishedCount() < 1)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        merge = nullptr;
        cpuSeconds += processCpuSeconds() - cpuBefore;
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
    setCpuCounters(state, cpuSeconds, double(songs));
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
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        for (const TFilePath& file : files) {
            std::unique_ptr<TMP3Tag> tag(ReadTagFromFile(file.GetFullPath(), true, file.CreationTime,
                                                         int64_t(file.Size), file.LastWriteTime));
            benchmark::DoNotOptimize(tag.get());
        }
    }
    setCpuCounters(state, processCpuSeconds() - cpuBefore, double(files.size()));
    state.counters["files"] = double(files.size());
    state.counters["files_per_s"]
        = benchmark::Counter(double(files.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadTagsOnly)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The tag reading of one type at a time (argument: the index in mp3, ogg, wma, flac, aac, m4a,
// wav), to see which types the scan's time goes to.
void BM_ReadTagsOfType(benchmark::State& state)
{
    static const char* const kTypes[] = {"mp3", "ogg", "wma", "flac", "aac", "m4a", "wav"};
    if (tree().isEmpty()) {
        state.SkipWithError("set ZV_LIBRARY_TREE");
        return;
    }
    const char* type = kTypes[state.range(0)];
    std::vector<TFilePath> files;
    TFileFinderW::ListPathsInTree(tree(), QStringLiteral("*.") + QLatin1String(type), &files, 0, true, 0,
                                  false, 30, 0);
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        for (const TFilePath& file : files) {
            std::unique_ptr<TMP3Tag> tag(ReadTagFromFile(file.GetFullPath(), true, file.CreationTime,
                                                         int64_t(file.Size), file.LastWriteTime));
            benchmark::DoNotOptimize(tag.get());
        }
    }
    setCpuCounters(state, processCpuSeconds() - cpuBefore, double(files.size()));
    state.SetLabel(type);
    state.counters["files"] = double(files.size());
    state.counters["us_per_file"] = benchmark::Counter(
        double(files.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadTagsOfType)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
