#pragma once

// The theater window's small background timers and its activation: the refresh of the play
// charts one second after the last play event, the empty-library check two seconds after a
// later start, and what activating or leaving the window does (the hint panel has its own
// timers, input/hint_panel.h). Every delay is a vcl::TTimer, so it runs on the replaceable clock.
//
// The play-state handling restarts the chart refresh (RestartChartUpdate); the start-up starts
// the empty-library check (StartBasicCheck), or calls tmBasicCheckTimer at once after the
// first-run wizard. Nothing here acts while the program closes. Window thread only.

#include "platform/vcl/component.h"

#include <QString>

namespace vcl {
class TTimer;
}

class TBackgroundTimersHost {
public:
    virtual ~TBackgroundTimersHost() = default;

    virtual bool Closing() const = 0;  // gAppState above 1
    virtual bool TheaterMode() const = 0;

    // Activation: gWindowActive, the element manager's drag, the now-playing snapshot.
    virtual void SetWindowActive(bool active) = 0;
    virtual void CancelElementDrag() = 0;  // at point (0, 0)
    virtual void UpdateNowPlaying() = 0;

    // The chart refresh, in this order.
    virtual void BuildChartAlbums() = 0;  // the chart manager, from the library's albums
    virtual void UpdateChartsList() = 0;  // the artist playlist renderer takes the new list
    virtual bool BrowserOrderedByPlays() const = 0;  // by chart position or minutes played
    virtual void SortBrowser() = 0;
    virtual void PopularFilterChanged() = 0;  // the filter cache
    virtual bool ShowingCharts() const = 0;  // the artist playlist renderer shows its charts
    virtual void RedrawScreen() = 0;
    virtual void SetRedrawNeeded() = 0;

    // The empty-library check.
    virtual int StartDirectoryCount() const = 0;
    virtual int CachedAlbumCount() const = 0;  // albums of the album disk cache
    virtual void ShowInformation(const QString& text, const QString& caption) = 0;
    virtual void EditStartDirs() = 0;  // the library manager, without a folder
};

class TBackgroundTimers : public vcl::TComponent {
public:
    static constexpr int kChartUpdateMs = 1000;
    static constexpr int kBasicCheckMs = 2000;

    TBackgroundTimers(vcl::TComponent* owner, TBackgroundTimersHost& host);

    // Owned by this part, all off until started.
    vcl::TTimer* tmChartUpdate;
    vcl::TTimer* tmBasicCheck;

    void FormActivate();
    void FormDeactivate();
    void RestartChartUpdate();
    void tmChartUpdateTimer();
    void StartBasicCheck();
    void tmBasicCheckTimer();

private:
    void setActive(bool active);

    TBackgroundTimersHost& host_;
};
