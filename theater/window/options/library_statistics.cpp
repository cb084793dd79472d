/*
 * Turns a list of tags into the texts of a statistics view. One pass over the tags gathers the
 * sums, genres and extensions, and the results are formatted afterwards; the artist and album
 * counts are taken as the caller passes them. The pointers must not be null. With no tags the disk
 * size and average bitrate keep their default values.
 */
#include "theater/window/options/library_statistics.h"

#include "foundation/files/wide_paths.h"
#include "foundation/text/formatting.h"
#include "tags/facade/mp3_tag.h"
#include "theater/window/base/texts.h"

#include <QSet>

#include <cstdint>
#include <map>

namespace {

QString notAvailable()
{
    return mgOtherMainStrings.value(6);
}

// Highest count first, equal counts in alphabetical order.
QString fileTypesText(const std::map<QString, int>& counts)
{
    // The map is already in alphabetical order and the stable sort keeps it for ties: flac 5, mp3
    // 5, ogg 9 gives "ogg (9); flac (5); mp3 (5)".
    std::vector<std::pair<QString, int>> types(counts.begin(), counts.end());
    std::stable_sort(types.begin(), types.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    QStringList parts;
    for (const auto& [extension, count] : types)
        parts.append(QStringLiteral("%1 (%2)").arg(extension).arg(count));
    return parts.join(QStringLiteral("; "));
}

}  // namespace

TLibraryStatistics ComputeLibraryStatistics(const std::vector<const TMP3Tag*>& tags, int artistGroups,
                                            int albums)
{
    QSet<QString> genres;
    std::map<QString, int> extensions;
    std::int64_t totalSize = 0;
    std::int64_t bitrateSum = 0;
    int zeroSizes = 0;
    int withBitrate = 0;
    for (const TMP3Tag* tag : tags) {
        // Lower case makes "Rock" and "rock" one genre.
        genres.insert(tag->GetGenreText().toLower());
        ++extensions[ExtractExtWithDot(tag->FileName()).toLower().mid(1)];
        totalSize += tag->FileSize;
        if (tag->FileSize == 0)
            ++zeroSizes;
        // Tracks without a bitrate stay out of both sum and divisor: 128, 0 and 320 average
        // 224.00, not 149.33.
        if (tag->Bitrate != 0) {
            bitrateSum += tag->Bitrate;
            ++withBitrate;
        }
    }
    const int songs = int(tags.size());
    TLibraryStatistics s;
    s.NumArtists = QString::number(artistGroups);
    s.NumAlbums = QString::number(albums);
    s.NumTracks = QString::number(songs);
    s.NumGenres = QString::number(genres.size());
    // "More than 3%" in whole numbers: zero * 100 > count * 3.
    if (songs > 0)
        s.TotalDiskSize = std::int64_t(zeroSizes) * 100 > std::int64_t(songs) * 3
            ? notAvailable()
            : FormatByteSize(true, 0, totalSize);
    if (withBitrate > 0)
        s.AvBitrate = std::int64_t(zeroSizes) * 100 > std::int64_t(withBitrate) * 3
            ? notAvailable()
            : QString::asprintf("%.2fkbs", double(bitrateSum) / withBitrate);
    s.FileTypes = fileTypesText(extensions);
    return s;
}
