#pragma once

// The "Charts" options page (tabOptCharts): the date range of the play charts (rbChartRange)
// and how older plays are weighted (rbChartCounting, the chart manager's discount mode). A
// choice reaches the chart manager at once; when that makes the charts out of date they are
// built again from the library and the window shows them. Window thread only.

class TAlbumList;
class TChartManager;

namespace vcl {
class TRadioGroup;
class TWinControl;
}  // namespace vcl

class TChartsPageHost {
public:
    virtual ~TChartsPageHost() = default;
    // The options host dialog exists and shows.
    virtual bool OptionsShown() const = 0;
    // Null while there is none.
    virtual TChartManager* ChartManager() = 0;
    virtual TAlbumList& LibraryAlbums() = 0;
    // The charts were built again: the artist playlist takes the new chart list, a browser
    // ordered by chart position is sorted again, and the screen is redrawn.
    virtual void ChartsRebuilt() = 0;
};

class TChartsPage {
public:
    // The controls are made on `parent` (owned by it).
    TChartsPage(vcl::TWinControl* parent, TChartsPageHost& host);

    vcl::TRadioGroup* rbChartRange;
    vcl::TRadioGroup* rbChartCounting;
    vcl::TRadioGroup* rgOptChartsDisplay;  // hidden, without a handler

    // The chosen range and weighting to the chart manager (only while the options show);
    // whether anything changed.
    bool ApplyChartRange();
    // The chart manager's start date and weighting to the two groups.
    void ShowChartRange();
    // Both groups' click: apply, and when the charts are out of date build them again.
    void rbChartCountingClick();

private:
    TChartsPageHost& host_;
};
