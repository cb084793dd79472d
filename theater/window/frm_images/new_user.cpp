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
    if (libraryLink_ && gAppState == 1)
        libraryLink_->EditStartDirs(Folder);
}

void TFrmImages::EmptyBrowserAction(int Value)
{
    if (libraryLink_ && gAppState == 1)
        libraryLink_->EmptyBrowserAction(Value);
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
    if (hello_ && hello_->Showing())
        hello_->SetModalResult(vcl::mrCancel);
    if (folderBrowser_ && folderBrowser_->Showing())
        folderBrowser_->SetModalResult(vcl::mrCancel);
}
