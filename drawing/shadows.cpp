/*
 * Changes the look of pictures by rewriting pixels: shadows beside a box, faded edges, tints,
 * hover shades and keyed overlays. DrawBoxShadow paints with the pen and single pixels on a window
 * canvas, while the 32-bit functions read a pixel, compute its channels and store it again. Two
 * helpers carry the basic changes, scaled multiplying the channels and shifted adding to them, and
 * darkenAt adds the bounds test that lets a soft shadow run past the bitmap's edge. TintedCopy32
 * builds on VerticalTint32 and HighlightCanvasArea on BrightenBitmapArea; no state is kept between
 * calls.
 */
#include "drawing/shadows.h"

#include "drawing/colors.h"
#include "drawing/shapes.h"

#include <algorithm>
#include <cmath>

namespace {

// The pixel's own alpha is not passed on, unlike in shifted. There is no clamp here, so the factor
// has to stay within 0 to 1, as DrawSoftShadow32 ensures.
TColor32 scaled(TColor32 pixel, double factor)
{
    return Color32(RoundColor(RedComponent(pixel) * factor), RoundColor(GreenComponent(pixel) * factor),
                   RoundColor(BlueComponent(pixel) * factor));
}

TColor32 shifted(TColor32 pixel, int amount)
{
    // Clamping each channel stops a carry into its neighbour: 240 + 30 becomes 255, and 10 - 30
    // becomes 0.
    return Color32(std::clamp(RedComponent(pixel) + amount, 0, 255),
                   std::clamp(GreenComponent(pixel) + amount, 0, 255),
                   std::clamp(BlueComponent(pixel) + amount, 0, 255), AlphaComponent(pixel));
}

// Multiplies the pixel at (x, y) by factor when it lies inside the bitmap.
void darkenAt(TBitmap32& bitmap, int x, int y, double factor)
{
    if (x >= 0 && y >= 0 && x < bitmap.Width() && y < bitmap.Height()) {
        bitmap.SetPixel(x, y, scaled(bitmap.Pixel(x, y), factor));
    }
}

}  // namespace

vcl::TBitmap& DrawBoxShadow(vcl::TBitmap& Bitmap, const vcl::TRect& Rect, vcl::TColor BackColor, bool Bottom,
                            bool Right, bool Top, bool Left, int Width)
{
    vcl::TCanvas& canvas = Bitmap.Canvas();
    // DrawLine leaves its colour in the pen, so the caller's colour is saved here and put back at
    // the end.
    const vcl::TColor pen = canvas.Pen.Color;
    const int l = Rect.Left;
    const int t = Rect.Top;
    const int rt = Rect.Right;
    const int b = Rect.Bottom;
    const vcl::TColor shadow = MixColors(BackColor, vcl::clBlack, 0.5);
    // A factor of 0 gives the full shadow colour and 1 gives BackColor, so larger factors mean a
    // fainter shadow.
    auto mix = [&](double f) { return BlendColors(shadow, BackColor, f); };
    // Moves a factor the share o of its remaining way to 1, which rounds off the shadow's ends:
    // 0.2 with a share of 0.38 becomes 0.2 + 0.8 * 0.38 = 0.504.
    auto toward = [](double t0, double o) { return t0 + (1.0 - t0) * o; };
    if (Right) {
        for (int i = 1; i <= Width; ++i) {
            // Dividing by Width + 1 keeps the outermost column just short of BackColor: for a
            // Width of 4 the factors are 0.2, 0.4, 0.6 and 0.8.
            const double f = double(i) / (Width + 1);
            // Rect.Right is exclusive, so the first shadow column is Right itself.
            const int x = rt - 1 + i;
            DrawLine(canvas, x, t + 2, mix(f), x, b);
            canvas.SetPixel(x, t + 1, mix(toward(f, 0.16)));
            canvas.SetPixel(x, t, mix(toward(f, 0.38)));
            // With a top shadow, the corner above the right band is filled too, fading out over
            // its three rows.
            if (Top) {
                canvas.SetPixel(x, t - 1, mix(toward(f, 0.60)));
                canvas.SetPixel(x, t - 2, mix(toward(f, 0.84)));
                canvas.SetPixel(x, t - 3, mix(toward(f, 0.92)));
            }
            canvas.SetPixel(x, b, mix(toward(f, 0.16)));
            canvas.SetPixel(x, b + 1, mix(toward(f, 0.38)));
            if (Bottom) {
                canvas.SetPixel(x, b + 2, mix(toward(f, 0.60)));
                canvas.SetPixel(x, b + 3, mix(toward(f, 0.84)));
            }
        }
    }
    const double sideShades[3] = {0.7, 0.8, 0.95};
    // The rows t - 1 to t - 3 stop before Rect.Right, since the right band paints the corner
    // beyond it.
    if (Top) {
        for (int i = 1; i <= 3; ++i) {
            const double v = sideShades[i - 1];
            DrawLine(canvas, l + 2, t - i, mix(v), rt, t - i);
            canvas.SetPixel(l + 1, t - i, mix(toward(v, 0.2)));
            canvas.SetPixel(l, t - i, mix(toward(v, 0.4)));
            canvas.SetPixel(l - 1, t - i, mix(toward(v, 0.7)));
        }
    }
    if (Left) {
        for (int i = 1; i <= 3; ++i) {
            const double v = sideShades[i - 1];
            DrawLine(canvas, l - i, t + 2, mix(v), l - i, b + 1);
            canvas.SetPixel(l - i, t + 1, mix(toward(v, 0.2)));
            canvas.SetPixel(l - i, t, mix(toward(v, 0.4)));
            canvas.SetPixel(l - i, t - 1, mix(toward(v, 0.7)));
        }
    }
    // This band comes last and repaints row b in the three columns left of the box, where the left
    // shadow's lines also reach. Its five rounding pixels run from l + 1 out to l - 3; the lower
    // right corner belongs to the right band.
    if (Bottom) {
        const double rounding[5] = {0.16, 0.38, 0.60, 0.84, 0.92};
        for (int i = 1; i <= Width; ++i) {
            const double f = double(i) / (Width + 1);
            const int y = b - 1 + i;
            DrawLine(canvas, l + 2, y, mix(f), rt, y);
            for (int k = 0; k < 5; ++k) {
                canvas.SetPixel(l + 1 - k, y, mix(toward(f, rounding[k])));
            }
        }
    }
    canvas.Pen.Color = pen;
    return Bitmap;
}

