#pragma once

#include "drawing/bitmap32.h"

#include <memory>

// Size operations of the 32-bit bitmap: aspect fitting into a box, resizing into a box and the
// average colour of a rectangle or of a cross through it.

// Fits SrcW x SrcH into BoxW x BoxH keeping the aspect ratio, zooming at most MaxZoom (0 means
// 1.0), centred by OffsetX/OffsetY. Unless the fitted size already covers the box, a side that
// falls short of the box by at most Tolerance of it is stretched to the box (width first); the
// offsets stay those of the fitted size. Nothing is written when SrcW or SrcH is below 1.
void FitSize(int SrcW, int SrcH, int BoxW, int BoxH, double Tolerance, double MaxZoom, int& Width,
             int& Height, int& OffsetX, int& OffsetY);

// FitSize with the bitmap's width and height.
void FitBitmap(const TBitmap32& Bitmap, int BoxW, int BoxH, double Tolerance, double MaxZoom, int& Width,
               int& Height, int& OffsetX, int& OffsetY);

// The bitmap without Margin on each side, resized into the box (a box side of 0 is the
// picture's own) with StretchFilter, which is left set on Bitmap. Resized when the bitmap is
// smaller than the box both ways, or when both its sides exceed the box height (both compared
// with the height: that is the rule the callers were tuned to), aspect-fitted by FitSize; or,
// with a Tolerance, when a side short of the box by at most Tolerance lets it be stretched to
// the whole box. The answer is a new bitmap carrying Bitmap's picture information, or null
// when Bitmap itself is the answer (the caller keeps or frees its own bitmap).
std::unique_ptr<TBitmap32> ResizeToBox(TBitmap32& Bitmap, int BoxW, int BoxH, int Margin,
                                       TStretchFilter StretchFilter, double MaxZoom, double Tolerance);

// The average colour (alpha 255) of the middle column and the middle row of the rectangle,
// sides clamped to the bitmap. Opaque black for a bitmap under 3 x 3 pixels or a rectangle
// that yields no sample.
TColor32 AverageCrossColor(const TBitmap32& Bitmap, int Left, int Top, int Right, int Bottom);

// The mean colour (alpha 255) of every pixel of the rectangle Left..Right-1 x Top..Bottom-1,
// sides clamped to the bitmap. Opaque black for a bitmap under 3 x 3 pixels or an empty
// rectangle.
TColor32 AverageColor(const TBitmap32& Bitmap, int Left, int Top, int Right, int Bottom);
