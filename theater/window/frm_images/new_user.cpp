// The window's side of a new user's way in: the library manager, the empty album browser's
// links and the dialogs' end at the close.

#include "drawing/elem.h"
#include "foundation/process/program_globals.h"
#include "platform/vcl/prompt.h"
#include "theater/dialogs/folder_browser.h"
#include "theater/dialogs/hello_form.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/upkeep/library_manager_link.h"

void TFrmImages::EditStartDirs(const QString& Folder)
{
    if (parts_.libraryLink_ && gAppState == 1)
        parts_.libraryLink_->EditStartDirs(Folder);
}

void TFrmImages::EmptyBrowserAction(int Value)
{
    if (parts_.libraryLink_ && gAppState == 1)
        parts_.libraryLink_->EmptyBrowserAction(Value);
}

TElemEvent TFrmImages::GetMessageLinkHandler()
{
    return TElemEvent::From([this](TElem* Elem, int, int) {
        if (Elem != nullptr)
            EmptyBrowserAction(int(Elem->GetValue()));
    });
}

void TFrmImages::EndNewUserDialogs()
{
    if (parts_.hello_ && parts_.hello_->Showing())
        parts_.hello_->SetModalResult(vcl::mrCancel);
    if (parts_.folderBrowser_ && parts_.folderBrowser_->Showing())
        parts_.folderBrowser_->SetModalResult(vcl::mrCancel);
}
