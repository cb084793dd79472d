/*
 * Runs the modal library manager between a save and a restore of the browser's state, and turns
 * the dialog's notifications and the empty browser's links into host calls. EditStartDirs passes
 * OnFolderManagerEvent as the callback, so notifications are handled while the dialog call is
 * still on the stack.
 */
#include "theater/window/upkeep/library_manager_link.h"

#include "foundation/text/log.h"

void TLibraryManagerLink::EditStartDirs(const QString& Folder)
{
    host_.SetWaitCursor(true);
    host_.BlockInput(true);
    // Leaving here keeps a nested call from clearing the filters and order beneath the open
    // dialog.
    if (host_.LibraryManagerShowing()) {
        host_.SetWaitCursor(false);
        host_.BlockInput(false);
        return;
    }
    host_.SaveBrowserState();
    host_.ExpandAllFolderLevels();
    host_.ClearMainFilters();
    host_.ApplyDefaultOrder();
    // Only the cursor goes back to normal for the dialog; the window's mouse input stays blocked
    // until the browser has been restored.
    host_.SetWaitCursor(false);
    host_.RunLibraryManager(Folder,
                            [this](const QString& folder, int code) { OnFolderManagerEvent(folder, code); });
    host_.RestoreBrowserState();
    host_.RefreshLiveHistoryEntry();
    host_.Repaint();
    // The restored state may show no album; the whole library then replaces the empty view.
    if (!host_.HasCurrentAlbum()) {
        host_.ClearMainFilters();
        host_.ShowAllLibraryAlbums();
        host_.Repaint();
    }
    host_.SetWaitCursor(false);
    host_.BlockInput(false);
}

void TLibraryManagerLink::OnFolderManagerEvent(const QString& folder, int code)
{
    try {
        if (code == kFolderSelected)
            host_.SetFolderFilter(folder, true);
        else if (code == kClosed)
            host_.StartFileManager();
    } catch (...) {
        // The exception ends here instead of passing into the dialog that sent the notification,
        // and the repaint still follows.
        LogError(QStringLiteral("Exception in OnFolderManagerEvent"));
    }
    host_.Repaint();
}

void TLibraryManagerLink::EmptyBrowserAction(int value)
{
    switch (value) {
    case kOpenManager:
    case kOpenManagerToo:
        EditStartDirs(QString());
        break;
    case kAddFirstFolder:
        if (const QString first = host_.FirstStartDirectory(); !first.isEmpty())
            host_.SetFolderFilter(first, false);
        break;
    case kClearFilters:
    case kClearFiltersToo:
        host_.ClearMainFilters();
        host_.ApplyDefaultOrder();
        host_.ShowFromFirstAlbum();
        break;
    default:
        break;
    }
    host_.Repaint();
}
