#pragma once

// What the album browser reads of the theater window besides the views' common seam: the shown
// album list and its current album, the option check boxes and badge options, the album filters,
// the library's scan state and the navigation history. The answers here are those of a window
// without any of it; the window and the test hosts override what they have. Window thread only.

#include "drawing/elem.h"
#include "platform/vcl/graphics.h"
#include "theater/views/nav_history.h"

#include <QString>

class TAlbum;
class TAlbumListIterator;

namespace vcl {
class TTimer;
}

class TAlbumBrowserWindow {
public:
    virtual ~TAlbumBrowserWindow() = default;

    // The iterator over the shown (filtered, sorted) album list standing on the first album of
    // the row; null while there is no list.
    virtual TAlbumListIterator* GetCurrentAlbumIterator() { return nullptr; }
    // The index of the last album the row painted.
    // The theater window keeps the default: nothing of it reads the last painted index.
    virtual void SetLastVisibleIndex(int Index) { (void)Index; }  // theater: nothing reads it
    // The index of the shown list's comparator in the window's sort table; -1 for none.
    virtual int GetSortIndex() { return -1; }
    // An option check box of the window ("cbABScrollingShowPageButtons", ...) or one of its
    // badge settings ("SymbolNewVisible", ...).
    virtual bool IsOptionOn(const QString& Name)
    {
        (void)Name;
        return false;
    }
    // The window's hover delay in ms (its spin box eXInfoDelay).
    virtual int GetHoverDelay() { return 800; }
    // The popularity and forgotten filters of the badges.
    virtual bool IsPopular(TAlbum* Album)
    {
        (void)Album;
        return false;
    }
    virtual bool IsForgotten(TAlbum* Album)
    {
        (void)Album;
        return false;
    }
    // The album is in the album list of the playlist panel.
    virtual bool IsInPlaylist(TAlbum* Album)
    {
        (void)Album;
        return false;
    }
    // Any album filter hides albums.
    virtual bool AnyAlbumFilterOn() { return false; }
    // The program has finished starting.
    virtual bool IsStarted() { return true; }
    // The library's scan and its music folders.
    virtual bool IsScanning() { return false; }
    virtual int GetStartDirectoryCount() { return 0; }
    // The window's navigation history; null: none, and the three calls below do nothing.
    virtual TNavHistory* GetNavHistory() { return nullptr; }
    // The navigation history: its live caption, the album the row starts with, and its update
    // timer.
    virtual QString GetHistoryCaption()
    {
        return GetNavHistory() ? GetNavHistory()->GetLiveCaption() : QString();
    }
    virtual void SetFocusedAlbumOnce(const QString& Title)
    {
        if (TNavHistory* history = GetNavHistory())
            history->SetFocusedAlbumOnce(Title);
    }
    virtual void RestartUpdateTimer()
    {
        if (TNavHistory* history = GetNavHistory())
            history->RestartUpdateTimer();
    }
    // The album's songs go to the playlist panel (added to the current playlist when that has
    // entries).
    virtual void AddAlbumToPlaylist(TAlbum* Album) { (void)Album; }
    // The window's mouse-down on an album element: a drag past the threshold, else select or
    // preview the album.
    virtual void AlbumElemMouseDown(TElem* Elem, int X, int Y)
    {
        (void)Elem;
        (void)X;
        (void)Y;
    }
    // A click on an album row under a cover: the window starts dragging the album when the mouse
    // moves past the drag threshold; true when it did.
    virtual bool DragAlbum(TElem* Elem, TAlbum* Album, int X, int Y)
    {
        (void)Elem;
        (void)Album;
        (void)X;
        (void)Y;
        return false;
    }
    // The album is previewed on the preview deck from its song at SongIndex (-1: the album's
    // own start).
    virtual void PreviewAlbum(TElem* Elem, TAlbum* Album, int SongIndex)
    {
        (void)Elem;
        (void)Album;
        (void)SongIndex;
    }
    // The album's songs, unfiltered, join the playlist the playlist panel shows (none: nothing).
    virtual void AddAlbumToCustomPlaylist(TAlbum* Album) { (void)Album; }
    // The artist panel's handlers for the song lists under covers: the wheel over the playing
    // song's row seeks, a song's playlist button adds or removes it. Unset without the panel.
    virtual TElemWheelEvent GetSeekWheelHandler() { return TElemWheelEvent(); }
    virtual TElemEvent GetSongPlaylistButtonHandler() { return TElemEvent(); }
    // The step time of the page keys and page buttons (ms).
    virtual int GetPageScrollTime() { return 330; }
    // The window's hover timer (tmAlbumInfo; the browser sets its handler); null: none.
    virtual vcl::TTimer* tmAlbumInfo() { return nullptr; }
    // One of the window's popup menus is open.
    virtual bool IsPopupMenuOpen() { return false; }
    // The amount its keyboard auto-repeat timer repeats (tmImagesAutoScroll's Tag).
    // The theater window keeps the default: its keyboard auto scroll sets the amount as it starts.
    virtual void SetAutoScrollAmount(int Amount) { (void)Amount; }  // theater: set as the scroll starts
    // The saved hover-highlight background is dropped when it lies in Rect (the slide moved it).
    // The theater window keeps the default: a slide erases the highlight before it paints, so no
    // background under it is left to drop.
    virtual void DropHoverHighlightIn(const vcl::TRect& Rect) { (void)Rect; }  // theater: none saved
    // The album index bar is redrawn for the new position and shown.
    virtual void RedrawAlbumIndexBar() {}
    // The window is shown and not minimized.
    virtual bool IsWindowShown() { return true; }
    // Queues the album on the window's thumbnail preload worker; the window calls
    // TAlbumBrowser::ThumbnailPreloaded when it has been decoded.
    virtual void QueueThumbnailPreload(TAlbum* Album) { (void)Album; }
    // The handlers of the empty browser's links and of the wheel over the browser.
    virtual TElemEvent GetMessageLinkHandler() { return TElemEvent(); }
    virtual TElemWheelEvent GetBrowserWheelHandler() { return TElemWheelEvent(); }
};
