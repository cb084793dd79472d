/*
 * Moves values between a row's texts and its tag, and compares the two. The fixed bits steer both
 * directions: TagToRow leaves fixed columns alone, and RowToTag writes just those columns unless
 * all are asked for. UpdateSummaryBits must follow changes to a field's other bits.
 */
#include "studio/rows/studio_rows.h"
#include "studio/rows/tag_fields.h"

void TStudioRows::TagToRow(TFileRow& row)
{
    // Until the tag is read, the file name stands in as the title and the tag columns are emptied,
    // even where a fixed bit is set.
    if (!row.Tag) {
        const QString name = row.FileName();
        row.Texts[kColFileName] = name;
        row.Texts[kColTitle] = name;
        for (const int column : {kColTrack, kColArtist, kColAlbum, kColYear, kColGenre, kColComment})
            row.Texts[static_cast<size_t>(column)].clear();
        return;
    }
    const TMP3Tag& tag = *row.Tag;
    row.Texts[kColBitrate] = tag.BitrateText();
    row.Texts[kColLength] = TagLengthText(tag);
    row.Texts[kColSize] = row.SizeText;
    for (const TRowField f : kRowFields) {
        if (!row.IsFixed(f))
            row.Texts[static_cast<size_t>(FieldColumn(f))] = TagColumnText(tag, FieldColumn(f));
    }
    if (!row.HasBits(kCommentFixedBit))
        row.Texts[kColComment] = tag.Comment();
    if (!row.HasBits(kFileNameBit))
        row.Texts[kColFileName] = tag.FileName();
}

void TStudioRows::RowToTag(const TFileRow& row, TMP3Tag& tag, bool all)
{
    auto wanted = [&](uint32_t fixedBit) { return all || row.HasBits(fixedBit); };
    if (wanted(FixedBit(TRowField::Artist)))
        tag.SetArtist(row.Texts[kColArtist]);
    if (wanted(FixedBit(TRowField::Album)))
        tag.SetAlbum(row.Texts[kColAlbum]);
    if (wanted(FixedBit(TRowField::Track))) {
        bool isNumber = false;
        // "07" is stored as 7. Text that is not a plain number, such as "7/12" or an empty one, is
        // stored as 0.
        const int number = row.Texts[kColTrack].trimmed().toInt(&isNumber);
        tag.SetTrackNumber(isNumber ? number : 0);
    }
    if (wanted(FixedBit(TRowField::Title)))
        tag.SetTitle(row.Texts[kColTitle]);
    if (wanted(FixedBit(TRowField::Year)))
        tag.SetYear(row.Texts[kColYear]);
    if (wanted(FixedBit(TRowField::Genre)))
        tag.SetGenreText(row.Texts[kColGenre]);
    if (wanted(kFileNameBit))
        tag.SetDisplayName(row.Texts[kColFileName]);
    if (wanted(kCommentFixedBit))
        tag.SetComment(row.Texts[kColComment]);
}

bool TStudioRows::RowFieldDiffers(const TFileRow& row, int column, bool withFileName)
{
    // Column -1 asks about the six tag fields together, and about the file name on request. The
    // comment is not part of it.
    if (column == -1) {
        for (const int c : {kColArtist, kColAlbum, kColTitle, kColTrack, kColYear, kColGenre}) {
            if (RowFieldDiffers(row, c, false))
                return true;
        }
        return withFileName && RowFieldDiffers(row, kColFileName, false);
    }
    const QString text = row.Texts[static_cast<size_t>(column)].trimmed();
    // Without a tag, any text other than blanks counts as a difference.
    if (!row.Tag)
        return !text.isEmpty();
    return text != TagColumnText(*row.Tag, column).trimmed();
}

bool TStudioRows::TextsDiffer(const QString& a, const QString& b) const
{
    return a.compare(b, Options.CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) != 0;
}

void TStudioRows::UpdateSummaryBits(TFileRow& row)
{
    for (const TRowField f : kRowFields) {
        // Works in both directions: field bits 0x8 become 0x9, and a lone 0x1 becomes 0.
        if (row.HasBits(LookupBit(f) | OtherSourceBit(f) | FixedBit(f)))
            row.State |= SummaryBit(f);
        else
            row.State &= ~SummaryBit(f);
    }
}
