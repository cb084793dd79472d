#pragma once

// Ratings as five star cells: DrawStar and DrawRatingStars paint them; TRatingSymbol paints the
// stars of a song or album, registers them, and while the mouse rests on them previews the
// rating under the mouse straight on the window (without a full redraw). Ratings are the model's
// values: -2 unrated, -1..3 one to five stars. Window thread only.

#include "drawing/elem.h"
#include "platform/vcl/graphics.h"

#include <functional>

class TModelItem;
class TTheaterViewServices;

namespace vcl {
class TCanvas;
}

// The opacity of a star of Kind: 0.2 + 0.2 x Kind (4 opaque, 0 faint, -1 invisible).
double StarOpacity(int Kind);
// The skin's star centred in Rect, tinted with Color over BackColor, at StarOpacity(Kind);
// nothing without a skin manager or for an invisible kind.
void DrawStar(vcl::TCanvas& Canvas, const vcl::TRect& Rect, int Kind, vcl::TColor BackColor,
              vcl::TColor Color);

// The five star cells of W pixels ending at X (starting 2 pixels later with StarsOnly), centred
// between Top and Bottom: a faint dot per cell, then the stars of Rating in StarColor over
// BackColor (StarsOnly: Rating + 2 stars growing from faint to opaque; otherwise one star of
// kind Rating stretched from the third cell). Rect receives the cells' rectangle, a pixel
// taller at each end.
void DrawRatingStars(vcl::TCanvas& Canvas, int X, int Top, int Bottom, int Rating, bool StarsOnly, int W,
                     vcl::TColor BackColor, vcl::TColor StarColor, vcl::TRect& Rect);

class TRatingSymbol {
public:
    // The window (its surface is where previews go, its rating menu the stars' menu).
    explicit TRatingSymbol(TTheaterViewServices& services);
    virtual ~TRatingSymbol() = default;
    TRatingSymbol(const TRatingSymbol&) = delete;
    TRatingSymbol& operator=(const TRatingSymbol&) = delete;

    // Paints the stars of Item (a song or album) and registers a hover element over them (Value
    // Item, the rating menu) and an arrow-cursor element. Rect receives StarsRect.
    void Draw(TModelItem* Item, vcl::TCanvas& Canvas, int X, int Top, int Bottom, int Rating, bool StarsOnly,
              int StarWidth, vcl::TColor BackColor, vcl::TRect& Rect);
    // The preview rating while Item is tracked, else Rating.
    int GetShownRating(int Rating, const TModelItem* Item) const;

    // Repaints the element's stars on DrawCanvas and copies them onto the window at once: the
    // rating under X (preview) or the stored one (Value an item, or a rating itself).
    virtual void Paint(TElem* Elem, int X, int Y, bool Stored);
    // The hover handlers of the stars' element.
    virtual void MouseEnter(TElem* Elem, int X, int Y);
    virtual void MouseMove(TElem* Elem, int X, int Y);
    virtual void MouseLeave(TElem* Elem, int X, int Y);

    vcl::TColor BackColor = vcl::clBlack;
    int StarWidth = 10;
    bool Tracking = false;
    std::intptr_t TrackedItem = 0;  // the hovered element's Value
    vcl::TRect StarsRect;
    vcl::TCanvas* WindowCanvas;
    vcl::TCanvas* DrawCanvas = nullptr;
    int PreviewRating = -2;
    // Called when the mouse has left the stars and they show the stored rating again.
    std::function<void()> OnLeft;

protected:
    // The stars' colour of the window's scheme.
    vcl::TColor starColor() const;
    // Puts Rect of the drawing canvas on the window.
    void copyToWindow(const vcl::TRect& Rect);
    TTheaterViewServices& services_;
};
