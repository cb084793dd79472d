#include "library/files/day_time.h"

#include <cmath>

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

}  // namespace

double LocalNowDays()
{
    const QDateTime now = QDateTime::currentDateTime();
    return ToDays(now.date(), now.time());
}

double ToDays(const QDate& date, const QTime& time)
{
    return double(kEpoch.daysTo(date)) + time.msecsSinceStartOfDay() / kMsPerDay;
}

QDateTime FromDays(double days)
{
    double whole = std::floor(days);
    qint64 ms = std::llround((days - whole) * kMsPerDay);
    if (ms >= qint64(kMsPerDay)) {
        whole += 1;
        ms -= qint64(kMsPerDay);
    }
    return QDateTime(kEpoch.addDays(qint64(whole)), QTime::fromMSecsSinceStartOfDay(int(ms)));
}
