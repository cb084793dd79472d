#pragma once

// The theater's handlers for the album browser's elements and its key repeat: a press on an
// album (drag, selection mark or preview), the wheel over the browser, the drag of the preview
// bands' visible-range box, the keyboard auto scroll while Left, Right, Page Up or Page Down is
// held, and the song-list rating hover's redraw. Window thread only.

#include "platform/vcl/component.h"
#include "platform/vcl/graphics.h"

#include <cstdint>

class TAlbum;
class TDragAndDrop;
class TElem;

namespace vcl {
class TTimer;
}

class TBrowserMouseHost {
public:
    virtual ~TBrowserMouseHost() = default;
    virtual bool Closing() const = 0;
    // A press on an album element: the drag of its songs starts once the mouse leaves the drag
    // rectangle (true when it did); the album joins or leaves the browser's selection; the
    // artist playlist shows the album with that song focused (-1: none).
    virtual bool StartAlbumDrag(TElem* elem, TAlbum* album, int x, int y) = 0;
    virtual void ToggleBrowserSelection(TAlbum* album) = 0;
    virtual void ShowAlbumInArtistPlaylist(TAlbum* album, int songIndex) = 0;
    virtual void RedrawScreen() = 0;

    // The browser: its rows, covers per row, the owed repaint, scrolling.
    virtual int BrowserRowsShown() const = 0;
    virtual int CoversPerRow() const = 0;
    virtual bool RedrawNeeded() const = 0;
    virtual void ResetLastAnimationEnd() = 0;
    virtual void ScrollBrowserBy(int albums) = 0;
    // Scrolls with that time per album step.
    virtual void ScrollBrowserStepped(int albums, int stepMs) = 0;
    // The preview bands' scale: pixels per album (none at 0).
    virtual double BandScale() const = 0;
    // The keys' scrolling: by `amount` at `speed` (the track bar's value).
    virtual void ScrollBrowserByKeys(int amount, int speed) = 0;
    virtual bool HasSelectedAlbum() const = 0;
    // The selection moves by step albums, the browser's position along when it leaves the row.
    virtual void MoveSelectionBy(int step) = 0;
    // tbBrowserSpeedForKeys (arrows) and tbBrowserSpeedPageKeys: value and range.
    struct TSpeed {
        int Value, Min, Max;
    };
    virtual TSpeed ArrowKeySpeed() const = 0;
    virtual TSpeed PageKeySpeed() const = 0;
    // A key's first step goes slower than its repeats: the value x 1.6 (arrows) or x 1.5 (page
    // keys), within the track bar's range.
    static int FirstStepSpeed(const TSpeed& speed, bool arrows);

    // A repaint of the song lists' area alone (gRedrawSongListsOnly); the browser keeps its pixels.
    virtual void RedrawSongListsOnly() = 0;
};

class TBrowserMouse : public vcl::TComponent {
public:
    static constexpr int kSelectionMarkParam = 2;
    static constexpr int kAutoScrollMs = 250;
    static constexpr int kRatingsNormalMs = 200;

    TBrowserMouse(vcl::TComponent* owner, TBrowserMouseHost& host);

    // The mouse-down handler of album elements (the album is the element's Value).
    void AlbumElemMouseDown(TElem* Elem, int X, int Y);
    void PreviewAlbum(TElem* Elem, TAlbum* Album, int SongIndex);
    // The wheel handler the browser registers over itself.
    void BrowserMouseWheel(TElem* Sender, bool Up, unsigned Shift, const vcl::TPoint& Point);

    // A press on the preview bands' visible-range box: until the drag ends, each album's width
    // the cursor moves sideways scrolls the browser by one album, with a 120 ms step.
    void PreviewBandMouseDown(TDragAndDrop& Drag, const vcl::TPoint& Cursor);
    static constexpr int kBandStepMs = 120;

    // The key handlers start the repeat: each tick moves a selection by SelectionStep or
    // scrolls by `amount`; the first tick goes faster.
    void StartAutoScroll(int amount, int selectionStep, int intervalMs);
    void tmImagesAutoScrollTimer();
    vcl::TTimer* tmImagesAutoScroll;
    int SelectionStep = 0;
    std::int64_t LastAutoScrollStep = 0;

    // The rating symbols start it when the mouse leaves them.
    void tmDrawRatingsNormalTimer();
    vcl::TTimer* tmDrawRatingsNormal;

private:
    void bandDragMove(const vcl::TPoint& point);

    TBrowserMouseHost& host_;
    bool firstStep_ = false;
    vcl::TPoint bandDragStart_;
    int bandMoves_ = 0;
};
