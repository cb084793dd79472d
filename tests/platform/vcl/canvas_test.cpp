/*
 * Draws on small bitmaps through TCanvas and reads single pixels back, mostly the last one a call
 * should paint and the first one it should leave alone. Shapes and block copies come first, then
 * text, whose cells and sizes depend on the test font being loaded before anything is drawn. The
 * last tests compare the lines a TCanvasRecorder logs, once attached to one canvas and once set
 * globally for canvases the test does not attach itself.
 */
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/canvas_recorder.h"
#include "tests/support/test_font.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

using namespace vcl;

// A white 12 x 12 bitmap to draw on.
class CanvasRules : public testing::Test {
protected:
    CanvasRules() : bitmap_(12, 12) {}
    // Returns a reference, so the pen, brush and pen position a test sets last through its later
    // calls.
    TCanvas& canvas() { return bitmap_.Canvas(); }
    TColor at(int x, int y) { return canvas().Pixel(x, y); }
    TBitmap bitmap_;
};

TEST_F(CanvasRules, ColourLayoutIsBlueGreenRed)
{
    // Red sits in the lowest byte and blue in the third, so RGB(1, 2, 3) is 1 + (2 << 8) + (3 <<
    // 16) = 0x00030201.
    EXPECT_EQ(ToQColor(0x000000FF), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0x00FF0000), QColor(0, 0, 255));
    EXPECT_EQ(RGB(1, 2, 3), 0x00030201u);
    EXPECT_EQ(FromQColor(QColor(0x11, 0x22, 0x33)), 0x00332211u);
}

// One pixel to probe and the colour it should have. The table below serves FillRect, FrameRect and
// Rectangle alike, since all three have to paint the same outer edge in red.
struct EdgeCase {
    const char* name;
    int x;
    int y;
    TColor expected;
};

// Each figure covers (2,2)..(7,7) of the rectangle (2,2,8,8); column 8 and row 8 stay white.
const EdgeCase kEdges[] = {
    {"left edge", 2, 4, clRed},
    {"top edge", 4, 2, clRed},
    {"last column", 7, 4, clRed},
    {"last row", 4, 7, clRed},
    {"right edge left out", 8, 4, clWhite},
    {"bottom edge left out", 4, 8, clWhite},
};

TEST_F(CanvasRules, FillRectLeavesOutRightAndBottom)
{
    canvas().Brush.Color = clRed;
    canvas().FillRect(Rect(2, 2, 8, 8));
    for (const EdgeCase& c : kEdges)
        EXPECT_EQ(at(c.x, c.y), c.expected) << c.name;
}

TEST_F(CanvasRules, FrameRectDrawsTheBorderInsideTheRectangle)
{
    // The frame takes its colour from the brush, not from the pen.
    canvas().Brush.Color = clRed;
    canvas().FrameRect(Rect(2, 2, 8, 8));
    for (const EdgeCase& c : kEdges)
        EXPECT_EQ(at(c.x, c.y), c.expected) << c.name;
    EXPECT_EQ(at(4, 4), clWhite) << "inside stays";
}

TEST_F(CanvasRules, RectangleOutlinesWithThePenAndFillsWithTheBrush)
{
    // The pen is red so that the shared edge table fits the outline; the blue brush shows only
    // inside.
    canvas().Pen.Color = clRed;
    canvas().Brush.Color = clBlue;
    canvas().Rectangle(2, 2, 8, 8);
    for (const EdgeCase& c : kEdges)
        EXPECT_EQ(at(c.x, c.y), c.expected) << c.name;
    EXPECT_EQ(at(4, 4), clBlue);
}

TEST_F(CanvasRules, RectangleWithAClearBrushKeepsTheInside)
{
    canvas().Pen.Color = clRed;
    canvas().Brush.Style = TBrushStyle::bsClear;
    canvas().Rectangle(2, 2, 8, 8);
    // With nothing filled in, the bitmap's white remains, while the pen still reaches the last
    // corner at (7,7).
    EXPECT_EQ(at(4, 4), clWhite);
    EXPECT_EQ(at(7, 7), clRed);
}

