/*
 * Shows the focused row in the tag pane and carries typed text back to the rows after a short
 * pause. The key handlers call CheckFieldEdit, which remembers the changed field and starts the
 * edit timer; when that fires, or a save asks earlier, all field texts go to the rows and
 * ShowFocusedFields refills the pane. The refilling_ flag keeps that refill from being taken for
 * typing, and pendingField_ means something only while the edit timer runs. A second, shorter
 * timer reports genre input through OnGenreInput.
 */
#include "studio/editing/focused_fields.h"

namespace focused_fields_detail {

// The loops that read, refill, decorate and clear the pane run over this list, so a field missing
// here would drop out of all of them.
constexpr TEditField kAllFields[]
    = {TEditField::Artist, TEditField::Album,   TEditField::Year, TEditField::Track,
       TEditField::Title,  TEditField::Comment, TEditField::Genre};

int ColumnOf(TEditField field)
{
    switch (field) {
    case TEditField::Artist:
        return kColArtist;
    case TEditField::Album:
        return kColAlbum;
    case TEditField::Year:
        return kColYear;
    case TEditField::Track:
        return kColTrack;
    case TEditField::Title:
        return kColTitle;
    case TEditField::Comment:
        return kColComment;
    case TEditField::Genre:
        break;
    }
    return kColGenre;
}

// The comment has no row field of its own and would come out as Genre. Callers must handle it
// first, as FieldDisplayState and the Escape key do with kCommentFixedBit; otherwise they would
// act on the genre's mark.
TRowField RowFieldOf(TEditField field)
{
    switch (field) {
    case TEditField::Artist:
        return TRowField::Artist;
    case TEditField::Album:
        return TRowField::Album;
    case TEditField::Year:
        return TRowField::Year;
    case TEditField::Track:
        return TRowField::Track;
    case TEditField::Title:
        return TRowField::Title;
    case TEditField::Comment:
    case TEditField::Genre:
        break;
    }
    return TRowField::Genre;
}

bool IsNumberField(TEditField field)
{
    return field == TEditField::Year || field == TEditField::Track;
}

}  // namespace focused_fields_detail

using namespace focused_fields_detail;

int FieldDisplayState(uint32_t rowState, TEditField field)
{
    if (field == TEditField::Comment)
        return (rowState & kCommentFixedBit) != 0 ? 3 : 0;
    const TRowField f = RowFieldOf(field);
    // Tested from the strongest mark down: a field with both the lookup and the fixed bit gives 3,
    // not 2.
    if ((rowState & FixedBit(f)) != 0)
        return 3;
    if ((rowState & LookupBit(f)) != 0)
        return 2;
    if ((rowState & OtherSourceBit(f)) != 0)
        return 1;
    return 0;
}

TFieldLook FieldLook(int displayState)
{
    switch (displayState) {
    case 1:
        return {QStringLiteral("Use information from filename for each file (if exists)"), TLockPicture::Open,
                vcl::clBlue};
    case 2:
        return {QStringLiteral("Use edit field text for all files"), TLockPicture::Open, vcl::clBlue};
    case 3:
        return {QString(), TLockPicture::Closed, vcl::clNavy};
    // Takes 0 and also any number outside 1 to 3.
    default:
        break;
    }
    return {QStringLiteral("Keep original information"), TLockPicture::Open, vcl::clBlack};
}

TFieldEditor::TFieldEditor(TStudioRows& rows, TRowListView& list, TTagPane& pane)
    : rows_(rows), list_(list), pane_(pane)
{
    // Both timers rest until a key starts them. Their callbacks hold this, so the editor has to
    // stay at its address.
    editTimer_.SetEnabled(false);
    editTimer_.SetInterval(kEditDelayMs);
    editTimer_.SetOnTimer([this](vcl::TComponent*) { EditTimerFired(); });
    genreTimer_.SetEnabled(false);
    genreTimer_.SetInterval(kGenreDelayMs);
    genreTimer_.SetOnTimer([this](vcl::TComponent*) {
        // Switched off before the callback so that one pause in typing reports once.
        genreTimer_.SetEnabled(false);
        if (OnGenreInput)
            OnGenreInput(genreFromMyGenres_);
    });
}

