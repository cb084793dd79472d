/*
 * Keeps two filter sets, one of songs and one of albums, each in step with a compilation that
 * serves as its list. The set itself belongs to the base class, and the ItemAdded, ItemRemoved and
 * ItemsCleared hooks repeat its changes in Mirror. Bulk edits go through Add and Remove, so the
 * hooks stay in charge of the mirror, and run inside withOneChange so that a listener is not
 * called for every item.
 */
#include "library/filters/set_filters.h"

#include "library/filters/filter_text.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"

#include <functional>

namespace {

// Runs `change` with the filter's change event held back, then fires it once when `change`
// answered that anything changed.
int withOneChange(TFilter& filter, const std::function<int()>& change)
{
    // Moving a handler out does not promise that OnChange is left empty, hence the explicit null
    // on the next line. Whatever handler the change itself installs is overwritten when the old
    // one returns.
    auto handler = std::move(filter.OnChange);
    filter.OnChange = nullptr;
    const int count = change();
    // The handler must be back before Changed runs, or the single event would reach nobody.
    filter.OnChange = std::move(handler);
    if (count > 0)
        filter.Changed();
    return count;
}

// Visits the songs of one pass from the iterator's first song; stops when visit answers false.
void walkSongs(TSongListIterator& songs, const std::function<bool(TSong*)>& visit)
{
    songs.FirstSong();
    TSong* first = songs.CurrentSong();
    // An iterator without a current song gives null here and the walk ends without a visit.
    for (TSong* song = first; song;) {
        if (!visit(song))
            return;
        song = songs.NextSong(1)->CurrentSong();
        // A repeating iterator never answers null, so returning to the first song is what ends the
        // pass: A, B, C, A visits three songs.
        if (song == first)
            return;
    }
}

}  // namespace

TFilterInExcludeSongs::TFilterInExcludeSongs(bool exclude, bool enabled)
    : TFilterInExclude(exclude, enabled), Mirror(std::make_unique<TCompilation>(QString(), QString()))
{}

TFilterInExcludeSongs::~TFilterInExcludeSongs()
{
    Mirror->Clear();
}

void TFilterInExcludeSongs::ItemAdded(TModelItem* item)
{
    if (auto* song = dynamic_cast<TSong*>(item))
        Mirror->Songs->AddSong(song, false, false);
}

void TFilterInExcludeSongs::ItemRemoved(TModelItem* item)
{
    Mirror->Songs->Remove(item);
}

void TFilterInExcludeSongs::ItemsCleared()
{
    Mirror->Clear();
}

bool TFilterInExcludeSongs::ContainsAll(TSongListIterator& songs)
{
    // Starts as true, so an iterator without songs counts as wholly contained.
    bool all = true;
    walkSongs(songs, [&](TSong* song) {
        all = ContainsObject(song);
        return all;
    });
    return all;
}

int TFilterInExcludeSongs::AddAll(TSongListIterator& songs)
{
    return withOneChange(*this, [&] {
        int added = 0;
        walkSongs(songs, [&](TSong* song) {
            // Only songs new to the set count: adding A, B and C when B is present gives 2 and one
            // event, and if all three are present the count is 0 and no event follows.
            added += Add(song) ? 1 : 0;
            return true;
        });
        return added;
    });
}

int TFilterInExcludeSongs::RemoveAll(TSongListIterator& songs)
{
    return withOneChange(*this, [&] {
        int removed = 0;
        walkSongs(songs, [&](TSong* song) {
            removed += Remove(song) ? 1 : 0;
            return true;
        });
        return removed;
    });
}

TFilterSelectedAlbums::TFilterSelectedAlbums(bool exclude, bool enabled)
    : TFilterInExclude(exclude, enabled), Mirror(std::make_unique<TCompilation>(QString(), QString()))
{}

TFilterSelectedAlbums::~TFilterSelectedAlbums()
{
    Mirror->Clear();
}

bool TFilterSelectedAlbums::Accept(TModelItem* item)
{
    // Goes straight to TFilter and skips the Accept of the direct base, so the only membership
    // test made here is the one on the owning album.
    const bool chain = TFilter::Accept(item);
    if (!chain || !Enabled)
        return chain;
    const bool found = ContainsObject(OwnerAlbumOf(item));
    return found || Exclude;
}

void TFilterSelectedAlbums::ItemAdded(TModelItem* item)
{
    if (auto* album = dynamic_cast<TAlbum*>(OwnerAlbumOf(item)))
        Mirror->Members->AddAlbum(album, true);
}

void TFilterSelectedAlbums::ItemRemoved(TModelItem* item)
{
    if (auto* album = dynamic_cast<TAlbum*>(item))
        Mirror->Members->RemoveAlbum(album, false);
}

void TFilterSelectedAlbums::ItemsCleared()
{
    Mirror->Clear();
}

void TFilterSelectedAlbums::SaveToText(QString& text) const
{
    TFilter::SaveToText(text);
    QStringList keys;
    for (TModelItem* item : GetItems()) {
        if (const auto* album = dynamic_cast<const TAlbum*>(item))
            keys << album->GetKey();
    }
    AppendFilterGroup(text, keys);
}

void TFilterSelectedAlbums::LoadFromText(const QString& text, QString& rest)
{
    // Loading replaces the set and does not merge into it, so a text without keys leaves it empty.
    Clear();
    QString group;
    TFilter::LoadFromText(text, group);
    const QStringList keys = ReadGroup(group, rest);
    withOneChange(*this, [&] {
        for (const QString& key : keys) {
            if (gLibraryCompilation) {
                // A key that matches no album in the library is dropped, and without a library
                // nothing is added.
                if (TAlbum* album = gLibraryCompilation->Members->FindByKey(key))
                    Add(album);
            }
        }
        // Answering 0 makes withOneChange only mute the additions; the Changed after it then
        // reports the load even when no key was found.
        return 0;
    });
    Changed();
}
