/*
 * Composites straight-alpha 32-bit pixels. BlendOver holds the arithmetic for one pixel;
 * TransferImage and FlattenOnColor run it over whole images through scan lines read as TColor32,
 * so the images they walk must have 32 bits per pixel.
 */
#include "drawing/blending.h"

#include <QRect>

TColor32 BlendOver(TColor32 source, TColor32 destination, int masterAlpha)
{
    // Adding 127 rounds to nearest: source alpha 128 with masterAlpha 128 gives (16384 + 127) /
    // 255 = 64.
    const int alpha = (AlphaComponent(source) * masterAlpha + 127) / 255;
    if (alpha >= 255) {
        return source | 0xFF000000u;
    }
    if (alpha <= 0) {
        return destination;
    }
    // Weight of the destination's colour: its own alpha times what the source lets through.
    const int under = AlphaComponent(destination) * (255 - alpha);
    const int total = alpha * 255 + under;  // the result's alpha, times 255
    // total is above zero because alpha is at least 1 here. Over an opaque destination it is
    // 65025: red 200 at alpha 128 over red 100 gives (200 * 32640 + 100 * 32385 + 32512) / 65025 =
    // 150.
    auto channel = [&](int s, int d) { return (s * alpha * 255 + d * under + total / 2) / total; };
    return Color32(channel(RedComponent(source), RedComponent(destination)),
                   channel(GreenComponent(source), GreenComponent(destination)),
                   channel(BlueComponent(source), BlueComponent(destination)), (total + 127) / 255);
}

void TransferImage(QImage& target, QPoint at, const QImage& source, TDrawMode mode, int masterAlpha)
{
    const QRect area = QRect(at, source.size()).intersected(target.rect());
    if (area.isEmpty()) {
        return;
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // When the source sticks out to the left, its hidden columns are skipped: with at.x() = -3
        // the area starts at target column 0 and reading starts at source column 3.
        const auto* in
            = reinterpret_cast<const TColor32*>(source.constScanLine(y - at.y())) + (area.left() - at.x());
        auto* out = reinterpret_cast<TColor32*>(target.scanLine(y)) + area.left();
        if (mode == dmOpaque) {
            // The alpha bytes are copied as well, and masterAlpha has no effect in this mode.
            std::copy(in, in + area.width(), out);
            continue;
        }
        for (int x = 0; x < area.width(); ++x) {
            out[x] = BlendOver(in[x], out[x], masterAlpha);
        }
    }
}

QImage FlattenOnColor(const QImage& image, TColor32 background)
{
    QImage flat = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < flat.height(); ++y) {
        auto* line = reinterpret_cast<TColor32*>(flat.scanLine(y));
        for (int x = 0; x < flat.width(); ++x) {
            line[x] = BlendOver(line[x], background | 0xFF000000u, 255);
        }
    }
    return flat;
}

bool IsOpaque32(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const TColor32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] >> 24) != 0xFFu)
                return false;
    }
    return true;
}
