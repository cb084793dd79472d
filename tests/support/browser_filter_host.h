#pragma once

// The theater window's album filters and album order as the window keeps them, over a list of
// albums: the shown list holds them in the order of the sort index, and the window's iterator
// over it, which the filter chain steers past what it rejects, stands on the row's first album. It is the navigation history's
// window (TNavHistoryWindow) in the history's tests, its benchmark and the viewer, and records
// the calls that reach the rest of the window. Window thread only.

#include "library/filters/date_filters.h"
#include "library/filters/play_filters.h"
#include "library/filters/rating_filter.h"
#include "library/filters/search_filters.h"
#include "library/filters/string_filters.h"
#include "library/filters/year_filter.h"
#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "platform/vcl/timer.h"
#include "theater/views/nav_history_window.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TAlbum;

namespace zv::test {

class BrowserFilterHost : public TNavHistoryWindow {
public:
    // The albums are not owned; the shown list starts with all of them in the default order.
    explicit BrowserFilterHost(const std::vector<TAlbum*>& albums);
    ~BrowserFilterHost() override;
    BrowserFilterHost(const BrowserFilterHost&) = delete;
    BrowserFilterHost& operator=(const BrowserFilterHost&) = delete;

    const TBrowserFilters& Filters() override { return filters_; }
    bool GetSearchSongs() override { return searchSongs; }
    void SetSearchSongs(bool On) override { searchSongs = On; }
    // The host's search scores an album 1 when its title or artist holds the text (ignoring
    // case), else 0.
    void BeginSearch(const QString& Text) override;
    void EndSearch() override;
    int GetSortIndex() override { return sortIndex; }
    void SetSortIndex(int Index) override;
    void SortFilterList() override;
    QString GetFirstAlbumName() override;
    TAlbumListIterator* GetCurrentAlbumIterator() override { return &iterator; }
    int GetPopularMinutesSpin() override { return popularSpin; }
    int GetForgottenDaysSpin() override { return forgottenSpin; }
    void LoadSimilarArtists(const QString& Artist) override;
    void SetRestoringFromHistory(bool On) override;
    vcl::TTimer* tmHistoryUpdate() override { return &historyTimer; }
    vcl::TTimer* tmGenerateBrowserPlaylist() override { return &playlistTimer; }
    bool IsStarted() override { return started; }
    void RedrawScreen() override { calls.append(QStringLiteral("redraw")); }

    // The albums of the shown list that the filters accept, in order.
    std::vector<TAlbum*> ShownAlbums() const;
    // The titles of the shown list, joined with ", ".
    QString ShownTitles() const;

    TFilterSearch search {QString(), false};
    TFilterDirectories folders {false};
    TFilterGenre genres {false, false};
    TFilterCharts charts {1, 50, false};
    TFilterLastFMSim similar {50, 100, false, false, 0};
    TFilterRating rating {-1, 3, -1, 3, true, false};
    TFilterAlbumYear years {0, 0, false};
    TFilterForgotten forgotten {90, false};
    TFilterPopular popular {60, false};
    TFilterDate date {false, 1, 13};

    bool searchSongs = false;
    int sortIndex = -1;
    int popularSpin = 60;
    int forgottenSpin = 90;
    bool started = true;
    // False leaves the re-sort and re-filter out (the benchmark measures the history alone).
    bool sortFilterOn = true;
    bool restoring = false;
    // "similar ARTIST", "search TEXT", "end search", "redraw", in order.
    QStringList calls;
    vcl::TTimer historyTimer {nullptr};
    vcl::TTimer playlistTimer {nullptr};
    TAlbumList shown;
    TAlbumListIterator iterator;

private:
    std::vector<TAlbum*> albums_;
    TBrowserFilters filters_;
};

}  // namespace zv::test
