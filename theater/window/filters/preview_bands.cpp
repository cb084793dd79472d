/*
 * Cuts an already sorted album list into labelled runs, finds the run an album belongs to and
 * shortens a label for display. BuildBandGroups walks the list once, deriving a label per album
 * and opening a group where the order's own rule sees a break; it then fills in the counts from
 * the group starts. The groups therefore lie in list order without gaps, which is what lets
 * BandGroupOf search them by halving. The list must already be sorted by the same order, or equal
 * labels end up in several groups.
 */
#include "theater/window/filters/preview_bands.h"

#include "foundation/text/formatting.h"
#include "foundation/text/similarity.h"
#include "library/model/album.h"
#include "library/model/album_orders.h"
#include "library/model/album_texts.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTitleKeyChars = 30;
// FILETIME ticks per day.
constexpr double kTicksPerDay = 864000000000.0;
// Days between 1601-01-01 (FILETIME) and 1899-12-30 (the played dates).
constexpr double kFileTimeToDateTimeDays = 109205.0;

bool isArtistOrder(int order)
{
    return order == kAlbumOrderDefault || order == kAlbumOrderArtist;
}

// The slash after the root keeps a sibling out: with the start folder "D:/Music",
// "D:/Music/Rock/A" gives "Rock/A", while "D:/Music2/A" does not match. The first matching start
// folder wins; an album in none of them, or directly in a start folder, keeps its whole path.
QString folderLabel(const TAlbum& album, const QStringList& startFolders)
{
    for (const QString& start : startFolders) {
        const QString root = QDir::cleanPath(start);
        if (album.Folder.startsWith(root + QLatin1Char('/')))
            return album.Folder.mid(root.size() + 1);
    }
    return album.Folder;
}

// The average song rating's class: (average - 0.01 + 1) truncated, at most 5, minus 2.
int ratingClass(const TAlbum& album)
{
    // The 0.01 puts a whole average into the class below it: 4.0 gives 4.99, cut to 4, class 2,
    // while 4.5 gives 5.49, cut to 5, class 3. An average of 0 gives class -2.
    return std::min(5, int(std::trunc(album.GetAverageRating() - 0.01 + 1.0))) - 2;
}

QString lastPlayedLabel(const TAlbum& album, std::uint64_t now)
{
    // Without a positive played date the album gets a fixed age of 18250 days.
    if (album.LastPlayed <= 0)
        return AgeText(18250);
    // Brings Now to the day count LastPlayed uses: 1970-01-01 is day 134774 from 1601, less 109205
    // gives 25569.
    const double today = double(now) / kTicksPerDay - kFileTimeToDateTimeDays;
    // Part days are dropped, and a played date ahead of Now counts as 0 days.
    return AgeText(std::max(0, int(today - album.LastPlayed)));
}

}  // namespace

std::vector<TBandGroup> BuildBandGroups(const std::vector<TAlbum*>& albums, int order,
                                        const TBandContext& context)
{
    std::vector<TBandGroup> groups;
    QString previous;
    int previousSeconds = 0;
    int previousClass = 0;
    int classRun = 0;
    for (int i = 0; i < int(albums.size()); ++i) {
        const TAlbum& album = *albums[std::size_t(i)];
        QString label;
        // Most orders start a group where the label changes.
        bool newGroup = groups.empty();
        // Cleared by the orders that decide on newGroup themselves, so the plain label comparison
        // after the switch does not add breaks of its own.
        bool byLabel = true;
        switch (order) {
        case kAlbumOrderTitle:
            label = album.TitleKey.left(kTitleKeyChars);
            // Compared with the title just before, not with the group's first, so a chain of
            // gradually changing titles can stay in one group.
            newGroup = newGroup || !TextSimilarityAtLeast(label, previous, context.TitleSimilarity);
            byLabel = false;
            break;
        case kAlbumOrderGenre:
            label = album.Genre;
            break;
        case kAlbumOrderParentFolder:
        case kAlbumOrderFolder:
            label = folderLabel(album, context.StartFolders);
            break;
        case kAlbumOrderYear:
        case kAlbumOrderYearDescending:
            // Albums without a year share the empty label and so form one group.
            label = album.Year > 0 ? album.GetYearText() : QString();
            break;
        case kAlbumOrderSecondsPlayed:
        case kAlbumOrderPlayCount: {
            const int seconds = album.PlayedSeconds;
            label = FormatDuration(seconds, true, false, true);
            // previousSeconds moves only when a group opens, so the distance is measured from the
            // group's first album: after 3600, an album of 2700 stays (900 apart) and one of 2699
            // opens a new group. Below 60 seconds each album gets its own group.
            newGroup = newGroup || std::abs(seconds - previousSeconds) >= kPlaytimeGroupStep || seconds < 60;
            if (newGroup)
                previousSeconds = seconds;
            byLabel = false;
            break;
        }
        case kAlbumOrderRating:
            label = RatingText(album.Rating);
            break;
        case kAlbumOrderAverageSongRating: {
            const int cls = ratingClass(album);
            label = RatingText(cls);
            // The run restarts at 1 because this album is already its first; 250 albums of one
            // class give groups at 0, 100 and 200, only the first of them labelled.
            if (newGroup || cls != previousClass) {
                newGroup = true;
                classRun = 1;
            } else if (++classRun > kRatingClassRun) {
                // A long run of one class: a group without a label every 100 albums.
                newGroup = true;
                label.clear();
                classRun = 1;
            }
            previousClass = cls;
            byLabel = false;
            break;
        }
        case kAlbumOrderDateAdded:
            label = album.GetAgeText(context.Now);
            break;
        case kAlbumOrderLastPlayed:
            label = lastPlayedLabel(album, context.Now);
            break;
        default:
            label = album.GetArtistText();
            newGroup = newGroup || label.compare(previous, Qt::CaseInsensitive) != 0;
            byLabel = false;
            break;
        }
        if (byLabel && label != previous)
            newGroup = true;
        if (newGroup)
            groups.push_back({label, i, 0});
        previous = label;
    }
    // A group ends where the next one starts, the last at the end of the list.
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const int end = g + 1 < groups.size() ? groups[g + 1].First : int(albums.size());
        groups[g].Count = end - groups[g].First;
    }
    return groups;
}

int BandGroupOf(const std::vector<TBandGroup>& groups, int albumIndex)
{
    // Finds the first group starting after the index; the one before it is the candidate. With
    // starts 0, 3 and 7, index 5 finds the third group and answers 1. A negative index finds the
    // first group and gives -1, and the count check catches an index past the end.
    const auto after = std::upper_bound(groups.begin(), groups.end(), albumIndex,
                                        [](int index, const TBandGroup& g) { return index < g.First; });
    if (after == groups.begin())
        return -1;
    const TBandGroup& g = *(after - 1);
    return albumIndex < g.First + g.Count ? int(after - groups.begin()) - 1 : -1;
}

QString ShownBandLabel(const QString& label, int order, int chars)
{
    if (chars < 1)
        return QString();
    QString text = label;
    // The article goes before the cut, so "The Beatles" with one character shows "B", not "T".
    if (isArtistOrder(order) && text.startsWith(QStringLiteral("The "), Qt::CaseInsensitive))
        text = text.mid(4);
    text = text.left(chars);
    return text.size() == 1 ? text.toUpper() : text;
}
