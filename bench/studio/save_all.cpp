// Save All on 1,000 MP3 files of bench/tags/make_mp3_folder.py (1 MB each): every row gets a new
// artist and the save runs until its queue is empty, with the event loop turning as the window's
// would. Three kinds: tags that fit in place (an artist of the old one's length), the same with
// every file renamed, and tags that grow past their padding (a long title and comment, so each
// file is copied whole). Each run starts from a fresh copy of the folder, made untimed.
//
// Counters: longest_pause_ms, the longest time the event loop did not turn while the save ran
// (a zero-interval timer measures it); files_per_s.
#include "bench/studio/support/bench_rows.h"
#include "studio/editing/tag_saver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

enum class TSaveKind { FitInPlace, Renamed, Growing };

class TSaveBenchWindow final : public TSaveWindow {
public:
    QString ListFolder() const override { return Folder; }
    QString TreeFolder() const override { return Folder; }
    const TFileRow* CurrentRow() override { return nullptr; }
    void RowRenamed(int) override {}
    void RepaintRow(int) override {}
    void RemoveRows(const std::vector<int>&) override {}
    void ShowFocusedItem() override {}
    void ResortList() override {}
    void SelectTreeFolder(const QString&) override {}
    void ButtonsChanged(const TSaveButtons&) override {}
    void ReportUnwritten(const QStringList& paths) override { Unwritten += static_cast<int>(paths.size()); }
    void ReportKeptNames(const QStringList&) override {}

    QString Folder;
    int Unwritten = 0;
};

// The script's files copied into one folder, as one list shows them.
QString FreshCopy(const QStringList& files, const QTemporaryDir& into)
{
    const QString copy = into.path() + QStringLiteral("/list");
    QDir().mkpath(copy);
    int n = 0;
    for (const QString& file : files)
        QFile::copy(file, copy + QStringLiteral("/%1.mp3").arg(n++, 4, 10, QChar(u'0')));
    return copy;
}

void BM_SaveAll(benchmark::State& state, TSaveKind kind)
{
    const QStringList files = BenchMp3Files();
    if (files.isEmpty()) {
        state.SkipWithError("could not make the MP3 folder");
        return;
    }
    double longestPauseMs = 0;
    int saved = 0;
    int unwritten = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        TSaveBenchWindow window;
        window.Folder = FreshCopy(files, dir);
        TBenchRowList list;
        TNoRowEvents events;
        TTagOnlySources sources;
        TKeepFileNameNamer namer;
        TNoLookup lookup;
        TStudioRows rows(TRowServices {&list, &events, &sources, &namer, &lookup, {}});
        const QStringList names = QDir(window.Folder).entryList(QDir::Files, QDir::Name);
        uint64_t id = 1;
        for (const QString& name : names) {
            auto row = std::make_unique<TFileRow>();
            row->Id = id++;
            row->FullPath = window.Folder + u'/' + name;
            row->Tag = std::make_unique<TMP3Tag>();
            row->Tag->LoadFromFile(row->FullPath);
            TFileRow& added = *list.Rows.emplace_back(std::move(row));
            TStudioRows::TagToRow(added);
            rows.RefreshRow(added, false, kKeepNothing);
            // Of the old artist's length, so that the tag keeps its size.
            QString artist = added.Texts[kColArtist];
            for (QChar& c : artist)
                c = c == u'x' ? QChar(u'y') : QChar(u'x');
            added.Texts[kColArtist] = artist.isEmpty() ? QStringLiteral("x") : artist;
            added.State |= FixedBit(TRowField::Artist);
            if (kind == TSaveKind::Renamed) {
                added.Texts[kColFileName] = QStringLiteral("renamed ") + name;
                added.State |= kFileNameBit;
            } else if (kind == TSaveKind::Growing) {
                added.Texts[kColTitle] = QString(2000, u't');
                added.Texts[kColComment] = QString(60000, u'c');
                added.State |= FixedBit(TRowField::Title) | kCommentFixedBit;
            }
        }
        TTagSaver saver(rows, list, window, nullptr);
        QElapsedTimer sinceTurn;
        double pause = 0;
        QTimer turn;
        turn.setInterval(0);
        QObject::connect(&turn, &QTimer::timeout, [&] {
            pause = std::max(pause, static_cast<double>(sinceTurn.nsecsElapsed()) / 1e6);
            sinceTurn.restart();
        });
        state.ResumeTiming();

        sinceTurn.start();
        turn.start();
        saver.SaveChanges(false, true);
        while (saver.PendingCount() > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents);

        state.PauseTiming();
        turn.stop();
        longestPauseMs = std::max(longestPauseMs, pause);
        saved = list.Count();
        unwritten += window.Unwritten;
        state.ResumeTiming();
    }
    state.counters["longest_pause_ms"] = longestPauseMs;
    state.counters["files"] = saved;
    state.counters["not_written"] = unwritten;
    state.counters["files_per_s"] = benchmark::Counter(
        static_cast<double>(saved) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SaveAllFitInPlace(benchmark::State& state)
{
    BM_SaveAll(state, TSaveKind::FitInPlace);
}

void BM_SaveAllRenamed(benchmark::State& state)
{
    BM_SaveAll(state, TSaveKind::Renamed);
}

void BM_SaveAllGrowing(benchmark::State& state)
{
    BM_SaveAll(state, TSaveKind::Growing);
}

BENCHMARK(BM_SaveAllFitInPlace)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_SaveAllRenamed)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_SaveAllGrowing)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
