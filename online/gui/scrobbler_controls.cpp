// The options-page half of TScrobbler: declared with the client in online/scrobbler.h.
#include "online/services/scrobbler.h"

#include "foundation/files/digests.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/std_controls.h"
#include "platform/win/window.h"

namespace {

// Shown in the password box in place of the real value. ReadFromControls compares the box with it
// to tell an untouched box from a newly typed password, so both sides must use this same text.
const QString kMask = QString::fromUtf16(TScrobbler::kPasswordMask);
const QString kPlayerClass = QStringLiteral("QWidget");

void setChecked(vcl::TCheckBox* box, bool checked)
{
    if (box)
        box->SetChecked(checked);
}

void setEnabled(vcl::TControl* control, bool enabled)
{
    if (control)
        control->SetEnabled(enabled);
}

// The two edits follow the enabled state in either mode; Quiet leaves the container and panel as
// they are, for callers that have none to show or hide.
void showEnabled(bool enabled, bool quiet, vcl::TControl* panel, vcl::TControl* container,
                 vcl::TEdit* passwordEdit, vcl::TEdit* usernameEdit)
{
    setEnabled(passwordEdit, enabled);
    setEnabled(usernameEdit, enabled);
    if (quiet)
        return;
    setEnabled(container, enabled);
    if (panel)
        panel->SetVisible(enabled);
}

}  // namespace

// Reads the stored settings first, since WriteToControls copies the members Username, Enabled and
// UsePlayer into the boxes. It passes Quiet because it has no panel or container.
void TScrobbler::LoadSettings(vcl::TCheckBox* EnabledBox, vcl::TCheckBox* UsePlayerBox,
                              vcl::TEdit* PasswordEdit, vcl::TEdit* UsernameEdit)
{
    LoadSettings();
    WriteToControls(EnabledBox, UsePlayerBox, true, nullptr, nullptr, PasswordEdit, UsernameEdit);
}

void TScrobbler::WriteToControls(vcl::TCheckBox* EnabledBox, vcl::TCheckBox* UsePlayerBox, bool Quiet,
                                 vcl::TControl* Panel, vcl::TControl* Container, vcl::TEdit* PasswordEdit,
                                 vcl::TEdit* UsernameEdit)
{
    if (PasswordEdit)
        PasswordEdit->SetText(kMask);
    if (UsernameEdit)
        UsernameEdit->SetText(Username);
    setChecked(EnabledBox, Enabled);
    setChecked(UsePlayerBox, UsePlayer);
    showEnabled(Enabled, Quiet, Panel, Container, PasswordEdit, UsernameEdit);
}

void TScrobbler::ReadFromControls(vcl::TCheckBox* EnabledBox, vcl::TCheckBox* UsePlayerBox, bool Quiet,
                                  vcl::TControl* Panel, vcl::TControl* Container, vcl::TEdit* PasswordEdit,
                                  vcl::TEdit* UsernameEdit)
{
    if (UsernameEdit)
        Username = UsernameEdit->Text();
    // A box still holding the mask keeps the stored Password. Other text is replaced by the MD5 of
    // its UTF-8 bytes, so the typed password itself is not kept in the member.
    if (PasswordEdit && PasswordEdit->Text() != kMask)
        Password = MD5HexOfString(PasswordEdit->Text().toUtf8());
    if (UsePlayerBox)
        UsePlayer = UsePlayerBox->Checked();
    if (EnabledBox)
        Enabled = EnabledBox->Checked();
    // Runs after Enabled has been read from its box, so the controls show the new state. With a
    // null EnabledBox the earlier value of Enabled decides.
    showEnabled(Enabled, Quiet, Panel, Container, PasswordEdit, UsernameEdit);
}

void TScrobbler::LoadMusicMobSettings(TScrobblerAccount& Account, vcl::TCheckBox* EnabledBox,
                                      vcl::TEdit* UsernameEdit, vcl::TEdit* PasswordEdit)
{
    // The section has to be chosen before the three reads, which name just their keys. Missing
    // entries give a disabled account with empty texts.
    gSettings->SetSection(QStringLiteral("MusicMob"));
    Account.Enabled = gSettings->ReadBoolValue(QStringLiteral("Enabled"), false);
    Account.Username = gSettings->ReadStringValue(QStringLiteral("Username"), {});
    Account.Password = gSettings->ReadStringValue(QStringLiteral("Password"), {});
    if (PasswordEdit)
        PasswordEdit->SetText(kMask);
    if (UsernameEdit)
        UsernameEdit->SetText(Account.Username);
    setChecked(EnabledBox, Account.Enabled);
    showEnabled(Account.Enabled, true, nullptr, nullptr, PasswordEdit, UsernameEdit);
}

bool TScrobbler::ShowServicePlayer()
{
    win::HWND player = 0;
    win::EnumWindows(
        [&player](win::HWND window, win::LPARAM) {
            // True asks EnumWindows for the next window, false ends the search, so the first
            // top-level window of this class is the one shown.
            if (win::GetClassName(window) != kPlayerClass)
                return true;
            player = window;
            return false;
        },
        0);
    if (player)
        win::ShowWindow(player, win::SW_SHOWNORMAL);
    return false;
}
