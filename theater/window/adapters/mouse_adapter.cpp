// The theater window's side of its mouse parts: the mouse rules, the album browser's handlers,
// the hover highlight's picture, the menus' placement and the mouse-position check, answered
// from the window, its element registry, its views and its engine.

#include "theater/window/adapters/mouse_adapter.h"

#include "audio/audio_manager.h"
#include "drawing/behaviours.h"
#include "drawing/elems.h"
#include "foundation/process/program_globals.h"
#include "library/model/album.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/menus.h"
#include "theater/views/album_browser.h"
#include "theater/views/album_browser_window.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/adapters/menus_host.h"
#include "theater/window/base/common.h"
#include "theater/window/base/redraw_kinds.h"
#include "theater/window/base/settings.h"
#include "theater/window/base/window.h"
#include "theater/window/filters/bars.h"
#include "theater/window/filters/filters.h"
#include "theater/window/input/album_popup.h"
#include "theater/window/input/hint_panel.h"
#include "theater/window/input/sizing.h"
#include "theater/window/menus/menus.h"
#include "theater/window/picture/box.h"
#include "theater/window/picture/handles.h"
#include "theater/window/playback/commands.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace {

// The views' display mode is compared with this number in MaxiDisplayMode, so the two must keep
// meaning the same mode.
constexpr int kMaxiWindowMode = 3;

}  // namespace

// The constructor only stores references and part handles and calls nothing on them. The renderers
// are held as a reference to the window's array, not a copy, so the lookups below see what its
// slots hold at the time of the call. The window and the other referenced objects must outlive
// this adapter.
TMouseAdapter::TMouseAdapter(TTheaterWindow& window, TWindowCommon& common, TTheaterViewServices& views,
                             TAlbumBrowserWindow& browserWindow, TMainPictureBoxHost& pictureHost,
                             const TRenderers& renderers, TWindowPart<TAudioManager> audio,
                             TWindowPart<TAlbumBrowser> browser,
                             TWindowPart<TAlbumListIterator> albumIterator,
                             TWindowPart<TTheaterFilters> filters, TWindowPart<TFilterBars> bars,
                             TWindowPart<TWindowPopup> popup, TWindowPart<THoverHighlight> hover,
                             TWindowPart<TWindowSizing> sizing, TWindowPart<TMousePosCheck> mousePosCheck,
                             TWindowPart<TAutoFullImage> autoFullImage, TWindowPart<TMainPictureBox> mainBox,
                             TWindowPart<TTheaterMenus> menus, TWindowPart<TWindowMenuHost> menuHost,
                             TWindowPart<vcl::TPopupMenu> albumPopup,
                             TWindowPart<vcl::TPopupMenu> artistInfoPopup, TWindowPart<THintPanel> hintPanel)
    : window_(window), common_(common), views_(views), browserWindow_(browserWindow),
      pictureHost_(pictureHost), renderers_(renderers), audio_(audio), browser_(browser),
      albumIterator_(albumIterator), filters_(filters), bars_(bars), popup_(popup), hover_(hover),
      sizing_(sizing), mousePosCheck_(mousePosCheck), hintPanel_(hintPanel), autoFullImage_(autoFullImage),
      mainBox_(mainBox), menus_(menus), menuHost_(menuHost), albumPopup_(albumPopup),
      artistInfoPopup_(artistInfoPopup)
{}

// ---- shared by several parts ----------------------------------------------------------------

bool TMouseAdapter::Closing() const
{
    return common_.Closing();
}

bool TMouseAdapter::RedrawNeeded() const
{
    return window_.IsRedrawNeeded();
}