TEST_F(CanvasRules, LineToLeavesOutTheEndPointAndMovesThePen)
{
    canvas().Pen.Color = clRed;
    canvas().MoveTo(1, 1);
    // Paints columns 1 to 5 and leaves the pen at (6,1). The next line paints that point first, so
    // joined lines have no gap.
    canvas().LineTo(6, 1);
    EXPECT_EQ(at(1, 1), clRed);
    EXPECT_EQ(at(5, 1), clRed);
    EXPECT_EQ(at(6, 1), clWhite);
    EXPECT_EQ(canvas().PenPos, TPoint(6, 1));
    canvas().LineTo(6, 6);
    EXPECT_EQ(at(6, 1), clRed) << "the next line starts on the old end point";
    EXPECT_EQ(at(6, 6), clWhite);
}

TEST_F(CanvasRules, DiagonalLineStopsBeforeItsEnd)
{
    canvas().Pen.Color = clRed;
    canvas().MoveTo(0, 0);
    canvas().LineTo(4, 4);
    EXPECT_EQ(at(3, 3), clRed);
    EXPECT_EQ(at(4, 4), clWhite);
}

TEST_F(CanvasRules, PolygonFillsWithTheBrush)
{
    canvas().Pen.Color = clRed;
    canvas().Brush.Color = clBlue;
    // The first point is not repeated at the end. The red pixel at (1,5) lies on the side from
    // (1,10) back to (1,1), so the figure closes itself.
    canvas().Polygon({TPoint(1, 1), TPoint(10, 1), TPoint(10, 10), TPoint(1, 10)});
    EXPECT_EQ(at(5, 5), clBlue);
    EXPECT_EQ(at(1, 5), clRed);
}

struct EllipseCase {
    const char* name;
    TRect rect;
};

// The drawn pixels span the rectangle without its right and bottom edges, the corners stay
// outside the curve, and the middle takes the brush.
TEST_F(CanvasRules, EllipseFillsItsBoundingRectangleLeavingOutRightAndBottom)
{
    const EllipseCase cases[] = {
        {"even sizes", Rect(2, 2, 10, 8)},
        {"odd sizes", Rect(1, 3, 10, 10)},
        {"circle", Rect(0, 0, 12, 12)},
    };
    for (const EllipseCase& c : cases) {
        // The cases share one bitmap, so the previous ellipse has to be painted over before the
        // next is measured.
        canvas().Brush.Color = clWhite;
        canvas().FillRect(Rect(0, 0, 12, 12));
        canvas().Pen.Color = clRed;
        canvas().Brush.Color = clBlue;
        canvas().Ellipse(c.rect);
        // Starts inside out, so the first painted pixel sets all four sides; if nothing is painted
        // it matches none of the cases.
        TRect drawn = Rect(12, 12, -1, -1);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                if (at(x, y) == clWhite)
                    continue;
                // Adding 1 makes the right and bottom edges exclusive, as in the rectangles given:
                // a last painted column of 9 gives a Right of 10.
                drawn = Rect(std::min(drawn.Left, x), std::min(drawn.Top, y), std::max(drawn.Right, x + 1),
                             std::max(drawn.Bottom, y + 1));
            }
        }
        EXPECT_EQ(drawn, c.rect) << c.name;
        EXPECT_EQ(at(c.rect.Left, c.rect.Top), clWhite) << c.name;
        EXPECT_EQ(at(c.rect.Right - 1, c.rect.Bottom - 1), clWhite) << c.name;
        // For the rectangle (2,2,10,8) the middle is (6,5) and the top of the curve is (6,2). Odd
        // sums round down, so (1,3,10,10) is probed at (5,6).
        EXPECT_EQ(at((c.rect.Left + c.rect.Right) / 2, (c.rect.Top + c.rect.Bottom) / 2), clBlue) << c.name;
        EXPECT_EQ(at((c.rect.Left + c.rect.Right) / 2, c.rect.Top), clRed) << c.name;
    }
}

