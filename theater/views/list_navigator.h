#pragma once

// The one-row navigation bar at the end of a list that holds more rows than fit: small double
// arrows at both ends (a page up or down), two large arrows in the middle (a row), and a back
// button. The list's owner gets every click and hover repeat through OnScroll and switches on
// the element's Value:
//   1 / 2   a row up / down (hover repeat of the large arrows)
//   5 / 6   a row up / down (click on the large arrows)
//   7 / 8   a page up / down (click on the small arrows)
//   9 / 10  a page up / down (hover repeat of the small arrows)
// Window thread only; elements go to gElemManager (which must exist).

#include "drawing/elem.h"
#include "platform/vcl/graphics.h"

#include <cstdint>

namespace vcl {
class TCanvas;
}

namespace list_navigator {
constexpr int kRowUpRepeat = 1;
constexpr int kRowDownRepeat = 2;
constexpr int kRowUp = 5;
constexpr int kRowDown = 6;
constexpr int kPageUp = 7;
constexpr int kPageDown = 8;
constexpr int kPageUpRepeat = 9;
constexpr int kPageDownRepeat = 10;
// Hover repeats: the first after 200 ms, then every 100 ms.
constexpr int kRepeatDelay = 200;
constexpr int kRepeatInterval = 100;
constexpr int kBackHelpId = 519;
}  // namespace list_navigator

// Paints the bar into Rect (filled with Color first when FillBackground) and registers its
// buttons: Item goes into the scroll elements' Param. Up buttons are off at Position <= 0, down
// buttons at Position >= MaxPosition: drawn dimmed, without element. Without OnScroll nothing
// scrolls; the back button exists only with ArrowButtons and OnBack.
void DrawListNavigator(std::intptr_t Item, vcl::TCanvas& Canvas, const vcl::TRect& Rect, bool FillBackground,
                       int Position, int MaxPosition, TElemEvent OnScroll, TElemEvent OnBack,
                       vcl::TColor Color, bool ArrowButtons, bool PageButtons);

// The width of each side block of a bar W pixels wide.
int ListNavigatorSide(int Width, bool PageButtons);
