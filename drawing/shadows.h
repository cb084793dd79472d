#pragma once

#include "drawing/bitmap32.h"
#include "platform/vcl/bitmap.h"

#include <memory>

// Depth for flat surfaces: shadows beside panels and covers, darkened borders, tints toward a
// colour, brightened copies for hover feedback, a colour-keyed overlay and two recolourings of
// skin graphics. Window colours (0x00BBGGRR) where a window canvas is drawn on, 32-bit colours
// on 32-bit bitmaps. Main thread for window bitmaps; any thread for 32-bit bitmaps it owns.

// A shadow around Rect on the bitmap's canvas, fading from half-way to black into BackColor
// over Width pixels on the right and bottom, three pixels on the top and left; returns Bitmap.
vcl::TBitmap& DrawBoxShadow(vcl::TBitmap& Bitmap, const vcl::TRect& Rect, vcl::TColor BackColor, bool Bottom,
                            bool Right, bool Top, bool Left, int Width);
// Darkens the bands of Width pixels around Rect (and its corner squares), darkest beside it;
// pixels outside the bitmap are skipped.
void DrawSoftShadow32(TBitmap32& Bitmap, const vcl::TRect& Rect, int Width);
// Adds to every channel of the Width + 1 pixels along each edge an amount falling linearly from
// Amount at the edge to 0 at Width pixels in; corners get both bands; alpha kept.
void DarkenBorder32(TBitmap32& Bitmap, int Amount, int Width);
// Blends each row toward Color by a factor running from TopFactor to BottomFactor (at most 1);
// pixels become opaque. A bitmap one pixel high takes TopFactor.
void VerticalTint32(TBitmap32& Bitmap, TColor32 Color, double TopFactor, double BottomFactor);
// A copy with VerticalTint32 applied unless Color is kNoColor32 (colors.h); it carries the
// source's picture information. The caller owns it.
std::unique_ptr<TBitmap32> TintedCopy32(const TBitmap32& Bitmap, TColor32 Color, double BottomFactor,
                                        double TopFactor);
// In Rect, right and bottom edges included: each channel becomes r(((c - m) * Saturation + m) *
// Brightness) with m the channels' rounded mean, kept to 0..255; alpha unchanged.
void AdjustSaturationBrightness32(TBitmap32& Bitmap, const vcl::TRect& Rect, double Saturation,
                                  double Brightness);
// Brightens the columns Rect.Left .. Rect.Right (inclusive) of all rows by 30 per colour byte,
// or darkens them by 30 when the first byte of the bottom row at Rect.Left is above 220; alpha
// kept.
void BrightenBitmapArea(vcl::TBitmap& Bitmap, const vcl::TRect& Rect);
// Copies Rect of Source into Scratch (or a temporary bitmap), brightens it whole and draws it on
// Target at Rect's corner.
void HighlightCanvasArea(vcl::TCanvas& Target, const vcl::TCanvas& Source, const vcl::TRect& Rect,
                         vcl::TBitmap* Scratch);
// Rect of Base with Rect of Overlay blended over it: overlay pixels of KeyColor's colour are
// transparent, the others have alpha Alpha. Empty for bitmaps of different sizes.
std::unique_ptr<TBitmap32> ColorKeyOverlay(const TBitmap32& Base, const TBitmap32& Overlay,
                                           const vcl::TRect& Rect, int Alpha, TColor32 KeyColor);
// The bitmap alpha-blended over plain BackColor; the result is opaque.
void FlattenOnColor32(TBitmap32& Bitmap, TColor32 BackColor);
// Every pixel becomes Color scaled by the pixel's HSL lightness, keeping the pixel's alpha.
void TintByLightness32(TBitmap32& Bitmap, TColor32 Color);
