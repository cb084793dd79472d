#pragma once

// The band of bars between the song lists and the album browser: the navigation strip (history
// back and forward, the caption of what the browser shows with its menu, artist shuffle, the next
// album), the filter row (album search box and its buttons, the filter entries with their "+"
// buttons, the show-songs toggle), the folder and genre row, and above the browser the sort bar,
// the preview bands and the view options. TFilterBars paints them into the window's off-screen picture at
// each full repaint, registers an element for each clickable part and handles its clicks; what
// an entry does to the album list is TTheaterFilters'.
//
// Expandable bars (folder, genre, sort, view options, filter row) keep a state byte: 0x02
// expanded, 0x04 pinned open by a click, 0x01 collapsed after a hover. The mouse resting 300 ms
// on a bar's expand button expands it and collapses every other unpinned bar; 6 s after the mouse
// left, the bar collapses unless pinned (both on tmBarMouseOver, the replaceable clock). The
// folder and genre bars share one row: expanding one collapses the other, which comes back when
// it collapses. Window thread only.

#include "platform/vcl/canvas.h"
#include "platform/vcl/component.h"
#include "platform/vcl/graphics.h"
#include "theater/window/base/colors.h"
#include "theater/window/filters/filters.h"
#include "theater/window/filters/folder_levels.h"
#include "theater/window/filters/preview_bands.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TAlbum;
class TElem;
class TNavHistory;

namespace vcl {
class TPopupMenu;
class TTimer;
}  // namespace vcl

enum TBarId : int { kBarFolder, kBarGenre, kBarSort, kBarViewOptions, kBarFilterRow, kBarCount };
constexpr std::uint8_t kBarCollapsed = 0x01;
constexpr std::uint8_t kBarExpanded = 0x02;
constexpr std::uint8_t kBarPinned = 0x04;

// Help ids of the bars' elements (the quick help points at them).
constexpr int kHelpBarsArea = 980;
constexpr int kHelpNavRegion = 470;
constexpr int kHelpNavCaption = 850;
constexpr int kHelpNavCaptionShuffle = 851;
constexpr int kHelpNavBack = 853;
constexpr int kHelpNavForward = 854;
constexpr int kHelpFirstFilterEntry = 900;
// A folder level's arrow, collapsed and expanded.
constexpr int kHelpFolderLevelClosed = 406;
constexpr int kHelpFolderLevelOpen = 407;
// The filter row's expand button, collapsed and expanded.
constexpr int kHelpFilterRowExpand = 446;
constexpr int kHelpFilterRowCollapse = 447;
// The popup value a filter entry's menu carries.
constexpr int kFilterEntryMenuValue = 20;
constexpr int kHelpShowSongs = 440;
constexpr int kHelpSearchBox = 739;
constexpr int kBandElemId = 453;
constexpr int kBandWindowElemId = 452;

// What the bars reach of the window.
class TFilterBarsHost {
public:
    virtual ~TFilterBarsHost() = default;
    // A full repaint.
    virtual void RepaintBars() = 0;
    // A mouse button is down now (the leave timer is not started then).
    virtual bool MouseButtonHeld() = 0;
    // The navigation history (null: none) and its steps; true when it moved.
    virtual TNavHistory* History() = 0;
    virtual bool HistoryBack() = 0;
    virtual bool HistoryForward() = 0;
    // The step the strip's caption names dropped, the one before it shown; the host repaints.
    virtual bool HistoryRemove() = 0;
    // The albums the browser row shows now, left to right; moving the row to an album.
    virtual std::vector<TAlbum*> BrowserRowAlbums() = 0;
    virtual void LocateBrowserAlbum(TAlbum* album) = 0;
    // The shown list's album order (library/model/album_orders.h) and the library's start
    // folders.
    virtual int CurrentOrder() = 0;
    virtual QStringList StartFolders() = 0;
    virtual TAlbum* PlayingAlbum() = 0;
    // The album browser's song lists under the covers.
    virtual bool BrowserShowsTracks() = 0;
    virtual void SetBrowserShowsTracks(bool on) = 0;
    // The artist playlist's shuffle and its next album (navigation codes 5 and 9).
    virtual bool ArtistShuffle() = 0;
    virtual void ToggleArtistShuffle() = 0;
    virtual void PlayNextAlbum() = 0;
    // The thumbnails of the bands' first albums are preloaded; the image cache's maximum.
    virtual void PreloadThumbnail(TAlbum* album) = 0;
    virtual int ImageCacheMax() = 0;
    // FILETIME now (the age labels of the bands).
    virtual std::uint64_t FileTimeNow() = 0;
    // A press on the bands' visible-range box (client point): its drag scrolls the browser.
    virtual void BandWindowPressed(const vcl::TPoint& point) = 0;
};

