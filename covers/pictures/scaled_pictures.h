#pragma once

#include "drawing/resampler.h"
#include "platform/vcl/graphics.h"

#include <memory>

class TBitmap32;

// Copies of pictures fitted into a size, for thumbnails, covers and fitted drawing. The copies
// record where the picture lies inside them (MarginLeft, MarginTop, FittedWidth, FittedHeight)
// and carry the source's picture-file fields. Colours are window colours. Any thread, on
// pictures the caller does not share for writing.

// A new picture of `source` (without `inset` pixels on each side) fitted into width x height
// keeping its aspect, enlarged at most twice; the margins are half the free space, rounded up.
// With fillSmallMargins, margins both under 20% of the fitted size are closed by stretching.
// With fitSquare the picture is width x height: a margin under 8% of the fitted side is closed,
// a remaining one is filled with backColor; without it the picture is the fitted size. The
// filter (sfDefault: the program's default) is set on the source and the copy. Null for an
// empty source or size.
std::unique_ptr<TBitmap32> CreateScaledPicture(TBitmap32& source, int width, int height, int inset,
                                               TStretchFilter filter, bool fillSmallMargins, bool fitSquare,
                                               vcl::TColor backColor);

// Draws `source` aspect-fitted into the whole target (zoomLimit 0: 2.0) with the default
// filter, the margins filled with backColor; the target records the margins and takes the
// source's picture-file fields.
void DrawFittedInto(TBitmap32& source, TBitmap32& target, vcl::TColor backColor, double zoomLimit);
