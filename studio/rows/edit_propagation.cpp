/*
 * Spreads texts from the edit boxes over the rows of the list, and fixes or releases values that
 * rows took from other sources. A typed edit goes through ApplyTypedEdit, which drops it if
 * nothing changed, then ApplyFieldEdit, which picks columns and row range through RuleFor, and
 * ApplyToRows, which changes the rows. Locking, unlocking and using a field run their own loops
 * over the list. CurrentIndex supplies the row that many of these tests compare with, and the
 * state bits record what the user has fixed.
 */
#include "foundation/text/similarity.h"
#include "studio/rows/studio_rows.h"

#include <algorithm>

namespace {

constexpr double kSimilarRow = 0.5;  // a row "like" another: title similarity above this
constexpr double kLockSimilar = 0.8;  // the rows "Lock Changes" reaches without a selection
constexpr double kLookupSame = 0.7;
constexpr int kKeyLength = 30;

bool IsFieldColumn(int column)
{
    return column >= kColArtist && column <= kColGenre;
}

bool Similar(const QString& a, const QString& b)
{
    // The limit itself is excluded: a score of exactly 0.5 is not similar.
    return TitleSimilarity(a, b, false) > kSimilarRow;
}

// The arguments of ApplyToRows for one edit field.
struct TFieldEditRule {
    TEditField ValueFrom;
    int CompareFrom;  // edit field of the comparison text, -1 for none
    // The row column held against the comparison text. Year and genre name the album here, so such
    // an edit spreads over rows with a similar album.
    int CompareColumn;
    int TargetColumn;
    uint32_t Fixed;
};

TFieldEditRule RuleFor(TEditField field)
{
    constexpr int kArtistEdit = static_cast<int>(TEditField::Artist);
    constexpr int kAlbumEdit = static_cast<int>(TEditField::Album);
    switch (field) {
    case TEditField::Artist:
        return {field, kArtistEdit, kColArtist, kColArtist, FixedBit(TRowField::Artist)};
    case TEditField::Album:
        return {field, kAlbumEdit, kColAlbum, kColAlbum, FixedBit(TRowField::Album)};
    case TEditField::Year:
        return {field, kAlbumEdit, kColAlbum, kColYear, FixedBit(TRowField::Year)};
    case TEditField::Genre:
        return {field, kAlbumEdit, kColAlbum, kColGenre, FixedBit(TRowField::Genre)};
    case TEditField::Track:
        return {field, -1, -1, kColTrack, FixedBit(TRowField::Track)};
    case TEditField::Title:
        return {field, -1, -1, kColTitle, FixedBit(TRowField::Title)};
    case TEditField::Comment:
        return {field, -1, -1, kColComment, kCommentFixedBit};
    }
    return {field, -1, -1, kColComment, kCommentFixedBit};
}

// The current row's texts as they were before a loop over the rows changed any of them.
struct TCurrentTexts {
    QString Artist;
    QString Album;

    explicit TCurrentTexts(const TFileRow* current)
    {
        // Without a current row both texts stay empty, and SimilarToCurrent then accepts no row.
        if (current != nullptr) {
            Artist = current->Texts[kColArtist];
            Album = current->Texts[kColAlbum];
        }
    }
    const QString& Of(int column) const { return column == kColArtist ? Artist : Album; }
};

// The row's column is like the current row's, which must not be empty.
bool SimilarToCurrent(const TFileRow& row, int column, const TCurrentTexts& current)
{
    const QString& text = current.Of(column);
    return !text.isEmpty() && Similar(row.Texts[static_cast<size_t>(column)], text);
}

}  // namespace

TStudioRows::TStudioRows(const TRowServices& services)
    : services_(services), list_(*services.List), events_(*services.Events)
{}

// Finds the current row in four steps: the focused row, the row remembered from the last valid
// focus, the first selected row, and finally row 0. Only a valid focus updates the memory, so the
// fallbacks do not replace it. An empty list gives -1, which CurrentRow turns into null.
int TStudioRows::CurrentIndex()
{
    const int count = list_.Count();
    if (count == 0)
        return -1;
    const int focused = list_.FocusedIndex();
    if (focused >= 0 && focused < count) {
        RememberCurrent(&list_.Row(focused));
        return focused;
    }
    if (hasLastCurrent_) {
        for (int i = 0; i < count; ++i) {
            if (list_.Row(i).Id == lastCurrentId_)
                return i;
        }
    }
    for (int i = 0; i < count; ++i) {
        if (list_.IsSelected(i))
            return i;
    }
    return 0;
}

