#pragma once

// The hover highlight of the theater window: the clickable element under the cursor is drawn
// brightened into the off-screen picture, and the pixels it covered are kept so the highlight
// can be taken away again. Large areas (22,500 square pixels and more) are never highlighted,
// which keeps mouse moves cheap. An element whose highlight-enter handler answers true draws
// its own highlight (or none) and is only remembered here; one whose highlight-leave handler
// answers true puts its own pixels back on the screen.
//
// While a drag runs the highlight follows the drag target; while a menu is open it stays on the
// element the menu belongs to. The redraw erases it before painting the area below and updates
// it afterwards. Window thread only.

#include "platform/vcl/graphics.h"

#include <QImage>

#include <memory>

class TElem;
class TElems;
class TWindowPopup;

class THoverHighlightHost {
public:
    virtual ~THoverHighlightHost() = default;
    // The picture the highlight is drawn into: the full-screen picture's view bitmap while that
    // view shows, else the off-screen picture of the window. Never null.
    virtual QImage* HighlightTarget() = 0;
    virtual bool FullScreenPictureShown() const = 0;
    // Puts the saved main picture back into the off-screen picture before pixels are saved.
    virtual void RestoreSavedMainPicture() = 0;
    // Copies a rectangle of the highlight target onto the window.
    virtual void CopyToScreen(const vcl::TRect& rect) = 0;
};

class THoverHighlight {
public:
    // Elements larger than this many square pixels get no highlight.
    static constexpr int kMaxArea = 22500;
    static constexpr int kBrighten = 30;
    // A first colour byte above this darkens instead.
    static constexpr int kBrightLimit = 220;

    THoverHighlight(TElems& elems, const TWindowPopup& popup, THoverHighlightHost& host);
    ~THoverHighlight();

    // The element highlighted afterwards (owned here), or null. AllowAny also takes elements
    // marked as not highlighted and large ones; OnlyWhenMoved does nothing while the target
    // rectangle is unchanged; CopyNow puts a new highlight on the window at once.
    TElem* UpdateHoverHighlight(bool AllowAny, bool OnlyWhenMoved, bool CopyNow);
    // While something is dragged over the window: the topmost element at the client point whose
    // highlight kind shares a bit with Mask (what the drag holds) takes the highlight, drawn and
    // put on the window at once when it changed; large ones are remembered but not brightened.
    // The element highlighted (owned here), or null when none accepts the drag.
    TElem* UpdateDropHighlight(const vcl::TPoint& Point, unsigned Mask);
    // Takes the drawn highlight away (ToScreen: also from the window); Forget also forgets the
    // element. Answers the element still remembered, or null.
    TElem* EraseHoverHighlight(bool ToScreen, bool Forget);

    // The highlighted rectangle: empty, or (-1, -1, -1, -1) after the cursor left every element.
    vcl::TRect HoverRect;
    QImage HoverBackground;
    const TElem* HoverElem() const { return hovered_.get(); }

private:
    TElem* update(bool AllowAny, bool OnlyWhenMoved, bool CopyNow);
    TElem* show(const TElem* target, vcl::TRect rect, bool AllowAny, bool OnlyWhenMoved, bool CopyNow);
    void draw(bool CopyNow);
    void copyToScreen(const vcl::TRect& rect);

    TElems& elems_;
    const TWindowPopup& popup_;
    THoverHighlightHost& host_;
    std::unique_ptr<TElem> hovered_;  // a copy of the highlighted element
    bool ownHighlight_ = false;  // its highlight-enter handler draws its highlight
    vcl::TRect drawnRect_;  // where HoverBackground came from, empty while nothing is drawn
};

// Brightens every colour byte of the rectangle by `amount` (clamped to 0..255); alpha is kept.
void BrightenPixels(QImage& image, const vcl::TRect& rect, int amount);
// +30, or -30 when the first colour byte (blue) of the rectangle's bottom-left pixel is above
// 220, so a highlight on a light area still shows.
int HighlightAmount(const QImage& image, const vcl::TRect& rect);
