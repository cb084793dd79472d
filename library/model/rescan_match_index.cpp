#include "library/model/rescan_match_index.h"

#include "foundation/text/text_hash.h"
#include "library/model/album.h"
#include "library/model/multi_album_settings.h"
#include "library/model/name_matching.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/model/song_prefetch.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <tuple>

namespace {
// The largest edit distance at which keys of that length still pass the similarity test
// (TLevenshtein::IsSimilar's own comparison, so rounding cannot rule out a match).
int allowedDistance(int longest, double closeness)
{
    const auto similarEnough = [&](int distance) { return 1.0 - double(distance) / longest >= closeness; };
    int distance = std::max(0, int(std::floor((1.0 - closeness) * longest)));
    while (distance < longest && similarEnough(distance + 1))
        ++distance;
    while (distance > 0 && !similarEnough(distance))
        --distance;
    return distance;
}
}  // namespace

TRescanMatchIndex::TRescanMatchIndex(const std::vector<TAlbum*>& albums,
                                     const std::vector<QStringView>& askedNames)
    : albums_(albums)
{
    const size_t bits = std::max<size_t>(64, std::bit_ceil(16 * askedNames.size()));
    askedMask_ = bits - 1;
    askedBits_.assign(bits / 64, 0);
    for (const QStringView name : askedNames) {
        const size_t hash = FastTextHash(name);
        askedBits_[(hash & askedMask_) >> 6] |= uint64_t(1) << (hash & 63);
    }
    const int n = int(albums_.size());
    shapes_.reserve(n);
    taken_.assign(n, false);
    byKey_.Entries.reserve(n);
    positions_.reserve(n);
    byFileName_.Entries.reserve(askedNames.size());
    for (int position = 0; position < n; ++position) {
        const TAlbum* album = albums_[position];
        PrefetchSongRecords(*album->Songs);
        shapes_.push_back(shapeOf(album->TitleKey));
        byKey_.Entries.push_back({FastLowerTextHash(album->TitleKey), position});
        positions_.emplace_back(static_cast<const TModelItem*>(album), position);
        for (int s = 0; s < album->Songs->Count(); ++s) {
            const TSong* song = album->Songs->GetSong(s);
            const QStringView name = song->Tag ? song->Tag->FileNameView() : QStringView();
            if (name.isEmpty())
                continue;
            const size_t hash = FastTextHash(name);
            if (mayBeAsked(hash))
                byFileName_.Entries.push_back({hash, position});
        }
    }
    byKey_.Build();
    byFileName_.Build();
    std::sort(positions_.begin(), positions_.end());
}

void TRescanMatchIndex::THashTable::Build()
{
    std::sort(Entries.begin(), Entries.end());
    Entries.erase(std::unique(Entries.begin(), Entries.end()), Entries.end());
    const int bits = std::max(1, int(std::bit_width(Entries.size())));
    Shift = 64 - bits;
    const size_t slots = size_t(1) << bits;
    Directory.resize(slots + 1);
    size_t e = 0;
    for (size_t slot = 0; slot <= slots; ++slot) {
        while (e < Entries.size() && (uint64_t(Entries[e].Hash) >> Shift) < slot)
            ++e;
        Directory[slot] = uint32_t(e);
    }
}

std::pair<TRescanMatchIndex::TEntries::const_iterator, TRescanMatchIndex::TEntries::const_iterator>
TRescanMatchIndex::THashTable::Find(size_t hash) const
{
    const size_t slot = uint64_t(hash) >> Shift;
    auto first = Entries.begin() + Directory[slot];
    const auto slotEnd = Entries.begin() + Directory[slot + 1];
    while (first != slotEnd && first->Hash < hash)
        ++first;
    auto last = first;
    while (last != slotEnd && last->Hash == hash)
        ++last;
    return {first, last};
}

TRescanMatchIndex::TKeyShape TRescanMatchIndex::shapeOf(const QString& key)
{
    TKeyShape shape;
    shape.Length = int(key.size());
    for (const QChar c : key) {
        char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z')
            u = char16_t(u - 32);
        shape.Chars |= uint64_t(1) << (u % 64);
    }
    return shape;
}

