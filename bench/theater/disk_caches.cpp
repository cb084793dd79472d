// "Show Info" over 20,000 cache files and one cleaner pass over 20,000 HTTP cache files that
// trims them to half, in a temporary folder.
#include "theater/window/upkeep/disk_cache_info.h"
#include "theater/window/upkeep/http_cache_cleaner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFiles = 20'000;
// With 20,000 files of 100 bytes the cache holds 2,000,000 bytes, so a trim to half has to delete
// at least 10,000 files.
constexpr int kFileBytes = 100;

// Opening with WriteOnly truncates, so a call on a partly trimmed folder puts back the deleted
// files and leaves the others at 100 bytes. A file that cannot be opened is passed over here and
// only shows up in the callers' count checks.
void makeCache(const QString& folder)
{
    QDir().mkpath(folder);
    const QByteArray content(kFileBytes, 'c');
    for (int i = 0; i < kFiles; ++i) {
        QFile file(folder + QStringLiteral("/%1.hpc").arg(i));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }
}

class TQuietHost : public TDiskCacheHost {
public:
    void SetOtherButtonsEnabled(const TDiskCacheUpdateInfo&, bool) override {}
    void InfoChanged(const TDiskCacheUpdateInfo&) override {}
    void ProcessMessages() override {}
    bool Closing() const override { return false; }
    bool ConfirmDeleteAll() override { return false; }
    void FilesDeleted(const TDiskCacheUpdateInfo&, bool) override {}
};

void BM_ShowInfo20000(benchmark::State& state)
{
    QTemporaryDir dir;
    makeCache(dir.filePath(QStringLiteral("HTTP")));
    TQuietHost host;
    TDiskCacheUpdateInfo info(host, TDiskCacheKind::HttpCache, dir.filePath(QStringLiteral("HTTP")));
    for (auto _ : state) {
        benchmark::DoNotOptimize(info.ShowInfo());
        // The same object is asked again in each iteration, so this holds only if the count starts
        // afresh each time instead of adding up.
        if (info.FileCount() != kFiles)
            state.SkipWithError("not every file was counted");
    }
}
BENCHMARK(BM_ShowInfo20000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CleanerPass20000(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("HTTP"));
    for (auto _ : state) {
        // The pass deletes files, so the folder is refilled before each one, outside the timing.
        // Without the refill the second pass would find at most half the files and fail the check
        // below.
        state.PauseTiming();
        makeCache(folder);
        state.ResumeTiming();
        const THttpCachePass pass
            = TrimHttpCache(folder, std::int64_t(kFiles) * kFileBytes / 2, [] { return false; });
        // Files has to cover the whole folder, deleted files included. Deleted may exceed 10,000,
        // since a pass may go below the limit.
        if (pass.Files != kFiles || pass.Deleted < kFiles / 2)
            state.SkipWithError("the pass did not trim half the cache");
    }
}
BENCHMARK(BM_CleanerPass20000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
