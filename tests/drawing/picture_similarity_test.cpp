/*
 * Checks picture similarity scores and the pixel operations in the same header, using generated
 * pictures whose right answers can be worked out by hand. Some tests compare plain pictures
 * directly; others first turn them into comparison pictures with CreateForSimilarity, and then
 * pass true for the last two arguments of PictureSimilarity. The size 32 given when preparing a
 * picture has to be given again when scoring it. The operations that write a result are called
 * with one bitmap as both source and target, so they must work in place.
 */
#include "drawing/picture_similarity.h"
#include "tests/drawing/picture_fixtures.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// The same seed gives the same pixels on every run, so a failure can be repeated. Every pixel is
// opaque.
QImage noisePicture(int width, int height, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, 0xFF000000 | (random.generate() & 0xFFFFFF));
        }
    }
    return image;
}

// Columns 0 to 31 get the left colour and 32 to 63 the right one.
QImage halvesPicture(TColor32 left, TColor32 right)
{
    QImage image = solidPicture(64, 64, left);
    for (int y = 0; y < 64; ++y) {
        for (int x = 32; x < 64; ++x) {
            image.setPixel(x, y, right);
        }
    }
    return image;
}

TEST(PictureSimilarity, APictureWithItselfScoresOne)
{
    TBitmap32 picture;
    picture.SetImage(noisePicture(90, 70, 1));
    TBitmap32 same;
    // copy() makes a separate pixel buffer, so the score of 1 comes from equal pixels and not from
    // shared data.
    same.SetImage(picture.Image().copy());
    EXPECT_DOUBLE_EQ(PictureSimilarity(picture, same, false, 32, false, false), 1.0);
}

TEST(PictureSimilarity, ComparisonPictureLayout)
{
    TBitmap32 picture;
    // Brick red: pure red would fall into the yellow class, which is tested first.
    picture.SetImage(halvesPicture(Color32(200, 100, 90), 0xFFFFFFFF));
    picture.SourceFileName = QStringLiteral("c.jpg");
    const std::unique_ptr<TBitmap32> prepared = CreateForSimilarity(picture, 32);
    ASSERT_NE(prepared, nullptr);
    // Size 32 gives a sheet of 2 x 2 quadrants, each 32 wide. The 64-pixel source shrinks to half,
    // so its colour edge falls at x = 16 in a quadrant: x = 5 samples the left colour and x = 30
    // the right one.
    EXPECT_EQ(prepared->Width(), 64);
    EXPECT_EQ(prepared->Pixel(5, 5), Color32(200, 100, 90));  // resized picture
    EXPECT_EQ(prepared->Pixel(32 + 5, 5), 0xFFFF0000u);  // red class
    EXPECT_EQ(prepared->Pixel(32 + 30, 5), kWhite32);  // white class
    // Brick red has a lightness of (200 + 90) / 510, about 0.57, so a plain cut at one half would
    // make it white. Stretching the levels first, as NormalizeLevels32 does, takes the darker of
    // the two colours to black.
    EXPECT_EQ(prepared->Pixel(5, 32 + 5), kBlack32);  // dark half
    EXPECT_EQ(prepared->Pixel(30, 32 + 5), kWhite32);  // light half
    EXPECT_EQ(prepared->Pixel(40, 40), 0u);  // bottom right left as created
    EXPECT_EQ(prepared->SourceFileName, QStringLiteral("c.jpg"));
}

// seedA starts the noise generator, while seedB is used directly as the RGB value of the left half
// of the second picture.
struct BoundsCase {
    quint32 seedA;
    quint32 seedB;
};

class SimilarityBounds : public testing::TestWithParam<BoundsCase> {};

