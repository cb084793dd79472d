/*
 * Steps through the songs of a compilation by pairing an album iterator with an index into the
 * current album's songs. Whenever the album iterator moves, takeAlbumSongs has to run before the
 * index is placed or tested, since List does not follow by itself. NextSong and PriorSong use up
 * the current album first and then turn to enterNextAlbum or enterPriorAlbum, while FirstSong and
 * LastSong supply the wrap targets. IsValid, which also asks Filter, decides at each stage whether
 * a position counts.
 */
#include "library/model/compilation_iterator.h"

#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/filter.h"
#include "library/model/song.h"
#include "library/model/song_list.h"

// The base starts with a null list because the album iterator that supplies the list is built
// after it. A null `compilation` gives the album iterator a null list.
TCompilationIterator::TCompilationIterator(TCompilation* compilation, bool spanAlbums, TFilter* songFilter,
                                           TFilter* albumFilter)
    : TSongListIterator(nullptr, songFilter), Compilation(compilation),
      AlbumIterator(std::make_unique<TAlbumListIterator>(compilation ? compilation->Members.get() : nullptr,
                                                         albumFilter)),
      SpanAlbums(spanAlbums)
{
    takeAlbumSongs();
}

TCompilationIterator::~TCompilationIterator() = default;

// Replaces List but leaves Index alone, so a caller that has changed albums must place the index
// afterwards. List becomes null when there is no current album.
void TCompilationIterator::takeAlbumSongs()
{
    TSongList* songs = CurrentSongList();
    List = songs;
}

TAlbum* TCompilationIterator::CurrentAlbum() const
{
    return AlbumIterator ? AlbumIterator->CurrentAlbum() : nullptr;
}

TSongList* TCompilationIterator::CurrentSongList() const
{
    const TAlbum* album = CurrentAlbum();
    return album ? album->Songs.get() : nullptr;
}

TAlbum* TCompilationIterator::NextMemberAlbum()
{
    if (!AlbumIterator)
        return nullptr;
    AlbumIterator->Next(1);
    return AlbumIterator->CurrentAlbum();
}

TAlbum* TCompilationIterator::PriorMemberAlbum()
{
    if (!AlbumIterator)
        return nullptr;
    AlbumIterator->Prior(1);
    return AlbumIterator->CurrentAlbum();
}

int TCompilationIterator::AlbumPosition() const
{
    return AlbumIterator ? AlbumIterator->GetIndex() : -1;
}

TListIterator* TCompilationIterator::CopyTo(TListIterator& target) const
{
    auto* other = dynamic_cast<TCompilationIterator*>(&target);
    if (!other)
        return TListIterator::CopyTo(target);
    copyBase(*other);
    other->Compilation = Compilation;
    other->SpanAlbums = SpanAlbums;
    if (!AlbumIterator) {
        other->AlbumIterator.reset();
    } else {
        // An album iterator the target already has is reused and only takes over the state; a
        // default-constructed target has none yet.
        if (!other->AlbumIterator)
            other->AlbumIterator = std::make_unique<TAlbumListIterator>();
        AlbumIterator->CopyTo(*other->AlbumIterator);
    }
    return other;
}

TPooled<TSongListIterator> TCompilationIterator::CloneSongIterator() const
{
    auto copy = TakePooled<TCompilationIterator>();
    CopyTo(*copy);
    return TPooled<TSongListIterator>(copy.release());
}

void TCompilationIterator::ResetForPool()
{
    TSongListIterator::ResetForPool();
    Compilation = nullptr;
    SpanAlbums = false;
    if (AlbumIterator)
        AlbumIterator->ResetForPool();
}

// Index is checked against both song lists because CurrentSong reads the album's songs while
// Filter is shown the entry of List. Filter comes last, so it is asked only about an index in
// range.
bool TCompilationIterator::IsValid() const
{
    const TAlbum* album = CurrentAlbum();
    if (!album || !List || Index == -1 || Index >= album->Songs->Count() || Index >= List->Count())
        return false;
    return Filter == nullptr || Filter->Accept(List->Get(Index));
}

