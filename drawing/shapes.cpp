/*
 * Draws simple shapes by reducing them to a few primitives. Both gradient functions let
 * gradientLines choose position and colour and hand it a callback that fills one line, on a canvas
 * through fillLine or on a 32-bit bitmap through fillLine32. Arrows are worked out as three points
 * and end in DrawTriangle. A CanvasColorsKeeper on the stack puts the canvas's colours back when
 * the gradient, frame and triangle functions return; DrawLine has none, so its callers must
 * restore the pen themselves.
 */
#include "drawing/shapes.h"

#include "drawing/colors.h"

namespace {

// Restores the pen and brush colours (and pen width and brush style) on every way out.
class CanvasColorsKeeper {
public:
    // Holds a reference to the canvas, which must therefore outlive the keeper.
    explicit CanvasColorsKeeper(vcl::TCanvas& canvas)
        : canvas_(canvas), pen_(canvas.Pen.Color), brush_(canvas.Brush.Color), width_(canvas.Pen.Width),
          brushStyle_(canvas.Brush.Style)
    {}
    ~CanvasColorsKeeper()
    {
        canvas_.Pen.Color = pen_;
        canvas_.Brush.Color = brush_;
        canvas_.Pen.Width = width_;
        canvas_.Brush.Style = brushStyle_;
    }
    // A copy would restore the same settings a second time when it is destroyed, so copying is
    // ruled out.
    CanvasColorsKeeper(const CanvasColorsKeeper&) = delete;
    CanvasColorsKeeper& operator=(const CanvasColorsKeeper&) = delete;

private:
    vcl::TCanvas& canvas_;
    vcl::TColor pen_;
    vcl::TColor brush_;
    int width_;
    vcl::TBrushStyle brushStyle_;
};

// One line of a gradient as a filled rectangle: the same pixels as a pen line of width 1 that
// leaves out its end point, at a fraction of the cost of plotting the line point by point.
void fillLine(vcl::TCanvas& canvas, const vcl::TRect& line, vcl::TColor color)
{
    canvas.Brush.Color = color;
    canvas.FillRect(line);
}

// The gradient's lines along one axis: `line(position, colour)` for first .. last.
template <typename Line>
void gradientLines(int first, int last, vcl::TColor c1, vcl::TColor c2, Line line)
{
    const int span = last - first;
    if (span < 1) {
        return;
    }
    line(first, c1);
    if (span < 2) {
        return;
    }
    line(last, c2);
    for (int p = first + 1; p < last; ++p) {
        line(p, BlendColors(c1, c2, double(p - first) / span));
    }
}

void fillLine32(TBitmap32& bitmap, int x1, int y1, int x2, int y2, TColor32 color)
{
    // Both end points are included, and the limits are cut to the bitmap first, so coordinates
    // outside it cost no loop turns.
    for (int y = std::max(y1, 0); y <= std::min(y2, bitmap.Height() - 1); ++y) {
        for (int x = std::max(x1, 0); x <= std::min(x2, bitmap.Width() - 1); ++x) {
            bitmap.SetPixel(x, y, color);
        }
    }
}

}  // namespace

void DrawGradientRect(vcl::TCanvas& Canvas, const vcl::TRect& Rect, vcl::TColor C1, bool ByRows,
                      bool ByColumns, vcl::TColor C2)
{
    const CanvasColorsKeeper keeper(Canvas);
    // FillRect paints with the brush, so a pattern left by the caller must not show through; the
    // keeper brings the old style back.
    Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    if (ByColumns) {
        gradientLines(Rect.Left, Rect.Right, C1, C2, [&](int x, vcl::TColor c) {
            fillLine(Canvas, vcl::Rect(x, Rect.Top, x + 1, Rect.Bottom), c);
        });
    }
    // The rows go over the columns just drawn. Each row stops at Right - 1, so of the column pass
    // only column Right stays visible.
    if (ByRows) {
        gradientLines(Rect.Top, Rect.Bottom, C1, C2, [&](int y, vcl::TColor c) {
            fillLine(Canvas, vcl::Rect(Rect.Left, y, Rect.Right, y + 1), c);
        });
    }
}

void DrawGradientRect32(TBitmap32& Bitmap, const vcl::TRect& Rect, vcl::TColor C1, bool ByRows,
                        bool ByColumns, vcl::TColor C2)
{
    if (Bitmap.Image().isNull()) {
        return;
    }
    if (ByColumns) {
        gradientLines(Rect.Left, Rect.Right, C1, C2, [&](int x, vcl::TColor c) {
            fillLine32(Bitmap, x, Rect.Top, x, Rect.Bottom, Color32FromWindow(c));
        });
    }
    if (ByRows) {
        gradientLines(Rect.Top, Rect.Bottom, C1, C2, [&](int y, vcl::TColor c) {
            fillLine32(Bitmap, Rect.Left, y, Rect.Right, y, Color32FromWindow(c));
        });
    }
}

