/*
 * Turns clicks and mouse moves on the bars into state changes, filter calls and host actions, and
 * builds the preview bands' groups. Hovering runs from TrackMouse through BarEnter or BarLeave,
 * which share one timer and PendingBar, to tmBarMouseOverTimer, which opens or closes the bar.
 * Hover and expand clicks both open and close bars through setExpanded, which also settles whether
 * the folder or the genre bar has their shared row. TrackMouse tests the rectangles in
 * expandButtons_, so it finds no bar while that list is empty.
 */
#include "theater/window/filters/bars.h"

#include "foundation/gui/window_helpers.h"
#include "library/model/album_orders.h"
#include "library/model/model_globals.h"
#include "library/model/multi_album_settings.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/timer.h"
#include "theater/views/nav_history.h"
#include "theater/window/base/timer.h"
#include "theater/window/filters/filters.h"

#include <algorithm>

namespace {

// The sort bar's orders after the default one (entry 0).
constexpr int kSortOrders[TFilterBars::kSortEntryCount] = {
    kAlbumOrderDefault, kAlbumOrderArtistSimilarity,  kAlbumOrderDateAdded, kAlbumOrderSecondsPlayed,
    kAlbumOrderYear,    kAlbumOrderParentFolder,      kAlbumOrderGenre,     kAlbumOrderLastPlayed,
    kAlbumOrderRating,  kAlbumOrderAverageSongRating,
};

// The filter row's entries shown on a first start, by code: "All", "Similar", "1 Month",
// "6 Months", "Popular", "Forgotten", "Unrated", "Great", "Best", "Top 100", the 70's to the
// 20's and this year.
constexpr int kShownByDefault[] = {0, 50, 32, 35, 51, 53, 1, 5, 6, 46, 14, 15, 16, 17, 21, 22, 20};

}  // namespace

int TFilterBars::SortEntryOrder(int entry, int defaultOrder)
{
    // Entry 0 and anything outside the table give the caller's default; entry 4, for example,
    // gives kAlbumOrderYear.
    if (entry <= 0 || entry >= kSortEntryCount)
        return defaultOrder;
    return kSortOrders[entry];
}

TFilterBars::TFilterBars(vcl::TComponent* owner, TFilterBarsHost& host, TTheaterFilters& filters)
    : vcl::TComponent(owner), host_(host), filters_(filters)
{
    tmBarMouseOver = NewStoppedTimer(this, kHoverOpenMs, [this](vcl::TComponent*) { tmBarMouseOverTimer(); });
    // Open and pinned: hovering over its arrow and leaving it does not take the entries away.
    BarState[kBarFilterRow] = kBarExpanded | kBarPinned;
    ExpandAllFolderLevels();
    for (int code : kShownByDefault)
        EntryVisible[std::size_t(code)] = true;
    // Created without an owner because the unique_ptr deletes it.
    navHistoryMenu_ = std::make_unique<vcl::TPopupMenu>(nullptr);
    navHistoryMenu_->Name = QStringLiteral("mnNavHistoryItem");
    vcl::TMenuItem* remove = AddMenuItem(navHistoryMenu_->Items(), QStringLiteral("Remove"), 0,
                                         [this](vcl::TComponent*) { mnNavHistoryItemRemoveClick(); });
    remove->Name = QStringLiteral("mnNavHistoryItemRemove");
}

TFilterBars::~TFilterBars() = default;

std::vector<int> TFilterBars::ShownEntries() const
{
    std::vector<int> shown;
    // Set by a shown entry and cleared at each separator, so a group with nothing visible adds no
    // separator and two never stand side by side.
    bool pendingSeparator = false;
    for (int entry = 0; entry < kFilterEntryCount; ++entry) {
        const int code = kFilterEntryCodes[entry];
        if (code < 0) {
            // A separator shows after a visible entry of its group.
            if (pendingSeparator)
                shown.push_back(entry);
            pendingSeparator = false;
            continue;
        }
        // Codes 1 to 6 need both their own flag and ShowRatingEntries.
        const bool rating = code >= 1 && code <= 6;
        if (!EntryVisible[std::size_t(code)] || (rating && !ShowRatingEntries))
            continue;
        shown.push_back(entry);
        pendingSeparator = true;
    }
    return shown;
}

// ---- navigation, entries, sort, options -------------------------------------------------------

