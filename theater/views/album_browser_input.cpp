// The album browser's reactions to the mouse: the hovered cover, the delayed song-list preview
// over it, clicks on covers and on the song lists under them, the resize handle between the
// browser and the window's lists, and the selection of songs in those lists.

#include "theater/views/album_browser.h"

#include "drawing/behaviours.h"
#include "drawing/elems.h"
#include "drawing/mouse_focus.h"
#include "drawing/transitions.h"
#include "library/filters/set_filters.h"
#include "library/model/album.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/timer.h"
#include "theater/views/album_browser_window.h"
#include "theater/views/album_verification.h"
#include "theater/views/list_metrics.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/theater_view_services.h"
#include "theater/views/view_elems.h"

#include <algorithm>
#include <cstdlib>

// Turns mouse input into state changes and repaints, of single columns where that is enough.
// MouseMoved notes the album under the cursor and arms the window's tmAlbumInfo timer; HoverTimer
// later turns HoverAlbum into PreviewAlbum and has the columns concerned redrawn. UpdateHover
// separately keeps its own copy of the hovered cover's element. A drag of the handle begins by
// storing a height here, and DragHandleMove measures from it until DragHandleEnd drops the
// callbacks. The song selection itself lives in SongRenderer.
int gBrowserDragStart = 0;

namespace {

// The delay before a preview goes once the mouse has left every cover.
constexpr int kLeaveDelayMs = 800;

// GetKeyState is negative while a key is down, so the sign test is enough.
bool browserClickIsModified()
{
    return vcl::GetKeyState(vcl::VK_CONTROL) < 0 || vcl::GetKeyState(vcl::VK_SHIFT) < 0;
}

// The album an element's object field stands for; null for anything else.
TAlbum* browserElemAlbum(std::intptr_t Object)
{
    auto* item = ElemObject<TModelItem>(Object);
    return item ? dynamic_cast<TAlbum*>(item) : nullptr;
}

}  // namespace

// Finds the cover under the cursor, compares it with HoverElem and reports the leave to
// gHoverTracker before the enter. RepaintOld also redraws the column just left; with ToScreen
// false the drawing stays in the off-screen bitmap, as Paint needs it.
void TAlbumBrowser::UpdateHover(bool RepaintOld, bool ToScreen)
{
    if (!gElemManager)
        return;
    if (AlwaysShowTracks && !ShowSongs && gElemManager->IsCursorInRect(TracksAreaRect()))
        return;
    TElem* hovered = nullptr;
    for (const TBrowserSlot& slot : Slots) {
        if (!slot.Album)
            break;
        if (slot.CoverElem && gElemManager->IsCursorInRect(slot.CoverElem->Rect)) {
            hovered = slot.CoverElem;
            break;
        }
    }
    const vcl::TPoint cursor = gElemManager->GetClientCursorPos();
    const bool differs = (hovered == nullptr) != (HoverElem == nullptr)
        || (hovered && HoverElem && !HoverElem->IsSameElem(hovered, false));
    if (differs) {
        if (HoverElem) {
            if (RepaintOld)
                RepaintSlot(reinterpret_cast<TAlbum*>(HoverElem->Value), ToScreen);
            if (gHoverTracker)
                gHoverTracker->ElemLeft(HoverElem.get(), cursor.x(), cursor.y());
            HoverElem.reset();
        }
        if (hovered) {
            // A copy, because the next Paint frees the elements of ElemList while HoverElem has to
            // last until the mouse leaves the cover.
            HoverElem = std::make_unique<TElem>();
            HoverElem->Assign(*hovered);
            if (gHoverTracker)
                gHoverTracker->ElemEntered(HoverElem.get(), cursor.x(), cursor.y());
        }
    }
    if (HoverElem)
        RepaintSlot(reinterpret_cast<TAlbum*>(HoverElem->Value), ToScreen);
}

void TAlbumBrowser::coverHoverChanged(TElem*, int, int)
{
    UpdateHover(true, true);
}

