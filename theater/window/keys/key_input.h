#pragma once

// The theater window's own keys: what a key does once the user's shortcuts and the keys its
// menus show have left it (the album browser's page, arrow, Home and End keys with their auto
// scroll, Enter, Esc and the function keys), and typing to jump to an album (type-ahead). The
// window's content holds no control that could take the focus, so the form's key events come
// here. The type-ahead's pause between two characters is measured on the program clock
// (GetTimeMs, the replaceable clock). Window thread only.

#include <QChar>
#include <QString>

#include <cstdint>

class TAlbum;
class TAlbumListIterator;

// What the keys reach of the window.
class TKeyInputHost {
public:
    virtual ~TKeyInputHost() = default;

    // The automatic full-screen picture starts its wait again.
    virtual void ResetAutoFullImageTimer() = 0;
    // The user's in-window shortcuts; true when one took the key.
    virtual bool ExecuteHotkey(int hotKey) = 0;
    // The window's menus: runs the shown, enabled item whose shortcut the key (a virtual-key code
    // with the shift state's bits) is; true when there was one.
    virtual bool RunMenuShortcut(int key, unsigned shift) = 0;
    // The album search box has the keys (the text field has the focus); Ctrl+A selects its text.
    virtual bool SearchBoxHasKeys() = 0;
    virtual void SelectSearchBoxText() = 0;
    // The screen cursor: the arrow while a modifier is held; back to the default cursor, the
    // element registry re-running its mouse-move handling at the cursor so hover states follow.
    virtual void SetArrowCursor() = 0;
    virtual void RestoreCursor() = 0;
    // The maxi display shows the theater (not the mini player).
    virtual bool TheaterMode() = 0;
    virtual bool FullscreenPicOpen() = 0;
    virtual void ToggleFullscreenPic() = 0;
    virtual void ExitFullscreenPic() = 0;

    // The album browser: albums it shows at once, albums the filters leave and its position
    // among them (as the preview bands count them).
    virtual int VisibleAlbums() = 0;
    virtual int FilteredAlbums() = 0;
    virtual int BrowserPosition() = 0;
    // Scrolls by that many albums within durationMs.
    virtual void ScrollBrowserIn(int albums, int durationMs) = 0;
    // Scrolls by that many albums at the first-step speed of the page keys or the arrow keys.
    virtual void ScrollBrowserByKeys(int albums, bool pageKeys) = 0;
    virtual bool HasSelectedAlbum() = 0;
    virtual void MoveSelectionBy(int step) = 0;
    // tmImagesAutoScroll: running; started with the scroll amount, the selection's step and the
    // interval; stopped.
    virtual bool AutoScrollRunning() = 0;
    virtual void StartAutoScroll(int albums, int selectionStep, int intervalMs) = 0;
    virtual void StopAutoScroll() = 0;

    // Quick help (F1 switches it on or shows its other page), the album search, the library
    // manager (F4), the studio (F8) and the options (F10).
    virtual bool QuickHelpOn() = 0;
    virtual void LeaveQuickHelp() = 0;
    virtual void QuickHelpKey() = 0;
    virtual bool IsSearchActive() = 0;
    virtual void EndSearch() = 0;
    virtual void EditStartDirs() = 0;
    virtual void ShowStudio() = 0;
    virtual void ShowOptions() = 0;

    // Type-ahead: the search box shows the typed text (no search runs); the browser's iterator
    // (null: none), the shown list's order (by album title, the default order), the
    // cbIgnoreArtistThe option; the browser moved to the album found and repainted.
    virtual void ShowTypedText(const QString& text) = 0;
    virtual TAlbumListIterator* BrowserIterator() = 0;
    virtual bool OrderedByTitle() = 0;
    virtual bool DefaultOrderShown() = 0;
    virtual bool IgnoreArtistThe() = 0;
    virtual void MoveBrowserTo(TAlbum* album) = 0;
};

class TKeyInput {
public:
    // The auto scroll's interval once a browser key is pressed; Home and End scroll in this time.
    static constexpr int kKeyAutoScrollMs = 60;
    static constexpr int kHomeEndMs = 330;

    explicit TKeyInput(TKeyInputHost& host) : host_(host) {}

    // spKeybNextSearchGap: the longest pause in milliseconds between two characters of one
    // type-ahead text (300 to 3000); negative: every character starts a new text.
    int NextSearchGap = 1000;

    // The form's key events (virtual-key codes; Shift is the shift state's bits). A key down
    // answers true when a shortcut or a menu item took it. While the search box has the keys,
    // the keys that type (and Ctrl+A) are the box's: no shortcut or browser key sees them.
    bool FormKeyDown(int Key, unsigned Shift);
    void FormKeyUp(int Key, unsigned Shift);
    void FormKeyPress(QChar Key);

    bool IsTypeAheadContinued() const;
    const QString& TypeAheadText() const { return typeAheadText_; }
    int LastKeyDown() const { return lastKeyDown_; }

private:
    void browserKey(int key);
    TAlbum* findTypedAlbum(bool continued);

    TKeyInputHost& host_;
    int lastKeyDown_ = 0;
    QString typeAheadText_;
    std::int64_t typeAheadTime_ = 0;
    bool typed_ = false;
};

// The rating a click at x inside a rating element gives (symbols starWidth wide): -1 in the
// first symbol, 0 in the second, one more for each symbol beyond, at most 3 (five stars).
int RatingOfClick(int x, int starWidth);