TSong* TCompilationIterator::CurrentSong() const
{
    return IsValid() ? CurrentAlbum()->Songs->GetSong(Index) : nullptr;
}

void TCompilationIterator::SkipInvalidForward()
{
    if (!IsValid())
        NextSong(1);
}

void TCompilationIterator::SkipInvalidBackward()
{
    if (!IsValid())
        PriorSong(1);
}

bool TCompilationIterator::albumIsFirst() const
{
    return !AlbumIterator || AlbumIterator->IsFirst();
}

bool TCompilationIterator::albumIsLast() const
{
    return !AlbumIterator || AlbumIterator->IsLast();
}

bool TCompilationIterator::IsFirst() const
{
    return albumIsFirst() && TListIterator::IsFirst();
}

bool TCompilationIterator::IsLast() const
{
    return albumIsLast() && TListIterator::IsLast();
}

bool TCompilationIterator::HasNoPrior() const
{
    if (!albumIsFirst() || !IsValid())
        return false;
    if (IsFirst())
        return true;
    auto copy = CloneSongIterator();
    copy->PriorSong(1);
    return !copy->IsValid();
}

// IsLast looks at positions alone, so songs may follow that Filter rejects. A copy takes the trial
// step, which keeps this iterator in place. An invalid position answers false.
bool TCompilationIterator::HasNoNext() const
{
    if (!albumIsLast() || !IsValid())
        return false;
    if (IsLast())
        return true;
    auto copy = CloneSongIterator();
    copy->NextSong(1);
    return !copy->IsValid();
}

// Album position decides first and Index only breaks ties: album 1, song 5 is before album 2, song
// 0. An iterator of another kind counts as album position -1.
bool TCompilationIterator::IsBefore(const TSongListIterator& other) const
{
    const auto* that = dynamic_cast<const TCompilationIterator*>(&other);
    const int mine = AlbumPosition();
    const int theirs = that ? that->AlbumPosition() : -1;
    return mine < theirs || (mine == theirs && Index < other.Index);
}

bool TCompilationIterator::IsAfter(const TSongListIterator& other) const
{
    const auto* that = dynamic_cast<const TCompilationIterator*>(&other);
    const int mine = AlbumPosition();
    const int theirs = that ? that->AlbumPosition() : -1;
    return mine > theirs || (mine == theirs && Index > other.Index);
}

TSongListIterator* TCompilationIterator::FirstSong()
{
    if (SpanAlbums && AlbumIterator) {
        AlbumIterator->First();
        takeAlbumSongs();
        Index = 0;
    }
    First();
    // The first album may be empty or hold only rejected songs, so later albums are tried until
    // one yields a valid song. If none does, the iterator is left invalid.
    if (!IsValid() && SpanAlbums && AlbumIterator) {
        while (!albumIsLast()) {
            if (!NextMemberAlbum())
                break;
            takeAlbumSongs();
            if (!List)
                break;
            First();
            if (IsValid())
                break;
        }
    }
    return this;
}

TSongListIterator* TCompilationIterator::LastSong()
{
    if (SpanAlbums && AlbumIterator) {
        AlbumIterator->Last();
        takeAlbumSongs();
        // Index 0 probes the last album. When that position is invalid, as in an empty album,
        // PriorSong looks for an earlier album before Last moves to the end of the list then held.
        Index = 0;
        if (!IsValid())
            PriorSong(1);
    }
    Last();
    return this;
}

bool TCompilationIterator::enterNextAlbum()
{
    while (AlbumIterator) {
        if (albumIsLast() || !NextMemberAlbum()) {
            if (!Wrap)
                return false;
            // FirstSong searches forward through the albums itself, so a compilation whose songs
            // are all rejected ends here with false instead of looping.
            FirstSong();
            return IsValid();
        }
        takeAlbumSongs();
        if (!List)
            return false;
        First();
        if (IsValid())
            return true;
    }
    return false;
}

