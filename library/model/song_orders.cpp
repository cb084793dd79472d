/*
 * Compares two songs by a numbered order and chooses the order an album uses by default.
 * CompareSongs dispatches to small comparators that chain: artist falls back to album title, that
 * to track number, and that to file name. The compilation comparator calls back into CompareSongs
 * with the order of the album both songs share. Artist and album comparisons read their closeness
 * from gMultiAlbumSettings, which must be set before such a sort.
 */
#include "library/model/song_orders.h"

#include "foundation/text/text_utils.h"
#include "library/model/album.h"
#include "library/model/album_orders.h"
#include "library/model/compilation.h"
#include "library/model/multi_album_settings.h"
#include "library/model/name_matching.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "tags/facade/mp3_tag.h"

#include <algorithm>

namespace {
int compareFileNames(const TSong* a, const TSong* b)
{
    return QString::compare(a->FileName(), b->FileName(), Qt::CaseInsensitive);
}

int compareTracks(const TSong* a, const TSong* b)
{
    const int x = a->TrackNumber();
    const int y = b->TrackNumber();
    if (x != y)
        return x < y ? -1 : 1;
    return compareFileNames(a, b);
}

int compareAlbumTitles(const TSong* a, const TSong* b)
{
    const QString x = a->AlbumTitle();
    const QString y = b->AlbumTitle();
    // Equal titles make equal keys, which are similar: the songs of one album skip the keys.
    if (x == y)
        return compareTracks(a, b);
    const double closeness = gMultiAlbumSettings->GetAlbumCloseness();
    // Titles close enough count as one album, so their songs are ordered together by track number.
    // The keys serve only the similarity test; differing titles are ordered by their full text.
    int c = SimilarTexts(AlbumTitleKey(x), AlbumTitleKey(y), closeness) ? 0 : LocaleCompareText(x, y);
    return c != 0 ? c : compareTracks(a, b);
}

int compareArtists(const TSong* a, const TSong* b)
{
    const QString x = a->Artist();
    const QString y = b->Artist();
    // Similar artists compare equal, which lets the caller go on to its next criterion.
    if (SimilarOrPrefix(ArtistNameKey(x, true), ArtistNameKey(y, true), 9,
                        gMultiAlbumSettings->GetArtistCloseness()))
        return 0;
    return CompareTextAscii(x, y);
}

QString yearText(const TSong* song)
{
    return song->Tag ? song->Tag->Year() : QString();
}

int compareInCompilation(const TSong* a, const TSong* b)
{
    if (a->Album == b->Album) {
        if (a->Album == nullptr)
            return 0;
        const int order = a->Album->Songs->Compare;
        // An album that itself uses the compilation comparator would send the same pair back here
        // without end, so such songs count as equal.
        return order == kCompilationSongCompare ? 0 : CompareSongs(order, a, b);
    }
    // Songs without an album sort before all others; two of them were already found equal above.
    if (a->Album == nullptr)
        return -1;
    if (b->Album == nullptr)
        return 1;
    return CompareAlbums(kAlbumOrderYear, a->Album, b->Album);
}
}  // namespace

int CompareSongs(int order, const TSong* a, const TSong* b)
{
    int c = 0;
    switch (order) {
    case 0:
        c = compareArtists(a, b);
        return c != 0 ? c : compareAlbumTitles(a, b);
    case 1:
        c = compareArtists(a, b);
        if (c == 0)
            c = CompareTextAscii(yearText(a), yearText(b));
        return c != 0 ? c : compareAlbumTitles(a, b);
    case 2:
        return compareAlbumTitles(a, b);
    case 3:
        return compareTracks(a, b);
    case 4:
        return compareFileNames(a, b);
    case 5:
        return CompareTextAscii(a->Title(), b->Title());
    case 6:
        c = LocaleCompareText(a->AlbumTitle(), b->AlbumTitle());
        return c != 0 ? c : compareTracks(a, b);
    case kCompilationSongCompare:
        return compareInCompilation(a, b);
    // Order 7 and unknown numbers make all songs equal.
    default:
        return 0;
    }
}

int SongCompareModeOf(int compare)
{
    return compare >= 0 && compare < kSongCompareModeCount ? compare : -1;
}

int AutomaticSongOrder(const TAlbum* album)
{
    if (album == nullptr)
        return 3;
    // A stored order wins over the rules below, forced into range: 12 becomes 7 and -3 becomes 0.
    // Only -1 asks for the automatic choice.
    if (album->SongOrder != -1)
        return std::clamp(album->SongOrder, 0, kSongCompareModeCount - 1);
    if (dynamic_cast<const TCompilation*>(album))
        return 1;
    // Must be tested before the plain multi-album case, which would otherwise catch these albums
    // too.
    if (album->MultiAlbum && album->VariousArtists)
        return 0;
    if (album->MultiAlbum)
        return 2;
    return 3;
}
