// The window's answers to the filter bars and the navigation history.

#include "covers/manager/album_bitmaps.h"
#include "covers/manager/pic_info.h"
#include "foundation/files/file_operations.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/virtual_keys.h"
#include "theater/views/album_browser.h"
#include "theater/views/compilation_renderer.h"
#include "theater/window/frm_images.h"
#include "theater/window/playback_commands.h"
#include "theater/window/quick_help_overlay.h"
#include "theater/window/window_hosts.h"
#include "theater/window/window_navigation.h"

#include <QDateTime>

namespace {

// May return null, and both shuffle methods and PlayNextAlbum check for that before they use the
// renderer.
TCompilationRenderer* artistPlaylist(const TFrmImages& w)
{
    return w.Renderer(TRendererId::Preview);
}

}  // namespace

void TWindowHosts::RecordHistoryChange()
{
    if (w_.navigation_)
        w_.navigation_->History.RecordChange();
}

void TWindowHosts::RecordHistorySortChange()
{
    if (w_.navigation_)
        w_.navigation_->History.RecordSortChange();
}

void TWindowHosts::StepHistoryBack()
{
    if (w_.navigation_)
        w_.navigation_->History.StepBack();
}

void TWindowHosts::RepaintBars()
{
    w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
}

bool TWindowHosts::MouseButtonHeld()
{
    return vcl::GetKeyState(vcl::VK_LBUTTON) < 0 || vcl::GetKeyState(vcl::VK_RBUTTON) < 0;
}

// The pointer leads into navigation_ and is good only as long as that object lives; null means
// there is no navigation.
TNavHistory* TWindowHosts::History()
{
    return w_.navigation_ ? &w_.navigation_->History : nullptr;
}

bool TWindowHosts::HistoryBack()
{
    return w_.navigation_ && w_.navigation_->GoBack();
}

bool TWindowHosts::HistoryForward()
{
    return w_.navigation_ && w_.navigation_->GoForward();
}

// Returns a copy of the list, so the caller can walk it while the browser changes its row. The
// albums in it are still not the caller's.
std::vector<TAlbum*> TWindowHosts::BrowserRowAlbums()
{
    return w_.browser_ ? w_.browser_->VisibleAlbums : std::vector<TAlbum*>();
}

// Needs shownAlbums_ and its member list to exist; unlike the browser and the navigation they are
// not optional here.
int TWindowHosts::CurrentOrder()
{
    return w_.shownAlbums_->Members->Compare;
}

bool TWindowHosts::BrowserShowsTracks()
{
    return w_.browser_ && w_.browser_->ShowSongs;
}

void TWindowHosts::SetBrowserShowsTracks(bool on)
{
    if (w_.browser_)
        w_.browser_->SetShowTracks(on);
}

bool TWindowHosts::ArtistShuffle()
{
    const TCompilationRenderer* r = artistPlaylist(w_);
    return r && r->Shuffle;
}

void TWindowHosts::ToggleArtistShuffle()
{
    TCompilationRenderer* r = artistPlaylist(w_);
    if (!r)
        return;
    r->SetShuffle(!r->Shuffle);
    // Shuffle is read again after SetShuffle: only switching it on moves to another song, while
    // switching it off lets the current one go on.
    if (r->Shuffle)
        r->PlayNextSong(false);
}

void TWindowHosts::PlayNextAlbum()
{
    // From the row's album onwards, past the album that plays (at most ten steps).
    TCompilationRenderer* r = artistPlaylist(w_);
    // A local copy: the iterator below points into it and is still read after PlayAlbum, whatever
    // playback does to the filters' own list.
    const std::vector<TAlbum*> shown = w_.filters_ ? w_.filters_->VisibleAlbums() : std::vector<TAlbum*>();
    TAlbum* current = BrowserCurrentAlbum();
    auto it = std::find(shown.begin(), shown.end(), current);
    // Without the row's album among the visible ones there is no place to start from, so nothing
    // plays.
    if (!r || it == shown.end())
        return;
    TAlbum* playing = PlayingAlbum();
    int steps = 0;
    // Steps at least once, then again while it lands on the playing album. With A, B, C shown, A
    // in the row and B playing, the first step reaches B, the second C, and C is played. The count
    // only matters when the playing album fills ten places in a row.
    do {
        ++it;
    } while (it != shown.end() && *it == playing && ++steps < 10);
    // Either the list ran out, with no wrap to its start, or the tenth step still stood on the
    // playing album.
    if (it == shown.end() || *it == playing)
        return;
    r->PlayAlbum(*it, r->Shuffle, false);
    LocateBrowserCurrentAlbum(*it);
}

void TWindowHosts::PreloadThumbnail(TAlbum* album)
{
    w_.PreloadThumbnail(album);
}

int TWindowHosts::ImageCacheMax()
{
    // 200 stands in for the limit while there is no cover manager to ask.
    return w_.bitmaps_ ? w_.bitmaps_->MaxLoaded[std::size_t(pkCover)] : 200;
}

// Captures the browser as a history item that is kept outside the history itself. A second save
// replaces the first, and RestoreBrowserState uses it up.
void TWindowHosts::SaveBrowserState()
{
    if (w_.navigation_)
        browserStateBeforeManager_ = std::make_unique<TNavHistoryItem>(*w_.navigation_, QString(), true);
}

void TWindowHosts::RestoreBrowserState()
{
    if (!browserStateBeforeManager_ || !w_.navigation_)
        return;
    // Moved out first, so one save serves one restore: a second call finds nothing and returns.
    const std::unique_ptr<TNavHistoryItem> state = std::move(browserStateBeforeManager_);
    // Restoring is no step of the user's: the history records nothing meanwhile.
    TNavHistory& history = w_.navigation_->History;
    // The former value is put back, not plain false, so a caller that had already set Busy keeps
    // it set.
    const bool busy = history.Busy;
    history.Busy = true;
    state->ApplyToBrowser(true);
    history.Busy = busy;
}

void TWindowHosts::RefreshLiveHistoryEntry()
{
    if (w_.navigation_)
        w_.navigation_->History.RecaptureLive();
}

void TWindowHosts::ExpandAllFolderLevels()
{
    if (w_.bars_)
        w_.bars_->ExpandAllFolderLevels();
}

// Taken in UTC, as file times count, so a change of time zone or daylight saving does not shift
// the value.
std::uint64_t TWindowHosts::FileTimeNow()
{
    return FileTimeFromDateTime(QDateTime::currentDateTimeUtc());
}

// Quick help counts as blocking too, on top of the reasons common_ knows.
bool TWindowHosts::InputBlocked() const
{
    return common_.InputBlocked() || QuickHelpShown();
}

bool TWindowHosts::QuickHelpShown() const
{
    return w_.quickHelp_ && w_.quickHelp_->Mode;
}

void TWindowHosts::EnterQuickHelp()
{
    w_.ToggleQuickHelp();
}