// Keys that compare equal are equal but for ASCII case, or similar: within the allowed edit
// distance, their lengths differ by at most that distance, and since one edit adds or removes
// at most one character of each key, their character sets differ in at most twice as many.
bool TRescanMatchIndex::mayCompareEqual(const TKeyShape& a, const TKeyShape& b, double closeness)
{
    if (a.Length == 0 || b.Length == 0)
        return a.Length == b.Length;
    const int allowed = allowedDistance(std::max(a.Length, b.Length), closeness);
    return std::abs(a.Length - b.Length) <= allowed && std::popcount(a.Chars ^ b.Chars) <= 2 * allowed;
}

bool TRescanMatchIndex::artistMatches(int position, const TAlbum& album) const
{
    return SimilarOrPrefix(albums_[position]->ArtistKey, album.ArtistKey, 9,
                           gMultiAlbumSettings->GetArtistCloseness());
}

TAlbum* TRescanMatchIndex::take(int position)
{
    taken_[position] = true;
    return albums_[position];
}

bool TRescanMatchIndex::IsTaken(const TModelItem* item) const
{
    const auto found = std::lower_bound(positions_.begin(), positions_.end(), std::make_pair(item, INT_MIN));
    return found != positions_.end() && found->first == item && taken_[found->second];
}

TAlbum* TRescanMatchIndex::Take(TAlbum& album, QStringView fileName)
{
    TEntries::const_iterator fileFirst = byFileName_.Entries.end(), fileLast = byFileName_.Entries.end();
    if (!fileName.isEmpty()) {
        std::tie(fileFirst, fileLast) = byFileName_.Find(FastTextHash(fileName));
        if (fileFirst == fileLast)
            return nullptr;
    }
    // Hashes can collide: each candidate is checked for the key or file name itself. An album
    // outside the file's entries holds no song of that name, which spares the walk of its songs.
    const auto holds = [&](int position) { return albums_[position]->HasSongNamed(fileName); };

    // The common rescan: the albums that may hold the file all bear the album's own title, so
    // they share its key and no other album can answer; the first of them holding the file (in
    // index order) is the match, and the album's keys need not be made.
    const bool onlySameTitle
        = fileFirst != fileLast && std::all_of(fileFirst, fileLast, [&](const TEntry& e) {
              return taken_[e.Position] || albums_[e.Position]->Title == album.Title;
          });
    if (onlySameTitle) {
        for (auto e = fileFirst; e != fileLast; ++e) {
            if (!taken_[e->Position] && holds(e->Position))
                return take(e->Position);
        }
        return nullptr;
    }

    album.UpdateMatchKeys();
    const QString& key = album.TitleKey;
    const auto [keyFirst, keyLast] = byKey_.Find(FastLowerTextHash(key));
    const auto sameKey = [&](int position) { return SameLowerText(albums_[position]->TitleKey, key); };
    const auto listedAndHolds = [&](int position) {
        return std::binary_search(fileFirst, fileLast, TEntry {fileFirst->Hash, position}) && holds(position);
    };

    // The same key: walk the shorter of its albums and the file's; both are in index order.
    if (!fileName.isEmpty() && fileLast - fileFirst < keyLast - keyFirst) {
        for (auto e = fileFirst; e != fileLast; ++e) {
            if (!taken_[e->Position] && sameKey(e->Position) && holds(e->Position))
                return take(e->Position);
        }
    } else {
        for (auto e = keyFirst; e != keyLast; ++e) {
            if (!taken_[e->Position] && sameKey(e->Position)
                && (fileName.isEmpty() ? artistMatches(e->Position, album) : listedAndHolds(e->Position)))
                return take(e->Position);
        }
    }

    // Similar keys, in index order: among the file's albums, or else among all.
    const TKeyShape shape = shapeOf(album.TitleKey);
    const double closeness = gMultiAlbumSettings->GetAlbumCloseness();
    const auto similar = [&](int position) {
        return !taken_[position] && mayCompareEqual(shapes_[position], shape, closeness) && !sameKey(position)
            && CompareAlbumKeys(albums_[position], &album) == 0;
    };
    if (!fileName.isEmpty()) {
        for (auto e = fileFirst; e != fileLast; ++e) {
            if (similar(e->Position) && holds(e->Position))
                return take(e->Position);
        }
        return nullptr;
    }
    for (int position = 0; position < int(albums_.size()); ++position) {
        if (similar(position) && artistMatches(position, album))
            return take(position);
    }
    return nullptr;
}
