// The song selection of a list: single songs, an album's songs, ranges, and the drag of the
// selected songs.

#include "theater/views/song_list_renderer.h"

#include "library/filters/rating_filter.h"
#include "library/filters/set_filters.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/list_iterator.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"
#include "platform/vcl/input_state.h"
#include "theater/views/song_list_owner.h"
#include "theater/views/theater_view_services.h"
#include "theater/views/view_elems.h"

namespace {

// Turns an item into an iterator. A song yields its whole album, and stands alone only when it has
// no album. Null or any other kind of item gives null, which callers must check.
std::unique_ptr<TSongListIterator> iteratorOver(TModelItem* item)
{
    // A compilation also passes the album cast, so it has to be tested before TAlbum.
    if (auto* compilation = dynamic_cast<TCompilation*>(item))
        return TSongListIterator::CreateForCompilation(compilation);
    if (auto* album = dynamic_cast<TAlbum*>(item))
        return TSongListIterator::CreateForAlbum(album);
    if (auto* song = dynamic_cast<TSong*>(item))
        return song->Album ? TSongListIterator::CreateForAlbum(song->Album)
                           : TSongListIterator::CreateForSong(song);
    return nullptr;
}

}  // namespace

void TSongListRenderer::ToggleSelection(TModelItem* Item)
{
    if (auto* song = dynamic_cast<TSong*>(Item)) {
        // A negative key state means Alt is down. That path only ever deselects and returns before
        // OnSelectionChanged is called.
        if (vcl::GetKeyState(vcl::VK_MENU) < 0) {
            SelectedSongs->Remove(song);
            return;
        }
        const bool selected = SelectedSongs->Toggle(song);
        if (OnSelectionChanged)
            OnSelectionChanged(song, selected);
        return;
    }
    auto* album = dynamic_cast<TAlbum*>(Item);
    if (!album || dynamic_cast<TCompilation*>(Item))
        return;
    std::unique_ptr<TSongListIterator> songs = TSongListIterator::CreateForAlbum(album);
    // The rating filter is on while the album is compared, so songs it hides don't count: with 4
    // of 10 songs passing, those 4 being selected is enough for all to be true.
    if (RatingFilter)
        AppendFilterToIterator(*songs, RatingFilter);
    const bool all = SelectedSongs->ContainsAll(*songs);
    if (RatingFilter)
        RemoveFilterFromIterator(*songs, RatingFilter);
    if (all) {
        SelectedSongs->Clear();
    } else {
        // The filter goes back on so that AddAll takes only the songs the rating filter lets
        // through.
        if (RatingFilter)
            AppendFilterToIterator(*songs, RatingFilter);
        SelectedSongs->AddAll(*songs);
        if (RatingFilter)
            RemoveFilterFromIterator(*songs, RatingFilter);
    }
    if (OnSelectionChanged)
        OnSelectionChanged(album, !all);
}

