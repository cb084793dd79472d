// The further file-name options of the tag pane (replacements, letter case, length limits and
// the text for invalid characters) and the rename options kept in the settings between runs.

#include "studio/window/studio_window.h"

#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "studio/editing/file_naming.h"
#include "studio/window/studio_editing.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>

namespace studio_editing_names {

// Upper end of the range of the three length spin edits. The lower end is 0, the same value
// ApplyNameOptions passes on for a limit that is switched off.
constexpr int kMaxNameLimit = 255;

// Creates a control that belongs to owner, puts it under parent and appends its widget to line, so
// the order of the calls is the order on screen. A null caption leaves the caption unset, as the
// text and spin edits need.
template <typename Control>
Control* nameControl(vcl::TComponent* owner, vcl::TWinControl* parent, QHBoxLayout* line, const char* name,
                     const char* caption)
{
    auto* control = new Control(owner);
    control->Name = QLatin1String(name);
    control->SetParent(parent);
    if (caption)
        control->SetCaption(QLatin1String(caption));
    line->addWidget(control->Widget());
    return control;
}

// Turns a number from the settings into a check state: 1 is checked, 2 is grayed, and 0 or any
// other number is unchecked.
vcl::TCheckBoxState boxState(int state)
{
    return state == 1 ? vcl::TCheckBoxState::Checked
        : state == 2  ? vcl::TCheckBoxState::Grayed
                      : vcl::TCheckBoxState::Unchecked;
}

// The inverse of boxState for 0, 1 and 2. Both must use the same codes, or a box stored as grayed
// (2) would come back in another state at the next run.
int stateOf(const vcl::TCheckBox* box)
{
    const vcl::TCheckBoxState state = box->State();
    return state == vcl::TCheckBoxState::Checked ? 1 : state == vcl::TCheckBoxState::Grayed ? 2 : 0;
}

}  // namespace studio_editing_names

using namespace studio_editing_names;

