/*
 * Gives the tracks of a looked-up release the rows that fit them best. MatchLookupTracks turns the
 * options into thresholds and filter keys, drops pairs whose durations lie too far apart or whose
 * artist or album FilterBonus refuses, and scores the rest with LookupTrackScore. A negative value
 * from FilterBonus rules a row out, while one from the title or duration score only lowers the
 * sum. Tracks and rows refer to each other through two index vectors that must change together.
 */
#include "studio/identification/lookup_matching.h"

#include "foundation/text/formatting.h"
#include "foundation/text/matching_keys.h"
#include "foundation/text/similarity.h"
#include "studio/rows/file_row.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lookupmatching {

constexpr int kKeyLength = 30;

struct TThresholds {
    double Similarity;
    double MinScore;
};

// Close wins if both flags are set. A total of 1.5, which a well-fitting duration earns by itself,
// is enough for the normal setting but not for the close one.
TThresholds ThresholdsOf(const TLookupMatchOptions& options)
{
    if (options.Close)
        return {0.8, 3.0};
    if (options.Loose)
        return {0.3, 1.0};
    return {0.6, 1.5};
}

QString TitlePart(const QString& text)
{
    QString part = text.toLower();
    part.remove(QLatin1String("track"));
    return part.trimmed();
}

// Scores the text before the first dash and the text after it and keeps the better. Below 0.45 the
// result is -1, above 0.55 it is s * s * 3, and between them s for a row with an album, else 0:
// 0.6 gives 1.08, 0.5 gives 0.5 or 0.
double TitleScore(const QString& trackTitle, const QString& rowTitle, bool hasAlbum)
{
    const qsizetype dash = rowTitle.indexOf(QLatin1Char('-'));
    const QString first = TitlePart(dash < 0 ? rowTitle : rowTitle.left(dash));
    if (first.isEmpty())
        return 0;
    const QString second = dash < 0 ? QString() : TitlePart(rowTitle.mid(dash + 1));
    double s = TitleSimilarity(trackTitle, first, false);
    QString best = first;
    if (!second.isEmpty()) {
        const double s2 = TitleSimilarity(trackTitle, second, false);
        if (s2 > s) {
            s = s2;
            best = second;
        }
    }
    // TitleSimilarity already takes the better of the cut and uncut keys, so a zero here is
    // zero without the cut as well.
    if (s < 0.8 && IsPrefixOrSuffix(trackTitle.toLower(), best, 8, false))
        s += 0.2;
    if (s < 0.45)
        return -1.0;
    if (s > 0.55)
        return s * s * 3;
    return hasAlbum ? s : 0;
}

// A row's key against the album's: up to 3 characters must be equal, longer ones similar
// enough or, where allowed, one beginning or ending the other.
bool KeyMatches(const QString& rowKey, const QString& albumKey, double similarity, double threshold,
                bool allowPrefixOrSuffix)
{
    if (rowKey.size() <= 3)
        return rowKey == albumKey;
    return similarity >= threshold || (allowPrefixOrSuffix && IsPrefixOrSuffix(rowKey, albumKey, 6, false));
}

// The row's bonus from the artist and album filters, or a negative value when a filter refuses it.
double FilterBonus(const TFileRow& row, const QString& artistKey, const QString& albumKey,
                   const TLookupMatchOptions& options, const TThresholds& t)
{
    double bonus = 0;
    if (!artistKey.isEmpty()) {
        const QString key = MakeArtistKey(row.Texts[kColArtist], false, kKeyLength);
        if (key.isEmpty())
            bonus += 0.5;
        else if (!KeyMatches(key, artistKey, ArtistKeySimilarity(key, artistKey, !options.Loose),
                             t.Similarity, true))
            return -1;
    }
    if (!albumKey.isEmpty()) {
        const QString key = MakeAlbumKey(row.Texts[kColAlbum], false, kKeyLength, false, false, true);
        if (key.isEmpty())
            bonus += 0.5;
        else if (!KeyMatches(key, albumKey, AlbumKeySimilarity(key, albumKey, !options.Loose), t.Similarity,
                             options.Loose))
            return -1;
    }
    // Exactly 1.0 means both filters ran and both row keys were empty. When the title is missing
    // too, the bonus is cut, so that a duration score of 1.0 stays under the normal minimum of 1.5
    // instead of reaching 2.0.
    if (row.Texts[kColTitle].isEmpty() && bonus == 1.0)
        bonus = options.Loose ? 0.5 : 0;
    return bonus;
}

}  // namespace lookupmatching

// Ratio and absolute difference are both tried, and the kinder one decides: 240 s against 236 s
// has ratio 0.98 and gives 1.5, 200 against 190 has 0.95 and gives 1.0, 100 against 80 gives 0.
double LookupDurationScore(int fileSeconds, int trackSeconds)
{
    if (fileSeconds == 0 || trackSeconds == 0)
        return 0;
    const double q = fileSeconds;
    const double d = trackSeconds;
    const double r = std::min(q, d) / std::max(q, d);
    const double difference = std::abs(q - d);
    if (r > 0.97 || difference <= 3)
        return 1.5;
    // A file a third off its track is no match, even when that is only a few seconds (15 s
    // against 10 s): the five-second allowance is for long tracks.
    if (r < 0.75 && q > 10)
        return -1.0;
    if (r > 0.93 || difference <= 5)
        return 1.0;
    return 0;
}

