// The tag pane's tools beside the fields: the save-options menu, the tag-version groups, the
// numbering, split and read-only buttons, "Save and Remove", the tag templates, and the lookup
// edits and web picks that follow the focused row.

#include "studio/window/studio_window.h"

#include "foundation/gui/shell_list.h"
#include "foundation/text/similarity.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/mask_edit.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/tool_bars.h"
#include "studio/editing/lock_pictures.h"
#include "studio/editing/multi_file_commands.h"
#include "studio/rows/studio_rows.h"
#include "studio/window/studio_bar_button.h"
#include "studio/window/studio_editing.h"
#include "studio/window/studio_identification.h"
#include "studio/window/studio_one_shot.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QRadioButton>

namespace studio_editing_tools {

// Page index in the lower tabs that mnSaveAllClick brings up; it has to follow the order of the
// pages there.
constexpr int kLowerTabRenameOptions = 2;

// Creates a control, names it, puts it under parent and appends it to line, so the order of the
// calls is the order on screen. The stretch is its share of the spare width: 0 claims none, and
// the template edits use 3 and 1.
template <typename Control>
Control* toolControl(vcl::TComponent* owner, vcl::TWinControl* parent, QHBoxLayout* line, const char* name,
                     const char* caption, int stretch = 0)
{
    auto* control = new Control(owner);
    control->Name = QLatin1String(name);
    control->SetParent(parent);
    if (caption)
        control->SetCaption(QLatin1String(caption));
    line->addWidget(control->Widget(), stretch);
    return control;
}

// Appends an item to the menu, which also becomes its owner. The tick is set before the caller
// attaches OnClick, so the starting state runs no handler. The caption "-" makes a separator line.
vcl::TMenuItem* saveMenuItem(vcl::TPopupMenu* menu, const char* name, const char* caption, bool checked)
{
    auto* item = new vcl::TMenuItem(menu);
    item->Name = QLatin1String(name);
    item->SetCaption(QLatin1String(caption));
    item->SetChecked(checked);
    menu->Items()->Add(item);
    return item;
}

// The number a two-place track field shows ("_" and blanks are empty places); false for none.
bool trackFieldNumber(QString text, int& number)
{
    // Works on a copy, so the field keeps its text. "_7" gives 7 and "12" gives 12, while "__"
    // becomes empty, which toInt refuses.
    text.remove(u'_');
    text.remove(u' ');
    bool isNumber = false;
    const int value = text.toInt(&isNumber);
    // Written only on success; otherwise the caller's number stays as it was.
    if (isNumber)
        number = value;
    return isNumber;
}

// Brings a pick list in step with an edit's text; true when another existing entry was chosen
// (the pane hears of it then).
bool syncPick(vcl::TComboBox& pick, const QString& text)
{
    QComboBox* combo = pick.Combo();
    bool chosen = false;
    // By default Qt compares the whole text and its letter case, so "abba" does not find an entry
    // "ABBA" and is added as an entry of its own.
    const int found = combo->findText(text);
    // An entry that is already current is left alone, so repeated calls with the same text report
    // no new choice.
    if (found >= 0 && found != combo->currentIndex()) {
        combo->setCurrentIndex(found);
        chosen = true;
    } else if (found < 0 && !text.isEmpty()) {
        // A text not yet in the list is added and selected, but chosen stays false, so the caller
        // does not run the pane's change handler for it. An empty text is never added.
        combo->addItem(text);
        combo->setCurrentIndex(combo->count() - 1);
    }
    // A lone entry is always selected, for example when the edit is empty and nothing was found
    // above. This too is not reported as a choice.
    if (combo->count() == 1 && combo->currentIndex() != 0)
        combo->setCurrentIndex(0);
    return chosen;
}

}  // namespace studio_editing_tools

using namespace studio_editing_tools;

// ---- the save options and the V2 group

