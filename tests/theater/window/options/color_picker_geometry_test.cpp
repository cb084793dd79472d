#include "theater/window/options/color_picker_geometry.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The colour picker's marks for colours, the indicator's clamp, and the colour the marks pick.

namespace {

const QSize kField {240, 120};
constexpr int kStripTop = 10;
constexpr int kStripHeight = 200;

TEST(ColorPicker, TheMarksOfAColour)
{
    struct Case {
        const char* name;
        vcl::TColor color;
        QPoint cross;
        int indicatorTop;
    };
    const Case cases[] = {
        {"pure red", 0x0000FF, {0, 0}, 106},  // hue 0, saturation 1, luminance 0.5
        {"pure blue", 0xFF0000, {160, 0}, 106},  // hue 2/3
        {"white", 0xFFFFFF, {0, 120}, 6},  // no saturation, luminance 1: the strip's top - 4
        {"black", 0x000000, {0, 120}, 206},  // luminance 0: the strip's bottom - 4
        {"dark green", 0x004000, {80, 0}, 181},  // hue 1/3, luminance 0.125
    };
    for (const Case& c : cases) {
        const THsl hsl = ColorToHsl(c.color);
        EXPECT_EQ(HueSatPoint(hsl, kField), c.cross) << c.name;
        EXPECT_EQ(LumIndicatorTop(hsl.L, kStripTop, kStripHeight), c.indicatorTop) << c.name;
    }
}

TEST(ColorPicker, TheIndicatorStaysOnTheStrip)
{
    struct Case {
        int top;
        int kept;
    };
    const Case cases[] = {{-50, 6}, {6, 6}, {100, 100}, {206, 206}, {400, 206}};
    for (const Case& c : cases)
        EXPECT_EQ(ClampLumIndicatorTop(c.top, kStripTop, kStripHeight), c.kept) << c.top;
    // A click on the strip centres the 9-pixel indicator on it, within the same bounds.
    EXPECT_EQ(LumIndicatorTopAt(50, kStripTop, kStripHeight, 9), 60);
    EXPECT_EQ(LumIndicatorTopAt(-30, kStripTop, kStripHeight, 9), 6);
    EXPECT_EQ(LumIndicatorTopAt(500, kStripTop, kStripHeight, 9), 206);
    EXPECT_EQ(ClampToField({-5, 300}, kField), QPoint(0, 120));
}

TEST(ColorPicker, TheMarksPickBackTheirColour)
{
    for (const vcl::TColor color : {vcl::TColor(0x0000FF), vcl::TColor(0x336699), vcl::TColor(0x808080),
                                    vcl::TColor(0xB5B9BA), vcl::TColor(0x004000)}) {
        const THsl hsl = ColorToHsl(color);
        const vcl::TColor picked
            = PickerColor(HueSatPoint(hsl, kField), kField, LumIndicatorTop(hsl.L, kStripTop, kStripHeight),
                          kStripTop, kStripHeight);
        // The marks sit on whole pixels: each channel comes back within a few steps.
        EXPECT_LE(std::abs(vcl::GetRValue(picked) - vcl::GetRValue(color)), 4) << std::hex << color;
        EXPECT_LE(std::abs(vcl::GetGValue(picked) - vcl::GetGValue(color)), 4) << std::hex << color;
        EXPECT_LE(std::abs(vcl::GetBValue(picked) - vcl::GetBValue(color)), 4) << std::hex << color;
    }
}

}  // namespace
