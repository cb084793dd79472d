#pragma once

#include <QString>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class TAlbum;
class TModelItem;

// The matches of a rescan merge, found without comparing every rescanned album with every
// listed one. It answers what TAlbumList::TakeMatch (removing, artist not ignored) answers over
// the same indexed albums (their keys made): among those whose title key compares equal
// (CompareAlbumKeys), the albums of the same lower-cased key first, then the similar ones, each
// group in index order, the first that holds a song of the file name (or, without a file name,
// whose artist key is similar or a prefix).
//
// Both exact keys and file names are looked up in sorted arrays of hashes (no node per album or
// song); the similar keys only among the albums that hold a song of that file name, and of those
// only the ones whose key length and characters leave room for the similarity are compared. A
// taken album is never answered again. The albums must keep their keys and songs while the
// index is used.
//
// Only the file names the merge will ask for are indexed: the names are known before the index
// is built (each rescanned album's first), and a library's songs are ten times its albums, so
// an entry for every song would make the index mostly of names nobody asks for.
class TRescanMatchIndex {
public:
    // `albums` in index order (keys already made); `askedNames`, the file names Take will be
    // given (the views are read here only).
    TRescanMatchIndex(const std::vector<TAlbum*>& albums, const std::vector<QStringView>& askedNames);

    // The match of `album`, taken; null when none. `fileName` is empty or one of the asked names.
    // The album's match keys are made when the answer needs them.
    TAlbum* Take(TAlbum& album, QStringView fileName);
    // By address alone (a list's item, the album itself never read): true for a taken album.
    bool IsTaken(const TModelItem* item) const;

private:
    // What a title key lets a search rule out cheaply: its length and the set of its
    // characters (ASCII case folded) hashed into 64 bits.
    struct TKeyShape {
        int Length = 0;
        uint64_t Chars = 0;
    };
    static TKeyShape shapeOf(const QString& key);
    // False only when the two keys cannot compare equal by CompareAlbumKeys.
    static bool mayCompareEqual(const TKeyShape& a, const TKeyShape& b, double closeness);

    // A text's hash with an album's position, ordered by hash, then position: the albums of
    // one text (and of the texts that share its hash) lie together in index order.
    struct TEntry {
        size_t Hash;
        int Position;
        auto operator<=>(const TEntry&) const = default;
    };
    using TEntries = std::vector<TEntry>;
    // Entries in that order with a directory by the top bits of the hash (about one slot per
    // entry): a lookup steps into the directory and walks the few entries of its slot, rather
    // than searching the whole array.
    struct THashTable {
        // Sorts the entries (duplicates dropped) and makes the directory.
        void Build();
        // The entries of that hash.
        std::pair<TEntries::const_iterator, TEntries::const_iterator> Find(size_t hash) const;
        TEntries Entries;
        std::vector<uint32_t> Directory;
        int Shift = 63;
    };

    // Without a file name: the artist keys are similar or one is a prefix of the other.
    bool artistMatches(int position, const TAlbum& album) const;
    TAlbum* take(int position);

    // A bit for each asked name's hash (about one in sixteen set): a song whose name's bit is
    // clear is no answer, and the set stays small enough to be read from the cache while every
    // song of a large library is checked. Every song of an asked name passes; the few others
    // that pass only add entries nobody looks up.
    std::vector<uint64_t> askedBits_;
    size_t askedMask_ = 0;
    bool mayBeAsked(size_t hash) const { return askedBits_[(hash & askedMask_) >> 6] >> (hash & 63) & 1; }

    std::vector<TAlbum*> albums_;
    std::vector<TKeyShape> shapes_;
    std::vector<bool> taken_;
    THashTable byKey_;
    THashTable byFileName_;
    // The albums (by their addresses as list items) with their positions.
    std::vector<std::pair<const TModelItem*, int>> positions_;
};