void TfZorvane::buildSaveOptions(QHBoxLayout* line)
{
    btnSaveOptions = toolControl<vcl::TButton>(this, pnlTagEdit, line, "btnSaveOptions", "...");
    btnSaveOptions->SetHint(QStringLiteral("Save options"));
    btnSaveOptions->SetShowHint(true);
    btnSaveOptions->Widget()->setMaximumWidth(28);
    mnSaveOptions = new vcl::TPopupMenu(this);
    mnSaveOptions->Name = QStringLiteral("mnSaveOptions");
    // The starting ticks come from a default TSaveMenu, the type in which the saver keeps its
    // options, so the defaults are not repeated here.
    const TSaveMenu defaults;
    mnSaveTrack = saveMenuItem(mnSaveOptions, "mnSaveTrack", "Save track", defaults.SaveTrack);
    mnSaveAlbum = saveMenuItem(mnSaveOptions, "mnSaveAlbum", "Save album", defaults.SaveAlbum);
    mnSaveSimilar = saveMenuItem(mnSaveOptions, "mnSaveSimilar", "Save similar", defaults.SaveSimilar);
    mnSaveAll = saveMenuItem(mnSaveOptions, "mnSaveAll", "Save all", defaults.SaveAll);
    saveMenuItem(mnSaveOptions, "mnSaveOptionsLine", "-", false);
    mnSaveOptionsRenameFiles
        = saveMenuItem(mnSaveOptions, "mnSaveOptionsRenameFiles", "and rename files", defaults.RenameFiles);
    mnSaveOptionsRemoveFromView = saveMenuItem(mnSaveOptions, "mnSaveOptionsRemoveFromView",
                                               "and remove from view", defaults.RemoveFromView);
    // All the items share one handler, which needs to know the one clicked; only the separator has
    // none.
    for (vcl::TMenuItem* item : {mnSaveTrack, mnSaveAlbum, mnSaveSimilar, mnSaveAll, mnSaveOptionsRenameFiles,
                                 mnSaveOptionsRemoveFromView})
        item->OnClick = [this, item](vcl::TComponent*) { mnSaveAllClick(item); };
    btnSaveOptions->OnClick = [this](vcl::TComponent*) {
        // The lower left corner of the button in screen coordinates, so that the menu opens right
        // below it.
        const QPoint at
            = btnSaveOptions->Widget()->mapToGlobal(QPoint(0, btnSaveOptions->Widget()->height()));
        mnSaveOptions->Popup(at.x(), at.y());
    };
}

// Switches the clicked item and then copies the ticks to the saver's options. The items are
// independent: ticking "Save all" leaves "Save track" and the others as they are. The tick for
// renaming is not copied with them; it goes to cbRenameFiles.
void TfZorvane::mnSaveAllClick(vcl::TMenuItem* item)
{
    // The switch comes first, because the copying below reads the ticks and would otherwise pass
    // on the old state.
    item->SetChecked(!item->Checked());
    TSaveMenu& menu = editing_->Saver.Options.Menu;
    menu.SaveTrack = mnSaveTrack->Checked();
    menu.SaveAlbum = mnSaveAlbum->Checked();
    menu.SaveSimilar = mnSaveSimilar->Checked();
    menu.SaveAll = mnSaveAll->Checked();
    menu.RemoveFromView = mnSaveOptionsRemoveFromView->Checked();
    // "and rename files" is the rename box's twin; its click runs the rename options' change.
    if (cbRenameFiles->Checked() != mnSaveOptionsRenameFiles->Checked())
        cbRenameFiles->SetChecked(mnSaveOptionsRenameFiles->Checked());
    editing_->RenameOptionsChanged();
    // The item also brings up the file-name view: the lower tabs' rename options.
    if (item == mnSaveOptionsRenameFiles && identification_ && identification_->tabLower)
        identification_->tabLower->SetActivePageIndex(kLowerTabRenameOptions);
}

