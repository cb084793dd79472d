/*
 * Checks the gradient, arrow, triangle and frame drawing functions in two ways: by the pixels they
 * leave in a picture and by the calls a canvas recorder logs. A test that needs pixels builds a
 * canvas over a white image. One that needs only the calls uses a canvas with no image and
 * attaches the recorder before drawing. Expected colours are computed with BlendColors from the
 * same two end colours the drawing gets, so the tests pin down which fraction belongs to which row
 * or column, and where the edges lie.
 */
#include "drawing/colors.h"
#include "drawing/shapes.h"
#include "platform/vcl/canvas_recorder.h"
#include "tests/drawing/picture_fixtures.h"

#include <gtest/gtest.h>

namespace {

// The two ends differ in both red and blue and share a green of 0, so swapped ends or swapped
// channels change the result.
constexpr vcl::TColor kC1 = vcl::RGB(200, 0, 0);
constexpr vcl::TColor kC2 = vcl::RGB(0, 0, 200);

// A TColor keeps red in its low byte while a QRgb keeps blue there, so a window colour must be
// converted before it is compared with a picture's pixel.
QRgb rgbOf(vcl::TColor color)
{
    return Color32FromWindow(color);
}

// A colour as the canvas recorder writes it.
QString recordedColor(vcl::TColor color)
{
    // Only the digits are turned to upper case; the prefix keeps its small x. For kC1, 200 is C8
    // in hex and red is the low byte, which gives 0x000000C8; kC2 gives 0x00C80000.
    return QStringLiteral("0x")
        + QString::number(quint32(color), 16).rightJustified(8, QLatin1Char('0')).toUpper();
}

TEST(DrawGradientRect, ColumnsFromFirstToLastColour)
{
    QImage image = solidPicture(20, 10, kWhite32);
    vcl::TCanvas canvas(&image);
    canvas.Pen.Color = vcl::clLime;
    // With the flags false, true the colour changes from column to column; the tests by rows pass
    // true, false.
    DrawGradientRect(canvas, vcl::Rect(2, 1, 12, 8), kC1, false, true, kC2);
    EXPECT_EQ(image.pixel(2, 1), rgbOf(kC1));
    // The column at Right is painted too, in the second colour, so the rectangle covers 2 to 12,
    // which is 11 columns.
    EXPECT_EQ(image.pixel(12, 7), rgbOf(kC2));
    // Column 7 lies (7 - 2) / 10 = 0.5 of the way across.
    EXPECT_EQ(image.pixel(7, 4), rgbOf(BlendColors(kC1, kC2, 0.5)));
    // Pen lines leave out their end row.
    EXPECT_EQ(image.pixel(7, 8), kWhite32);
    EXPECT_EQ(image.pixel(13, 4), kWhite32);
    // The lime set before the call must come back, since callers go on drawing with the same
    // canvas.
    EXPECT_EQ(canvas.Pen.Color, vcl::clLime);
}

// By rows over a full-width bar, as the play bar draws it: every row is one filled line of the
// model's colour, drawn and recorded, with the rows above and below untouched and the pen kept.
// A height of 0 draws nothing and a height of 1 only the first row, in the first colour.
TEST(DrawGradientRect, EveryRowHasTheModelsColour)
{
    struct Case {
        int top;
        int bottom;
    };
    // The spans are 0, 1, 7 and 19. The last case ends on row 19, the bottom row of the picture,
    // so its extra row at Bottom still fits.
    for (const Case c : {Case {3, 3}, Case {0, 1}, Case {2, 9}, Case {0, 19}}) {
        SCOPED_TRACE(c.bottom - c.top);
        QImage image = solidPicture(30, 20, kWhite32);
        vcl::TCanvasRecorder recorder;
        vcl::TCanvas canvas(&image);
        canvas.SetRecorder(&recorder);
        canvas.Pen.Color = vcl::clLime;
        // A clear brush on entry shows two things: the rows are filled all the same, and the style
        // is put back afterwards.
        canvas.Brush.Style = vcl::TBrushStyle::bsClear;
        DrawGradientRect(canvas, vcl::Rect(4, c.top, 26, c.bottom), kC1, true, false, kC2);
        const int span = c.bottom - c.top;
        // The last painted row. An empty span gives top - 1, so no row counts as inside; a span of
        // 1 stops at the top row; longer spans include the row at Bottom. For {2, 9} that is rows
        // 2 to 9, or 8 fills.
        const int last = span == 0 ? c.top - 1 : span == 1 ? c.top : c.bottom;
        const QStringList fills = recorder.LinesOf(QStringLiteral("FillRect"));
        EXPECT_EQ(fills.size(), last - c.top + 1);
        for (int y = 0; y < image.height(); ++y) {
            SCOPED_TRACE(y);
            const bool inside = y >= c.top && y <= last;
            // Rows outside the rectangle have no model colour (an empty span has no fraction).
            const vcl::TColor model = !inside ? kC1
                : y == c.top                  ? kC1
                : y == c.bottom               ? kC2
                                              : BlendColors(kC1, kC2, double(y - c.top) / span);
            if (inside) {
                EXPECT_TRUE(fills.contains(QStringLiteral("FillRect(4,%1,26,%2) brush=%3")
                                               .arg(y)
                                               .arg(y + 1)
                                               .arg(recordedColor(model))))
                    << fills.join(u'\n').toStdString();
            }
            for (int x = 0; x < image.width(); ++x) {
                // Across the rows the right edge is left out: columns 4 to 25 are painted,
                // although the row at Bottom is.
                const QRgb expected = inside && x >= 4 && x < 26 ? rgbOf(model) : kWhite32;
                ASSERT_EQ(image.pixel(x, y), expected) << "x " << x;
            }
        }
        EXPECT_EQ(canvas.Pen.Color, vcl::clLime);
        EXPECT_EQ(canvas.Brush.Style, vcl::TBrushStyle::bsClear);
    }
}

// Pairs the width of a rectangle with the number of FillRect calls it must cause.
struct NarrowCase {
    int width;
    int linesDrawn;
};

class GradientNarrow : public testing::TestWithParam<NarrowCase> {};

TEST_P(GradientNarrow, DrawsOnlyWhatTheWidthAllows)
{
    vcl::TCanvasRecorder recorder;
    vcl::TCanvas canvas;
    canvas.SetRecorder(&recorder);
    DrawGradientRect(canvas, vcl::Rect(5, 0, 5 + GetParam().width, 10), kC1, false, true, kC2);
    EXPECT_EQ(recorder.LinesOf(QStringLiteral("FillRect")).size(), GetParam().linesDrawn);
}

// From a width of 2 on there is one line more than the width, because the column at Right is drawn
// as well: 5 gives 6. Widths 0 and 1 do not get that extra line.
INSTANTIATE_TEST_SUITE_P(Table, GradientNarrow,
                         testing::Values(NarrowCase {0, 0}, NarrowCase {1, 1}, NarrowCase {2, 3},
                                         NarrowCase {5, 6}));

TEST(DrawGradientRect32, PaintsTheLastColumnAndRowInTheSecondColour)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(20, 20, kWhite32));
    // Both far edges belong to the area here, so (10, 10) is painted and (11, 10) is not. Row 6 is
    // halfway, (6 - 2) / 8.
    DrawGradientRect32(bitmap, vcl::Rect(2, 2, 10, 10), kC1, true, false, kC2);
    EXPECT_EQ(bitmap.Pixel(10, 10), rgbOf(kC2));
    EXPECT_EQ(bitmap.Pixel(2, 2), rgbOf(kC1));
    EXPECT_EQ(bitmap.Pixel(6, 6), rgbOf(BlendColors(kC1, kC2, 0.5)));
    EXPECT_EQ(bitmap.Pixel(11, 10), kWhite32);
}

