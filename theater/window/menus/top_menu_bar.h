#pragma once

// The theater's top menu bar inside the client area: in the maxi window a band with the four
// menu titles (Files, Options, View, Help), each a click region carrying its top-menu command;
// in the mini window the top text line with the options square, the show/hide triangle of the
// theater, the drag area that moves the frameless window and, in the mini-player process, the
// close cross. Geometry as pure functions; the window paints and registers the regions.
// Window thread.

#include "platform/vcl/canvas.h"
#include "platform/vcl/graphics.h"

#include <array>

class TElems;

namespace vcl {
class TCanvas;
}

struct TTopMenuTitle {
    vcl::TRect Rect;
    int Command = 0;  // the top-menu command of the title
    int HelpId = 0;  // the help text of its caption
};

// The four titles from the left margin at the band's top, each ItemWidth wide and a line + 2
// high: Files (command 3, help 220), Options (8, 212), View (20, 224), Help (10, 215).
std::array<TTopMenuTitle, 4> MaxiTopMenuTitles(int Left, int Top, int ItemWidth, int LineHeight);

// The mini window's top line, Width wide and LineHeight high.
struct TMiniTopBar {
    vcl::TRect Options;  // the first line-high square: the mini options menu (command 14)
    vcl::TRect OptionsMark;  // the 6 x 6 square drawn at (5, 5)
    vcl::TRect Triangle;  // x 24..32: shows or hides the theater
    bool TriangleUp = true;  // up (command 40) while the theater shows, else down (41)
    int TriangleCommand = 40;
    vcl::TRect Drag;  // from x 46 to the close cell: moves the window; a double click shows the theater
    vcl::TRect Close;  // the right-hand cell, in the mini-player process only (else empty)
};
TMiniTopBar MiniTopBarLayout(int Width, int LineHeight, bool TheaterVisible, bool MiniPlayerProcess);

// A close cross of two doubled diagonals, 8 pixels, centred in the cell: the first line in Light,
// its doubling in Dark.
void DrawCloseCross(vcl::TCanvas& Canvas, const vcl::TRect& Cell, vcl::TColor Light, vcl::TColor Dark);
// A small triangle in the cell, pointing up or down, filled in Color.
void DrawShowTriangle(vcl::TCanvas& Canvas, const vcl::TRect& Cell, bool Up, vcl::TColor Color);
