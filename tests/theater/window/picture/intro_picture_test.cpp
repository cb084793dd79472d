// The size of the intro picture's word: the largest from 8 to 24 points at which it stays within
// the width it is given, 8 when even that is wider.

#include "theater/window/picture/intro_picture.h"

#include <gtest/gtest.h>

TEST(IntroPicture, TheWordTakesTheLargestSizeFrom8To24PointsThatFits)
{
    const QString word = QStringLiteral("Welcome");
    vcl::TCanvas canvas;
    const auto widthAt = [&](int points) {
        vcl::TCanvas measure;
        measure.Font = canvas.Font;
        measure.Font.Height = 0;
        measure.Font.Size = points;
        return measure.TextWidth(word);
    };
    const int at8 = widthAt(8), at15 = widthAt(15), at24 = widthAt(24);
    ASSERT_LT(at8, at15);
    ASSERT_LT(at15, at24);
    struct Case {
        const char* name;
        int maxWidth;
        int points;
    };
    const Case cases[] = {
        {"room to spare", at24 * 2, 24},
        {"just the largest", at24, 24},
        {"between", at15, 15},
        {"just the smallest", at8, 8},
        {"narrower than the smallest", at8 / 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A size between may measure the same as its neighbour: the largest of equal widths.
        int expected = c.points;
        while (expected < 24 && widthAt(expected + 1) <= c.maxWidth)
            ++expected;
        EXPECT_EQ(IntroFontSize(canvas, word, c.maxWidth), expected);
        EXPECT_EQ(canvas.Font.Size, expected);
    }
}
