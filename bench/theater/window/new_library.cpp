// The theater window, offscreen on a 1920 x 1080 screen, as a new user fills it: it starts with
// no library, a folder of 1,000 albums (10 songs each, every folder with a "folder.jpg" of its
// own colour) is added in the library manager and the manager closes; from that close, the
// time until the browser row shows the first covers in their folders' colours and until every
// album is in the shown list. Targets (two cores): the first row under 5 s, all albums under
// 10 s.
//   taskset -c 4,5 build/<dir>/bench/theater/window/bench_new_library
// The tree comes from bench/library/make_library_tree.py (python3 with mutagen, ffmpeg).
//
// The library manager is a modal dialog; its calls are made here as it makes them: "Add" puts
// the folder among the start directories and queues its scan, closing saves the start
// directories, and the window's close event starts the file manager again; the window then
// shows the whole library, its browser having no current album.
#include "bench/theater/window/support/window_bench.h"

#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "platform/vcl/prompt.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/temp_env.h"
#include "theater/views/album_browser.h"
#include "theater/window/frm_images/frm_images.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const bool kFullHd = zv::bench::UseFullHdOffscreenScreen();

constexpr int kAlbums = 1000;
constexpr int kWaitMs = 120000;

// The library tree of the library's benchmarks and tests, and a cover file in every album folder.
struct Tree {
    Tree()
    {
        root = zv::test::TempEnv::root() + QStringLiteral("/new-library");
        QElapsedTimer clock;
        clock.start();
        QProcess script;
        script.start(QStringLiteral("python3"),
                     {zv::test::sourcePath("bench/library/make_library_tree.py"), root,
                      QStringLiteral("--albums"), QString::number(kAlbums), QStringLiteral("--songs"),
                      QStringLiteral("10"), QStringLiteral("--jobs"), QStringLiteral("2")});
        if (!kFullHd || !script.waitForFinished(600000) || script.exitCode() != 0)
            return;
        int folders = 0;
        QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString folder = it.next();
            if (QDir(folder).entryList(QDir::Files).isEmpty())
                continue;
            QImage cover(300, 300, QImage::Format_RGB32);
            cover.fill(zv::bench::FolderColor(folder));
            if (!cover.save(folder + QStringLiteral("/folder.jpg"), "JPG", 95))
                return;
            ++folders;
        }
        makeMs = clock.elapsed();
        ready = folders == kAlbums;
    }
    QString root;
    qint64 makeMs = 0;
    bool ready = false;
};

void NewLibraryAfterTheLibraryManagerCloses(benchmark::State& state)
{
    static const Tree tree;
    if (!tree.ready) {
        state.SkipWithError("the library tree could not be made");
        return;
    }
    state.counters["fixture_s"] = double(tree.makeMs) / 1000;
    vcl::ScriptedPrompt prompt;
    for (auto _ : state) {
        auto window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        // The whole screen, as the user would size the window.
        window->SetBounds(0, 0, 1920, 1080);
        window->Show();
        if (!zv::test::pumpUntil([&] { return window->FirstShowDone(); }, kWaitMs)
            || window->ShownAlbums().Members->Count() != 0) {
            state.SkipWithError("the window did not start empty");
            return;
        }
        TFrmImages& w = *window;
        TFileManager& files = *gFileManager;
        const int scansBefore = w.ScanMerge()->FinishedCount();
        const zv::bench::TProcessUsage before = zv::bench::TProcessUsage::Now();
        QElapsedTimer clock;
        clock.start();
        // The library manager: "Add" of the folder, then its close.
        files.AddStartDirectory(tree.root);
        files.QueueFolderScan(tree.root, true);
        files.SaveStartDirectories(*gSettings);
        // The window's close event, then the whole library shown.
        files.Start(*gSettings);
        w.ShowAllLibraryAlbums();
        double firstRow = -1;
        double allListed = -1;
        const bool done = zv::test::pumpUntil(
            [&] {
                const double now = double(clock.nsecsElapsed()) / 1e9;
                if (firstRow < 0 && zv::bench::RowShowsFolderColors(w))
                    firstRow = now;
                if (allListed < 0 && w.ShownAlbums().Members->Count() == kAlbums)
                    allListed = now;
                return firstRow >= 0 && allListed >= 0;
            },
            kWaitMs);
        const bool scanned
            = zv::test::pumpUntil([&] { return w.ScanMerge()->FinishedCount() > scansBefore; }, kWaitMs);
        state.SetIterationTime(allListed);
        state.counters["first_row_s"] = firstRow;
        state.counters["all_listed_s"] = allListed;
        state.counters["scan_done_s"] = double(clock.nsecsElapsed()) / 1e9;
        state.counters["cpu_s"] = (zv::bench::TProcessUsage::Now().CpuMs - before.CpuMs) / 1000;
        state.counters["albums_shown"] = w.ShownAlbums().Members->Count();
        state.counters["client_width"] = w.ClientWidth();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
        if (!done || !scanned) {
            state.SkipWithError("the albums never all showed");
            return;
        }
    }
}
BENCHMARK(NewLibraryAfterTheLibraryManagerCloses)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace
