// The song-list panel's song side under the mouse: clicks on song rows and their lyrics icons,
// the rows' playlist buttons, the rating-filter stars and the filter link, the wheels over the
// list and over the song in play, scrolling a song and its album into view, and the selection
// commands of the window's menus.

#include "theater/views/compilation_renderer.h"

#include "library/filters/rating_filter.h"
#include "library/filters/set_filters.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"
#include "platform/vcl/clock/clock.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/virtual_keys.h"
#include "theater/views/comp_render_info_set.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/theater_view_services.h"
#include "theater/views/view_elems.h"

#include <algorithm>

namespace comp_songs {

// The lyrics icon of a row carries this Param (the row itself carries its song).
constexpr std::intptr_t kLyricsIconParam = 1;
// The cover button of the playlist panel removes its album.
constexpr std::intptr_t kRemoveAlbumParam = 4;
// Header buttons: the filter link resets the rating filter, the total time switches its mode.
constexpr int kHeaderResetFilter = 0;
constexpr int kHeaderTotalTime = 2;
constexpr int kWheelRows = 3;
constexpr int kSongWheelSlideMs = 80;
// Lyrics states: 1 to 3 have lyrics, 4 is flagged as instrumental.
constexpr int kLyricsInstrumental = 4;
const QString kInstrumentalText = QStringLiteral("[Instrumental]");

// GetKeyState sets the high bit of its 16-bit result while a key is held, so a pressed key reads
// as a negative number. The low toggle bit does not affect the test.
bool keyDown(int key)
{
    return vcl::GetKeyState(key) < 0;
}

}  // namespace comp_songs