void TSongListRenderer::ToggleSongsExcluded(TElem* Element, int /*X*/, int /*Y*/)
{
    // ElemObject is a plain reinterpret_cast, so the element's value must have been stored from a
    // TModelItem pointer for the casts below to work.
    TModelItem* item = Element ? ElemObject<TModelItem>(Element->GetValue()) : nullptr;
    if (auto* song = dynamic_cast<TSong*>(item)) {
        ExcludedSongs->Toggle(song);
    } else if (auto* album = dynamic_cast<TAlbum*>(item)) {
        std::vector<TAlbum*> albums;
        if (auto* compilation = dynamic_cast<TCompilation*>(album)) {
            for (int i = 0; i < compilation->Members->Count(); ++i)
                albums.push_back(compilation->Members->GetAlbum(i));
        } else {
            albums.push_back(album);
        }
        // All songs are gathered before any is changed, because one excluded song decides for the
        // whole group. With 1 of 3 excluded, the first call leaves none excluded and the next
        // excludes all 3.
        std::vector<TSong*> songs;
        bool anyExcluded = false;
        for (TAlbum* a : albums) {
            for (int i = 0; i < a->Songs->Count(); ++i) {
                TSong* s = a->Songs->GetSong(i);
                anyExcluded = anyExcluded || ExcludedSongs->ContainsObject(s);
                songs.push_back(s);
            }
        }
        for (TSong* s : songs) {
            if (anyExcluded)
                ExcludedSongs->Remove(s);
            else
                ExcludedSongs->Add(s);
        }
    } else {
        return;
    }
    // The repaint frees the views' elements, so Element must not be used after this call.
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

// Picks the source in a fixed order: the Owner's list, then Item, then SongSource, so Item counts
// only without an Owner. The iterator comes back on its first song with SelectedSongs attached as
// a filter; callers that change the selection detach it first.
std::unique_ptr<TSongListIterator> TSongListRenderer::NewSelectionIterator(TModelItem* Item,
                                                                           bool FilterBySelection)
{
    std::unique_ptr<TSongListIterator> songs;
    if (Owner)
        songs = Owner->CreateSongIterator();
    else if (Item)
        songs = iteratorOver(Item);
    else if (SongSource)
        songs = TSongListIterator::CreateForCompilation(SongSource);
    if (!songs)
        return nullptr;
    AppendFilterToIterator(*songs, SelectedSongs.get());
    // Enabled belongs to the shared SelectedSongs object, not to this iterator, so its value
    // outlasts the call.
    SelectedSongs->Enabled = FilterBySelection && !SelectedSongs->IsEmpty();
    songs->Wrap = false;
    songs->FirstSong();
    return songs;
}

// Selects or deselects everything between two songs, both included, whichever comes first. In a
// list A B C D with From D and To B, the walk meets B, takes D as the other end and changes B, C
// and D.
void TSongListRenderer::SelectRange(TSong* From, TSong* To, bool Select)
{
    if (!From || !To)
        return;
    const bool listed = SongSource && SongSource->Songs && SongSource->Songs->Count() > 0 && Owner;
    std::unique_ptr<TSongListIterator> songs = NewSelectionIterator(listed ? nullptr : From->Album, false);
    if (!songs)
        return;
    // The loop changes SelectedSongs while it walks, so the iterator must not filter by it.
    RemoveFilterFromIterator(*songs, SelectedSongs.get());
    // The walk starts at whichever end comes first and stops at the other.
    TSong* other = nullptr;
    for (songs->FirstSong(); songs->IsValid(); songs->NextSong(1)) {
        TSong* song = songs->CurrentSong();
        if (!other) {
            if (song == From)
                other = To;
            else if (song == To)
                other = From;
            else
                continue;
        }
        if (Select)
            SelectedSongs->Add(song);
        else
            SelectedSongs->Remove(song);
        // Tested after the change so that the far end is included; when From and To are the same
        // song, exactly one is changed.
        if (song == other)
            break;
    }
}

void TSongListRenderer::SelectSongsOf(TModelItem* Item)
{
    std::unique_ptr<TSongListIterator> songs = NewSelectionIterator(Item, false);
    if (!songs)
        return;
    RemoveFilterFromIterator(*songs, SelectedSongs.get());
    SelectedSongs->AddAll(*songs);
}

void TSongListRenderer::DeselectSongsOf(TModelItem* Item)
{
    // Without an item the whole selection goes, and no iterator is needed.
    if (!Item) {
        SelectedSongs->Clear();
        return;
    }
    std::unique_ptr<TSongListIterator> songs = NewSelectionIterator(Item, false);
    if (!songs)
        return;
    RemoveFilterFromIterator(*songs, SelectedSongs.get());
    SelectedSongs->RemoveAll(*songs);
}

// Drags the whole selection when Song is part of it, otherwise Song alone. The filter switches are
// raised only for the duration of the drag.
bool TSongListRenderer::DragSongs(TSong* Song, int X, int Y, bool AddSong)
{
    const bool selected = SelectedSongs->ContainsObject(Song);
    // True only if this call put Song into the selection, so the cleanup below never removes a
    // song the user had selected.
    const bool added = AddSong && !selected && SelectedSongs->Add(Song);

    std::unique_ptr<TSongListIterator> songs = selected
        ? TSongListIterator::CreateForCompilation(SelectedSongs->Mirror.get())
        : TSongListIterator::CreateForSong(Song);
    // An empty set stays disabled as a filter; the marked songs also need both speaker options
    // set.
    ExcludedSongs->Enabled = !ExcludedSongs->IsEmpty();
    MarkedSongs->Enabled = !MarkedSongs->IsEmpty() && DefaultOptions.Has(render_flag::kSpeakerColumn)
        && DefaultOptions.Has(render_flag::kSpeakerOnly);
    SelectedSongs->Enabled = !SelectedSongs->IsEmpty();
    AppendFilterToIterator(*songs, ExcludedSongs.get());
    AppendFilterToIterator(*songs, MarkedSongs.get());
    // Positioned after the filters are attached, so that the start respects them.
    songs->FirstSong();

    // The window may run a nested loop here, and the iterator remains ours, so filters and
    // switches must stay in place until it returns.
    const bool dragged = services_.DragSongs(Owner, songs.get(), X, Y);

    RemoveFilterFromIterator(*songs, MarkedSongs.get());
    RemoveFilterFromIterator(*songs, ExcludedSongs.get());
    ExcludedSongs->Enabled = false;
    MarkedSongs->Enabled = false;
    SelectedSongs->Enabled = false;
    if (added)
        SelectedSongs->Remove(Song);
    if (dragged)
        SelectedSongs->Clear();
    return dragged;
}