TFileRow* TStudioRows::CurrentRow()
{
    const int index = CurrentIndex();
    return index < 0 ? nullptr : &list_.Row(index);
}

void TStudioRows::RememberCurrent(const TFileRow* row)
{
    // Stores the Id rather than the address, so the memory stays harmless when the row is removed
    // or moves to another index. Null forgets the row.
    hasLastCurrent_ = row != nullptr;
    lastCurrentId_ = row != nullptr ? row->Id : 0;
}

bool TStudioRows::EditDiffersFromCurrent(TEditField field, const QString& text)
{
    const TFileRow* current = CurrentRow();
    if (current == nullptr)
        return false;
    const int column = RuleFor(field).TargetColumn;
    // Compares the text as ApplyTypedEdit would store it, cut to kMaxEditLength, so a difference
    // only beyond that length does not count as an edit.
    return text.left(kMaxEditLength) != current->Texts[static_cast<size_t>(column)];
}

// Takes the texts by value because it shortens one of them. The result says that the text differed
// from the current row; ApplyFieldEdit still does nothing when no row has the focus.
bool TStudioRows::ApplyTypedEdit(TEditField field, TEditTexts edits)
{
    QString& text = edits[static_cast<size_t>(field)];
    if (!EditDiffersFromCurrent(field, text))
        return false;
    text.truncate(kMaxEditLength);
    ApplyFieldEdit(field, edits, true, 3);
    return true;
}

void TStudioRows::ApplyFieldEdit(TEditField field, const TEditTexts& edits, bool focusedOnly, int lockState)
{
    const int focused = list_.FocusedIndex();
    if (focused < 0 || focused >= list_.Count())
        return;
    const TFieldEditRule rule = RuleFor(field);
    const QString& value = edits[static_cast<size_t>(rule.ValueFrom)];
    const QString compareText
        = rule.CompareFrom < 0 ? QString() : edits[static_cast<size_t>(rule.CompareFrom)];
    int first = 0;
    int last = list_.Count() - 1;
    const bool rowField
        = field == TEditField::Track || field == TEditField::Title || field == TEditField::Comment;
    // ReceivesFieldValue accepts every row for track, title and comment. Without this narrowing, a
    // title typed for one row would be written to the whole list. With several rows selected the
    // full range stays, and ApplyToRows skips the unselected ones.
    if (rowField && focusedOnly && list_.SelectedCount() <= 1) {
        first = focused;
        last = focused;
    }
    ApplyToRows(value, compareText, lockState != 0, first, last, rule.Fixed, rule.CompareColumn,
                rule.TargetColumn);
}

// Decides for one row when at most one row is selected. "Edit All" takes every row and the other
// modes take the current or selected one. Only EditAlbumSimilar goes further: if the current row
// is matched to the lookup album, the lookup match alone decides, otherwise the row's compare
// column must be similar to the comparison text.
bool TStudioRows::ReceivesFieldValue(const TFileRow& row, bool current, bool selected, bool currentMatched,
                                     int targetColumn, int compareColumn, const QString& compareText) const
{
    if (!IsFieldColumn(targetColumn))
        return true;
    const TEditMode mode = Options.EditMode;
    if (mode == TEditMode::EditAll)
        return true;
    if (current || selected)
        return true;
    if (mode != TEditMode::EditAlbumSimilar)
        return false;
    if (currentMatched)
        return row.HasBits(kLookupMatchedBit);
    if (compareText.isEmpty() || compareColumn < 0)
        return false;
    return Similar(row.Texts[static_cast<size_t>(compareColumn)], compareText);
}

