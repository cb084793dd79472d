// The window's answers to a new user's way in: the first-run wizard, the library manager with
// the browser's state around it, and the scan status texts.

#include "theater/window/adapters/new_user_adapter.h"

#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/groups/multi_album_organizer.h"
#include "library/model/album_list_iterator.h"
#include "library/scan/file_manager.h"
#include "theater/dialogs/folder_browser.h"
#include "theater/dialogs/hello_form.h"
#include "theater/dialogs/theater_dialog_services.h"
#include "theater/views/nav_history_item.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/base/common.h"
#include "theater/window/base/window.h"
#include "theater/window/filters/bars.h"
#include "theater/window/filters/filters.h"
#include "theater/window/filters/navigation.h"
#include "theater/window/playback/commands.h"
#include "theater/window/playback/mini_player_snapshot.h"
#include "theater/window/upkeep/background_timers.h"

// Carries the wishes of the first-run wizard, the library manager and the scan status to the
// window's parts, and makes the two dialogs on their first use. The dialogs live in holders that
// belong to the caller and are only referenced here. Many parts are looked up through their holder
// at the call, and a missing one turns the request into nothing or into a plain "no"; the
// background timers are used without such a test and must exist. SaveBrowserState leaves a state
// in browserStateBeforeManager_ that RestoreBrowserState uses up, so the save has to come first.
// Several steps also depend on gAppState.
TNewUserAdapter::TNewUserAdapter(TTheaterWindow& window, TWindowCommon& common, TTheaterViewServices& views,
                                 TTheaterDialogServices& dialogs, TPlaybackHost& playbackHost,
                                 TMiniPlayerSnapshotHost& snapshotHost, TTheaterFiltersHost& filtersHost,
                                 std::unique_ptr<TfrmHello>& hello,
                                 std::unique_ptr<TfrmFolderBrowser>& libraryManager,
                                 TWindowPart<TBackgroundTimers> timers, TWindowPart<TFileManager> fileManager,
                                 TWindowPart<TMultiAlbumOrganizer> organizer,
                                 TWindowPart<TAlbumListIterator> albumIterator,
                                 TWindowPart<TTheaterFilters> filters, TWindowPart<TFilterBars> bars,
                                 TWindowPart<TWindowNavigation> navigation)
    : window_(window), common_(common), views_(views), dialogs_(dialogs), playbackHost_(playbackHost),
      snapshotHost_(snapshotHost), filtersHost_(filtersHost), hello_(hello), libraryManager_(libraryManager),
      timers_(timers), fileManager_(fileManager), organizer_(organizer), albumIterator_(albumIterator),
      filters_(filters), bars_(bars), navigation_(navigation)
{}

// Defined here because the header only declares TNavHistoryItem: the unique_ptr member needs the
// complete type to delete it, and this file includes it.
TNewUserAdapter::~TNewUserAdapter() = default;

// ---- the first-run wizard --------------------------------------------------------------------

void TNewUserAdapter::ShowWizard()
{
    // The form is made on the first call and stays in the holder, so a later call executes the
    // same form again.
    if (!hello_)
        hello_ = std::make_unique<TfrmHello>(nullptr, dialogs_);
    hello_->Execute();
}

void TNewUserAdapter::BasicCheckNow()
{
    // A program told to close while the wizard showed asks nothing more.
    if (gAppState == 1)
        timers_->tmBasicCheckTimer();
}

void TNewUserAdapter::LaterStart()
{
    // The argument matches in any letter case, so "/play" works too. Playback that already runs is
    // left alone: only a paused engine is started.
    if (window_.Arguments().contains(QStringLiteral("/Play"), Qt::CaseInsensitive) && playbackHost_.Paused())
        views_.Play();
    // The basic check is started whether or not the argument was given.
    timers_->StartBasicCheck();
}

// ---- the library manager ---------------------------------------------------------------------

void TNewUserAdapter::SetWaitCursor(bool on)
{
    filtersHost_.SetWaitCursor(on);
}

void TNewUserAdapter::BlockInput(bool block)
{
    common_.SetInputBlocked(block);
}

bool TNewUserAdapter::LibraryManagerShowing() const
{
    // Until the first run has made the dialog the holder is null, which counts as not showing.
    return libraryManager_ && libraryManager_->Showing();
}