// Puts the "More" box on the rename line and the panel it opens into the pane. The controls are
// created and given their starting state first and their handlers last, so the setup cannot reach
// editing_ through a handler.
void TfZorvane::buildNameOptions(QHBoxLayout* renameLine, QVBoxLayout* pane)
{
    cbAdditionalOptions
        = nameControl<vcl::TCheckBox>(this, pnlTagEdit, renameLine, "cbAdditionalOptions", "More");
    cbAdditionalOptions->SetHint(QStringLiteral("Further file-name options"));
    cbAdditionalOptions->SetShowHint(true);
    pnlAdditionalOptions = new vcl::TPanel(this);
    pnlAdditionalOptions->Name = QStringLiteral("pnlAdditionalOptions");
    pnlAdditionalOptions->SetParent(pnlTagEdit);
    pane->addWidget(pnlAdditionalOptions->Widget());
    auto* line = new QHBoxLayout(pnlAdditionalOptions->Widget());
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    // The panel is as big as its controls need.
    line->setSizeConstraint(QLayout::SetMinimumSize);

    nameControl<vcl::TLabel>(this, pnlAdditionalOptions, line, "lblReplace", "Replace");
    eReplace1 = nameControl<vcl::TEdit>(this, pnlAdditionalOptions, line, "eReplace1", nullptr);
    nameControl<vcl::TLabel>(this, pnlAdditionalOptions, line, "lblReplaceWith1", "by");
    eReplaceWith1 = nameControl<vcl::TEdit>(this, pnlAdditionalOptions, line, "eReplaceWith1", nullptr);
    eReplace2 = nameControl<vcl::TEdit>(this, pnlAdditionalOptions, line, "eReplace2", nullptr);
    nameControl<vcl::TLabel>(this, pnlAdditionalOptions, line, "lblReplaceWith2", "by");
    eReplaceWith2 = nameControl<vcl::TEdit>(this, pnlAdditionalOptions, line, "eReplaceWith2", nullptr);
    for (vcl::TEdit* edit : {eReplace1, eReplaceWith1, eReplace2, eReplaceWith2})
        edit->Widget()->setMaximumWidth(40);
    rbKeepCase = nameControl<vcl::TRadioButton>(this, pnlAdditionalOptions, line, "rbKeepCase", "Keep case");
    rbFilenameAllLowercase
        = nameControl<vcl::TRadioButton>(this, pnlAdditionalOptions, line, "rbFilenameAllLowercase", "lower");
    rbFilenameAllUppercase
        = nameControl<vcl::TRadioButton>(this, pnlAdditionalOptions, line, "rbFilenameAllUppercase", "UPPER");
    // The group makes the three case buttons exclude one another. The panel's widget is its parent
    // and deletes it along with itself.
    auto* cases = new QButtonGroup(pnlAdditionalOptions->Widget());
    for (vcl::TRadioButton* button : {rbKeepCase, rbFilenameAllLowercase, rbFilenameAllUppercase})
        cases->addButton(button->Button());
    // Ticked while the button still has no OnClick, so choosing the default starts no renaming.
    rbKeepCase->SetChecked(true);
    // One entry per length limit. It holds the addresses of the window's member pointers, so that
    // the loop below can both create the controls and store them in their members.
    const struct {
        const char* Box;
        const char* Caption;
        const char* Spin;
        vcl::TCheckBox** BoxRef;
        vcl::TSpinEdit** SpinRef;
    } limits[] = {
        {"cbMaxLengthArtist", "Artist max", "eMaxLengthArtist", &cbMaxLengthArtist, &eMaxLengthArtist},
        {"cbMaxLengthAlbum", "Album max", "eMaxLengthAlbum", &cbMaxLengthAlbum, &eMaxLengthAlbum},
        {"cbMaxLengthTotal", "Name max", "eMaxLengthTotal", &cbMaxLengthTotal, &eMaxLengthTotal},
    };
    // Each pass adds the box and then its spin edit, which puts every number right after the box
    // that switches it on.
    for (const auto& limit : limits) {
        *limit.BoxRef
            = nameControl<vcl::TCheckBox>(this, pnlAdditionalOptions, line, limit.Box, limit.Caption);
        *limit.SpinRef = nameControl<vcl::TSpinEdit>(this, pnlAdditionalOptions, line, limit.Spin, nullptr);
        (*limit.SpinRef)->SetRange(0, kMaxNameLimit);
    }
    cbCutWholeWords
        = nameControl<vcl::TCheckBox>(this, pnlAdditionalOptions, line, "cbCutWholeWords", "Whole words");
    nameControl<vcl::TLabel>(this, pnlAdditionalOptions, line, "lblReplaceInvalidWith", "Invalid as");
    eReplaceInvalidWith
        = nameControl<vcl::TEdit>(this, pnlAdditionalOptions, line, "eReplaceInvalidWith", nullptr);
    eReplaceInvalidWith->Widget()->setMaximumWidth(30);
    line->addStretch(1);
    // The panel starts hidden; showRenameSettings later sets the box and the panel together from
    // the stored option.
    pnlAdditionalOptions->SetVisible(false);

    // Shared by the controls whose new value needs no check. The case buttons have a handler of
    // their own because they pass true to RenameOptionsChanged.
    const vcl::TNotifyEvent optionChanged = [this](vcl::TComponent*) { editing_->RenameOptionsChanged(); };
    // "More" only shows or hides the panel. The options on a hidden panel stay in force, since
    // ApplyNameOptions reads the controls whether they can be seen or not.
    cbAdditionalOptions->OnClick
        = [this](vcl::TComponent*) { pnlAdditionalOptions->SetVisible(cbAdditionalOptions->Checked()); };
    // The texts to search for are not filtered, here or in showRenameSettings; only the texts that
    // are put into a name are.
    for (vcl::TEdit* edit : {eReplace1, eReplace2})
        edit->OnChange = optionChanged;
    // A replacement or the text for invalid characters never holds a character a name cannot.
    for (vcl::TEdit* edit : {eReplaceWith1, eReplaceWith2, eReplaceInvalidWith})
        edit->OnChange = [this, edit](vcl::TComponent*) { eReplaceInvalidWithChange(edit); };
    // The letter case names the rows again as it changes only in preview mode, as the boxes do.
    for (vcl::TRadioButton* button : {rbKeepCase, rbFilenameAllLowercase, rbFilenameAllUppercase})
        button->OnClick = [this](vcl::TComponent*) { editing_->RenameOptionsChanged(true); };
    for (vcl::TCheckBox* box : {cbMaxLengthArtist, cbMaxLengthAlbum, cbMaxLengthTotal, cbCutWholeWords})
        box->OnClick = optionChanged;
    for (vcl::TSpinEdit* spin : {eMaxLengthArtist, eMaxLengthAlbum, eMaxLengthTotal})
        spin->OnChange = optionChanged;
}

