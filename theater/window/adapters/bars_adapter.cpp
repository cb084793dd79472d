// The window's answers to the filter bars and the navigation history.

#include "theater/window/adapters/bars_adapter.h"

#include "audio/playback_manager.h"
#include "covers/manager/album_bitmaps.h"
#include "covers/manager/pic_info.h"
#include "drawing/elems.h"
#include "foundation/files/file_operations.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/virtual_keys.h"
#include "theater/views/album_browser.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/base/timer.h"
#include "theater/window/base/window.h"
#include "theater/window/filters/filters.h"
#include "theater/window/filters/navigation.h"
#include "theater/window/input/browser_mouse.h"
#include "theater/window/playback/commands.h"
#include "theater/window/upkeep/album_list_upkeep.h"

#include <QDateTime>

#include <algorithm>

namespace {

// The playback manager's item kind for an album's songs.
constexpr int kExternalAlbum = 3;

}  // namespace

TBarsAdapter::TBarsAdapter(TTheaterWindow& window, TTheaterViewServices& views,
                           TAlbumListUpkeepHost& upkeepHost, TTheaterFiltersHost& filtersHost,
                           TWindowPart<TCompilation> shownAlbums, TWindowPart<TAlbumBrowser> browser,
                           TWindowPart<TTheaterFilters> filters, TWindowPart<TWindowNavigation> navigation,
                           TWindowPart<TAlbumBitmaps> bitmaps, TWindowPart<TBrowserMouse> browserMouse)
    : window_(window), views_(views), upkeepHost_(upkeepHost), filtersHost_(filtersHost),
      shownAlbums_(shownAlbums), browser_(browser), filters_(filters), navigation_(navigation),
      bitmaps_(bitmaps), browserMouse_(browserMouse)
{}

// The artist playlist is the window's Preview renderer, looked up anew at each call instead of
// being kept. It can be null, so callers test it.
TCompilationRenderer* TBarsAdapter::artistPlaylist() const
{
    return window_.Renderer(TRendererId::Preview);
}

void TBarsAdapter::RepaintBars()
{
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

// GetKeyState reports a pressed key in the sign bit and the toggle state in the lowest bit. Only
// the sign counts here: -127 is held, 1 is released but toggled. Either button is enough.
bool TBarsAdapter::MouseButtonHeld()
{
    return vcl::GetKeyState(vcl::VK_LBUTTON) < 0 || vcl::GetKeyState(vcl::VK_RBUTTON) < 0;
}

// Points into the navigation part, which keeps owning the history; null when that part is absent.
TNavHistory* TBarsAdapter::History()
{
    return navigation_ ? &navigation_->History : nullptr;
}

// Without a navigation part the answer is false, the same as for a step that could not be made.
// The next two methods follow the same rule.
bool TBarsAdapter::HistoryBack()
{
    return navigation_ && navigation_->GoBack();
}

bool TBarsAdapter::HistoryForward()
{
    return navigation_ && navigation_->GoForward();
}

bool TBarsAdapter::HistoryRemove()
{
    return navigation_ && navigation_->RemoveCurrent();
}

// The list is a copy, so the caller can walk it while the browser's row changes. The pointers in
// it still lead to the shared albums.
std::vector<TAlbum*> TBarsAdapter::BrowserRowAlbums()
{
    return browser_ ? browser_->VisibleAlbums : std::vector<TAlbum*>();
}

void TBarsAdapter::LocateBrowserAlbum(TAlbum* album)
{
    filtersHost_.LocateBrowserAlbum(album);
}

// Needs the shown list and its members to exist: neither is tested here.
int TBarsAdapter::CurrentOrder()
{
    return shownAlbums_->Members->Compare;
}

QStringList TBarsAdapter::StartFolders()
{
    return filtersHost_.StartFolders();
}

TAlbum* TBarsAdapter::PlayingAlbum()
{
    return upkeepHost_.PlayingAlbum();
}

bool TBarsAdapter::BrowserShowsTracks()
{
    return browser_ && browser_->ShowSongs;
}

void TBarsAdapter::SetBrowserShowsTracks(bool on)
{
    if (browser_)
        browser_->SetShowTracks(on);
}

bool TBarsAdapter::ArtistShuffle()
{
    const TCompilationRenderer* r = artistPlaylist();
    return r && r->Shuffle;
}

// Switching shuffle on also asks for the next song at once, while switching it off leaves the
// current song alone. The flag is read again after SetShuffle, so the jump follows the state the
// renderer really has.
void TBarsAdapter::ToggleArtistShuffle()
{
    TCompilationRenderer* r = artistPlaylist();
    if (!r)
        return;
    r->SetShuffle(!r->Shuffle);
    if (r->Shuffle)
        r->PlayNextSong(false);
}

void TBarsAdapter::PlayNextAlbum()
{
    // From the row's album onwards, past the album that plays (at most ten steps).
    TCompilationRenderer* r = artistPlaylist();
    // A local copy, so the iterators below stay valid even if the filters rebuild their list while
    // an album is being started.
    const std::vector<TAlbum*> shown = filters_ ? filters_->VisibleAlbums() : std::vector<TAlbum*>();
    TAlbum* current = upkeepHost_.BrowserCurrentAlbum();
    auto it = std::find(shown.begin(), shown.end(), current);
    // A current album that is filtered out, or an empty row, ends the search at end(). This has to
    // return before the loop, which steps forward first.
    if (!r || it == shown.end())
        return;
    TAlbum* playing = upkeepHost_.PlayingAlbum();
    int steps = 0;
    // With the row A, B, C, where A is current and B plays, the first step reaches B and the
    // second stops at C. The test for the end comes first, so end() is not dereferenced.
    do {
        ++it;
    } while (it != shown.end() && *it == playing && ++steps < 10);
    // The row does not wrap round: past its last album, or if the steps ran out on the playing
    // one, what plays goes on.
    if (it == shown.end() || *it == playing)
        return;
    // The outside player plays it; the artist playlist only shows what it got.
    if (views_.IsExtPlayerActive()) {
        if (gPlaybackManager)
            gPlaybackManager->PlayItem(*it, kExternalAlbum);
        r->ShowAlbum(*it, false, true, false, nullptr);
    } else {
        // The renderer's present shuffle state is passed along, so the next album is played in the
        // same manner as the last.
        r->PlayAlbum(*it, r->Shuffle, false);
    }
    // Done after the start. The search above begins at the row's current album, so moving the row
    // is what lets a further call go on from here.
    upkeepHost_.LocateBrowserCurrentAlbum(*it);
    // A step of its own for the navigation history, as going back and forth is.
    if (navigation_)
        RestartTimer(navigation_->tmHistoryUpdateTimer);
}

void TBarsAdapter::PreloadThumbnail(TAlbum* album)
{
    views_.PreloadThumbnail(album);
}

// The store's own limit for covers, or 200 when there is no store to ask.
int TBarsAdapter::ImageCacheMax()
{
    return bitmaps_ ? bitmaps_->MaxLoaded[std::size_t(pkCover)] : 200;
}

// Taken in UTC, so a change of time zone or of summer time does not shift the value.
std::uint64_t TBarsAdapter::FileTimeNow()
{
    return FileTimeFromDateTime(QDateTime::currentDateTimeUtc());
}

// The drag object belongs to the global element manager. If that or the mouse part is absent, the
// press is ignored.
void TBarsAdapter::BandWindowPressed(const vcl::TPoint& point)
{
    if (browserMouse_ && gElemManager)
        browserMouse_->PreviewBandMouseDown(gElemManager->DragAndDrop, point);
}