void TStudioRows::ApplyToRows(const QString& value, const QString& compareText, bool apply, int firstRow,
                              int lastRow, uint32_t fixedBit, int compareColumn, int targetColumn)
{
    const int count = list_.Count();
    const bool multi = list_.SelectedCount() > 1;
    const int focused = list_.FocusedIndex();
    const TFileRow* currentRow = CurrentRow();
    // Read once before the loop, so that changes to the current row cannot alter the test for
    // later rows.
    const bool currentMatched = currentRow != nullptr && currentRow->HasBits(kLookupMatchedBit);
    // Clamps the range to the list. An empty list gives a last row of -1, and the loop does not
    // run.
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, count - 1);
    for (int i = firstRow; i <= lastRow; ++i) {
        TFileRow& row = list_.Row(i);
        const bool selected = list_.IsSelected(i);
        const bool current = i == focused || (selected && !multi);
        // With several rows selected, the selected rows and the focused one are changed, and the
        // edit mode is not asked.
        if (multi && !selected && i != focused)
            continue;
        if (apply) {
            if (!multi
                && !ReceivesFieldValue(row, current, selected, currentMatched, targetColumn, compareColumn,
                                       compareText))
                continue;
            // The fixed bit protects the new text, because TagToRow skips columns whose fixed bit
            // is set. The namer runs after the text is stored, so it gets the row with its new
            // value.
            row.State |= fixedBit;
            row.Texts[static_cast<size_t>(targetColumn)] = value;
            if (Options.RenameFiles)
                services_.Namer->NewNameForRow(row);
        } else {
            // The bit must be cleared first, or TagToRow would keep the user's text. TagToRow also
            // resets the row's other unfixed fields to the tag's values, so rows with lookup bits
            // get the lookup applied again afterwards.
            row.State &= ~fixedBit;
            TagToRow(row);
            if (row.HasBits(kAllOtherSourceBits))
                services_.Namer->NewNameForRow(row);
            if (row.HasBits(kAllLookupBits))
                services_.Lookup->ApplyLookupToRow(row);
        }
        // The fixed bit was set or cleared above, so the summary bits have to be derived again
        // before the repaint.
        UpdateSummaryBits(row);
        events_.RepaintRow(i);
    }
}

// Fixes the values that rows currently show from the lookup or another source, without changing
// any text. The mask holds summary bits and names the fields to fix.
void TStudioRows::LockSourceValues(uint32_t mask, bool repaint, const TEditTexts& edits)
{
    const bool multi = list_.SelectedCount() > 1;
    const QString& artistEdit = edits[static_cast<size_t>(TEditField::Artist)];
    const QString& albumEdit = edits[static_cast<size_t>(TEditField::Album)];
    const QString lookupArtist = services_.Lookup->AlbumArtist();
    const QString lookupAlbum = services_.Lookup->AlbumTitle();
    for (int i = 0; i < list_.Count(); ++i) {
        TFileRow& row = list_.Row(i);
        if (multi && !list_.IsSelected(i))
            continue;
        // Without a multiple selection, both artist and album must fit. Each may do so either by a
        // score above 0.8 against the edit text or by being the same as the lookup's artist or
        // album, if that is not empty.
        if (!multi) {
            const QString& artist = row.Texts[kColArtist];
            const QString& album = row.Texts[kColAlbum];
            const bool artistMatches
                = ArtistSimilarity(artist, artistEdit, false, false, false, kKeyLength) > kLockSimilar
                || (!lookupArtist.isEmpty()
                    && IsSameArtist(artist, lookupArtist, false, kLookupSame, false, false, false,
                                    kKeyLength));
            const bool albumMatches
                = AlbumSimilarity(album, albumEdit, false, false, false, kKeyLength, false) > kLockSimilar
                || (!lookupAlbum.isEmpty()
                    && IsSameAlbum(album, lookupAlbum, false, kLookupSame, false, false, kKeyLength));
            if (!artistMatches || !albumMatches)
                continue;
        }
        if (!row.HasBits(kAllLookupBits | kAllOtherSourceBits))
            continue;
        for (const TRowField f : kRowFields) {
            // With the artist's summary bit 0x1 in the mask, a row with artist bits 0x3 ends at
            // 0xB. A field that has neither source bit is left alone.
            if ((SummaryBit(f) & mask) != 0 && row.HasBits(LookupBit(f) | OtherSourceBit(f)))
                row.State |= FixedBit(f);
        }
        if (repaint)
            events_.RepaintRow(i);
    }
    events_.ShowFocusedFields();
}

