/*
 * Maps each tag field to the list column that shows it, and cuts a row's file name out of its full
 * path.
 */
#include "studio/rows/file_row.h"

int FieldColumn(TRowField f)
{
    switch (f) {
    case TRowField::Artist:
        return kColArtist;
    case TRowField::Album:
        return kColAlbum;
    case TRowField::Year:
        return kColYear;
    case TRowField::Genre:
        return kColGenre;
    case TRowField::Track:
        return kColTrack;
    case TRowField::Title:
        return kColTitle;
    }
    return kColTitle;
}

QString TFileRow::FileName() const
{
    const qsizetype slash = FullPath.lastIndexOf(u'/');
    // "/music/a.mp3" gives "a.mp3"; a path without a slash comes back whole.
    return slash < 0 ? FullPath : FullPath.mid(slash + 1);
}
