#pragma once

#include "drawing/color32.h"

#include <QImage>
#include <QPoint>

// How the 32-bit bitmap puts its pixels onto another: copied as they are, or composited by
// their alpha (times the bitmap's master alpha) over what is there.
enum TDrawMode {
    dmOpaque = 0,
    dmBlend = 1,
};

// `source` composited over `destination`, both straight alpha, the source's alpha scaled by
// masterAlpha / 255. Exact at the ends: alpha 255 gives the source, alpha 0 the destination.
TColor32 BlendOver(TColor32 source, TColor32 destination, int masterAlpha);

// Puts `source` (Format_ARGB32) with its top-left corner at `at` into `target` (Format_ARGB32),
// clipped to the target.
void TransferImage(QImage& target, QPoint at, const QImage& source, TDrawMode mode, int masterAlpha);

// The picture (any format) with every pixel composited over the opaque colour `background`:
// what a format without alpha, or an opaque surface, shows of a transparent picture.
QImage FlattenOnColor(const QImage& image, TColor32 background);

// Every pixel of the picture (Format_ARGB32) has alpha 255: it shows the same over any colour.
bool IsOpaque32(const QImage& image);
