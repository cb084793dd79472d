/*
 * Scores how alike two pictures are by comparing small square digests of them instead of the full
 * pixels. A digest has three quadrants in use: the shrunken picture, a map of coarse colour
 * classes and a black-and-white map. The per-pixel mappers fill the two maps, and the counting
 * functions later read one quadrant at a time through a rectangle. Scoring starts from the mean
 * colour difference and then multiplies in a penalty for each map that disagrees. Both sides
 * therefore have to use the same quadrant layout, and a change to it must be made in the building
 * and the scoring code together.
 */
#include "drawing/picture_similarity.h"

#include "drawing/bitmap_filters.h"
#include "drawing/crop_resize.h"
#include "foundation/text/log.h"

#include <algorithm>
#include <exception>

namespace {

// Rectangles outside the bitmap come back empty with bottom() < top(), so the callers' loops run
// zero times. QRect's bottom() and right() are inclusive, which is why those loops use <=.
QRect clippedArea(const TBitmap32& bitmap, int x, int y, int width, int height)
{
    return QRect(x, y, width, height).intersected(QRect(0, 0, bitmap.Width(), bitmap.Height()));
}

bool sameSize(const TBitmap32& a, const TBitmap32& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height() && !a.Image().isNull() && !b.Image().isNull();
}

// Runs `map(source pixel)` into Dst, which takes Src's size.
template <typename Map>
void mapPixels(TBitmap32& dst, const TBitmap32& src, Map map)
{
    // Must come before the first ScanLine call, since it prepares dst to match src. Each output
    // depends only on the input pixel at the same place, so dst and src may be the same bitmap.
    CheckFilterParams(&dst, &src);
    for (int y = 0; y < src.Height(); ++y) {
        const TColor32* in = src.ScanLine(y);
        TColor32* out = dst.ScanLine(y);
        for (int x = 0; x < src.Width(); ++x) {
            out[x] = map(in[x]);
        }
    }
}

// The tests run in order and the first match wins, so brightness is settled before hue. 200,180,40
// sums to 420, passes both brightness limits and is yellow because 4 * 40 = 160 is below 200 +
// 180. 200,80,80 fails the three two-channel tests (320 is not below 280) and is red, as it leads
// both others by 120. Whatever matches nothing, such as a middle grey, is black.
TColor32 colorClass(TColor32 pixel)
{
    const int r = RedComponent(pixel);
    const int g = GreenComponent(pixel);
    const int b = BlueComponent(pixel);
    const int sum = r + g + b;
    if (sum >= 651) {
        return kWhite32;
    }
    if (sum <= 99) {
        return kBlack32;
    }
    if (r + g > 60 && 4 * b < r + g) {
        return 0xFFFFFF00;
    }
    if (r + b > 60 && 4 * g < r + b) {
        return 0xFFFF00FF;
    }
    if (g + b > 60 && 4 * r < g + b) {
        return 0xFF00FFFF;
    }
    if (r > g && r > b && r - g > 20 && r - b > 20) {
        return 0xFFFF0000;
    }
    if (g > r && g > b && g - r > 20 && g - b > 20) {
        return 0xFF00FF00;
    }
    if (b > r && b > g && b - r > 20 && b - g > 20) {
        return 0xFF0000FF;
    }
    return kBlack32;
}

}  // namespace

int CountColorPixels(const TBitmap32& Bitmap, TColor32 Color, int X, int Y, int Width, int Height)
{
    const QRect area = clippedArea(Bitmap, X, Y, Width, Height);
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += Bitmap.Pixel(x, y) == Color ? 1 : 0;
        }
    }
    return count;
}

qint64 PixelDifferenceSum(const TBitmap32& A, const TBitmap32& B, bool FirstChannelOnly, bool Exact, int X,
                          int Y, int Width, int Height)
{
    if (!sameSize(A, B)) {
        return 0;
    }
    const QRect area = clippedArea(A, X, Y, Width, Height);
    // A difference of one level counts as none, so rounding noise adds nothing: 10 against 11
    // gives 0, 10 against 20 gives 9.
    auto excess = [](int a, int b) { return std::max(0, std::abs(a - b) - 1); };
    qint64 sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const TColor32 a = A.Pixel(x, y);
            const TColor32 b = B.Pixel(x, y);
            if (FirstChannelOnly && Exact) {
                sum += BlueComponent(a) != BlueComponent(b) ? 1 : 0;
            } else if (FirstChannelOnly) {
                sum += excess(BlueComponent(a), BlueComponent(b));
            } else {
                sum += excess(RedComponent(a), RedComponent(b)) + excess(GreenComponent(a), GreenComponent(b))
                    + excess(BlueComponent(a), BlueComponent(b));
            }
        }
    }
    return (FirstChannelOnly) ? sum : sum / 3;
}

int EqualPixelCount(const TBitmap32& A, const TBitmap32& B, int& Counted, bool SkipBlack, int X, int Y,
                    int Width, int Height)
{
    // Cleared before the size check so that the caller reads 0 and not an old value on the early
    // return.
    Counted = 0;
    if (!sameSize(A, B)) {
        return 0;
    }
    const QRect area = clippedArea(A, X, Y, Width, Height);
    int equal = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const TColor32 a = A.Pixel(x, y);
            const TColor32 b = B.Pixel(x, y);
            if (SkipBlack && a == kBlack32 && b == kBlack32) {
                continue;
            }
            ++Counted;
            equal += a == b ? 1 : 0;
        }
    }
    return equal;
}

