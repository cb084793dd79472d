#pragma once

// The album browser's filters, its sort order and the album search: the theater window's filter
// chain behind one TFilterCache, what each entry of the filter row does to it, how the order
// follows the filters, the search box's search, and the folder and genre selections. Every
// change of what the browser shows is recorded in the navigation history through the host.
//
// The window owns one TTheaterFilters, implements its host and forwards the filter calls of its
// navigation history (TNavHistoryWindow) here; the painters of the bars read the state here. Window
// thread only.

#include "library/filters/date_filters.h"
#include "library/filters/filter_cache.h"
#include "library/filters/play_filters.h"
#include "library/filters/rating_filter.h"
#include "library/filters/search_filters.h"
#include "library/filters/string_filters.h"
#include "library/filters/year_filter.h"
#include "platform/vcl/component.h"
#include "theater/views/nav_history_window.h"  // TBrowserFilters

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TAlbum;
class TAlbumList;

namespace vcl {
class TTimer;
}

// What the filters reach of the window.
class TTheaterFiltersHost {
public:
    virtual ~TTheaterFiltersHost() = default;

    // The browser's album list (the shown compilation's list; its Compare is the current order)
    // and the library's albums (the genre list is built from them).
    virtual TAlbumList& ShownAlbums() = 0;
    virtual const TAlbumList& LibraryAlbums() = 0;
    // The browser's current album (null when none); moving it to an album, to the first album
    // the filters accept, or on from where it stands to the next one they accept.
    virtual TAlbum* BrowserCurrentAlbum() = 0;
    virtual void LocateBrowserAlbum(TAlbum* album) = 0;
    virtual void BrowserFirstValidAlbum() = 0;
    virtual void BrowserSkipToValidAlbum() = 0;
    // The browser's search-result marker (kNoSearchMarker: none).
    virtual void SetBrowserSearchMarker(int marker) = 0;

    // The navigation history (TNavHistory): RecordChange, RecordSortChange and StepBack.
    virtual void RecordHistoryChange() = 0;
    virtual void RecordHistorySortChange() = 0;
    virtual void StepHistoryBack() = 0;

    // TFrmImages.RedrawScreen, a full repaint.
    virtual void RedrawScreen() = 0;
    // A message box with the help text of that number.
    virtual void ShowHelpMessage(int helpId) = 0;
    virtual void SetWaitCursor(bool on) = 0;
    // Whether Ctrl is held now (the input state).
    virtual bool CtrlHeld() = 0;

    // Loads the artist's similar-artists list into the similar-artists service; false when that
    // failed.
    virtual bool LoadSimilarArtists(const QString& artist) = 0;
    // The artist of the playing song; empty when nothing plays.
    virtual QString PlayingArtist() = 0;
    // TChartManager.BuildChartAlbums from the library's albums.
    virtual void BuildChartAlbums() = 0;
    // The chart position (0-based) of the album; -1 when it has none.
    virtual int ChartPosition(const TAlbum* album) = 0;

    // The search box. Active: show and enable it (tag 1) with the text, colour it
    // LightenColor(clrCategory, 64) with its text DarkenColor(box colour, 64), route its change
    // and key events to the custom playlist renderer and focus it. Not active: clear and disable
    // it (tag 0), colour it LightenColor(clrCategory, 32) with DarkenColor(.., 32), route its
    // change event back to the window and focus the window.
    virtual void SetSearchBoxActive(bool active, const QString& text) = 0;
    virtual QString SearchBoxText() = 0;
    virtual bool SearchBoxEnabled() = 0;
    // Whether the box's whole text is selected (drawn highlighted).
    // Default: no selection, for hosts whose box takes no keys.
    virtual bool SearchBoxTextSelected() { return false; }
    // Whether the box shows (the full-screen picture view hides it). Default: always.
    virtual bool SearchBoxVisible() { return true; }

    // The library's start folders (the folder bar's first level) and the folder scan's cancel.
    virtual QStringList StartFolders() = 0;
    virtual void CancelFolderScan() = 0;
};

