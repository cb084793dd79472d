/*
 * Paints the picture box before there is a picture: fill, the empty-disc picture if loaded, then
 * the greeting. The text size is found by measuring on the same canvas that draws it.
 */
#include "theater/window/picture/intro_picture.h"

#include "covers/pictures/placeholder_style.h"
#include "drawing/bitmap32.h"
#include "drawing/text_output.h"

namespace {

constexpr int kSmallestPoints = 8;
constexpr int kLargestPoints = 24;

}  // namespace

int IntroFontSize(vcl::TCanvas& canvas, const QString& text, int maxWidth)
{
    int size = kLargestPoints;
    for (; size > kSmallestPoints; --size) {
        canvas.Font.Height = 0;
        canvas.Font.Size = size;
        if (canvas.TextWidth(text) <= maxWidth)
            break;
    }
    // The loop ends at 8 without trying it, leaving 9 on the canvas, so the chosen size is set
    // again here.
    canvas.Font.Height = 0;
    canvas.Font.Size = size;
    return size;
}

void PaintIntroPicture(vcl::TCanvas& canvas, const QRect& box, const QString& text, vcl::TColor fill,
                       vcl::TColor textColor)
{
    const vcl::TRect area = vcl::TRect::FromQRect(box);
    canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    canvas.Brush.Color = fill;
    canvas.FillRect(area);
    if (gEmptyCDPicture)
        canvas.StretchDraw(area, gEmptyCDPicture->Image());
    if (text.isEmpty())
        return;
    // Must come before TextHeight below, which measures with the font size left on the canvas. A
    // box 400 wide allows a text 100 wide.
    IntroFontSize(canvas, text, box.width() / 4);
    canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    const int y = box.top() + (box.height() - canvas.TextHeight(text)) / 2;
    TextOutCentered(canvas, box.left(), y, canvas.Font.Style, textColor, text, box.left() + box.width());
}