// Returns true when the timer was armed or HoverTimer was run at once; a direct switch from one
// preview to another returns false.
bool TAlbumBrowser::MouseMoved(int X, int Y)
{
    TAlbumBrowserWindow& window = Services.BrowserWindow();
    HoverAlbum = AlbumAtCursor();
    if (AlwaysShowTracks)
        return false;
    if (ShowSongs)
        HoverAlbum = nullptr;
    bool started = false;
    const vcl::TPoint point(X, Y);
    // With no preview up, each move within a cover restarts the delay, so the preview comes once
    // the mouse rests. LastMouse filters out calls without movement, such as those ScrollBy makes.
    if (HoverAlbum != PrevHoverAlbum || window.IsPopupMenuOpen()
        || (!PreviewAlbum && HoverAlbum && point != LastMouse)) {
        if (PreviewAlbum && HoverAlbum && HoverAlbum != PreviewAlbum) {
            // From cover to cover the preview follows without delay.
            TAlbum* old = PreviewAlbum;
            PreviewAlbum = HoverAlbum;
            RepaintPreviewChange(Services.OffscreenBitmap().Canvas(), PreviewAlbum, old);
        } else {
            const int delay = HoverAlbum ? window.GetHoverDelay() : kLeaveDelayMs;
            vcl::TTimer* timer = window.tmAlbumInfo();
            if (timer && delay > 0) {
                timer->SetEnabled(false);
                timer->SetInterval(delay);
                timer->SetEnabled(true);
            } else if (timer) {
                // HoverTimer returns at once when the timer is off, so it is enabled before this
                // direct call.
                timer->SetEnabled(true);
                HoverTimer();
            }
            started = timer != nullptr;
        }
    }
    LastMouse = point;
    PrevHoverAlbum = HoverAlbum;
    return started;
}

// Makes HoverAlbum the previewed album, or ends the preview when HoverAlbum is null. The timer is
// switched off first, so it fires once per arming.
void TAlbumBrowser::HoverTimer()
{
    TAlbumBrowserWindow& window = Services.BrowserWindow();
    vcl::TTimer* timer = window.tmAlbumInfo();
    if (!timer || !timer->Enabled())
        return;
    timer->SetEnabled(false);
    if (window.IsPopupMenuOpen() || HoverAlbum == PreviewAlbum || (HoverAlbum && ShowsTracksFor(HoverAlbum)))
        return;
    TAlbum* old = PreviewAlbum;
    if (ShowSongs)
        HoverAlbum = nullptr;
    PreviewAlbum = HoverAlbum;
    timer->Tag = PreviewAlbum ? 1 : 0;
    if (!ShowsTracksFor(HoverAlbum))
        RepaintPreviewChange(Services.OffscreenBitmap().Canvas(), PreviewAlbum, old);
}

// Stores the height the drag starts from: that of the song lists, that of the mirror, or 0 when
// the drag switches caption rows instead.
void TAlbumBrowser::DragHandleBegin(TElem*, int, int)
{
    gBrowserDragStart = ShowSongs ? CYSongs : Mirror ? CYMirror : 0;
    if (!gElemManager)
        return;
    TDragAndDrop& drag = gElemManager->DragAndDrop;
    drag.OnDragMove = [this](TDragAndDrop* Sender) { DragHandleMove(Sender); };
    drag.OnDrop = [this](TDragAndDrop* Sender) { DragHandleEnd(Sender); };
}

void TAlbumBrowser::DragHandleMove(TDragAndDrop* Drag)
{
    const int d = Drag->Delta.y();
    if (ShowSongs) {
        // Upward drags have a negative delta and enlarge the lists: from 200, a delta of -50 asks
        // for 250. The outer max lets the minimum of three caption heights win in a low window;
        // CalcLayout then cuts CYSongs to the room there is.
        const int v = std::max(
            3 * gCaptionHeight,
            std::min(gBrowserDragStart - d, BrowserRect.Bottom - CoverSize - 14 * gCaptionHeight - 150));
        if (v == CYSongs)
            return;
        CYSongs = v;
    } else if (Mirror) {
        const int v = std::max(0, std::min(gBrowserDragStart - d, CoverSize));
        if (v == CYMirror)
            return;
        CYMirror = v;
    } else {
        // Without lists or mirror the drag works in steps, each needing at least a line height of
        // movement: upward from no rows to the artist row, to both rows, to the song lists;
        // downward from both rows to the artist row to none.
        if (std::abs(d) < gLineHeight)
            return;
        if (d < 0) {
            if (NoInfoRows()) {
                SetShowArtistInfo(true);
            } else if (OnlyArtistInfoRow()) {
                SetShowAlbumInfo(true);
            } else if (BothInfoRows()) {
                // Into song lists: they grow from nothing by the distance dragged from here on.
                gBrowserDragStart = 0;
                Drag->RestartFrom(Drag->CurrentPoint);
                CYSongs = 0;
                SetShowTracks(true);
            } else {
                return;
            }
        } else if (BothInfoRows()) {
            SetShowAlbumInfo(false);
        } else if (OnlyArtistInfoRow()) {
            SetShowArtistInfo(false);
        } else {
            return;
        }
    }
    relayout();
}