// Handles typing in the two replacement edits and in the text for invalid characters.
// RemoveInvalidFileNameChars changes the local copy in place, so when it returns true the copy is
// already the cleaned text that goes back into the edit.
void TfZorvane::eReplaceInvalidWithChange(vcl::TEdit* edit)
{
    QString text = edit->Text();
    if (RemoveInvalidFileNameChars(text)) {
        vcl::Prompt().MessageBox(InvalidCharText(), InvalidCharTitle(), vcl::MB_OK | vcl::MB_ICONINFORMATION);
        // This sets off OnChange again. The second pass finds nothing left to remove and goes on
        // to report the change, so the first pass must return without reporting it too.
        edit->SetText(text);
        return;  // the new text comes back through this handler
    }
    // The text for invalid characters is cleaned like the others but starts no renaming from here.
    // ApplyNameOptions does not copy it into renameOptions_ either; storeRenameSettings is where
    // it is read.
    if (edit != eReplaceInvalidWith)
        editing_->RenameOptionsChanged();
}

// Rebuilds renameOptions_ from the controls. Every value is read afresh on each call, so the
// handlers need not say which control changed.
void TfZorvane::ApplyNameOptions()
{
    // A spin edit can be used only while its box is ticked. Disabling it leaves its number alone,
    // so ticking the box again brings the earlier limit back.
    eMaxLengthArtist->SetEnabled(cbMaxLengthArtist->Checked());
    eMaxLengthAlbum->SetEnabled(cbMaxLengthAlbum->Checked());
    eMaxLengthTotal->SetEnabled(cbMaxLengthTotal->Checked());
    TRenameOptions& o = renameOptions_;
    o.Replace1 = eReplace1->Text();
    o.ReplaceWith1 = eReplaceWith1->Text();
    o.Replace2 = eReplace2->Text();
    o.ReplaceWith2 = eReplaceWith2->Text();
    // Keep is what remains when neither of the other two buttons is ticked, so rbKeepCase itself
    // need not be read.
    o.NameCase = rbFilenameAllLowercase->Checked() ? TNameCase::Lower
        : rbFilenameAllUppercase->Checked()        ? TNameCase::Upper
                                                   : TNameCase::Keep;
    // An unticked box counts as 0 whatever its spin edit shows: with 30 in the edit, MaxArtist is
    // 30 while the box is ticked and 0 when it is not. A ticked box with 0 in the edit gives the
    // same 0.
    o.MaxArtist = cbMaxLengthArtist->Checked() ? eMaxLengthArtist->Value() : 0;
    o.MaxAlbum = cbMaxLengthAlbum->Checked() ? eMaxLengthAlbum->Value() : 0;
    o.MaxTotal = cbMaxLengthTotal->Checked() ? eMaxLengthTotal->Value() : 0;
    o.CutWholeWords = cbCutWholeWords->Checked();
}

