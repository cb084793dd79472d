#pragma once

// Help entries applied to controls (the option pages take their captions and hints from the
// help file by id). Main thread only.

namespace vcl {
class TCheckBox;
class TButton;
class TForm;
class TGroupBox;
class TMenuItem;
class TRadioGroup;
class TSpinEdit;
}  // namespace vcl

// The spin edit's value := the help text read as a number (0 when it is none), its hint :=
// the help hint; a non-empty hint shows as ShowHint says, on the control's own setting.
void ApplyHelpToSpinEdit(vcl::TSpinEdit* Edit, int Id, bool ShowHint);
// Caption := the help text, hint := the help hint; a non-empty hint shows as ShowHint says,
// on the control's own setting.
void ApplyHelpToGroupBox(vcl::TGroupBox* Control, int Id, bool ShowHint);
void ApplyHelpToCheckBox(vcl::TCheckBox* Control, int Id, bool ShowHint);
void ApplyHelpToButton(vcl::TButton* Control, int Id, bool ShowHint);
void ApplyHelpToRadioGroup(vcl::TRadioGroup* Control, int Id, bool ShowHint);
// Caption and hint; ShowHint is not used.
void ApplyHelpToMenuItem(vcl::TMenuItem* Item, int Id, bool ShowHint);
void ApplyHelpToFolderBrowser(vcl::TForm* Form, int Id, bool ShowHint);
