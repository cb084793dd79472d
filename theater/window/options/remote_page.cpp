/*
 * Turns a two-item radio group into calls that register or remove the remote plug-in for the given
 * program folder.
 */
#include "theater/window/options/remote_page.h"

#include "platform/vcl/std_controls.h"
#include "theater/window/keys/remote_registration.h"
#include "theater/window/options/page_controls.h"

TRemotePage::TRemotePage(vcl::TWinControl* parent, bool installed, QString programFolder)
    : programFolder_(std::move(programFolder))
{
    rbATIRemote = MakeOptionControl<vcl::TRadioGroup>(parent, "rbATIRemote", vcl::Bounds(12, 10, 300, 80),
                                                      QStringLiteral("ATI Remote Control"));
    rbATIRemote->SetItems({QStringLiteral("Enabled"), QStringLiteral("Disabled")});
    rbATIRemote->SetItemIndex(0);
    rbATIRemote->SetHint(QStringLiteral("Enable/Disable ATI remote support (needs restart of ATI software)"));
    rbATIRemote->SetShowHint(true);
    rbATIRemote->SetEnabled(installed);
    // Attached after the first item is chosen, so building the page does not touch the
    // registration.
    rbATIRemote->OnClick = [this](vcl::TComponent*) { rbATIRemoteClick(); };
}

void TRemotePage::rbATIRemoteClick()
{
    // Item 0 passes true and item 1 false; a disabled group changes nothing.
    if (rbATIRemote->Enabled())
        RegisterRemotePlugin(rbATIRemote->ItemIndex() == 0, programFolder_);
}
