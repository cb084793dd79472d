/*
 * Turns a tag object's fields into the strings the file list shows, choosing the getter by column
 * id. Both functions only read the tag and keep nothing, so a changed tag shows at the next call.
 */
#include "studio/rows/tag_fields.h"

#include "foundation/text/formatting.h"

QString TagColumnText(const TMP3Tag& tag, int column)
{
    switch (column) {
    case kColTrack:
        return tag.TrackNumber != 0 ? tag.TrackText() : QString();
    case kColTitle:
        return tag.Title();
    case kColArtist:
        return tag.Artist();
    case kColAlbum:
        return tag.Album();
    case kColYear:
        return tag.Year();
    case kColGenre:
        return tag.GetGenreText();
    case kColFileName:
        return tag.FileName();
    default:
        return {};
    }
}

QString TagLengthText(const TMP3Tag& tag)
{
    return FormatDuration(static_cast<int>(tag.Duration), false, true, false);
}