void DrawSoftShadow32(TBitmap32& Bitmap, const vcl::TRect& Rect, int Width)
{
    if (Width <= 0 || Bitmap.Image().isNull()) {
        return;
    }
    // The squared falloff is steep beside the rectangle and flat at the rim. For a Width of 4 and
    // a distance of 1 it gives 0.75 * 0.75 = 0.5625, so the pixel is multiplied by 0.4375 and a
    // channel of 160 drops to 70. At distance 4 the factor is 1.
    auto fade = [Width](int d) {
        const double q = double(Width - d) / Width;
        return q * q;
    };
    for (int d = 1; d <= Width; ++d) {
        const double f = 1.0 - fade(d);
        for (int x = Rect.Left; x < Rect.Right; ++x) {
            darkenAt(Bitmap, x, Rect.Top - d, f);
            darkenAt(Bitmap, x, Rect.Bottom - 1 + d, f);
        }
        for (int y = Rect.Top; y < Rect.Bottom; ++y) {
            darkenAt(Bitmap, Rect.Left - d, y, f);
            darkenAt(Bitmap, Rect.Right - 1 + d, y, f);
        }
    }
    // The corner squares are kept apart from the side bands so that no pixel is darkened twice.
    // Multiplying both falloffs makes the corners fade faster: one pixel out in both directions at
    // Width 4 gives 1 - 0.5625 * 0.5625, about 0.68.
    for (int dy = 1; dy <= Width; ++dy) {
        for (int dx = 1; dx <= Width; ++dx) {
            const double f = 1.0 - fade(dy) * fade(dx);
            darkenAt(Bitmap, Rect.Left - dx, Rect.Top - dy, f);
            darkenAt(Bitmap, Rect.Right - 1 + dx, Rect.Top - dy, f);
            darkenAt(Bitmap, Rect.Left - dx, Rect.Bottom - 1 + dy, f);
            darkenAt(Bitmap, Rect.Right - 1 + dx, Rect.Bottom - 1 + dy, f);
        }
    }
}

