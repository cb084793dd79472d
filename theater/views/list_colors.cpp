/*
 * Fills rectangles with a lightened or darkened colour and computes such colours. Both fills go
 * through fillWith, which gives the canvas its old brush colour back but leaves the brush style
 * clear.
 */
#include "theater/views/list_colors.h"

#include "drawing/colors.h"
#include "platform/vcl/canvas.h"

namespace {

void fillWith(vcl::TCanvas& canvas, const vcl::TRect& rect, vcl::TColor color)
{
    const vcl::TColor brush = canvas.Brush.Color;
    canvas.Brush.Color = color;
    // Set each time, since a clear brush paints nothing and the previous fill left one behind.
    canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    canvas.FillRect(rect);
    canvas.Brush.Color = brush;
    canvas.Brush.Style = vcl::TBrushStyle::bsClear;
}

}  // namespace

void FillRectLightened(vcl::TCanvas& Canvas, const vcl::TRect& Rect, vcl::TColor Color, int Amount)
{
    fillWith(Canvas, Rect, LightenColor(Color, Amount, false));
}

void FillRectDarkened(vcl::TCanvas& Canvas, const vcl::TRect& Rect, vcl::TColor Color, int Amount)
{
    fillWith(Canvas, Rect, DarkenColor(Color, Amount, false));
}

vcl::TColor LightenColorBy(vcl::TColor Color, int Amount)
{
    return LightenColor(Color, Amount, false);
}