void TFilterBars::NavigationClick(int code)
{
    // The two history steps return without asking for a repaint here; codes 5 and 9 share the one
    // at the end, and an unknown code does nothing.
    switch (code) {
    case 1:
        host_.HistoryBack();
        return;
    case 2:
        host_.HistoryForward();
        return;
    case 5:
        host_.ToggleArtistShuffle();
        break;
    case 9:
        host_.PlayNextAlbum();
        break;
    default:
        return;
    }
    host_.RepaintBars();
}

void TFilterBars::mnNavHistoryItemRemoveClick()
{
    host_.HistoryRemove();
}

void TFilterBars::EntryClick(int value)
{
    filters_.FilterEntryClick(value);
}

void TFilterBars::SortClick(int entry)
{
    const int order = SortEntryOrder(entry, filters_.DefaultCompare);
    filters_.SetAlbumSort(order == host_.CurrentOrder() ? filters_.DefaultCompare : order, true, false, false,
                          true);
}

void TFilterBars::ViewOptionClick(int value)
{
    // Keeps the index inside the six-element array and off its unused slot 0.
    if (value < 1 || value > 5)
        return;
    ViewOptions[std::size_t(value)] = !ViewOptions[std::size_t(value)];
    host_.RepaintBars();
}

void TFilterBars::ShowSongsClick(int value)
{
    if (value == 0)
        host_.SetBrowserShowsTracks(!host_.BrowserShowsTracks());
    else if (value == 4)
        SecondBrowserFlag = !SecondBrowserFlag;
    else
        return;
    host_.RepaintBars();
}

void TFilterBars::BandClick(TAlbum* album)
{
    if (!album)
        return;
    const std::vector<TAlbum*> row = host_.BrowserRowAlbums();
    if (std::find(row.begin(), row.end(), album) == row.end())
        host_.LocateBrowserAlbum(album);
    if (TNavHistory* history = host_.History())
        history->RecaptureLive();
    host_.RepaintBars();
}

void TFilterBars::GenreClick(int value, int page)
{
    // Turning a letter page changes only what is painted; other values go to the filters.
    if (value == -3) {
        GenrePage = page;
        host_.RepaintBars();
        return;
    }
    filters_.GenreClick(value);
}

// ---- expansion --------------------------------------------------------------------------------

void TFilterBars::setExpanded(TBarId bar, bool on)
{
    // Expanding keeps an existing pin, while collapsing overwrites the whole byte and so drops it.
    if (on) {
        // Saved only when the folder bar was not yet expanded; a repeated call would otherwise
        // overwrite the saved state with the collapsed one. A genre bar at 0x06 is saved as 0x06
        // and set to 0x01.
        if (bar == kBarFolder && !(BarState[kBarFolder] & kBarExpanded)) {
            // The folder bar takes the row; the genre bar's state waits.
            SavedGenreState = BarState[kBarGenre];
            BarState[kBarGenre] = kBarCollapsed;
        } else if (bar == kBarGenre) {
            // Written directly, because collapsing the folder bar through setExpanded would bring
            // back SavedGenreState and its pin before the genre bar's new state is worked out.
            BarState[kBarFolder] = kBarCollapsed;
        }
        BarState[bar] = std::uint8_t((BarState[bar] & kBarPinned) | kBarExpanded);
    } else {
        // Read before the byte is overwritten. Only a folder bar that really had the row gives it
        // back, and a saved state of 0 means there is nothing to restore.
        const bool folderHadRow = bar == kBarFolder && (BarState[kBarFolder] & kBarExpanded);
        BarState[bar] = kBarCollapsed;
        if (folderHadRow && SavedGenreState) {
            BarState[kBarGenre] = SavedGenreState;
            SavedGenreState = 0;
        }
    }
}

void TFilterBars::collapseOthers(TBarId keep)
{
    // Runs in bar order, so a genre bar restored by collapsing the folder bar is visited next and
    // collapses too unless pinned. The filter row is left out.
    for (int b = 0; b < kBarCount; ++b)
        if (b != keep && b != kBarFilterRow && (BarState[std::size_t(b)] & kBarExpanded)
            && !(BarState[std::size_t(b)] & kBarPinned))
            setExpanded(TBarId(b), false);
}

void TFilterBars::ExpandClick(TBarId bar, int param)
{
    // A reference into BarState, so it sees what setExpanded writes. A bar opened by hovering
    // (0x02) becomes 0x06 on a click, and the next click takes it to 0x01.
    std::uint8_t& state = BarState[bar];
    if (param == 10 || param == 11) {
        state = std::uint8_t(state ^ kBarPinned);
    } else if (state & kBarPinned) {
        setExpanded(bar, false);
    } else {
        setExpanded(bar, true);
        state |= kBarPinned;
    }
    host_.RepaintBars();
}

