// The "Statistics" page's summary of a library of 100,000 songs (target: under 200 ms): genres,
// file types, sizes and bitrates of every song's track record.
#include "theater/window/options/library_statistics.h"
#include "tags/facade/mp3_tag.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kSongs = 100'000;

void BM_LibraryStatistics100000(benchmark::State& state)
{
    static const QString kExtensions[]
        = {QStringLiteral(".mp3"), QStringLiteral(".flac"), QStringLiteral(".ogg"), QStringLiteral(".m4a"),
           QStringLiteral(".wma")};
    // Owns the records that tags points to, so it has to live as long as the loop uses them.
    // Moving a unique_ptr leaves its record at the same address.
    std::vector<std::unique_ptr<TMP3Tag>> records;
    std::vector<const TMP3Tag*> tags;
    records.reserve(kSongs);
    for (int i = 0; i < kSongs; ++i) {
        auto tag = std::make_unique<TMP3Tag>();
        // The divisions give 1,000 artists and 10,000 albums, the two numbers passed to
        // ComputeLibraryStatistics. Song 12345 gets artist 123, album 1234, ".mp3", genre 45 and
        // bitrate 185.
        tag->SetFilePath(QStringLiteral("/music/Artist %1/Album %2/%3 Song").arg(i / 100).arg(i / 10).arg(i)
                         + kExtensions[i % 5]);
        tag->SetGenreText(QStringLiteral("Genre %1").arg(i % 300));
        // The sizes add up to 404,999,950,000 bytes, more than 32 bits can hold.
        tag->FileSize = 4'000'000 + std::uint32_t(i);
        tag->Bitrate = 128 + std::uint32_t(i % 192);
        // The pointer is taken before the move, which leaves tag null.
        tags.push_back(tag.get());
        records.push_back(std::move(tag));
    }
    for (auto _ : state) {
        const TLibraryStatistics s = ComputeLibraryStatistics(tags, 1000, 10'000);
        benchmark::DoNotOptimize(s);
        // NumTracks is text and has to be the plain digits "100000", without group separators.
        if (s.NumTracks != QString::number(kSongs))
            state.SkipWithError("not every song was counted");
    }
}
BENCHMARK(BM_LibraryStatistics100000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
