/*
 * Draws ratings as stars and previews another rating while the mouse is over them. Draw paints an
 * item's stars, remembers canvas, star width and rectangle, and registers hover elements whose
 * events come back to MouseEnter, MouseMove and MouseLeave. These go through the virtual Paint,
 * which shows either the rating under the mouse or the stored one and copies the result to the
 * window. Draw must therefore have run before Paint can do anything, and its canvas must outlive
 * the mouse events.
 */
#include "theater/views/rating_symbols.h"

#include "drawing/colors.h"
#include "drawing/elems.h"
#include "drawing/skin_manager.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/surface.h"
#include "theater/views/list_metrics.h"
#include "theater/views/theater_view_services.h"
#include "theater/views/view_elems.h"

namespace {

// Element values from -2 to 5 are ratings themselves; anything else is an item's pointer.
bool holdsItem(std::intptr_t value)
{
    return value < -2 || value > 5;
}

}  // namespace

double StarOpacity(int Kind)
{
    // Kind -1 gives 0, which DrawStar skips; kind 0 gives a faint 0.2 and kind 4 the full 1.0.
    return 0.2 + 0.2 * Kind;
}

void DrawStar(vcl::TCanvas& Canvas, const vcl::TRect& Rect, int Kind, vcl::TColor BackColor,
              vcl::TColor Color)
{
    const double opacity = StarOpacity(Kind);
    if (!gSkinManager || !gSkinManager->Star || opacity <= 0.0)
        return;
    gSkinManager->DrawSkinGraphicCentered(Canvas, *gSkinManager->Star, opacity, Color, BackColor,
                                          Rect.Width(), Rect.Height(), Rect);
}

void DrawRatingStars(vcl::TCanvas& Canvas, int X, int Top, int Bottom, int Rating, bool StarsOnly, int W,
                     vcl::TColor BackColor, vcl::TColor StarColor, vcl::TRect& Rect)
{
    const int starTop = Top + (Bottom - Top) / 2 - W / 2;
    const int starBottom = starTop + W;
    const int left = X - gRatingWidth + (StarsOnly ? 2 : 0);

    // The brush colour is put back after the dots, so the caller's later fills do not depend on
    // what SetPixel does to it.
    const vcl::TColor brush = Canvas.Brush.Color;
    const vcl::TColor dot = DarkenColor(BackColor, 30, false);
    for (int i = 0; i < 5; ++i)
        Canvas.SetPixel(left + W / 2 + i * W, Top + W / 2, dot);
    Canvas.Brush.Color = brush;

    if (Rating != -2) {
        // With StarsOnly, ratings from -1 up become one star or more: -1 gives n = 1, and 3 gives
        // n = 5, drawn with kinds 0 to 4 and so from faint to full. Without it, one star stands
        // for the rating: 2 is a star of kind 2, centred in a box two stars wide.
        const int n = StarsOnly ? Rating + 2 : Rating;
        if (n == -1) {
            DrawStar(Canvas, vcl::Rect(left, starTop, left + W, starBottom), -1, BackColor, StarColor);
        } else if (n == 0) {
            DrawStar(Canvas, vcl::Rect(left + W, starTop, left + 2 * W, starBottom), 0, BackColor, StarColor);
        } else if (StarsOnly) {
            for (int i = 0; i < n; ++i)
                DrawStar(Canvas, vcl::Rect(left + i * W, starTop, left + (i + 1) * W - 1, starBottom), i,
                         BackColor, StarColor);
        } else {
            DrawStar(Canvas, vcl::Rect(left + 2 * W, starTop, left + 2 * W + n * W, starBottom), n, BackColor,
                     StarColor);
        }
    }
    // Covers all five places whatever the rating, so the mouse can also reach stars that are not
    // filled.
    Rect = vcl::Rect(left, starTop - 1, left + 5 * W, starBottom + 1);
}

TRatingSymbol::TRatingSymbol(TTheaterViewServices& services)
    : WindowCanvas(&services.Surface().Canvas()), services_(services)
{}

vcl::TColor TRatingSymbol::starColor() const
{
    return services_.ColorScheme().clrRating.Color;
}

