#include "theater/window/options/chart_range.h"

#include <array>
#include <cmath>

namespace {

// Days before today where each choice's range begins, "Today" to "One Year".
constexpr std::array<int, kChartRangeAllTime> kRangeDays = {0, 2, 6, 13, 30, 42, 90, 182, 365};

}  // namespace

double ChartRangeStartDate(int index, double now)
{
    if (index < 0 || index >= kChartRangeAllTime)
        return 0;
    return std::floor(now) - kRangeDays[size_t(index)];
}

int ChartRangeIndex(double startDate, double now)
{
    const double today = std::floor(now);
    // A start of yesterday still shows as "Today": the day it was chosen on has passed.
    if (startDate >= today - 1)
        return 0;
    for (int i = 1; i < kChartRangeAllTime; ++i)
        if (startDate >= today - kRangeDays[size_t(i)])
            return i;
    return startDate == 0 ? kChartRangeAllTime : -1;
}
