#pragma once

#include "drawing/bitmap32.h"
#include "platform/vcl/graphics.h"

#include <QString>

#include <memory>

class TStream;

// New bitmaps made from existing ones: removing uniform borders, cutting margins, resizing with
// a stretch filter, stretching into an area of another bitmap with optional sharpening, and the
// rectangles pictures are drawn aspect-fitted in. Every new bitmap carries the source's picture
// information. sfDefault stands for draft. Failures are logged ("Exception in <name>:" and the
// message) and answered with what there is. The caller owns every bitmap answered. Any thread,
// on bitmaps it owns.

// The border test: with Tolerance 0 the pixel equals Color in all 32 bits; otherwise the channel
// sums differ by less than 3 x Tolerance.
bool IsBorderPixel(TColor32 Pixel, TColor32 Color, int Tolerance);

// The rectangle to keep: the border runs along the middle row and column, each pair dropped
// when together above MaxFraction of the side or, with Symmetric, too unequal.
void FindCropRect(const TBitmap32& Bitmap, TColor32 Color, int Tolerance, vcl::TRect& Rect,
                  double MaxFraction, bool Symmetric);

// The cropped picture, or null when nothing is cropped (the rectangle is the whole picture or
// keeps more than width - 6 or height - 6).
std::unique_ptr<TBitmap32> AutoCropBitmap(TBitmap32& Bitmap, TColor32 Color, int Tolerance,
                                          double MaxFraction, bool Symmetric);

// Decodes the picture in Stream and, when a crop applies, replaces the stream's content with the
// cropped picture encoded as "image/" + Format; true then. Streams under 512 bytes are not
// decoded.
bool AutoCrop(TStream& Stream, const QString& Format, TColor32 Color, double MaxFraction, bool Symmetric,
              int Tolerance);

// (width - 2 MarginX) x (height - 2 MarginY) of the source without its margins.
std::unique_ptr<TBitmap32> CreateCropped(const TBitmap32& Source, int MarginX, int MarginY);

// Exactly Width x Height, the whole source stretched with Filter (left set on the source).
std::unique_ptr<TBitmap32> CreateResized(TBitmap32& Source, int Width, int Height, TStretchFilter Filter);

// Width wide and Width high when Square, else in proportion (rounded); rendered from the
// source's decoded picture when it has one, else stretched from its pixels with Filter (the
// source's own filter restored). An empty bitmap for a source with a zero side.
std::unique_ptr<TBitmap32> CreateResized2(TBitmap32& Source, int Width, bool Square, TStretchFilter Filter);

// Stretches Source (without Margin on each side) into (X, Y, Width, Height) of Target; with a
// Sharpen other than 1 and a Target above 40 x 40, through a scratch bitmap sharpened with
// strength (Sharpen - 1) / 5. Target receives Source's picture information.
TBitmap32& StretchImageInto(TBitmap32& Source, TBitmap32& Target, int X, int Y, int Width, int Height,
                            int Margin, TStretchFilter Filter, double Sharpen);

// The 32-bit bitmap's sharpen filter: each inner pixel moves away from the mean of its 3 x 3
// neighbourhood by Strength; edge pixels are copied. Acts only for 0 < Strength < 1 and pictures
// of at least 3 x 3 (Dst then equals Src otherwise).
void SharpenBitmap(TBitmap32& Dst, const TBitmap32& Src, double Strength);

// The rectangle, centred in Area, in which a Width x Height picture is drawn aspect-fitted
// with at most Zoom and the fill Tolerance of FitSize.
void FitRectToArea(int Width, int Height, const vcl::TRect& Area, vcl::TRect& Rect, double Zoom,
                   double Tolerance);

// The aspect-fitted rectangle of the bitmap inside Dest, clipped to Dest; empty without a bitmap.
void FitBitmapRect(const TBitmap32* Bitmap, const vcl::TRect& Dest, vcl::TRect& Rect, double Zoom);
