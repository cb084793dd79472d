/*
 * Tests albums by when they were added or last played. Both filters ask the base chain first and
 * apply their own test only if it said yes, the filter is enabled and the item is an album. Saving
 * writes the base group and then the filter's own; loading takes them off in that order and leaves
 * the remaining text in rest. The setters call Changed only when the value differs.
 */
#include "library/filters/date_filters.h"

#include "foundation/files/file_operations.h"
#include "foundation/text/formatting.h"
#include "library/files/day_time.h"
#include "library/filters/filter_text.h"
#include "library/model/album.h"

#include <QDateTime>

#include <algorithm>

namespace {

// Lengths in seconds, entry n - 1 for number n: 30 days is 30 * 86400 = 2592000. DATE_FILTER_NAMES
// runs parallel to this table, so the two must keep the same order.
constexpr std::int64_t kPeriods[] = {0,        604800, 1209600,  2592000,  5184000,   7776000,  15552000,
                                     31536000, 0,      63072000, 94608000, 126144000, 157680000};
// File times count in steps of 100 nanoseconds.
constexpr std::int64_t kTicksPerSecond = 10000000;

}  // namespace

TFilterDate::TFilterDate(bool enabled, std::int64_t newestAge, std::int64_t oldestAge)
    : TFilter(enabled), DefaultNewestAge(newestAge), DefaultOldestAge(oldestAge), NewestAge(newestAge),
      OldestAge(oldestAge)
{}

QStringList DATE_FILTER_NAMES = {
    QStringLiteral("-"),        QStringLiteral("week"),     QStringLiteral("2 weeks"),
    QStringLiteral("month"),    QStringLiteral("2 months"), QStringLiteral("3 months"),
    QStringLiteral("6 months"), QStringLiteral("year"),     QStringLiteral("-"),
    QStringLiteral("2 years"),  QStringLiteral("3 years"),  QStringLiteral("4 years"),
    QStringLiteral("5 years"),
};

std::int64_t TFilterDate::PeriodSeconds(std::int64_t index)
{
    // The low half is read as a signed number before clamping: 4294967298 (2^32 + 2) becomes 2 and
    // gives 604800, while -5 is raised to 1 and gives 0.
    const int low = static_cast<std::int32_t>(static_cast<std::uint32_t>(index & 0xFFFFFFFF));
    return kPeriods[std::clamp(low, 1, 13) - 1];
}

bool TFilterDate::Accept(TModelItem* item)
{
    const bool chain = TFilter::Accept(item);
    const auto* album = dynamic_cast<const TAlbum*>(item);
    if (!chain || !Enabled || !album)
        return chain;
    const auto added = static_cast<std::int64_t>(album->GetDateAdded());
    const auto now = static_cast<std::int64_t>(FileTimeFromDateTime(QDateTime::currentDateTimeUtc()));
    // Both ends are included. With OldestAge 4 and NewestAge 1 the window runs from 30 days ago up
    // to now, so a date in the future is rejected; an OldestAge with a shorter period than
    // NewestAge leaves an empty window.
    return now - PeriodSeconds(OldestAge) * kTicksPerSecond <= added
        && added <= now - PeriodSeconds(NewestAge) * kTicksPerSecond;
}

void TFilterDate::SaveToText(QString& text) const
{
    TFilter::SaveToText(text);
    AppendFilterGroup(text, {QString::number(NewestAge), QString::number(OldestAge)});
}

void TFilterDate::LoadFromText(const QString& text, QString& rest)
{
    QString group;
    TFilter::LoadFromText(text, group);
    const QStringList fields = ReadGroup(group, rest);
    // A field missing from the text keeps its present value. The members are set directly, so
    // these assignments don't call Changed.
    if (fields.size() > 0)
        NewestAge = PCharToInt64(fields[0]);
    if (fields.size() > 1)
        OldestAge = PCharToInt64(fields[1]);
}

void TFilterDate::SetNewestAge(std::int64_t value)
{
    if (value == NewestAge)
        return;
    NewestAge = value;
    Changed();
}

void TFilterDate::SetOldestAge(std::int64_t value)
{
    if (value == OldestAge)
        return;
    OldestAge = value;
    Changed();
}

TFilterForgotten::TFilterForgotten(int days, bool enabled) : TFilter(enabled), Days(days)
{}

bool TFilterForgotten::Accept(TModelItem* item)
{
    const bool chain = TFilter::Accept(item);
    const auto* album = dynamic_cast<const TAlbum*>(item);
    if (!chain || !Enabled || !album)
        return chain;
    return Accepts(*album);
}

bool TFilterForgotten::Accepts(const TAlbum& album) const
{
    // The comparison is strict: at day 1000 with Days 30, an album last played on day 969 is
    // accepted and one played on day 970 is not.
    return LocalNowDays() - Days > album.LastPlayed;
}

void TFilterForgotten::SaveToText(QString& text) const
{
    TFilter::SaveToText(text);
    AppendFilterGroup(text, {QString::number(Days)});
}

void TFilterForgotten::LoadFromText(const QString& text, QString& rest)
{
    QString group;
    TFilter::LoadFromText(text, group);
    const QStringList fields = ReadGroup(group, rest);
    if (!fields.isEmpty())
        Days = PCharToInt(fields[0]);
}

void TFilterForgotten::SetDays(int value)
{
    if (value == Days)
        return;
    Days = value;
    Changed();
}
