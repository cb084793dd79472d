/*
 * Connects the tag editor's rows, field display and saver to the window's controls. Clicks and
 * option changes are turned into edits or refreshes of the rows, after which Fields redraws the
 * focused row's fields; Fields and Saver hold a reference to this object and reach the window
 * through it. Rename and move patterns flow from the boxes into the edit controls and from there
 * into the shared renameOptions_, which the preview reads. Save buttons depend on the saver's
 * state, the selection and the current tab together.
 */
#include "studio/window/studio_editing.h"

#include "foundation/gui/shell_list.h"
#include "foundation/gui/shell_tree.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "studio/editing/lock_pictures.h"
#include "studio/rows/studio_tabs.h"
#include "studio/window/studio_row_data.h"
#include "studio/window/studio_window.h"

#include <QLineEdit>
#include <QPalette>

// Fields and Saver receive this object while it is still being built, so a call back from their
// constructors could meet members that are not yet set.
TStudioEditing::TStudioEditing(TfZorvane& window, TStudioRows& rows, TRowListView& list,
                               TRenameOptions& renameOptions, TSavePlayer* player)
    : Fields(rows, list, *this), Saver(rows, list, *this, player), window_(window), rows_(rows), list_(list),
      renameOptions_(renameOptions)
{}

// The enum value is the array index here, in Label and in Lock, so the window's three arrays must
// keep the order of TEditField.
vcl::TEdit* TStudioEditing::Edit(TEditField field) const
{
    return window_.FieldEdits()[size_t(field)];
}

vcl::TLabel* TStudioEditing::Label(TEditField field) const
{
    return window_.FieldLabels()[size_t(field)];
}

vcl::TImage* TStudioEditing::Lock(TEditField field) const
{
    return window_.FieldLocks()[size_t(field)];
}

void TStudioEditing::ThreeStateClick(TEditField field)
{
    int& state = lockStates_[size_t(field)];
    // The state is a reference into lockStates_, so the toggle is stored at once. It switches
    // between 0 and 3.
    state = state == 3 ? 0 : 3;
    TEditTexts edits;
    for (int f = 0; f < kEditFieldCount; ++f)
        edits[size_t(f)] = FieldText(TEditField(f));
    // Track and title belong to one file: with at most one row selected only the focused row
    // takes them.
    const bool perFile = field == TEditField::Track || field == TEditField::Title;
    // The rows take the edit before the fields are shown again, so the display reflects the new
    // state.
    rows_.ApplyFieldEdit(field, edits, perFile && list_.SelectedCount() < 2, state);
    Fields.ShowFocusedFields();
}

void TStudioEditing::GenreInput(bool fromMyGenres)
{
    const QString text = (fromMyGenres ? window_.cbMyGenres : window_.cbGenre)->Text();
    // An empty pick in this list changes nothing, whereas an empty text in the other list goes on
    // and empties the genre field.
    if (fromMyGenres && text.isEmpty())
        return;
    window_.eGenre->SetText(text);
    // Picking a genre sets the state to 3 outright instead of toggling it, so a second pick does
    // not switch it back.
    lockStates_[size_t(TEditField::Genre)] = 3;
    // Collected after eGenre has its new text, as FieldText reads the edit controls; earlier, the
    // old genre would be passed on.
    TEditTexts edits;
    for (int f = 0; f < kEditFieldCount; ++f)
        edits[size_t(f)] = FieldText(TEditField(f));
    rows_.ApplyFieldEdit(TEditField::Genre, edits, true, 3);
    Fields.ShowFocusedFields();
}

// ---- the field display

QString TStudioEditing::FieldText(TEditField field) const
{
    return Edit(field)->Text();
}

void TStudioEditing::SetFieldText(TEditField field, const QString& text)
{
    Edit(field)->SetText(text);
}

void TStudioEditing::SelectAllText(TEditField field)
{
    Edit(field)->Edit()->selectAll();
}