TEST(DrawGradientRect32, ClipsToTheBitmap)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(4, 4, kWhite32));
    DrawGradientRect32(bitmap, vcl::Rect(-5, -5, 50, 50), kC1, false, true, kC2);
    // The fraction is counted from the rectangle's own left edge, not from the clipped one: column
    // 0 is 5 columns in from -5, out of a width of 55.
    EXPECT_EQ(bitmap.Pixel(0, 0), rgbOf(BlendColors(kC1, kC2, 5.0 / 55)));
}

// The corners are given as the recorder writes them, so their order matters as well as their
// positions.
struct ArrowCase {
    int direction;
    const char* points;
};

class ArrowPoints : public testing::TestWithParam<ArrowCase> {};

TEST_P(ArrowPoints, TriangleCorners)
{
    vcl::TCanvasRecorder recorder;
    vcl::TCanvas canvas;
    canvas.SetRecorder(&recorder);
    DrawArrow(canvas, 10, 20, GetParam().direction, vcl::clNone, vcl::clRed, 7, 4);
    const QStringList lines = recorder.LinesOf(QStringLiteral("Polygon"));
    ASSERT_EQ(lines.size(), 1);
    // Only the start of the line is compared, which leaves the pen and brush that follow the
    // corners out of the check.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Polygon(") + QString::fromUtf8(GetParam().points)
                                    + QStringLiteral(")")))
        << lines[0].toStdString();
}

