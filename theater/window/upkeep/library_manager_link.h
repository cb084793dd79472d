#pragma once

// The theater's way to its library manager (the dialog TfrmFolderBrowser): EditStartDirs, which
// runs the dialog over a browser that shows the whole library in its default order and puts
// the browser back afterwards, the dialog's folder notifications, and the links the album
// browser paints when it shows no album (EmptyBrowserAction). Window thread only.

#include <QString>

#include <functional>

class TLibraryManagerHost {
public:
    virtual ~TLibraryManagerHost() = default;

    using TNotifyFolder = std::function<void(const QString& folder, int code)>;

    // The hourglass cursor, and the window's mouse input blocked.
    virtual void SetWaitCursor(bool on) = 0;
    virtual void BlockInput(bool on) = 0;
    // The dialog exists and is showing.
    virtual bool LibraryManagerShowing() const = 0;
    // The dialog (made once and kept) centred on the window and run modally at the folder
    // (empty: its own choice); it calls notify with (folder, 0) on a selection and with
    // (folder, 4) when it closes.
    virtual void RunLibraryManager(const QString& folder, TNotifyFolder notify) = 0;

    // The browser's state as a navigation entry, taken and applied again.
    virtual void SaveBrowserState() = 0;
    virtual void RestoreBrowserState() = 0;
    // The navigation history's live entry refreshed from the window.
    virtual void RefreshLiveHistoryEntry() = 0;
    // The folder filter's levels all expanded (21).
    virtual void ExpandAllFolderLevels() = 0;
    // The main filters cleared, the search ended.
    virtual void ClearMainFilters() = 0;
    virtual void ApplyDefaultOrder() = 0;
    // The browser has a current album.
    virtual bool HasCurrentAlbum() const = 0;
    // The shown list reloaded from the whole library, its first album current.
    virtual void ShowAllLibraryAlbums() = 0;
    // The browser from the first album of the shown list.
    virtual void ShowFromFirstAlbum() = 0;
    virtual void SetFolderFilter(const QString& folder, bool replace) = 0;
    // The library's first start folder; empty when there is none.
    virtual QString FirstStartDirectory() const = 0;
    // The file manager started again: its start folders reloaded (and watched), its queue on.
    virtual void StartFileManager() = 0;
    virtual void Repaint() = 0;
};

class TLibraryManagerLink {
public:
    // The values of the empty browser's links.
    static constexpr int kOpenManager = 1;
    static constexpr int kAddFirstFolder = 2;
    static constexpr int kOpenManagerToo = 3;
    static constexpr int kClearFilters = 5;
    static constexpr int kClearFiltersToo = 6;
    // The dialog's notifications.
    static constexpr int kFolderSelected = 0;
    static constexpr int kClosed = 4;

    explicit TLibraryManagerLink(TLibraryManagerHost& host) : host_(host) {}

    // The library manager at the folder (empty: without one); returns when it has closed. While
    // it shows, a second call only restores the cursor.
    void EditStartDirs(const QString& Folder);
    // The dialog's notification: 0 shows the folder, 4 starts the file manager again. A failure
    // is logged as "Exception in OnFolderManagerEvent"; the screen is repainted after each.
    void OnFolderManagerEvent(const QString& folder, int code);
    // A link of the empty browser by its value; unknown values only repaint.
    void EmptyBrowserAction(int value);

private:
    TLibraryManagerHost& host_;
};