TEditTexts TFieldEditor::Edits() const
{
    TEditTexts edits;
    // Each text is stored at its enum value, so the order of kAllFields does not matter here.
    for (const TEditField field : kAllFields)
        edits[static_cast<size_t>(field)] = pane_.FieldText(field);
    return edits;
}

void TFieldEditor::ShowFocusedFields()
{
    const int focused = list_.FocusedIndex();
    // With no focused row only this name is cleared; emptying the whole pane is left to
    // ShowNoFile.
    pane_.SetCurrentFileName(focused >= 0 ? list_.Row(focused).Texts[kColFileName] : QString());
    if (focused < 0)
        return;
    const TFileRow& row = list_.Row(focused);
    // Cleared first and set again below only when the row has a tag, so a row without one does not
    // keep the name of the row shown before.
    pane_.SetFileName(QString());
    pane_.SetSaveEnabled(list_.SelectedCount() > 0);
    pane_.SetRenameBoxesEnabled(!row.Texts[kColArtist].isEmpty(), !row.Texts[kColAlbum].isEmpty(),
                                !row.Texts[kColYear].isEmpty(), !row.Texts[kColTrack].isEmpty());
    if (row.Tag) {
        pane_.SetTagVersions(row.Tag->HasID3v1, row.Tag->HasID3v2);
        pane_.SetFileName(row.FileName());
        for (const TEditField field : kAllFields) {
            const int state = FieldDisplayState(row.State, field);
            pane_.SetFieldLook(field, state, FieldLook(state));
        }
    }
    pane_.ShowRenamePreview();
    // Refilled only where they differ; a refill is not typing. A field whose typed text waits
    // for the edit delay keeps it: the delay's end spreads it. The comment is refilled too: a
    // comment left from another row would be spread by its lock and saved over this file's.
    refilling_ = true;
    // -1 matches no field, so without a waiting edit every field is compared and refilled.
    const int waiting = editTimer_.Running() ? pendingField_ : -1;
    for (const TEditField field : kAllFields) {
        if (static_cast<int>(field) == waiting)
            continue;
        QString text = row.Texts[static_cast<size_t>(ColumnOf(field))];
        if (IsNumberField(field))
            text = text.trimmed();
        // Genre spellings that differ only in case count as equal: "rock" in the field is left
        // alone when the row holds "Rock".
        const Qt::CaseSensitivity cs = field == TEditField::Genre ? Qt::CaseInsensitive : Qt::CaseSensitive;
        if (pane_.FieldText(field).compare(text, cs) != 0)
            pane_.SetFieldText(field, text);
    }
    refilling_ = false;
    pane_.ShowTemplateFields();
    pane_.UpdateSaveButton();
}

void TFieldEditor::ShowNoFile()
{
    // Stopped before anything is cleared, so the dropped edit cannot fire later against the rows
    // of the new folder.
    editTimer_.SetEnabled(false);
    pendingField_ = -1;
    pane_.SetCurrentFileName(QString());
    pane_.SetFileName(QString());
    refilling_ = true;
    for (const TEditField field : kAllFields) {
        pane_.SetFieldLook(field, 0, FieldLook(0));
        if (!pane_.FieldText(field).isEmpty())
            pane_.SetFieldText(field, QString());
    }
    refilling_ = false;
}

void TFieldEditor::CheckFieldEdit(TEditField field)
{
    // A running timer is not restarted, so the delay counts from the first differing key and not
    // from the last one. Text typed meanwhile is still included, because the fields are read when
    // the timer fires.
    if (refilling_ || editTimer_.Running() || list_.FocusedIndex() < 0)
        return;
    if (!rows_.EditDiffersFromCurrent(field, pane_.FieldText(field)))
        return;
    pendingField_ = static_cast<int>(field);
    editTimer_.SetEnabled(false);
    editTimer_.SetEnabled(true);
}

void TFieldEditor::ApplyPendingEdit()
{
    // While the timer is stopped pendingField_ may be -1, which is no field, so EditTimerFired
    // must not be reached then.
    if (editTimer_.Running())
        EditTimerFired();
}

