/*
 * Derives new bitmaps and drawing rectangles from existing pictures. Cropping goes in stages:
 * border runs are measured along the middle row and column, implausible pairs are discarded and
 * the remaining rectangle is copied out; AutoCrop wraps this between decoding a stream and
 * encoding it again. Stretching goes through the source's DrawTo after its StretchFilter has been
 * set, which is why those functions take the source as non-const. Where exceptions are caught they
 * are logged, and the Create functions still return their bitmap while AutoCrop answers false.
 */
#include "drawing/crop_resize.h"

#include "drawing/bitmap_sizes.h"
#include "drawing/plus_image.h"
#include "foundation/files/stream_base.h"
#include "foundation/text/log.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

int rgbSum(TColor32 c)
{
    return RedComponent(c) + GreenComponent(c) + BlueComponent(c);
}

void logException(const char* operation, const std::exception& e)
{
    LogError(QStringLiteral("Exception in %1:").arg(QLatin1String(operation))
             + QString::fromLocal8Bit(e.what()));
}

// Border pixels from `from` toward `to` (both included, clamped) until the first other pixel.
int runLength(const TBitmap32& bitmap, bool vertical, int fixed, int from, int to, TColor32 color,
              int tolerance)
{
    const int limit = (vertical ? bitmap.Height() : bitmap.Width()) - 1;
    from = std::clamp(from, 0, limit);
    to = std::clamp(to, 0, limit);
    // A vertical run whose ends coincide counts as no border, while a horizontal one still tests
    // its single pixel. FindCropRect does not reach this case, as it requires sides of at least 4.
    if (vertical && from == to) {
        return 0;
    }
    const int step = to >= from ? 1 : -1;
    int count = 0;
    // The loop has no condition because `to` itself is included: leaving only after it has been
    // counted works in both directions.
    for (int p = from;; p += step) {
        const TColor32 pixel = vertical ? bitmap.Pixel(fixed, p) : bitmap.Pixel(p, fixed);
        if (!IsBorderPixel(pixel, color, tolerance)) {
            break;
        }
        ++count;
        if (p == to) {
            break;
        }
    }
    return count;
}

// Drops a pair of opposite runs that would cut too much or too unevenly.
void limitPair(int& first, int& second, int side, double maxFraction, bool symmetric)
{
    const int sum = first + second;
    // Returning here also keeps the unevenness quotient below from dividing by zero.
    if (sum <= 0) {
        return;
    }
    // Runs of 10 and 30 on a side of 200 take 0.2 of it, but their difference of 20 is half their
    // sum, so Symmetric drops both.
    if (double(sum) / side > maxFraction || (symmetric && double(std::abs(first - second)) / sum > 0.3)) {
        first = 0;
        second = 0;
    }
}

}  // namespace

bool IsBorderPixel(TColor32 Pixel, TColor32 Color, int Tolerance)
{
    if (Tolerance == 0) {
        return Pixel == Color;
    }
    // Only brightness counts here: pure red and pure blue of equal strength pass as the same, and
    // alpha takes no part. With Tolerance 10 the sums may differ by at most 29.
    return std::abs(rgbSum(Color) - rgbSum(Pixel)) < 3 * Tolerance;
}

void FindCropRect(const TBitmap32& Bitmap, TColor32 Color, int Tolerance, vcl::TRect& Rect,
                  double MaxFraction, bool Symmetric)
{
    const int w = Bitmap.Width();
    const int h = Bitmap.Height();
    Rect = vcl::Rect(0, 0, w, h);
    // Rect already holds the whole picture, so a bitmap too small to measure is answered as
    // uncropped.
    if (w < 4 || h < 4 || Bitmap.Image().isNull()) {
        return;
    }
    // Each run ends one pixel short of the opposite edge. A uniform picture 100 wide therefore
    // gives runs of 99 from both sides, and limitPair drops them because 198 / 100 exceeds any
    // MaxFraction up to 1.
    int left = runLength(Bitmap, false, h / 2, 0, w - 2, Color, Tolerance);
    int right = runLength(Bitmap, false, h / 2, w - 1, 1, Color, Tolerance);
    int top = runLength(Bitmap, true, w / 2, 0, h - 2, Color, Tolerance);
    int bottom = runLength(Bitmap, true, w / 2, h - 1, 1, Color, Tolerance);
    limitPair(left, right, w, MaxFraction, Symmetric);
    limitPair(top, bottom, h, MaxFraction, Symmetric);
    Rect = vcl::Rect(left, top, w - right, h - bottom);
}

