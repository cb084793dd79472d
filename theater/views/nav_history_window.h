#pragma once

// What the navigation history reads and changes of the theater window: the album filters it
// captures and restores (the window owns them), the search, the album order, the album the row
// starts with and the window's timers. The window implements it and hands it to the history and
// its entries; tests and the viewer give their own. Window thread only.

#include <QString>

class TAlbumListIterator;
class TFilterAlbumYear;
class TFilterCharts;
class TFilterDate;
class TFilterDirectories;
class TFilterForgotten;
class TFilterGenre;
class TFilterLastFMSim;
class TFilterPopular;
class TFilterRating;
class TFilterSearch;

namespace vcl {
class TTimer;
}

// The window's album filters; none is null.
struct TBrowserFilters {
    TFilterSearch* Search = nullptr;
    TFilterDirectories* Folders = nullptr;
    TFilterGenre* Genres = nullptr;
    TFilterCharts* Charts = nullptr;
    TFilterLastFMSim* Similar = nullptr;
    TFilterRating* Rating = nullptr;
    TFilterAlbumYear* Years = nullptr;
    TFilterForgotten* Forgotten = nullptr;
    TFilterPopular* Popular = nullptr;
    TFilterDate* Date = nullptr;
};

class TNavHistoryWindow {
public:
    virtual ~TNavHistoryWindow() = default;

    virtual const TBrowserFilters& Filters() = 0;
    // Whether the running search matches song titles too (off when album titles hold the word).
    virtual bool GetSearchSongs() = 0;
    virtual void SetSearchSongs(bool On) = 0;
    // Starts the album search for Text and runs its update; ends it.
    virtual void BeginSearch(const QString& Text) = 0;
    virtual void EndSearch() = 0;
    // The index of the shown list's comparator in the sort table (library/model/album_orders.h),
    // -1 when it is none of them.
    virtual int GetSortIndex() = 0;
    // -1 the default comparator, 0..13 the table's; the window updates its sort hint.
    virtual void SetSortIndex(int Index) = 0;
    // Re-sorts and re-filters the shown album list.
    virtual void SortFilterList() = 0;
    // The title of the album at the left edge of the browser's row (empty when none).
    virtual QString GetFirstAlbumName() = 0;
    // The iterator over the shown list standing on the row's first album; null while there is
    // no list.
    virtual TAlbumListIterator* GetCurrentAlbumIterator() = 0;
    // The spin boxes of the popularity filter's minutes and the forgotten filter's days.
    virtual int GetPopularMinutesSpin() = 0;
    virtual int GetForgottenDaysSpin() = 0;
    // Loads the artist's similar-artists list for the similar-artists filter: by default through
    // the process's similar-artists service (online/gui), from its cache or fetched behind its
    // wait form.
    virtual void LoadSimilarArtists(const QString& Artist);
    // Set while an entry of the history is being restored.
    virtual void SetRestoringFromHistory(bool On) = 0;
    // The window's timers the history restarts; null: none.
    virtual vcl::TTimer* tmHistoryUpdate() = 0;
    virtual vcl::TTimer* tmGenerateBrowserPlaylist() = 0;
    // The window has been shown (its started flag).
    virtual bool IsStarted() = 0;
    // A full repaint of the window.
    virtual void RedrawScreen() = 0;
};