void TNewUserAdapter::RunLibraryManager(const QString& folder, TNotifyFolder notify)
{
    // The dialog is built with references to both parts, so neither may be missing. In that case
    // the call returns and notify is not called.
    if (!fileManager_ || !organizer_)
        return;
    if (!libraryManager_)
        libraryManager_ = std::make_unique<TfrmFolderBrowser>(nullptr, *fileManager_, *organizer_, dialogs_);
    TfrmFolderBrowser& dialog = *libraryManager_;
    const vcl::TForm& form = window_.Form();
    // The dialog is kept between runs, so it is centred anew each time on where the form is now. A
    // form at Left 200 with width 1000 and a dialog 600 wide give 200 + 400 / 2 = 400. A dialog
    // wider than the form gets a negative offset and stands out on both sides.
    dialog.SetBounds(form.Left() + (form.Width() - dialog.Width()) / 2,
                     form.Top() + (form.Height() - dialog.Height()) / 2, dialog.Width(), dialog.Height());
    dialog.ManageFolders(folder, std::move(notify));
}

void TNewUserAdapter::SaveBrowserState()
{
    // A second save replaces the state of the first. Without the navigation an earlier state stays
    // as it was.
    if (navigation_)
        browserStateBeforeManager_ = std::make_unique<TNavHistoryItem>(*navigation_, QString(), true);
}

void TNewUserAdapter::RestoreBrowserState()
{
    if (!browserStateBeforeManager_ || !navigation_)
        return;
    // Moving the state out empties the member before anything is applied, so one save serves one
    // restore and a second call returns early.
    const std::unique_ptr<TNavHistoryItem> state = std::move(browserStateBeforeManager_);
    // Restoring is no step of the user's: the history records nothing meanwhile.
    TNavHistory& history = navigation_->History;
    // The earlier value is put back afterwards, not plain false, so a restore inside a stretch
    // that was already busy does not end that stretch.
    const bool busy = history.Busy;
    history.Busy = true;
    state->ApplyToBrowser(true);
    history.Busy = busy;
}

void TNewUserAdapter::RefreshLiveHistoryEntry()
{
    if (navigation_)
        navigation_->History.RecaptureLive();
}

void TNewUserAdapter::ExpandAllFolderLevels()
{
    if (bars_)
        bars_->ExpandAllFolderLevels();
}

// Every main filter off (the search too); the folder selection is no main filter and stays.
void TNewUserAdapter::ClearMainFilters()
{
    if (filters_)
        filters_->ClearMainFilters(true, false);
}

void TNewUserAdapter::ApplyDefaultOrder()
{
    if (filters_)
        filters_->SetAlbumSort(filters_->DefaultCompare, false, false, true, true);
}

bool TNewUserAdapter::HasCurrentAlbum() const
{
    return albumIterator_ && albumIterator_->CurrentAlbum() != nullptr;
}

void TNewUserAdapter::ShowAllLibraryAlbums()
{
    // Tests the state as BasicCheckNow does: in any state but 1 the request is dropped.
    if (gAppState == 1)
        dialogs_.ShowAllLibraryAlbums();
}

void TNewUserAdapter::ShowFromFirstAlbum()
{
    if (albumIterator_)
        albumIterator_->FirstAlbum();
}

void TNewUserAdapter::SetFolderFilter(const QString& folder, bool replace)
{
    dialogs_.SetFolderFilter(folder, replace);
}

QString TNewUserAdapter::FirstStartDirectory() const
{
    // The count is tested before entry 0 is read. An empty string stands both for no folders and
    // for no file manager.
    return fileManager_ && fileManager_->GetStartDirectoryCount() > 0 ? fileManager_->GetStartDirectory(0)
                                                                      : QString();
}

void TNewUserAdapter::StartFileManager()
{
    // This test is wider than the "== 1" ones above: state 0 passes as well, and only states above
    // 1 stop the start. The settings store must exist by now, as it is handed over by reference.
    if (!fileManager_ || gAppState > 1)
        return;
    fileManager_->Start(*gSettings);
    // The folders the dialog added are watched from now on, as the start-up watches the others:
    // the library follows what changes in them while the program runs.
    fileManager_->StartMonitoring();
}

void TNewUserAdapter::Repaint()
{
    snapshotHost_.Repaint();
}

// ---- the scan status -------------------------------------------------------------------------

bool TNewUserAdapter::Closing() const
{
    return common_.Closing();
}

void TNewUserAdapter::SetRedrawNeeded()
{
    window_.MarkRedrawNeeded();
}
