/*
 * Orders the file list in two stages: CompareFileRows first groups rows by kind, read from the
 * extension in the file-name column, then compares within the group. Two audio rows go to
 * CompareAudio, whose artist, album and track comparisons call one another as tie-breaks, and
 * other pairs of one group go to CompareFallback. The sign of the sort column is applied only to
 * the comparison within a group.
 */
#include "studio/rows/row_sort.h"

#include "foundation/files/wide_paths.h"
#include "studio/rows/studio_tabs.h"
#include "tags/facade/audio_types.h"

#include <algorithm>
#include <cstdlib>

namespace {

enum class TRowKind { Audio, Image, Other };

QString Extension(const TFileRow& row)
{
    const QString& name = row.Texts[kColFileName];
    // Only the last dot counts: "a.b.mp3" gives "mp3", and a name without a dot gives an empty
    // extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

TRowKind KindOf(const TFileRow& row)
{
    const QString extension = Extension(row);
    if (IsSupportedAudioExt(extension))
        return TRowKind::Audio;
    return IsImageExtension(extension) ? TRowKind::Image : TRowKind::Other;
}

// The group order: pictures lead on the album-art tab, audio files everywhere else.
int GroupRank(TRowKind kind, int tab)
{
    switch (kind) {
    case TRowKind::Audio:
        return tab == kTabAlbumArt ? 1 : 0;
    case TRowKind::Image:
        return tab == kTabAlbumArt ? 0 : 1;
    case TRowKind::Other:
        return 2;
    }
    return 2;
}

template <typename T>
int Sign(T a, T b)
{
    // Comparing instead of subtracting avoids wrap-around with unsigned sizes: Sign(3, 5) is 0 - 1
    // = -1.
    return (a > b) - (a < b);
}

int CompareLowered(const QString& a, const QString& b)
{
    return a.toLower().compare(b.toLower());
}

int CompareTrackThenName(const TFileRow& r1, const TFileRow& r2)
{
    // Tracks compare as text, so "02" comes before "10".
    if (const int r = CompareLowered(r1.Texts[kColTrack], r2.Texts[kColTrack]))
        return r;
    return CompareLowered(r1.Texts[kColFileName], r2.Texts[kColFileName]);
}

int CompareAlbumThenTrack(const TFileRow& r1, const TFileRow& r2)
{
    if (const int r = CompareLowered(r1.Texts[kColAlbum].trimmed(), r2.Texts[kColAlbum].trimmed()))
        return r;
    return CompareTrackThenName(r1, r2);
}

int CompareArtistThenAlbum(const TFileRow& r1, const TFileRow& r2)
{
    if (const int r = CompareLowered(r1.Texts[kColArtist].trimmed(), r2.Texts[kColArtist].trimmed()))
        return r;
    return CompareAlbumThenTrack(r1, r2);
}

// By a number of the tag; a row without a tag object comes first; ties by file name.
template <typename Value>
int CompareByTag(const TFileRow& r1, const TFileRow& r2, Value value)
{
    int r = 0;
    // The tag pointers are checked before value reads them. The caller's direction applies here
    // too, so rows without a tag come last when descending.
    if (!r1.Tag || !r2.Tag)
        r = Sign(r1.Tag != nullptr, r2.Tag != nullptr);
    else
        r = Sign(value(*r1.Tag), value(*r2.Tag));
    return r != 0 ? r : CompareLowered(r1.Texts[kColFileName], r2.Texts[kColFileName]);
}

int CompareFallback(const TFileRow& r1, const TFileRow& r2, int column)
{
    // Equal sizes have no further tie-break and keep their incoming order in the stable sort.
    if (column == kColSize)
        return Sign(r1.FileSize, r2.FileSize);
    if (const int r = Extension(r1).compare(Extension(r2), Qt::CaseInsensitive))
        return r;
    return r1.Texts[kColFileName].compare(r2.Texts[kColFileName], Qt::CaseInsensitive);
}

int CompareAudio(const TFileRow& r1, const TFileRow& r2, int column)
{
    switch (column) {
    case kColTrack:
        return CompareTrackThenName(r1, r2);
    case kColLength:
        return CompareByTag(r1, r2, [](const TMP3Tag& tag) { return tag.Duration; });
    case kColBitrate:
        return CompareByTag(r1, r2, [](const TMP3Tag& tag) { return tag.Bitrate; });
    case kColArtist:
        return CompareArtistThenAlbum(r1, r2);
    case kColAlbum:
        return CompareAlbumThenTrack(r1, r2);
    case kColYear:
        // Equal years fall through to artist, album, track and file name.
        if (const int r = r1.Texts[kColYear].compare(r2.Texts[kColYear]))
            return r;
        return CompareArtistThenAlbum(r1, r2);
    case kColSize:
        return CompareFallback(r1, r2, column);
    default:
        // An unknown column makes all audio rows equal, so they keep their order. Sort column 0
        // ends up here as -1.
        if (column < 0 || column >= kRowColumnCount)
            return 0;
        return r1.Texts[static_cast<size_t>(column)].compare(r2.Texts[static_cast<size_t>(column)],
                                                             Qt::CaseInsensitive);
    }
}

}  // namespace

int CompareFileRows(const TFileRow* r1, const TFileRow* r2, int sortColumn, int tab)
{
    // Decided before the direction is applied, so null rows stay last when descending too.
    if (r1 == nullptr || r2 == nullptr)
        return Sign(r1 == nullptr, r2 == nullptr);
    // Sort column -3, for example, means column 2, descending.
    const int column = std::abs(sortColumn) - 1;
    const int direction = sortColumn < 0 ? -1 : 1;
    const TRowKind k1 = KindOf(*r1);
    const TRowKind k2 = KindOf(*r2);
    // Sign reduces the result to -1, 0 or 1 before the direction is multiplied in.
    if (k1 == TRowKind::Audio && k2 == TRowKind::Audio)
        return direction * Sign(CompareAudio(*r1, *r2, column), 0);
    if (const int r = Sign(GroupRank(k1, tab), GroupRank(k2, tab)))
        return r;
    return direction * Sign(CompareFallback(*r1, *r2, column), 0);
}

void SortFileRows(std::vector<const TFileRow*>& rows, int sortColumn, int tab)
{
    std::stable_sort(rows.begin(), rows.end(), [&](const TFileRow* a, const TFileRow* b) {
        return CompareFileRows(a, b, sortColumn, tab) < 0;
    });
}
