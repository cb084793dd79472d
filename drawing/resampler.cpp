/*
 * Resizes a 32-bit picture in two one-dimensional passes. For each axis a table is built first
 * that lists, per destination pixel, which source pixels contribute and with what weight. The
 * horizontal pass turns the needed source rows into rows of floats at the destination width, and
 * the vertical pass mixes those rows and packs the result into bytes. The public functions differ
 * only in the kernels they choose for the two axes.
 */
#include "drawing/resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

enum class Kernel { Nearest, Box, Linear, Cosine, BSpline, Lanczos3, Mitchell, CatmullRom };

// Half the width of the kernel's support, in kernel units. It bounds the source pixels that
// contributions() tries, so a radius smaller than kernelValue() really reaches would cut the
// kernel off.
double kernelRadius(Kernel kernel)
{
    switch (kernel) {
    case Kernel::Nearest:
    case Kernel::Box:
        return 0.5;
    case Kernel::Linear:
    case Kernel::Cosine:
        return 1.0;
    case Kernel::BSpline:
    case Kernel::Mitchell:
    case Kernel::CatmullRom:
        return 2.0;
    case Kernel::Lanczos3:
        return 3.0;
    }
    return 1.0;
}

double sinc(double x)
{
    // The limit at zero; the quotient below would be 0 / 0.
    if (x == 0.0) {
        return 1.0;
    }
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

// Cubic of the Mitchell-Netravali family with parameters b and c.
double cubic(double x, double b, double c)
{
    x = std::fabs(x);
    if (x < 1.0) {
        return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) / 6.0;
    }
    if (x < 2.0) {
        return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x
                + (8 * b + 24 * c))
            / 6.0;
    }
    return 0.0;
}

// Values are not normalised here; contributions() divides by their sum. Catmull-Rom gives 1 at 0
// and 0 at 1, so an unscaled copy on whole pixels keeps its values, while the B-spline gives 2/3
// and 1/6 there and softens even at equal size.
double kernelValue(Kernel kernel, double x)
{
    const double ax = std::fabs(x);
    switch (kernel) {
    case Kernel::Nearest:
    case Kernel::Box:
        return ax <= 0.5 ? 1.0 : 0.0;
    case Kernel::Linear:
        return ax < 1.0 ? 1.0 - ax : 0.0;
    case Kernel::Cosine:
        return ax < 1.0 ? (1.0 + std::cos(std::numbers::pi * ax)) / 2.0 : 0.0;
    case Kernel::BSpline:
        return cubic(ax, 1.0, 0.0);
    case Kernel::Mitchell:
        return cubic(ax, 1.0 / 3.0, 1.0 / 3.0);
    case Kernel::CatmullRom:
        return cubic(ax, 0.0, 0.5);
    case Kernel::Lanczos3:
        return ax < 3.0 ? sinc(ax) * sinc(ax / 3.0) : 0.0;
    }
    return 0.0;
}

// The source pixels and weights that make each destination pixel along one axis.
struct Contributions {
    std::vector<int> first;  // index into indices/weights of each destination pixel
    std::vector<int> count;
    // Absolute source positions, parallel to weights. The same position can occur several times
    // for one destination pixel where the edge is repeated.
    std::vector<int> indices;
    std::vector<float> weights;
};

// Builds the table for one axis; limit is the source size along it. Each destination pixel gets at
// least one entry, and its weights add up to 1 apart from float rounding.
Contributions contributions(Kernel kernel, double srcStart, double srcLength, int dstLength, int limit)
{
    Contributions result;
    result.first.resize(dstLength);
    result.count.resize(dstLength);
    const double scale = srcLength / dstLength;
    // The outermost source pixels the rectangle touches, kept inside the picture. A start of 10.5
    // with length 4 gives 10 to 14; a start of 0 with length 4 gives 0 to 3, since the end is
    // exclusive.
    const int lowest = std::clamp(int(std::floor(srcStart)), 0, limit - 1);
    const int highest = std::clamp(int(std::ceil(srcStart + srcLength)) - 1, lowest, limit - 1);
    // Shrinking 1000 to 250 has scale 4, so a Mitchell kernel of radius 2 reaches 8 source pixels
    // to each side and no source detail is stepped over. Enlarging keeps the kernel at its own
    // width.
    const double widen = (kernel == Kernel::Nearest) ? 1.0 : std::max(scale, 1.0);
    const double radius = kernelRadius(kernel) * widen;
    for (int i = 0; i < dstLength; ++i) {
        // Pixel centres lie at half positions: shrinking 4 pixels to 2 puts the first centre at
        // 1.0, midway between source pixels 0 and 1.
        const double centre = srcStart + (i + 0.5) * scale;
        result.first[i] = int(result.indices.size());
        if (kernel == Kernel::Nearest) {
            result.indices.push_back(std::clamp(int(std::floor(centre)), lowest, highest));
            result.weights.push_back(1.0f);
            result.count[i] = 1;
            continue;
        }
        // Rounded outwards, so the range can include pixels outside the kernel; these get weight 0
        // and are skipped below.
        const int from = int(std::floor(centre - radius));
        const int to = int(std::ceil(centre + radius));
        double sum = 0.0;
        const int start = int(result.weights.size());
        for (int j = from; j <= to; ++j) {
            const double w = kernelValue(kernel, (j + 0.5 - centre) / widen);
            if (w == 0.0) {
                continue;
            }
            // The weight belongs to the unclamped position and only the pixel read is clamped,
            // which is how the edge pixels come to be repeated.
            result.indices.push_back(std::clamp(j, lowest, highest));
            result.weights.push_back(float(w));
            sum += w;
        }
        if (result.weights.size() == size_t(start)) {
            // A box narrower than one pixel can miss every centre: take the nearest pixel.
            result.indices.push_back(std::clamp(int(std::floor(centre)), lowest, highest));
            result.weights.push_back(1.0f);
            sum = 1.0;
        }
        // Without this the brightness would change with the scale and ripple from pixel to pixel,
        // as the raw weights add up to roughly the widening factor.
        for (size_t k = start; k < result.weights.size(); ++k) {
            result.weights[k] = float(result.weights[k] / sum);
        }
        result.count[i] = int(result.weights.size()) - start;
    }
    return result;
}

