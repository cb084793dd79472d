/*
 * Holds the process-wide song model in an atomic pointer and compares two songs through it.
 */
#include "audio/song_in_play.h"

#include <algorithm>
#include <atomic>

#include "foundation/text/text_utils.h"

namespace {

std::atomic<TSongModel*> gSongModel {nullptr};

}  // namespace

void SetSongModel(TSongModel* model)
{
    gSongModel.store(model);
}

TSongModel* SongModel()
{
    return gSongModel.load();
}

int TSongInPlay::GetRemainingSeconds() const
{
    return std::max(0, (EndPosition == -1 ? Length : EndPosition) - Position);
}

int CompareSongsInPlay(const TSong* previous, const TSong* next)
{
    // Two null pointers are equal too, but must fall through to 14.
    if (previous == next && previous != nullptr)
        return 0;
    if (previous == nullptr || next == nullptr)
        return 14;
    const TSongModel* model = SongModel();
    if (model == nullptr)
        return 14;
    // Albums are compared by pointer. Same album with another artist gives 2 + 8 = 10; both
    // different gives 6 + 8 = 14, the same value as for a missing song.
    int flags = model->Album(previous) == model->Album(next) ? 2 : 6;
    if (!SameTextAscii(model->Artist(previous), model->Artist(next)))
        flags += 8;
    return flags;
}
