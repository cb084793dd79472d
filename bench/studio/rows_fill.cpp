// Filling the studio's rows from a folder of MP3 files until every row shows its tags: the
// first 25 read at once, the rest by the tag reader thread, each row then filled from its tag.
// The files are bench/tags/make_mp3_folder.py's (1,000 files of 1 MB, made once in a temporary
// folder unless ZV_BENCH_MP3_FOLDER names one); 10,000 files are the same 1,000 hard-linked
// under other names. The files are read once before timing, so they sit in the page cache.
//
// Counters: first_paint_ms (the rows listed and the first 25 filled, before the reader runs),
// bytes_per_row (heap in use per filled row), and with "Return" the same folder shown again
// from the tag cache.
#include "bench/studio/support/bench_rows.h"
#include "studio/rows/tag_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

constexpr int kReadAtOnce = 25;

// The script's 1,000 files; 10,000 by hard links.
QStringList Files(int count)
{
    static QTemporaryDir made;
    const QStringList base = BenchMp3Files();
    if (base.isEmpty())
        return {};
    QStringList files;
    for (int copy = 0; files.size() < count && copy < 10; ++copy) {
        const QString sub = made.path() + QStringLiteral("/links%1").arg(copy);
        QDir().mkpath(sub);
        for (const QString& path : base) {
            if (files.size() >= count)
                break;
            if (copy == 0) {
                files.append(path);
                continue;
            }
            const QString link = sub + QStringLiteral("/%1.mp3").arg(files.size());
            if (!QFileInfo::exists(link))
                ::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData());
            files.append(link);
        }
    }
    for (const QString& path : files) {  // into the page cache
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            while (!file.read(1 << 20).isEmpty()) {
            }
    }
    return files;
}

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// One fill of the list as the window does it; returns when every row shows its tags.
struct TFill {
    TBenchRowList List;
    TNoRowEvents Events;
    TTagOnlySources Sources;
    TKeepFileNameNamer Namer;
    TNoLookup Lookup;
    TStudioRows Rows {TRowServices {&List, &Events, &Sources, &Namer, &Lookup, {}}};

    double Run(const QStringList& files, TStudioTagReader& reader, int& pending)
    {
        QElapsedTimer firstPaint;
        firstPaint.start();
        uint64_t id = 1;
        for (const QString& path : files) {
            auto row = std::make_unique<TFileRow>();
            row->Id = id++;
            row->FullPath = path;
            ReadFileStamp(path, row->FileSize, row->LastWriteNs);
            TFileRow& added = *List.Rows.emplace_back(std::move(row));
            bool queued = false;
            reader.GetRowTag(added, List.Count() <= kReadAtOnce, false, queued);
            pending += queued ? 1 : 0;
            if (!queued) {
                TStudioRows::TagToRow(added);
                Rows.RefreshRow(added, true, kKeepNothing);
            }
        }
        const double paint = firstPaint.nsecsElapsed() / 1e6;
        reader.Resume();
        while (pending > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return paint;
    }

    // The reader's hand-over: the row by id (ids are list positions + 1 here).
    void Attach(uint64_t id, std::unique_ptr<TMP3Tag> tag, int& pending)
    {
        TFileRow& row = *List.Rows[id - 1];
        TStudioTagReader::AttachTag(&row, std::move(tag));
        TStudioRows::TagToRow(row);
        Rows.RefreshRow(row, true, kKeepNothing);
        --pending;
    }
};

void BM_FillRows(benchmark::State& state, bool returnToFolder)
{
    const QStringList files = Files(static_cast<int>(state.range(0)));
    if (files.size() != state.range(0)) {
        state.SkipWithError("could not make the MP3 folder");
        return;
    }
    double paintMs = 0;
    double bytesPerRow = 0;
    for (auto _ : state) {
        state.PauseTiming();
        int pending = 0;
        auto fill = std::make_unique<TFill>();
        TStudioTagReader reader(
            TStudioTagReader::ReadTagFile,
            [&](uint64_t id, std::unique_ptr<TMP3Tag> tag) { fill->Attach(id, std::move(tag), pending); });
        if (returnToFolder) {
            fill->Run(files, reader, pending);
            for (auto& row : fill->List.Rows)
                reader.CacheRowTag(*row);
            fill = std::make_unique<TFill>();
        }
        const size_t heapBefore = HeapInUse();
        state.ResumeTiming();

        paintMs += fill->Run(files, reader, pending);

        state.PauseTiming();
        bytesPerRow += static_cast<double>(HeapInUse() - heapBefore) / static_cast<double>(files.size());
        fill.reset();
        state.ResumeTiming();
    }
    state.counters["first_paint_ms"] = paintMs / static_cast<double>(state.iterations());
    state.counters["bytes_per_row"] = bytesPerRow / static_cast<double>(state.iterations());
    state.counters["rows"] = static_cast<double>(files.size());
}

void BM_FillFolder(benchmark::State& state)
{
    BM_FillRows(state, false);
}

void BM_ReturnToFolder(benchmark::State& state)
{
    BM_FillRows(state, true);
}

BENCHMARK(BM_FillFolder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReturnToFolder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
