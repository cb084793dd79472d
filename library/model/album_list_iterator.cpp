/*
 * Moves over a list of albums or of compilations and stops at what the caller looks for: a typed
 * title or artist, a random album, the compilation that holds an album. The album searches share
 * walkFromHere, which tests the album at Index and then steps with Next until a match, a
 * standstill or a full round. The FromHere searches begin where the iterator stands, while
 * FindAlbumKeyIndex and FindArtist call First before they walk. A match leaves Index on the album
 * found, so the position is part of the result.
 */
#include "library/model/album_list_iterator.h"

#include "foundation/system/kx_utils.h"
#include "foundation/text/matching_keys.h"
#include "foundation/text/text_utils.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/filter_in_exclude.h"
#include "library/model/song_list.h"

namespace {
// Both sides of a title search must come through this one call, as keys made with other arguments
// need not compare.
QString albumKey(const QString& text)
{
    return MakeAlbumKey(text, false, 30, false, false, true);
}

// Drops the article in whatever case, so "The Foxes" becomes "Foxes"; a bare "The" has only three
// characters and stays.
QString withoutThe(const QString& text)
{
    return FoldedEqual(text, QStringLiteral("the "), 4) && text.size() >= 4 ? text.mid(4) : text;
}

// The type-ahead's agreement: folded-equal over the shorter length. An album text with nothing
// in it (no artist, a title without a key) agrees with no typed text, else it would catch every
// search that passes it.
bool agreesOverShorter(const QString& albumText, const QString& typed)
{
    if (albumText.isEmpty() && !typed.isEmpty())
        return false;
    // With "winter" on the album both "win" and "winterland" agree, over three and six letters.
    return FoldedEqual(albumText, typed, std::min(albumText.size(), typed.size()));
}
}  // namespace

bool FoldedEqual(const QString& a, const QString& b, qsizetype n)
{
    // A text shorter than n is a mismatch, which also keeps the loop inside both strings.
    if (a.size() < n || b.size() < n)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        if (MapChar(a[i], gKeyCharsBlankTable) != MapChar(b[i], gKeyCharsBlankTable))
            return false;
    }
    return true;
}

TAlbumListIterator::TAlbumListIterator(TXList* list, TFilter* filter) : TListIterator(list, filter)
{}

TPooled<TAlbumListIterator> TAlbumListIterator::CloneAlbumIterator() const
{
    // This class has no fields of its own, so copying the base state is enough.
    auto copy = TakePooled<TAlbumListIterator>();
    copyBase(*copy);
    return copy;
}

TAlbum* TAlbumListIterator::CurrentAlbum() const
{
    // The cast gives null for an item that is not an album as well as for no item, so either one
    // ends a walk.
    return dynamic_cast<TAlbum*>(Current());
}

void TAlbumListIterator::LastAlbum()
{
    Index = count() - 1;
    Last();
}

void TAlbumListIterator::MoveBy(int n)
{
    if (n <= 0)
        Prior(-n);
    else
        Next(n);
}

template <typename Match>
bool TAlbumListIterator::walkFromHere(const Match& matches)
{
    const int start = Index;
    while (TAlbum* album = CurrentAlbum()) {
        if (matches(*album))
            return true;
        const int before = Index;
        Next(1);
        // An Index that did not move means there is no further album, and one back at start means
        // a full round; without these tests a wrapping walk with no match would not end.
        if (Index == before || Index == start)
            return false;
    }
    return false;
}

// Returns this iterator whether or not a title matched, so the caller has to look at CurrentAlbum.
// A null title moves nothing.
TAlbumListIterator* TAlbumListIterator::FindTitleFromHere(const QString& title)
{
    if (title.isNull())
        return this;
    walkFromHere([&](const TAlbum& album) { return CompareTextAscii(album.Title, title) == 0; });
    return this;
}

bool TAlbumListIterator::FindAlbumKeyFromHere(const QString& text)
{
    const QString key = albumKey(text);
    return walkFromHere(
        [&](const TAlbum& album) { return agreesOverShorter(albumKey(album.GetTitleOrFolder()), key); });
}

bool TAlbumListIterator::FindArtistFromHere(const QString& text, bool ignoreThe)
{
    const QString wanted = ignoreThe ? withoutThe(text.toLower()) : text.toLower();
    return walkFromHere([&](const TAlbum& album) {
        return agreesOverShorter(ignoreThe ? withoutThe(album.Artist) : album.Artist, wanted);
    });
}

