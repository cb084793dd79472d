#pragma once

#include <QImage>
#include <QRectF>

// The stretch filters of the 32-bit bitmap, in their stored order. sfDefault stands for the
// program's default filter, draft; the resampler treats it as draft.
enum TStretchFilter {
    sfNearest = 0,
    sfDraft = 1,
    sfLinear = 2,
    sfCosine = 3,
    sfSpline = 4,
    sfLanczos = 5,
    sfMitchell = 6,
    sfDefault = 7,
};

// Separable resampling of straight-alpha 32-bit pictures, each channel on its own (so a
// transparent pixel's colour bleeds into its neighbours exactly as the channel values say).
// The kernels, widened by the reduction factor when shrinking:
//   nearest   the source pixel under the destination pixel's centre;
//   draft     a box (area average) when shrinking, linear when enlarging;
//   linear    triangle of radius 1;
//   cosine    (1 + cos(pi x)) / 2 of radius 1;
//   spline    cubic B-spline of radius 2;
//   Lanczos   sinc(x) sinc(x / 3) of radius 3;
//   Mitchell  Mitchell-Netravali with B = C = 1/3, radius 2.
// Pixels beyond the source rectangle repeat its edge pixels. Results round to the nearest
// value and clamp to 0..255. Any thread may call these on pictures it does not share for writing.

// A new Format_ARGB32 picture of width x height holding srcRect of `source` (in source pixels,
// fractions allowed) stretched with `filter`. A null picture for an empty size or source.
QImage ResampleImage(const QImage& source, const QRectF& srcRect, int width, int height,
                     TStretchFilter filter);

// The same with the high-quality bicubic kernel (Catmull-Rom, radius 2) that renders decoded
// pictures into bitmaps; not one of the stored stretch filters.
QImage ResampleBicubic(const QImage& source, const QRectF& srcRect, int width, int height);
