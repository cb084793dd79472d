#pragma once

// Where the quick-help overlay puts its bubbles: which entries the current page shows, the
// bubble's place by its placement code relative to the element it explains, and the tip of its
// pointer at that element. Pure functions; the overlay's painting uses them.

#include <QPoint>
#include <QRect>
#include <QSize>

// Placement codes 0 to 9 (horizontal, vertical): 0 left above, 1 centred above, 2 right above,
// 3 right centred, 4 right below, 5 left centred, 6 left below, 7 centred below, 8 centred
// centred, 9 centred at the element's top. Left puts the bubble's right edge 12 pixels left of
// the element, right its left edge 12 pixels right of it; above puts its bottom 8 pixels above,
// below its top 8 pixels below. Other codes count as 8.
inline constexpr int kQuickHelpSideGap = 12;
inline constexpr int kQuickHelpVerticalGap = 8;

// The bubble of Size for the element, moved by Offset and clamped into the client area (left and
// top at least 0, right and bottom at most the client's size).
QRect QuickHelpBubbleRect(int Placement, const QRect& Element, QSize Size, QPoint Offset, QSize Client);
// The pointer's tip: the element's left edge, right edge or horizontal centre, and its top,
// bottom or vertical centre, as the placement puts the bubble.
QPoint QuickHelpPointerTip(int Placement, const QRect& Element);
// The first page (the overview) shows the basic entries, the second (the details) all others.
bool QuickHelpEntryShown(int HelpId, bool SecondPage);
