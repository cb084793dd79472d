#include "library/model/rescan_match_index.h"

#include "library/model/album.h"
#include "library/model/multi_album_settings.h"
#include "library/model/name_matching.h"
#include "library/model/song.h"
#include "library/model/song_list.h"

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

// Any seed but zero lets Qt hash with the processor's AES steps rather than SipHash; the
// index compares the texts of every hit, so only the speed of the hash matters here.
constexpr size_t kHashSeed = 0x9e3779b9;

size_t textHash(const QString& text)
{
    return qHash(text, kHashSeed);
}
}  // namespace

TRescanMatchIndex::TRescanMatchIndex(const std::vector<TAlbum*>& albums) : albums_(albums)
{
    const int n = int(albums_.size());
    lowerKeys_.reserve(n);
    shapes_.reserve(n);
    taken_.assign(n, false);
    byKey_.reserve(n);
    positions_.reserve(n);
    size_t songs = 0;
    for (const TAlbum* album : albums_)
        songs += size_t(album->Songs->Count());
    byFileName_.reserve(songs);
    for (int position = 0; position < n; ++position) {
        const TAlbum* album = albums_[position];
        lowerKeys_.push_back(album->TitleKey.toLower());
        shapes_.push_back(shapeOf(album->TitleKey));
        byKey_.push_back({textHash(lowerKeys_.back()), position});
        positions_.emplace_back(album, position);
        for (int s = 0; s < album->Songs->Count(); ++s) {
            const TSong* song = album->Songs->GetSong(s);
            if (song->Tag && !song->Tag->FileName.isEmpty())
                byFileName_.push_back({textHash(song->Tag->FileName), position});
        }
    }
    std::sort(byKey_.begin(), byKey_.end());
    std::sort(byFileName_.begin(), byFileName_.end());
    byFileName_.erase(std::unique(byFileName_.begin(), byFileName_.end()), byFileName_.end());
    std::sort(positions_.begin(), positions_.end());
}

std::pair<TRescanMatchIndex::TEntries::const_iterator, TRescanMatchIndex::TEntries::const_iterator>
TRescanMatchIndex::range(const TEntries& entries, const QString& text)
{
    const size_t hash = textHash(text);
    const auto first = std::lower_bound(entries.begin(), entries.end(), TEntry {hash, INT_MIN});
    return {first, std::upper_bound(first, entries.end(), TEntry {hash, INT_MAX})};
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

bool TRescanMatchIndex::IsTaken(const TAlbum* album) const
{
    const auto found = std::lower_bound(positions_.begin(), positions_.end(), std::make_pair(album, INT_MIN));
    return found != positions_.end() && found->first == album && taken_[found->second];
}

TAlbum* TRescanMatchIndex::Take(const TAlbum& album, const QString& fileName)
{
    const QString key = album.TitleKey.toLower();
    const auto [keyFirst, keyLast] = range(byKey_, key);
    TEntries::const_iterator fileFirst = byFileName_.end(), fileLast = byFileName_.end();
    if (!fileName.isEmpty()) {
        std::tie(fileFirst, fileLast) = range(byFileName_, fileName);
        if (fileFirst == fileLast)
            return nullptr;
    }
    // Hashes can collide: each candidate is checked for the key or file name itself. An album
    // outside the file's entries holds no song of that name, which spares the walk of its songs.
    const auto holds = [&](int position) { return albums_[position]->HasSongNamed(fileName); };
    const auto listedAndHolds = [&](int position) {
        return std::binary_search(fileFirst, fileLast, TEntry {fileFirst->Hash, position}) && holds(position);
    };

    // The same key: walk the shorter of its albums and the file's; both are in index order.
    if (!fileName.isEmpty() && fileLast - fileFirst < keyLast - keyFirst) {
        for (auto e = fileFirst; e != fileLast; ++e) {
            if (!taken_[e->Position] && lowerKeys_[e->Position] == key && holds(e->Position))
                return take(e->Position);
        }
    } else {
        for (auto e = keyFirst; e != keyLast; ++e) {
            if (!taken_[e->Position] && lowerKeys_[e->Position] == key
                && (fileName.isEmpty() ? artistMatches(e->Position, album) : listedAndHolds(e->Position)))
                return take(e->Position);
        }
    }

    // Similar keys, in index order: among the file's albums, or else among all.
    const TKeyShape shape = shapeOf(album.TitleKey);
    const double closeness = gMultiAlbumSettings->GetAlbumCloseness();
    const auto similar = [&](int position) {
        return !taken_[position] && mayCompareEqual(shapes_[position], shape, closeness)
            && lowerKeys_[position] != key && CompareAlbumKeys(albums_[position], &album) == 0;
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