// Short tracks get more relative slack: a 10 s track allows 5 s, a 240 s track 48 s, or 24 s once
// the list has more than 20 rows.
double LookupDurationTolerance(int trackSeconds, int rowCount)
{
    if (trackSeconds <= 5)
        return 0.66;
    if (trackSeconds <= 10)
        return 0.5;
    if (trackSeconds <= 20)
        return 0.3;
    return rowCount > 20 ? 0.1 : 0.2;
}

double LookupTrackScore(int index, const TLookupTrack& track, const TFileRow& row)
{
    const int number = index + 1;
    const bool hasAlbum = !row.Texts[kColAlbum].isEmpty();
    double score = LookupDurationScore(static_cast<int>(row.Tag->Duration), track.Duration);
    if (hasAlbum) {
        const int n = TextToIntDef(row.Texts[kColTrack], 0);
        // The two bonuses add up: the exact number earns 1.5, a neighbouring one 0.5.
        if (n == number)
            score += 1.0;
        if (std::abs(n - number) < 2)
            score += 0.5;
    }
    return score + lookupmatching::TitleScore(track.Title, row.Texts[kColTitle], hasAlbum);
}

TLookupAssignment MatchLookupTracks(const TLookupRelease& release, const TRowListView& rows,
                                    const TLookupMatchOptions& options)
{
    using namespace lookupmatching;
    const TThresholds t = ThresholdsOf(options);
    const int rowCount = rows.Count();
    const int trackCount = static_cast<int>(release.Tracks.size());
    const bool filterArtist = !options.IgnoreArtist && !options.VariousArtists
        && !release.Artist.toLower().startsWith(QLatin1String("various"));
    // An empty key switches its filter off in FilterBonus, which is how the ignore options and the
    // various-artists case take effect.
    const QString artistKey = filterArtist ? MakeArtistKey(release.Artist, false, kKeyLength) : QString();
    const QString albumKey = options.IgnoreAlbum
        ? QString()
        : MakeAlbumKey(release.Title, false, kKeyLength, false, false, true);

    std::vector<int> trackOfRow(static_cast<size_t>(rowCount), -1);
    std::vector<double> scoreOfRow(static_cast<size_t>(rowCount), 0);
    std::vector<int> rowOfTrack(static_cast<size_t>(trackCount), -1);
    int matched = 0;
    bool anyChange = false;
    // In the first pass a track may contest a row that is already taken. Later passes serve only
    // tracks still without a row and offer them only free rows.
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < trackCount; ++i) {
            if (pass > 0 && rowOfTrack[static_cast<size_t>(i)] >= 0)
                continue;
            const TLookupTrack& track = release.Tracks[static_cast<size_t>(i)];
            const double tolerance = LookupDurationTolerance(track.Duration, rowCount);
            int best = -1;
            double bestScore = 0;
            for (int r = 0; r < rowCount; ++r) {
                const TFileRow& row = rows.Row(r);
                if (row.Tag == nullptr || (pass > 0 && trackOfRow[static_cast<size_t>(r)] >= 0))
                    continue;
                // A track of unknown length skips this test, which also avoids dividing by zero.
                // Against a known length, a row of duration 0 is off by 1.0, more than the largest
                // tolerance of 0.66, and drops out.
                if (track.Duration > 0
                    && std::abs(track.Duration - static_cast<double>(row.Tag->Duration)) / track.Duration
                        > tolerance)
                    continue;
                const double bonus = FilterBonus(row, artistKey, albumKey, options, t);
                if (bonus < 0)
                    continue;
                const double score = bonus + LookupTrackScore(i, track, row);
                // Strictly greater, so the earlier row wins a tie and a score of 0 or less never
                // makes a candidate.
                if (score > bestScore) {
                    best = r;
                    bestScore = score;
                }
            }
            if (best < 0 || bestScore < t.MinScore)
                continue;
            const auto b = static_cast<size_t>(best);
            const int old = trackOfRow[b];
            if (old < 0) {
                ++matched;
            } else if (scoreOfRow[b] > bestScore) {
                // A strictly higher earlier score holds the row; at a tie the later track takes
                // it.
                continue;
            } else if (old != i) {
                // The displaced track must forget the row, or the next pass would skip it as
                // already served.
                rowOfTrack[static_cast<size_t>(old)] = -1;
                anyChange = true;
            }
            trackOfRow[b] = i;
            scoreOfRow[b] = bestScore;
            rowOfTrack[static_cast<size_t>(i)] = best;
        }
        if (!anyChange && matched == trackCount)
            break;
    }

    TLookupAssignment result;
    result.MatchedCount = matched;
    for (int r = 0; r < rowCount; ++r) {
        if (trackOfRow[static_cast<size_t>(r)] >= 0)
            result.TrackOfRow.insert(rows.Row(r).FullPath, trackOfRow[static_cast<size_t>(r)]);
    }
    return result;
}