int TAlbumListIterator::FindAlbumKeyIndex(const QString& text)
{
    First();
    const QString key = albumKey(text);
    bool found = false;
    walkFromHere([&](const TAlbum& album) {
        const QString other = albumKey(album.GetTitleOrFolder());
        // The album's key must be at least as long as the typed one: "win" does not answer to
        // "winter" here, though it does in FindAlbumKeyFromHere.
        found = other.size() >= key.size() && FoldedEqual(other, key, key.size());
        return found;
    });
    return found ? Index : -1;
}

int TAlbumListIterator::FindArtist(const QString& text, bool prefixOnly, bool ignoreThe)
{
    First();
    const QString wanted = ignoreThe ? withoutThe(text.toLower()) : text.toLower();
    bool found = false;
    walkFromHere([&](const TAlbum& album) {
        const QString artist = ignoreThe ? withoutThe(album.Artist) : album.Artist;
        found = prefixOnly ? agreesOverShorter(artist, wanted)
                           : CompareMapped(wanted, artist, gKeyCharsBlankTable) == 0;
        return found;
    });
    return found ? Index : -1;
}

bool TAlbumListIterator::SeekRandomAlbum(TFilterInExclude* excludeSet, int n)
{
    if (!List)
        return false;
    // The set has to be attached before counting and stepping, so that albums drawn earlier are
    // neither counted nor landed on. A caller that passes n must already have left those albums
    // out of it.
    if (excludeSet)
        AppendFilterToIterator(*this, excludeSet);
    FirstAlbum();
    if (n == -1)
        n = CountAccepted(false);
    bool reached = false;
    if (n > 0) {
        NextAlbum(RandomIndex(n));
        TAlbum* album = CurrentAlbum();
        reached = album != nullptr;
        if (reached && excludeSet)
            excludeSet->Add(album);
    }
    if (excludeSet)
        RemoveFilterFromIterator(*this, excludeSet);
    return reached;
}

TAlbumList* TAlbumListIterator::PickAlbums(int count, bool shuffled, TFilter* songRating, TAlbumList* target,
                                           TFilter* pickFilter)
{
    if (!target)
        target = new TAlbumList();
    TFilter* previous = Filter;
    if (pickFilter)
        Filter = pickFilter;
    int available = CountAccepted(false);
    if (available > 0) {
        if (count == 0)
            count = available;
        // Off, so that the ordered walk ends after the last album instead of starting over.
        Wrap = false;
        const auto qualifies = [songRating](const TAlbum* album) {
            return songRating == nullptr || album->Songs->AnyAccepted(songRating);
        };
        // A shuffled pick that asks for all available albums takes this branch too, so its result
        // is in list order.
        if (!shuffled || count >= available) {
            for (FirstAlbum(); TAlbum* album = CurrentAlbum(); NextAlbum(1)) {
                if (qualifies(album))
                    target->AddAlbum(album, true);
                if (target->Count() >= count)
                    break;
            }
        } else {
            TFilterInExclude picked(true, true);
            int taken = 0;
            while (taken < count && SeekRandomAlbum(&picked, available)) {
                // Each draw puts its album into picked, even one that does not qualify, so the
                // pool shrinks by one without a recount. With 10 available and 3 wanted, one
                // misfit means a fourth draw, made from 7.
                --available;
                TAlbum* album = CurrentAlbum();
                if (!qualifies(album))
                    continue;
                target->AddAlbum(album, true);
                ++taken;
            }
        }
    }
    Filter = previous;
    return target;
}

TCompilationListIterator::TCompilationListIterator(TXList* list, TFilter* filter)
    : TListIterator(list, filter)
{}

TCompilation* TCompilationListIterator::CurrentCompilation() const
{
    return dynamic_cast<TCompilation*>(Current());
}

// Walks like walkFromHere, but over compilations: the current one is tested first, and a hit
// leaves Index on it.
TCompilation* TCompilationListIterator::SeekCompilationOf(const TAlbum* album)
{
    const int start = Index;
    while (TCompilation* compilation = CurrentCompilation()) {
        if (compilation->IndexOfAlbum(album) != -1)
            return compilation;
        const int before = Index;
        Next(1);
        if (Index == before || Index == start)
            break;
    }
    return nullptr;
}
