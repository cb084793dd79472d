#pragma once

#include "library/model/album_orders.h"
#include "library/model/x_list.h"

#include <QString>

#include <QHash>
#include <functional>
#include <memory>
#include <vector>

class TAlbum;
class TSong;

// A list of albums: the library (the members of gLibraryCompilation), the members of every
// compilation, the theater's shown albums, scan results. It frees neither albums nor songs
// unless asked (ClearAndFreeAll). Folders compare exactly (two names that differ in case are two
// folders here). No locks: one thread fills a list, then the window thread alone uses it.
class TAlbumList : public TXList {
public:
    TAlbumList();
    ~TAlbumList() override;

    std::unique_ptr<TListIterator> CreateIterator() override;
    // Deletes every album whose artist equals `artist` ignoring case; how many.
    virtual int RemoveArtist(const QString& artist);

    // Null out of range.
    TAlbum* GetAlbum(int index) const;
    void PutAt(int index, TAlbum* album) { Put(index, toItem(album)); }
    void Append(TAlbum* album) { Add(toItem(album)); }
    void DeleteAt(int index) { Delete(index); }

    // With `unique` a listed album gives its index; else appended (and indexed when the title
    // index is valid).
    int AddAlbum(TAlbum* album, bool unique);
    // The first `count` (all for -1) albums of other.
    void AddAlbums(const TAlbumList& other, bool unique, int count);
    // Up to `count` (all for -1) albums of other from `from` (clamped), forwards or backwards.
    void AddRange(const TAlbumList& other, int from, bool backwards, int count, bool unique);
    bool RemoveAlbum(TAlbum* album, bool byArtist);
    // From the end, deletes the albums other holds; the number deleted.
    int RemoveAlbums(const TAlbumList& other);

    void SetCompare(int compare);
    // Sorts by Compare (bounds-safe); with `withSongs` each album's songs too; fires OnSorted.
    // Under the search orders the albums with a search score above 0 come first, sorted; the
    // others follow in the order they had.
    void Sort(bool withSongs);

    int CountAlbumsUnder(const QString& folder) const;
    // Adds to target the albums of that folder (or below, with `withSubfolders`); with `remove`
    // they leave this list. How many were added.
    int CollectAlbumsInFolder(const QString& folder, TAlbumList& target, bool withSubfolders, bool remove);
    // The first album of that folder (or below), searched from one place before the previous
    // hit (one hint for all lists, reset when another list is searched), wrapping once.
    int IndexOfFolder(const QString& folder, bool withSubfolders) const;
    TAlbum* FindByFolder(const QString& folder, bool withSubfolders) const;
    bool HasFolder(const QString& folder) const { return IndexOfFolder(folder, false) >= 0; }
    // The album of the path's folder (from the last album backwards) and its song of that file
    // name.
    TAlbum* FindSongByPath(const QString& path, TSong*& song) const;
    TSong* FindSongByPathAny(const QString& path) const;
    // The first album whose GetKey is `key`; null when none. With the key index built the
    // answer comes from it when its album is still listed under that key, and otherwise (a key
    // given since, an album gone or renamed) from the search through the list.
    TAlbum* FindByKey(const QString& key) const;
    // Builds the album-key index once (a later call changes nothing); AddAlbum keeps it up to
    // date. For lists searched by key again and again (the library, by the history files).
    void BuildKeyIndex();
    // Builds the album-key index again from the albums listed now: after albums left the list
    // or changed their folder, artist or title, so that lookups stop missing the index.
    void RebuildKeyIndex();
    TAlbum* FindByImageFolder(const QString& path) const;
    // A playlist file (with `allowPlaylist`): a new compilation bound to it and loaded; else the
    // library album that holds the file. The album is appended unless listed.
    TAlbum* OpenAlbumOrPlaylist(const QString& path, bool allowPlaylist, TSong*& song);
    TAlbum* FindByTitleAndArtist(const QString& title, const QString& artist, bool firstFound,
                                 double closeness, bool rawKeys, bool ignoreArtist) const;

    void BuildTitleIndex();
    void ClearTitleIndex();
    bool TitleIndexValid() const { return titleIndexValid_; }
    // The first indexed album whose title key compares equal to album's and that holds a song
    // of `fileName` (when given), or else (unless ignoreArtist) whose artist key matches; with
    // `remove` it leaves the index and the list.
    TAlbum* TakeMatch(const TAlbum& album, bool ignoreArtist, const QString& fileName, bool remove);
    int CollectMatches(const TAlbum& album, bool ignoreArtist, TAlbumList& target);

    // Merges a rescan into this list: each rescanned album (from the last) finds its match by the
    // title index and the file name of its first song, which leaves this list; no match: the
    // album goes to newOut; a match goes to changedOut or unchangedOut by MergeFrom, and the
    // rescanned album is freed (songs the match took excepted). The albums left here go to
    // removedOut; `rescanned` ends empty. The out lists are the caller's; newOut is created when
    // null. True when anything is new or changed.
    bool MergeRescan(TAlbumList& rescanned, std::unique_ptr<TAlbumList>& newOut, TAlbumList& removedOut,
                     TAlbumList& changedOut, TAlbumList& unchangedOut, bool tagsOnly);

    // With `really`: every compilation not held by the artist groups is freed (OnDestroy
    // cleared); then the list is cleared.
    void ClearAndFreeCompilations(bool really);
    // With `really`: every album is freed (OnDestroy cleared); then the list is cleared.
    void ClearAndFreeAll(bool really);
    void LoadRatings(bool withSongs);

    int Compare = gDefaultAlbumCompare;
    std::function<void(TAlbumList* sender)> OnSorted;

private:
    static TModelItem* toItem(TAlbum* album);
    bool indexMatches(const TAlbum& candidate, const TAlbum& album, bool ignoreArtist,
                      const QString& fileName) const;
    std::vector<TAlbum*> titleMatches(const TAlbum& album) const;
    void indexAlbum(TAlbum* album);
    // The album under its key unless an earlier one holds the key.
    void keyIndexAdd(TAlbum* album);
    // The albums of the title index, in its order: when it is not valid, every album of the
    // list with its match keys made, as BuildTitleIndex would index them.
    std::vector<TAlbum*> matchKeysMade();

    // Key to the first album of that key when the index was built or the album added.
    QHash<QString, TAlbum*> keyIndex_;
    bool keyIndexValid_ = false;
    std::vector<TAlbum*> titleIndex_;
    QHash<QString, std::vector<TAlbum*>> titleBuckets_;
    bool titleIndexValid_ = false;
};
