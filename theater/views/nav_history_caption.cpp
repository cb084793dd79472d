/*
 * Turns an entry's filter settings into the short text the history bar shows. BuildCaption gathers
 * the parts in a fixed order: similar artist, date, rating, popular and forgotten joined by
 * commas, then the years, then the search text placed in front of what is there. The helpers word
 * one filter apiece; an empty result means there is no wording for the setting, and navJoin drops
 * it.
 */
#include "library/filters/date_filters.h"
#include "theater/views/nav_history_item.h"
#include "theater/views/nav_history_texts.h"

#include <algorithm>

namespace {

QString navPeriodName(int period)
{
    return period >= 1 && period <= DATE_FILTER_NAMES.size() ? DATE_FILTER_NAMES[period - 1] : QString();
}

// The order of the tests matters: 0 to 2 is "this week" although it also meets the next test, and
// 1 to 13 is worded by its upper end, not as "older than". A span such as 4 to 8 has no wording
// and gives an empty text.
QString navDatePart(int from, int to)
{
    if (from == to)
        return QString();
    if (to <= 2)
        return mgHistoryNames[hnAddedThisWeek];
    if (from <= 1)
        return mgHistoryNames[hnAddedLast] + navPeriodName(to);
    if (to == 13)
        return mgHistoryNames[hnOlderThan] + navPeriodName(from);
    return QString();
}

QString navRatingPart(int lo, int hi, int unratedMode)
{
    if (unratedMode >= 2)
        return mgHistoryNames[hnUnrated];
    QString part;
    // Ratings start at -1, which is shown as R1, hence the + 2 below: 0 to 2 gives "R2-4".
    if (lo == 3 && hi == 3)
        part = mgHistoryNames[hnBest];
    else if (lo == 2 && hi == 3)
        part = mgHistoryNames[hnGreat];
    else if (lo == 1 && hi == 3)
        part = mgHistoryNames[hnGood];
    else if (lo == -1 && hi <= 1)
        part = mgHistoryNames[hnBad];
    else if (lo == hi)
        part = QStringLiteral("R%1").arg(lo + 2);
    else
        part = QStringLiteral("R%1-%2").arg(lo + 2).arg(hi + 2);
    if (unratedMode & 1)
        part += QLatin1Char('+');
    return part;
}

// The set must not be empty, since its smallest and largest years are dereferenced; BuildCaption
// checks that first. 1990 to 1999 gives "90's", 1995 to 2004 gives "1995-04"; gaps between the two
// ends do not show.
QString navYearsPart(const std::unordered_set<int>& years)
{
    const auto [loIt, hiIt] = std::minmax_element(years.begin(), years.end());
    const int lo = *loIt;
    const int hi = *hiIt;
    if (lo == hi)
        return QString::number(lo);
    const QString loText = QString::number(lo);
    if (hi == lo + 9 && lo % 10 == 0)
        return loText.right(2) + QStringLiteral("'s");
    return loText.left(4) + QLatin1Char('-') + QString::number(hi).mid(2, 2);
}

void navJoin(QString& c, const QString& part)
{
    if (part.isEmpty())
        return;
    c = c.isEmpty() ? part : c + QStringLiteral(", ") + part;
}

}  // namespace

QString TNavHistoryItem::BuildCaption()
{
    const QString quote = QStringLiteral("'");
    QString c;
    if (SimilarOn)
        c = mgHistoryNames[hnSimilarTo] + quote + SimilarArtist.left(16) + quote;
    if (DateOn)
        navJoin(c, navDatePart(DateFrom, DateTo));
    if (RatingOn)
        navJoin(c, navRatingPart(RatingMin, RatingMax, RatingUnratedMode));
    if (PopularOn)
        navJoin(c, mgHistoryNames[hnPopular]);
    if (ForgottenOn)
        navJoin(c, mgHistoryNames[hnForgotten]);
    if (YearsOn && !Years.empty()) {
        const QString years = navYearsPart(Years);
        c = c.isEmpty() ? years : c + mgHistoryNames[hnOf] + years;
    }
    if (SearchOn) {
        const QString searched = quote + SearchText + quote;
        c = c.isEmpty() ? mgHistoryNames[SearchPlus ? hnSearchingPlus : hnSearching] + searched
                        : searched + mgHistoryNames[hnIn] + c;
    }
    if (c.isEmpty())
        c = mgHistoryNames[hnAll];
    // A filter that is on with an empty list gets no mark.
    const QString folderMark = FoldersOn && !Folders.isEmpty() ? QStringLiteral("[F]") : QString();
    const QString genreMark = GenresOn && !Genres.isEmpty() ? QStringLiteral("[G]") : QString();
    if (!folderMark.isEmpty() || !genreMark.isEmpty())
        c += QLatin1Char(' ') + folderMark + genreMark;
    Caption = c;
    return c;
}
