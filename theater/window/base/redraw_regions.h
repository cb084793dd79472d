#pragma once

// Which repaints of the theater window are quick and which part of the window a repaint
// copies to the screen: the redraw rectangle of each one-shot redraw kind and the five pieces
// of the final copy, which leave the main picture box to its own painter. Pure functions over
// the layout (base/screen_layout.h).

#include "platform/vcl/graphics.h"
#include "theater/window/base/screen_layout.h"

#include <QSize>

#include <array>
#include <cstdint>

// Redraw reason bits that always ask for a complete repaint.
inline constexpr std::uint16_t kRedrawLayoutChanged = 0x0040;
inline constexpr std::uint16_t kRedrawOverlayChanged = 0x0080;
inline constexpr std::uint16_t kRedrawResized = 0x2000;

// A request with reasons, none of which asks for a complete repaint, made while no complete
// repaint is owed and not already quick, repaints only the play bar, the playing row and the
// main picture.
bool IsQuickRepaint(std::uint16_t flags, bool redrawNeeded, bool quickOnly);

// The one-shot redraw kinds (at most one is set for a repaint).
enum class TRedrawKind { Complete, BrowserOnly, SongListsOnly, ListsAreaOnly, UpToPlayBar };

struct TShownLists {
    bool Artist = true, Custom = true;
};

// The rectangle a repaint of that kind copies.
vcl::TRect RedrawRect(TRedrawKind kind, const TTheaterLayout& layout, QSize client, TShownLists lists);

// The five pieces around the main picture box, each cut to `redraw` (empty when outside it):
// left of the box, the full width below the box's region, right of the box, the band under
// the box and the strip above it. The region ends 4 bars below the box.
std::array<vcl::TRect, 5> FinalCopyPieces(const TTheaterLayout& layout, QSize client,
                                          const vcl::TRect& redraw);
