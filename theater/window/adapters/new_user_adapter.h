#pragma once

// TNewUserAdapter: the theater window's answers to a new user's way in: the first-run wizard
// (TFirstRunHost), the library manager with the browser's state around it (TLibraryManagerHost)
// and the scan status's repaint requests (TScanStatusHost; the results adapter feeds it the
// scanner's messages). It touches only what its constructor is given: the window (the arguments, the form the dialog
// is centred on, the repaint owed), what the adapters share (closing, the blocked input), the
// views' and the dialogs' seams, the holders of the wizard and the dialog it makes, the
// background timers, the file manager, the album organizer, the browser's iterator, the
// filters, the bars and the navigation history. The engine's pause, the
// repaint and the wait cursor are the playback's, the snapshot's and the filters' answers.
// Window thread only.

#include "theater/window/base/part.h"
#include "theater/window/upkeep/first_run.h"
#include "theater/window/upkeep/library_manager_link.h"
#include "theater/window/upkeep/scan_status.h"

#include <memory>

class TAlbumListIterator;
class TBackgroundTimers;
class TFileManager;
class TFilterBars;
class TfrmFolderBrowser;
class TfrmHello;
class TMiniPlayerSnapshotHost;
class TMultiAlbumOrganizer;
class TNavHistoryItem;
class TPlaybackHost;
class TTheaterDialogServices;
class TTheaterFilters;
class TTheaterFiltersHost;
class TTheaterViewServices;
class TTheaterWindow;
class TWindowCommon;
class TWindowNavigation;

class TNewUserAdapter final : public TFirstRunHost, public TLibraryManagerHost, public TScanStatusHost {
public:
    TNewUserAdapter(TTheaterWindow& window, TWindowCommon& common, TTheaterViewServices& views,
                    TTheaterDialogServices& dialogs, TPlaybackHost& playbackHost,
                    TMiniPlayerSnapshotHost& snapshotHost, TTheaterFiltersHost& filtersHost,
                    std::unique_ptr<TfrmHello>& hello, std::unique_ptr<TfrmFolderBrowser>& libraryManager,
                    TWindowPart<TBackgroundTimers> timers, TWindowPart<TFileManager> fileManager,
                    TWindowPart<TMultiAlbumOrganizer> organizer,
                    TWindowPart<TAlbumListIterator> albumIterator, TWindowPart<TTheaterFilters> filters,
                    TWindowPart<TFilterBars> bars, TWindowPart<TWindowNavigation> navigation);
    ~TNewUserAdapter() override;

    // TFirstRunHost.
    void ShowWizard() override;
    void BasicCheckNow() override;
    void LaterStart() override;

    // TLibraryManagerHost.
    void SetWaitCursor(bool on) override;
    void BlockInput(bool block) override;
    bool LibraryManagerShowing() const override;
    void RunLibraryManager(const QString& folder, TNotifyFolder notify) override;
    void SaveBrowserState() override;
    void RestoreBrowserState() override;
    void RefreshLiveHistoryEntry() override;
    void ExpandAllFolderLevels() override;
    void ClearMainFilters() override;
    void ApplyDefaultOrder() override;
    bool HasCurrentAlbum() const override;
    void ShowAllLibraryAlbums() override;
    void ShowFromFirstAlbum() override;
    void SetFolderFilter(const QString& folder, bool replace) override;
    QString FirstStartDirectory() const override;
    void StartFileManager() override;
    void Repaint() override;

    // TScanStatusHost.
    bool Closing() const override;
    void SetRedrawNeeded() override;


private:
    TTheaterWindow& window_;
    TWindowCommon& common_;
    TTheaterViewServices& views_;
    TTheaterDialogServices& dialogs_;
    TPlaybackHost& playbackHost_;
    TMiniPlayerSnapshotHost& snapshotHost_;
    TTheaterFiltersHost& filtersHost_;
    std::unique_ptr<TfrmHello>& hello_;
    std::unique_ptr<TfrmFolderBrowser>& libraryManager_;
    TWindowPart<TBackgroundTimers> timers_;
    TWindowPart<TFileManager> fileManager_;
    TWindowPart<TMultiAlbumOrganizer> organizer_;
    TWindowPart<TAlbumListIterator> albumIterator_;
    TWindowPart<TTheaterFilters> filters_;
    TWindowPart<TFilterBars> bars_;
    TWindowPart<TWindowNavigation> navigation_;
    // The browser's state the library manager's run returns to.
    std::unique_ptr<TNavHistoryItem> browserStateBeforeManager_;
};
