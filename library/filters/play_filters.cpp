/*
 * Tests albums by chart position, total playing time or time played. Each filter lets the base
 * chain decide first and adds its own test only for albums, while enabled and not already
 * rejected. Its numbers are saved as a group after the base group and read back by position
 * through readNumbers. The setters call Changed only when the stored value differs.
 */
#include "library/filters/play_filters.h"

#include "foundation/text/formatting.h"
#include "library/files/chart_manager.h"
#include "library/filters/filter_text.h"
#include "library/model/album.h"

#include <algorithm>

namespace {

constexpr int kMostMinutes = 1200;

// The numbers of a group read from the text after the base group; those missing stay.
void readNumbers(const QStringList& fields, std::initializer_list<int*> numbers)
{
    // Fields and targets are matched by position: with the single field "5" and two targets, the
    // first becomes 5 and the second stays. Extra fields are ignored, so the targets must be
    // listed in the order SaveToText writes them.
    int i = 0;
    for (int* number : numbers) {
        if (i < fields.size())
            *number = PCharToInt(fields[i]);
        ++i;
    }
}

}  // namespace

TFilterCharts::TFilterCharts(int firstPosition, int lastPosition, bool enabled)
    : TFilter(enabled), FirstPosition(firstPosition), LastPosition(lastPosition)
{}

bool TFilterCharts::Accept(TModelItem* item)
{
    const bool chain = TFilter::Accept(item);
    const auto* album = dynamic_cast<const TAlbum*>(item);
    if (!chain || !Enabled || !album)
        return chain;
    if (album->PlayCount == 0)
        return false;
    // The manager counts from 0, hence the added 1. Without a manager the position is 0, which the
    // next test rejects.
    const int position = gChartManager ? gChartManager->GetChartPosition(album) + 1 : 0;
    // The check against 1 keeps an unplaced album out even when FirstPosition is 0 or less. For
    // the range 1 to 10, a manager answer of 9 is accepted and 10 is not.
    return position >= 1 && FirstPosition <= position && position <= LastPosition;
}

void TFilterCharts::SaveToText(QString& text) const
{
    TFilter::SaveToText(text);
    AppendFilterGroup(text, {QString::number(FirstPosition), QString::number(LastPosition)});
}

void TFilterCharts::LoadFromText(const QString& text, QString& rest)
{
    // The base class puts what follows its own group into this string, and ReadGroup then takes
    // this filter's group from it.
    QString group;
    TFilter::LoadFromText(text, group);
    readNumbers(ReadGroup(group, rest), {&FirstPosition, &LastPosition});
}

void TFilterCharts::SetFirstPosition(int value)
{
    if (value == FirstPosition)
        return;
    FirstPosition = value;
    Changed();
}

void TFilterCharts::SetLastPosition(int value)
{
    if (value == LastPosition)
        return;
    LastPosition = value;
    Changed();
}

TFilterPlaytime::TFilterPlaytime(int minSeconds, int maxSeconds, bool enabled)
    : TFilter(enabled), MinSeconds(minSeconds), MaxSeconds(maxSeconds)
{}

bool TFilterPlaytime::Accept(TModelItem* item)
{
    const bool chain = TFilter::Accept(item);
    auto* album = dynamic_cast<TAlbum*>(item);
    if (!chain || !Enabled || !album)
        return chain;
    return album->PlaytimeReaches(MinSeconds, nullptr);
}

void TFilterPlaytime::SaveToText(QString& text) const
{
    TFilter::SaveToText(text);
    AppendFilterGroup(text, {QString::number(MinSeconds), QString::number(MaxSeconds)});
}

void TFilterPlaytime::LoadFromText(const QString& text, QString& rest)
{
    QString group;
    TFilter::LoadFromText(text, group);
    readNumbers(ReadGroup(group, rest), {&MinSeconds, &MaxSeconds});
}

void TFilterPlaytime::SetMinimum(int value)
{
    if (value == MinSeconds)
        return;
    MinSeconds = value;
    Changed();
}

TFilterPopular::TFilterPopular(int minutes, bool enabled) : TFilter(enabled), Minutes(minutes)
{}

bool TFilterPopular::Accept(TModelItem* item)
{
    const bool chain = TFilter::Accept(item);
    const auto* album = dynamic_cast<const TAlbum*>(item);
    if (!chain || !Enabled || !album)
        return chain;
    return Accepts(*album);
}

bool TFilterPopular::Accepts(const TAlbum& album) const
{
    // With Minutes at 10, 599 played seconds fail and 600 pass; with 0, an album that was never
    // played passes too.
    return album.PlayedSeconds / 60 >= Minutes;
}

void TFilterPopular::SaveToText(QString& text) const
{
    TFilter::SaveToText(text);
    AppendFilterGroup(text, {QString::number(Minutes)});
}

void TFilterPopular::LoadFromText(const QString& text, QString& rest)
{
    QString group;
    TFilter::LoadFromText(text, group);
    readNumbers(ReadGroup(group, rest), {&Minutes});
}

void TFilterPopular::SetMinutes(int value)
{
    // Capped before the comparison, so asking for 1500 while Minutes is already 1200 counts as no
    // change.
    value = std::min(value, kMostMinutes);
    if (value == Minutes)
        return;
    Minutes = value;
    Changed();
}
