/*
 * Computes on window colours channel by channel: the mixing, lightening, darkening and
 * desaturating functions apply an integer formula to each byte through perChannel, which packs the
 * result with MakeColor. Two measures of lightness exist side by side: the plain channel mean
 * picks contrast greys, and the sRGB relative luminance decides whether text is readable. The
 * canvas functions work pixel by pixel with the same helpers.
 */
#include "drawing/colors.h"

#include "drawing/bitmap_sizes.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

// Hands matching bytes of a and b to channel. Adjustments of a single colour pass it twice and
// ignore the second argument.
template <typename Channel>
vcl::TColor perChannel(vcl::TColor a, vcl::TColor b, Channel channel)
{
    return MakeColor(channel(vcl::GetRValue(a), vcl::GetRValue(b)),
                     channel(vcl::GetGValue(a), vcl::GetGValue(b)),
                     channel(vcl::GetBValue(a), vcl::GetBValue(b)));
}

vcl::TColor addToChannels(vcl::TColor color, int amount)
{
    auto shift = [amount](int c, int) { return std::clamp(c + amount, 0, 255); };
    return perChannel(color, color, shift);
}

int channelSum(vcl::TColor color)
{
    return vcl::GetRValue(color) + vcl::GetGValue(color) + vcl::GetBValue(color);
}

double channelLuminance(int value)
{
    const double c = value / 255.0;
    // Undoes the sRGB gamma, linear near black and a power curve above, so channel value 128 comes
    // out near 0.216.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The relative luminance of an sRGB colour, 0 (black) to 1 (white).
double luminance(vcl::TColor color)
{
    return 0.2126 * channelLuminance(vcl::GetRValue(color)) + 0.7152 * channelLuminance(vcl::GetGValue(color))
        + 0.0722 * channelLuminance(vcl::GetBValue(color));
}

}  // namespace

void ColorToBytes(vcl::TColor Color, int& R, int& G, int& B)
{
    R = vcl::GetRValue(Color);
    G = vcl::GetGValue(Color);
    B = vcl::GetBValue(Color);
}

vcl::TColor MakeColor(int R, int G, int B)
{
    return vcl::RGB(R, G, B);
}

vcl::TColor MixColors(vcl::TColor A, vcl::TColor B, double Fraction)
{
    // RoundColor truncates after adding a half, so a falling difference of -2.7 becomes -2. The
    // mask wraps what a Fraction outside 0 to 1 pushes past a byte: 300 becomes 44.
    return perChannel(A, B, [Fraction](int a, int b) { return (a + RoundColor((b - a) * Fraction)) & 255; });
}

vcl::TColor BlendColors(vcl::TColor A, vcl::TColor B, double Fraction)
{
    return perChannel(A, B, [Fraction](int a, int b) {
        // With a = 100, b = 200 and Fraction 0.25 the channel becomes 125. The caps matter only
        // for a Fraction outside 0 to 1.
        return std::min(255, a + std::min(255, RoundColor((b - a) * Fraction)));
    });
}

vcl::TColor BlendColors32(TColor32 A, TColor32 B, double Fraction)
{
    return BlendColors(WindowFromColor32(A), WindowFromColor32(B), Fraction);
}

vcl::TColor LightenColor(vcl::TColor Color, int Amount, bool Force)
{
    // 765 is three full channels. A sum of 700 with Amount 30 reaches 790, so the colour is
    // darkened. The test looks at the sum only, so a single channel can still be clamped: 250, 10,
    // 10 becomes 255, 40, 40.
    if (Force || channelSum(Color) + 3 * Amount < 765) {
        return addToChannels(Color, Amount);
    }
    return addToChannels(Color, -Amount);
}

vcl::TColor DarkenColor(vcl::TColor Color, int Amount, bool Force)
{
    // A sum of 60 with Amount 30 falls to -30, so without Force such a dark colour is lightened by
    // 30 instead.
    if (Force || channelSum(Color) - 3 * Amount > 0) {
        return addToChannels(Color, -Amount);
    }
    return addToChannels(Color, Amount);
}

