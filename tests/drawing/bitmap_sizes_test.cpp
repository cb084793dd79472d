#include "drawing/bitmap_sizes.h"
#include "tests/drawing/picture_fixtures.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    int srcW, srcH, boxW, boxH;
    double tolerance, maxZoom;
    int width, height, offsetX, offsetY;
};

class FitSizeTable : public testing::TestWithParam<FitCase> {};

TEST_P(FitSizeTable, SizeAndOffsets)
{
    const FitCase& c = GetParam();
    int width = -1, height = -1, offsetX = -1, offsetY = -1;
    FitSize(c.srcW, c.srcH, c.boxW, c.boxH, c.tolerance, c.maxZoom, width, height, offsetX, offsetY);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(offsetX, c.offsetX);
    EXPECT_EQ(offsetY, c.offsetY);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FitSizeTable,
    testing::Values(FitCase {200, 100, 100, 100, 0, 0, 100, 50, 0, 25},
                    // The tolerance fills the height but the offsets stay those of the fitted size.
                    FitCase {200, 100, 100, 100, 0.5, 0, 100, 100, 0, 25},
                    FitCase {10, 10, 100, 100, 0, 2, 20, 20, 40, 40},
                    // MaxZoom 0 means 1: a small picture is not enlarged.
                    FitCase {10, 10, 100, 100, 0, 0, 10, 10, 45, 45},
                    // Width is tried first: 90 of 100 is within 0.2, so the width fills.
                    FitCase {90, 100, 100, 100, 0.2, 1, 100, 100, 5, 0},
                    FitCase {100, 70, 100, 100, 0.2, 1, 100, 70, 0, 15},
                    // A source side below 1 writes nothing.
                    FitCase {0, 10, 100, 100, 0, 1, -1, -1, -1, -1}));

struct ResizeCase {
    const char* name;
    int width, height, boxW, boxH, margin;
    double tolerance;
    // 0 x 0: the bitmap itself is the answer.
    int newW, newH;
};

class ResizeToBoxTable : public testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeToBoxTable, Size)
{
    const ResizeCase& c = GetParam();
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(c.width, c.height, 0xFF445566));
    bitmap.SourceFileName = QStringLiteral("cover.jpg");
    const std::unique_ptr<TBitmap32> resized
        = ResizeToBox(bitmap, c.boxW, c.boxH, c.margin, sfLinear, 2.0, c.tolerance);
    if (c.newW == 0) {
        EXPECT_EQ(resized, nullptr);
        return;
    }
    ASSERT_NE(resized, nullptr);
    EXPECT_EQ(resized->Width(), c.newW);
    EXPECT_EQ(resized->Height(), c.newH);
    EXPECT_EQ(resized->SourceFileName, QStringLiteral("cover.jpg"));
    EXPECT_EQ(resized->Pixel(c.newW / 2, c.newH / 2), 0xFF445566u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResizeToBoxTable,
    testing::Values(ResizeCase {"larger_both_ways", 400, 300, 100, 100, 0, 0, 100, 75},
                    ResizeCase {"smaller_both_ways_zooms_to_two", 40, 30, 100, 100, 0, 0, 80, 60},
                    ResizeCase {"fits_already", 100, 80, 100, 100, 0, 0, 0, 0},
                    // Both sides exceed the box height though the width is inside the box width:
                    // resized, because both sides are compared with the height.
                    ResizeCase {"both_sides_compared_with_box_height", 150, 120, 200, 100, 0, 0, 125, 100},
                    // Wider than a tall box but not higher than its height: left alone.
                    ResizeCase {"wide_box_height_decides", 150, 90, 100, 100, 0, 0, 0, 0},
                    ResizeCase {"tolerance_stretches_to_box", 95, 100, 100, 100, 0, 0.1, 100, 100},
                    // The height reaching the box counts as missing nothing, so the width is
                    // stretched however much it lacks.
                    ResizeCase {"side_reaching_box_lets_other_stretch", 80, 120, 100, 100, 0, 0.1, 100, 100},
                    ResizeCase {"no_tolerance_no_stretch", 80, 120, 100, 100, 0, 0, 0, 0},
                    ResizeCase {"margin_is_cut", 120, 120, 50, 50, 10, 0, 50, 50},
                    ResizeCase {"box_side_zero_is_picture_side", 300, 300, 0, 100, 0, 0, 100, 100}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ResizeToBox, LeavesTheFilterSetOnTheSource)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(300, 300, kWhite32));
    ResizeToBox(bitmap, 100, 100, 0, sfMitchell, 1.0, 0.0);
    EXPECT_EQ(bitmap.StretchFilter, sfMitchell);
}

