#include "library/model/song_prefetch.h"

#include "library/model/song.h"
#include "library/model/song_list.h"
#include "tags/facade/mp3_tag.h"

#include <cstddef>

void PrefetchSongRecords(const TSongList& songs)
{
    const int count = songs.Count();
    for (int i = 0; i < count; ++i)
        __builtin_prefetch(songs.Get(i));
    // Every cache line of the record: a merge compares fields from all of them.
    constexpr std::size_t kLine = 64;
    for (int i = 0; i < count; ++i) {
        const TSong* song = songs.GetSong(i);
        const auto* record = song ? reinterpret_cast<const char*>(song->Tag.get()) : nullptr;
        for (std::size_t offset = 0; record && offset < sizeof(TMP3Tag); offset += kLine)
            __builtin_prefetch(record + offset);
    }
    for (int i = 0; i < count; ++i) {
        const TSong* song = songs.GetSong(i);
        if (const TMP3Tag* record = song ? song->Tag.get() : nullptr) {
            // Views: taking a hold of a text would write to its block before it is here.
            __builtin_prefetch(record->FullPathView().data());
            __builtin_prefetch(record->FileNameView().data());
            __builtin_prefetch(record->TitleView().data());
        }
    }
}