// The options of the filters pages that steer what an entry click does (the window fills them
// from its settings and option controls).
struct TTheaterFilterOptions {
    bool IgnoreArtistThe = false;  // cbIgnoreArtistThe
    bool DateAutoSort = true;  // cbFilterAddedAutoSortByDateAdded
    bool DateAutoScroll = true;  // cbFilterAddedAutoScrollToFirst
    bool SimilarAutoSort = true;  // cbFilterArtistSimAutoSortByArtistSim
    bool SimilarAutoScroll = true;  // cbFilterArtistSimAutoScrollToFirst
    bool SimilarAutoLower = true;  // cbLastFMSimAutoLowerSim
    int SimilarLowerBound = 50;  // tbFSimilarArtistsSimilarity
    bool PopularAutoSort = true;  // cbFilterPopularAutoSortByPopularity
    bool PopularAutoScroll = true;  // cbFilterPopularAutoScrollToFirst
    int PopularMinutes = 30;  // spFilterPopularTime
    bool ForgottenAutoSort = true;  // cbFilterForgottenAutoSortByDateLastListened
    bool ForgottenAutoScroll = true;  // cbFilterForgottenAutoScrollToFirst
    int ForgottenDays = 180;  // spFilterForgottenDays
    bool BrowserPlaytime = false;  // the browser's play-time option
};

// One genre of the library with the number of its albums.
struct TGenreCount {
    QString Genre;
    int Albums = 0;
    bool operator==(const TGenreCount&) const = default;
};

// The codes of the filters with options of their own beyond the entry's box.
constexpr int kSimilarFilterCode = 50;
constexpr int kPopularFilterCode = 51;
constexpr int kForgottenFilterCode = 53;
// The filter row's entry codes by entry index (53 entries; codes below 0 are separators).
constexpr int kFilterEntryCount = 53;
extern const int kFilterEntryCodes[kFilterEntryCount];
// The "+" button's entries are 1000 + the entry index.
constexpr int kCombineEntryBase = 1000;
// The browser's search-result marker: none, or a search result shown, whose first this many
// albums the browser's scrolling stays within.
constexpr int kNoSearchMarker = 200000;
constexpr int kSearchResultMarker = 400;
constexpr int kHelpSortDuringSearch = 790;
constexpr int kHelpSortNeedsSimilar = 791;

// The years of the year codes 10 to 22 with the current year Y: the decades 1930-1939 ..
// 1990-1999, 2000 to min(2009, Y), then Y - 2, Y - 1 and Y (18 to 20), 2010-2019 (21) and 2020
// to min(2029, Y) (22). False for other codes and for a decade that has not begun.
bool FilterYearRange(int code, int currentYear, int& first, int& last);
// The last chart position of the chart codes 41 to 49 (10 ... 1000); 0 for other codes.
int FilterChartPosition(int code);
// The date filter's bounds (period table numbers) of the date codes 30 to 40: 30 to 36 the
// newest bound now and the oldest 7 ... 365 days; 37 to 40 the newest bound now and the oldest
// 730 ... 1,825 days. False for other codes.
bool FilterDateBounds(int code, int& newest, int& oldest);
// The album order a separator code chooses (-2 .. -9); -1 for others.
int SeparatorOrder(int code);

class TTheaterFilters : public vcl::TComponent {
public:
    static constexpr int kDelayedSearchMs = 500;
    static constexpr int kGenresUpdateMs = 200;

    // The chain starts with every filter off; currentYear fixes the year entries' ranges.
    TTheaterFilters(vcl::TComponent* owner, TTheaterFiltersHost& host, int currentYear);
    ~TTheaterFilters() override;

