/*
 * Answers for a studio that uses only the file's own tag: the tag source is on from sfWhole to
 * sfGenre, and the new name is the current one.
 */
#include "studio/rows/row_services.h"

#include "online/identify/musicbrainz.h"
#include "studio/rows/file_row.h"

bool TTagOnlySources::UseTagSource(int field) const
{
    return field >= sfWhole && field <= sfGenre;
}

bool TKeepFileNameNamer::NewNameForRow(TFileRow& row)
{
    const QString name = row.FileName();
    // Must be worked out before the column and bit are overwritten.
    const bool changed = row.Texts[kColFileName] != name || row.HasBits(kFileNameBit);
    row.Texts[kColFileName] = name;
    row.State &= ~kFileNameBit;
    return changed;
}

TIdentificationFinder CachedIdentificationFinder()
{
    return [](const QString& path) { return TMetaBrainz::FindCachedTrack(path); };
}