// Directions 0 to 3 point right, left, up and down around (10, 20). The corners reach 3 pixels to
// either side in x. For up and down, the tip is 4 rows from the base: 22 to 18 and 17 to 21.
INSTANTIATE_TEST_SUITE_P(Table, ArrowPoints,
                         testing::Values(ArrowCase {0, "7,17;13,20;7,23"}, ArrowCase {1, "7,20;13,17;13,23"},
                                         ArrowCase {2, "7,22;10,18;13,22"},
                                         ArrowCase {3, "7,17;13,17;10,21"}));

TEST(DrawArrow, UnknownDirectionDrawsNothing)
{
    vcl::TCanvasRecorder recorder;
    vcl::TCanvas canvas;
    canvas.SetRecorder(&recorder);
    // 4 is the first value past the four directions; the whole log must stay empty, not just the
    // polygons.
    DrawArrow(canvas, 10, 20, 4, vcl::clNone, vcl::clRed, 7, 4);
    EXPECT_TRUE(recorder.Lines().isEmpty());
}

TEST(DrawTriangle, NoneKeepsAndRestoresCanvasColours)
{
    vcl::TCanvas canvas;
    canvas.Pen.Color = vcl::clGreen;
    canvas.Brush.Color = vcl::clYellow;
    vcl::TCanvasRecorder recorder;
    canvas.SetRecorder(&recorder);
    // clNone for the line leaves the canvas's own pen in use, so the green set above, 0x00008000,
    // is what gets recorded. The red fill is temporary and the yellow brush returns.
    DrawTriangle(canvas, {0, 0}, {4, 0}, {2, 2}, vcl::clNone, vcl::clRed);
    EXPECT_TRUE(recorder.Lines()[0].contains(QStringLiteral("pen=0x00008000")))
        << recorder.Lines()[0].toStdString();
    EXPECT_EQ(canvas.Brush.Color, vcl::clYellow);
}

TEST(DrawRectFrame, OuterOutlineOfTheGrownRectangle)
{
    vcl::TCanvasRecorder recorder;
    vcl::TCanvas canvas;
    canvas.SetRecorder(&recorder);
    DrawRectFrame(canvas, vcl::Rect(10, 10, 20, 20), vcl::clRed, true, 2);
    const QStringList lines = recorder.LinesOf(QStringLiteral("LineTo"));
    ASSERT_EQ(lines.size(), 4);
    // The frame lies outside the rectangle: 10 - 2 = 8 on the near sides and 20 + 2 - 1 = 21 on
    // the far ones. The fourth line returns to the starting corner (8, 8) and closes the outline.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("LineTo(8,8,21,8)"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("LineTo(8,21,8,8)"))) << lines[3].toStdString();
    EXPECT_EQ(canvas.Pen.Width, 1);
}

}  // namespace
