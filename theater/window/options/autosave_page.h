#pragma once

// The "Autosave" options page (tabOptSystemAutosave) and its timer tmAutosaveCheck: five rows
// (playlists, charts, ratings, lyrics, tag database), each a box "Every" and its minutes
// (5..240). Once a minute (on the replaceable clock) each row's minute counter goes up; a
// checked row whose counter has reached its minutes and whose store may be saved now is saved,
// between the log lines "Auto-Saving <row> begin" and "... end", and counts from 0 again. A row
// whose store is busy keeps counting and is saved at the first later minute it is free. A
// failed save ends that minute's remaining rows; the next minute starts over in row order.
// The boxes and minutes are the settings' "Autosave" values. Window thread only.

#include "theater/window/base/settings.h"

#include <array>

namespace vcl {
class TCheckBox;
class TSpinEdit;
class TTimer;
class TWinControl;
}  // namespace vcl

enum class TAutosaveRow { Playlists, Charts, Ratings, Lyrics, Tags };
inline constexpr int kAutosaveRowCount = 5;

using TAutosaveSettings = decltype(TTheaterSettings::Autosave);

class TAutosaveHost {
public:
    virtual ~TAutosaveHost() = default;
    // Theater mode, the first show done and the program not closing.
    virtual bool AutosaveWorking() const = 0;
    // Whether the row's store may be saved now: the lyrics store exists and its worker is idle;
    // the disk cache exists and no scan runs. The other rows always may.
    virtual bool CanAutosave(TAutosaveRow row) = 0;
    // Saves the row's store: the modified playlists of the histories, the chart file (when
    // there is a chart manager and it is modified), the ratings (when there is a store), the
    // lyrics, the tag database. May throw.
    virtual void Autosave(TAutosaveRow row) = 0;
    // A box or a minute count changed: the settings' option values are written.
    virtual void WriteAutosaveOptions() = 0;
};

class TAutosavePage {
public:
    static constexpr int kCheckIntervalMs = 60000;
    static constexpr int kCounterWrap = 10000;

    // The controls are made on `parent` (owned by it) from the settings; the timer runs from now.
    TAutosavePage(vcl::TWinControl* parent, TAutosaveHost& host, TAutosaveSettings& settings);

    vcl::TCheckBox* cbAutosavePlaylists;
    vcl::TCheckBox* cbAutosaveCharts;
    vcl::TCheckBox* cbAutosaveRatings;
    vcl::TCheckBox* cbAutosaveLyrics;
    vcl::TCheckBox* cbAutosaveTags;
    vcl::TSpinEdit* spAutosavePlaylistsTimeout;
    vcl::TSpinEdit* spAutosaveChartsTimeout;
    vcl::TSpinEdit* spAutosaveRatingsTimeout;
    vcl::TSpinEdit* spAutosaveLyricsTimeout;
    vcl::TSpinEdit* spAutosaveTagsTimeout;
    vcl::TTimer* tmAutosaveCheck;  // owned by the parent

    vcl::TCheckBox* Box(TAutosaveRow row) const { return boxes_[size_t(row)]; }
    vcl::TSpinEdit* Minutes(TAutosaveRow row) const { return minutes_[size_t(row)]; }
    // The row's minute counter (the box's Tag).
    int Counter(TAutosaveRow row) const;

    void tmAutosaveCheckTimer();
    // Any box: its state into the settings, written at once.
    void cbAutosaveRatingsClick(TAutosaveRow row);
    // Any minutes: into the settings, written while the theater works.
    void spAutosaveRatingsTimeoutChange(TAutosaveRow row);

private:
    void saveDueRows();

    TAutosaveHost& host_;
    TAutosaveSettings& settings_;
    std::array<vcl::TCheckBox*, kAutosaveRowCount> boxes_ {};
    std::array<vcl::TSpinEdit*, kAutosaveRowCount> minutes_ {};
};