// The element's Param tells an icon click from a row click: 1 means the lyrics icon, whose song is
// in Value, and otherwise Param itself holds the song. A row click is first offered as a drag.
// Then the modifier keys decide: Shift works on a range, Ctrl or Alt toggles one song, and no
// modifier plays it.
void TCompilationRenderer::SongRowClick(TElem* Element, int X, int Y)
{
    using namespace comp_songs;
    if (!Element)
        return;
    if (Element->GetParam() == kLyricsIconParam) {
        auto* song = dynamic_cast<TSong*>(ElemObject<TModelItem>(Element->GetValue()));
        // Songs of playlist albums have no lyrics of their own.
        if (!song || (song->Album && song->Album->IsPlaylist()))
            return;
        // Repeated clicks go round: lyrics in state 1 to 3 are overwritten with the instrumental
        // mark, a click on the mark clears it and looks the lyrics up again, and in other states
        // the click only starts a look-up.
        switch (song->GetLyricsState()) {
        case 1:
        case 2:
        case 3:
            services_.StoreLyrics(song, kInstrumentalText, kLyricsInstrumental);
            break;
        case kLyricsInstrumental:
            services_.StoreLyrics(song, QString(), 0);
            services_.LookUpLyrics(song);
            break;
        default:
            services_.LookUpLyrics(song);
            break;
        }
        services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
        return;
    }
    auto* song = dynamic_cast<TSong*>(ElemObject<TModelItem>(Element->GetParam()));
    if (!song)
        return;
    const bool ctrl = keyDown(vcl::VK_CONTROL);
    // Tried before this method touches the selection, the range anchor or playback, so a press
    // that becomes a drag does not also count as a click.
    if (SongList->DragSongs(song, X, Y, ctrl))
        return;
    TFilterInExclude& selected = *SongList->SelectedSongs;
    if (keyDown(vcl::VK_SHIFT)) {
        // A range takes two Shift clicks. The first stores the anchor and toggles that song. The
        // second applies the remembered direction from the anchor to the clicked song and clears
        // the anchor, so a third Shift click starts a new range.
        if (SongList->RangeAnchor) {
            SongList->SelectRange(SongList->RangeAnchor, song, SongList->RangeSelects);
            SongList->RangeAnchor = nullptr;
            services_.SongSelectionChanged(song, SongList->RangeSelects);
        } else {
            SongList->RangeAnchor = song;
            // Read before the toggle: afterwards the selection would give the opposite answer and
            // the range would run in the wrong direction.
            SongList->RangeSelects = !selected.ContainsObject(song);
            SongList->ToggleSelection(song);
        }
    } else if (!ctrl && !keyDown(vcl::VK_MENU)) {
        // A click without Shift drops a half-finished range, so the next Shift click sets a new
        // anchor.
        SongList->RangeAnchor = nullptr;
        PlaySongClicked(song);
        return;
    } else {
        // Alt only deselects (the song list's toggle reads the key).
        SongList->RangeAnchor = nullptr;
        SongList->ToggleSelection(song);
    }
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

// The object in Value decides: a song is passed on to SongPlaylistButtonClick, while an album is
// either removed (Param 4) or, in a renderer of Kind 1, has its songs added to the current
// playlist renderer. Other objects are ignored without a redraw.
void TCompilationRenderer::PlaylistButtonClick(TElem* Element, int X, int Y)
{
    using namespace comp_songs;
    if (!Element)
        return;
    TModelItem* object = ElemObject<TModelItem>(Element->GetValue());
    // Song rows carry their song and the renderer their button adds to.
    if (dynamic_cast<TSong*>(object)) {
        SongPlaylistButtonClick(Element, X, Y);
        return;
    }
    auto* album = dynamic_cast<TAlbum*>(object);
    if (!album)
        return;
    if (Element->GetParam() == kRemoveAlbumParam) {
        AlbumRemoved(album);
    } else if (Kind == 1) {
        auto* target = dynamic_cast<TCompilationRenderer*>(services_.GetCurrentPlaylistRenderer());
        // The current playlist may be missing or be this very renderer; in both cases no songs are
        // copied.
        if (target && target != this) {
            std::unique_ptr<TSongListIterator> songs = dynamic_cast<TCompilation*>(album)
                ? TSongListIterator::CreateForCompilation(static_cast<TCompilation*>(album))
                : TSongListIterator::CreateForAlbum(album);
            if (dynamic_cast<TCompilation*>(album))
                songs->Filter = GetActiveInfoSet()->RatingFilter.get();
            // Wrapping is off so that IsValid can end the loop after the last song.
            songs->Wrap = false;
            // The songs are collected first, so the iteration is over before AddSong changes a
            // playlist.
            std::vector<TSong*> taken;
            for (songs->FirstSong(); songs->IsValid(); songs->NextSong(1))
                taken.push_back(songs->CurrentSong());
            for (TSong* song : taken)
                target->AddSong(song);
        }
    }
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

// Value holds the song and Param the renderer it goes to. If that renderer is this one, the click
// toggles the song in its playlist; another renderer only gets the song added.
void TCompilationRenderer::SongPlaylistButtonClick(TElem* Element, int /*X*/, int /*Y*/)
{
    if (!Element)
        return;
    auto* song = dynamic_cast<TSong*>(ElemObject<TModelItem>(Element->GetValue()));
    auto* target = dynamic_cast<TCompilationRenderer*>(ElemObject<TSongListOwner>(Element->GetParam()));
    if (!song || !target)
        return;
    if (target == this)
        ToggleSongInPlaylist(song);
    else
        target->AddSong(song);
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

// A contained song is excluded and this method leaves the album list alone. Otherwise the song is
// included before the song that FindInsertPoint names.
void TCompilationRenderer::ToggleSongInPlaylist(TSong* Song)
{
    TCompilation* c = GetShownCompilation();
    if (!Song || !c)
        return;
    if (c->ContainsSong(Song)) {
        c->IncludeSong(Song, false, nullptr);
        return;
    }
    // Among the listed songs of its album, in the album's order.
    TSong* before = TCompilation::FindInsertPoint(Song, c->Songs.get());
    // A negative index means that the album is not yet a member; it is added before its song is
    // included.
    if (Song->Album && c->IndexOfAlbum(Song->Album) < 0)
        c->Members->AddAlbum(Song->Album, true);
    c->IncludeSong(Song, true, before);
}

void TCompilationRenderer::HeaderButtonClick(TElem* Element, int /*X*/, int /*Y*/)
{
    using namespace comp_songs;
    if (!Element)
        return;
    switch (Element->GetValue()) {
    case kHeaderResetFilter:
        GetActiveInfoSet()->RatingFilter->Reset();
        break;
    case kHeaderTotalTime:
        // Mode 0 becomes 1, and a value other than 0 goes back to 0.
        SongList->TotalTimeMode = SongList->TotalTimeMode == 0 ? 1 : 0;
        break;
    default:
        break;
    }
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

// Offers the displayed compilation's songs as a drag first, and only a click that starts no drag
// changes the filter. Value holds the left edge of the stars and Param the width of one star.
void TCompilationRenderer::RatingFilterClick(TElem* Element, int X, int Y)
{
    if (!Element)
        return;
    TCompilation* displayed = GetDisplayedCompilation();
    if (displayed && displayed->Members->Count() > 0) {
        std::unique_ptr<TSongListIterator> songs = TSongListIterator::CreateForCompilation(displayed);
        songs->FirstSong();
        if (services_.DragSongs(this, songs.get(), X, Y))
            return;
    }
    TFilterRating& filter = *GetActiveInfoSet()->RatingFilter;
    // At least 1, so that a Param of 0 does not lead to a division by zero below.
    const int starWidth = std::max<int>(1, static_cast<int>(Element->GetParam()));
    // With the left edge at 100, a star width of 10 and ScaleMin 1, X = 125 gives 25 / 10 + 1 = 3.
    // The division truncates towards zero, so an X up to nine pixels left of that edge still gives
    // the first star.
    const int star = (X - static_cast<int>(Element->GetValue())) / starWidth + filter.ScaleMin;
    // A click on the star that is already the minimum switches the unrated songs in or out and
    // leaves the minimum where it is.
    if (star == filter.MinRating) {
        filter.SetIncludeUnrated(!filter.IncludeUnrated);
    } else {
        filter.SetEnabled(true);
        filter.SetMinRating(star);
    }
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

// The element's Param is the highest top index allowed, so the list can be scrolled without
// counting its rows here.
void TCompilationRenderer::ScrollSongsByWheel(TElem* Element, bool Up, unsigned /*Shift*/,
                                              const vcl::TPoint& /*Point*/)
{
    using namespace comp_songs;
    if (!Element)
        return;
    // std::clamp needs an upper bound that is not below the lower one, so a negative Param counts
    // as 0.
    const int last = std::max(0, static_cast<int>(Element->GetParam()));
    // At TopIndex 1, wheel up asks for -2, is clamped to 0 and gives a change of -1. At TopIndex 0
    // the change is 0 and nothing is repainted.
    const int top = std::clamp(SongList->TopIndex + (Up ? -kWheelRows : kWheelRows), 0, last);
    const int change = top - SongList->TopIndex;
    if (change == 0)
        return;
    SongList->TopIndex = top;
    SongList->LastScrollTick = vcl::ClockMs();
    // The slide gets the rows really moved rather than the three asked for, so it matches the
    // clamped position.
    RepaintAnimated(true, SongList->CreateScrollAnimation(change, kSongWheelSlideMs));
}

void TCompilationRenderer::SeekWheel(TElem* /*Element*/, bool Up, unsigned /*Shift*/,
                                     const vcl::TPoint& /*Point*/)
{
    services_.SeekSixths(Up ? -1 : 1);
}

// True only if the song list's top index or the first visible album row differs from its value
// before the call. A scroll that succeeds but ends on the same place does not count as a move.
bool TCompilationRenderer::ScrollToSong(TSong* Song, bool Keep)
{
    if (!Song)
        return false;
    const int top = SongList->TopIndex;
    bool moved = false;
    if (std::unique_ptr<TSongListIterator> songs = CreateSongIterator())
        moved = SongList->ScrollToSong(Song, *songs, Keep) && SongList->TopIndex != top;
    const int firstRow = FirstVisibleAlbumRow;
    // Tried whether or not the song list moved. The scroll has to come before the comparison,
    // which reads the row it sets.
    if (Song->Album && ScrollAlbumIntoView(Song->Album) && FirstVisibleAlbumRow != firstRow)
        moved = true;
    return moved;
}

// False when no album rows are painted, the album is not in the displayed compilation, or
// CalcScrollTarget returns a negative row. True does not mean that the row changed, which is why
// ScrollToSong compares for itself.
bool TCompilationRenderer::ScrollAlbumIntoView(TAlbum* A)
{
    TCompilation* c = GetDisplayedCompilation();
    const int index = c && A ? c->IndexOfAlbum(A) : -1;
    if (AlbumRowsPainted <= 0 || index < 0)
        return false;
    const int target
        = CalcScrollTarget(index, c->Members->Count(), AlbumRowsPainted, FirstVisibleAlbumRow, false);
    if (target < 0)
        return false;
    FirstVisibleAlbumRow = target;
    return true;
}

// Selects the songs that the rating filter lets through, not necessarily the whole compilation.
// The old selection is cleared first, so without a compilation the result is an empty selection.
void TCompilationRenderer::SelectAllSongs()
{
    TCompRenderInfoSet& state = *GetActiveInfoSet();
    TFilterInExclude& selected = *SongList->SelectedSongs;
    selected.Clear();
    if (!state.Compilation)
        return;
    // The selection itself sits in the primary filter's chain: out of the way while it fills.
    const bool selectedOn = selected.Enabled;
    selected.Enabled = false;
    std::unique_ptr<TSongListIterator> songs = TSongListIterator::CreateForCompilation(state.Compilation);
    songs->Filter = state.RatingFilter.get();
    songs->Wrap = false;
    // The accepted songs are gathered in full before the first Add, so the iterator does not run
    // while the selection changes.
    std::vector<TSong*> accepted;
    for (songs->FirstSong(); songs->IsValid(); songs->NextSong(1))
        accepted.push_back(songs->CurrentSong());
    for (TSong* song : accepted)
        selected.Add(song);
    // Put back only after the last Add. The early return above comes before the switch is turned
    // off, so it has nothing to restore.
    selected.Enabled = selectedOn;
}

void TCompilationRenderer::ClearSongSelection()
{
    SongList->SelectedSongs->Clear();
}

void TCompilationRenderer::SelectAllAlbums()
{
    TCompRenderInfoSet& state = *GetActiveInfoSet();
    TFilterSelectedAlbums& selection = *state.SelectedAlbums;
    selection.Clear();
    if (state.Compilation)
        selection.AddAlbums(*state.Compilation->Members);
    // An empty selection is switched off, so the filter is on only while it holds albums.
    selection.Enabled = !selection.IsEmpty();
    // With no focused album left, a later FocusPlayingAlbum looks for the playing album instead.
    state.FocusedAlbum = nullptr;
}

// Narrows the selection to one album: the focused one if there is one, otherwise the album on the
// deck for this Kind, provided the compilation contains it. With neither, the selection ends up
// empty and disabled.
void TCompilationRenderer::FocusPlayingAlbum()
{
    TCompRenderInfoSet& state = *GetActiveInfoSet();
    TFilterSelectedAlbums& selection = *state.SelectedAlbums;
    selection.Clear();
    if (!state.FocusedAlbum) {
        TAlbum* playing = services_.GetDeckAlbum(Kind);
        if (playing && state.Compilation && state.Compilation->IndexOfAlbum(playing) >= 0)
            state.FocusedAlbum = playing;
    }
    if (state.FocusedAlbum)
        selection.Add(state.FocusedAlbum);
    selection.Enabled = !selection.IsEmpty();
}
