#pragma once

#include "library/model/album_list_iterator.h"
#include "library/model/song_iterators.h"

#include <memory>

class TCompilation;

// Walks the songs of a compilation album by album: List is the song list of the member album
// the album iterator stands on, Index indexes it. With SpanAlbums the steps continue into the
// neighbouring member albums (past the last album to the first and before the first album to
// the last when Wrap is set); without, the iterator never leaves its album.
class TCompilationIterator : public TSongListIterator {
public:
    TCompilationIterator() = default;
    TCompilationIterator(TCompilation* compilation, bool spanAlbums, TFilter* songFilter,
                         TFilter* albumFilter);
    ~TCompilationIterator() override;

    TListIterator* CopyTo(TListIterator& target) const override;
    TPooled<TSongListIterator> CloneSongIterator() const override;
    void SkipInvalidForward() override;
    void SkipInvalidBackward() override;
    bool IsFirst() const override;
    bool IsLast() const override;
    bool HasNoPrior() const override;
    bool HasNoNext() const override;
    bool IsValid() const override;
    void LocateSong(const TSong* song) override;
    void LocateTitle(const QString& title) override;
    TSong* CurrentSong() const override;
    TSongListIterator* NextSong(int n, bool raw = false) override;
    TSongListIterator* PriorSong(int n) override;
    TSongListIterator* FirstSong() override;
    TSongListIterator* LastSong() override;
    bool IsBefore(const TSongListIterator& other) const override;
    bool IsAfter(const TSongListIterator& other) const override;
    void ResetForPool() override;

    TAlbum* CurrentAlbum() const;
    TSongList* CurrentSongList() const;
    TAlbum* NextMemberAlbum();
    TAlbum* PriorMemberAlbum();
    int AlbumPosition() const;

    TCompilation* Compilation = nullptr;  // not owned
    std::unique_ptr<TAlbumListIterator> AlbumIterator;  // over the member albums, owned
    bool SpanAlbums = false;

private:
    void takeAlbumSongs();
    bool albumIsFirst() const;
    bool albumIsLast() const;
    // Stage 3 of NextSong: the first valid song of a later member album; false when none.
    bool enterNextAlbum();
    // The last valid song of an earlier member album; false when none.
    bool enterPriorAlbum();
    // With Wrap: the last valid song of the compilation; false when none or without Wrap.
    bool wrapToLastSong();
    template <typename Search>
    void locate(const Search& search);
};