std::unique_ptr<TBitmap32> AutoCropBitmap(TBitmap32& Bitmap, TColor32 Color, int Tolerance,
                                          double MaxFraction, bool Symmetric)
{
    vcl::TRect rect;
    FindCropRect(Bitmap, Color, Tolerance, rect, MaxFraction, Symmetric);
    // Both sides must shrink by at least 6 pixels. A border along one direction only is no crop:
    // 100 x 80 cut to 60 x 80 gives null.
    if (rect == vcl::Rect(0, 0, Bitmap.Width(), Bitmap.Height()) || rect.Width() >= Bitmap.Width() - 5
        || rect.Height() >= Bitmap.Height() - 5) {
        return nullptr;
    }
    auto cropped = std::make_unique<TBitmap32>();
    cropped->SetImage(Bitmap.Image().copy(rect.ToQRect()));
    cropped->CopyPictureInfo(Bitmap);
    return cropped;
}

bool AutoCrop(TStream& Stream, const QString& Format, TColor32 Color, double MaxFraction, bool Symmetric,
              int Tolerance)
{
    try {
        if (Stream.Size() < 512) {
            return false;
        }
        TBitmap32 picture;
        if (!picture.LoadFromStream(Stream, false, 0, 0.0, 2.0, -1, -1) || picture.IsEmpty()) {
            return false;
        }
        const std::unique_ptr<TBitmap32> cropped
            = AutoCropBitmap(picture, Color, Tolerance, MaxFraction, Symmetric);
        if (!cropped) {
            return false;
        }
        // Encoding into memory first means the caller's stream is rewritten only once a complete
        // picture exists.
        TMemoryStream encoded;
        if (!cropped->SaveToPlusStream(encoded, QStringLiteral("image/") + Format)) {
            return false;
        }
        // Emptying the stream first removes the tail of the old content when the new encoding is
        // shorter.
        Stream.SetSize(0);
        Stream.SetPosition(0);
        Stream.WriteBuffer(encoded.Memory(), encoded.Size());
        return true;
    } catch (const std::exception& e) {
        logException("AutoCrop", e);
    }
    return false;
}

std::unique_ptr<TBitmap32> CreateCropped(const TBitmap32& Source, int MarginX, int MarginY)
{
    auto cropped = std::make_unique<TBitmap32>();
    try {
        // A MarginX of 10 turns a width of 100 into 80. A negative margin enlarges the picture
        // instead, as QImage::copy fills the area beyond the image with pixel value 0.
        cropped->SetImage(Source.Image().copy(MarginX, MarginY, Source.Width() - 2 * MarginX,
                                              Source.Height() - 2 * MarginY));
        cropped->CopyPictureInfo(Source);
    } catch (const std::exception& e) {
        logException("CreateCropped", e);
    }
    // The pointer is not null even after a logged exception, so callers must judge success by the
    // bitmap's content.
    return cropped;
}

std::unique_ptr<TBitmap32> CreateResized(TBitmap32& Source, int Width, int Height, TStretchFilter Filter)
{
    auto resized = std::make_unique<TBitmap32>();
    try {
        resized->SetSize(Width, Height);
        Source.StretchFilter = Filter;
        Source.DrawTo(*resized, QRect(0, 0, Width, Height));
        resized->CopyPictureInfo(Source);
    } catch (const std::exception& e) {
        logException("CreateResized", e);
    }
    return resized;
}

std::unique_ptr<TBitmap32> CreateResized2(TBitmap32& Source, int Width, bool Square, TStretchFilter Filter)
{
    auto resized = std::make_unique<TBitmap32>();
    // Also protects the proportional height below from dividing by a zero width.
    if (Source.Width() <= 0 || Source.Height() <= 0) {
        return resized;
    }
    try {
        // A 400 x 300 source at Width 150 gives 112.5, rounded to 113. Converting Width to double
        // first keeps the fraction.
        const int height = Square ? Width : int(double(Width) * Source.Height() / Source.Width() + 0.5);
        resized->SetSize(Width, height);
        // Filter has no effect on this path: DrawInto is not given it, and the source rectangle is
        // measured in the decoded picture's own size.
        if (Source.HasGdiImage()) {
            const TPlusImage& picture = *Source.GdiImage();
            picture.DrawInto(resized->Image(), QRect(0, 0, Width, height),
                             QRectF(0, 0, picture.Width(), picture.Height()));
        } else {
            const TStretchFilter previous = Source.StretchFilter;
            Source.StretchFilter = Filter;
            Source.DrawTo(*resized, QRect(0, 0, Width, height));
            Source.StretchFilter = previous;
        }
        resized->CopyPictureInfo(Source);
    } catch (const std::exception& e) {
        logException("CreateResized2", e);
    }
    return resized;
}

