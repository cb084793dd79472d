/*
 * Checks shadows, border darkening, tints and overlays by comparing single pixels with values
 * worked out from their formulas. Each test paints a small bitmap in a plain colour, runs one
 * operation and samples points inside the effect, at its edge and just beyond it. Rectangles are
 * not treated alike: some operations include the right and bottom edges and others stop before
 * them, and the sampled points fix which rule applies.
 */
#include "drawing/colors.h"
#include "drawing/shadows.h"
#include "tests/drawing/picture_fixtures.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Alpha is masked off, so pixels that differ only in alpha count as one colour.
QSet<QRgb> colorsOf(const QImage& image)
{
    QSet<QRgb> colors;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colors.insert(image.pixel(x, y) & 0xFFFFFF);
        }
    }
    return colors;
}

TEST(DrawBoxShadow, OnBlackOnlyBlackIsDrawn)
{
    vcl::TBitmap bitmap(60, 60);
    bitmap.Canvas().Brush.Color = vcl::clBlack;
    bitmap.Canvas().FillRect(vcl::Rect(0, 0, 60, 60));
    DrawBoxShadow(bitmap, vcl::Rect(10, 10, 40, 40), vcl::clBlack, true, true, true, true, 5);
    // Black mixed with black stays black in any proportion, so a second colour in the set would
    // mean that something else was drawn.
    EXPECT_EQ(colorsOf(bitmap.Image()), QSet<QRgb>({0}));
}

TEST(DrawBoxShadow, RightShadowFadesIntoTheBackground)
{
    vcl::TBitmap bitmap(60, 60);  // white
    bitmap.Canvas().Pen.Color = vcl::clRed;
    DrawBoxShadow(bitmap, vcl::Rect(10, 10, 40, 40), vcl::clWhite, true, true, false, false, 3);
    const vcl::TColor shadow = MixColors(vcl::clWhite, vcl::clBlack, 0.5);
    // Column x = R - 1 + i in mix(i / (W + 1)); rows T + 2 .. B - 1.
    EXPECT_EQ(bitmap.Canvas().Pixel(40, 20), BlendColors(shadow, vcl::clWhite, 0.25));
    // The row sampled next, 11, is just above the full-strength rows that start at 12, so it moves
    // a further 0.16 of the way to the background: 0.25 + 0.12 = 0.37.
    EXPECT_EQ(bitmap.Canvas().Pixel(42, 20), BlendColors(shadow, vcl::clWhite, 0.75));
    EXPECT_EQ(bitmap.Canvas().Pixel(40, 11), BlendColors(shadow, vcl::clWhite, 0.25 + 0.75 * 0.16));
    EXPECT_EQ(bitmap.Canvas().Pixel(43, 20), vcl::clWhite);
    EXPECT_EQ(bitmap.Canvas().Pixel(40, 9), vcl::clWhite);  // no top rounding without Top
    // The drawing must leave the caller's pen colour as it found it.
    EXPECT_EQ(bitmap.Canvas().Pen.Color, vcl::clRed);
}

TEST(DrawBoxShadow, BottomRowsAreRoundedAtTheLeft)
{
    vcl::TBitmap bitmap(60, 60);
    DrawBoxShadow(bitmap, vcl::Rect(10, 10, 40, 40), vcl::clWhite, true, false, false, false, 3);
    const vcl::TColor shadow = MixColors(vcl::clWhite, vcl::clBlack, 0.5);
    EXPECT_EQ(bitmap.Canvas().Pixel(20, 40), BlendColors(shadow, vcl::clWhite, 0.25));
    // x = 7 is the outermost column of the rounded end, three left of the rectangle: 0.25 + 0.69
    // gives 94 percent background. One column further left nothing is drawn.
    EXPECT_EQ(bitmap.Canvas().Pixel(7, 40), BlendColors(shadow, vcl::clWhite, 0.25 + 0.75 * 0.92));
    EXPECT_EQ(bitmap.Canvas().Pixel(6, 40), vcl::clWhite);
}