void TAlbumBrowser::DragHandleEnd(TDragAndDrop* Drag)
{
    Drag->OnDragMove = nullptr;
    Drag->OnDrop = nullptr;
}

// The add square is tested first, so it works with Ctrl or Shift held too, while such a click on
// the cover itself is left alone.
void TAlbumBrowser::CoverClick(TElem* Elem, int X, int Y)
{
    auto* album = ElemObject<TAlbum>(Elem->Value);
    // The add-to-playlist square in the cover's corner.
    if (Elem->Param == kAddButtonParam) {
        Services.BrowserWindow().AddAlbumToPlaylist(album);
        repaint();
        return;
    }
    if (!browserClickIsModified())
        Services.BrowserWindow().AlbumElemMouseDown(Elem, X, Y);
}

// Elem->Param holds the album whose list is scrolled. The result says whether the renderer allows
// the scroll, so it is also true when that album is in no slot and nothing has moved.
bool TAlbumBrowser::ScrollSongsOfCover(TElem* Elem)
{
    const bool allowed = SongRenderer->CanScroll(Elem);
    if (!allowed || SlotIndexOf(browserElemAlbum(Elem->Param)) < 0)
        return allowed;
    // The list moves at once: a slide of a list over a cover would fight the cover's own fade.
    SongRenderer->ScrollByElem(Elem, false);
    Services.EraseHoverHighlight(true, true);
    repaint();
    Services.UpdateHoverHighlight();
    return allowed;
}

void TAlbumBrowser::scrollSongsClick(TElem* Elem, int, int)
{
    ScrollSongsOfCover(Elem);
}

void TAlbumBrowser::PreviewSong(TSong* Song)
{
    TAlbum* album = Song ? Song->Album : nullptr;
    // A hover preview never asks about a missing folder: the check stays silent here.
    if (!IsAlbumPresent(album))
        return;
    // Starts at the song's position in its album; AlbumRowClick passes -1, for no particular song.
    Services.BrowserWindow().PreviewAlbum(nullptr, album, album->IndexOfSong(Song));
}

void TAlbumBrowser::AlbumRowClick(TElem* Elem, int X, int Y)
{
    TAlbum* album = browserElemAlbum(Elem->Value);
    if (!album || browserClickIsModified() || !IsAlbumPresent(album))
        return;
    TAlbumBrowserWindow& window = Services.BrowserWindow();
    // A press that DragAlbum does not take as a drag counts as a click and starts the preview.
    if (!window.DragAlbum(Elem, album, X, Y))
        window.PreviewAlbum(Elem, album, -1);
}

void TAlbumBrowser::AddAlbumToPlaylist(TElem* Elem)
{
    TAlbum* album = browserElemAlbum(Elem->Value);
    if (!album)
        return;
    Services.BrowserWindow().AddAlbumToCustomPlaylist(album);
    repaint();
}

void TAlbumBrowser::addAlbumClick(TElem* Elem, int, int)
{
    AddAlbumToPlaylist(Elem);
}

bool TAlbumBrowser::ClearSongSelection()
{
    return SongRenderer->SelectedSongs->Clear();
}

// Adds the songs unless all of them are selected already; then the whole selection goes, not just
// these songs. With A, B and C selected, toggling A and B leaves nothing; with A alone selected it
// leaves A and B.
void TAlbumBrowser::ToggleSongSelection(TSongListIterator& Songs)
{
    TFilterInExcludeSongs& selected = *SongRenderer->SelectedSongs;
    if (selected.ContainsAll(Songs))
        selected.Clear();
    else
        selected.AddAll(Songs);
}

// The selection keeps ownership of the result, so callers must not delete it.
TCompilation* TAlbumBrowser::GetSelectedSongs() const
{
    return SongRenderer->SelectedSongs->Mirror.get();
}
