#pragma once

// TFiltersAdapter: the theater window's answers to the album filters (TTheaterFiltersHost) and
// to "Delete from disk" (TDeleteFilesHost), and the album search box's state until the box is a
// control of the window's own. It touches only what its constructor is given: the form (the
// similar-artists load's owner), the engine (the playing artist), the file manager (the start
// folders, the scan's cancel), the browser, its iterator and the navigation history; the shown
// list, the browser's current album, the full repaint and the charts are the upkeep's and the
// background timers' answers. Window thread only.

#include "theater/window/base/part.h"
#include "theater/window/filters/filters.h"
#include "theater/window/menus/delete_files.h"

class TAlbumBrowser;
class TAlbumListIterator;
class TAlbumListUpkeepHost;
class TAudioManager;
class TBackgroundTimersHost;
class TFileManager;
class TTheaterWindow;
class TWindowNavigation;

class TFiltersAdapter final : public TTheaterFiltersHost, public TDeleteFilesHost {
public:
    TFiltersAdapter(TTheaterWindow& window, TAlbumListUpkeepHost& upkeepHost,
                    TBackgroundTimersHost& timersHost, TWindowPart<TAudioManager> audio,
                    TWindowPart<TFileManager> fileManager, TWindowPart<TAlbumBrowser> browser,
                    TWindowPart<TAlbumListIterator> albumIterator, TWindowPart<TWindowNavigation> navigation);

    // TTheaterFiltersHost.
    TAlbumList& ShownAlbums() override;
    const TAlbumList& LibraryAlbums() override;
    TAlbum* BrowserCurrentAlbum() override;
    void LocateBrowserAlbum(TAlbum* album) override;
    void BrowserFirstValidAlbum() override;
    void BrowserSkipToValidAlbum() override;
    void SetBrowserSearchMarker(int marker) override;
    void RecordHistoryChange() override;
    void RecordHistorySortChange() override;
    void StepHistoryBack() override;
    void RedrawScreen() override;
    void ShowHelpMessage(int helpId) override;
    void SetWaitCursor(bool on) override;
    bool CtrlHeld() override;
    bool LoadSimilarArtists(const QString& artist) override;
    QString PlayingArtist() override;
    void BuildChartAlbums() override;
    int ChartPosition(const TAlbum* album) override;
    void SetSearchBoxActive(bool active, const QString& text) override;
    QString SearchBoxText() override { return searchBoxText_; }
    bool SearchBoxEnabled() override { return searchBoxEnabled_; }
    QStringList StartFolders() override;
    void CancelFolderScan() override;

    // TDeleteFilesHost.
    bool AskYesNo(const QString& text, const QString& caption) override;
    void ShowMessage(const QString& text, const QString& caption) override;

    // The typed type-ahead text shown in the box, no search begun; a selection goes with the
    // text it covered.
    void ShowSearchBoxText(const QString& text)
    {
        searchBoxText_ = text;
        searchBoxSelected_ = false;
    }
    // Ctrl+A: the whole text is selected (nothing when the box is empty), so that the next
    // character typed replaces it and Backspace clears it.
    void SelectSearchBoxText() { searchBoxSelected_ = !searchBoxText_.isEmpty(); }
    bool SearchBoxTextSelected() override { return searchBoxSelected_; }
    // The box takes the typed characters: enabled by a click on it or a search, until the search
    // ends or the box is hidden (a resize).
    bool SearchBoxHasKeys() const { return searchBoxHasKeys_; }
    // The window's resize hides the box.
    void HideAlbumSearch();
    // The full-screen picture view covers the box: hidden and disabled while it shows, its
    // enabled state remembered and given back when the view closes. The box keeps its text.
    void HideSearchBoxForView();
    void RestoreSearchBoxAfterView();
    bool SearchBoxVisible() override { return searchBoxVisible_; }

private:
    TTheaterWindow& window_;
    TAlbumListUpkeepHost& upkeepHost_;
    TBackgroundTimersHost& timersHost_;
    TWindowPart<TAudioManager> audio_;
    TWindowPart<TFileManager> fileManager_;
    TWindowPart<TAlbumBrowser> browser_;
    TWindowPart<TAlbumListIterator> albumIterator_;
    TWindowPart<TWindowNavigation> navigation_;
    // The album search box's text and state, until the box itself is on the window.
    QString searchBoxText_;
    bool searchBoxEnabled_ = false;
    bool searchBoxHasKeys_ = false;
    bool searchBoxSelected_ = false;
    bool searchBoxVisible_ = true;
    bool searchBoxWasEnabled_ = false;
};