TEST(DrawSoftShadow32, DarkestBesideTheRectangle)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(40, 40, kWhite32));
    // The factor multiplies each channel: 255 * 0.4375 gives 112 beside the rectangle, and 255 *
    // 0.684 gives 174 at the corner. At the full distance of 4 the factor is 1, so that row stays
    // white, as does the inside of the rectangle.
    DrawSoftShadow32(bitmap, vcl::Rect(10, 10, 30, 30), 4);
    // d = 1: f = 1 - (3/4)^2 = 0.4375; d = 4: f = 1.
    EXPECT_EQ(bitmap.Pixel(20, 9), Color32(112, 112, 112));
    EXPECT_EQ(bitmap.Pixel(20, 6), kWhite32);
    EXPECT_EQ(bitmap.Pixel(30, 20), Color32(112, 112, 112));
    // Corner (dx, dy) = (1, 1): 1 - (3/4)^2 (3/4)^2.
    EXPECT_EQ(bitmap.Pixel(9, 9), Color32(174, 174, 174));
    EXPECT_EQ(bitmap.Pixel(20, 20), kWhite32);
}

TEST(DrawSoftShadow32, RectangleAtTheEdgeDrawsNothingBeyondIt)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(20, 20, kWhite32));
    // The rectangle touches the top, left and right edges, so only the rows from 10 down can be
    // darkened. The shadow width of 12 reaches past the last row and has to be clipped.
    DrawSoftShadow32(bitmap, vcl::Rect(0, 0, 20, 10), 12);
    EXPECT_EQ(bitmap.Pixel(5, 5), kWhite32);
    EXPECT_LT(RedComponent(bitmap.Pixel(5, 10)), 255);
}

TEST(DarkenBorder32, FallsLinearlyAndAddsInCorners)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(30, 30, 0x80646464));
    // The change shrinks by 2 for each pixel inwards. 100 (0x64) becomes 80 at the edge and 90
    // five pixels in; in the corner both bands apply, giving 100 - 40 = 60.
    DarkenBorder32(bitmap, -20, 10);
    EXPECT_EQ(bitmap.Pixel(15, 0), 0x80505050u);  // -20 at the edge, alpha kept
    EXPECT_EQ(bitmap.Pixel(15, 5), 0x805A5A5Au);  // -10 half-way
    EXPECT_EQ(bitmap.Pixel(15, 10), 0x80646464u);  // 0 at Width in
    EXPECT_EQ(bitmap.Pixel(0, 0), 0x803C3C3Cu);  // both bands
}

TEST(VerticalTint32, RunsFromTopToBottomFactor)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(2, 3, 0x00FFFFFF));
    // Three rows give the factors 0, 0.5 and 1, so the first row keeps its colour and the last
    // gets the full tint.
    VerticalTint32(bitmap, kBlack32, 0.0, 1.0);
    EXPECT_EQ(bitmap.Pixel(0, 0), kWhite32);
    EXPECT_EQ(bitmap.Pixel(0, 1), Color32(128, 128, 128));
    // A falling channel stops one above the target (r(-255) = -254).
    EXPECT_EQ(bitmap.Pixel(0, 2), Color32(1, 1, 1));
}

TEST(TintedCopy32, NoColourMarkerCopiesUntinted)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(2, 2, 0xFF808080));
    bitmap.SourceFileName = QStringLiteral("x.png");
    // kNoColor32 stands for no tint at all, so the two factors have no effect. The file name goes
    // along with the copy.
    const std::unique_ptr<TBitmap32> copy = TintedCopy32(bitmap, kNoColor32, 0.9, 0.8);
    EXPECT_EQ(copy->Pixel(1, 1), 0xFF808080u);
    EXPECT_EQ(copy->SourceFileName, QStringLiteral("x.png"));
    const std::unique_ptr<TBitmap32> tinted = TintedCopy32(bitmap, kBlack32, 0.9, 0.8);
    EXPECT_LT(RedComponent(tinted->Pixel(1, 1)), 0x80);
}

TEST(AdjustSaturationBrightness32, IncludesRightAndBottomEdges)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(4, 4, Color32(200, 100, 0, 77)));
    // The right and bottom edges belong to the area here, so it covers 3 x 3 pixels. Saturation 0
    // levels the channels to grey 100, the factor 0.5 halves that to 50, and alpha stays 77.
    AdjustSaturationBrightness32(bitmap, vcl::Rect(0, 0, 2, 2), 0.0, 0.5);
    EXPECT_EQ(bitmap.Pixel(2, 2), Color32(50, 50, 50, 77));
    EXPECT_EQ(bitmap.Pixel(3, 3), Color32(200, 100, 0, 77));
}