void SharpenBitmap(TBitmap32& Dst, const TBitmap32& Src, double Strength)
{
    // This copy supplies the edge pixels, which the loop below does not write, and is the whole
    // answer when strength or size rules out filtering.
    if (&Dst != &Src) {
        Dst.SetImage(Src.Image().copy());
    }
    if (Strength <= 0.0 || Strength >= 1.0 || Src.Width() < 3 || Src.Height() < 3) {
        return;
    }
    // Reading from a separate copy matters when Dst and Src are the same bitmap: rows already
    // sharpened would otherwise enter the means of the rows after them.
    const QImage source = Src.Image().copy();
    const int w = source.width();
    for (int y = 1; y < source.height() - 1; ++y) {
        const TColor32* rows[3] = {reinterpret_cast<const TColor32*>(source.constScanLine(y - 1)),
                                   reinterpret_cast<const TColor32*>(source.constScanLine(y)),
                                   reinterpret_cast<const TColor32*>(source.constScanLine(y + 1))};
        TColor32* out = Dst.ScanLine(y);
        for (int x = 1; x < w - 1; ++x) {
            int result[4];
            for (int c = 0; c < 4; ++c) {
                const int shift = 8 * c;
                int sum = 0;
                for (const TColor32* row : rows) {
                    sum += int((row[x - 1] >> shift) & 0xFF) + int((row[x] >> shift) & 0xFF)
                        + int((row[x + 1] >> shift) & 0xFF);
                }
                const int centre = int((rows[1][x] >> shift) & 0xFF);
                // A centre of 100 among eight neighbours of 82 has the mean 756 / 9 = 84, so
                // Strength 0.5 gives 108. Clamping keeps a channel from spilling into the next one
                // when the bytes are packed.
                result[c] = std::clamp(int(std::lround(centre + Strength * (centre - sum / 9.0))), 0, 255);
            }
            // Alpha comes unchanged from the centre pixel, so sharpening affects the colours only.
            out[x] = TColor32(result[0]) | TColor32(result[1]) << 8 | TColor32(result[2]) << 16
                | TColor32(AlphaComponent(rows[1][x])) << 24;
        }
    }
}

TBitmap32& StretchImageInto(TBitmap32& Source, TBitmap32& Target, int X, int Y, int Width, int Height,
                            int Margin, TStretchFilter Filter, double Sharpen)
{
    const QRect dest(X, Y, Width, Height);
    // Margin trims what is read from Source but not dest, so the remaining part is stretched over
    // the full Width x Height.
    const QRect part = Margin != 0
        ? QRect(Margin, Margin, Source.Width() - 2 * Margin, Source.Height() - 2 * Margin)
        : QRect(0, 0, Source.Width(), Source.Height());
    Source.StretchFilter = Filter;
    if (Sharpen != 1.0 && Target.Width() > 40 && Target.Height() > 40) {
        TBitmap32 scratch;
        // Starting from Target's own pixels keeps what lies outside dest, because SharpenBitmap
        // then replaces the whole image of Target. The sharpening likewise covers the whole image,
        // not just dest.
        scratch.SetImage(Target.Image().copy());
        Source.DrawTo(scratch, dest, part);
        // Sharpen 3 becomes strength 0.4. Below 1 or from 6 upwards the strength leaves the range
        // SharpenBitmap acts on, and the stretched picture arrives unsharpened.
        SharpenBitmap(Target, scratch, (Sharpen - 1.0) / 5.0);
    } else {
        Source.DrawTo(Target, dest, part);
    }
    Target.CopyPictureInfo(Source);
    return Target;
}

void FitRectToArea(int Width, int Height, const vcl::TRect& Area, vcl::TRect& Rect, double Zoom,
                   double Tolerance)
{
    int w = 0;
    int h = 0;
    int offsetX = 0;
    int offsetY = 0;
    FitSize(Width, Height, Area.Width(), Area.Height(), Tolerance, Zoom, w, h, offsetX, offsetY);
    // The offsets count from the area's corner, which is added to place the rectangle in the
    // area's own coordinates.
    Rect = vcl::Bounds(Area.Left + offsetX, Area.Top + offsetY, w, h);
}

void FitBitmapRect(const TBitmap32* Bitmap, const vcl::TRect& Dest, vcl::TRect& Rect, double Zoom)
{
    if (Bitmap == nullptr) {
        Rect = vcl::TRect();
        return;
    }
    FitRectToArea(Bitmap->Width(), Bitmap->Height(), Dest, Rect, Zoom, 0.0);
    Rect = vcl::Rect(std::max(Rect.Left, Dest.Left), std::max(Rect.Top, Dest.Top),
                     std::min(Rect.Right, Dest.Right), std::min(Rect.Bottom, Dest.Bottom));
}
