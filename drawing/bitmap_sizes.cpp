/*
 * Computes fitted sizes, redraws bitmaps at them and averages colours. FitSize is pure arithmetic:
 * FitBitmap feeds it a bitmap's size, and ResizeToBox uses it to choose a size before drawing into
 * a new bitmap. The two averaging functions only read pixels and ignore alpha, so a transparent
 * pixel weighs as much as an opaque one.
 */
#include "drawing/bitmap_sizes.h"

#include <algorithm>

void FitSize(int SrcW, int SrcH, int BoxW, int BoxH, double Tolerance, double MaxZoom, int& Width,
             int& Height, int& OffsetX, int& OffsetY)
{
    // The outputs stay as they were, so callers should give them starting values.
    if (SrcW < 1 || SrcH < 1) {
        return;
    }
    // 1000 x 800 in a 200 x 200 box gives zoom 0.2, size 200 x 160 and offsets 0 and 20. Adding
    // 0.5 rounds to the nearest pixel.
    const double zoom = std::min({double(BoxW) / SrcW, double(BoxH) / SrcH, MaxZoom == 0.0 ? 1.0 : MaxZoom});
    Width = int(SrcW * zoom + 0.5);
    Height = int(SrcH * zoom + 0.5);
    OffsetX = (BoxW - Width + 1) / 2;
    OffsetY = (BoxH - Height + 1) / 2;
    if ((Width >= BoxW && Height >= BoxH) || Tolerance == 0.0) {
        return;
    }
    // At most one side is stretched. In the example above with Tolerance 0.25, the height misses
    // 40 / 200 = 0.2 of the box and becomes 200.
    if (Width < BoxW && double(BoxW - Width) / BoxW <= Tolerance) {
        Width = BoxW;
    } else if (Height < BoxH && double(BoxH - Height) / BoxH <= Tolerance) {
        Height = BoxH;
    }
}

void FitBitmap(const TBitmap32& Bitmap, int BoxW, int BoxH, double Tolerance, double MaxZoom, int& Width,
               int& Height, int& OffsetX, int& OffsetY)
{
    FitSize(Bitmap.Width(), Bitmap.Height(), BoxW, BoxH, Tolerance, MaxZoom, Width, Height, OffsetX, OffsetY);
}

std::unique_ptr<TBitmap32> ResizeToBox(TBitmap32& Bitmap, int BoxW, int BoxH, int Margin,
                                       TStretchFilter StretchFilter, double MaxZoom, double Tolerance)
{
    const int srcW = Bitmap.Width() - 2 * Margin;
    const int srcH = Bitmap.Height() - 2 * Margin;
    if (srcW < 1 || srcH < 1) {
        return nullptr;
    }
    if (BoxW == 0) {
        BoxW = srcW;
    }
    if (BoxH == 0) {
        BoxH = srcH;
    }
    const int width = Bitmap.Width();
    const int height = Bitmap.Height();
    int newW = 0;
    int newH = 0;
    if ((width < BoxW && height < BoxH) || (width > BoxH && height > BoxH)) {
        int offsetX = 0;
        int offsetY = 0;
        FitSize(srcW, srcH, BoxW, BoxH, Tolerance, MaxZoom, newW, newH, offsetX, offsetY);
    } else if ((width < BoxW || height < BoxH) && Tolerance != 0.0
               && (BoxW - width <= Tolerance * BoxW || BoxH - height <= Tolerance * BoxH)) {
        // 190 x 200 for a 200 x 200 box with Tolerance 0.1 comes here: the 10 missing columns are
        // within the 20 allowed, so the box is filled without keeping the aspect ratio.
        newW = BoxW;
        newH = BoxH;
    } else {
        return nullptr;
    }
    auto resized = std::make_unique<TBitmap32>();
    resized->SetSize(newW, newH);
    // DrawTo takes the filter from the bitmap being drawn, so it must be set first.
    Bitmap.StretchFilter = StretchFilter;
    Bitmap.DrawTo(*resized, QRect(0, 0, newW, newH), QRect(Margin, Margin, srcW, srcH));
    resized->CopyPictureInfo(Bitmap);
    return resized;
}

TColor32 AverageCrossColor(const TBitmap32& Bitmap, int Left, int Top, int Right, int Bottom)
{
    const int width = Bitmap.Width();
    const int height = Bitmap.Height();
    if (width < 3 || height < 3 || Bitmap.Image().isNull()) {
        return kBlack32;
    }
    Left = std::clamp(Left, 0, width - 1);
    Right = std::clamp(Right, 0, width - 1);
    Top = std::clamp(Top, 0, height - 1);
    Bottom = std::clamp(Bottom, 0, height - 1);
    qint64 sums[3] = {0, 0, 0};
    qint64 count = 0;
    auto add = [&](TColor32 pixel) {
        sums[0] += RedComponent(pixel);
        sums[1] += GreenComponent(pixel);
        sums[2] += BlueComponent(pixel);
        ++count;
    };
    // A rectangle from 0 to 10 both ways samples column 5 and row 5: 20 samples, with the crossing
    // pixel counted twice.
    const int column = Left + (Right - Left) / 2;
    for (int y = Top; y < Bottom; ++y) {
        add(Bitmap.Pixel(column, y));
    }
    const int row = Top + (Bottom - Top) / 2;
    for (int x = Left; x < Right; ++x) {
        add(Bitmap.Pixel(x, row));
    }
    if (count == 0) {
        return kBlack32;
    }
    return Color32(int(sums[0] / count), int(sums[1] / count), int(sums[2] / count));
}

TColor32 AverageColor(const TBitmap32& Bitmap, int Left, int Top, int Right, int Bottom)
{
    const int width = Bitmap.Width();
    const int height = Bitmap.Height();
    if (width < 3 || height < 3 || Bitmap.Image().isNull())
        return kBlack32;
    // Right and Bottom are exclusive, so they may equal the bitmap's size.
    Left = std::clamp(Left, 0, width);
    Right = std::clamp(Right, 0, width);
    Top = std::clamp(Top, 0, height);
    Bottom = std::clamp(Bottom, 0, height);
    if (Left >= Right || Top >= Bottom)
        return kBlack32;
    qint64 sums[3] = {0, 0, 0};
    for (int y = Top; y < Bottom; ++y) {
        const TColor32* line = Bitmap.ScanLine(y);
        for (int x = Left; x < Right; ++x) {
            sums[0] += RedComponent(line[x]);
            sums[1] += GreenComponent(line[x]);
            sums[2] += BlueComponent(line[x]);
        }
    }
    // The empty-rectangle test above keeps this count at 1 or more, so the divisions are defined;
    // they drop the fraction.
    const qint64 count = qint64(Right - Left) * (Bottom - Top);
    return Color32(int(sums[0] / count), int(sums[1] / count), int(sums[2] / count));
}
