#pragma once

#include "drawing/bitmap32.h"
#include "platform/vcl/canvas.h"

// Gradients, frames, lines and arrows on a window canvas (pen lines leave out their end point)
// and gradients on a 32-bit bitmap (lines include both ends). Colours are window colours; each
// function restores the canvas colours it changes unless said otherwise. Main thread, or the
// thread that owns the picture.

// By columns: column Left in C1, column Right in C2, the columns between in BlendColors(C1, C2,
// (x - Left) / (Right - Left)), each filled (FillRect) from Top down to Bottom - 1, as a pen
// line would be; by rows the same with rows, Left to Right - 1. Columns go first when both are
// asked. Nothing for a width below 1; only C1 for a width of 1. The pen is not used.
void DrawGradientRect(vcl::TCanvas& Canvas, const vcl::TRect& Rect, vcl::TColor C1, bool ByRows,
                      bool ByColumns, vcl::TColor C2);
// The same on a 32-bit bitmap (opaque colours), every line including its end point, so the
// column Right and the row Bottom are painted in C2. Clipped to the bitmap.
void DrawGradientRect32(TBitmap32& Bitmap, const vcl::TRect& Rect, vcl::TColor C1, bool ByRows,
                        bool ByColumns, vcl::TColor C2);
// An outline of pen width Width around the rectangle grown by Width (shrunk for a negative
// Width): through its outer pixels when Outer, one pixel further in otherwise.
void DrawRectFrame(vcl::TCanvas& Canvas, const vcl::TRect& Rect, vcl::TColor Color, bool Outer, int Width);
// Sets the pen colour (left set) and draws the line.
void DrawLine(vcl::TCanvas& Canvas, int X1, int Y1, vcl::TColor Color, int X2, int Y2);
// A filled triangle; vcl::clNone keeps the canvas's pen or brush colour.
void DrawTriangle(vcl::TCanvas& Canvas, const vcl::TPoint& P1, const vcl::TPoint& P2, const vcl::TPoint& P3,
                  vcl::TColor PenColor, vcl::TColor BrushColor);
// A triangle pointing right (0), left (1), up (2) or down (3) around (X, Y); Size is its base,
// Length the reach of the up and down arrows. Other directions draw nothing.
void DrawArrow(vcl::TCanvas& Canvas, int X, int Y, int Direction, vcl::TColor PenColor,
               vcl::TColor BrushColor, int Size, int Length);
// DrawArrow at the rectangle's centre ((width + 1) div 2, (height + 1) div 2 in).
void DrawArrowInRect(vcl::TCanvas& Canvas, const vcl::TRect& Rect, int Direction, vcl::TColor PenColor,
                     vcl::TColor BrushColor, int Size, int Length);
