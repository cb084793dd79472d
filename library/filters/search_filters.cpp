/*
 * Refines the base chain's verdict on albums with scores worked out elsewhere: one filter reads
 * the search score kept on the album, the other asks the service behind gLastFMSimilar. Each text
 * form adds one group after the base group, and the loaders read the groups in that order. The
 * setters share a helper that raises Changed only when a value differs.
 */
#include "library/filters/search_filters.h"

#include "foundation/text/formatting.h"
#include "library/filters/filter_text.h"
#include "library/model/album.h"
#include "library/model/online_services.h"

namespace {

template <typename T>
void assign(TFilter& filter, T& field, const T& value)
{
    if (field == value)
        return;
    // The field is written before the event, so a handler that reads the filter sees the new
    // value.
    field = value;
    filter.Changed();
}

}  // namespace

TFilterSearch::TFilterSearch(const QString& text, bool enabled) : TFilter(enabled), SearchText(text)
{}

bool TFilterSearch::Accept(TModelItem* item)
{
    const bool chain = TFilter::Accept(item);
    const auto* album = dynamic_cast<const TAlbum*>(item);
    if (!chain || !Enabled || SearchText.isEmpty() || !album)
        return chain;
    // The test is strict, so a score equal to the threshold is rejected.
    return static_cast<long double>(album->SearchScore) > static_cast<long double>(GetThreshold());
}

void TFilterSearch::SaveToText(QString& text) const
{
    TFilter::SaveToText(text);
    AppendFilterGroup(text, {SearchText});
}

void TFilterSearch::LoadFromText(const QString& text, QString& rest)
{
    QString group;
    TFilter::LoadFromText(text, group);
    const QStringList fields = ReadGroup(group, rest);
    // Without a field the current search text stays; an empty field, by contrast, replaces it.
    if (!fields.isEmpty())
        SearchText = UnescapeFilterField(fields[0]);
}

TFilterLastFMSim::TFilterLastFMSim(int minSimilarity, int maxSimilarity, bool enabled, bool rankLimited,
                                   int maxRank)
    : TFilter(enabled), MinSimilarity(minSimilarity), MaxSimilarity(maxSimilarity), RankLimited(rankLimited),
      MaxRank(maxRank)
{}

bool TFilterLastFMSim::Accept(TModelItem* item)
{
    const bool chain = TFilter::Accept(item);
    const auto* album = dynamic_cast<const TAlbum*>(item);
    if (!chain || !Enabled || !album)
        return chain;
    // Decided before the service is asked, so such an album fails even when the range includes a
    // score of 0.
    if (album->VariousArtists)
        return false;
    // Without the service both halves are 0, so albums pass only if 0 lies in the similarity range
    // and, when rank-limited, MaxRank is not negative.
    const quint32 answer = gLastFMSimilar ? gLastFMSimilar->GetAlbumSimilarity(album) : 0;
    // An answer of 0x00050050 splits into score 80 and rank 5, which passes a range of 50..100
    // with MaxRank 10.
    const int score = int(answer & 0xFFFF);
    const int rank = int(answer >> 16);
    return MinSimilarity <= score && score <= MaxSimilarity && (!RankLimited || rank <= MaxRank);
}

void TFilterLastFMSim::SaveToText(QString& text) const
{
    TFilter::SaveToText(text);
    AppendFilterGroup(text,
                      {QString::number(MinSimilarity), QString::number(MaxSimilarity), Artist,
                       QString::number(int(RankLimited)), QString::number(MaxRank)});
}

void TFilterLastFMSim::LoadFromText(const QString& text, QString& rest)
{
    QString group;
    TFilter::LoadFromText(text, group);
    const QStringList fields = ReadGroup(group, rest);
    // The group is taken whole or not at all: with fewer than five fields the values of this class
    // stay as they were, though the base part has been loaded by then.
    if (fields.size() < 5)
        return;
    MinSimilarity = PCharToInt(fields[0]);
    MaxSimilarity = PCharToInt(fields[1]);
    Artist = UnescapeFilterField(fields[2]);
    RankLimited = fields[3].startsWith(u'1');
    MaxRank = PCharToInt(fields[4]);
}

void TFilterLastFMSim::SetMinSimilarity(int value)
{
    // The bounds are not checked against each other; a minimum above MaxSimilarity is stored as
    // given and then no score can meet both.
    assign(*this, MinSimilarity, value);
}

void TFilterLastFMSim::SetMaxSimilarity(int value)
{
    assign(*this, MaxSimilarity, value);
}

void TFilterLastFMSim::SetArtist(const QString& value)
{
    assign(*this, Artist, value);
}

void TFilterLastFMSim::SetRankLimited(bool value)
{
    assign(*this, RankLimited, value);
}

void TFilterLastFMSim::SetMaxRank(int value)
{
    assign(*this, MaxRank, value);
}
