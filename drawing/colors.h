#pragma once

#include "drawing/bitmap32.h"
#include "drawing/color32.h"
#include "platform/vcl/canvas.h"

#include <QString>

// Colour arithmetic on window colours (0x00BBGGRR, red in the lowest byte), as every
// owner-drawn surface uses it. r(v) below is v + 0.5 truncated toward zero (RoundColor). No
// state; any thread.

constexpr int RoundColor(double value)
{
    return int(value + 0.5);
}

// The no-colour marker of the text outputs: keep the font colour.
constexpr vcl::TColor kKeepFontColor = 0x02FFFFFF;
// The no-colour marker of the 32-bit bitmap functions.
constexpr TColor32 kNoColor32 = 0x11000000;

// A window colour as an opaque 32-bit colour, and back (alpha dropped).
constexpr TColor32 Color32FromWindow(vcl::TColor color)
{
    return Color32(vcl::GetRValue(color), vcl::GetGValue(color), vcl::GetBValue(color));
}
constexpr vcl::TColor WindowFromColor32(TColor32 color)
{
    return vcl::RGB(RedComponent(color), GreenComponent(color), BlueComponent(color));
}

void ColorToBytes(vcl::TColor Color, int& R, int& G, int& B);
// R + G * 256 + B * 65536, each kept to 8 bits.
vcl::TColor MakeColor(int R, int G, int B);
// Per channel (a + r((b - a) * Fraction)) and 255.
vcl::TColor MixColors(vcl::TColor A, vcl::TColor B, double Fraction);
// Per channel min(255, a + min(255, r((b - a) * Fraction))): 0 gives A, 1 gives B.
vcl::TColor BlendColors(vcl::TColor A, vcl::TColor B, double Fraction);
// BlendColors of two 32-bit colours read as window colours; the answer is a window colour.
vcl::TColor BlendColors32(TColor32 A, TColor32 B, double Fraction);
// Every channel + Amount when Force or the colour is not too light for it (r + g + b + 3 Amount
// below 765); otherwise every channel - Amount: a light colour asked to lighten gets darker.
vcl::TColor LightenColor(vcl::TColor Color, int Amount, bool Force);
// Every channel - Amount when Force or r + g + b - 3 Amount is above 0; otherwise + Amount.
vcl::TColor DarkenColor(vcl::TColor Color, int Amount, bool Force);
vcl::TColor DarkenColorForced(vcl::TColor Color, int Amount);
// Moves every channel toward the mean by Factor (1 gives grey, 0 the colour itself).
vcl::TColor DesaturateColor(vcl::TColor Color, double Factor);
// r((r + g + b) / 3).
int ColorBrightness(vcl::TColor Color);
// An opaque grey that stands out from the rectangle's average colour: Amount darker when that
// is light (brightness 180 or more), Amount lighter otherwise.
TColor32 ContrastGrayFor(const TBitmap32& Bitmap, const vcl::TRect& Rect, int Amount);
// The contrast of two colours, 1 to 21: the relative luminance of their sRGB channels as
// accessibility guidelines measure it, (lighter + 0.05) / (darker + 0.05).
double ContrastRatio(vcl::TColor A, vcl::TColor B);
// The least contrast of text that reads (4.5 : 1).
inline constexpr double kReadableContrast = 4.5;
// Preferred when it reads on Background (kReadableContrast), else black or white, whichever
// contrasts more.
vcl::TColor ReadableColorOn(vcl::TColor Preferred, vcl::TColor Background);
// The average colour of the canvas over the rectangle (cut to the canvas), from every second
// pixel of every second line; Fallback when nothing of it lies on the canvas.
vcl::TColor AverageCanvasColor(const vcl::TCanvas& Canvas, const vcl::TRect& Rect, vcl::TColor Fallback);
// Lightens every pixel of the rectangle (LightenColor by 30, not forced), pixel by pixel.
void LightenCanvasRect(vcl::TCanvas& Canvas, const vcl::TRect& Rect);
// h = ((h xor c) shl 4) or c over the UTF-8 bytes of the text, 32 bits; complemented when Invert.
quint32 TextHashCode(const QString& Text, bool Invert);