// Builds the line of command buttons under the fields. The preview button and the read-only
// warning are created hidden, so that other code only has to show them when they apply.
void TfZorvane::buildPaneCommands(QVBoxLayout* pane)
{
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    pane->addLayout(line);
    cbCountTrack = toolControl<vcl::TCheckBox>(this, pnlTagEdit, line, "cbCountTrack", "Auto Number ");
    // The flag in Fields is what AutoNumberCurrentRow tests; the box only switches it.
    cbCountTrack->OnClick
        = [this](vcl::TComponent*) { editing_->Fields.AutoNumber = cbCountTrack->Checked(); };
    btnAutoNumber = toolControl<vcl::TButton>(this, pnlTagEdit, line, "btnAutoNumber", "Auto-Number");
    btnAutoNumber->OnClick = [this](vcl::TComponent*) { btnAutoNumberClick(); };
    btnSplitTA = toolControl<vcl::TButton>(this, pnlTagEdit, line, "btnSplitTA", "Split T/A");
    // Both split buttons share one handler. The argument tells whether the artist comes first in
    // the text: false for "Split T/A" and true for "Split A/T".
    btnSplitTA->OnClick = [this](vcl::TComponent*) { btnSplitClick(false); };
    btnSplitAT = toolControl<vcl::TButton>(this, pnlTagEdit, line, "btnSplitAT", "Split A/T");
    btnSplitAT->OnClick = [this](vcl::TComponent*) { btnSplitClick(true); };
    // On Rename/Move, where the lock buttons are hidden.
    btnShowRenameInfo = StudioBarButton(this, line, pnlTagEdit, "btnShowRenameInfo", "Preview Filename",
                                        "Show the new file names in the list");
    btnShowRenameInfo->SetVisible(false);
    btnLockChanges = toolControl<vcl::TButton>(this, pnlTagEdit, line, "btnLockChanges", "Lock Changes");
    btnLockChanges->OnClick = [this](vcl::TComponent*) { btnLockChangesClick(); };
    btnReset = toolControl<vcl::TButton>(this, pnlTagEdit, line, "btnReset", "Unlock Changes");
    btnReset->OnClick = [this](vcl::TComponent*) { btnResetClick(); };
    imgLockFreedbTracks = toolControl<vcl::TImage>(this, pnlTagEdit, line, "imgLockFreedbTracks", nullptr);
    imgLockFreedbTracks->SetHint(QStringLiteral("lock all tracks with freedb or scanner value"));
    imgLockFreedbTitles = toolControl<vcl::TImage>(this, pnlTagEdit, line, "imgLockFreedbTitles", nullptr);
    imgLockFreedbTitles->SetHint(QStringLiteral("lock all titles with freedb or scanner value"));
    // Both images share a handler that tells them apart by the sender, which is why each one is
    // captured.
    for (vcl::TImage* lock : {imgLockFreedbTracks, imgLockFreedbTitles}) {
        lock->Widget()->setFixedSize(16, 16);
        lock->SetShowHint(true);
        ShowLockPicture(*lock, TLockPicture::Open);
        lock->OnClick = [this, lock](vcl::TComponent*) { imgLockFreedbClick(lock); };
    }
    btnReadOnlyWarning = toolControl<vcl::TButton>(this, pnlTagEdit, line, "btnReadOnlyWarning",
                                                   "Warning: Read only files found");
    btnReadOnlyWarning->SetVisible(false);
    btnReadOnlyWarning->OnClick = [this](vcl::TComponent*) { btnReadOnlyWarningClick(); };
    // Adds its box to this line and its panel to the pane. It has to run before the stretch is
    // added, or the box would end up beyond the empty space.
    buildTagVersions(line, pane);
    line->addStretch(1);
}

