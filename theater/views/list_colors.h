#pragma once

// Fills and colours of the list painters.

#include "platform/vcl/graphics.h"

namespace vcl {
class TCanvas;
}

// Rect filled with Color lightened (darkened) by Amount; the brush colour comes back and text
// is then drawn with a clear background.
void FillRectLightened(vcl::TCanvas& Canvas, const vcl::TRect& Rect, vcl::TColor Color, int Amount);
void FillRectDarkened(vcl::TCanvas& Canvas, const vcl::TRect& Rect, vcl::TColor Color, int Amount);
// LightenColor without forcing.
vcl::TColor LightenColorBy(vcl::TColor Color, int Amount);