void DrawRectFrame(vcl::TCanvas& Canvas, const vcl::TRect& Rect, vcl::TColor Color, bool Outer, int Width)
{
    const CanvasColorsKeeper keeper(Canvas);
    Canvas.Pen.Width = Width;
    Canvas.Pen.Color = Color;
    // For a rectangle from 10 to 20 and a Width of 1, the grown box runs from 9 to 21. The outer
    // path then follows pixels 9 and 20, just around the interior 10..19, and the inner path
    // follows 10 and 19.
    const int l = Rect.Left - Width;
    const int t = Rect.Top - Width;
    const int rt = Rect.Right + Width;
    const int b = Rect.Bottom + Width;
    if (Outer) {
        Canvas.MoveTo(l, t);
        Canvas.LineTo(rt - 1, t);
        Canvas.LineTo(rt - 1, b - 1);
        Canvas.LineTo(l, b - 1);
        // Each line leaves out its end point, which the next one paints as its start; this last
        // leg closes the outline at the pixel the first began with.
        Canvas.LineTo(l, t);
    } else {
        Canvas.MoveTo(l + 1, t + 1);
        Canvas.LineTo(rt - 2, t + 1);
        Canvas.LineTo(rt - 2, b - 2);
        Canvas.LineTo(l + 1, b - 2);
        Canvas.LineTo(l + 1, t);
    }
}

void DrawLine(vcl::TCanvas& Canvas, int X1, int Y1, vcl::TColor Color, int X2, int Y2)
{
    Canvas.Pen.Color = Color;
    Canvas.MoveTo(X1, Y1);
    Canvas.LineTo(X2, Y2);
}

void DrawTriangle(vcl::TCanvas& Canvas, const vcl::TPoint& P1, const vcl::TPoint& P2, const vcl::TPoint& P3,
                  vcl::TColor PenColor, vcl::TColor BrushColor)
{
    const CanvasColorsKeeper keeper(Canvas);
    if (PenColor != vcl::clNone) {
        Canvas.Pen.Color = PenColor;
    }
    if (BrushColor != vcl::clNone) {
        Canvas.Brush.Color = BrushColor;
    }
    Canvas.Polygon({P1, P2, P3});
}

void DrawArrow(vcl::TCanvas& Canvas, int X, int Y, int Direction, vcl::TColor PenColor,
               vcl::TColor BrushColor, int Size, int Length)
{
    // Integer division makes an odd Size behave like the even one below it: 9 and 8 both give 4.
    const int h = Size / 2;
    using vcl::TPoint;
    switch (Direction) {
    case 0:
        // The right and left arrows take their reach from Size as well, and Length has no effect
        // on them.
        DrawTriangle(Canvas, TPoint(X - h, Y - h), TPoint(X + h, Y), TPoint(X - h, Y + h), PenColor,
                     BrushColor);
        break;
    case 1:
        DrawTriangle(Canvas, TPoint(X - h, Y), TPoint(X + h, Y - h), TPoint(X + h, Y + h), PenColor,
                     BrushColor);
        break;
    case 2:
        // At (20, 20) with Size 8 and Length 5, the base runs from (16, 23) to (24, 23) and the
        // tip is at (20, 18). The down arrow has its base at y 16 and its tip at y 21.
        DrawTriangle(Canvas, TPoint(X - h, Y + h - 1), TPoint(X, Y + h - 1 - Length),
                     TPoint(X + h, Y + h - 1), PenColor, BrushColor);
        break;
    case 3:
        DrawTriangle(Canvas, TPoint(X - h, Y - h), TPoint(X + h, Y - h), TPoint(X, Y - h + Length), PenColor,
                     BrushColor);
        break;
    default:
        break;
    }
}

void DrawArrowInRect(vcl::TCanvas& Canvas, const vcl::TRect& Rect, int Direction, vcl::TColor PenColor,
                     vcl::TColor BrushColor, int Size, int Length)
{
    // Adding 1 before halving rounds an odd extent up: from 10 to 15 the centre is 10 + 6 / 2 =
    // 13.
    DrawArrow(Canvas, Rect.Left + (Rect.Right - Rect.Left + 1) / 2,
              Rect.Top + (Rect.Bottom - Rect.Top + 1) / 2, Direction, PenColor, BrushColor, Size, Length);
}