void TStudioEditing::SetFieldLook(TEditField field, int displayState, const TFieldLook& look)
{
    // The stored state keeps only 3 or 0, while the tags keep the full display state. A field
    // displayed as 2 is stored as 0, so the next ThreeStateClick turns it into 3.
    lockStates_[size_t(field)] = displayState == 3 ? 3 : 0;
    Label(field)->Tag = displayState;
    Lock(field)->Tag = displayState;
    // An empty hint leaves the label's previous one in place.
    if (!look.Hint.isEmpty())
        Label(field)->SetHint(look.Hint);
    ShowLockPicture(*Lock(field), look.Lock);
    QLineEdit* edit = Edit(field)->Edit();
    // The palette is copied, changed in its text colour and set back, so the control's other
    // colours stay.
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, vcl::ToQColor(look.Color));
    edit->setPalette(palette);
    // The genre list shows the genre's state as its field does.
    if (field == TEditField::Genre) {
        QWidget* genres = window_.cbGenre->Widget();
        QPalette listPalette = genres->palette();
        listPalette.setColor(QPalette::Text, vcl::ToQColor(look.Color));
        genres->setPalette(listPalette);
    }
}

void TStudioEditing::SetCurrentFileName(const QString& newName)
{
    window_.lblCurFilename->SetCaption(newName);
}

void TStudioEditing::SetFileName(const QString& name)
{
    window_.lblFilename->SetCaption(name);
    window_.lblFilename->SetHint(name);
}

void TStudioEditing::SetTagVersions(bool hasV1, bool hasV2)
{
    window_.lblV1->SetEnabled(hasV1);
    window_.lblV1->SetHint(hasV1 ? QStringLiteral("File has V1 tag") : QStringLiteral("File has no V1 tag"));
    window_.lblV2->SetEnabled(hasV2);
    window_.lblV2->SetHint(hasV2 ? QStringLiteral("File has V2 tag") : QStringLiteral("File has no V2 tag"));
}

// On the Rename/Move tab saving needs preview mode; on other tabs this rule does not stand in the
// way.
bool TStudioEditing::SaveAllowedOnTab() const
{
    return window_.Tab() != kTabRenameMove || window_.PreviewMode();
}

void TStudioEditing::SetSaveEnabled(bool enabled)
{
    // While a save runs its own state holds the buttons.
    const bool on = enabled && Saver.Buttons().Save && SaveAllowedOnTab();
    window_.btnSave->SetEnabled(on);
    window_.btnSaveAll->SetEnabled(on);
}

void TStudioEditing::SetRenameBoxesEnabled(bool artist, bool album, bool year, bool track)
{
    EnableNameControls(artist, album, year, track);
}

void TStudioEditing::EnableNameControls(bool artist, bool album, bool year, bool track)
{
    // A panel's boxes count while its files are renamed (moved) and the pattern is not typed;
    // a box whose value the focused row lacks would add nothing.
    const bool renaming = window_.cbRenameFiles->Checked();
    // The boxes and the typed pattern exclude each other. With renaming on, the pattern not typed
    // and no year in the row, the year box is off, the song box on and eFileFormat off.
    const bool renameBoxes = renaming && !window_.cbEditRenameDetails->Checked();
    window_.cbRenameArtist->SetEnabled(renameBoxes && artist);
    window_.cbRenameAlbum->SetEnabled(renameBoxes && album);
    window_.cbRenameYear->SetEnabled(renameBoxes && year);
    window_.cbRenameTrack->SetEnabled(renameBoxes && track);
    window_.cbRenameSong->SetEnabled(renameBoxes);
    window_.eSeperatorText->SetEnabled(renameBoxes);
    window_.eFileFormat->SetEnabled(renaming && window_.cbEditRenameDetails->Checked());
    const bool moving = window_.cbMoveFiles->Checked();
    const bool moveBoxes = moving && !window_.cbEditMoveDetails->Checked();
    window_.cbMoveArtist->SetEnabled(moveBoxes && artist);
    window_.cbMoveAlbum->SetEnabled(moveBoxes && album);
    window_.cbMoveYear->SetEnabled(moveBoxes && year);
    window_.cbMoveGenre->SetEnabled(moveBoxes);
    window_.eDirSeperatorText->SetEnabled(moveBoxes);
    window_.eSubfolderFormat->SetEnabled(moving && window_.cbEditMoveDetails->Checked());
}