void TMouseAdapter::RedrawScreen()
{
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

// ---- the mouse rules ------------------------------------------------------------------------

bool TMouseAdapter::InputBlocked() const
{
    // An open quick help blocks the mouse just as the window's own shared blocking does; either
    // one is enough.
    return common_.InputBlocked() || pictureHost_.QuickHelpShown();
}

bool TMouseAdapter::StartupDone() const
{
    return window_.FirstShowDone();
}

bool TMouseAdapter::MaxiDisplayMode() const
{
    return views_.DisplayMode() == kMaxiWindowMode;
}

void TMouseAdapter::HideHintPanel()
{
    if (hintPanel_)
        hintPanel_->Hide();
}

bool TMouseAdapter::WindowActive() const
{
    return common_.WindowActive();
}

bool TMouseAdapter::CursorOverWindow() const
{
    // Compares top-level windows, not rectangles: where another window covers this one at the
    // cursor, the answer is false although the cursor lies within this window's bounds. Qt gives
    // null where none of the application's windows is hit, which is false too.
    return QApplication::topLevelAt(vcl::GetCursorPos()) == window_.Form().Widget()->window();
}

void TMouseAdapter::SetDefaultCursor()
{
    window_.Form().Widget()->unsetCursor();
}

bool TMouseAdapter::FullScreenPictureShown() const
{
    return pictureHost_.FullScreenActive();
}

void TMouseAdapter::ResetAutoFullImageTimer()
{
    if (autoFullImage_)
        autoFullImage_->ResetAutoFullImageTimer();
}

void TMouseAdapter::BrowserTrackMouse(const vcl::TPoint& client)
{
    // The browser and the bars follow the same client point independently, so either may be absent
    // without stopping the other.
    if (browser_)
        browser_->MouseMoved(client.x(), client.y());
    if (bars_)
        bars_->TrackMouse(client);
}

bool TMouseAdapter::RealFullscreen() const
{
    return sizing_->RealFullscreen;
}

void TMouseAdapter::ToggleRealFullscreen()
{
    sizing_->ToggleRealFullscreen();
}

void TMouseAdapter::ToggleMaximized()
{
    vcl::TForm& form = window_.Form();
    // Only the maximized state goes back to normal; whatever else the form reports, minimized
    // included, becomes maximized.
    form.SetWindowState(form.WindowState() == vcl::TWindowState::wsMaximized
                            ? vcl::TWindowState::wsNormal
                            : vcl::TWindowState::wsMaximized);
}

// Tells whether an untyped owner is one of the window's renderers by comparing addresses, never by
// looking into the object, so a pointer of any kind may be passed. The owner must have been stored
// from a TCompilationRenderer pointer for the addresses to agree. Null or a stranger gives
// nullptr, and the array keeps ownership of what is returned.
TCompilationRenderer* TMouseAdapter::AsCompilationRenderer(void* owner) const
{
    for (const auto& renderer : renderers_)
        if (renderer && static_cast<void*>(renderer.get()) == owner)
            return renderer.get();
    return nullptr;
}

TSongListRenderer* TMouseAdapter::AsSongListRenderer(void* owner) const
{
    // The same address test one level down, on the song list each renderer owns. Empty slots and
    // renderers without a song list are passed over, so a null owner matches nothing.
    for (const auto& renderer : renderers_)
        if (renderer && renderer->SongList && static_cast<void*>(renderer->SongList.get()) == owner)
            return renderer->SongList.get();
    return nullptr;
}

TCompilationRenderer* TMouseAdapter::ParentRenderer(TSongListRenderer* songList) const
{
    // The way back from a song list to the renderer that owns it; nullptr when no slot holds that
    // list.
    for (const auto& renderer : renderers_)
        if (renderer && renderer->SongList.get() == songList)
            return renderer.get();
    return nullptr;
}

void TMouseAdapter::EnsureSongsLoaded(TCompilation* compilation)
{
    // Loads only when the list is missing or empty, so songs already present are left alone. A
    // compilation that stays empty after loading is asked again on the next call.
    if (compilation && (!compilation->Songs || compilation->Songs->Count() == 0))
        compilation->EnsureLoaded();
}

vcl::TPopupMenu* TMouseAdapter::MainPopupMenu()
{
    // Null until there are menus, so the caller has to test the result.
    return menus_ ? menus_->mnMainPopup : nullptr;
}

// The album menu shows what the clicked element's kind and the moment allow; the window's
// other menus come with the parts that fill them.
void TMouseAdapter::PreparePopupMenu(vcl::TPopupMenu* menu, const TPopupContext& context)
{
    // The artist info menu is filled by the window from the click's context and then leaves at the
    // next test, unless it is also the album menu.
    if (menu && menu == artistInfoPopup_.get())
        window_.PrepareArtistInfoPopup(context);
    if (menu != albumPopup_.get())
        return;
    // The click is reduced to plain facts first, and the choice of item states is then made from
    // these facts alone.
    TAlbumPopupFacts facts;
    facts.Kind = context.PopupKind;
    facts.HasSong = context.PopupSong != nullptr;
    facts.HasAlbum = context.PopupAlbum != nullptr;
    facts.HasCompilation = context.PopupCompilation != nullptr;
    facts.HasItemOrOwner = context.Elem != nullptr
        && (context.Elem->PopupItem != nullptr || context.Elem->PopupOwner != nullptr);
    // The playlist panel takes albums while its deck does not play.
    facts.CustomRendererIdle = audio_->IsDeckIdle(int(TRendererId::Playlist));
    // The null test matters: without it, a click outside any renderer would count as the artist
    // panel whenever the Preview slot had no renderer.
    facts.ContextIsArtistRenderer
        = context.PopupRenderer != nullptr && context.PopupRenderer == window_.Renderer(TRendererId::Preview);
    const TCompilation* shown
        = context.PopupRenderer ? context.PopupRenderer->GetShownCompilation() : nullptr;
    // Needs a shown compilation, its song list and a clicked song; if one is missing, the fact
    // keeps its initial value. A song at index 0 counts as found, hence the comparison with zero.
    if (shown && shown->Songs && context.PopupSong)
        facts.ClickedInCompilation = shown->Songs->IndexOf(context.PopupSong) >= 0;
    // All facts must be filled in by this point: the three preparations and the final item states
    // read the same object.
    menuHost_->PreparePictureItems(facts);
    menuHost_->PrepareFilesItems(facts);
    menuHost_->PrepareScrobblerItems(facts);
    ApplyPopupState(menu->Items(), AlbumPopupState(facts));
}

void TMouseAdapter::CheckCursorPosition()
{
    mousePosCheck_->onMousePosCheck();
}

void TMouseAdapter::FocusWindowOnClick()
{
    // A copy: the handler usually restores the one it replaced.
    if (common_.EditActive())
        if (const std::function<void()> outside = common_.ClickOutsideHandler())
            outside();
    // In the mini player a click leaves the focus where it is. The edit's outside-click handler
    // above has already run by now, so it finishes before the focus moves.
    if (!window_.MiniPlayer())
        views_.FocusWindow();
}

// ---- the album browser's handlers -----------------------------------------------------------

bool TMouseAdapter::StartAlbumDrag(TElem* elem, TAlbum* album, int x, int y)
{
    return browserWindow_.DragAlbum(elem, album, x, y);
}

// Adds the album if it is absent and removes it if present. FocusedAlbum is left untouched, so it
// can name an album that is no longer selected; MoveSelectionBy checks for that before starting
// from it.
void TMouseAdapter::ToggleBrowserSelection(TAlbum* album)
{
    if (!browser_ || !browser_->Selection)
        return;
    TSelection& selection = *browser_->Selection;
    if (selection.Contains(album))
        selection.Albums.erase(album);
    else
        selection.Albums.insert(album);
    // Called after the set has changed, so the handler sees the new selection.
    if (selection.OnChange)
        selection.OnChange(&selection);
}

void TMouseAdapter::ShowAlbumInArtistPlaylist(TAlbum* album, int songIndex)
{
    if (album == nullptr)
        return;
    TCompilationRenderer& artist = *window_.Renderer(TRendererId::Preview);
    // An index outside the list, or an album without a song list, gives no song, yet the album is
    // still shown. With 10 songs, indexes 0 to 9 name a song, while -1 and 10 give nullptr.
    TSong* song = songIndex >= 0 && album->Songs && songIndex < album->Songs->Count()
        ? album->Songs->GetSong(songIndex)
        : nullptr;
    artist.ShowAlbum(album, false, true, false, song);
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

int TMouseAdapter::BrowserRowsShown() const
{
    // The visible albums count as one row however many there are, so the answer is 1 or 0 and
    // never a number of covers.
    return browser_ && !browser_->VisibleAlbums.empty() ? 1 : 0;
}

int TMouseAdapter::CoversPerRow() const
{
    return browser_ ? browser_->CoversPerRow : 0;
}

void TMouseAdapter::ScrollBrowserBy(int albums)
{
    ScrollBrowserStepped(albums, 0);
}

void TMouseAdapter::ScrollBrowserStepped(int albums, int stepMs)
{
    // The other scroll methods here all end in this call. The sign of the album count gives the
    // direction, and ScrollBrowserBy passes a step time of 0.
    if (browser_)
        browser_->ScrollBy(albumIterator_.get(), albums, stepMs);
}

double TMouseAdapter::BandScale() const
{
    // Without bars the scale is 0, not 1, so a caller must not divide by it untested.
    return bars_ ? bars_->BandScale() : 0;
}

void TMouseAdapter::ScrollBrowserByKeys(int amount, int speed)
{
    ScrollBrowserStepped(amount, speed);
}

TBrowserMouseHost::TSpeed TMouseAdapter::ArrowKeySpeed() const
{
    using TKeys = decltype(TTheaterSettings::Keys);
    const TTheaterSettings& settings = window_.Settings();
    // The configured speed goes out unclamped with its limits beside it; keeping it within them is
    // left to the receiver.
    return {settings.Keys.BrowserSpeedScroll, TKeys::kScrollMin, TKeys::kScrollMax};
}

TBrowserMouseHost::TSpeed TMouseAdapter::PageKeySpeed() const
{
    using TKeys = decltype(TTheaterSettings::Keys);
    const TTheaterSettings& settings = window_.Settings();
    return {settings.Keys.BrowserSpeedPageScroll, TKeys::kPageScrollMin, TKeys::kPageScrollMax};
}

bool TMouseAdapter::HasSelectedAlbum() const
{
    return browser_ && browser_->Selection && !browser_->Selection->Albums.empty();
}

// Moves a selection of one or more albums to a single album, step places along the filtered list,
// and scrolls the row just far enough to show it. Nothing happens without a selection or filters,
// when no selected album passes the filters, or when the move is stopped at an end.
void TMouseAdapter::MoveSelectionBy(int step)
{
    if (!HasSelectedAlbum() || !filters_)
        return;
    TSelection& selection = *browser_->Selection;
    const std::vector<TAlbum*> albums = filters_->VisibleAlbums();
    // Gives the place in the filtered list, or -1 for an album the filters hide.
    const auto indexOf = [&albums](const TAlbum* album) {
        const auto at = std::find(albums.begin(), albums.end(), album);
        return at == albums.end() ? -1 : int(at - albums.begin());
    };
    // From the focused album, or else the first selected one in the shown order.
    int from = selection.Contains(selection.FocusedAlbum) ? indexOf(selection.FocusedAlbum) : -1;
    // Runs only while no start is known and ends at the first hit. It also covers a focused album
    // that is selected but filtered out.
    for (int i = 0; from < 0 && i < int(albums.size()); ++i)
        if (selection.Contains(albums[std::size_t(i)]))
            from = i;
    // Past this test the list holds at least one album, so the upper bound of the clamp below
    // cannot fall under 0.
    if (from < 0)
        return;
    // The selection stops at the ends of the list rather than wrapping round.
    const int to = std::clamp(from + step, 0, int(albums.size()) - 1);
    // With 10 albums, a step of 5 from index 8 is clamped to 9 and moves; from index 9 it stays at
    // 9, and neither OnChange nor a redraw follows.
    if (to == from)
        return;
    TAlbum* target = albums[std::size_t(to)];
    // A multiple selection collapses to the target, and the focus moves with it so that the next
    // step starts there.
    selection.Albums = {target};
    selection.FocusedAlbum = target;
    if (selection.OnChange)
        selection.OnChange(&selection);
    // The row follows when the selection leaves it.
    const std::vector<TAlbum*>& row = browser_->VisibleAlbums;
    if (!row.empty() && std::find(row.begin(), row.end(), target) == row.end()) {
        const int first = indexOf(row.front());
        const int last = indexOf(row.back());
        // An album missing from the list has index -1, so this test also catches a last album that
        // the filters no longer show.
        if (first < 0 || last < first)
            ScrollBrowserBy(step);  // a row wrapping round the end: one step at a time
        else
            ScrollBrowserBy(to < first ? to - first : to - last);
    }
    // Comes last so that the new selection and any scroll request are both in place when the
    // screen is redrawn.
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TMouseAdapter::ResetLastAnimationEnd()
{
    window_.ResetLastAnimationEnd();
}

void TMouseAdapter::RedrawSongListsOnly()
{
    window_.RepaintOneShot(gRedrawSongListsOnly, true, false);
}

// ---- the hover highlight and the menus ------------------------------------------------------

QImage* TMouseAdapter::HighlightTarget()
{
    // Points into the views' own off-screen bitmap, so drawing on it changes that buffer directly;
    // the caller must not delete it.
    return &views_.OffscreenBitmap().Image();
}

void TMouseAdapter::RestoreSavedMainPicture()
{
    if (mainBox_)
        mainBox_->RestoreMainPicToBuffer();
}

void TMouseAdapter::CopyToScreen(const vcl::TRect& rect)
{
    views_.CopyToScreen(rect);
}

vcl::TPoint TMouseAdapter::ClientToScreen(const vcl::TPoint& client) const
{
    // Maps from the client widget rather than the whole form, because the point is measured from
    // the client area's corner.
    return window_.Form().ClientWidget()->mapToGlobal(client);
}

vcl::TPoint TMouseAdapter::WindowOrigin() const
{
    const vcl::TForm& form = window_.Form();
    return vcl::TPoint(form.Left(), form.Top());
}

void TMouseAdapter::SuspendElementHints(bool suspend)
{
    // Set in both directions, so each suspension needs a matching call with false to bring the
    // hints back.
    if (gElemManager)
        gElemManager->HintsEnabled = !suspend;
    // A hint already up would stay over the menu for the rest of its time.
    if (suspend && hintPanel_)
        hintPanel_->Hide();
}

void TMouseAdapter::ReEvaluateHover()
{
    if (!gElemManager || Closing())
        return;
    // Uses the cursor's position at this moment, not a remembered one. The element manager is told
    // first, so the highlight is updated after it has taken in where the cursor is.
    gElemManager->MouseMove(gElemManager->GetClientCursorPos(), false);
    hover_->UpdateHoverHighlight(false, false, true);
}

// ---- the mouse-position check ---------------------------------------------------------------

bool TMouseAdapter::PopupMenuOpen() const
{
    return popup_ && popup_->PopupOpen;
}

bool TMouseAdapter::IsForegroundWindow() const
{
    return window_.Form().Widget()->isActiveWindow();
}

vcl::TPoint TMouseAdapter::ClientCursorPos() const
{
    // Without an element manager the answer is (-1, -1), a point outside the client area, whose
    // coordinates start at 0.
    return gElemManager ? gElemManager->GetClientCursorPos() : vcl::TPoint(-1, -1);
}

void TMouseAdapter::CheckRegionAt(const vcl::TPoint& point)
{
    if (gElemManager)
        gElemManager->CheckRegionAt(point);
}
