// The scheme a first start shows ("Mirror", shipped as a file) and the built-in "Default" keep
// every text readable: each element whose text is drawn on its own fill, and the title bar's
// texts on the frame, contrast at least 4.5 : 1 (the relative luminance of the sRGB channels, as
// accessibility guidelines measure it).

#include "drawing/colors.h"
#include "theater/window/base/colors.h"
#include "theater/window/options/color_scheme_file.h"

#include "tests/support/build_paths.h"

#include <gtest/gtest.h>


namespace default_scheme_contrast {

constexpr double kReadable = 4.5;

}  // namespace default_scheme_contrast

TEST(DefaultSchemeContrast, TheContrastMeasureMatchesKnownPairs)
{
    EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 0.01);
    EXPECT_NEAR(ContrastRatio(0x777777, 0xFFFFFF), 4.48, 0.01);
    EXPECT_NEAR(ContrastRatio(0x123456, 0x123456), 1.0, 0.001);
}

namespace default_scheme_contrast {

// Each element whose text is drawn on its own fill, the title bar's texts on the frame and the
// scan status line on the main colour.
void expectReadable(const TColorElements& colors, const char* scheme)
{
    for (int i = 0; i < kColorElementCount; ++i) {
        const TColorElementInfo& info = ColorElementInfos()[static_cast<std::size_t>(i)];
        if (info.Editable != TColorEditable::Both)
            continue;
        const TColorPair pair = colors[static_cast<std::size_t>(i)];
        EXPECT_GE(ContrastRatio(pair.Text, pair.Fill), kReadable) << scheme << " " << info.Key;
    }
    // The title bar of an inactive window is the frame lightened by 30; a hovered title-bar menu
    // item is drawn in the main text colour on the frame lightened by 40.
    const TColorPair frame = colors[clrMainFrame];
    EXPECT_GE(ContrastRatio(frame.Text, LightenColor(frame.Fill, 30, false)), kReadable)
        << scheme << " inactive title";
    EXPECT_GE(ContrastRatio(colors[clrMain].Text, LightenColor(frame.Fill, 40, false)), kReadable)
        << scheme << " hovered title-bar menu";
    // The scan status line is drawn in the status-message colour on the main colour.
    EXPECT_GE(ContrastRatio(colors[clrStatusMessages].Text, colors[clrMain].Fill), kReadable)
        << scheme << " status line";
}

}  // namespace default_scheme_contrast

TEST(DefaultSchemeContrast, EveryTextOfTheFirstStartsSchemeIsReadable)
{
    const auto values = ReadSchemeFile(zv::test::sourcePath("resources/graphics/Colors/Mirror.mtc"));
    ASSERT_TRUE(values.has_value());
    default_scheme_contrast::expectReadable(ElementsOfScheme(*values), "Mirror");
}

// "Default", the design colours, is the first scheme of the colours page's list and the one a
// start falls back to when the chosen scheme's file is gone.
TEST(DefaultSchemeContrast, EveryTextOfTheBuiltInDefaultIsReadable)
{
    default_scheme_contrast::expectReadable(DefaultColorElements(), "Default");
}
