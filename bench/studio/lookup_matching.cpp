// Assigning the 30 tracks of a release to 30 file rows, as each refresh with the album lookup
// does: titles, track numbers and durations, with the artist and album filters on.

#include "studio/identification/lookup_matching.h"
#include "studio/rows/file_row.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

class TBenchRows final : public TRowListView {
public:
    int Count() const override { return static_cast<int>(rows_.size()); }
    TFileRow& Row(int index) const override { return *rows_.at(static_cast<size_t>(index)); }
    bool IsSelected(int) const override { return false; }
    int SelectedCount() const override { return 0; }
    int FocusedIndex() const override { return -1; }
    std::vector<std::unique_ptr<TFileRow>> rows_;
};

void BM_MatchLookupTracks(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TBenchRows rows;
    TLookupRelease release;
    release.Artist = QStringLiteral("Nova Lanterns");
    release.Title = QStringLiteral("Harbour Songs");
    release.Loaded = true;
    for (int i = 0; i < count; ++i) {
        const int seconds = 150 + 7 * i;
        release.Tracks.push_back({QStringLiteral("Harbour Song Number %1").arg(i + 1), {}, seconds});
        auto row = std::make_unique<TFileRow>();
        row->FullPath = QStringLiteral("/music/%1.mp3").arg(i);
        row->Tag = std::make_unique<TMP3Tag>();
        row->Tag->Duration = static_cast<uint32_t>(seconds + (i % 3));
        // Rows in another order than the tracks, some titles spelled a little differently.
        const int track = (i * 7) % count;
        row->Texts[kColTitle] = QStringLiteral("Harbor Song Number %1").arg(track + 1);
        row->Texts[kColTrack] = QString::number(track + 1);
        row->Texts[kColArtist] = release.Artist;
        row->Texts[kColAlbum] = release.Title;
        row->Tag->Duration = static_cast<uint32_t>(150 + 7 * track + (i % 3));
        rows.rows_.push_back(std::move(row));
    }
    int matched = 0;
    for (auto _ : state) {
        const TLookupAssignment a = MatchLookupTracks(release, rows, {});
        matched = a.MatchedCount;
        benchmark::DoNotOptimize(matched);
    }
    state.counters["matched"] = matched;
}

BENCHMARK(BM_MatchLookupTracks)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