// The vector follows the window's box order, which gives the pattern builder the order of the
// parts.
std::vector<TPatternBox> TStudioEditing::RenameBoxes() const
{
    std::vector<TPatternBox> boxes;
    for (const QChar code : window_.RenameBoxOrder())
        boxes.push_back({code, window_.RenameBoxOf(code)->Checked() ? 1 : 0});
    return boxes;
}

std::vector<TPatternBox> TStudioEditing::MoveBoxes() const
{
    std::vector<TPatternBox> boxes;
    for (const QChar code : window_.MoveBoxOrder()) {
        // Move boxes have a third state: grayed is passed as 2, checked as 1 and unchecked as 0.
        // Rename boxes yield only 1 or 0.
        const vcl::TCheckBoxState state = window_.MoveBoxOf(code)->State();
        boxes.push_back({code,
                         state == vcl::TCheckBoxState::Checked      ? 1
                             : state == vcl::TCheckBoxState::Grayed ? 2
                                                                    : 0});
    }
    return boxes;
}

// Must run before renameOptions_ is used for a name. A typed pattern is never overwritten, and the
// subfolder pattern keeps its last text without a focused row, because building it needs that
// row's artist, album and year.
void TStudioEditing::SyncPatterns(const TFileRow* focused)
{
    if (!window_.cbEditRenameDetails->Checked())
        window_.eFileFormat->SetText(BuildFileNamePattern(RenameBoxes(), window_.eSeperatorText->Text()));
    if (!window_.cbEditMoveDetails->Checked() && focused)
        window_.eSubfolderFormat->SetText(
            BuildSubfolderPattern(MoveBoxes(), window_.eDirSeperatorText->Text(), focused->Texts[kColArtist],
                                  focused->Texts[kColAlbum], focused->Texts[kColYear]));
    // Read back from the edit controls after the rebuild, so typed and built patterns arrive by
    // the same path.
    renameOptions_.FileFormat = window_.eFileFormat->Text();
    renameOptions_.SubfolderFormat = window_.eSubfolderFormat->Text();
    renameOptions_.MoveFiles = window_.cbMoveFiles->Checked();
    renameOptions_.CaseInsensitive = rows_.Options.CaseInsensitive;
}

void TStudioEditing::ShowRenamePreview()
{
    const TFileRow* row = list_.FocusedIndex() >= 0 ? &list_.Row(list_.FocusedIndex()) : nullptr;
    // Comes before the early return below, so the options are up to date even when there is
    // nothing to preview.
    SyncPatterns(row);
    // The values come from the focused row if it has a tag, else from the tag remembered last, so
    // focusing a picture still gives a preview. With neither, the labels keep their text.
    TMP3Tag values;
    if (row && row->Tag)
        RowValuesToTag(*row, values);
    else if (lastFocusedTag_)
        lastFocusedTag_->CopyTo(&values);
    else
        return;
    const TRenamePreview preview = RenamePreviewFor(values, renameOptions_, window_.cbRenameFiles->Checked());
    window_.lblFileNewName->SetCaption(preview.FileNewName);
    window_.lblFileNewName->SetHint(preview.FileNewName);
    window_.lblSubfolderName->SetCaption(preview.SubfolderName);
    window_.lblSubfolderName->SetHint(preview.SubfolderName);
    window_.lblMovePath->SetCaption(preview.MovePath);
    window_.lblMovePath->SetHint(preview.MovePath);
    window_.lblMovePath->SetEnabled(window_.cbRenameFiles->Checked() || window_.cbMoveFiles->Checked());
}

void TStudioEditing::ShowTemplateFields()
{
    window_.ShowTemplateFields(window_.eArtist->Text(), window_.eAlbum->Text());
}

// The holder takes over the tag CopyTo returns and releases the former one. A row without a tag
// leaves the remembered one for ShowRenamePreview.
void TStudioEditing::RememberFocusedTag(const TFileRow& row)
{
    if (row.Tag)
        lastFocusedTag_.reset(row.Tag->CopyTo(nullptr));
}

