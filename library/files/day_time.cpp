/*
 * Converts between QDate/QTime pairs and a double of whole days plus a day fraction.
 */
#include "library/files/day_time.h"

#include <QDateTime>

#include <cmath>

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

}  // namespace

double LocalNowDays()
{
    // One clock reading supplies both parts, so midnight cannot fall between them.
    const QDateTime now = QDateTime::currentDateTime();
    return ToDays(now.date(), now.time());
}

double ToDays(const QDate& date, const QTime& time)
{
    return double(kEpoch.daysTo(date)) + time.msecsSinceStartOfDay() / kMsPerDay;
}

void FromDays(double days, QDate& date, QTime& time)
{
    // Rounds down, not toward zero, so the time stays non-negative before the epoch: -0.25 gives
    // day -1 at 18:00.
    double whole = std::floor(days);
    qint64 ms = std::llround((days - whole) * kMsPerDay);
    // Rounding can reach a full day (0.9999999999 gives 86400000 ms), which QTime cannot hold, so
    // it carries.
    if (ms >= qint64(kMsPerDay)) {
        whole += 1;
        ms -= qint64(kMsPerDay);
    }
    date = kEpoch.addDays(qint64(whole));
    time = QTime::fromMSecsSinceStartOfDay(int(ms));
}
