#pragma once

// The "Charts" options' date range: which start date each choice of rbChartRange gives the
// play charts, and which choice shows a stored start date again. Dates are day-based
// date-times (days since 1899-12-30); "today" is the date part of now. Pure functions.

inline constexpr int kChartRangeAllTime = 9;

// "Today" today, "Last 3 days" today - 2, ... "One Year" today - 365, "All Time" 0 (no start
// date); any other index 0 as well.
double ChartRangeStartDate(int index, double now);

// The smallest range that still covers the start date (a range chosen on an earlier day shows
// as a wider one), "All Time" for 0; -1 (leave the box as it is) for a start date older than a
// year that is not 0.
int ChartRangeIndex(double startDate, double now);
