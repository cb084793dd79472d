/*
 * Checks colour arithmetic on two layouts: window colours with red in the low byte, and 32-bit
 * pixels with red above green and blue. Pure functions go through one table pairing a computed
 * colour with the expected one. Brightness, byte split, hash and contrast have tests of their own,
 * and the last test paints through a canvas and reads the backing image.
 */
#include "drawing/colors.h"
#include "tests/drawing/picture_fixtures.h"

#include <gtest/gtest.h>

namespace {

using vcl::RGB;
using vcl::TColor;

struct ColorCase {
    const char* name;
    // Computed while the table is built, so a call that crashes does so before any test body runs,
    // not inside its named case.
    TColor result;
    TColor expected;
};

class ColorArithmetic : public testing::TestWithParam<ColorCase> {};

TEST_P(ColorArithmetic, Result)
{
    EXPECT_EQ(GetParam().result, GetParam().expected);
}

// Channels clamp to 0..255: 250 + 10 gives 255 and 5 - 10 gives 0. Unless forced, white goes the
// other way when lightened, 255 - 30 = 225. Full desaturation moves towards the mean 85: red
// changes by -170 + 0.5, truncated to -169, and ends at 86, while green gains 85.5 truncated to
// 85.
INSTANTIATE_TEST_SUITE_P(
    Table, ColorArithmetic,
    testing::Values(
        ColorCase {"make_color_keeps_bytes", MakeColor(0x112, 0x34, 0x56), 0x563412},
        ColorCase {"lighten_white_reverses", LightenColor(vcl::clWhite, 30, false), RGB(225, 225, 225)},
        ColorCase {"lighten_white_forced_stays", LightenColor(vcl::clWhite, 30, true), vcl::clWhite},
        ColorCase {"lighten_grey", LightenColor(RGB(100, 250, 0), 10, false), RGB(110, 255, 10)},
        ColorCase {"darken_black_reverses", DarkenColor(vcl::clBlack, 30, false), RGB(30, 30, 30)},
        ColorCase {"darken_black_forced_stays", DarkenColorForced(vcl::clBlack, 30), vcl::clBlack},
        ColorCase {"darken_grey", DarkenColor(RGB(100, 5, 200), 10, false), RGB(90, 0, 190)},
        ColorCase {"blend_half_rounds_up", BlendColors(vcl::clBlack, vcl::clWhite, 0.5), RGB(128, 128, 128)},
        ColorCase {"blend_zero_is_first", BlendColors(RGB(1, 2, 3), RGB(200, 100, 50), 0.0), RGB(1, 2, 3)},
        ColorCase {"blend_one_is_second", BlendColors(RGB(1, 2, 3), RGB(200, 100, 50), 1.0),
                   RGB(200, 100, 50)},
        // Downward: -127.5 + 0.5 truncates to -127.
        ColorCase {"blend_down_half", BlendColors(vcl::clWhite, vcl::clBlack, 0.5), RGB(128, 128, 128)},
        // r(-25) = -24.5 truncated toward zero = -24.
        ColorCase {"mix_quarter", MixColors(RGB(0, 100, 200), RGB(100, 0, 200), 0.25), RGB(25, 76, 200)},
        // The falling channel stops one short of the second colour: r(-255) = -254.
        ColorCase {"blend32_reads_argb", BlendColors32(0xFFFF0000, 0xFF0000FF, 1.0), RGB(1, 0, 255)},
        ColorCase {"desaturate_full_is_grey_but_rounding", DesaturateColor(RGB(255, 0, 0), 1.0),
                   RGB(86, 85, 85)},
        ColorCase {"desaturate_zero_unchanged", DesaturateColor(RGB(255, 0, 0), 0.0), RGB(255, 0, 0)}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The means are 4 / 3 = 1.33 and 5 / 3 = 1.67, so the second check fails if the division merely
// truncates.
TEST(ColorArithmetic, BrightnessRoundsTheMean)
{
    EXPECT_EQ(ColorBrightness(RGB(1, 1, 2)), 1);
    EXPECT_EQ(ColorBrightness(RGB(2, 2, 1)), 2);
}

TEST(ColorArithmetic, ColorToBytesSplitsWindowColour)
{
    int r = 0, g = 0, b = 0;
    ColorToBytes(0x00332211, r, g, b);
    EXPECT_EQ(r, 0x11);
    EXPECT_EQ(g, 0x22);
    EXPECT_EQ(b, 0x33);
}

TEST(TextHashCode, EmptyTextAndInversion)
{
    EXPECT_EQ(TextHashCode(QString(), false), 0u);
    EXPECT_EQ(TextHashCode(QString(), true), 0xFFFFFFFFu);
}

TEST(TextHashCode, FollowsTheShiftRule)
{
    // "AB": h = ((0 ^ 0x41) << 4) | 0x41 = 0x451; then ((0x451 ^ 0x42) << 4) | 0x42 = 0x4172.
    EXPECT_EQ(TextHashCode(QStringLiteral("AB"), false), 0x4172u);
}

// The grey moves away from the picture by the given 50: 200 - 50 = 150 on light, 16 + 50 = 66 on
// dark.
TEST(ContrastGrayFor, DarkerOnLightAndLighterOnDark)
{
    TBitmap32 light;
    light.SetImage(solidPicture(10, 10, 0xFFC8C8C8));
    EXPECT_EQ(ContrastGrayFor(light, vcl::Rect(0, 0, 10, 10), 50), Color32(150, 150, 150));
    TBitmap32 dark;
    dark.SetImage(solidPicture(10, 10, 0xFF101010));
    EXPECT_EQ(ContrastGrayFor(dark, vcl::Rect(0, 0, 10, 10), 50), Color32(66, 66, 66));
}

// With no amount passed the default adds 30, so 0x64 = 100 becomes 0x82 = 130. Right and bottom
// are exclusive, which puts (3, 3) outside.
TEST(LightenCanvasRect, LightensOnlyTheRectangle)
{
    QImage image = solidPicture(4, 4, 0xFF646464);
    vcl::TCanvas canvas(&image);
    LightenCanvasRect(canvas, vcl::Rect(1, 1, 3, 3));
    EXPECT_EQ(image.pixel(1, 1), 0xFF828282u);
    EXPECT_EQ(image.pixel(3, 3), 0xFF646464u);
}

}  // namespace
