/*
 * Runs the pixel filters on tiny solid pictures and compares exact colour values in AARRGGBB
 * order. Filters write to a destination given first and read from a source given second, and one
 * case passes the same bitmap as both. The last cases cover sizing of the destination and null
 * arguments.
 */
#include "drawing/bitmap_filters.h"
#include "tests/drawing/picture_fixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The target starts without a size, so the filter has to size it. Reading the far corner (1, 1)
// also shows that the last row and column were reached.
TColor32 filteredPixel(TColor32 pixel, const std::function<void(TBitmap32*, const TBitmap32*)>& filter)
{
    TBitmap32 source;
    source.SetImage(solidPicture(2, 2, pixel));
    TBitmap32 target;
    filter(&target, &source);
    return target.Pixel(1, 1);
}

// Half of 255 is 127.5, which must round to 128; cutting it off would give 127.
TEST(Filters, AlphaFromIntensityHalfFactorRounds)
{
    EXPECT_EQ(
        AlphaComponent(filteredPixel(kWhite32, [](auto* d, auto* s) { AlphaFromIntensity(d, s, 0.5f); })),
        128);
}

// Grey 0x80 is 128, and doubling it would give 256. The result stays 128, as with a factor of 1.
TEST(Filters, AlphaFromIntensityFactorAboveOneDoesNotRaise)
{
    EXPECT_EQ(
        AlphaComponent(filteredPixel(0xFF808080, [](auto* d, auto* s) { AlphaFromIntensity(d, s, 2.0f); })),
        128);
}

TEST(Filters, AlphaFromIntensityKeepsTheDestinationColour)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(2, 2, 0x20FF0000));
    AlphaFromIntensity(&bitmap, &bitmap, 1.0f);
    // Intensity of pure red: 255 x 61 >> 8 = 60.
    EXPECT_EQ(bitmap.Pixel(0, 0), 0x3CFF0000u);
}

// Alpha is inverted too, 0x80 to 0x7F, so an opaque picture comes out fully transparent.
TEST(Filters, InvertComplementsAllBits)
{
    EXPECT_EQ(filteredPixel(0x80FF0011, InvertBitmap), 0x7F00FFEEu);
}

TEST(Filters, GrayscaleKeepsAlphaOnlyWhenAsked)
{
    EXPECT_EQ(filteredPixel(0x40FF0000, [](auto* d, auto* s) { GrayscaleBitmap(d, s, true); }), 0x403C3C3Cu);
    EXPECT_EQ(filteredPixel(0x40FF0000, [](auto* d, auto* s) { GrayscaleBitmap(d, s, false); }), 0xFF3C3C3Cu);
}

// The first pixel matches the key despite alpha 0x12 against 0xFF. Matches get alpha 0, the others
// 200 (0xC8), and the colours stay as they were.
TEST(Filters, ColorKeyAlphaComparesColourOnly)
{
    TBitmap32 bitmap;
    bitmap.SetImage(solidPicture(2, 1, 0x12FF00FF));
    bitmap.SetPixel(1, 0, 0xFF00FF00);
    ColorKeyAlpha(&bitmap, 0xFFFF00FF, 0, 200);
    EXPECT_EQ(bitmap.Pixel(0, 0), 0x00FF00FFu);
    EXPECT_EQ(bitmap.Pixel(1, 0), 0xC800FF00u);
}

TEST(Filters, DestinationTakesTheSourceSize)
{
    TBitmap32 source;
    source.SetImage(solidPicture(7, 3, kWhite32));
    TBitmap32 target;
    target.SetSize(2, 2);
    InvertBitmap(&target, &source);
    EXPECT_EQ(target.Width(), 7);
    EXPECT_EQ(target.Height(), 3);
}

TEST(Filters, MissingBitmapsRaiseWithTheirTexts)
{
    TBitmap32 bitmap;
    try {
        InvertBitmap(&bitmap, nullptr);
        // Without this the test would pass when nothing is thrown.
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The source is nil");
    }
    try {
        InvertBitmap(nullptr, &bitmap);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Destination is nil");
    }
}

}  // namespace