void DarkenBorder32(TBitmap32& Bitmap, int Amount, int Width)
{
    const int w = Bitmap.Width();
    const int h = Bitmap.Height();
    // A Width of 0 must not get further, because edge pixels at distance 0 would pass the tests
    // below and divide by zero.
    if (Width <= 0 || Bitmap.Image().isNull()) {
        return;
    }
    // With Amount -40 and Width 4, the distances 0, 1 and 4 give -40, -30 and 0. A negative Amount
    // darkens and a positive one brightens.
    auto amountAt
        = [&](int distance) { return int(std::lround(double(Amount) * (Width - distance) / Width)); };
    for (int y = 0; y < h; ++y) {
        TColor32* line = Bitmap.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            int total = 0;
            // Only the nearer of two opposite edges counts, so their bands do not add up in a
            // narrow bitmap; a corner pixel still sums one horizontal and one vertical amount.
            const int horizontal = std::min(x, w - 1 - x);
            const int vertical = std::min(y, h - 1 - y);
            if (horizontal <= Width) {
                total += amountAt(horizontal);
            }
            if (vertical <= Width) {
                total += amountAt(vertical);
            }
            if (total != 0) {
                line[x] = shifted(line[x], total);
            }
        }
    }
}

void VerticalTint32(TBitmap32& Bitmap, TColor32 Color, double TopFactor, double BottomFactor)
{
    const int h = Bitmap.Height();
    for (int y = 0; y < h && !Bitmap.Image().isNull(); ++y) {
        // The test on h avoids dividing by zero for a single row. With factors 0 at the top and
        // 0.5 at the bottom of five rows, row 2 gets 0.5 * 2 / 4 = 0.25. Only the upper end is
        // limited.
        const double f
            = std::min(1.0, h > 1 ? TopFactor + (BottomFactor - TopFactor) * y / (h - 1) : TopFactor);
        TColor32* line = Bitmap.ScanLine(y);
        for (int x = 0; x < Bitmap.Width(); ++x) {
            line[x] = Color32FromWindow(BlendColors32(line[x], Color, f));
        }
    }
}

std::unique_ptr<TBitmap32> TintedCopy32(const TBitmap32& Bitmap, TColor32 Color, double BottomFactor,
                                        double TopFactor)
{
    auto copy = std::make_unique<TBitmap32>();
    copy->SetImage(Bitmap.Image().copy());
    copy->CopyPictureInfo(Bitmap);
    if (Color != kNoColor32) {
        // VerticalTint32 takes the top factor first, the reverse of this function's own parameter
        // order, so the two must not be passed straight through.
        VerticalTint32(*copy, Color, TopFactor, BottomFactor);
    }
    return copy;
}

void AdjustSaturationBrightness32(TBitmap32& Bitmap, const vcl::TRect& Rect, double Saturation,
                                  double Brightness)
{
    const int right = std::min(Rect.Right, Bitmap.Width() - 1);
    const int bottom = std::min(Rect.Bottom, Bitmap.Height() - 1);
    for (int y = std::max(Rect.Top, 0); y <= bottom; ++y) {
        TColor32* line = Bitmap.ScanLine(y);
        for (int x = std::max(Rect.Left, 0); x <= right; ++x) {
            const TColor32 p = line[x];
            // The mean comes from the unchanged pixel and serves all three channels. With
            // Saturation 0.5 and Brightness 1.2, (200, 100, 60) has a mean of 120 and becomes
            // (192, 132, 108); a Saturation of 0 gives grey.
            const int mean = RoundColor((RedComponent(p) + GreenComponent(p) + BlueComponent(p)) / 3.0);
            auto adjust = [&](int c) {
                return std::clamp(RoundColor(((c - mean) * Saturation + mean) * Brightness), 0, 255);
            };
            line[x] = Color32(adjust(RedComponent(p)), adjust(GreenComponent(p)), adjust(BlueComponent(p)),
                              AlphaComponent(p));
        }
    }
}

