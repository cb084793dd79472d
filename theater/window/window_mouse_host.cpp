// The theater window's side of its mouse parts: the mouse rules, the album browser's handlers,
// the hover highlight's picture and the menus' placement, answered from the window, its
// element registry, its views and its engine.

#include "theater/window/window_hosts.h"

#include "audio/audio_manager.h"
#include "drawing/behaviours.h"
#include "drawing/elems.h"
#include "foundation/process/program_globals.h"
#include "library/model/album.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/surface.h"
#include "theater/views/album_browser.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/song_list_renderer.h"
#include "theater/window/album_popup.h"
#include "theater/window/filter_bars.h"
#include "theater/window/frm_images.h"
#include "theater/window/theater_filters.h"
#include "theater/window/window_menus_host.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kMaxiWindowMode = 3;

}  // namespace

// ---- the mouse rules ------------------------------------------------------------------------

bool TWindowHosts::StartupDone() const
{
    return w_.firstShowDone_;
}

bool TWindowHosts::MaxiDisplayMode() const
{
    return w_.displayMode_ == kMaxiWindowMode;
}

bool TWindowHosts::CursorOverWindow() const
{
    // Asks which of the program's windows lies at the cursor, so the answer is false where another
    // one covers this window, although the point is inside its bounds. window() is taken because
    // the comparison needs the top-level widget.
    return QApplication::topLevelAt(vcl::GetCursorPos()) == w_.Widget()->window();
}

void TWindowHosts::SetDefaultCursor()
{
    w_.Widget()->unsetCursor();
}

void TWindowHosts::BrowserTrackMouse(const vcl::TPoint& client)
{
    // The browser and the bars both get the move, in client coordinates. Either may be missing,
    // and one does not stand in for the other.
    if (w_.browser_)
        w_.browser_->MouseMoved(client.x(), client.y());
    if (w_.bars_)
        w_.bars_->TrackMouse(client);
}

bool TWindowHosts::RealFullscreen() const
{
    return w_.windowSizing_->RealFullscreen;
}

void TWindowHosts::ToggleRealFullscreen()
{
    w_.windowSizing_->ToggleRealFullscreen();
}

void TWindowHosts::ToggleMaximized()
{
    // Any state other than maximized leads to maximized, so a minimized window is maximized too
    // rather than restored to normal.
    w_.SetWindowState(w_.WindowState() == vcl::TWindowState::wsMaximized ? vcl::TWindowState::wsNormal
                                                                         : vcl::TWindowState::wsMaximized);
}

TCompilationRenderer* TWindowHosts::AsCompilationRenderer(void* owner) const
{
    // The owner has no type, so its address is compared with those of the window's own renderers
    // instead of being cast. An owner of another kind, or null, matches none and gives null. The
    // pointer must have been stored as the address of the renderer itself, since a base class's
    // address could differ.
    for (const auto& renderer : w_.renderers_)
        if (renderer && static_cast<void*>(renderer.get()) == owner)
            return renderer.get();
    return nullptr;
}

TSongListRenderer* TWindowHosts::AsSongListRenderer(void* owner) const
{
    // The same search by address, one level down: it matches the song list a renderer owns, not
    // the renderer. Renderers without a list are passed over.
    for (const auto& renderer : w_.renderers_)
        if (renderer && renderer->SongList && static_cast<void*>(renderer->SongList.get()) == owner)
            return renderer->SongList.get();
    return nullptr;
}

TCompilationRenderer* TWindowHosts::ParentRenderer(TSongListRenderer* songList) const
{
    // The way back from AsSongListRenderer: the list found there leads to the renderer that owns
    // it.
    for (const auto& renderer : w_.renderers_)
        if (renderer && renderer->SongList.get() == songList)
            return renderer.get();
    return nullptr;
}

void TWindowHosts::EnsureSongsLoaded(TCompilation* compilation)
{
    // Loads only when there is no list or the list has no songs. A compilation that stays empty
    // after loading is therefore asked to load again on the next call.
    if (compilation && (!compilation->Songs || compilation->Songs->Count() == 0))
        compilation->EnsureLoaded();
}