void TStudioRows::UnlockFields(TFileRow* row, uint32_t mask)
{
    // Copied before the loop because refreshing the current row may replace the texts that later
    // rows are compared with.
    const TCurrentTexts current(CurrentRow());
    const bool multi = list_.SelectedCount() > 1;
    // Which column decides "similar" for this mask; -1: every row with the bits.
    int similarColumn = -1;
    if (Options.CopyText == TCopyTextMode::Similar) {
        // Genre goes with the artist here, unlike in RuleFor. Other masks, such as title or track,
        // leave the column at -1, so no similarity is asked.
        if (mask == FixedBit(TRowField::Artist) || mask == FixedBit(TRowField::Genre))
            similarColumn = kColArtist;
        else if (mask == FixedBit(TRowField::Album) || mask == FixedBit(TRowField::Year)
                 || mask == kAllFixedBits)
            similarColumn = kColAlbum;
    }
    // Takes the released bits and the summary bits out of what a refresh keeps. For the artist's
    // fixed bit 0x8 the result is 0xBC888880: the artist's bits go, while the other fixed bits and
    // the fingerprint bits stay.
    const uint32_t keep = ~(mask | kAllSummaryBits) & kKeepUserValues;
    for (int i = 0; i < list_.Count(); ++i) {
        TFileRow& candidate = list_.Row(i);
        // A given row is the only candidate, whatever is selected. Null means the selection if it
        // has several rows, else the whole list.
        if (row != nullptr ? &candidate != row : (multi && !list_.IsSelected(i)))
            continue;
        if (!candidate.Tag || !candidate.HasBits(mask))
            continue;
        if (similarColumn >= 0 && !SimilarToCurrent(candidate, similarColumn, current))
            continue;
        RefreshRow(candidate, true, keep);
        events_.RepaintRow(i);
    }
}

void TStudioRows::UseFieldForRows(unsigned fields, bool similar, const TEditTexts& edits)
{
    const TFileRow* currentRow = CurrentRow();
    const bool matched = currentRow != nullptr && currentRow->HasBits(kLookupMatchedBit);
    // A copy, since the loop may overwrite the current row's own texts.
    const TCurrentTexts current(currentRow);
    const bool multi = list_.SelectedCount() > 1;

    struct TUse {
        unsigned Field;
        TEditField Edit;
        TRowField Row;
        int SimilarColumn;  // the column the similarity test compares, -1 for none
        bool IgnoreCase;
    };
    // The order matters, because a failed similarity test ends the work on the row. A matched
    // current row needs no artist comparison, as the loop already limits the rows to matched ones
    // when similar is set.
    const TUse uses[] = {
        {ufAlbum, TEditField::Album, TRowField::Album, kColAlbum, false},
        {ufArtist, TEditField::Artist, TRowField::Artist, matched ? -1 : kColArtist, false},
        {ufGenre, TEditField::Genre, TRowField::Genre, kColArtist, true},
        {ufYear, TEditField::Year, TRowField::Year, kColAlbum, false},
    };
    for (int i = 0; i < list_.Count(); ++i) {
        TFileRow& row = list_.Row(i);
        if (!row.Tag || (multi && !list_.IsSelected(i)))
            continue;
        if (similar && matched && !row.HasBits(kLookupMatchedBit))
            continue;
        for (const TUse& use : uses) {
            const QString& text = edits[static_cast<size_t>(use.Edit)];
            if ((fields & use.Field) == 0 || text.isEmpty())
                continue;
            // Leaves the remaining fields out too: with album and genre asked for, a row with an
            // unlike album gets neither. Fields already written stay.
            if (similar && use.SimilarColumn >= 0 && !SimilarToCurrent(row, use.SimilarColumn, current))
                break;
            QString& column = row.Texts[static_cast<size_t>(FieldColumn(use.Row))];
            // An equal text is neither written nor fixed. For genre, "rock" and "Rock" are equal
            // whatever the options say; the other fields follow Options.CaseInsensitive.
            const bool differs
                = use.IgnoreCase ? column.compare(text, Qt::CaseInsensitive) != 0 : TextsDiffer(column, text);
            if (differs) {
                column = text;
                row.State |= FixedBit(use.Row);
            }
        }
        events_.RepaintRow(i);
    }
    events_.ShowFocusedFields();
    RefreshAllRows(true, false, false, true);
}