void TStudioEditing::RenameOptionsChanged(bool previewOnly)
{
    window_.ApplyMoveOptions();
    window_.ApplyNameOptions();
    const bool renaming = window_.cbRenameFiles->Checked();
    // The menu item, the row options and the saver's options each hold this flag; all three are
    // set together so that they agree.
    window_.mnSaveOptionsRenameFiles->SetChecked(renaming);
    rows_.Options.RenameFiles = renaming;
    Saver.Options.Menu.RenameFiles = renaming;
    Saver.Options.CaseInsensitive = rows_.Options.CaseInsensitive;
    const int focused = list_.FocusedIndex();
    const TFileRow* row = focused >= 0 ? &list_.Row(focused) : nullptr;
    if (row)
        EnableNameControls(!row->Texts[kColArtist].isEmpty(), !row->Texts[kColAlbum].isEmpty(),
                           !row->Texts[kColYear].isEmpty(), !row->Texts[kColTrack].isEmpty());
    else
        EnableNameControls(true, true, true, true);
    // Without a focused row every value counts as present, so only the rename and move switches
    // decide.
    window_.lblMovePath->SetEnabled(renaming || window_.cbMoveFiles->Checked());
    if (previewOnly && !window_.PreviewMode()) {
        // Nothing shown changes, but a later name takes these options.
        SyncPatterns(row);
        return;
    }
    Fields.ShowFocusedFields();
    // Switching the timer off and on starts its interval afresh, so a quick series of changes ends
    // in one update after the last.
    window_.tmDeferredFilenameUpdate->SetEnabled(false);
    window_.tmDeferredFilenameUpdate->SetEnabled(true);
}

// The preview goes first because it brings renameOptions_ up to date through SyncPatterns. The
// fields come last, to show the refreshed rows.
void TStudioEditing::RecomputeNewNames()
{
    ShowRenamePreview();
    // The lookup's proposed values stay (no new match): a name recompute must not drop them.
    rows_.RefreshAllRows(true, true, false, true);
    Fields.ShowFocusedFields();
}

// Preview mode recomputes in any case. Outside it, nothing happens while renaming is on; with
// renaming off, a recompute runs only if some row still carries a file name or duplicate name bit.
void TStudioEditing::DeferredFilenameUpdate()
{
    if (window_.PreviewMode()) {
        RecomputeNewNames();
        return;
    }
    if (window_.cbRenameFiles->Checked())
        return;
    for (int i = 0; i < list_.Count(); ++i)
        if (list_.Row(i).HasBits(kFileNameBit | kDuplicateNameBit)) {
            // One recompute covers the whole list, so the first marked row ends the search.
            RecomputeNewNames();
            return;
        }
}

void TStudioEditing::TabChanged()
{
    // The lock buttons and "Preview Filename" share a line: the ones that go leave first, so
    // the line never asks for the width of all three.
    window_.btnLockChanges->SetVisible(window_.Tab() == kTabEditTags);
    window_.btnReset->SetVisible(window_.Tab() == kTabEditTags);
    window_.imgLockFreedbTracks->SetVisible(window_.Tab() == kTabEditTags);
    window_.imgLockFreedbTitles->SetVisible(window_.Tab() == kTabEditTags);
    window_.btnShowRenameInfo->SetVisible(window_.Tab() == kTabRenameMove);
    // The web tabs save no tags from the list as a whole.
    window_.btnSaveAll->SetVisible(window_.Tab() != kTabAlbumArt && window_.Tab() != kTabInternet);
    // Only Rename/Move has a rule of its own; elsewhere the buttons stay as the rows left them.
    const bool renameTab = window_.Tab() == kTabRenameMove;
    // Going to or from Rename/Move applies the rule anew, while a change between two other tabs
    // skips it. lastTab_ must therefore be updated after this test, or leaving Rename/Move would
    // go unnoticed.
    if (renameTab || lastTab_ == kTabRenameMove)
        SetSaveEnabled(list_.SelectedCount() > 0);
    lastTab_ = window_.Tab();
}

void TStudioEditing::UpdateSaveButton()
{
    const QString caption = SaveButtonCaption(Saver.Options.Menu, list_);
    if (window_.btnSaveChanges->Caption() != caption)
        window_.btnSaveChanges->SetCaption(caption);
    // Needs both a free saver and a list the chosen menu options can act on.
    window_.btnSaveChanges->SetEnabled(Saver.Buttons().Save && SaveButtonEnabled(Saver.Options.Menu, list_));
}