// Where the bars go; the window's layout (base/screen_layout.h) gives the tops.
struct TBarsGeometry {
    int ClientWidth = 0;
    int BarsTop = 0;
    int BandsTop = 0;
    int BarHeight = 20;
    int Margin = 6;
    bool ShowFolderRow = true;
    bool Maxi = true;  // the preview bands are shown only in the maxi display
};

class TFilterBars : public vcl::TComponent {
public:
    static constexpr int kHoverOpenMs = 300;
    static constexpr int kLeaveCloseMs = 6000;
    // The sort bar's ten entries and their album orders (0: the default order).
    static constexpr int kSortEntryCount = 10;
    static int SortEntryOrder(int entry, int defaultOrder);

    TFilterBars(vcl::TComponent* owner, TFilterBarsHost& host, TTheaterFilters& filters);
    ~TFilterBars() override;

    std::array<std::uint8_t, kBarCount> BarState {};
    // The genre bar's state while the folder bar has the row.
    std::uint8_t SavedGenreState = 0;
    // The bar under the mouse and the bar the hover timer waits for (-1: none).
    int HoverBar = -1;
    int PendingBar = -1;
    vcl::TTimer* tmBarMouseOver;
    // The five view options (values 1 to 5; index 0 unused) and the second browser flag.
    std::array<bool, 6> ViewOptions {};
    bool SecondBrowserFlag = false;
    // Which entries of the filter row show, by entry code (0 to 56).
    std::array<bool, 57> EntryVisible {};
    bool ShowRatingEntries = true;
    // The menu a right click on a filter entry opens (mnFilters, the window's); none without it.
    vcl::TPopupMenu* FiltersMenu = nullptr;
    // The menus a right click on a genre entry (mnGenre) and on a start folder of the folder bar
    // (mnStartDir) opens, the window's; the entry's element carries the genre's index into the
    // genre list or the start folder's index. None without them.
    vcl::TPopupMenu* GenreMenu = nullptr;
    vcl::TPopupMenu* StartDirMenu = nullptr;
    // The genre bar's letter page, and each folder level's.
    int GenrePage = 0;
    std::array<int, kFolderLevelsMax> FolderPages {};
    // Each folder level's state, by depth below the start folder (the bars' bits): expanded, the
    // level lists all its album sub-folders; collapsed, only the selected ones (or the one on the
    // way to the selection). The level of the selected folder's own sub-folders shows only while
    // expanded. Every level is expanded at first.
    std::array<std::uint8_t, kFolderLevelsMax> FolderLevelState {};
    bool LevelExpanded(int level) const
    {
        return level >= 0 && level < kFolderLevelsMax
            && (FolderLevelState[std::size_t(level)] & kBarExpanded);
    }
    // The filter row's entries have room (the row is expanded): it is by default.
    bool FilterRowShown() const { return (BarState[kBarFilterRow] & kBarExpanded) != 0; }
    bool Expanded(TBarId bar) const { return (BarState[bar] & kBarExpanded) != 0; }

    // Paints every bar into the canvas and registers their elements.
    void Paint(vcl::TCanvas& canvas, const TBarsGeometry& geometry, const TColorElements& colors,
               const vcl::TFont& font);

