// The library manager over a library of 10,000 albums in 50 start folders (each folder of
// 200 album folders on disk, the albums in the library without songs): opening the dialog to
// its first paint, and one repaint of the folder tree's rows with a start folder expanded.
#include "foundation/gui/shell_tree.h"
#include "library/groups/multi_album_organizer.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/scan/file_manager.h"
#include "platform/vcl/prompt.h"
#include "theater/dialogs/folder_browser.h"

#include "bench/theater/dialogs/quiet_services.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int kStartFolders = 50;
constexpr int kAlbumsPerFolder = 200;

// The library: folders on disk, albums in the library, the start folders in the scanner.
QString makeLibrary()
{
    const QString root = zv::test::TempEnv::root() + QStringLiteral("/library");
    for (int f = 0; f < kStartFolders; ++f) {
        const QString start = root + QStringLiteral("/start%1").arg(f, 2, 10, QLatin1Char('0'));
        gFileManager->AddStartDirectory(start);
        for (int a = 0; a < kAlbumsPerFolder; ++a) {
            const QString folder = start + QStringLiteral("/album%1").arg(a, 3, 10, QLatin1Char('0'));
            QDir().mkpath(folder);
            gLibraryCompilation->Members->Append(new TAlbum(folder));
        }
    }
    return root;
}

void openToFirstPaint(benchmark::State& state)
{
    zv::test::LibraryHost host;
    const QString root = makeLibrary();
    QuietServices services;
    vcl::ScriptedPrompt prompt;
    for (auto _ : state) {
        TfrmFolderBrowser browser(nullptr, *gFileManager, *gMultiAlbumOrganizer, services);
        prompt.ModalAnswers.push_back([](vcl::TForm& form) {
            benchmark::DoNotOptimize(form.Widget()->grab());
            return vcl::mrOk;
        });
        browser.ManageFolders(root + QStringLiteral("/start00"), {});
    }
}
BENCHMARK(openToFirstPaint)->Unit(benchmark::kMillisecond);

void repaintTreeRows(benchmark::State& state)
{
    zv::test::LibraryHost host;
    const QString root = makeLibrary();
    QuietServices services;
    vcl::ScriptedPrompt prompt;
    TfrmFolderBrowser browser(nullptr, *gFileManager, *gMultiAlbumOrganizer, services);
    prompt.ModalAnswers.push_back([&](vcl::TForm& form) {
        form.Widget()->resize(640, 480);
        for (auto _ : state) {
            browser.DirTree->Refresh();
            benchmark::DoNotOptimize(browser.DirTree->Tree()->viewport()->grab());
        }
        return vcl::mrOk;
    });
    browser.ManageFolders(root + QStringLiteral("/start00/album000"), {});
}
BENCHMARK(repaintTreeRows)->Unit(benchmark::kMillisecond);

}  // namespace