// Fills the pane from settings_, the reverse of storeRenameSettings. The handlers are already
// attached by then, so a control set here may report a change while later ones still hold their
// old values; the call near the end counts for the full set.
void TfZorvane::showRenameSettings()
{
    const TStudioWindowSettings& s = settings_;
    // The boxes are looked up by their code letter and not by their place, because the position
    // menus can change their order.
    const std::pair<QChar, int> renameStates[] = {{u'A', s.RenameArtist},
                                                  {u'Y', s.RenameYear},
                                                  {u'B', s.RenameAlbum},
                                                  {u'T', s.RenameTrack},
                                                  {u'S', s.RenameSong}};
    // The rename boxes are shown only as on or off: a stored 2 appears unticked here, while a move
    // box would show it grayed.
    for (const auto& [code, state] : renameStates)
        RenameBoxOf(code)->SetChecked(state == 1);
    const std::pair<QChar, int> moveStates[]
        = {{u'G', s.MoveGenre}, {u'A', s.MoveArtist}, {u'Y', s.MoveYear}, {u'B', s.MoveAlbum}};
    // The move boxes have a third state, so the stored number goes through boxState and 2 comes
    // back as grayed.
    for (const auto& [code, state] : moveStates)
        MoveBoxOf(code)->SetState(boxState(state));
    eSeperatorText->SetText(s.RenameSeparator);
    eDirSeperatorText->SetText(s.MoveSeparator);
    cbAdditionalOptions->SetChecked(s.AdditionalOptions);
    // Set directly as well, so the panel agrees with the box whether or not SetChecked raises the
    // box's click.
    pnlAdditionalOptions->SetVisible(s.AdditionalOptions);
    // Stored texts lose what a name cannot hold, silently: the user typed none of it now.
    const std::pair<vcl::TEdit*, QString> texts[] = {{eReplace1, s.Replace1},
                                                     {eReplaceWith1, s.ReplaceWith1},
                                                     {eReplace2, s.Replace2},
                                                     {eReplaceWith2, s.ReplaceWith2},
                                                     {eReplaceInvalidWith, s.ReplaceInvalidWith}};
    for (const auto& [edit, stored] : texts) {
        // A copy, because the cleaning works in place and the stored text is only read here.
        QString text = stored;
        // The two search texts keep all their characters. The others are cleaned before SetText,
        // so that eReplaceInvalidWithChange finds nothing to remove and shows no message while the
        // window is being filled.
        if (edit != eReplace1 && edit != eReplace2)
            RemoveInvalidFileNameChars(text);
        edit->SetText(text);
    }
    // The codes are 0 for keep, 1 for lower and 2 for upper case, the same ones
    // storeRenameSettings writes.
    rbKeepCase->SetChecked(s.CharCase == 0);
    rbFilenameAllLowercase->SetChecked(s.CharCase == 1);
    rbFilenameAllUppercase->SetChecked(s.CharCase == 2);
    // Tick and number are stored apart, so a limit that is switched off still comes back with its
    // last number.
    cbMaxLengthArtist->SetChecked(s.MaxLengthArtistChecked);
    cbMaxLengthAlbum->SetChecked(s.MaxLengthAlbumChecked);
    cbMaxLengthTotal->SetChecked(s.MaxLengthTotalChecked);
    cbCutWholeWords->SetChecked(s.CutWholeWords);
    eMaxLengthArtist->SetValue(s.MaxLengthArtist);
    eMaxLengthAlbum->SetValue(s.MaxLengthAlbum);
    eMaxLengthTotal->SetValue(s.MaxLengthTotal);
    // Runs after the last control has its value. The timer is stopped only after this call,
    // because a change reported here or by a handler above may have started it.
    editing_->RenameOptionsChanged();
    // No rows yet: nothing to name again.
    tmDeferredFilenameUpdate->SetEnabled(false);
}

// Copies the state of the pane into settings_. Each member that showRenameSettings reads is
// written here; a new option has to be added to both, or it would be lost between runs.
void TfZorvane::storeRenameSettings()
{
    TStudioWindowSettings& s = settings_;
    s.RenameArtist = stateOf(cbRenameArtist);
    s.RenameYear = stateOf(cbRenameYear);
    s.RenameAlbum = stateOf(cbRenameAlbum);
    s.RenameTrack = stateOf(cbRenameTrack);
    s.RenameSong = stateOf(cbRenameSong);
    s.MoveGenre = stateOf(cbMoveGenre);
    s.MoveArtist = stateOf(cbMoveArtist);
    s.MoveYear = stateOf(cbMoveYear);
    s.MoveAlbum = stateOf(cbMoveAlbum);
    s.RenameSeparator = eSeperatorText->Text();
    s.MoveSeparator = eDirSeperatorText->Text();
    s.AdditionalOptions = cbAdditionalOptions->Checked();
    s.Replace1 = eReplace1->Text();
    s.ReplaceWith1 = eReplaceWith1->Text();
    s.Replace2 = eReplace2->Text();
    s.ReplaceWith2 = eReplaceWith2->Text();
    s.ReplaceInvalidWith = eReplaceInvalidWith->Text();
    // The same fallback as in ApplyNameOptions: neither button ticked means keep, stored as 0.
    s.CharCase = rbFilenameAllLowercase->Checked() ? 1 : rbFilenameAllUppercase->Checked() ? 2 : 0;
    s.MaxLengthArtistChecked = cbMaxLengthArtist->Checked();
    s.MaxLengthAlbumChecked = cbMaxLengthAlbum->Checked();
    s.MaxLengthTotalChecked = cbMaxLengthTotal->Checked();
    s.CutWholeWords = cbCutWholeWords->Checked();
    // The numbers are kept even when their boxes are unticked, unlike in renameOptions_, where
    // such a limit becomes 0.
    s.MaxLengthArtist = eMaxLengthArtist->Value();
    s.MaxLengthAlbum = eMaxLengthAlbum->Value();
    s.MaxLengthTotal = eMaxLengthTotal->Value();
}
