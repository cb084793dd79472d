#pragma once

#include <QDate>
#include <QTime>

// Day-based date-times as the data stores keep them: days since 1899-12-30 as a double, the
// fraction the time of day. Pure conversions, safe on any thread.

// The local time now.
double LocalNowDays();
// The date-time of a calendar date and time of day (no zone).
double ToDays(const QDate& date, const QTime& time);
// The calendar date and the time of day of a date-time (whole milliseconds, rounded).
void FromDays(double days, QDate& date, QTime& time);
