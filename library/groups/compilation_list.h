#pragma once

#include "library/model/x_list.h"

#include <QString>

#include <functional>
#include <vector>

class TAlbum;
class TAlbumList;
class TCompilation;
class TCompilationListIterator;

// The artist groups: one TCompilation per artist key, whose members are that artist's albums.
// Items are the groups in the order they were made; the list never frees them.
//
// Key comparators may be fuzzy (similar names compare equal without being transitive), so the
// keys are searched linearly in the order they were added: a lookup finds the first group whose
// key compares equal, the same answer whatever was added later. Window thread only.
class TCompilationList : public TXList {
public:
    using TKeyCompare = std::function<int(const QString& a, const QString& b)>;

    explicit TCompilationList(TKeyCompare keyCompare);

    // A new iterator over the groups (no filter), owned by the caller.
    std::unique_ptr<TListIterator> CreateIterator() override;

    // The group of the album's key, made when missing (a compilation without title whose
    // Artist is the key); the album joins it, remembers it as its ArtistGroup, and the group
    // is re-sorted. `flag` is not used.
    TCompilation* AddAlbum(TAlbum* album, int flag = 0);
    // AddAlbum for `count` albums from `start` (-1: to the end), each group re-sorted once
    // after all of them; the last album's group, or null.
    TCompilation* AddAlbums(const TAlbumList& albums, int flag, int start, int count);
    // The group under MakeArtistKey(name) when normalise is set, else under name as it is.
    TCompilation* FindArtist(const QString& name, bool normalise) const;
    // The first group, from the iterator's position (from the start when null), holding the
    // album.
    TCompilation* FindCompilationOf(const TAlbum* album, TCompilationListIterator* iterator = nullptr);
    // Removes the album from its group; an emptied group stays. False when no group holds it.
    bool RemoveAlbum(TAlbum* album);
    TCompilation* GetCompilation(int index) const;

private:
    TCompilation* findKey(const QString& key) const;
    // The album joins the group of its key (made when missing), not yet re-sorted.
    TCompilation* joinGroup(TAlbum* album);

    TKeyCompare keyCompare_;
    // The Groups map: keys with their groups, in the order they were added.
    std::vector<std::pair<QString, TCompilation*>> groups_;
};

// The artist key of an album: MakeArtistKey of its artist (blanks kept, 30 characters); for an
// album of various artists, of "VA " and its title's key (various prefixes skipped).
QString GetArtistKey(const TAlbum& album);

// The key order of the library's artist groups: with artist closeness on, CompareArtistNames on
// the artist keys at that closeness; off, the ASCII case-insensitive order.
int ArtistGroupKeyCompare(const QString& a, const QString& b);

// The artist groups of the whole library, made when the model starts.
extern TCompilationList* const gArtistCompilations;

// Lets the model keep gArtistCompilations in step with the library (the model's links to the
// artist groups): albums joining or leaving gLibraryCompilation join or leave their groups.
// The theater window calls it once at start; window thread only.
void LinkArtistGroups();
