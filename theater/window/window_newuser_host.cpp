// The window's answers to a new user's way in: the first-run wizard, the library manager and
// the empty album browser's links.

#include "drawing/elem.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/groups/multi_album_organizer.h"
#include "library/model/album_list_iterator.h"
#include "library/scan/file_manager.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/prompt.h"
#include "theater/dialogs/folder_browser.h"
#include "theater/dialogs/hello_form.h"
#include "theater/window/background_timers.h"
#include "theater/window/frm_images.h"
#include "theater/window/library_manager_link.h"
#include "theater/window/theater_filters.h"
#include "theater/window/window_hosts.h"
#include "theater/window/window_play_adapter.h"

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

// ---- the first-run wizard --------------------------------------------------------------------

void TWindowHosts::ShowWizard()
{
    if (!w_.hello_)
        w_.hello_ = std::make_unique<TfrmHello>(nullptr, w_);
    w_.hello_->Execute();
}

void TWindowHosts::BasicCheckNow()
{
    // A program told to close while the wizard showed asks nothing more.
    if (gAppState == 1)
        w_.timers_->tmBasicCheckTimer();
}

void TWindowHosts::LaterStart()
{
    if (w_.arguments_.contains(QStringLiteral("/Play"), Qt::CaseInsensitive) && w_.playAdapter_->Paused())
        w_.Play();
    w_.timers_->StartBasicCheck();
}

void TWindowHosts::EditStartDirs()
{
    w_.EditStartDirs(QString());
}

// ---- the library manager ---------------------------------------------------------------------

bool TWindowHosts::LibraryManagerShowing() const
{
    return w_.folderBrowser_ && w_.folderBrowser_->Showing();
}

void TWindowHosts::RunLibraryManager(const QString& folder, TNotifyFolder notify)
{
    if (!w_.fileManager_ || !w_.organizer_)
        return;
    if (!w_.folderBrowser_)
        w_.folderBrowser_
            = std::make_unique<TfrmFolderBrowser>(nullptr, *w_.fileManager_, *w_.organizer_, w_);
    TfrmFolderBrowser& dialog = *w_.folderBrowser_;
    dialog.SetBounds(w_.Left() + (w_.Width() - dialog.Width()) / 2,
                     w_.Top() + (w_.Height() - dialog.Height()) / 2, dialog.Width(), dialog.Height());
    dialog.ManageFolders(folder, std::move(notify));
}

bool TWindowHosts::HasCurrentAlbum() const
{
    return w_.albumIterator_ && w_.albumIterator_->CurrentAlbum() != nullptr;
}

void TWindowHosts::ShowAllLibraryAlbums()
{
    if (gAppState == 1)
        w_.ShowAllLibraryAlbums();
}

void TWindowHosts::ShowFromFirstAlbum()
{
    if (w_.albumIterator_)
        w_.albumIterator_->FirstAlbum();
}

void TWindowHosts::SetFolderFilter(const QString& folder, bool replace)
{
    w_.SetFolderFilter(folder, replace);
}

// Every main filter off (the search too); the folder selection is no main filter and stays.
void TWindowHosts::ClearMainFilters()
{
    if (w_.filters_)
        w_.filters_->ClearMainFilters(true, false);
}

void TWindowHosts::ApplyDefaultOrder()
{
    if (w_.filters_)
        w_.filters_->SetAlbumSort(w_.filters_->DefaultCompare, false, false, true, true);
}

// The top menu's library manager item and the scan status line.
void TWindowHosts::OpenLibraryManager(const QString& folder)
{
    w_.EditStartDirs(folder);
}

QString TWindowHosts::FirstStartDirectory() const
{
    return w_.fileManager_ && w_.fileManager_->GetStartDirectoryCount() > 0
        ? w_.fileManager_->GetStartDirectory(0)
        : QString();
}

void TWindowHosts::StartFileManager()
{
    if (!w_.fileManager_ || gAppState > 1)
        return;
    w_.fileManager_->Start(*gSettings);
    // The folders the dialog added are watched from now on, as the start-up watches the others:
    // the library follows what changes in them while the program runs.
    w_.fileManager_->StartMonitoring();
}
