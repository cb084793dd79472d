#include "library/model/rescan_match_index.h"

#include "library/model/album.h"
#include "library/model/multi_album_settings.h"
#include "library/model/name_matching.h"
#include "library/model/song.h"
#include "library/model/song_list.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {
const std::vector<int>* positionsOf(const QHash<QString, std::vector<int>>& map, const QString& key)
{
    const auto found = map.constFind(key);
    return found == map.constEnd() ? nullptr : &found.value();
}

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

TRescanMatchIndex::TRescanMatchIndex(const std::vector<TAlbum*>& albums)
    : albums_(albums)
{
    const int n = int(albums_.size());
    lowerKeys_.reserve(n);
    shapes_.reserve(n);
    taken_.assign(n, false);
    byKey_.reserve(n);
    positionOf_.reserve(n);
    for (int position = 0; position < n; ++position) {
        const TAlbum* album = albums_[position];
        lowerKeys_.push_back(album->TitleKey.toLower());
        shapes_.push_back(shapeOf(album->TitleKey));
        byKey_[lowerKeys_.back()].push_back(position);
        positionOf_.insert(album, position);
        for (int s = 0; s < album->Songs->Count(); ++s) {
            const TSong* song = album->Songs->GetSong(s);
            if (!song->Tag || song->Tag->FileName.isEmpty())
                continue;
            std::vector<int>& holding = byFileName_[song->Tag->FileName];
            if (holding.empty() || holding.back() != position)
                holding.push_back(position);
        }
    }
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

bool TRescanMatchIndex::matchesOther(int position, const TAlbum& album, const QString& fileName) const
{
    const TAlbum& candidate = *albums_[position];
    if (!fileName.isEmpty())
        return candidate.HasSongNamed(fileName);
    return SimilarOrPrefix(candidate.ArtistKey, album.ArtistKey, 9, gMultiAlbumSettings->GetArtistCloseness());
}

TAlbum* TRescanMatchIndex::take(int position)
{
    taken_[position] = true;
    return albums_[position];
}

bool TRescanMatchIndex::IsTaken(const TAlbum* album) const
{
    const auto found = positionOf_.constFind(album);
    return found != positionOf_.constEnd() && taken_[found.value()];
}

TAlbum* TRescanMatchIndex::Take(const TAlbum& album, const QString& fileName)
{
    const QString key = album.TitleKey.toLower();
    const std::vector<int>* sameKey = positionsOf(byKey_, key);
    const std::vector<int>* holding = fileName.isEmpty() ? nullptr : positionsOf(byFileName_, fileName);
    if (!fileName.isEmpty() && !holding)
        return nullptr;

    // The same key: walk the shorter of its albums and the file's; both are in index order.
    if (sameKey) {
        if (holding && holding->size() < sameKey->size()) {
            for (int position : *holding) {
                if (!taken_[position] && lowerKeys_[position] == key)
                    return take(position);
            }
        } else {
            for (int position : *sameKey) {
                if (!taken_[position] && matchesOther(position, album, fileName))
                    return take(position);
            }
        }
    }

    // Similar keys, in index order: among the file's albums, or else among all.
    const TKeyShape shape = shapeOf(album.TitleKey);
    const double closeness = gMultiAlbumSettings->GetAlbumCloseness();
    const auto similar = [&](int position) {
        return !taken_[position] && lowerKeys_[position] != key
            && mayCompareEqual(shapes_[position], shape, closeness)
            && CompareAlbumKeys(albums_[position], &album) == 0;
    };
    if (holding) {
        for (int position : *holding) {
            if (similar(position))
                return take(position);
        }
        return nullptr;
    }
    for (int position = 0; position < int(albums_.size()); ++position) {
        if (similar(position) && matchesOther(position, album, fileName))
            return take(position);
    }
    return nullptr;
}
