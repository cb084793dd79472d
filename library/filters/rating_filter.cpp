/*
 * Narrows the base filter's verdict by checking the rating of a song or album against a range and
 * two flags for unrated items. Accept asks TFilter::Accept first, so a rejection there is final
 * and a disabled filter hands the verdict on. The setters for a single value raise Changed only on
 * a real difference. SaveToText and LoadFromText carry the same six values in one fixed order
 * behind the base group.
 */
#include "library/filters/rating_filter.h"

#include "foundation/text/formatting.h"
#include "library/model/album.h"
#include "library/model/song.h"

#include <algorithm>

namespace {

// An item of another type, or a null one, fails both casts and leaves rating untouched, so callers
// must look at the answer before the value.
bool ratingOf(TModelItem* item, int& rating)
{
    if (const auto* song = dynamic_cast<const TSong*>(item)) {
        rating = song->Rating;
        return true;
    }
    if (const auto* album = dynamic_cast<const TAlbum*>(item)) {
        rating = album->Rating;
        return true;
    }
    return false;
}

}  // namespace

TFilterRating::TFilterRating(int minRating, int maxRating, int scaleMin, int scaleMax, bool includeUnrated,
                             bool enabled)
    : TFilter(enabled), ScaleMin(scaleMin), ScaleMax(scaleMax), MinRating(minRating), MaxRating(maxRating),
      IncludeUnrated(includeUnrated)
{}

bool TFilterRating::Accept(TModelItem* item)
{
    const bool chain = TFilter::Accept(item);
    if (!chain || !Enabled)
        return chain;
    int rating = 0;
    if (!ratingOf(item, rating))
        return true;
    // This flag overrides the range and IncludeUnrated: with a range of -1..3 and both flags set,
    // a rating of 2 is rejected and -2 accepted.
    if (OnlyUnrated)
        return rating <= -2;
    // With a range of 1..2 and IncludeUnrated set, 2 passes by the range, -2 by the flag and 4 by
    // the last term, while 0 fails.
    return (rating >= MinRating && rating <= MaxRating) || (IncludeUnrated && rating <= -2) || rating > 3;
}

void TFilterRating::SaveToText(QString& text) const
{
    TFilter::SaveToText(text);
    for (const int value : {ScaleMin, ScaleMax, MinRating, MaxRating, int(OnlyUnrated), int(IncludeUnrated)})
        text += QString::number(value) + kFilterFieldEnd;
    text += kFilterGroupEnd;
}

void TFilterRating::LoadFromText(const QString& text, QString& rest)
{
    QString base;
    TFilter::LoadFromText(text, base);
    const QStringList fields = ReadGroup(base, rest);
    // The order must match the one SaveToText writes, since fields are known by position alone.
    int* numbers[] = {&ScaleMin, &ScaleMax, &MinRating, &MaxRating};
    // A shorter text is accepted: with three fields, MaxRating and both flags keep their present
    // values.
    for (int i = 0; i < 4 && i < fields.size(); ++i)
        *numbers[i] = PCharToInt(fields[i]);
    if (fields.size() > 4)
        OnlyUnrated = fields[4].startsWith(u'1');
    if (fields.size() > 5)
        IncludeUnrated = fields[5].startsWith(u'1');
}

void TFilterRating::SetMinRating(int value)
{
    // Clamping comes before the comparison, so on a scale of -1..3 a request for 9 becomes 3 and
    // raises no event if 3 is already set. Should ScaleMin exceed ScaleMax, ScaleMin wins.
    value = std::max(std::min(value, ScaleMax), ScaleMin);
    if (value == MinRating)
        return;
    MinRating = value;
    Changed();
}

void TFilterRating::SetMaxRating(int value)
{
    value = std::max(std::min(value, ScaleMax), ScaleMin);
    if (value == MaxRating)
        return;
    MaxRating = value;
    Changed();
}

void TFilterRating::SetOnlyUnrated(bool value)
{
    if (value == OnlyUnrated)
        return;
    OnlyUnrated = value;
    Changed();
}

void TFilterRating::SetIncludeUnrated(bool value)
{
    if (value == IncludeUnrated)
        return;
    IncludeUnrated = value;
    Changed();
}

int TFilterRating::GetUnratedMode() const
{
    return int(IncludeUnrated) + 2 * int(OnlyUnrated);
}

void TFilterRating::SetUnratedMode(int mode)
{
    // Undoes GetUnratedMode for 0..3: 1 sets IncludeUnrated alone, 2 sets OnlyUnrated alone and 3
    // sets both.
    OnlyUnrated = mode > 1;
    IncludeUnrated = mode % 2 != 0;
    Changed();
}

void TFilterRating::Reset()
{
    IncludeUnrated = true;
    OnlyUnrated = false;
    MinRating = ScaleMin;
    MaxRating = ScaleMax;
}

int TFilterRating::GetPackedMinimum() const
{
    // A minimum of -1 gives 130 with IncludeUnrated set and 2 without it.
    return MinRating + 128 * int(IncludeUnrated) + 3;
}

TFilterRating* TFilterRating::Clone() const
{
    auto* copy = new TFilterRating(MinRating, MaxRating, ScaleMin, ScaleMax, IncludeUnrated, Enabled);
    // The constructor takes no argument for this flag, so it has to be copied separately.
    copy->OnlyUnrated = OnlyUnrated;
    CopyBaseTo(*copy);
    return copy;
}