void TFieldEditor::EditTimerFired()
{
    // The timer is stopped and the field forgotten before the refill at the end; otherwise
    // ShowFocusedFields would skip the very field just applied.
    editTimer_.SetEnabled(false);
    const auto field = static_cast<TEditField>(pendingField_);
    pendingField_ = -1;
    rows_.ApplyTypedEdit(field, Edits());
    ShowFocusedFields();
}

void TFieldEditor::KeyDown(TEditField field, int key, vcl::TShiftState shift)
{
    if (key == vcl::VK_CONTROL || (shift & vcl::ssAlt) != 0)
        return;
    // Of the Ctrl combinations only paste and cut go on, since they change the text.
    if ((shift & vcl::ssCtrl) != 0 && key != 'V' && key != 'X')
        return;
    if (key == vcl::VK_LEFT && IsNumberField(field))
        return;
    if (key == vcl::VK_ESCAPE) {
        // Releases the user's value of the focused row only, never of the rows it spread to.
        const int focused = list_.FocusedIndex();
        if (focused >= 0)
            rows_.UnlockFields(&list_.Row(focused),
                               field == TEditField::Comment ? kCommentFixedBit : FixedBit(RowFieldOf(field)));
        ShowFocusedFields();
        return;
    }
    CheckFieldEdit(field);
    // Delete is passed on as character 0x7F so that it also reaches the genre timer and the
    // auto-number counter in KeyPress.
    if (key == vcl::VK_DELETE)
        KeyPress(field, QChar(0x7F));
    if (key != vcl::VK_DOWN && key != vcl::VK_UP)
        return;
    // The lowest selected row has the greatest index. With rows 2, 3 and 5 selected, lowest is 5
    // and highest is 2, so Down goes to row 6 and Up to row 1.
    int lowest = -1;
    int highest = -1;
    for (int i = 0; i < list_.Count(); ++i) {
        if (list_.IsSelected(i)) {
            lowest = i;
            if (highest < 0)
                highest = i;
        }
    }
    const int target = key == vcl::VK_DOWN ? lowest + 1 : highest - 1;
    // The test of lowest is needed on its own: with nothing selected, Down computes target 0,
    // which would pass as a valid row.
    if (lowest < 0 || target < 0 || target >= list_.Count())
        return;
    pane_.FocusRow(target, (shift & vcl::ssShift) != 0);
    ShowFocusedFields();
    pane_.SelectAllText(field);
}

bool TFieldEditor::KeyPress(TEditField field, QChar character, bool fromMyGenres)
{
    const char16_t c = character.unicode();
    if (c == 18) {  // Ctrl+R
        pane_.ResetClick();
        return false;
    }
    if (c == 13 || c == 19) {  // Enter, Ctrl+S
        // Spreads text still waiting for its delay first, so that the save finds it in the rows.
        ApplyPendingEdit();
        pane_.SaveClick();
        pane_.SelectAllText(field);
        return false;
    }
    // The year takes digits only. Control characters below 32 and 0x7F pass, which keeps Backspace
    // and Delete working.
    if (field == TEditField::Year && c >= 32 && c != 0x7F && (c < u'0' || c > u'9'))
        return false;
    CheckFieldEdit(field);
    if (field == TEditField::Genre) {
        genreFromMyGenres_ = fromMyGenres;
        // Off and on again, so each further key starts the genre delay afresh, unlike the edit
        // delay.
        genreTimer_.SetEnabled(false);
        genreTimer_.SetEnabled(true);
    }
    if (field == TEditField::Track && AutoNumber) {
        // Two positions, blanks shown as "_": the digits there make the counter.
        QString digits = pane_.FieldText(TEditField::Track).left(2);
        digits.remove(u'_');
        digits.remove(u' ');
        bool isNumber = false;
        const int number = digits.toInt(&isNumber);
        // "07" sets the counter to 7 and "1_" sets it to 1; an empty "__" is no number and leaves
        // the counter as it was.
        if (isNumber)
            counter_ = number;
    }
    return true;
}

void TFieldEditor::KeyUp(TEditField field, int key)
{
    if (key == vcl::VK_DOWN || key == vcl::VK_UP)
        pane_.SelectAllText(field);
    // Looks again after the key has taken effect; when an earlier check already started the timer,
    // this one does nothing.
    CheckFieldEdit(field);
}
