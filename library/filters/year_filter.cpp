/*
 * Passes albums whose year is in a hash set, once the base chain has agreed. The set is edited by
 * ranges or replaced whole, and several of these edits can also switch the filter on or off to
 * follow whether the set is empty. FirstYear and LastYear are only stored and saved beside it:
 * Accept does not read them and the range methods do not update them.
 */
#include "library/filters/year_filter.h"

#include "foundation/text/formatting.h"
#include "library/filters/filter_text.h"
#include "library/model/album.h"

#include <algorithm>
#include <cstdint>
#include <vector>

TFilterAlbumYear::TFilterAlbumYear(int firstYear, int lastYear, bool enabled)
    : TFilter(enabled), FirstYear(firstYear), LastYear(lastYear)
{
    // A zero on either side means no starting range, which leaves the set empty.
    if (firstYear != 0 && lastYear != 0)
        AddRange(firstYear, lastYear, false);
    Enabled = enabled;
}

bool TFilterAlbumYear::Accept(TModelItem* item)
{
    const bool chain = TFilter::Accept(item);
    const auto* album = dynamic_cast<const TAlbum*>(item);
    if (!chain || !Enabled || Years.empty() || !album)
        return chain;
    return Years.count(album->Year) > 0;
}

void TFilterAlbumYear::SaveToText(QString& text) const
{
    TFilter::SaveToText(text);
    std::vector<int> years(Years.begin(), Years.end());
    // A hash set has no dependable order; sorting makes equal sets give equal text.
    std::sort(years.begin(), years.end());
    QStringList fields {QString::number(FirstYear), QString::number(LastYear)};
    for (const int year : years)
        fields << QString::number(year);
    AppendFilterGroup(text, fields);
}

void TFilterAlbumYear::LoadFromText(const QString& text, QString& rest)
{
    QString group;
    TFilter::LoadFromText(text, group);
    const QStringList fields = ReadGroup(group, rest);
    // The two bounds are required. Fields 1970, 1975, 1971, 1973 give those bounds and a set of
    // 1971 and 1973.
    if (fields.size() < 2)
        return;
    FirstYear = PCharToInt(fields[0]);
    LastYear = PCharToInt(fields[1]);
    Years.clear();
    for (qsizetype i = 2; i < fields.size(); ++i)
        Years.insert(PCharToInt(fields[i]));
}

void TFilterAlbumYear::SetActive(bool value)
{
    SetEnabled(value);
    // Switching off forgets the years, so a later switch on accepts every album the chain accepts
    // until years are added.
    if (!Enabled)
        Years.clear();
    Changed();
}

void TFilterAlbumYear::AddRange(int a, int b, bool updateEnabled)
{
    // The counter is wider than int so that it can step past b when b is the largest int; an int
    // would overflow there.
    for (std::int64_t year = a; year <= b; ++year)
        Years.insert(int(year));
    if (updateEnabled)
        Enabled = !Years.empty();
    Changed();
}

void TFilterAlbumYear::SetRange(int a, int b, bool updateEnabled)
{
    Years.clear();
    AddRange(a, b, updateEnabled);
    Changed();
}

void TFilterAlbumYear::RemoveRange(int a, int b)
{
    for (std::int64_t year = a; year <= b; ++year)
        Years.erase(int(year));
    // Done before Changed, so its listeners find the emptied set and the disabled state together.
    if (Years.empty())
        SetEnabled(false);
    Changed();
}

void TFilterAlbumYear::AssignYears(const std::unordered_set<int>& years, bool updateEnabled)
{
    Years = years;
    if (updateEnabled)
        Enabled = !Years.empty();
    Changed();
}

bool TFilterAlbumYear::ContainsRange(int a, int b, bool force, bool& exactly) const
{
    exactly = false;
    if (!force && !Enabled)
        return false;
    for (std::int64_t year = a; year <= b; ++year) {
        if (Years.count(int(year)) == 0)
            return false;
    }
    // All of a..b is known to be present, so equal sizes rule out other years. A set of 1990, 1991
    // and 1992 asked for 1990..1991 compares 3 with 2: true, but not exactly. When b is below a,
    // the loop checks nothing and the answer is true.
    exactly = std::int64_t(Years.size()) == std::int64_t(b) - a + 1;
    return true;
}

bool TFilterAlbumYear::CoversRange(int a, int b, bool force) const
{
    bool exactly = false;
    return ContainsRange(a, b, force, exactly);
}