TEST_F(CanvasRules, CopyRectAndBitBltCopyBlocks)
{
    TBitmap source(4, 4);
    source.Canvas().Brush.Color = clLime;
    source.Canvas().FillRect(Rect(0, 0, 2, 2));
    // Two by two pixels land on (5,5) to (6,6), which makes (7,7) the first one outside.
    BitBlt(canvas(), 5, 5, 2, 2, source.Canvas(), 0, 0);
    EXPECT_EQ(at(5, 5), clLime);
    EXPECT_EQ(at(6, 6), clLime);
    EXPECT_EQ(at(7, 7), clWhite);
    // The lime 2 x 2 block is enlarged to 4 x 4, so its last pixel is (3,3).
    canvas().CopyRect(Rect(0, 0, 4, 4), source.Canvas(), Rect(0, 0, 2, 2));
    EXPECT_EQ(at(3, 3), clLime) << "stretched";
    EXPECT_EQ(at(4, 4), clWhite);
}

TEST_F(CanvasRules, CopyWithinOnePictureReadsTheOldPixels)
{
    canvas().Brush.Color = clRed;
    canvas().FillRect(Rect(0, 0, 4, 1));
    // Source columns 0 to 3 and target columns 2 to 5 overlap in 2 and 3. Column 5 gets its red
    // from column 3.
    canvas().CopyRect(Rect(2, 0, 6, 1), canvas(), Rect(0, 0, 4, 1));
    EXPECT_EQ(at(5, 0), clRed);
    EXPECT_EQ(at(6, 0), clWhite);
}

class TextRules : public testing::Test {
protected:
    void SetUp() override
    {
        family_ = zv::test::loadTestFont();
        // A fatal failure in SetUp keeps the test body from running, so no figures are compared in
        // some other font.
        ASSERT_FALSE(family_.isEmpty()) << "the test font DejaVu Sans is missing (fonts-dejavu-core)";
        bitmap_.Canvas().Font.Name = family_;
        bitmap_.Canvas().Font.Size = 10;
    }
    QString family_;
    TBitmap bitmap_ {80, 30};
};

TEST_F(TextRules, OpaqueTextFillsItsCellWithTheBrush)
{
    TCanvas& c = bitmap_.Canvas();
    c.Brush.Color = clBlue;
    c.TextOut(2, 2, QStringLiteral("i"));
    // The first column past the text's cell: the cell covers 2 to right - 1, and TextOut leaves
    // the pen at right, on the same row.
    const int right = 2 + c.TextWidth(QStringLiteral("i"));
    // The cell's last column holds no glyph pixels of an "i" but is filled.
    EXPECT_EQ(c.Pixel(right - 1, 2), clBlue);
    EXPECT_EQ(c.Pixel(right, 2), clWhite);
    EXPECT_EQ(c.Pixel(2, 2 + c.TextHeight(QStringLiteral("i"))), clWhite);
    EXPECT_EQ(c.PenPos, TPoint(right, 2));
}

TEST_F(TextRules, TransparentTextKeepsTheBackground)
{
    TCanvas& c = bitmap_.Canvas();
    c.Brush.Style = TBrushStyle::bsClear;
    c.Font.Color = clRed;
    c.TextOut(2, 2, QStringLiteral("i"));
    const int right = 2 + c.TextWidth(QStringLiteral("i"));
    // The column that the opaque text fills with blue stays white here.
    EXPECT_EQ(c.Pixel(right - 1, 2), clWhite);
    int reddish = 0;
    // Smoothed glyph edges may blend red with white, so a pixel counts when its red exceeds its
    // green, without having to equal clRed.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            reddish += c.Pixel(x, y) != clWhite && GetRValue(c.Pixel(x, y)) > GetGValue(c.Pixel(x, y));
    EXPECT_GT(reddish, 0) << "the glyph itself is drawn";
}

