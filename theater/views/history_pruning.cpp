/*
 * Thins an album history in two stages. PruneHistory first looks for a run of six albums by one
 * artist and, on finding it, drops the sixth and stops. Otherwise it asks the chart manager for
 * the recent playing time of single entries and removes those played too briefly.
 */
#include "theater/views/history_pruning.h"

#include "library/files/chart_manager.h"
#include "library/model/compilation.h"
#include "theater/views/album_history.h"

#include <algorithm>

namespace {

constexpr int kShortPlayMax = 179;
constexpr int kSameArtistRun = 6;

// An album (not a playlist) that the charts saw played only briefly in the last 24 hours.
bool skimmed(TAlbum* entry)
{
    if (!entry || dynamic_cast<TCompilation*>(entry) || !gChartManager)
        return false;
    int since = 0;
    const int seconds = gChartManager->GetRecentAlbumSeconds(entry, since);
    // 1 and 179 seconds count as skimmed; 0 and 180 do not.
    return seconds >= 1 && seconds <= kShortPlayMax;
}

bool firstSixOfOneArtist(const TAlbumHistory& history)
{
    const TAlbum* first = history.GetEntry(0);
    if (!first || dynamic_cast<const TCompilation*>(first))
        return false;
    for (int i = 1; i < kSameArtistRun; ++i) {
        const TAlbum* entry = history.GetEntry(i);
        if (!entry || dynamic_cast<const TCompilation*>(entry)
            || entry->GetArtistKey() != first->GetArtistKey())
            return false;
    }
    return true;
}

}  // namespace

bool PruneHistory(TAlbumHistory& History, int Start)
{
    if (History.GetCount() < 4)
        return false;
    if (History.GetCount() > 5 && firstSixOfOneArtist(History)) {
        History.RemoveEntry(History.GetEntry(kSameArtistRun - 1));
        return true;
    }
    bool removed = false;
    if (Start <= 1 && skimmed(History.GetEntry(1))) {
        History.RemoveEntry(History.GetEntry(1));
        removed = true;
    }
    // Counted again because the step above may have removed an entry: nine entries become eight, a
    // Start of 0 rises to 7, and only index 7 is checked.
    const int count = History.GetCount();
    if (count >= 8) {
        if (count == 8)
            Start = std::max(Start, 7);
        // Runs downwards so that a removal does not shift the entries still to be checked.
        for (int i = std::min(15, count - 1); i >= std::max(1, Start); --i)
            if (skimmed(History.GetEntry(i))) {
                History.RemoveEntry(History.GetEntry(i));
                removed = true;
            }
    }
    return removed;
}
