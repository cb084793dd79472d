#pragma once

#include <QRect>

#include <memory>
#include <vector>

class TBitmap32;

// The picture of a compilation: the covers of its albums in a square grid on a gradient of the
// mosaic colour (gMosaicColor, placeholder_style.h). Any thread, on pictures it owns.

// The cells of `count` covers in a size x size mosaic, in drawing order: c = ceil(sqrt(count))
// columns of square cells (size div c), the rows needed for count, the grid centred vertically
// and a short last row centred horizontally (both by half cells).
std::vector<QRect> MosaicCells(int count, int size);

// A new size x size mosaic of the covers (none: the background alone), each stretched into its
// cell. The covers stay the caller's; the mosaic takes the picture-file fields of the last one.
std::unique_ptr<TBitmap32> CreateCoverMosaic(const std::vector<TBitmap32*>& covers, int size);
