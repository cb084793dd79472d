/*
 * Draws a rating filter's lowest rating as stars and lets the resting mouse try out another one.
 * Entering the stars starts a timer; once the mouse has rested, the tick calls the base class's
 * MouseEnter, which turns Tracking on and paints through the Paint override here. Paint puts the
 * rating under the mouse into the filter for the length of OnChange and then takes it back.
 * PreviewMin carries that rating to DrawFilter, which borrows the filter in the same way. Leaving
 * stops the timer and reports the stored filter again.
 */
#include "theater/views/rating_filter_symbol.h"

#include "drawing/elems.h"
#include "library/filters/rating_filter.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/clock/clock.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/timer.h"
#include "theater/views/list_metrics.h"
#include "theater/views/view_elems.h"

#include <algorithm>

namespace {

// The timer's Tag while the preview runs.
constexpr int kPreviewRuns = 1;
constexpr int kTimerInterval = 50;

}  // namespace

TRatingFilterSymbol::TRatingFilterSymbol(TTheaterViewServices& services, TFilterRating* filter,
                                         TElemEvent onClick, TFilterChangeEvent onChange)
    : TRatingSymbol(services), Filter(filter), HoverTimer(std::make_unique<vcl::TTimer>(nullptr)),
      OnClick(std::move(onClick)), OnChange(std::move(onChange))
{
    HoverTimer->SetEnabled(false);
    HoverTimer->SetInterval(kTimerInterval);
    HoverTimer->SetOnTimer([this](vcl::TComponent*) { HoverTimerTick(); });
}

TRatingFilterSymbol::~TRatingFilterSymbol() = default;

void TRatingFilterSymbol::DrawFilter(vcl::TCanvas& Canvas, int X, int Top, vcl::TColor Color,
                                     vcl::TColor backColor, vcl::TRect& Rect)
{
    DrawCanvas = &Canvas;
    BackColor = backColor;
    Rect = vcl::TRect();
    if (!Filter || Filter->ScaleMax < Filter->ScaleMin)
        return;
    const int w = gRatingStarSize;
    StarWidth = w;
    // The filter is borrowed for the drawing: the stored rating must be back before the method
    // returns, or a preview would become the setting.
    const int kept = Filter->MinRating;
    if (Tracking)
        Filter->MinRating = PreviewMin;

    const int scale = Filter->ScaleMax - Filter->ScaleMin + 1;
    for (int i = 0; i < 5; ++i)
        DrawStar(Canvas, vcl::Bounds(X + i * w, Top, w, w), 0, BackColor, Color);
    // Counts the stars from the scale's lowest rating up to MinRating. With a scale from -1 to 3
    // and MinRating 1 this is 5 + 1 - 3 = 3 stars.
    const int filled = std::clamp(scale + Filter->MinRating - Filter->ScaleMax, 0, 5);
    // Through StarOpacity the kinds 0, 2 and 4 give 0.2, 0.6 and 1.0, so a disabled filter looks
    // as faint as the unfilled stars.
    const int kind = !Filter->Enabled ? 0 : Filter->IncludeUnrated ? 2 : 4;
    for (int i = 0; i < filled; ++i)
        DrawStar(Canvas, vcl::Bounds(X + i * w, Top, w, w), kind, BackColor, Color);
    Filter->MinRating = kept;

    Rect = vcl::Bounds(X - 2, Top - 2, 5 * w + 4, w + 4);
    StarsRect = Rect;
    if (!gElemManager)
        return;
    TElem* hover = gElemManager->AddHoverElem(Rect, QString(), 0,
                                              TElemEvent::Of<&TRatingSymbol::MouseMove>(this), 0, 0);
    hover->SetHoverEvents(TElemEvent::Of<&TRatingSymbol::MouseEnter>(this),
                          TElemEvent::Of<&TRatingSymbol::MouseLeave>(this));
    if (vcl::TControl* control = ViewCursorControl()) {
        TElem* cursor = gElemManager->AddHoverElem(Rect, QString(), 0, TElemEvent::Of<&ApplyElemCursor>(),
                                                   vcl::crArrow, ElemValueOf(control));
        cursor->Cursor = vcl::crArrow;
    }
    if (TElem* click = gElemManager->AddClickElem(Rect, nullptr, QString(), kClickHelpId, OnClick, w, 2))
        click->NoHighlight = true;
}

void TRatingFilterSymbol::keepHover(const TElem* elem, int x, int y)
{
    if (!HoverElem)
        HoverElem = std::make_unique<TElem>();
    // A copy is kept because the timer ticks after the mouse handler has returned, when the
    // element passed in may be gone.
    HoverElem->Assign(*elem);
    HoverPoint = vcl::TPoint(x, y);
}

void TRatingFilterSymbol::MouseEnter(TElem* Elem, int X, int Y)
{
    HoverTimer->Tag = 0;
    HoverTimer->SetEnabled(true);
    keepHover(Elem, X, Y);
    LastMoveTick = vcl::ClockMs();
}

void TRatingFilterSymbol::MouseMove(TElem* Elem, int X, int Y)
{
    keepHover(Elem, X, Y);
    if (HoverTimer->Tag == kPreviewRuns)
        TRatingSymbol::MouseMove(HoverElem.get(), X, Y);
    else
        LastMoveTick = vcl::ClockMs();
}

void TRatingFilterSymbol::HoverTimerTick()
{
    // With the last move at 1000 ms, ticks at 1040 and 1090 do nothing and the one at 1140 starts
    // the preview.
    if (HoverTimer->Tag == kPreviewRuns || vcl::ClockMs() - LastMoveTick < kRestMs || !HoverElem)
        return;
    HoverTimer->Tag = kPreviewRuns;
    HoverTimer->SetEnabled(false);
    TRatingSymbol::MouseEnter(HoverElem.get(), HoverPoint.x(), HoverPoint.y());
}

void TRatingFilterSymbol::MouseLeave(TElem* Elem, int X, int Y)
{
    HoverTimer->SetEnabled(false);
    HoverTimer->Tag = 0;
    TRatingSymbol::MouseLeave(Elem, X, Y);
}

void TRatingFilterSymbol::Paint(TElem* Elem, int X, int Y, bool Stored)
{
    (void)Y;
    if (!Filter)
        return;
    const vcl::TRect rect = Elem->Rect;
    if (DrawCanvas) {
        BackColor = DrawCanvas->Pixel(rect.Left - 1, rect.Top + 2);
        DrawCanvas->Brush.Color = BackColor;
        DrawCanvas->FillRect(vcl::Rect(rect.Left, rect.Top + 1, rect.Right - 1, rect.Bottom - 1));
    }
    const int kept = Filter->MinRating;
    if (!Stored) {
        // With stars 16 wide, X 40 gives 40 / 16 - 1 = 1. A negative X counts as 0 and so as the
        // first star.
        Filter->SetMinRating(std::max(0, X) / StarWidth - 1);
        PreviewMin = Filter->MinRating;
        // Moves within one star leave both values alike and do not call OnChange. The handler must
        // read the filter during the call, since the stored rating returns right after it.
        if (OnChange && (Filter->MinRating != LastMin || Filter->IncludeUnrated != LastIncludeUnrated))
            OnChange(Filter);
    } else if (OnChange) {
        OnChange(Filter);
    }
    LastMin = Filter->MinRating;
    LastIncludeUnrated = Filter->IncludeUnrated;
    Filter->MinRating = kept;
}
