/*
 * Finds rows by file name or by jump text, and decides which rows the view filters hide. Jumps and
 * filters share one similarity threshold but compare different lengths. Jump texts are lower-cased
 * once by FindRowRun, and each cell as jumpMatches tests it.
 */
#include "studio/window/row_filters.h"

#include "foundation/text/similarity.h"
#include "studio/rows/file_row.h"
#include "studio/rows/row_services.h"

#include <QFileInfo>

namespace {

constexpr double kJumpThreshold = 0.66;
constexpr int kJumpLength = 30;
constexpr int kFilterLength = 100;

// Expects text already in lower case. An empty text matches nothing, which keeps unused jump texts
// out of the search.
bool jumpMatches(const QString& text, const QString& columnText, int column)
{
    if (text.isEmpty())
        return false;
    const QString cell = columnText.toLower();
    if (text.size() == 1)
        return cell.startsWith(text);
    if (column == kColArtist)
        return IsSameArtist(text, cell, false, kJumpThreshold, false, false, false, kJumpLength);
    if (column == kColAlbum)
        return IsSameAlbum(text, cell, false, kJumpThreshold, false, false, kJumpLength);
    // Titles are jumped to by their first letter only.
    return false;
}

}  // namespace

int RowIndexByFileName(const TRowListView& list, const QString& fileName)
{
    for (int i = 0; i < list.Count(); ++i)
        if (list.Row(i).FileName() == fileName)
            return i;
    return -1;
}

TRowRun FindRowRun(const TRowListView& list, const QString& artist, const QString& album,
                   const QString& title)
{
    const std::pair<QString, int> tests[]
        = {{artist.toLower(), kColArtist}, {album.toLower(), kColAlbum}, {title.toLower(), kColTitle}};
    // Rows form the outer loop, so the nearest row wins over the kind of match: an album match in
    // row 2 beats an artist match in row 5. Artist comes first only within one row.
    for (int i = 0; i < list.Count(); ++i) {
        for (const auto& [text, column] : tests) {
            if (!jumpMatches(text, list.Row(i).Texts[size_t(column)], column))
                continue;
            // The run grows with the same text and column that matched first. A match at 4 that
            // also holds for 5 and 6 but not 7 gives 4 to 6.
            int last = i;
            while (last + 1 < list.Count()
                   && jumpMatches(text, list.Row(last + 1).Texts[size_t(column)], column))
                ++last;
            return {true, i, last};
        }
    }
    return {};
}

bool IsRowFilteredOut(const TFileRow& row, bool artistFilter, bool albumFilter, const QString& artistBox,
                      const QString& albumBox)
{
    if (!artistFilter && !albumFilter)
        return false;
    // With both filters on, a tagged row must pass both to stay.
    if (row.Tag) {
        if (artistFilter
            && !IsSameArtist(row.Texts[kColArtist], artistBox, false, kJumpThreshold, false, false, false,
                             kFilterLength))
            return true;
        return albumFilter
            && !IsSameAlbum(row.Texts[kColAlbum], albumBox, false, kJumpThreshold, false, false,
                            kFilterLength);
    }
    // Both boxes enter this comparison even when only one filter is on.
    const QString base = QFileInfo(row.FullPath).completeBaseName();
    return !IsSameTitle(base, artistBox + QLatin1Char(' ') + albumBox, false, kJumpThreshold);
}
