/*
 * Composes several covers into one square picture. CreateCoverMosaic paints a gradient in two
 * halves, asks MosaicCells for the layout and stretches each cover into the cell of the same
 * index. The layout is plain arithmetic and touches no bitmap.
 */
#include "covers/pictures/cover_mosaic.h"

#include "covers/pictures/placeholder_style.h"
#include "drawing/bitmap32.h"
#include "drawing/colors.h"
#include "drawing/shapes.h"
#include "foundation/text/log.h"

#include <cmath>
#include <exception>

namespace {

// Half a cell, rounded: the step that centres a missing row or cover.
int halfCell(int cell)
{
    return static_cast<int>(cell * 0.5 + 0.5);
}

void drawBackground(TBitmap32& mosaic, int size)
{
    const vcl::TColor base = gMosaicColor;
    // The lightening grows with the mosaic's size. The two halves below take the same colours in
    // opposite order.
    const vcl::TColor light = LightenColor(base, size / 2, false);
    const int middle = size / 2;
    DrawGradientRect32(mosaic, vcl::Rect(0, 0, size - 1, middle - 1), light, true, false, base);
    DrawGradientRect32(mosaic, vcl::Rect(0, middle, size - 1, size - 1), base, true, false, light);
}

}  // namespace

std::vector<QRect> MosaicCells(int count, int size)
{
    std::vector<QRect> cells;
    if (count < 1 || size < 1)
        return cells;
    // The added fractions round up but leave whole results alone: 4 covers give 2.999, so 2
    // columns. For 5 covers at size 300 there are 3 columns, a cell of 100 and 2 rows, so y starts
    // at 50 * (3 - 2) = 50, and the last row, with 2 covers, starts at x = (3 + 3 - 5) * 50 = 50.
    const int columns = static_cast<int>(std::sqrt(count) + 0.999);
    const int cell = size / columns;
    const int rows = static_cast<int>(static_cast<double>(count) / columns + 0.99);
    int y = halfCell(cell) * (columns - rows);
    for (int first = 0; first < count; first += columns) {
        const bool shortLastRow = count - first < columns;
        int x = shortLastRow ? (columns + first - count) * halfCell(cell) : 0;
        for (int i = first; i < count && i < first + columns; ++i) {
            cells.emplace_back(x, y, cell, cell);
            x += cell;
        }
        y += cell;
    }
    return cells;
}

std::unique_ptr<TBitmap32> CreateCoverMosaic(const std::vector<TBitmap32*>& covers, int size)
{
    auto mosaic = std::make_unique<TBitmap32>();
    mosaic->StretchFilter = sfDefault;
    mosaic->SetSize(size, size);
    if (mosaic->IsEmpty())
        return mosaic;
    drawBackground(*mosaic, size);
    const std::vector<QRect> cells = MosaicCells(static_cast<int>(covers.size()), size);
    for (size_t i = 0; i < cells.size(); ++i) {
        TBitmap32* cover = covers[i];
        // A missing cover leaves the background visible in its cell, and the others keep their
        // places.
        if (!cover || cover->IsEmpty())
            continue;
        // Caught per cover, so one failure doesn't stop the rest. A cover whose drawing throws
        // doesn't pass on its picture info either.
        try {
            cover->DrawTo(*mosaic, cells[i]);
            mosaic->CopyPictureInfo(*cover);
        } catch (const std::exception&) {
            LogError(QStringLiteral("exception while creating compilation image"));
        }
    }
    return mosaic;
}