TEST_F(TextRules, TextRectClipsAndFillsTheWholeRectangle)
{
    TCanvas& c = bitmap_.Canvas();
    c.Brush.Color = clLime;
    c.Font.Color = clBlack;
    // The text starts right of the rectangle: only the fill shows inside it.
    c.TextRect(Rect(10, 5, 20, 15), 20, 5, QStringLiteral("WWWWWW"));
    EXPECT_EQ(c.Pixel(19, 14), clLime);
    EXPECT_EQ(c.Pixel(10, 5), clLime);
    // The text itself would start in column 20, so a single painted pixel here means the clip
    // failed. ASSERT stops at the first one instead of reporting up to 1800.
    for (int x = 20; x < 80; ++x)
        for (int y = 0; y < 30; ++y)
            ASSERT_EQ(c.Pixel(x, y), clWhite) << "clipped at " << x << "," << y;
}

struct WidthCase {
    const char* text;
    int size;
    TFontStyles style;
    int width;
};

// Figures of DejaVu Sans at 96 dots per inch, checked in: a change means text no longer
// measures the same, and every layout that depends on it moves.
const WidthCase kWidths[] = {
    {"Hello", 10, 0, 33},   {"The quick brown fox", 10, 0, 131},
    {"HeigypIT", 8, 0, 48}, {"Zorvane", 12, fsBold, 74},
    {"", 10, 0, 0},
};

TEST_F(TextRules, TextWidthsOfTheTestFont)
{
    TCanvas& c = bitmap_.Canvas();
    for (const WidthCase& w : kWidths) {
        // The canvas keeps its font between rows, so both size and style are set each time;
        // otherwise the bold of one row would carry into the next.
        c.Font.Size = w.size;
        c.Font.Style = w.style;
        EXPECT_EQ(c.TextWidth(QString::fromUtf8(w.text)), w.width) << w.text << " at " << w.size;
    }
}

TEST_F(TextRules, TextHeightIsTheFontsCellHeight)
{
    TCanvas& c = bitmap_.Canvas();
    c.Font.Size = 10;
    EXPECT_EQ(c.TextHeight(QStringLiteral("x")), 15);
    // The height does not depend on the letters: a lone dot measures as much as text with
    // descenders.
    EXPECT_EQ(c.TextHeight(QStringLiteral("HeigypIT")), c.TextHeight(QStringLiteral(".")));
}

TEST(CanvasRecorder, LogsTextCallsWithFontAndBrush)
{
    TCanvasRecorder recorder;
    TBitmap bitmap(40, 20);
    // This recorder is attached to the one canvas. Setting properties logs no lines of its own;
    // their values appear in the drawing calls that follow.
    bitmap.Canvas().SetRecorder(&recorder);
    bitmap.Canvas().Font.Style = fsBold;
    bitmap.Canvas().Font.Color = clRed;
    bitmap.Canvas().Brush.Style = TBrushStyle::bsClear;
    bitmap.Canvas().TextOut(3, 4, QStringLiteral("Hi"));
    bitmap.Canvas().Brush.Style = TBrushStyle::bsSolid;
    // The brush colour was not set, so the log shows the white it starts with. A fill is logged
    // with its brush but without the font.
    bitmap.Canvas().FillRect(Rect(0, 0, 5, 5));
    const QStringList expected = {
        QStringLiteral("TextOut(3,4,\"Hi\") font=\"DejaVu Sans\",11px,0x000000FF,b brush=clear"),
        QStringLiteral("FillRect(0,0,5,5) brush=0x00FFFFFF"),
    };
    EXPECT_EQ(recorder.Lines(), expected);
}

TEST(CanvasRecorder, TheGlobalRecorderSeesCanvasesMadeElsewhere)
{
    TCanvasRecorder recorder;
    SetGlobalCanvasRecorder(&recorder);
    {
        // A 32-bit picture made inside the code under test, drawing its text.
        TBitmap picture(30, 10, TPixelFormat::pf32bit);
        picture.Canvas().TextRect(Rect(0, 0, 30, 10), 1, 1, QStringLiteral("x"));
    }
    // The global setting points at a local object, so it has to be cleared before the recorder
    // goes out of scope.
    SetGlobalCanvasRecorder(nullptr);
    EXPECT_EQ(recorder.LinesOf(QStringLiteral("TextRect")).size(), 1);
}

}  // namespace