    // The head of the browser's chain (the iterators filter through it).
    TFilterCache Cache;
    TFilterRating Rating {-1, 3, -1, 3, true, false};
    TFilterDirectories Folders {false};
    TFilterGenre Genres {false, false};
    TFilterSearch Search {QString(), false};
    TFilterCharts Charts {1, 100, false};
    TFilterLastFMSim Similar {50, 100, false, false, 0};
    TFilterAlbumYear Years {0, 0, false};
    TFilterForgotten Forgotten {180, false};
    TFilterPopular Popular {30, false};
    TFilterPlaytime Playtime {0, 0, false};
    TFilterDate Date {false, 1, 13};

    TTheaterFilterOptions Options;
    // The default order: by artist (ignoring a leading "The" with the option) or by title.
    int DefaultCompare;
    bool SearchPlus = false;
    QString SearchText;
    int OrderBeforeSearch;
    // The genre bar's copy of the library's genre list (refreshed 200 ms after a change).
    std::vector<TGenreCount> LibraryGenres;
    std::vector<TGenreCount> FilteredGenres;

    vcl::TTimer* tmDelayedSearch;
    vcl::TTimer* tmDelayedFilteredGenresUpdate;

    // The albums of the shown list that the chain accepts, in its order.
    std::vector<TAlbum*> VisibleAlbums();
    // What VisibleAlbums answers from: the shown list's and the filter cache's change stamps.
    // While it stays the same, so do the visible albums.
    struct TVisibleStamp {
        std::uint64_t List = 0;
        std::uint64_t Filters = 0;
        bool operator==(const TVisibleStamp&) const = default;
    };
    TVisibleStamp VisibleAlbumsStamp();

    // A click on entry index Entry of the filter row (1000 + index: its "+" button); Artist for
    // "Similar"; FromCode when a command, not a click, asks.
    void FilterEntryClick(int Entry, const QString& Artist = QString(), bool FromCode = false);
    bool IsFilterEntryActive(int Entry) const;
    // The similar-artists filter for Artist with every other filter (the genre and folder
    // filters too) and the search off.
    void SelectSimilarArtistAlone(const QString& Artist);
    // When Genre is one of the library's genres (case-insensitive): the genre filter on for that
    // genre alone, every other filter and the search off, recorded and repainted. False, and
    // nothing changed, for any other text.
    bool SelectGenreAlone(const QString& Genre);
    // Decade entries: the album's year is in the range; chart entries: its position is at most N.
    bool FilterEntryMatches(int Entry, const TAlbum* Album) const;
    // Always false; refuses (help texts 790, 791) the orders the filters do not allow.
    bool SetAlbumSort(int Comparator, bool Repaint, bool NoHistory, bool Force, bool ResetPosition);
    // The first separator's hint for the current and the default order (mgAltSortHints).
    QString FirstSeparatorHint() const;
    // Switches cbIgnoreArtistThe: the default switches between the two artist orders and the
    // list is re-sorted when the default is current.
    void SetIgnoreArtistThe(bool on);

    void ClearMainFilters(bool EndSearchToo, bool KeepHistory, const TFilter* Except = nullptr);
    // Any main filter but Except active, or the search.
    bool AnyMainFilterActive(const TFilter* Except = nullptr) const;
    bool NoMainFilterActive(bool WithSearch) const;

    bool IsSearchActive() const;
    // The search box's text changed.
    void eAlbumSearchChange(const QString& text);
    // A mouse button pressed on the search box: it is enabled and takes the typed characters;
    // repaint.
    void eAlbumSearchMouseDown();
    // The search box as it shows: its text (a type-ahead's text too) and whether it is enabled.
    QString SearchBoxText() const { return host_.SearchBoxText(); }
    bool SearchBoxEnabled() const { return host_.SearchBoxEnabled(); }
    bool SearchBoxTextSelected() const { return host_.SearchBoxTextSelected(); }
    bool SearchBoxVisible() const { return host_.SearchBoxVisible(); }
    void tmDelayedSearchTimer();
    void BeginSearch(const QString& Text, bool FromUser, bool Force, bool RecordHistory);
    void RunSearch(bool Repaint, bool Force, bool AllowPlus);
    void EndSearch(bool Repaint, bool NoHistory, bool Restore);
    QString GetSearchText() const;
    // The search bar's buttons: search plus, and begin or end.
    void SearchPlusClick();
    void SearchButtonClick();