// With keepSelection the row joins the selection, otherwise it replaces it. The index is not
// checked here, so the caller must pass an existing row.
void TStudioEditing::FocusRow(int index, bool keepSelection)
{
    TShellList& view = *window_.cFileView;
    if (!keepSelection)
        view.ClearSelection();
    view.SetSelected(index, true);
    view.SetFocusedIndex(index);
    view.ScrollIntoView(index);
}

void TStudioEditing::ResetClick()
{
    rows_.UnlockFields(nullptr, kAllFixedBits);
    Fields.ShowFocusedFields();
}

void TStudioEditing::SaveClick()
{
    window_.btnSaveClick();
}

// ---- the save's window side

QString TStudioEditing::ListFolder() const
{
    return window_.cFileView->Folder();
}

// Asks for the active tree at each call, so the answer follows a switch between trees.
QString TStudioEditing::TreeFolder() const
{
    return window_.ActiveTree()->SelectedPath();
}

const TFileRow* TStudioEditing::CurrentRow()
{
    return rows_.CurrentRow();
}

void TStudioEditing::RowRenamed(int index)
{
    // The list item follows its file, so the folder watcher's news of the rename find the row
    // under its new name and neither drop it nor list it twice.
    TShellListItem& item = window_.cFileView->Item(index);
    const TFileRow* row = FileRowOf(item);
    // An item without row data is left as it is.
    if (!row)
        return;
    item.Path = row->FullPath;
    item.Name = row->FileName();
    window_.cFileView->InvalidateRow(index);
}

void TStudioEditing::RepaintRow(int index)
{
    window_.cFileView->InvalidateRow(index);
}

// Rows are deleted in the order given. As each deletion moves the later rows up, the caller must
// pass the highest index first: {5, 2} removes both, but after deleting 2 the old row 5 stands at
// 4.
void TStudioEditing::RemoveRows(const std::vector<int>& indexes)
{
    for (const int index : indexes)
        window_.cFileView->DeleteRow(index);
}

void TStudioEditing::ShowFocusedItem()
{
    window_.ShowFocusedItem();
}

// Sorting can move the focused row out of sight, so it is scrolled back into view when there is
// one.
void TStudioEditing::ResortList()
{
    TShellList& view = *window_.cFileView;
    view.Sort();
    if (view.FocusedIndex() >= 0)
        view.ScrollIntoView(view.FocusedIndex());
}

void TStudioEditing::SelectTreeFolder(const QString& folder)
{
    window_.ActiveTree()->SelectPath(folder);
}

// Cancel, undo and redo follow the saver directly, while the two save buttons also need a
// selection and a tab that allows saving. UpdateSaveButton asks Saver.Buttons() again instead of
// using the argument, so the saver must already hold its new state when it calls this.
void TStudioEditing::ButtonsChanged(const TSaveButtons& buttons)
{
    window_.btnCancelSave->SetEnabled(buttons.Cancel);
    window_.btnCancelSave1->SetEnabled(buttons.Cancel);
    window_.btnUndo->SetEnabled(buttons.Undo);
    window_.btnRedo->SetEnabled(buttons.Redo);
    window_.btnSave->SetEnabled(buttons.Save && list_.SelectedCount() > 0 && SaveAllowedOnTab());
    window_.btnSaveAll->SetEnabled(buttons.Save && list_.SelectedCount() > 0 && SaveAllowedOnTab());
    UpdateSaveButton();
}

// One box lists all files, a line each. An empty list is not filtered out here and would show the
// heading alone.
void TStudioEditing::ReportKeptNames(const QStringList& lines)
{
    vcl::Prompt().MessageBox(QStringLiteral("These files kept their names; their tags were saved:\n")
                                 + lines.join(u'\n'),
                             QStringLiteral("Saving Tags"), vcl::MB_OK | vcl::MB_ICONWARNING);
}

void TStudioEditing::ReportUnwritten(const QStringList& paths)
{
    vcl::Prompt().MessageBox(QStringLiteral("The tags of these files could not be written:\n")
                                 + paths.join(u'\n'),
                             QStringLiteral("Saving Tags"), vcl::MB_OK | vcl::MB_ICONWARNING);
}