TEST(AverageCrossColor, AveragesTheMiddleRowAndColumn)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(5, 5, 0xFF000000));
    // Column 2 (rows 0..3) all red, row 2 (columns 0..3) all blue; pixel (2,2) is in both.
    for (int i = 0; i < 5; ++i) {
        bitmap.SetPixel(2, i, 0xFFFF0000);
        bitmap.SetPixel(i, 2, 0xFF0000FF);
    }
    // Samples: 4 of the column (one of them (2,2), blue) and 4 of the row (all blue): red 3 x 255 / 8.
    EXPECT_EQ(AverageCrossColor(bitmap, 0, 0, 4, 4), Color32(95, 0, 159));
}

TEST(AverageCrossColor, SmallBitmapIsOpaqueBlack)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(2, 9, kWhite32));
    EXPECT_EQ(AverageCrossColor(bitmap, 0, 0, 2, 9), kBlack32);
}

TEST(AverageCrossColor, SidesAreClampedToTheBitmap)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(6, 6, 0x00102030));
    EXPECT_EQ(AverageCrossColor(bitmap, -10, -10, 100, 100), 0xFF102030u);
}

// A 6 x 4 picture: the left third red, the middle third green, the right third blue, and the
// bottom row white.
TEST(AverageColor, IsTheMeanOfTheRectanglesPixels)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(6, 4, 0xFFFF0000));
    for (int y = 0; y < 3; ++y) {
        for (int x = 2; x < 4; ++x)
            bitmap.SetPixel(x, y, 0xFF00FF00);
        for (int x = 4; x < 6; ++x)
            bitmap.SetPixel(x, y, 0xFF0000FF);
    }
    for (int x = 0; x < 6; ++x)
        bitmap.SetPixel(x, 3, 0xFFFFFFFF);
    const struct {
        const char* what;
        int left, top, right, bottom;
        TColor32 mean;
    } cases[] = {
        {"red third", 0, 0, 2, 3, Color32(255, 0, 0)},
        {"green and blue", 2, 0, 6, 3, Color32(0, 127, 127)},
        {"one pixel", 4, 1, 5, 2, Color32(0, 0, 255)},
        // 6 red, 6 green, 6 blue, 6 white of 24: (6+6)*255/24 each.
        {"whole", 0, 0, 6, 4, Color32(127, 127, 127)},
        {"clamped to the bitmap", -5, -5, 60, 40, Color32(127, 127, 127)},
        {"empty", 3, 1, 3, 2, kBlack32},
        {"outside", 7, 0, 9, 4, kBlack32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AverageColor(bitmap, c.left, c.top, c.right, c.bottom), c.mean);
    }
    // Not the cross through the middle, which never reaches the white row.
    EXPECT_NE(AverageCrossColor(bitmap, 0, 0, 6, 4), AverageColor(bitmap, 0, 0, 6, 4));
}

TEST(AverageColor, SmallBitmapIsOpaqueBlack)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(9, 2, kWhite32));
    EXPECT_EQ(AverageColor(bitmap, 0, 0, 9, 2), kBlack32);
}

}  // namespace