// Builds the "Tag versions" box and the panel it opens, with one group of three buttons for each
// ID3 version. Every button's handler passes its version and choice to rbWriteTagClick.
void TfZorvane::buildTagVersions(QHBoxLayout* commands, QVBoxLayout* pane)
{
    cbShowTagVersions
        = toolControl<vcl::TCheckBox>(this, pnlTagEdit, commands, "cbShowTagVersions", "Tag versions");
    cbShowTagVersions->SetHint(QStringLiteral("Show which ID3 tags a save adds"));
    cbShowTagVersions->SetShowHint(true);
    pnlTagVersions = new vcl::TPanel(this);
    pnlTagVersions->Name = QStringLiteral("pnlTagVersions");
    pnlTagVersions->SetParent(pnlTagEdit);
    pane->addWidget(pnlTagVersions->Widget());
    auto* line = new QHBoxLayout(pnlTagVersions->Widget());
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    // The panel is as big as its buttons need.
    line->setSizeConstraint(QLayout::SetMinimumSize);
    struct TGroupControls {
        int Version;
        const char* Label;
        const char* Caption;
        // Addresses of the window's member pointers, filled in as the loop creates the buttons.
        std::array<vcl::TRadioButton**, 3> Buttons;  // Always, Smart, Never
        std::array<const char*, 3> Names;
    };
    const TGroupControls groups[] = {
        {1,
         "lblWriteV1",
         "Add Tag V1:",
         {&rbWriteV1Always, &rbWriteV1Smart, &rbWriteV1Never},
         {"rbWriteV1Always", "rbWriteV1Smart", "rbWriteV1Never"}},
        {2,
         "lblWriteV2",
         "Add Tag V2:",
         {&rbWriteV2Always, &rbWriteV2Smart, &rbWriteV2Never},
         {"rbWriteV2Always", "rbWriteV2Smart", "rbWriteV2Never"}},
    };
    // Captions, choices, Buttons and Names are tied together only by their index: 0 is Always, 1
    // Smart and 2 Never. A change of order has to be made in all of them.
    const char* const captions[] = {"Always", "Smart", "Never"};
    const TTagWriteChoice choices[]
        = {TTagWriteChoice::Always, TTagWriteChoice::Smart, TTagWriteChoice::Never};
    for (const TGroupControls& group : groups) {
        toolControl<vcl::TLabel>(this, pnlTagVersions, line, group.Label, group.Caption);
        // Each group's buttons exclude only each other.
        auto* exclusive = new QButtonGroup(pnlTagVersions->Widget());
        for (size_t i = 0; i < 3; ++i) {
            vcl::TRadioButton* button
                = toolControl<vcl::TRadioButton>(this, pnlTagVersions, line, group.Names[i], captions[i]);
            exclusive->addButton(button->Button());
            *group.Buttons[i] = button;
            // Copied into locals so that the handler captures plain values. The group refers to a
            // table that is gone when this method returns, long before a click.
            const int version = group.Version;
            const TTagWriteChoice choice = choices[i];
            button->OnClick = [this, version, choice](vcl::TComponent*) { rbWriteTagClick(version, choice); };
        }
        line->addSpacing(12);
    }
    line->addStretch(1);
    rbWriteV1Smart->SetChecked(true);
    rbWriteV2Smart->SetChecked(true);
    pnlTagVersions->SetVisible(false);
    cbShowTagVersions->OnClick
        = [this](vcl::TComponent*) { pnlTagVersions->SetVisible(cbShowTagVersions->Checked()); };
}

// Enters the choice in the saver's policy and then sets both groups from that policy, not from the
// arguments, because choosing for one version can change the other one.
void TfZorvane::rbWriteTagClick(int version, TTagWriteChoice choice)
{
    TTagWritePolicy& policy = editing_->Saver.Options.Versions;
    ChooseTagWrite(policy, version, choice);
    // The other group shows where the rule moved it.
    const auto show = [](TTagWriteChoice chosen, vcl::TRadioButton* always, vcl::TRadioButton* smart,
                         vcl::TRadioButton* never) {
        vcl::TRadioButton* button = chosen == TTagWriteChoice::Always ? always
            : chosen == TTagWriteChoice::Smart                        ? smart
                                                                      : never;
        // A button that is already ticked is not touched. If SetChecked raises OnClick, this ends
        // the round trip as soon as the buttons agree with the policy.
        if (!button->Checked())
            button->SetChecked(true);
    };
    show(policy.V1, rbWriteV1Always, rbWriteV1Smart, rbWriteV1Never);
    show(policy.V2, rbWriteV2Always, rbWriteV2Smart, rbWriteV2Never);
}

