/*
 * Works out the style of one cell from the row's state bits, the column and the drawing context.
 * FileCellStyle starts from the default style, lets ColourByState set the text colour and the
 * duplicate mark, and then lays the tab's background and the playing mark over it. Later steps
 * overwrite earlier ones, so their order is the priority.
 */
#include "studio/rows/cell_draw.h"

namespace {

std::optional<TRowField> FieldOfColumn(int column)
{
    // Reverses FieldColumn by search. Columns without a tag field, such as the bitrate or the file
    // name, give nullopt.
    for (const TRowField f : kRowFields) {
        if (FieldColumn(f) == column)
            return f;
    }
    return std::nullopt;
}

void ColourByState(const TFileRow& row, int column, const TCellDrawContext& context, TCellStyle& style)
{
    if (const std::optional<TRowField> field = FieldOfColumn(column)) {
        const TRowField f = *field;
        // A fixed value wins over its source: artist bits 0xB (summary, lookup, fixed) give
        // kFixedColour, while 0x3 gives kLookupColour. A source bit without the summary bit gives
        // no colour.
        if (row.IsFixed(f)) {
            style.Colour = kFixedColour;
        } else if (row.HasBits(SummaryBit(f)) && row.HasBits(LookupBit(f))) {
            style.Colour = kLookupColour;
        } else if (row.HasBits(SummaryBit(f)) && row.HasBits(OtherSourceBit(f))) {
            style.Colour = context.FingerprintSource && row.HasBits(kIdentifiedBit) ? kIdentifiedColour
                                                                                    : kOtherSourceColour;
        }
    } else if (column == kColFileName && row.HasBits(kFileNameBit)) {
        style.Colour = kOtherSourceColour;
    } else if (column == kColComment && row.HasBits(kCommentFixedBit)) {
        style.Colour = kFixedColour;
    }
    // Does not depend on the column, so the whole row is marked.
    if (row.HasBits(kDuplicateNameBit))
        style.Background = kDuplicateBackground;
}

}  // namespace

TCellStyle FileCellStyle(const TFileRow& row, int column, const TCellDrawContext& context)
{
    TCellStyle style;
    // A read-only row skips ColourByState, so it shows neither source colours nor the duplicate
    // mark.
    if (row.ReadOnly) {
        style.Italic = true;
        style.ReadOnly = true;
    } else {
        ColourByState(row, column, context, style);
    }
    // The first state that applies wins, and it replaces the duplicate background set above.
    // Pending and matched count even with the fingerprint source off.
    if (context.Tab == kTabEditTags) {
        if (row.HasBits(kFingerprintPendingBit))
            style.Background = kPendingBackground;
        else if (row.HasBits(kLookupMatchedBit))
            style.Background = kMatchedBackground;
        else if (context.FingerprintSource && row.HasBits(kIdentifiedBit))
            style.Background = kIdentifiedBackground;
        else if (context.FingerprintSource && row.HasBits(kNotIdentifiedBit))
            style.Background = kNotIdentifiedBackground;
    }
    if (context.PlayingTag != nullptr && row.Tag && context.PlayingTag->MatchesFileInfo(*row.Tag))
        style.Bold = true;
    return style;
}
