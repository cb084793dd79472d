#pragma once

#include "library/model/list_iterator.h"

#include <QString>

class TAlbum;
class TAlbumList;
class TCompilation;
class TFilterInExclude;
class TSong;

// An iterator over albums (a compilation counts as an album): typed moves, the theater's
// type-ahead searches and random picks.
class TAlbumListIterator : public TListIterator {
public:
    TAlbumListIterator() = default;
    TAlbumListIterator(TXList* list, TFilter* filter);

    // A copy from the album pool.
    TPooled<TAlbumListIterator> CloneAlbumIterator() const;

    TAlbum* CurrentAlbum() const;
    void NextAlbum(int n, bool raw = false) { Next(n, raw); }
    void PriorAlbum(int n) { Prior(n); }
    void FirstAlbum() { First(); }
    // Index := Count-1, then Last.
    void LastAlbum();
    // N <= 0: Prior(-N), else Next(N).
    void MoveBy(int n);

    // From the current album, on while the title differs (ASCII case ignored); one pass.
    TAlbumListIterator* FindTitleFromHere(const QString& title);
    // From the current album (one pass, round the list with Wrap), the first whose title key and
    // the text's key agree over the shorter one's length (folded); false, and the iterator back
    // where it started (or past the end without Wrap), when none does.
    bool FindAlbumKeyFromHere(const QString& text);
    // The same for the album's artist and the text.
    bool FindArtistFromHere(const QString& text, bool ignoreThe);
    // From the first album: the index of the first whose title key starts with the text's key.
    int FindAlbumKeyIndex(const QString& text);
    // From the first album: the index of the first album of the artist; -1 when none.
    int FindArtist(const QString& text, bool prefixOnly, bool ignoreThe);

    // A random accepted album not in `excludeSet` (which then receives it); n = -1 counts them.
    bool SeekRandomAlbum(TFilterInExclude* excludeSet, int n);
    // Up to `count` albums (0: all accepted) into target (created when null; the caller owns
    // it), in order or shuffled; albums without a song that `songRating` accepts are skipped.
    TAlbumList* PickAlbums(int count, bool shuffled, TFilter* songRating, TAlbumList* target,
                           TFilter* pickFilter);

private:
    // Walks from the current album (one pass) until `matches` holds for an album.
    template <typename Match>
    bool walkFromHere(const Match& matches);
};

// An iterator over a list of compilations (the artist groups).
class TCompilationListIterator : public TListIterator {
public:
    TCompilationListIterator() = default;
    TCompilationListIterator(TXList* list, TFilter* filter);

    TCompilation* CurrentCompilation() const;
    void NextCompilation() { Next(1); }
    // Steps forward until the current compilation holds the album; null when none does.
    TCompilation* SeekCompilationOf(const TAlbum* album);
};

// True when the first n characters of both texts are equal read through gKeyCharsBlankTable
// (lower case, accents folded, other characters blanks); n = 0 is always equal.
bool FoldedEqual(const QString& a, const QString& b, qsizetype n);
