/*
 * Paints a navigation bar and registers elements for those of its buttons that can act.
 * DrawListNavigator works from the outside inwards: the small arrow blocks fix the x limits
 * between which the large arrows are then laid out, and the back button comes last, over the left
 * end. An active scroll button gets two elements on one area, a click and a hover repeat, which
 * share the callback and Item but carry different values.
 */
#include "theater/views/list_navigator.h"

#include "drawing/colors.h"
#include "drawing/elems.h"
#include "drawing/shapes.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/cursors.h"
#include "theater/views/list_metrics.h"
#include "theater/views/view_elems.h"

#include <algorithm>

namespace {

constexpr int kArrowUp = 2;
constexpr int kArrowDown = 3;

// A click element and a hover-repeat element over the same button.
void addScrollButton(const vcl::TRect& area, std::intptr_t item, const TElemEvent& onScroll, int clickValue,
                     int repeatValue)
{
    gElemManager->AddClickElem(area, nullptr, QString(), 0, onScroll, item, clickValue);
    gElemManager->AddRepeatElem(area, QString(), 0, list_navigator::kRepeatDelay,
                                list_navigator::kRepeatInterval, onScroll, item, repeatValue);
}

}  // namespace

// Without page buttons a side is half the width. With them it is a third of the width less 20, but
// at least half the width less 30: a width of 200 gives max(70, 60) = 70, and a width of 100 gives
// max(20, 26) = 26.
int ListNavigatorSide(int Width, bool PageButtons)
{
    const int side = PageButtons ? (Width - 20) / 3 : Width / 2;
    return std::max(Width / 2 - 30, side);
}

void DrawListNavigator(std::intptr_t Item, vcl::TCanvas& Canvas, const vcl::TRect& Rect, bool FillBackground,
                       int Position, int MaxPosition, TElemEvent OnScroll, TElemEvent OnBack,
                       vcl::TColor Color, bool ArrowButtons, bool PageButtons)
{
    const int w = Rect.Width();
    const int h = Rect.Height();
    const int mid = Rect.Top + h / 2 - 4;
    const int centre = Rect.Left + w / 2;
    const int side = ListNavigatorSide(w, PageButtons);

    Canvas.Brush.Color = Color;
    Canvas.Pen.Color = Color;
    if (FillBackground)
        Canvas.FillRect(Rect);

    // When MaxPosition is 0 and Position is 0, both directions are off.
    const bool upOff = Position <= 0;
    const bool downOff = Position >= MaxPosition;
    const bool scrolls = bool(OnScroll);

    // These start one pixel outside Rect because the large arrows run from x1 + 1 to x2 - 1:
    // without the small arrow blocks they reach exactly to its edges.
    int x1 = Rect.Left - 1;
    int x2 = Rect.Right + 1;
    if (ArrowButtons) {
        const vcl::TColor upColor = LightenColor(Color, upOff ? 10 : 40, false);
        // For a 200-pixel bar starting at 0 with page buttons, side is 70, so this block ends at
        // 35 + 12 = 47 and the down block starts at 200 - 35 - 12 = 153. Without page buttons the
        // two blocks split the bar at its centre.
        x1 = PageButtons ? Rect.Left + side / 2 + 12 : centre;
        DrawArrowInRect(Canvas, vcl::Rect(Rect.Left, mid - 1, x1, mid + 2), kArrowUp, upColor, upColor, 6, 3);
        DrawArrowInRect(Canvas, vcl::Rect(Rect.Left, mid + 4, x1, mid + 7), kArrowUp, upColor, upColor, 6, 3);
        if (!upOff && scrolls)
            addScrollButton(vcl::Rect(Rect.Left, Rect.Top, x1, Rect.Bottom - 1), Item, OnScroll,
                            list_navigator::kPageUp, list_navigator::kPageUpRepeat);

        const vcl::TColor downColor = LightenColor(Color, downOff ? 10 : 40, false);
        x2 = PageButtons ? Rect.Left + w - side / 2 - 12 : centre + 1;
        const int areaBottom = PageButtons ? Rect.Bottom - 1 : Rect.Bottom;
        DrawArrowInRect(Canvas, vcl::Rect(x2, mid, Rect.Right, mid + 5), kArrowDown, downColor, downColor, 6,
                        3);
        DrawArrowInRect(Canvas, vcl::Rect(x2, mid + 5, Rect.Right, mid + 10), kArrowDown, downColor,
                        downColor, 6, 3);
        if (!downOff && scrolls)
            addScrollButton(vcl::Rect(x2, Rect.Top, Rect.Right, areaBottom), Item, OnScroll,
                            list_navigator::kPageDown, list_navigator::kPageDownRepeat);
    }

    if (PageButtons) {
        // In the same 200-pixel bar the large up arrow gets 48 to 99 and the down arrow 100 to
        // 152, so their elements overlap neither each other nor the small blocks.
        const vcl::TRect upArea = vcl::Rect(x1 + 1, Rect.Top, centre - 1, Rect.Bottom - 1);
        const vcl::TColor upColor = LightenColor(Color, upOff ? 25 : 50, false);
        DrawArrowInRect(Canvas, upArea, kArrowUp, upColor, upColor, 10, 8);
        if (!upOff && scrolls)
            addScrollButton(upArea, Item, OnScroll, list_navigator::kRowUp, list_navigator::kRowUpRepeat);

        const vcl::TRect downArea = vcl::Rect(centre, Rect.Top, x2 - 1, Rect.Bottom);
        const vcl::TColor downColor = LightenColor(Color, downOff ? 25 : 50, false);
        DrawArrowInRect(Canvas, downArea, kArrowDown, downColor, downColor, 10, 8);
        if (!downOff && scrolls)
            addScrollButton(downArea, Item, OnScroll, list_navigator::kRowDown,
                            list_navigator::kRowDownRepeat);
    }

    if (ArrowButtons && OnBack) {
        const int x = Rect.Left + gSpacing;
        const int y = Rect.Top + h / 2;
        const vcl::TColor backColor = LightenColor(Color, 30, false);
        Canvas.Brush.Color = backColor;
        Canvas.Pen.Color = backColor;
        DrawLine(Canvas, x, y, backColor, x + 9, y);
        DrawLine(Canvas, x + 5, y - 3, backColor, x + 8, y);
        DrawLine(Canvas, x + 5, y + 3, backColor, x + 8, y);
        Canvas.Ellipse(vcl::Rect(x + 10, y - 1, x + 14, y + 3));
        // Lies over the left end of the page-up area and is registered after it. Item is not
        // passed on: this element carries 0 in both places.
        gElemManager->AddClickElem(vcl::Rect(Rect.Left, Rect.Top, Rect.Left + 24, Rect.Bottom), nullptr,
                                   QString(), list_navigator::kBackHelpId, OnBack, 0, 0, vcl::crArrow,
                                   ViewCursorControl());
    }
}