    // The filters options page (after start-up): the similarity track bar (lower bound),
    // cbFSimilarArtistIncludeOriginal (upper bound 200, else 100), the rank limit; each repaints.
    void SetSimilarLowerBound(int value);
    void SetSimilarIncludeOriginal(bool on);
    void SetSimilarRankLimit(bool on, int maxRank);
    // The "Apply settings now" buttons: the popular minutes and forgotten days from the options,
    // neither filter switched on or off; recorded and repainted.
    void btnFilterPopularApplyClick();
    void btnFilterForgottenApplyClick();

    // Folder bar's start folder entries: -4 clears, -3 cancels the scan, else the index.
    void StartFolderClick(int Value);
    // A sub-folder entry of a level below the start folder `Start`: Ctrl adds or removes it, a
    // plain click makes it the only one; the only selected folder clicked again gives way to its
    // parent (or, on the start folder's level, switches the folder filter off).
    void SubFolderClick(const QString& Folder, const QString& Start);
    // The folders of the library's albums (the folder bar's levels are made of them).
    QStringList LibraryAlbumFolders();
    void SetFolderFilter(const QString& Folder, bool Replace);
    void SelectFolder(const QString& Folder, bool Replace);
    // The start folder of that index selected (alone with Replace, else added), recorded and
    // repainted; nothing for an index outside the start folders.
    void SelectStartFolder(int Index, bool Replace);
    // A start folder's "Shuffle": every other filter and the search off, the start folder of that
    // index alone, the default order, recorded and repainted. False, and nothing changed, for an
    // index outside the start folders.
    bool ShowStartFolderAlone(int Index);
    // Genre bar entries: -4 toggles the filter, -2 the genre order, -1 clears, else the index
    // into FilteredGenres.
    void GenreClick(int Value);
    // A genre entry's "Shuffle": the main filters and the search off, the genre of that index
    // into FilteredGenres the only one selected, the default order, recorded. The folder filter
    // stays. False, and nothing changed, for an index outside the list.
    bool ShowGenreAlone(int Index);
    // The library's genre list from its albums; selected genres that vanished leave the filter.
    void RebuildGenreList();

    // What the window's navigation history (its TNavHistoryWindow) forwards here.
    const TBrowserFilters& Filters() const { return filters_; }
    // The current order's sort table index; -1 for the default order (and orders outside it).
    int GetSortIndex() const;
    // -1 the default order, else the table's; no history, no repaint.
    void SetSortIndex(int Index);
    // Re-sorts the shown list and keeps the browser on a valid album.
    void SortFilterList();
    // The browser's current album's title; empty when none.
    QString GetFirstAlbumName();
    // The similar-artists list of the restored entry's artist.
    void LoadSimilarArtists(const QString& Artist);
    // An entry's search: begun without clearing or recording, forced; or ended restoring the
    // order.
    void HistoryBeginSearch(const QString& Text) { BeginSearch(Text, false, true, false); }
    void HistoryEndSearch() { EndSearch(false, true, true); }

private:
    // The main filters, the search, the genre and the folder filters off, but Keep.
    void otherFiltersOff(const TFilter* Keep);
    int currentOrder() const;
    void defaultOrder(bool repaint);
    void autoSort(int order, bool scrollToFirst);
    void entryToggle(int code);
    void entryFollowUp(int code, bool combine, bool noAutoSort);
    void yearEntry(int code, bool combine);
    // False when a command asks again for the artist already chosen: nothing more happens.
    bool similarEntry(bool fromCode, const QString& artist);
    bool codeActive(int code) const;
    void scoreAlbums(const QString& text);
    void filterChanged(TFilter* filter);
    void folderSelected(const QString& folder, bool replace);

    TTheaterFiltersHost& host_;
    int currentYear_;
    TBrowserFilters filters_;
    int searchMarker_ = kNoSearchMarker;
    bool folderClickBusy_ = false;
};