    // ---- handlers (the elements' values) ---------------------------------------------------------
    // Navigation strip codes: 1 back, 2 forward, 5 artist shuffle, 9 the next album.
    void NavigationClick(int code);
    // The menu a right click on the strip's caption opens (mnNavHistoryItem): "Remove"
    // (mnNavHistoryItemRemove) drops the step the caption names.
    vcl::TPopupMenu* mnNavHistoryItem() const { return navHistoryMenu_.get(); }
    void mnNavHistoryItemRemoveClick();
    // A filter entry's index, or 1000 + index for its "+" button.
    void EntryClick(int value);
    // A sort bar entry: its order, or the default order when that order is already current.
    void SortClick(int entry);
    // View option values 1 to 5 toggle the option.
    void ViewOptionClick(int value);
    // 0 the browser's song lists, 4 the second browser flag.
    void ShowSongsClick(int value);
    // A band: the browser moves to its first album unless the row shows it already.
    void BandClick(TAlbum* album);
    // An expand button: param 10 or 11 toggles only the pin; else the pin and the state.
    void ExpandClick(TBarId bar, int param);
    // A folder level's arrow: the level between expanded (pinned) and collapsed.
    void FolderLevelClick(int level);
    // Every level expanded and pinned, as at first.
    void ExpandAllFolderLevels();
    // The genre bar's entries: -4 the filter, -3 a letter page (page), else the genre index.
    void GenreClick(int value, int page = 0);
    // The window's every mouse move: entering or leaving an expand button painted last.
    void TrackMouse(const vcl::TPoint& point);
    // The mouse entered or left a bar's expand button.
    void BarEnter(TBarId bar);
    void BarLeave(TBarId bar);
    void tmBarMouseOverTimer();

    // Where the navigation strip begins (its caption box's left edge), as painted last.
    int NavigationLeft() const { return navigationLeft_; }
    // The preview bands as last built (for tests and the benchmark).
    const std::vector<TBandGroup>& BandGroups() const { return groups_; }
    // Pixels per album of the bands as painted last; 0 while no bands are shown.
    double BandScale() const { return bandScale_; }
    // Rebuilds the groups when the filters, the order or the list changed since the last build;
    // otherwise the visible albums are not asked for (a repaint for colours alone stays cheap).
    void UpdateBandGroups();
    // The entries shown in the filter row, by index, in order.
    std::vector<int> ShownEntries() const;

private:
    void setExpanded(TBarId bar, bool on);
    void collapseOthers(TBarId keep);
    void paintNavigation(vcl::TCanvas& canvas, const TBarsGeometry& g, const TColorElements& colors);
    void paintFilterRow(vcl::TCanvas& canvas, const TBarsGeometry& g, const TColorElements& colors);
    void paintFolderGenreRow(vcl::TCanvas& canvas, const TBarsGeometry& g, const TColorElements& colors);
    // The levels below the selected folder's start folder, from x up to limit; the x after them.
    int paintFolderLevels(vcl::TCanvas& canvas, const vcl::TRect& row, int x, int limit, int margin,
                          const TColorElements& colors);
    void paintSortAndBands(vcl::TCanvas& canvas, const TBarsGeometry& g, const TColorElements& colors);
    void paintBands(vcl::TCanvas& canvas, const vcl::TRect& rect, const TColorElements& colors);
    int paintExpandButton(vcl::TCanvas& canvas, TBarId bar, int x, int top, int height, vcl::TColor color,
                          int helpId);

    TFilterBarsHost& host_;
    TTheaterFilters& filters_;
    std::vector<TBandGroup> groups_;
    std::vector<TAlbum*> bandAlbums_;
    int bandsOrder_ = -1;
    double bandScale_ = 0;
    // What the groups were built from (empty: never built).
    std::optional<TTheaterFilters::TVisibleStamp> bandsStamp_;
    int searchRight_ = 0;
    int navigationLeft_ = 0;
    std::unique_ptr<vcl::TPopupMenu> navHistoryMenu_;
    std::vector<std::pair<vcl::TRect, TBarId>> expandButtons_;
};