// Numbers the rows from the focused one down in one go, starting with the number in the track
// field. Without a focused row that has a tag, nothing happens.
void TfZorvane::btnAutoNumberClick()
{
    const int focused = FocusedIndex();
    const TFileRow* row = RowAt(focused);
    if (!row || !row->Tag)
        return;
    // An empty field or "0" counts as 1; the rows from the focused one down take the numbers
    // after it, and the counter goes on from the last.
    int& counter = editing_->Fields.AutoNumberCounterRef();
    // The counter is a reference, so the number read goes straight into the counter that
    // AutoNumberCurrentRow also uses. "_5" starts at 5, while "__" and "00" start at 1.
    if (!trackFieldNumber(eTrack->Text(), counter) || counter == 0)
        counter = 1;
    // Automatic numbering is on only while the rows are numbered; autoNumberOff ends it below.
    cbCountTrack->SetChecked(true);
    editing_->Fields.AutoNumber = true;
    for (const int index : AutoNumberFromFocused(*this, counter))
        RepaintRow(index);
    RestartStudioTimer(tmDelayedFocusedDataChange);
    // Switched off again so that moving the focus afterwards does not number further rows through
    // AutoNumberCurrentRow.
    autoNumberOff();
    ShowFocusedItem();
}

void TfZorvane::btnLockChangesClick()
{
    TEditTexts edits;
    // Collects the texts as they stand in the edits now, one per field in the order of
    // fieldEdits_, to go along with the lock.
    for (int f = 0; f < kEditFieldCount; ++f)
        edits[size_t(f)] = fieldEdits_[size_t(f)]->Text();
    rows_->LockSourceValues(kAllSummaryBits, true, edits);
    ShowFocusedFields();
}

void TfZorvane::imgLockFreedbClick(vcl::TImage* sender)
{
    // The Tag is the image's state: 3 is closed and any other value is open. The picture is chosen
    // from the new Tag, so the two must change together.
    sender->Tag = sender->Tag == 3 ? 0 : 3;
    ShowLockPicture(*sender, sender->Tag == 3 ? TLockPicture::Closed : TLockPicture::Open);
    TEditTexts edits;
    for (int f = 0; f < kEditFieldCount; ++f)
        edits[size_t(f)] = fieldEdits_[size_t(f)]->Text();
    // The sender decides which field is meant. The mask covers that field alone, where
    // btnLockChangesClick passes the bits of all summary fields.
    const TRowField field = sender == imgLockFreedbTracks ? TRowField::Track : TRowField::Title;
    rows_->LockSourceValues(SummaryBit(field), true, edits);
    ShowFocusedFields();
}

void TfZorvane::btnResetClick()
{
    editing_->ResetClick();
}

// Clears the box and the flag together. Setting the flag here keeps it right even if SetChecked
// raises no click.
void TfZorvane::autoNumberOff()
{
    cbCountTrack->SetChecked(false);
    editing_->Fields.AutoNumber = false;
}

// Numbers a row as the focus reaches it. This applies only on Edit Tags, while automatic numbering
// is on and when the row has a tag; in any other case row and counter stay untouched.
void TfZorvane::AutoNumberCurrentRow(int index)
{
    TFileRow* row = RowAt(index);
    if (!editing_->Fields.AutoNumber || tab_ != kTabEditTags || !row || !row->Tag)
        return;
    AutoNumberRow(*row, editing_->Fields.AutoNumberCounterRef());
    RepaintRow(index);
    RestartStudioTimer(tmDelayedFocusedDataChange);
}

// Does at once what cannot wait when the focus moves and leaves showing the row to the timer.
// Moving quickly through the list thus fills the edits only for the row where it comes to rest.
void TfZorvane::focusedRowChanged(int index)
{
    if (const TFileRow* row = RowAt(index))
        editing_->RememberFocusedTag(*row);
    // Numbering while "Auto Number" is on cannot wait: the next row's number follows from it.
    // A row it leaves alone (no tag) is still shown once the list is still.
    AutoNumberCurrentRow(index);
    RestartStudioTimer(tmDelayedFocusedDataChange);
}

