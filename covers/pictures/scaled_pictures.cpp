/*
 * Fits a source picture into a box and stretches it there. Both public functions get size and
 * margins from fitInto, draw with StretchImageInto and pass on the source's picture-file fields.
 * CreateScaledPicture may widen the fit to close margins before it draws, while DrawFittedInto
 * draws the fit as computed.
 */
#include "covers/pictures/scaled_pictures.h"

#include "drawing/bitmap32.h"
#include "drawing/bitmap_sizes.h"
#include "drawing/colors.h"
#include "drawing/crop_resize.h"

namespace {

constexpr double kZoomLimit = 2.0;

struct TFit {
    int width = 0;
    int height = 0;
    int marginX = 0;
    int marginY = 0;
};

TFit fitInto(int sourceWidth, int sourceHeight, int boxWidth, int boxHeight, double zoom)
{
    TFit fit;
    int offsetX = 0;
    int offsetY = 0;
    FitSize(sourceWidth, sourceHeight, boxWidth, boxHeight, 0.0, zoom, fit.width, fit.height, offsetX,
            offsetY);
    // FitSize's own offsets are not used. An odd remainder goes to the left or top: 75 in a box of
    // 100 gives 13 before and 12 after.
    fit.marginX = (boxWidth - fit.width + 1) / 2;
    fit.marginY = (boxHeight - fit.height + 1) / 2;
    return fit;
}

void recordFit(TBitmap32& target, const TFit& fit)
{
    target.MarginLeft = fit.marginX;
    target.MarginTop = fit.marginY;
    target.FittedWidth = fit.width;
    target.FittedHeight = fit.height;
}

}  // namespace

std::unique_ptr<TBitmap32> CreateScaledPicture(TBitmap32& source, int width, int height, int inset,
                                               TStretchFilter filter, bool fillSmallMargins, bool fitSquare,
                                               vcl::TColor backColor)
{
    const int sourceWidth = source.Width() - 2 * inset;
    const int sourceHeight = source.Height() - 2 * inset;
    if (sourceWidth < 1 || sourceHeight < 1 || width < 1 || height < 1)
        return nullptr;
    TFit fit = fitInto(sourceWidth, sourceHeight, width, height, kZoomLimit);
    // Closing a margin stretches the picture to the box in that direction, which gives up the
    // exact aspect.
    const auto close = [&fit, width, height](bool horizontal, bool vertical) {
        if (horizontal) {
            fit.width = width;
            fit.marginX = 0;
        }
        if (vertical) {
            fit.height = height;
            fit.marginY = 0;
        }
    };
    // Both margins must be small. A 100 x 90 source in a 200 x 200 box fits as 200 x 180 with a
    // margin of 10, under 36, so it is stretched to the full box.
    if (fillSmallMargins && fit.marginX < 0.2 * fit.width && fit.marginY < 0.2 * fit.height)
        close(true, true);
    source.StretchFilter = filter;
    auto picture = std::make_unique<TBitmap32>();
    picture->StretchFilter = filter;
    if (fitSquare) {
        // Each direction is judged alone here. In a box of 200, a fitted height of 180 leaves 10,
        // under 14.4, and is closed; 160 leaves 20, over 12.8, and stays.
        close(fit.marginX < 0.08 * fit.width, fit.marginY < 0.08 * fit.height);
        picture->SetSize(width, height);
        if (fit.marginX > 0 || fit.marginY > 0)
            picture->Clear(Color32FromWindow(backColor));
        StretchImageInto(source, *picture, fit.marginX, fit.marginY, fit.width, fit.height, inset, filter,
                         1.0);
        recordFit(*picture, fit);
    } else {
        // Without fitSquare the picture has no margins, so no fit is recorded.
        picture->SetSize(fit.width, fit.height);
        StretchImageInto(source, *picture, 0, 0, fit.width, fit.height, inset, filter, 1.0);
    }
    picture->CopyPictureInfo(source);
    return picture;
}

void DrawFittedInto(TBitmap32& source, TBitmap32& target, vcl::TColor backColor, double zoomLimit)
{
    if (source.IsEmpty() || target.IsEmpty())
        return;
    const TFit fit = fitInto(source.Width(), source.Height(), target.Width(), target.Height(),
                             zoomLimit == 0 ? kZoomLimit : zoomLimit);
    if (fit.marginX > 0 || fit.marginY > 0)
        target.Clear(Color32FromWindow(backColor));
    StretchImageInto(source, target, fit.marginX, fit.marginY, fit.width, fit.height, 0, sfDefault, 1.0);
    recordFit(target, fit);
    target.CopyPictureInfo(source);
}