// Each valid song reached uses up one of the `n` steps, and so does entering an album. With
// unfiltered albums of three and two songs, NextSong(3) from index 1 of the first goes to index 2,
// then to index 0 and index 1 of the second.
TSongListIterator* TCompilationIterator::NextSong(int n, bool raw)
{
    if (n == 0) {
        if (IsValid())
            return this;
        n = 1;
    }
    while (n > 0) {
        // Wrap is off while stepping inside an album, or Next could return to this album's start
        // and the next album would not be entered. It is restored before enterNextAlbum, which
        // reads it.
        const bool wrap = Wrap;
        if (SpanAlbums)
            Wrap = false;
        while (n > 0 && List) {
            Next(1, raw);
            if (!IsValid())
                break;
            --n;
        }
        Wrap = wrap;
        if (n == 0 || IsValid() || !SpanAlbums)
            break;
        // When no song is left the iterator stays invalid, so callers test IsValid afterwards;
        // PriorSong restores its start instead.
        if (!enterNextAlbum())
            break;
        --n;
    }
    return this;
}

bool TCompilationIterator::enterPriorAlbum()
{
    while (AlbumIterator && !albumIsFirst()) {
        if (!PriorMemberAlbum())
            return false;
        takeAlbumSongs();
        // An album without a song list is passed over and the search goes on with the one before
        // it.
        if (!List)
            continue;
        Last();
        if (IsValid())
            return true;
    }
    return false;
}

bool TCompilationIterator::wrapToLastSong()
{
    if (!Wrap || !AlbumIterator)
        return false;
    // LastSong steps back with PriorSong when the last album's first song is rejected; that
    // step must not wrap again.
    Wrap = false;
    LastSong();
    Wrap = true;
    return IsValid();
}

// With two unfiltered albums of two songs each, PriorSong(2) from index 1 of the second goes to
// its index 0, then to index 1 of the first.
TSongListIterator* TCompilationIterator::PriorSong(int n)
{
    TCompilationIterator saved;
    CopyTo(saved);
    TXList* savedList = List;
    const int savedIndex = Index;
    if (n == 0) {
        if (IsValid())
            return this;
        n = 1;
    }
    while (n > 0) {
        // As in NextSong: across albums, Wrap means the whole compilation, never one album.
        const bool wrap = Wrap;
        if (SpanAlbums)
            Wrap = false;
        while (n > 0 && !TListIterator::IsFirst()) {
            Prior(1);
            if (!IsValid())
                break;
            --n;
        }
        Wrap = wrap;
        if (n == 0 || !SpanAlbums || (IsValid() && !TListIterator::IsFirst()))
            break;
        if (!enterPriorAlbum() && !wrapToLastSong()) {
            // Steps already taken are undone as well, album position included: a request for more
            // songs than precede this one moves nothing when it cannot wrap.
            saved.CopyTo(*this);
            break;
        }
        --n;
    }
    if (!IsValid() && savedList) {
        List = savedList;
        Index = savedIndex;
    }
    return this;
}

// `search` answers the song's index in an album or -1, and the first member album with a match
// wins. If the second member has the song at index 3, List becomes that album's songs and Index 3.
// An empty compilation leaves the position unchanged; no match sets Index to -1.
template <typename Search>
void TCompilationIterator::locate(const Search& search)
{
    if (!Compilation || Compilation->Members->Count() == 0 || !AlbumIterator)
        return;
    AlbumIterator->First();
    while (TAlbum* album = AlbumIterator->CurrentAlbum()) {
        const int found = search(*album);
        if (found != -1) {
            if (auto* nested = dynamic_cast<TCompilation*>(album)) {
                // The match lies deeper, so this iterator takes over the nested compilation's
                // iterator state and searches again there. Afterwards it walks the nested
                // compilation, no longer the outer one.
                nested->GetSongIterator()->CopyTo(*this);
                locate(search);
                return;
            }
            SetList(album->Songs.get(), found);
            return;
        }
        if (albumIsLast()) {
            Index = -1;
            return;
        }
        NextMemberAlbum();
    }
}

void TCompilationIterator::LocateSong(const TSong* song)
{
    locate([song](const TAlbum& album) { return album.IndexOfSong(song); });
}

void TCompilationIterator::LocateTitle(const QString& title)
{
    locate([&title](const TAlbum& album) { return album.IndexOfTitle(title); });
}
