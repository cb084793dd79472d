/*
 * Decides which of two albums comes first under a numbered sort order. CompareAlbums asks
 * primaryKey for the order's own criterion and, on a tie, falls back on defaultOrder, which goes
 * from artist to year to title and at last to the object addresses. The title and artist orders
 * are handled before that, because they go through artistOrder instead. The result also depends on
 * gIgnoreYearInArtistOrder, gMultiAlbumSettings and gLastFMSimilar, so these must not change while
 * a sort runs.
 */
#include "library/model/album_orders.h"

#include "foundation/files/wide_paths.h"
#include "foundation/text/text_utils.h"
#include "library/model/album.h"
#include "library/model/multi_album_settings.h"
#include "library/model/name_matching.h"
#include "library/model/online_services.h"

#include <cmath>
#include <functional>

bool gIgnoreYearInArtistOrder = false;

// The position counts here, not the order's number: index 2 stands for kAlbumOrderParentFolder,
// whose number is 3. Moving an entry changes the meaning of the indexes kept elsewhere.
const int gAlbumSortTable[kSortTableSize] = {
    kAlbumOrderDefault,       kAlbumOrderYear,
    kAlbumOrderParentFolder,  kAlbumOrderGenre,
    kAlbumOrderRating,        kAlbumOrderDateAdded,
    kAlbumOrderSearchScore,   kAlbumOrderSearchScoreTitle,
    kAlbumOrderPlayCount,     kAlbumOrderArtistSimilarity,
    kAlbumOrderLastPlayed,    kAlbumOrderAverageSongRating,
    kAlbumOrderSecondsPlayed, kAlbumOrderTitle,
};

int SortTableIndexOf(int comparator)
{
    for (int i = 0; i < kSortTableSize; ++i) {
        if (gAlbumSortTable[i] == comparator)
            return i;
    }
    return -1;
}

namespace {
template <typename T>
int descending(T a, T b)
{
    return a > b ? -1 : (a < b ? 1 : 0);
}

template <typename T>
int ascending(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

int byIdentity(const TAlbum* a, const TAlbum* b)
{
    // std::less gives a total order even for pointers to unrelated objects, which a plain < does
    // not promise. Equal pointers would give 1, so callers test a == b first.
    return std::less<const TAlbum*>()(a, b) ? -1 : 1;
}

// The default order after the artists: the year (unless ignored or of various artists), then the
// titles, then identity.
int afterArtists(const TAlbum* a, const TAlbum* b)
{
    // One album of various artists is enough to skip the years and go straight to the titles.
    if (!gIgnoreYearInArtistOrder && !a->VariousArtists && !b->VariousArtists && a->Year != b->Year)
        return ascending(a->Year, b->Year);
    const int c = LocaleCompareText(a->GetTitleOrFolder(), b->GetTitleOrFolder());
    return c != 0 ? c : byIdentity(a, b);
}

int defaultOrder(const TAlbum* a, const TAlbum* b)
{
    if (a == b)
        return 0;
    const QString x = a->GetArtistOrFolder();
    const QString y = b->GetArtistOrFolder();
    // Similar artists count as one, so albums under two spellings of a name are mixed by year.
    if (!SimilarOrPrefixSameNumbers(x, y, 9, gMultiAlbumSettings->GetArtistCloseness())) {
        const int c = LocaleCompareText(x, y);
        if (c != 0)
            return c;
    }
    return afterArtists(a, b);
}

int artistOrder(const TAlbum* a, const TAlbum* b)
{
    if (a == b)
        return 0;
    const int c = LocaleCompareText(WithoutLeadingThe(a->GetArtistOrFolder()),
                                    WithoutLeadingThe(b->GetArtistOrFolder()));
    return c != 0 ? c : afterArtists(a, b);
}

int scoreOrder(const TAlbum* a, const TAlbum* b, double scale)
{
    // The sign puts the higher score first, and the scale sets how small a difference counts: at
    // 1000, scores of 0.9 and 0.9004 give 0 and leave the choice to the next criterion.
    return static_cast<int>(std::trunc((b->SearchScore - a->SearchScore) * scale + 0.5));
}

int averageRatingOrder(const TAlbum* a, const TAlbum* b)
{
    return descending(static_cast<int>(std::trunc(a->GetAverageRating() * 100)),
                      static_cast<int>(std::trunc(b->GetAverageRating() * 100)));
}

quint32 similarity(const TAlbum* album)
{
    // Without the service every album has similarity 0, so the default order decides.
    return gLastFMSimilar ? (gLastFMSimilar->GetAlbumSimilarity(album) & 0xFFFF) : 0;
}

int primaryKey(int order, const TAlbum* a, const TAlbum* b)
{
    switch (order) {
    case kAlbumOrderYearDescending:
        return descending(a->Year, b->Year);
    case kAlbumOrderYear:
        return ascending(a->Year, b->Year);
    case kAlbumOrderParentFolder:
        // Albums under different parents are ordered by their whole paths, those under the same
        // parent by year.
        if (ExtractFolderW(a->Folder) != ExtractFolderW(b->Folder))
            return QString::compare(a->Folder, b->Folder, Qt::CaseInsensitive);
        return ascending(a->Year, b->Year);
    case kAlbumOrderGenre:
        return CompareTextAscii(a->Genre, b->Genre);
    case kAlbumOrderRating: {
        const int c = descending(a->Rating, b->Rating);
        return c != 0 ? c : averageRatingOrder(a, b);
    }
    case kAlbumOrderDateAdded:
        return descending(a->GetDateAdded(), b->GetDateAdded());
    case kAlbumOrderSearchScore:
        return scoreOrder(a, b, 1000000.0);
    case kAlbumOrderSearchScoreTitle: {
        const int c = scoreOrder(a, b, 1000.0);
        return c != 0 ? c : LocaleCompareText(a->Title, b->Title);
    }
    case kAlbumOrderPlayCount:
        return descending(a->PlayCount, b->PlayCount);
    case kAlbumOrderArtistSimilarity:
        return descending(similarity(a), similarity(b));
    case kAlbumOrderLastPlayed:
        return descending(a->LastPlayed, b->LastPlayed);
    case kAlbumOrderAverageSongRating:
        return averageRatingOrder(a, b);
    case kAlbumOrderSecondsPlayed:
        return descending(a->PlayedSeconds, b->PlayedSeconds);
    case kAlbumOrderFolder:
        return QString::compare(a->Folder, b->Folder, Qt::CaseInsensitive);
    // kAlbumOrderDefault ends here too, as 0 hands the decision to defaultOrder.
    default:
        return 0;
    }
}
}  // namespace

int CompareAlbums(int order, const TAlbum* a, const TAlbum* b)
{
    if (order == kAlbumOrderTitle) {
        const QString x = a->GetTitleOrFolder();
        const QString y = b->GetTitleOrFolder();
        const int c = CompareAlbumTitles(x, y, gMultiAlbumSettings->GetAlbumCloseness());
        return c != 0 ? c : artistOrder(a, b);
    }
    if (order == kAlbumOrderArtist)
        return artistOrder(a, b);
    const int c = primaryKey(order, a, b);
    return c != 0 ? c : defaultOrder(a, b);
}