// Shows the focused row once the delay is over. With the preview on Rename/Move it also refreshes
// the rows, but only if the new row's artist or album differs enough from what the edits showed
// before.
void TfZorvane::tmDelayedFocusedDataChangeTimer()
{
    if (!RowAt(FocusedIndex()))
        return;
    // Must be read before ShowFocusedItem overwrites the edits, or the comparison at the end would
    // set the new texts against themselves.
    const QString artistBefore = eArtist->Text();
    const QString albumBefore = eAlbum->Text();
    // Showing the row refills the move pattern from it; that refill is no option change: on
    // Rename/Move the names are recomputed below when the row is of another artist or album.
    const bool namesPending = tmDeferredFilenameUpdate->Running();
    // While tags are queued or saves are pending, this makes ShowLookupFields return early, so the
    // lookup edits keep their texts. It covers only the one call and is cleared right after it.
    holdLookupFields_ = queuedTags_ > 0 || editing_->Saver.PendingCount() > 0;
    ShowFocusedItem();
    holdLookupFields_ = false;
    // Stops the timer only if it was not running before. An update the user had already set off
    // still has to happen.
    if (!namesPending)
        tmDeferredFilenameUpdate->SetEnabled(false);
    // On Edit Tags only the lookup tracks are drawn again; the comparison of names below is not
    // for this tab.
    if (tab_ == kTabEditTags) {
        RepaintLookupTracks();
        return;
    }
    // On Rename/Move the names follow the focus only while they are previewed.
    if (tab_ != kTabRenameMove || !PreviewMode())
        return;
    constexpr int kKeyLength = 30;
    constexpr double kSameNames = 0.65;
    // One similarity of 0.65 or less is enough for a refresh. An artist at 0.9 with an album at
    // 0.5 refreshes the rows, while 0.7 for both leaves them alone.
    if (ArtistSimilarity(eArtist->Text(), artistBefore, false, false, false, kKeyLength) <= kSameNames
        || AlbumSimilarity(eAlbum->Text(), albumBefore, false, false, false, kKeyLength, false) <= kSameNames)
        rows_->RefreshAllRows(false, true, false, true);
}

// Ticking a row locks its source values and unticking it releases the fixed fields. The new tick
// of the clicked row decides for all the rows that are changed with it.
void TfZorvane::cFileViewItemChecked(int index)
{
    if (!RowAt(index))
        return;
    const bool checked = cFileView->Item(index).Checked;
    // The clicked row, or every selected row when several are selected and it is one of them.
    std::vector<int> rows {index};
    // With three rows selected, a click on one of them changes all three, while a click on a
    // fourth row changes that one alone and leaves the selection out of it.
    if (SelectedCount() > 1 && IsSelected(index))
        rows = cFileView->SelectedIndexes();
    for (const int r : rows) {
        TFileRow* row = RowAt(r);
        // Rows without a tag have nothing to lock, so they are passed over and their tick is not
        // set here.
        if (!row || !row->Tag)
            continue;
        cFileView->SetChecked(r, checked);
        if (checked)
            LockRowSourceValues(*row);
        else
            rows_->UnlockFields(row, kAllFixedBits);
        RepaintRow(r);
    }
    ShowFocusedFields();
}

// Stops a waiting refresh of the focused row before the titles are split and starts it again
// afterwards, so that the edits are filled from the texts after the split.
void TfZorvane::btnSplitClick(bool artistFirst)
{
    tmDelayedFocusedDataChange->SetEnabled(false);
    for (const int index : SplitTitles(*this, artistFirst))
        RepaintRow(index);
    RestartStudioTimer(tmDelayedFocusedDataChange);
}

void TfZorvane::btnReadOnlyWarningClick()
{
    // Any answer other than Yes leaves the files as they are and the warning button in view.
    if (vcl::Prompt().MessageBox(ReadOnlyWarningText(), ReadOnlyWarningTitle(),
                                 vcl::MB_YESNO | vcl::MB_ICONWARNING)
        != vcl::IDYES)
        return;
    for (const int index : MakeRowsWritable(*this))
        RepaintRow(index);
    btnReadOnlyWarning->SetVisible(false);
    RefreshAll(false);
}

// The pending edit is applied first, so that text still being typed reaches its row before the
// save. Numbering is switched off at the end, so later focus changes do not go on counting.
void TfZorvane::SaveAndRemove()
{
    editing_->Fields.ApplyPendingEdit();
    editing_->Saver.SaveAndRemoveClick(tab_ == kTabEditTags);
    autoNumberOff();
}

// ---- tag templates