void TRatingSymbol::Draw(TModelItem* Item, vcl::TCanvas& Canvas, int X, int Top, int Bottom, int Rating,
                         bool StarsOnly, int starWidth, vcl::TColor backColor, vcl::TRect& Rect)
{
    DrawCanvas = &Canvas;
    StarWidth = starWidth;
    BackColor = backColor;
    DrawRatingStars(Canvas, X, Top, Bottom, Rating, StarsOnly, StarWidth, BackColor, starColor(), StarsRect);
    Rect = StarsRect;
    if (!gElemManager)
        return;

    TElem* hover = gElemManager->AddHoverElem(
        StarsRect, QString(), 0, TElemEvent::Of<&TRatingSymbol::MouseMove>(this), 0, ElemValueOf(Item));
    hover->SetHoverEvents(TElemEvent::Of<&TRatingSymbol::MouseEnter>(this),
                          TElemEvent::Of<&TRatingSymbol::MouseLeave>(this));
    hover->SetPopupMenu(services_.mnRating(), Item, 0);
    if (vcl::TControl* control = ViewCursorControl()) {
        TElem* cursor = gElemManager->AddHoverElem(
            StarsRect, QString(), 0, TElemEvent::Of<&ApplyElemCursor>(), vcl::crArrow, ElemValueOf(control));
        cursor->Cursor = vcl::crArrow;
    }
}

int TRatingSymbol::GetShownRating(int Rating, const TModelItem* Item) const
{
    // While an item is tracked, a redraw gets the previewed rating for it; other items keep their
    // own.
    return Tracking && TrackedItem == ElemValueOf(Item) ? PreviewRating : Rating;
}

void TRatingSymbol::Paint(TElem* Elem, int X, int Y, bool Stored)
{
    (void)Y;
    if (!DrawCanvas)
        return;
    // What the handler needs of the element is copied first: the repaint that may follow must
    // not find us reading it.
    const vcl::TRect rect = Elem->Rect;
    const std::intptr_t value = Elem->Value;

    BackColor = DrawCanvas->Pixel(rect.Left - 1, rect.Top + 2);
    DrawCanvas->Brush.Color = BackColor;
    DrawCanvas->FillRect(rect);

    int rating = static_cast<int>(value);
    if (!Stored) {
        // With stars 16 wide, X 40 gives 40 / 16 - 1 = 1, which is drawn as three stars, up to the
        // one under the mouse.
        rating = X / StarWidth - 1;
        PreviewRating = rating;
    } else if (holdsItem(value)) {
        auto* item = ElemObject<TModelItem>(value);
        if (auto* album = dynamic_cast<TAlbum*>(item))
            rating = album->Rating;
        else if (auto* song = dynamic_cast<TSong*>(item))
            rating = song->Rating;
        else
            return;
    }
    vcl::TRect drawn;
    // DrawRatingStars takes a right edge and, with StarsOnly, starts at X - gRatingWidth + 2. The
    // -2 here cancels that shift, so the stars land on rect.Left again when gRatingWidth is five
    // star widths.
    DrawRatingStars(*DrawCanvas, rect.Left + 5 * StarWidth - 2, rect.Top, rect.Bottom, rating, true,
                    StarWidth, BackColor, starColor(), drawn);
    copyToWindow(rect);
}

void TRatingSymbol::copyToWindow(const vcl::TRect& Rect)
{
    WindowCanvas->CopyRect(Rect, *DrawCanvas, Rect);
    services_.Surface().Present(Rect);
}

void TRatingSymbol::MouseEnter(TElem* Elem, int X, int Y)
{
    TrackedItem = Elem->Value;
    if (DrawCanvas)
        BackColor = DrawCanvas->Pixel(StarsRect.Left - 1, StarsRect.Top);
    // Must be set before Paint, because an override may trigger a redraw that already asks for the
    // preview.
    Tracking = true;
    Paint(Elem, X, Y, false);
}

void TRatingSymbol::MouseMove(TElem* Elem, int X, int Y)
{
    if (!gElemManager || gElemManager->AppActive)
        Paint(Elem, X, Y, false);
}

void TRatingSymbol::MouseLeave(TElem* Elem, int X, int Y)
{
    // Cleared first, so a redraw during Paint shows the stored rating; OnLeft follows once that is
    // done.
    Tracking = false;
    Paint(Elem, X, Y, true);
    if (OnLeft)
        OnLeft();
}