// The album menu shows what the clicked element's kind and the moment allow; the window's
// other menus come with the parts that fill them.
void TWindowHosts::PreparePopupMenu(vcl::TPopupMenu* menu, const TPopupContext& context)
{
    // No return follows: the artist info menu goes on to the next test and leaves there, as it is
    // not the album menu.
    if (menu && menu == w_.artistInfoPopup_.get())
        w_.prepareArtistInfoPopup(context);
    if (menu != w_.albumPopup_.get())
        return;
    TAlbumPopupFacts facts;
    facts.Kind = context.PopupKind;
    facts.HasSong = context.PopupSong != nullptr;
    facts.HasAlbum = context.PopupAlbum != nullptr;
    facts.HasCompilation = context.PopupCompilation != nullptr;
    // The click may have hit no element, so the element is tested before its item and owner are
    // read.
    facts.HasItemOrOwner = context.Elem != nullptr
        && (context.Elem->PopupItem != nullptr || context.Elem->PopupOwner != nullptr);
    // The playlist panel takes albums while its deck does not play.
    facts.CustomRendererIdle = w_.audio_->IsDeckIdle(int(TRendererId::Playlist));
    // The null test comes first because Renderer could also give null, and two nulls would compare
    // as equal.
    facts.ContextIsArtistRenderer
        = context.PopupRenderer != nullptr && context.PopupRenderer == w_.Renderer(TRendererId::Preview);
    // The compilation that the clicked renderer shows now, which need not be the clicked
    // PopupCompilation.
    const TCompilation* shown
        = context.PopupRenderer ? context.PopupRenderer->GetShownCompilation() : nullptr;
    // Without a shown compilation, its songs or a clicked song, the fact keeps its initial value.
    // Index 0 is the first song and counts as found, hence >= 0.
    if (shown && shown->Songs && context.PopupSong)
        facts.ClickedInCompilation = shown->Songs->IndexOf(context.PopupSong) >= 0;
    w_.menuHost_->PreparePictureItems(facts);
    ApplyPopupState(menu->Items(), AlbumPopupState(facts));
}

void TWindowHosts::FocusWindowOnClick()
{
    // In the mini player a click does not pull the focus to the window.
    if (!w_.miniPlayer_)
        w_.FocusWindow();
}

// ---- the album browser's handlers -----------------------------------------------------------

void TWindowHosts::ToggleBrowserSelection(TAlbum* album)
{
    if (!w_.browser_ || !w_.browser_->Selection)
        return;
    TSelection& selection = *w_.browser_->Selection;
    // Only the set of albums changes. FocusedAlbum stays as it was and may name an album that is
    // no longer selected, which is why MoveSelectionBy checks that it is before starting from it.
    if (selection.Contains(album))
        selection.Albums.erase(album);
    else
        selection.Albums.insert(album);
    // Called after the set has changed, so the handler sees the new selection. Nobody has to be
    // listening.
    if (selection.OnChange)
        selection.OnChange(&selection);
}

void TWindowHosts::ShowAlbumInArtistPlaylist(TAlbum* album, int songIndex)
{
    if (album == nullptr)
        return;
    TCompilationRenderer& artist = *w_.Renderer(TRendererId::Preview);
    // An index outside the list gives no song: with 3 songs, 0 to 2 are taken, while -1 and 3
    // become null. The same holds when the album's songs are absent. The album is shown in each of
    // these cases.
    TSong* song = songIndex >= 0 && album->Songs && songIndex < album->Songs->Count()
        ? album->Songs->GetSong(songIndex)
        : nullptr;
    artist.ShowAlbum(album, false, true, false, song);
    w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
}

int TWindowHosts::BrowserRowsShown() const
{
    // Answers 1 or 0, as the browser shows its albums in a single row or shows none.
    return w_.browser_ && !w_.browser_->VisibleAlbums.empty() ? 1 : 0;
}

int TWindowHosts::CoversPerRow() const
{
    return w_.browser_ ? w_.browser_->CoversPerRow : 0;
}

void TWindowHosts::ScrollBrowserBy(int albums)
{
    ScrollBrowserStepped(albums, 0);
}

void TWindowHosts::ScrollBrowserStepped(int albums, int stepMs)
{
    // The other scroll calls end here, so this is the one place that tests for a missing browser.
    // The iterator stays the window's; the browser gets a bare pointer.
    if (w_.browser_)
        w_.browser_->ScrollBy(w_.albumIterator_.get(), albums, stepMs);
}

double TWindowHosts::BandScale() const
{
    return w_.bars_ ? w_.bars_->BandScale() : 0;
}

void TWindowHosts::ScrollBrowserByKeys(int amount, int speed)
{
    ScrollBrowserStepped(amount, speed);
}

TBrowserMouseHost::TSpeed TWindowHosts::ArrowKeySpeed() const
{
    using TKeys = decltype(w_.settings_.Keys);
    // The speed is handed over with its limits and is not clamped here. The limits are constants
    // of the settings' own type, reached through decltype.
    return {w_.settings_.Keys.BrowserSpeedScroll, TKeys::kScrollMin, TKeys::kScrollMax};
}