TEST(BrightenBitmapArea, BrightensColumnsOrDarkensALightArea)
{
    vcl::TBitmap dark(10, 4);
    dark.Canvas().Brush.Color = vcl::RGB(100, 100, 100);
    dark.Canvas().FillRect(vcl::Rect(0, 0, 10, 4));
    // Adds 30 to each channel. Column 4, the right edge, is still brightened; column 5 is not.
    BrightenBitmapArea(dark, vcl::Rect(2, 0, 4, 4));
    EXPECT_EQ(dark.Canvas().Pixel(4, 0), vcl::RGB(130, 130, 130));
    EXPECT_EQ(dark.Canvas().Pixel(5, 0), vcl::RGB(100, 100, 100));
    vcl::TBitmap light(10, 4);  // white: above 220
    // White cannot get any brighter, so a light area is darkened by 30 instead, to 225.
    BrightenBitmapArea(light, vcl::Rect(0, 0, 9, 4));
    EXPECT_EQ(light.Canvas().Pixel(0, 0), vcl::RGB(225, 225, 225));
}

TEST(HighlightCanvasArea, DrawsTheBrightenedCopyAtTheCorner)
{
    vcl::TBitmap source(20, 20);
    source.Canvas().Brush.Color = vcl::RGB(10, 20, 30);
    source.Canvas().FillRect(vcl::Rect(0, 0, 20, 20));
    vcl::TBitmap target(20, 20);
    // Each channel rises by 30, as in BrightenBitmapArea, but here the right and bottom edges are
    // left out: (9, 9) is painted and (10, 10) is not.
    HighlightCanvasArea(target.Canvas(), source.Canvas(), vcl::Rect(5, 5, 10, 10), nullptr);
    EXPECT_EQ(target.Canvas().Pixel(5, 5), vcl::RGB(40, 50, 60));
    EXPECT_EQ(target.Canvas().Pixel(9, 9), vcl::RGB(40, 50, 60));
    EXPECT_EQ(target.Canvas().Pixel(10, 10), vcl::clWhite);
}

TEST(ColorKeyOverlay, KeyIsTransparentOthersBlend)
{
    TBitmap32 base;
    base.SetImage(solidPicture(4, 4, kBlack32));
    TBitmap32 overlay;
    overlay.SetImage(solidPicture(4, 4, 0xFFFF00FF));
    overlay.SetPixel(1, 1, kWhite32);
    // The result holds only the 2 x 2 area, so its (0, 0) is (1, 1) of the sources. White at
    // strength 192 over black gives 192; the other sampled pixel has the key colour and shows the
    // base.
    const std::unique_ptr<TBitmap32> result
        = ColorKeyOverlay(base, overlay, vcl::Rect(1, 1, 3, 3), 192, 0xFF00FF);
    ASSERT_EQ(result->Width(), 2);
    EXPECT_EQ(result->Pixel(0, 0), Color32(192, 192, 192));
    EXPECT_EQ(result->Pixel(1, 1), kBlack32);
}

TEST(ColorKeyOverlay, UnequalSizesGiveAnEmptyBitmap)
{
    TBitmap32 base;
    base.SetSize(4, 4);
    TBitmap32 overlay;
    overlay.SetSize(5, 4);
    // The mismatch is reported by an empty bitmap rather than a null pointer, so the result can be
    // dereferenced without a check.
    EXPECT_TRUE(ColorKeyOverlay(base, overlay, vcl::Rect(0, 0, 4, 4), 192, 0xFF00FF)->IsEmpty());
}

TEST(FlattenOnColor32, ResultIsOpaque)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(2, 2, 0x00000000));
    // Half-transparent black lets 127/255 of the colour below through: 200 becomes 100.
    bitmap.SetPixel(1, 1, 0x80000000);
    FlattenOnColor32(bitmap, Color32(0, 0, 200));
    EXPECT_EQ(bitmap.Pixel(0, 0), Color32(0, 0, 200));
    EXPECT_EQ(bitmap.Pixel(1, 1), Color32(0, 0, 100));
}

TEST(TintByLightness32, ScalesTheColourByLightnessKeepingAlpha)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(1, 1, Color32(255, 0, 0, 90)));  // lightness 0.5
    // At lightness 0.5 each channel of the tint is halved, 100, 200, 50 to 50, 100, 25, whatever
    // the hue of the source pixel.
    TintByLightness32(bitmap, Color32(100, 200, 50));
    EXPECT_EQ(bitmap.Pixel(0, 0), Color32(50, 100, 25, 90));
}

}  // namespace