void TfZorvane::buildTemplateFields(QVBoxLayout* pane)
{
    // Until this has run tagTemplates_ is null, which is why ShowTemplateFields and
    // saveTagTemplates test it. The templates are loaded before any control that shows them
    // exists.
    tagTemplates_ = std::make_unique<TTagTemplates>();
    tagTemplates_->LoadTemplates();

    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    pane->addLayout(line);
    toolControl<vcl::TLabel>(this, pnlTagEdit, line, "lblTemplates", "Templates:");
    // Ties one tag field to its three controls. The last three members are addresses of the
    // window's pointers, which the loop below fills in.
    struct TTemplateControls {
        TEditField Field;
        const char* Button;
        const char* Edit;
        const char* Box;
        const char* Caption;
        vcl::TButton** ButtonRef;
        vcl::TEdit** EditRef;
        vcl::TCheckBox** BoxRef;
    };
    const TTemplateControls controls[] = {
        {TEditField::Artist, "btnSetTemplateArtist", "eTemplateArtist", "cbTemplateArtist", "Artist",
         &btnSetTemplateArtist, &eTemplateArtist, &cbTemplateArtist},
        {TEditField::Album, "btnSetTemplateAlbum", "eTemplateAlbum", "cbTemplateAlbum", "Album",
         &btnSetTemplateAlbum, &eTemplateAlbum, &cbTemplateAlbum},
        {TEditField::Genre, "btnSetTemplateGenre", "eTemplateGenre", "cbTemplateGenre", "Genre",
         &btnSetTemplateGenre, &eTemplateGenre, &cbTemplateGenre},
        {TEditField::Year, "btnSetTemplateYear", "eTemplateYear", "cbTemplateYear", "Year",
         &btnSetTemplateYear, &eTemplateYear, &cbTemplateYear},
    };
    for (const TTemplateControls& c : controls) {
        *c.BoxRef = toolControl<vcl::TCheckBox>(this, pnlTagEdit, line, c.Box, c.Caption);
        *c.ButtonRef = toolControl<vcl::TButton>(this, pnlTagEdit, line, c.Button, ">");
        (*c.ButtonRef)->Widget()->setMaximumWidth(24);
        (*c.ButtonRef)
            ->SetHint(QStringLiteral("Store the field as the template's ") + QLatin1String(c.Caption));
        (*c.ButtonRef)->SetShowHint(true);
        *c.EditRef = toolControl<vcl::TEdit>(this, pnlTagEdit, line, c.Edit, nullptr,
                                             c.Field == TEditField::Year ? 1 : 3);
        // The handlers capture the field and the box by value, because c refers to a local table
        // that does not outlive this method.
        const TEditField field = c.Field;
        (*c.ButtonRef)->OnClick = [this, field](vcl::TComponent*) { btnSetTemplateClick(field); };
        vcl::TCheckBox* box = *c.BoxRef;
        box->OnClick = [this, box](vcl::TComponent*) { cbTemplateClick(box); };
    }
    cbTemplateAll = toolControl<vcl::TCheckBox>(this, pnlTagEdit, line, "cbTemplateAll", "All");
    cbTemplateAll->OnClick = [this](vcl::TComponent*) { cbTemplateClick(cbTemplateAll); };
    btnUpdateFromTemplate
        = toolControl<vcl::TButton>(this, pnlTagEdit, line, "btnUpdateFromTemplate", "Update");
    // Null stands for "no box changed": the handler skips the part for "All" and only refreshes
    // the view.
    btnUpdateFromTemplate->OnClick = [this](vcl::TComponent*) { cbTemplateClick(nullptr); };
}