// Rounds half away from zero, as lround does, without its library call (a third of a
// thumbnail's resize went there): in 0..255 the fraction v - int(v) is exact in float.
quint32 packClamped(const float* channels)
{
    quint32 value = 0;
    for (int c = 0; c < 4; ++c) {
        // Kernels with negative lobes overshoot, so sums can leave the byte range. Clamping first
        // also means that rounding stops at 255 and cannot carry into the next channel: 254.5
        // becomes 255, and 255 has no fraction.
        const float v = std::clamp(channels[c], 0.0f, 255.0f);
        const int whole = int(v);
        const int rounded = whole + (v - float(whole) >= 0.5f ? 1 : 0);
        value |= quint32(rounded) << (8 * c);
    }
    return value;
}

QImage resample(const QImage& input, const QRectF& srcRect, int width, int height, Kernel horizontal,
                Kernel vertical)
{
    if (width <= 0 || height <= 0 || input.isNull() || srcRect.width() <= 0 || srcRect.height() <= 0) {
        return {};
    }
    const QImage source
        = input.format() == QImage::Format_ARGB32 ? input : input.convertToFormat(QImage::Format_ARGB32);
    QImage result(width, height, QImage::Format_ARGB32);
    if (result.isNull()) {
        return {};
    }
    const Contributions cols = contributions(horizontal, srcRect.x(), srcRect.width(), width, source.width());
    const Contributions rows
        = contributions(vertical, srcRect.y(), srcRect.height(), height, source.height());
    // Limits the first pass to the rows the second one reads, which saves work for a small crop of
    // a tall picture. The table is not empty here because height is positive.
    const auto [rowMin, rowMax] = std::minmax_element(rows.indices.begin(), rows.indices.end());
    const int firstRow = *rowMin;
    const int rowCount = *rowMax - firstRow + 1;

    // Horizontal pass over the source rows that any destination row needs, four channels each
    // in the byte order of the pixel (blue, green, red, alpha).
    std::vector<float> across(size_t(rowCount) * width * 4);
    for (int y = 0; y < rowCount; ++y) {
        const uchar* line = source.constScanLine(firstRow + y);
        float* out = &across[size_t(y) * width * 4];
        for (int x = 0; x < width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            const int first = cols.first[x];
            for (int k = 0; k < cols.count[x]; ++k) {
                const uchar* pixel = line + 4 * cols.indices[first + k];
                const float w = cols.weights[first + k];
                for (int c = 0; c < 4; ++c) {
                    // Sums stay unrounded and unclamped until the second pass is done, so rounding
                    // happens once and overshoot can still cancel out.
                    sum[c] += w * pixel[c];
                }
            }
            std::copy(sum, sum + 4, out + 4 * x);
        }
    }
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<quint32*>(result.scanLine(y));
        const int first = rows.first[y];
        for (int x = 0; x < width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int k = 0; k < rows.count[y]; ++k) {
                // The table holds source rows, while the buffer starts at firstRow. The size_t
                // cast keeps the product from overflowing int.
                const float* in = &across[(size_t(rows.indices[first + k] - firstRow) * width + x) * 4];
                const float w = rows.weights[first + k];
                for (int c = 0; c < 4; ++c) {
                    sum[c] += w * in[c];
                }
            }
            out[x] = packClamped(sum);
        }
    }
    return result;
}

// The callers ask per axis, so a draft resize of 200 x 50 to 100 x 100 uses the box across and
// linear down. Equal size counts as not shrinking.
Kernel kernelOf(TStretchFilter filter, bool shrinking)
{
    switch (filter) {
    case sfNearest:
        return Kernel::Nearest;
    case sfLinear:
        return Kernel::Linear;
    case sfCosine:
        return Kernel::Cosine;
    case sfSpline:
        return Kernel::BSpline;
    case sfLanczos:
        return Kernel::Lanczos3;
    case sfMitchell:
        return Kernel::Mitchell;
    case sfDraft:
    case sfDefault:
        break;
    }
    return shrinking ? Kernel::Box : Kernel::Linear;
}

}  // namespace

QImage ResampleImage(const QImage& source, const QRectF& srcRect, int width, int height,
                     TStretchFilter filter)
{
    return resample(source, srcRect, width, height, kernelOf(filter, srcRect.width() > width),
                    kernelOf(filter, srcRect.height() > height));
}

QImage ResampleBicubic(const QImage& source, const QRectF& srcRect, int width, int height)
{
    return resample(source, srcRect, width, height, Kernel::CatmullRom, Kernel::CatmullRom);
}
