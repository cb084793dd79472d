/*
 * Carries the choices of two radio groups to the chart manager and shows the manager's values in
 * the groups again. A click in either group goes through one handler, which applies both choices,
 * rebuilds the charts if the manager needs it and then tells the host. Item positions link the two
 * sides: they serve as the range index of chart_range and as the manager's DiscountType.
 */
#include "theater/window/options/charts_page.h"

#include "library/files/chart_manager.h"
#include "platform/vcl/std_controls.h"
#include "theater/window/options/chart_range.h"
#include "theater/window/options/page_controls.h"

TChartsPage::TChartsPage(vcl::TWinControl* parent, TChartsPageHost& host)
    : rbChartRange(MakeOptionControl<vcl::TRadioGroup>(parent, "rbChartRange", vcl::Bounds(8, 8, 170, 330),
                                                       QStringLiteral("Range"))),
      rbChartCounting(MakeOptionControl<vcl::TRadioGroup>(
          parent, "rbChartCounting", vcl::Bounds(186, 8, 300, 130), QStringLiteral("Calculation"))),
      rgOptChartsDisplay(
          MakeOptionControl<vcl::TRadioGroup>(parent, "rgOptChartsDisplay", vcl::Bounds(186, 146, 300, 130))),
      host_(host)
{
    // A caption's position must match its entry in kRangeDays, with "All Time" last at
    // kChartRangeAllTime (9).
    rbChartRange->SetItems({QStringLiteral("Today"), QStringLiteral("Last 3 days"),
                            QStringLiteral("One Week"), QStringLiteral("Two Weeks"),
                            QStringLiteral("One Month"), QStringLiteral("6 Weeks"),
                            QStringLiteral("3 Months"), QStringLiteral("6 Months"),
                            QStringLiteral("One Year"), QStringLiteral("All Time")});
    rbChartCounting->SetItems({QStringLiteral("All days count the same"),
                               QStringLiteral("Older days count somewhat less"),
                               QStringLiteral("Older days count much less")});
    rgOptChartsDisplay->SetItems({QStringLiteral("First 100"), QStringLiteral("First 200"),
                                  QStringLiteral("First 500"), QStringLiteral("All")});
    rgOptChartsDisplay->SetVisible(false);

    rbChartRange->OnClick = [this](vcl::TComponent*) { rbChartCountingClick(); };
    rbChartCounting->OnClick = [this](vcl::TComponent*) { rbChartCountingClick(); };
}

bool TChartsPage::ApplyChartRange()
{
    TChartManager* manager = host_.ChartManager();
    if (!manager || !host_.OptionsShown())
        return false;
    const double before = manager->DateEnd;
    // At 45000.75, "One Week" (index 2) gives 45000 - 6 = 44994.
    manager->SetDateEnd(ChartRangeStartDate(rbChartRange->ItemIndex(), manager->Now()));
    // The date is already set at this point, so the early return skips only the comparison.
    if (manager->DiscountType != rbChartCounting->ItemIndex()) {
        manager->SetDiscountType(rbChartCounting->ItemIndex());
        return true;
    }
    return manager->DateEnd != before;
}

void TChartsPage::ShowChartRange()
{
    TChartManager* manager = host_.ChartManager();
    if (!manager)
        return;
    // A 44994 stored yesterday shows as "Two Weeks" at 45001: it lies before 45001 - 6 but not
    // before 45001 - 13.
    const int index = ChartRangeIndex(manager->DateEnd, manager->Now());
    if (index >= 0)
        rbChartRange->SetItemIndex(index);
    rbChartCounting->SetItemIndex(manager->DiscountType);
}

void TChartsPage::rbChartCountingClick()
{
    // The result is ignored because RebuildNeeded decides: a rebuild still pending from earlier
    // runs even when this click changed nothing.
    ApplyChartRange();
    TChartManager* manager = host_.ChartManager();
    if (!manager || !manager->RebuildNeeded)
        return;
    manager->BuildChartAlbums(host_.LibraryAlbums());
    host_.ChartsRebuilt();
}