vcl::TColor DarkenColorForced(vcl::TColor Color, int Amount)
{
    return DarkenColor(Color, Amount, true);
}

vcl::TColor DesaturateColor(vcl::TColor Color, double Factor)
{
    if (Factor == 0.0) {
        return Color;
    }
    const int mean = RoundColor(channelSum(Color) / 3.0);
    // With Factor 0.5 and mean 100, a channel of 40 moves halfway, to 70.
    return perChannel(Color, Color, [&](int c, int) {
        return std::min(255, c + std::min(255, RoundColor(Factor * (mean - c))));
    });
}

int ColorBrightness(vcl::TColor Color)
{
    return RoundColor(channelSum(Color) / 3.0);
}

TColor32 ContrastGrayFor(const TBitmap32& Bitmap, const vcl::TRect& Rect, int Amount)
{
    const int brightness = ColorBrightness(
        WindowFromColor32(AverageCrossColor(Bitmap, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom)));
    const int level
        = brightness >= 180 ? std::max(0, brightness - Amount) : std::min(255, brightness + Amount);
    return Color32(level, level, level);
}

double ContrastRatio(vcl::TColor A, vcl::TColor B)
{
    const double a = luminance(A);
    const double b = luminance(B);
    // The 0.05 keeps the divisor above zero for black: white against black gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

vcl::TColor ReadableColorOn(vcl::TColor Preferred, vcl::TColor Background)
{
    if (ContrastRatio(Preferred, Background) >= kReadableContrast)
        return Preferred;
    // For any background the contrasts with black and with white multiply to 21, so the larger is
    // at least 4.58 and the fallback reaches kReadableContrast too. A tie goes to black.
    return ContrastRatio(vcl::clBlack, Background) >= ContrastRatio(vcl::clWhite, Background) ? vcl::clBlack
                                                                                              : vcl::clWhite;
}

vcl::TColor AverageCanvasColor(const vcl::TCanvas& Canvas, const vcl::TRect& Rect, vcl::TColor Fallback)
{
    const QImage* image = Canvas.Image();
    if (!image)
        return Fallback;
    // Right and bottom are exclusive. A rectangle that misses the image leaves the loops empty and
    // count at zero, which the check before the division catches.
    const int left = std::max(0, Rect.Left), top = std::max(0, Rect.Top);
    const int right = std::min(image->width(), Rect.Right), bottom = std::min(image->height(), Rect.Bottom);
    long long r = 0, g = 0, b = 0, count = 0;
    for (int y = top; y < bottom; y += 2) {
        for (int x = left; x < right; x += 2) {
            const QRgb pixel = image->pixel(x, y);
            r += qRed(pixel);
            g += qGreen(pixel);
            b += qBlue(pixel);
            ++count;
        }
    }
    if (count == 0)
        return Fallback;
    return MakeColor(int(r / count), int(g / count), int(b / count));
}

void LightenCanvasRect(vcl::TCanvas& Canvas, const vcl::TRect& Rect)
{
    for (int y = Rect.Top; y < Rect.Bottom; ++y) {
        for (int x = Rect.Left; x < Rect.Right; ++x) {
            // Each pixel is judged on its own, so near-white ones get darker while others get
            // lighter: 240, 240, 240 becomes 210, 210, 210.
            Canvas.SetPixel(x, y, LightenColor(Canvas.Pixel(x, y), 30, false));
        }
    }
}

quint32 TextHashCode(const QString& Text, bool Invert)
{
    quint32 hash = 0;
    for (const char c : Text.toUtf8()) {
        // The cast to uchar keeps bytes above 127 from being sign-extended into the upper bits.
        // The single letter "a" (0x61) hashes to 0x610 | 0x61 = 0x671, and an empty text to 0
        // before any inversion.
        const quint32 byte = uchar(c);
        hash = ((hash ^ byte) << 4) | byte;
    }
    return Invert ? ~hash : hash;
}