void TFilterBars::FolderLevelClick(int level)
{
    if (level < 0 || level >= kFolderLevelsMax)
        return;
    std::uint8_t& state = FolderLevelState[std::size_t(level)];
    state = (state & kBarExpanded) ? kBarCollapsed : std::uint8_t(kBarExpanded | kBarPinned);
    host_.RepaintBars();
}

void TFilterBars::ExpandAllFolderLevels()
{
    FolderLevelState.fill(kBarExpanded | kBarPinned);
}

void TFilterBars::TrackMouse(const vcl::TPoint& point)
{
    int under = -1;
    for (const auto& [rect, bar] : expandButtons_)
        if (rect.Contains(point))
            under = bar;
    // Moves within the same button stop here; restarting the timer on each one would keep putting
    // off the opening.
    if (under == HoverBar)
        return;
    // Leave must come before enter, since both set the same timer and PendingBar and the new bar's
    // opening has to win.
    if (HoverBar >= 0)
        BarLeave(TBarId(HoverBar));
    if (under >= 0)
        BarEnter(TBarId(under));
}

void TFilterBars::BarEnter(TBarId bar)
{
    HoverBar = bar;
    PendingBar = bar;
    // Tag tells the timer handler what to do: 1 opens PendingBar, 0 closes it.
    tmBarMouseOver->Tag = 1;
    tmBarMouseOver->SetInterval(kHoverOpenMs);
    RestartTimer(tmBarMouseOver);
}

void TFilterBars::BarLeave(TBarId bar)
{
    if (HoverBar == bar)
        HoverBar = -1;
    PendingBar = bar;
    // With a button held no close is scheduled, and an opening still waiting is cancelled.
    if (host_.MouseButtonHeld()) {
        tmBarMouseOver->SetEnabled(false);
        return;
    }
    tmBarMouseOver->Tag = 0;
    tmBarMouseOver->SetInterval(kLeaveCloseMs);
    RestartTimer(tmBarMouseOver);
}

void TFilterBars::tmBarMouseOverTimer()
{
    // Makes each start fire once.
    tmBarMouseOver->SetEnabled(false);
    if (PendingBar < 0)
        return;
    const TBarId bar = TBarId(PendingBar);
    if (tmBarMouseOver->Tag == 1) {
        // A pinned bar keeps its state, but the other unpinned bars still collapse.
        if (!(BarState[bar] & kBarPinned))
            setExpanded(bar, true);
        collapseOthers(bar);
    } else {
        if (BarState[bar] & kBarPinned)
            return;
        setExpanded(bar, false);
    }
    PendingBar = -1;
    host_.RepaintBars();
}

// ---- the preview bands' groups ----------------------------------------------------------------

void TFilterBars::UpdateBandGroups()
{
    const int order = host_.CurrentOrder();
    const TTheaterFilters::TVisibleStamp stamp = filters_.VisibleAlbumsStamp();
    // First check: an unchanged order and stamp return before the album list is fetched. The
    // initial -1 and empty stamp let the first call through.
    if (order == bandsOrder_ && stamp == bandsStamp_)
        return;
    // Stored before the lists are compared, so a new stamp with the same albums does not fetch the
    // list again next time.
    bandsStamp_ = stamp;
    std::vector<TAlbum*> albums = filters_.VisibleAlbums();
    if (order == bandsOrder_ && albums == bandAlbums_)
        return;
    TBandContext context;
    context.StartFolders = host_.StartFolders();
    context.Now = host_.FileTimeNow();
    if (gMultiAlbumSettings)
        context.TitleSimilarity = gMultiAlbumSettings->GetAlbumCloseness();
    groups_ = BuildBandGroups(albums, order, context);
    // The groups' First values index this list, so both must be replaced together.
    bandAlbums_ = std::move(albums);
    bandsOrder_ = order;
    // The groups' first covers are fetched ahead; with many groups only the first ones.
    const int max = std::max(1, host_.ImageCacheMax());
    // With a maximum of 200, 19 groups are all preloaded, while 20 or more preload only the first
    // 10. The inner max keeps at least one for small caches.
    const std::size_t preload
        = int(groups_.size()) >= max / 10 ? std::size_t(std::max(1, max / 20)) : groups_.size();
    for (std::size_t g = 0; g < std::min(preload, groups_.size()); ++g)
        host_.PreloadThumbnail(bandAlbums_[std::size_t(groups_[g].First)]);
}
