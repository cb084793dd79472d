#pragma once

#include "library/model/list_iterator.h"

#include "foundation/text/string_list.h"

#include <QString>

#include <memory>

class TAlbum;
class TAlbumList;
class TCompilation;
class TFilterInExclude;
class TSong;
class TSongList;

// An iterator over one song list (an album's or a playlist's); the base of the single-song and
// compilation iterators, whose virtual operations make the walks below work for all three.
class TSongListIterator : public TListIterator {
public:
    TSongListIterator() = default;
    TSongListIterator(TXList* list, TFilter* filter);

    // New iterators (the caller owns them) over an album's or a compilation's songs, or over
    // one song; no filter.
    static std::unique_ptr<TSongListIterator> CreateForAlbum(TAlbum* album);
    static std::unique_ptr<TSongListIterator> CreateForCompilation(TCompilation* compilation);
    static std::unique_ptr<TSongListIterator> CreateForSong(TSong* song);

    // A copy from the pool of this iterator's class.
    virtual TPooled<TSongListIterator> CloneSongIterator() const;
    TSongListIterator* ClearSongFilter();
    virtual bool LocateAlbum(const TAlbum* album);
    // Index := the song's position in the list (-1 when absent); the filter is not asked.
    virtual void LocateSong(const TSong* song);
    // Index := the first song of that title (ASCII case ignored); -1 when none.
    virtual void LocateTitle(const QString& title);
    virtual TSong* CurrentSong() const;
    virtual TSongListIterator* NextSong(int n, bool raw = false);
    virtual TSongListIterator* PriorSong(int n);
    virtual TSongListIterator* FirstSong();
    virtual TSongListIterator* LastSong();
    virtual bool IsBefore(const TSongListIterator& other) const { return Index < other.Index; }
    virtual bool IsAfter(const TSongListIterator& other) const { return other.Index < Index; }
    // The rows of a list of the accepted songs with artist and/or album headings.
    virtual int CountSongs(bool albumRows, bool artistRows, bool oneRowPerChange) const;

    // A random accepted song not in `excludeSet` (placed at the chain's end meanwhile); with
    // `addCurrent` the current song joins the set first.
    bool SeekRandom(TFilterInExclude* excludeSet, bool addCurrent);
    // The albums of the accepted songs, without duplicates (the caller owns the list).
    std::unique_ptr<TAlbumList> AlbumsOf();
    // The accepted songs' full paths, with `withPictures` each new album's first picture
    // before its first song; the number of lines added.
    int AddPaths(TXStringList& strings, bool withPictures);
    std::unique_ptr<TXStringList> PathList(bool withPictures);
    // A new song list without owner album holding the accepted songs.
    std::unique_ptr<TSongList> SongListOf();
    // "Empty", "Various Albums", the artist, the album title, or "artist - title".
    QString Summary();

protected:
    // A copy of this iterator on which the walks run, so this one stays where it is.
    TPooled<TSongListIterator> walker() const;
};

// One song presented as a list of one: Index 0 on the song, -1 off it.
class TSingleSongIterator : public TSongListIterator {
public:
    TSingleSongIterator() = default;
    TSingleSongIterator(TSong* song, TFilter* filter);

    bool IsValid() const override;
    TSong* CurrentSong() const override;
    TPooled<TSongListIterator> CloneSongIterator() const override;
    TSongListIterator* NextSong(int n, bool raw = false) override;
    TSongListIterator* PriorSong(int n) override;
    TSongListIterator* FirstSong() override;
    TSongListIterator* LastSong() override;
    int CountSongs(bool albumRows, bool artistRows, bool oneRowPerChange) const override;
    void ResetForPool() override;

    TSong* Song = nullptr;  // not owned
};
