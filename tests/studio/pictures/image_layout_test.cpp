// Where the folder image lands in its box, and the picture box's width.

#include "studio/pictures/image_layout.h"

#include <gtest/gtest.h>

TEST(ImageLayout, PlacesThePictureInItsBox)
{
    // Picture size, box size and Fit go in; out come left, top, width, height and whether each
    // scroll bar is needed.
    struct Case {
        const char* what;
        int w, h, bw, bh;
        bool fit;
        TImageLayout expected;
    };
    // Fit scales by the tighter side: 400 x 100 shrinks by 3/4 to 300 x 75, and the spare 125
    // pixels put it at 62, rounded down. 1000 x 333 gives a height of 99.9, rounded to 100.
    // Without Fit an axis that is too long starts at 0 and gets a bar, while the other is still
    // centred in the full box.
    const Case cases[] = {
        {"square shrunk into a wide box, centred across",
         600,
         600,
         300,
         200,
         true,
         {50, 0, 200, 200, false, false}},
        {"wide picture limited by the width, centred down",
         400,
         100,
         300,
         200,
         true,
         {0, 62, 300, 75, false, false}},
        {"small picture with Fit is not enlarged",
         100,
         100,
         300,
         200,
         true,
         {100, 50, 100, 100, false, false}},
        {"small picture without Fit is not enlarged",
         100,
         100,
         300,
         200,
         false,
         {100, 50, 100, 100, false, false}},
        {"exact fit keeps the natural size", 300, 200, 300, 200, true, {0, 0, 300, 200, false, false}},
        {"large picture without Fit scrolls both ways",
         600,
         600,
         300,
         200,
         false,
         {0, 0, 600, 600, true, true}},
        {"too wide only: one bar, centred down", 600, 100, 300, 200, false, {0, 50, 600, 100, true, false}},
        {"a box of no size leaves the natural size", 600, 600, 0, 0, true, {0, 0, 600, 600, false, false}},
        {"odd sizes round", 1000, 333, 300, 200, true, {0, 50, 300, 100, false, false}},
    };
    for (const Case& c : cases) {
        // Names the failing row, as the checks below are shared.
        SCOPED_TRACE(c.what);
        const TImageLayout got = LayoutFolderImage(c.w, c.h, c.bw, c.bh, c.fit);
        EXPECT_EQ(got.Left, c.expected.Left);
        EXPECT_EQ(got.Top, c.expected.Top);
        EXPECT_EQ(got.Width, c.expected.Width);
        EXPECT_EQ(got.Height, c.expected.Height);
        EXPECT_EQ(got.HorzScrollBar, c.expected.HorzScrollBar);
        EXPECT_EQ(got.VertScrollBar, c.expected.VertScrollBar);
    }
}

TEST(ImageLayout, ThePictureBoxTakesWhatThePaneSparesWithinLimits)
{
    // The box gets the panel's width less 250, held between 100 and 300: 400 gives 150, 350 just
    // reaches the lower limit and 550 the upper one.
    const std::pair<int, int> cases[]
        = {{0, 100}, {300, 100}, {350, 100}, {400, 150}, {550, 300}, {2000, 300}};
    for (const auto& [panel, width] : cases)
        EXPECT_EQ(ImageComboWidth(panel), width) << panel;
}
