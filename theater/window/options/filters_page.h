#pragma once

// The "Filters" options page: which entries the filter row shows (a switch per kind of entry
// and a box per entry), how the similar-artists filter picks its artists, what the date-added,
// popular, forgotten and album-rating filters do when switched on, the popular minutes and
// forgotten days with their "Apply settings now" buttons, the artist order ignoring a leading
// "The" and the album browser's song-rating filter.
//
// The controls are filled from the settings record once and lead afterwards: every change goes
// into the record (which the window's save writes) and into the filters' options; the handlers
// that change what the browser shows act only once the window has started. Window thread only.

#include "theater/window/base/settings.h"

#include <array>
#include <vector>

class TTheaterFilters;

namespace vcl {
class TButton;
class TCheckBox;
class TPageControl;
class TSpinEdit;
class TTabSheet;
class TTrackBar;
class TWinControl;
}  // namespace vcl

using TFilterSettings = decltype(TTheaterSettings::Filters);
using TAlbumSortSettings = decltype(TTheaterSettings::AlbumSort);
// Which entries of the filter row show, by entry code (0 to 56).
using TEntryVisibility = std::array<bool, kFilterFlagCount>;

class TFiltersPageHost {
public:
    virtual ~TFiltersPageHost() = default;
    // The window has finished its first show.
    virtual bool Started() const = 0;
    // The filter row's entries changed: a full repaint.
    virtual void EntriesChanged() = 0;
    // The album browser's song-rating filter, switched and repainted.
    virtual bool SongRatingFilter() const = 0;
    virtual void SetSongRatingFilter(bool on) = 0;
};

// The entry kinds the page switches as groups, in the order of the settings' "Groups" list.
enum TFilterGroup : int { fgCharts, fgRatings, fgYears, fgAdded };
static_assert(fgAdded + 1 == kFilterGroupCount);

class TFiltersPage {
public:
    // The controls are made on `parent` (owned by it), filled from the settings, and the
    // filters take the options at once.
    TFiltersPage(vcl::TWinControl* parent, TFiltersPageHost& host, TTheaterFilters& filters,
                 TFilterSettings& settings, TAlbumSortSettings& sort, TEntryVisibility& visible);

    vcl::TPageControl* pageFilters;
    vcl::TTabSheet* tabFilterBar;
    vcl::TTabSheet* tabFilterSimilar;
    vcl::TTabSheet* tabFilterAdded;
    vcl::TTabSheet* tabFilterPopular;
    vcl::TTabSheet* tabFilterForgotten;
    vcl::TTabSheet* tabFilterAlbumRating;

    // The group switches (cbFilterCharts, cbFilterRatings, cbShowFilterYears, cbFilterAdded) and
    // the entry boxes of each group (cbFChart1-6, cbFR1-6, cbFY1-13, cbFD1-11); a box's Tag is the
    // code of its entry.
    std::array<vcl::TCheckBox*, kFilterGroupCount> GroupBoxes {};
    std::array<std::vector<vcl::TCheckBox*>, kFilterGroupCount> EntryBoxes;
    vcl::TCheckBox* cbIgnoreArtistThe;
    vcl::TCheckBox* cbFilterSongRatings;

    vcl::TTrackBar* tbFSimilarArtistsSimilarity;
    vcl::TCheckBox* cbFSimilarArtistIncludeOriginal;
    vcl::TCheckBox* cbOptFilterSimUseMaxArtists;
    vcl::TSpinEdit* spOptFilterSimMaxNumArtists;
    vcl::TCheckBox* cbLastFMSimAutoLowerSim;
    vcl::TCheckBox* cbFilterArtistSimAutoDeactivateOthers;
    vcl::TCheckBox* cbFilterArtistSimAutoSortByArtistSim;
    vcl::TCheckBox* cbFilterArtistSimAutoScrollToFirst;

    vcl::TCheckBox* cbFilterAddedAutoDeactivateOthers;
    vcl::TCheckBox* cbFilterAddedAutoSortByDateAdded;
    vcl::TCheckBox* cbFilterAddedAutoScrollToFirst;

    vcl::TSpinEdit* spFilterPopularTime;
    vcl::TButton* btnFilterPopularApply;
    vcl::TCheckBox* cbFilterPopularAutoDeactivateOthers;
    vcl::TCheckBox* cbFilterPopularAutoSortByPopularity;
    vcl::TCheckBox* cbFilterPopularAutoScrollToFirst;

    vcl::TSpinEdit* spFilterForgottenDays;
    vcl::TButton* btnFilterForgottenApply;
    vcl::TCheckBox* cbFilterForgottenAutoDeactivateOthers;
    vcl::TCheckBox* cbFilterForgottenAutoSortByDateLastListened;
    vcl::TCheckBox* cbFilterForgottenAutoScrollToFirst;

    vcl::TCheckBox* cbFilterAlbumRatingAutoDeactivateOthers;
    vcl::TCheckBox* cbFilterAlbumRatingAutoSortByAlbumRating;
    vcl::TCheckBox* cbFilterAlbumRatingAutoScrollToFirst;

    // The entry codes of a group's boxes, in box order (cbFChart1-6 are the codes 41, 42 and
    // 45-48: the other chart entries keep their stored flag).
    static std::vector<int> GroupCodes(TFilterGroup group);

private:
    void load();
    // Every box into the settings and the filters' options; a changed entry box or group switch
    // also into the shown entries.
    void store();
    void entryBoxClick();
    void ignoreTheClick();
    void songRatingsClick();
    void similarityChange();
    void includeOriginalClick();
    void rankLimitChange();
    void popularApplyClick();
    void forgottenApplyClick();

    TFiltersPageHost& host_;
    TTheaterFilters& filters_;
    TFilterSettings& settings_;
    TAlbumSortSettings& sort_;
    TEntryVisibility& visible_;
    bool loading_ = false;
};