TEST_P(SimilarityBounds, BetweenZeroAndTheQuickScore)
{
    TBitmap32 a;
    a.SetImage(noisePicture(50, 50, GetParam().seedA));
    TBitmap32 b;
    b.SetImage(halvesPicture(0xFF000000 | GetParam().seedB, 0xFFFFFFFF));
    const std::unique_ptr<TBitmap32> pa = CreateForSimilarity(a, 32);
    const std::unique_ptr<TBitmap32> pb = CreateForSimilarity(b, 32);
    // The quick score leaves out the later steps, which can only lower the result, so it is an
    // upper bound for the full score.
    const double quick = PictureSimilarity(*pa, *pb, true, 32, true, true);
    const double full = PictureSimilarity(*pa, *pb, false, 32, true, true);
    EXPECT_GE(full, 0.0);
    EXPECT_LE(full, quick);
    // Step 3 multiplies by at least 0.85, step 4 by at least 1 - 0.7 / 3.
    EXPECT_GE(full, quick * 0.85 * (1 - 0.7 / 3) - 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, SimilarityBounds,
                         testing::Values(BoundsCase {1, 0x102030}, BoundsCase {2, 0xFF0000},
                                         BoundsCase {3, 0x00FF00}, BoundsCase {4, 0x808080}));

TEST(PictureSimilarity, PlainGreyHasOneColouredLowerQuadrant)
{
    TBitmap32 grey;
    grey.SetImage(solidPicture(40, 40, 0xFF808080));
    const std::unique_ptr<TBitmap32> prepared = CreateForSimilarity(grey, 32);
    // This is the black and white quadrant at the lower left. One colour can fall on only one side
    // of the threshold, so the count is 0 or 1024; the test accepts either.
    const int black = CountColorPixels(*prepared, kBlack32, 0, 32, 32, 32);
    EXPECT_TRUE(black == 0 || black == 32 * 32) << black;
}

TEST(PictureSimilarity, DifferentPicturesScoreBelowOne)
{
    TBitmap32 a;
    a.SetImage(halvesPicture(0xFF000000, 0xFFFFFFFF));
    TBitmap32 b;
    b.SetImage(halvesPicture(0xFFFFFFFF, 0xFF000000));
    // Every pixel meets its opposite, black against white, so the score has to be low and not
    // merely below 1.
    EXPECT_LT(PictureSimilarity(a, b, false, 32, false, false), 0.5);
}

TEST(PixelOperations, DifferenceSumRules)
{
    TBitmap32 a;
    a.SetImage(solidPicture(2, 1, Color32(10, 20, 30)));
    TBitmap32 b;
    // The channels differ by 3, 0 and 1. A difference counts one less than its size and never
    // below zero, so only the 3 contributes, as 2. The total of 4 divided by 3 is cut to 1.
    b.SetImage(solidPicture(2, 1, Color32(13, 20, 31)));
    // Three channels: (2 + 0 + 0) per pixel, two pixels, divided by 3.
    EXPECT_EQ(PixelDifferenceSum(a, b, false, false, 0, 0, 2, 1), 1);
    EXPECT_EQ(PixelDifferenceSum(a, b, true, false, 0, 0, 2, 1), 0);
    EXPECT_EQ(PixelDifferenceSum(a, b, true, true, 0, 0, 2, 1), 2);
    TBitmap32 other;
    other.SetSize(3, 1);
    // Widths 2 and 3 do not match, so the result is 0 even though the area asked for lies inside
    // both bitmaps.
    EXPECT_EQ(PixelDifferenceSum(a, other, false, false, 0, 0, 2, 1), 0);
}

TEST(PixelOperations, EqualPixelCountSkipsBlackPairs)
{
    TBitmap32 a;
    a.SetImage(solidPicture(3, 1, kBlack32));
    a.SetPixel(2, 0, kWhite32);
    TBitmap32 b;
    b.SetImage(a.Image().copy());
    int counted = 0;
    // Both bitmaps hold black, black, white. With the flag set, the two black pairs count neither
    // as equal nor as compared, which leaves 1 of 1.
    EXPECT_EQ(EqualPixelCount(a, b, counted, true, 0, 0, 3, 1), 1);
    EXPECT_EQ(counted, 1);
    // The area is clipped to the 3 x 1 bitmap. The count is set afresh by each call: it becomes 3,
    // not 1 + 3.
    EXPECT_EQ(EqualPixelCount(a, b, counted, false, -5, -5, 30, 30), 3);
    EXPECT_EQ(counted, 3);
}

struct ClassCase {
    TColor32 pixel;
    TColor32 expected;
};

class ColorClasses : public testing::TestWithParam<ClassCase> {};

TEST_P(ColorClasses, Class)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(1, 1, GetParam().pixel));
    ColorClassMap32(bitmap, bitmap);
    EXPECT_EQ(bitmap.Pixel(0, 0), GetParam().expected);
}

// The order of the class tests matters to these results: pure red lands in yellow, and only a red
// with enough green and blue reaches the red class. The last row is a mid grey-blue that fits no
// colour class and ends as black.
INSTANTIATE_TEST_SUITE_P(Table, ColorClasses,
                         testing::Values(ClassCase {Color32(217, 217, 217), kWhite32},
                                         ClassCase {Color32(255, 0, 0), 0xFFFFFF00},
                                         ClassCase {Color32(33, 33, 33), kBlack32},
                                         ClassCase {Color32(200, 200, 10), 0xFFFFFF00},
                                         ClassCase {Color32(200, 10, 200), 0xFFFF00FF},
                                         ClassCase {Color32(10, 200, 200), 0xFF00FFFF},
                                         ClassCase {Color32(200, 100, 90), 0xFFFF0000},
                                         ClassCase {Color32(90, 200, 100), 0xFF00FF00},
                                         ClassCase {Color32(90, 100, 200), 0xFF0000FF},
                                         ClassCase {Color32(100, 110, 120), kBlack32}));

TEST(PixelOperations, NormalizeLevelsStretchesEachChannel)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(2, 1, Color32(50, 7, 0)));
    bitmap.SetPixel(1, 0, Color32(150, 7, 0));
    // Red runs from 50 to 150 and is stretched to 0 to 255. Green is 7 in both pixels, so it has
    // no range to stretch and becomes 0.
    NormalizeLevels32(bitmap, bitmap);
    EXPECT_EQ(bitmap.Pixel(0, 0), Color32(0, 0, 0));
    EXPECT_EQ(bitmap.Pixel(1, 0), Color32(255, 0, 0));
}

TEST(PixelOperations, ThresholdAtHalfLightness)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(2, 1, Color32(255, 0, 0)));  // lightness exactly 0.5
    bitmap.SetPixel(1, 0, Color32(254, 0, 0));
    // Lightness is the mean of the largest and smallest channel. 255 gives exactly 0.5, which
    // still counts as light; 254 gives about 0.498 and turns black.
    ThresholdByLightness32(bitmap, bitmap);
    EXPECT_EQ(bitmap.Pixel(0, 0), kWhite32);
    EXPECT_EQ(bitmap.Pixel(1, 0), kBlack32);
}

}  // namespace
