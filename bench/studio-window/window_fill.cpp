// The studio window showing a folder of MP3 files, from the folder change until every row shows
// its tags: the first 25 read at once, the rest by the tag reader, the list sorted at the end.
// The files are bench/tags/make_mp3_folder.py's, all in one folder (1,000 files of 1 MB, made
// once in a temporary folder); 10,000 files are the same hard-linked under other names in a
// folder of their own. The files are read once before timing, so they sit in the page cache.
//
// Counters: first_paint_ms (the folder change done and the list painted, before the reader has
// finished) and bytes_per_row (heap in use per listed row, tags included).

#include "foundation/gui/shell_list.h"
#include "foundation/gui/shell_tree.h"
#include "foundation/system/settings_store.h"
#include "studio/window/studio_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <map>

namespace {

// The folder of `count` files, made once.
QString WindowBenchFolder(int count)
{
    static QTemporaryDir made;
    static std::map<int, QString> folders;
    if (auto known = folders.find(count); known != folders.end())
        return known->second;
    const QString base = made.path() + QStringLiteral("/1000");
    if (!QDir(base).exists()
        && QProcess::execute(QStringLiteral("python3"),
                             {QStringLiteral(ZV_SOURCE_DIR "/bench/tags/make_mp3_folder.py"), base,
                              QStringLiteral("--count"), QStringLiteral("1000"),
                              QStringLiteral("--megabytes"), QStringLiteral("1"), QStringLiteral("--flat")})
            != 0)
        return {};
    const QStringList names = QDir(base).entryList(QDir::Files, QDir::Name);
    QString folder = base;
    if (count != int(names.size())) {
        folder = made.path() + QStringLiteral("/%1").arg(count);
        QDir().mkpath(folder);
        for (int i = 0; i < count; ++i) {
            const QString source = base + QLatin1Char('/') + names[i % names.size()];
            const QString link = folder
                + QStringLiteral("/%1 %2").arg(i, 5, 10, QLatin1Char('0')).arg(names[i % names.size()]);
            ::link(QFile::encodeName(source).constData(), QFile::encodeName(link).constData());
        }
    }
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {  // into the page cache
        QFile file(folder + QLatin1Char('/') + name);
        if (file.open(QIODevice::ReadOnly))
            while (!file.read(1 << 20).isEmpty()) {
            }
    }
    folders[count] = folder;
    return folder;
}

void BM_WindowFill(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString folder = WindowBenchFolder(count);
    if (folder.isEmpty()) {
        state.SkipWithError("the MP3 folder could not be made");
        return;
    }
    TkxIniFile settings(gRegistryRoot + QStringLiteral("\\BenchWindowFill"));
    double firstPaint = 0;
    double bytesPerRow = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<TfZorvane>(settings, QStringList());
        window->Show();
        QApplication::processEvents();
        window->cFileTree->SetRoot(QFileInfo(folder).path());
        const size_t heapBefore = mallinfo2().uordblks;
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        window->cFileTree->SelectPath(folder);
        window->OnNewFolderSet();
        window->cFileView->Widget()->repaint();
        firstPaint = double(timer.nsecsElapsed()) / 1e6;
        while (window->FillPending())
            QApplication::processEvents(QEventLoop::AllEvents, 5);

        state.PauseTiming();
        if (window->cFileView->Count() != count)
            state.SkipWithError("not every file was listed");
        bytesPerRow = double(mallinfo2().uordblks - heapBefore) / count;
        window.reset();
        state.ResumeTiming();
    }
    state.counters["first_paint_ms"] = firstPaint;
    state.counters["bytes_per_row"] = bytesPerRow;
}
BENCHMARK(BM_WindowFill)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
