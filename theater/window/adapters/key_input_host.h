#pragma once

// The theater window's answers to its own keys (keys/key_input.h): the shortcuts, the main picture's
// full-screen view, the album browser's scrolling and selection, the quick help, the search and
// type-ahead. It touches only what its constructor is handed: the window's own commands, the
// views' seam, the mouse's, the popup's and the browser mouse's hosts for what they already
// answer, the search box's state (the filters adapter holds it until the box is a control of its
// own), and the parts listed below. Window thread only.

#include "theater/window/base/part.h"
#include "theater/window/keys/key_input.h"

class TAlbumBrowser;
class TBrowserMouse;
class TBrowserMouseHost;
class TCompilation;
class TFiltersAdapter;
class TMainPicturePainter;
class TQuickHelpOverlay;
class TTheaterFilters;
class TTheaterMenus;
class TTheaterMouseHost;
class TTheaterViewServices;
class TTheaterWindow;
class TWindowKeys;
class TWindowPopupHost;

class TKeyInputWindowHost final : public TKeyInputHost {
public:
    TKeyInputWindowHost(TTheaterWindow& window, TTheaterViewServices& views, TTheaterMouseHost& mouseHost,
                        TWindowPopupHost& popupHost, TBrowserMouseHost& browserMouseHost,
                        TFiltersAdapter& searchBox, TWindowPart<TAlbumBrowser> browser,
                        TWindowPart<TAlbumListIterator> albumIterator, TWindowPart<TCompilation> shownAlbums,
                        TWindowPart<TTheaterFilters> filters, TWindowPart<TBrowserMouse> browserMouse,
                        TWindowPart<TWindowKeys> keys, TWindowPart<TMainPicturePainter> mainPainter,
                        TWindowPart<TQuickHelpOverlay> quickHelp, TWindowPart<TTheaterMenus> menus);

    void ResetAutoFullImageTimer() override;
    bool ExecuteHotkey(int hotKey) override;
    // The items of the top menus (Files, Options, View, Help).
    bool RunMenuShortcut(int key, unsigned shift) override;
    bool SearchBoxHasKeys() override;
    void SelectSearchBoxText() override;
    void SetArrowCursor() override;
    void RestoreCursor() override;
    bool TheaterMode() override;
    bool FullscreenPicOpen() override;
    void ToggleFullscreenPic() override;
    void ExitFullscreenPic() override;

    // The browser's albums as the filters leave them.
    int VisibleAlbums() override;
    int FilteredAlbums() override;
    int BrowserPosition() override;
    void ScrollBrowserIn(int albums, int durationMs) override;
    // The page keys step at their first-step speed, the arrows at their speed.
    void ScrollBrowserByKeys(int albums, bool pageKeys) override;
    bool HasSelectedAlbum() override;
    void MoveSelectionBy(int step) override;
    bool AutoScrollRunning() override;
    void StartAutoScroll(int albums, int selectionStep, int intervalMs) override;
    void StopAutoScroll() override;

    bool QuickHelpOn() override;
    void LeaveQuickHelp() override;
    void QuickHelpKey() override;
    bool IsSearchActive() override;
    void EndSearch() override;
    void EditStartDirs() override;
    void ShowStudio() override;
    void ShowOptions() override;

    void ShowTypedText(const QString& text) override;
    TAlbumListIterator* BrowserIterator() override;
    bool OrderedByTitle() override;
    bool DefaultOrderShown() override;
    bool IgnoreArtistThe() override;
    void MoveBrowserTo(TAlbum* album) override;

private:
    TTheaterWindow& window_;
    TTheaterViewServices& views_;
    TTheaterMouseHost& mouseHost_;
    TWindowPopupHost& popupHost_;
    TBrowserMouseHost& browserMouseHost_;
    TFiltersAdapter& searchBox_;
    TWindowPart<TAlbumBrowser> browser_;
    TWindowPart<TAlbumListIterator> albumIterator_;
    // The shown list, for its order.
    TWindowPart<TCompilation> shownAlbums_;
    TWindowPart<TTheaterFilters> filters_;
    TWindowPart<TBrowserMouse> browserMouse_;
    TWindowPart<TWindowKeys> keys_;
    TWindowPart<TMainPicturePainter> mainPainter_;
    TWindowPart<TQuickHelpOverlay> quickHelp_;
    TWindowPart<TTheaterMenus> menus_;
};