// Stores the text of one edit as a template, ticks the template's box and shows the result. If a
// needed text is empty it returns before anything changes, so an existing template is not
// overwritten with nothing.
void TfZorvane::btnSetTemplateClick(TEditField field)
{
    const QString artist = eArtist->Text();
    const QString album = eAlbum->Text();
    TTagTemplates& templates = *tagTemplates_;
    switch (field) {
    case TEditField::Artist:
        if (artist.isEmpty())
            return;
        templates.AddArtist(artist, true);
        cbTemplateArtist->SetChecked(true);
        break;
    case TEditField::Album:
        // An album is stored together with its artist, so both texts are needed.
        if (artist.isEmpty() || album.isEmpty())
            return;
        templates.AddAlbum(artist, album, true, false);
        cbTemplateAlbum->SetChecked(true);
        break;
    case TEditField::Genre:
        if (eGenre->Text().isEmpty())
            return;
        templates.SetGenre(artist, eGenre->Text());
        cbTemplateGenre->SetChecked(true);
        break;
    case TEditField::Year:
        // A year of blanks counts as empty, and the year is stored without the blanks around it.
        if (eYear->Text().trimmed().isEmpty())
            return;
        templates.SetYear(artist, album, eYear->Text().trimmed());
        cbTemplateYear->SetChecked(true);
        break;
    // The other edit fields have no template.
    default:
        return;
    }
    ShowTemplateFields(artist, album);
}

// Serves the four boxes, "All" and the "Update" button. "All" passes its own tick to the four
// boxes, but ticking or unticking one of them does not change "All".
void TfZorvane::cbTemplateClick(vcl::TCheckBox* sender)
{
    if (sender == cbTemplateAll)
        for (vcl::TCheckBox* box : {cbTemplateArtist, cbTemplateAlbum, cbTemplateGenre, cbTemplateYear})
            box->SetChecked(cbTemplateAll->Checked());
    // The stored values are only shown beside the fields; the rows keep what the user set.
    rows_->RefreshAllRows(true, false, false, true);
    cFileView->Widget()->update();
    ShowFocusedItem();
}

// Looks up what is stored for this artist and album and shows it in the four template edits,
// replacing what they held. It does not touch the rows.
void TfZorvane::ShowTemplateFields(const QString& artist, const QString& album)
{
    if (!tagTemplates_)
        return;
    const TTemplateFields fields = TemplateFieldsFor(*tagTemplates_, artist, album);
    eTemplateArtist->SetText(fields.Artist);
    eTemplateAlbum->SetText(fields.Album);
    eTemplateGenre->SetText(fields.Genre);
    eTemplateYear->SetText(fields.Year);
}

void TfZorvane::saveTagTemplates()
{
    if (tagTemplates_)
        tagTemplates_->SaveTemplates();
}

// ---- the lookup edits and the web picks

void TfZorvane::ShowLookupFields()
{
    // Does nothing on other tabs, while the timer handler holds the fields, or before the
    // identification pane has its edits. The artist edit is tested on behalf of all three.
    if (tab_ != kTabEditTags || holdLookupFields_ || !identification_ || !identification_->edtBrainzArtist)
        return;
    TStudioIdentification& ident = *identification_;
    const TFileRow* row = RowAt(FocusedIndex());
    // While this button is down, the artist edit reads "Various Artists" whatever the row holds.
    // If the button does not exist, it counts as up.
    const bool various = ident.btnBrainzVA && ident.btnBrainzVA->Down();
    // Without a focused row the three lookup edits are emptied, so they do not go on showing the
    // row before.
    ident.edtBrainzAlbum->SetText(row ? row->Texts[kColAlbum] : QString());
    ident.edtBrainzArtist->SetText(!row          ? QString()
                                       : various ? QStringLiteral("Various Artists")
                                                 : row->Texts[kColArtist]);
    ident.edtBrainzTitle->SetText(row ? row->Texts[kColTitle] : QString());
    // Uses the texts just put into the lookup edits and not those of the row: with "Various
    // Artists" shown there, the templates stored under that name appear.
    ShowTemplateFields(ident.edtBrainzArtist->Text(), ident.edtBrainzAlbum->Text());
}

void TfZorvane::SyncWebCombos()
{
    if (!identification_)
        return;
    TStudioWebPane& web = identification_->WebPane();
    // The pane's change handler runs only when syncPick chose another entry that was already in
    // the list. A newly added text is selected without it.
    if (syncPick(*web.cbIEArtists, eArtist->Text()))
        web.cbIEArtistsChange();
    if (syncPick(*web.cbIEAlbums, eAlbum->Text()))
        web.cbIEAlbumsChange();
}
