#include "library/model/song_prefetch.h"

#include "library/model/song.h"
#include "library/model/song_list.h"
#include "tags/facade/mp3_tag.h"

#include <algorithm>
#include <cstddef>

void PrefetchSongRecords(const TSongList& songs)
{
    // The songs are read from the list once, a batch at a time (an album's songs make one):
    // the walk is run for every album of a large library, so its own steps count too.
    constexpr int kBatch = 32;
    constexpr std::size_t kLine = 64;
    const TSong* batch[kBatch];
    const TMP3Tag* records[kBatch];
    const int count = songs.Count();
    for (int from = 0; from < count; from += kBatch) {
        const int n = std::min(kBatch, count - from);
        for (int i = 0; i < n; ++i) {
            batch[i] = songs.GetSong(from + i);
            __builtin_prefetch(batch[i]);
        }
        // Every cache line of the record: a merge compares fields from all of them.
        for (int i = 0; i < n; ++i) {
            records[i] = batch[i] ? batch[i]->Tag.get() : nullptr;
            const auto* record = reinterpret_cast<const char*>(records[i]);
            for (std::size_t offset = 0; record && offset < sizeof(TMP3Tag); offset += kLine)
                __builtin_prefetch(record + offset);
        }
        for (int i = 0; i < n; ++i) {
            if (const TMP3Tag* record = records[i]) {
                // Views: taking a hold of a text would write to its block before it is here.
                __builtin_prefetch(record->FullPathView().data());
                __builtin_prefetch(record->FileNameView().data());
                __builtin_prefetch(record->TitleView().data());
            }
        }
    }
}
