/*
 * Looks up a help entry by id and puts its text and hint on a control. Captioned controls share
 * applyCaption, while the spin edit turns the text into its value and menu items and forms take
 * the hint without a show setting. A null control is skipped before the lookup; otherwise
 * gHelpInfos must already be set.
 */
#include "foundation/gui/help_controls.h"

#include "foundation/process/help_texts.h"
#include "foundation/text/formatting.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/std_controls.h"

namespace {

void applyHint(vcl::TControl& control, const QString& hint, bool showHint)
{
    control.SetHint(hint);
    // An empty hint still replaces the old one, but the control's show setting then stays as it
    // was.
    if (!hint.isEmpty())
        control.SetShowHint(showHint);
}

void applyCaption(vcl::TControl* control, int id, bool showHint)
{
    if (!control)
        return;
    const THelpInfo& info = gHelpInfos->GetInfo(id);
    control->SetCaption(info.Text);
    applyHint(*control, info.Hint, showHint);
}

}  // namespace

void ApplyHelpToSpinEdit(vcl::TSpinEdit* Edit, int Id, bool ShowHint)
{
    if (!Edit)
        return;
    const THelpInfo& info = gHelpInfos->GetInfo(Id);
    // A text of "25" sets 25; one that is no number sets 0.
    Edit->SetValue(TextToIntDef(info.Text, 0));
    applyHint(*Edit, info.Hint, ShowHint);
}

void ApplyHelpToGroupBox(vcl::TGroupBox* Control, int Id, bool ShowHint)
{
    applyCaption(Control, Id, ShowHint);
}

void ApplyHelpToCheckBox(vcl::TCheckBox* Control, int Id, bool ShowHint)
{
    applyCaption(Control, Id, ShowHint);
}

void ApplyHelpToButton(vcl::TButton* Control, int Id, bool ShowHint)
{
    applyCaption(Control, Id, ShowHint);
}

void ApplyHelpToRadioGroup(vcl::TRadioGroup* Control, int Id, bool ShowHint)
{
    applyCaption(Control, Id, ShowHint);
}

void ApplyHelpToMenuItem(vcl::TMenuItem* Item, int Id, bool /*ShowHint*/)
{
    if (!Item)
        return;
    const THelpInfo& info = gHelpInfos->GetInfo(Id);
    Item->SetCaption(info.Text);
    Item->SetHint(info.Hint);
}

void ApplyHelpToFolderBrowser(vcl::TForm* Form, int Id, bool /*ShowHint*/)
{
    if (!Form)
        return;
    const THelpInfo& info = gHelpInfos->GetInfo(Id);
    Form->SetCaption(info.Text);
    Form->SetHint(info.Hint);
}