void NormalizeLevels32(TBitmap32& Dst, const TBitmap32& Src)
{
    int low[3] = {255, 255, 255};
    int high[3] = {0, 0, 0};
    for (int y = 0; y < Src.Height(); ++y) {
        for (int x = 0; x < Src.Width(); ++x) {
            const TColor32 p = Src.Pixel(x, y);
            const int channels[3] = {RedComponent(p), GreenComponent(p), BlueComponent(p)};
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], channels[c]);
                high[c] = std::max(high[c], channels[c]);
            }
        }
    }
    // With low 50 and high 150 a value of 100 becomes 50 * 255 / 100 = 127. A channel with one
    // value throughout would divide by zero, so it becomes 0 instead. The extremes must be
    // complete before the mapping starts, because Dst may overwrite Src.
    auto level = [&](int value, int c) {
        return high[c] == low[c] ? value - low[c]
                                 : std::min(255, (value - low[c]) * 255 / (high[c] - low[c]));
    };
    mapPixels(Dst, Src, [&](TColor32 p) {
        return Color32(level(RedComponent(p), 0), level(GreenComponent(p), 1), level(BlueComponent(p), 2));
    });
}

void ColorClassMap32(TBitmap32& Dst, const TBitmap32& Src)
{
    mapPixels(Dst, Src, colorClass);
}

void ThresholdByLightness32(TBitmap32& Dst, const TBitmap32& Src)
{
    // Comparing the doubled value keeps the test in integers: grey 127 gives 254 and is black,
    // grey 128 gives 256 and is white.
    mapPixels(Dst, Src, [](TColor32 p) {
        const int r = RedComponent(p);
        const int g = GreenComponent(p);
        const int b = BlueComponent(p);
        // HSL lightness is (max + min) / 2 on 0..255; 0.5 of it is 127.5.
        return std::max({r, g, b}) + std::min({r, g, b}) >= 255 ? kWhite32 : kBlack32;
    });
}

std::unique_ptr<TBitmap32> CreateForSimilarity(TBitmap32& Source, int N)
{
    try {
        const std::unique_ptr<TBitmap32> resized = CreateResized2(Source, N, true, sfMitchell);
        if (!resized || resized->IsEmpty()) {
            return nullptr;
        }
        auto result = std::make_unique<TBitmap32>();
        result->SetSize(2 * N, 2 * N);
        resized->DrawTo(*result, 0, 0);
        TBitmap32 classes;
        ColorClassMap32(classes, *resized);
        classes.DrawTo(*result, N, 0);
        TBitmap32 lightDark;
        GrayscaleBitmap(&lightDark, resized.get(), true);
        // Stretching before the threshold lets a uniformly dim or bright picture still split into
        // light and dark parts.
        NormalizeLevels32(lightDark, lightDark);
        ThresholdByLightness32(lightDark, lightDark);
        lightDark.DrawTo(*result, 0, N);
        result->CopyPictureInfo(Source);
        return result;
    } catch (const std::exception& e) {
        LogError(QStringLiteral("Exception in CreateForSimilarity:") + QString::fromLocal8Bit(e.what()));
    }
    return nullptr;
}

double PictureSimilarity(TBitmap32& A, TBitmap32& B, bool Quick, int N, bool BPrepared, bool APrepared)
{
    std::unique_ptr<TBitmap32> madeA;
    std::unique_ptr<TBitmap32> madeB;
    if (!APrepared) {
        madeA = CreateForSimilarity(A, N);
    }
    if (!BPrepared) {
        madeB = CreateForSimilarity(B, N);
    }
    // Prepared pictures are used in place; the others stay owned by madeA and madeB, which must
    // live until the score is done.
    const TBitmap32* a = APrepared ? &A : madeA.get();
    const TBitmap32* b = BPrepared ? &B : madeB.get();
    if (a == nullptr || b == nullptr || a->Width() < 2 || a->Height() < 2) {
        return 0.0;
    }
    // The quadrant size comes from the picture and not from N, so a prepared picture brings its
    // own. The check above keeps n and m at least 1 and so the area above zero.
    const int n = a->Width() / 2;
    const int m = a->Height() / 2;
    const double area = double(n) * m;
    double score = 1.0 - double(PixelDifferenceSum(*a, *b, false, false, 0, 0, n, m)) / (255.0 * area);
    if (Quick) {
        return score;
    }
    int counted = 0;
    const int equal = EqualPixelCount(*a, *b, counted, true, n, 0, n, m);
    // Runs only when over 5 % of the quadrant has a colour class in either picture, which also
    // keeps counted from being zero in the division. Up to 40 % disagreement is free; with 30 %
    // equal, g is 0.7 and the score is multiplied by 0.925. The lowest factor is 0.85.
    if (counted / area > 0.05) {
        const double g = std::min(double(equal) / counted + 0.4, 1.0);
        score *= 1.0 - (1.0 - g) / 4.0;
    }
    const int black = CountColorPixels(*a, kBlack32, 0, m, n, m);
    const double majority = std::max<double>(black, area - black);
    // A map that is nearly all black or all white says little, so the smaller part must exceed 5
    // %. The map holds only black and white, so comparing the blue channel is enough. Up to 30 %
    // differing pixels are free; 60 % gives g2 = 0.7 and a factor of 0.9.
    if (1.0 - majority / area > 0.05) {
        const qint64 differing = PixelDifferenceSum(*a, *b, true, true, 0, m, n, m);
        const double g2 = std::min(1.0 - double(differing) / area + 0.3, 1.0);
        score *= 1.0 - (1.0 - g2) / 3.0;
    }
    return score;
}
