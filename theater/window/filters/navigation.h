#pragma once

// The theater window's navigation history: the back-and-forward steps of what its album browser
// showed, recorded after every filter, search and sort change of its filters, and the window
// side the history captures and restores (TNavHistoryWindow): the filters, the order, the search
// and the browser's row. tmHistoryUpdate (5 s, running from the start) commits what scrolling
// changed. The history lives in "NavHistory.mpc" of the user folder: loaded when the window is
// made, saved when it closes, its current entry restored into the browser at the start. The
// saved filter sets are a second history of the same entries in "FilterSets.mpc" of the same
// folder, loaded and saved with it but never recorded into by the browser. It reaches the window only for the settings' search switch and
// the first show, the views' seam for the repaint, and the browser's window for its iterator.
// Window thread only.

#include "platform/vcl/component.h"
#include "theater/views/nav_history.h"
#include "theater/views/nav_history_window.h"

class TAlbumBrowserWindow;
class TTheaterFilters;
class TTheaterViewServices;
class TTheaterWindow;

class TWindowNavigation final : public vcl::TComponent, public TNavHistoryWindow {
public:
    static constexpr int kHistoryUpdateMs = 5000;

    TWindowNavigation(TTheaterWindow& window, TTheaterViewServices& views, TAlbumBrowserWindow& browserWindow,
                      TTheaterFilters& filters);
    ~TWindowNavigation() override;

    TNavHistory History;
    TNavHistory FilterSets;
    vcl::TTimer* tmHistoryUpdateTimer;

    // "NavHistory.mpc" and "FilterSets.mpc" of the folder; a missing file leaves its history
    // empty.
    void Load(const QString& folder);
    // The history commits what the browser shows now first; the filter sets are saved as
    // they are.
    void Save();

    // The history bar's back and forward buttons: one step, restored into the window; the
    // screen is repainted when the history moved, and the update timer restarted.
    bool GoBack();
    bool GoForward();
    // The history bar's "Remove": the step it names is dropped (not kept as a step forward) and
    // the one before it restored; the screen is repainted either way. False when there was no
    // step before it.
    bool RemoveCurrent();

    // TNavHistoryWindow.
    const TBrowserFilters& Filters() override;
    bool GetSearchSongs() override;
    void SetSearchSongs(bool On) override;
    void BeginSearch(const QString& Text) override;
    void EndSearch() override;
    int GetSortIndex() override;
    void SetSortIndex(int Index) override;
    void SortFilterList() override;
    QString GetFirstAlbumName() override;
    TAlbumListIterator* GetCurrentAlbumIterator() override;
    int GetPopularMinutesSpin() override;
    int GetForgottenDaysSpin() override;
    void SetRestoringFromHistory(bool On) override { restoring_ = On; }
    vcl::TTimer* tmHistoryUpdate() override { return tmHistoryUpdateTimer; }
    vcl::TTimer* tmGenerateBrowserPlaylist() override { return nullptr; }  // no browser playlist to make
    bool IsStarted() override;
    void RedrawScreen() override;

    bool RestoringFromHistory() const { return restoring_; }

private:
    bool stepped(bool moved);

    TTheaterWindow& window_;
    TTheaterViewServices& views_;
    TAlbumBrowserWindow& browserWindow_;
    TTheaterFilters& filters_;
    bool restoring_ = false;
};