TBrowserMouseHost::TSpeed TWindowHosts::PageKeySpeed() const
{
    using TKeys = decltype(w_.settings_.Keys);
    return {w_.settings_.Keys.BrowserSpeedPageScroll, TKeys::kPageScrollMin, TKeys::kPageScrollMax};
}

bool TWindowHosts::HasSelectedAlbum() const
{
    return w_.browser_ && w_.browser_->Selection && !w_.browser_->Selection->Albums.empty();
}

void TWindowHosts::MoveSelectionBy(int step)
{
    // HasSelectedAlbum also proves that the browser and its selection exist, so both are used
    // below without another test.
    if (!HasSelectedAlbum() || !w_.filters_)
        return;
    TSelection& selection = *w_.browser_->Selection;
    const std::vector<TAlbum*> albums = w_.filters_->VisibleAlbums();
    // Gives -1 for an album that the current filters do not show, for instance one selected before
    // the filter changed.
    const auto indexOf = [&albums](const TAlbum* album) {
        const auto at = std::find(albums.begin(), albums.end(), album);
        return at == albums.end() ? -1 : int(at - albums.begin());
    };
    // From the focused album, or else the first selected one in the shown order.
    int from = selection.Contains(selection.FocusedAlbum) ? indexOf(selection.FocusedAlbum) : -1;
    // The loop's condition does two jobs: it skips the search when the focused album was found,
    // and ends it at the first selected album.
    for (int i = 0; from < 0 && i < int(albums.size()); ++i)
        if (selection.Contains(albums[std::size_t(i)]))
            from = i;
    // Albums may be selected while none of them is in the shown list; there is then no place to
    // start from.
    if (from < 0)
        return;
    // The selection stops at the ends of the list rather than wrapping round.
    const int to = std::clamp(from + step, 0, int(albums.size()) - 1);
    // At an end of the list nothing changes, so there is no notice, scroll or repaint.
    if (to == from)
        return;
    TAlbum* target = albums[std::size_t(to)];
    // Replaces the whole set: several selected albums shrink to the one moved to. It takes the
    // focus too, so the next step starts from it.
    selection.Albums = {target};
    selection.FocusedAlbum = target;
    if (selection.OnChange)
        selection.OnChange(&selection);
    // The row follows when the selection leaves it.
    const std::vector<TAlbum*>& row = w_.browser_->VisibleAlbums;
    // A target already in the row needs no scrolling, and with an empty row there is no position
    // to scroll from.
    if (!row.empty() && std::find(row.begin(), row.end(), target) == row.end()) {
        // Both ends are looked up before scrolling, since row refers to the browser's own list,
        // which a scroll can change. With a row from 4 to 8, target 10 scrolls by 10 - 8 = 2 and
        // target 2 by 2 - 4 = -2, just enough to bring it to the nearer edge.
        const int first = indexOf(row.front());
        const int last = indexOf(row.back());
        // An end that is not in the shown list has index -1. The first test catches that for the
        // front, and the second for the back, as -1 is less than any valid first.
        if (first < 0 || last < first)
            ScrollBrowserBy(step);  // a row wrapping round the end: one step at a time
        else
            ScrollBrowserBy(to < first ? to - first : to - last);
    }
    w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
}

void TWindowHosts::RedrawSongListsOnly()
{
    w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
}

// ---- the hover highlight and the menus ------------------------------------------------------

QImage* TWindowHosts::HighlightTarget()
{
    // The window's own drawing buffer, not a copy: what is drawn into it reaches the screen only
    // through CopyToScreen. The window keeps ownership.
    return &w_.Offscreen.Image();
}

void TWindowHosts::CopyToScreen(const vcl::TRect& rect)
{
    w_.CopyToScreen(rect);
}

vcl::TPoint TWindowHosts::ClientToScreen(const vcl::TPoint& client) const
{
    // Starts from the client widget, whose origin can differ from WindowOrigin when the window has
    // a frame.
    return w_.ClientWidget()->mapToGlobal(client);
}

vcl::TPoint TWindowHosts::WindowOrigin() const
{
    return vcl::TPoint(w_.Left(), w_.Top());
}

void TWindowHosts::SuspendElementHints(bool suspend)
{
    if (gElemManager)
        gElemManager->HintsEnabled = !suspend;
}

void TWindowHosts::ReEvaluateHover()
{
    if (!gElemManager || Closing())
        return;
    // Plays a mouse move at the cursor's present place, so elements that changed under a resting
    // mouse are noticed. The highlight is updated after it, once the registry knows what lies
    // under the cursor.
    gElemManager->MouseMove(gElemManager->GetClientCursorPos(), false);
    w_.hover_->UpdateHoverHighlight(false, false, true);
}