void BrightenBitmapArea(vcl::TBitmap& Bitmap, const vcl::TRect& Rect)
{
    QImage& image = Bitmap.Image();
    if (image.isNull() || image.depth() != 32) {
        return;
    }
    const int left = std::max(Rect.Left, 0);
    const int right = std::min(Rect.Right, image.width() - 1);
    // Past this test, left is a valid column, which the sample from the bottom row relies on.
    if (left > right) {
        return;
    }
    // The first byte in memory of a pixel is its blue channel.
    const auto* bottomRow = reinterpret_cast<const TColor32*>(image.constScanLine(image.height() - 1));
    // The direction is chosen once, before any pixel changes, so the whole area moves the same
    // way: a blue of 220 still brightens, 221 darkens.
    const int amount = BlueComponent(bottomRow[left]) > 220 ? -30 : 30;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<TColor32*>(image.scanLine(y));
        for (int x = left; x <= right; ++x) {
            line[x] = shifted(line[x], amount);
        }
    }
}

void HighlightCanvasArea(vcl::TCanvas& Target, const vcl::TCanvas& Source, const vcl::TRect& Rect,
                         vcl::TBitmap* Scratch)
{
    vcl::TBitmap temporary;
    // A Scratch bitmap is resized and overwritten, and it still holds the brightened copy
    // afterwards.
    vcl::TBitmap& copy = Scratch != nullptr ? *Scratch : temporary;
    copy.SetSize(Rect.Width(), Rect.Height());
    copy.Canvas().CopyRect(vcl::Rect(0, 0, Rect.Width(), Rect.Height()), Source, Rect);
    // The right column is inclusive in BrightenBitmapArea, hence the - 1; the rectangle's rows
    // have no effect there.
    BrightenBitmapArea(copy, vcl::Rect(0, 0, copy.Width() - 1, copy.Height()));
    Target.Draw(Rect.Left, Rect.Top, copy.Image());
}

std::unique_ptr<TBitmap32> ColorKeyOverlay(const TBitmap32& Base, const TBitmap32& Overlay,
                                           const vcl::TRect& Rect, int Alpha, TColor32 KeyColor)
{
    auto result = std::make_unique<TBitmap32>();
    // Overlay is read at Base's coordinates below, so equal sizes keep those reads within its
    // rows. On a mismatch the caller gets an object without a picture, not a null pointer.
    if (Base.Width() != Overlay.Width() || Base.Height() != Overlay.Height() || Base.Image().isNull()) {
        return result;
    }
    const QRect area = Rect.ToQRect().intersected(Base.Image().rect());
    result->SetImage(Base.Image().copy(area));
    for (int y = 0; y < area.height(); ++y) {
        TColor32* line = result->ScanLine(y);
        // The result is already cropped and starts at column 0, while Overlay is still whole, so
        // only its pointer is moved by the area's corner.
        const TColor32* over = Overlay.ScanLine(area.top() + y) + area.left();
        for (int x = 0; x < area.width(); ++x) {
            // Alpha is masked out on both sides, so a key pixel matches whatever its alpha. The
            // other pixels lose their own alpha to the low byte of Alpha.
            if ((over[x] & 0x00FFFFFFu) != (KeyColor & 0x00FFFFFFu)) {
                line[x] = BlendOver((over[x] & 0x00FFFFFFu) | (TColor32(Alpha & 0xFF) << 24), line[x], 255);
            }
        }
    }
    return result;
}

void FlattenOnColor32(TBitmap32& Bitmap, TColor32 BackColor)
{
    if (!Bitmap.Image().isNull()) {
        Bitmap.SetImage(FlattenOnColor(Bitmap.Image(), BackColor));
    }
}

void TintByLightness32(TBitmap32& Bitmap, TColor32 Color)
{
    for (int y = 0; y < Bitmap.Height() && !Bitmap.Image().isNull(); ++y) {
        TColor32* line = Bitmap.ScanLine(y);
        for (int x = 0; x < Bitmap.Width(); ++x) {
            const TColor32 p = line[x];
            const int high = std::max({RedComponent(p), GreenComponent(p), BlueComponent(p)});
            const int low = std::min({RedComponent(p), GreenComponent(p), BlueComponent(p)});
            // Lightness is the mean of the highest and lowest channel, scaled to 0..1. Channels of
            // 204 and 51 give 0.5, so a Color of (240, 120, 0) becomes (120, 60, 0); white takes
            // Color itself and black stays black.
            const double lightness = (high + low) / 510.0;
            line[x] = Color32(RoundColor(RedComponent(Color) * lightness),
                              RoundColor(GreenComponent(Color) * lightness),
                              RoundColor(BlueComponent(Color) * lightness), AlphaComponent(p));
        }
    }
}
