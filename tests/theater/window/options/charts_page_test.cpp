#include "theater/window/options/charts_page.h"

#include "library/files/chart_manager.h"
#include "library/model/album_list.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/std_controls.h"
#include "theater/window/options/chart_range.h"

#include <gtest/gtest.h>

// The chart range both ways (choice to start date, start date back to the choice shown) and the
// "Charts" page driving a chart manager whose clock the test sets.

namespace {

constexpr double kToday = 46000.0;  // a day; now is its afternoon
constexpr double kNow = kToday + 0.6;

TEST(ChartRange, EachChoiceGivesItsStartDateAndShowsAgainAsItself)
{
    const std::pair<int, double> cases[] = {
        {0, kToday},      {1, kToday - 2},  {2, kToday - 6},   {3, kToday - 13},  {4, kToday - 30},
        {5, kToday - 42}, {6, kToday - 90}, {7, kToday - 182}, {8, kToday - 365}, {9, 0},
    };
    for (const auto& [index, start] : cases) {
        EXPECT_EQ(ChartRangeStartDate(index, kNow), start) << index;
        EXPECT_EQ(ChartRangeIndex(start, kNow), index) << index;
    }
    EXPECT_EQ(ChartRangeStartDate(-1, kNow), 0);
    EXPECT_EQ(ChartRangeStartDate(10, kNow), 0);
}

// A start date kept from an earlier day shows as the smallest range that still covers it.
TEST(ChartRange, AStoredStartDateShowsAsTheSmallestRangeCoveringIt)
{
    const std::pair<double, int> cases[] = {
        {kToday - 1, 0},  // "Today" chosen yesterday
        {kToday - 2, 1},  // "Today" chosen two days ago: "Last 3 days"
        {kToday - 3, 2},  {kToday - 7, 3},   {kToday - 14, 4},     {kToday - 31, 5},    {kToday - 43, 6},
        {kToday - 91, 7}, {kToday - 183, 8}, {kToday - 365.5, -1}, {kToday - 4000, -1}, {kToday + 3, 0},
    };
    for (const auto& [start, index] : cases)
        EXPECT_EQ(ChartRangeIndex(start, kNow), index) << kToday - start << " days back";
}

class RecordingChartsHost : public TChartsPageHost {
public:
    bool Shown = true;
    std::unique_ptr<TChartManager> Manager = std::make_unique<TChartManager>();
    TAlbumList Library;
    int Rebuilt = 0;

    bool OptionsShown() const override { return Shown; }
    TChartManager* ChartManager() override { return Manager.get(); }
    TAlbumList& LibraryAlbums() override { return Library; }
    void ChartsRebuilt() override { ++Rebuilt; }
};

class ChartsPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        host.Manager->Now = [] { return kNow; };
        host.Manager->BuildChartAlbums(host.Library);  // up to date before the page acts
        page.ShowChartRange();
    }
    vcl::TForm sheet {nullptr};
    RecordingChartsHost host;
    TChartsPage page {&sheet, host};
};

TEST_F(ChartsPageTest, AllTimeStoresNoStartDateAndShowsAgain)
{
    host.Manager->DateEnd = kToday - 6;
    page.rbChartRange->SetItemIndex(kChartRangeAllTime);
    EXPECT_TRUE(page.ApplyChartRange());
    EXPECT_EQ(host.Manager->DateEnd, 0);
    page.rbChartRange->SetItemIndex(0);
    page.ShowChartRange();
    EXPECT_EQ(page.rbChartRange->ItemIndex(), kChartRangeAllTime);

    EXPECT_FALSE(page.ApplyChartRange()) << "the same range again changes nothing";
}

TEST_F(ChartsPageTest, AnOlderStartDateThanAYearLeavesTheChoiceAsItWas)
{
    host.Manager->DateEnd = kToday - 500;
    page.rbChartRange->SetItemIndex(4);
    page.ShowChartRange();
    EXPECT_EQ(page.rbChartRange->ItemIndex(), 4);
    EXPECT_EQ(page.rbChartCounting->ItemIndex(), host.Manager->DiscountType);
}

TEST_F(ChartsPageTest, NothingReachesTheManagerWhileTheOptionsAreHidden)
{
    host.Shown = false;
    const double before = host.Manager->DateEnd;
    page.rbChartRange->SetItemIndex(1);
    page.rbChartCounting->SetItemIndex(2);
    EXPECT_FALSE(page.ApplyChartRange());
    EXPECT_EQ(host.Manager->DateEnd, before);
    EXPECT_EQ(host.Manager->DiscountType, 1);
}

// A user's click on either group rebuilds the charts once when they went out of date, and
// only then.
TEST_F(ChartsPageTest, AClickRebuildsTheChartsOnlyWhenTheyWentOutOfDate)
{
    page.rbChartCounting->SetItemIndex(2);
    page.rbChartCounting->OnClick(page.rbChartCounting);
    EXPECT_EQ(host.Manager->DiscountType, 2);
    EXPECT_EQ(host.Rebuilt, 1);
    EXPECT_FALSE(host.Manager->RebuildNeeded);

    page.rbChartCounting->OnClick(page.rbChartCounting);
    EXPECT_EQ(host.Rebuilt, 1) << "the same choice again";

    page.rbChartRange->SetItemIndex(2);
    page.rbChartRange->OnClick(page.rbChartRange);
    EXPECT_EQ(host.Manager->DateEnd, kToday - 6);
    EXPECT_EQ(host.Rebuilt, 2);
}

}  // namespace
