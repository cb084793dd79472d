/*
 * Checks which repaint requests may be quick and which rectangles a repaint copies, with each
 * expected value written as a plain coordinate. The tables share one computed layout, whose main
 * picture box is 710, 7 to 1210, 507. RedrawRect picks an area by kind and FinalCopyPieces splits
 * an area around that box, so a change in the layout rules moves the numbers here too.
 */
#include "theater/window/base/redraw_regions.h"

#include "tests/theater/window/full_hd_layout.h"

#include <gtest/gtest.h>

// Quick repaints and the parts of the window a repaint copies, on the layout of a maximised
// window on a 1920 x 1080 screen (full_hd_layout.h).

namespace {

const QSize kClient(1920, 1050);

TTheaterLayout fullHdLayout()
{
    return ComputeTheaterLayout(FullHdLayoutInput());
}

}  // namespace

TEST(RedrawRegions, OnlyRequestsThatNeedNoCompleteRepaintBecomeQuick)
{
    struct Case {
        const char* name;
        std::uint16_t flags;
        bool redrawNeeded, quickOnly, quick;
    };
    // Quick needs a reason in the flags, no bit that asks for more, no complete repaint owed and
    // quickOnly still off. 0x0041 holds the same low bit as 0x0001, yet its 0x0040 bit alone makes
    // the request complete.
    const Case cases[] = {
        {"a new main picture only", 0x0001, false, false, true},
        {"a caption only", 0x0100, false, false, true},
        {"no reason: complete", 0x0000, false, false, false},
        {"layout changed", 0x0041, false, false, false},
        {"overlay text changed", 0x0081, false, false, false},
        {"resized", 0x2001, false, false, false},
        {"a complete repaint is owed", 0x0001, true, false, false},
        {"already quick", 0x0001, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsQuickRepaint(c.flags, c.redrawNeeded, c.quickOnly), c.quick);
    }
}

TEST(RedrawRegions, EachOneShotKindCopiesItsOwnRectangle)
{
    const TTheaterLayout l = fullHdLayout();
    struct Case {
        const char* name;
        TRedrawKind kind;
        TShownLists lists;
        vcl::TRect expected;
    };
    // With one list shown, the area stops 4 pixels short of the box: 1210 + 4 = 1214 on its right,
    // 710 - 4 = 706 on its left.
    const Case cases[] = {
        {"complete", TRedrawKind::Complete, {}, vcl::Rect(0, 0, 1920, 1050)},
        {"up to the play bar", TRedrawKind::UpToPlayBar, {}, vcl::Rect(0, 0, 1920, 610)},
        {"the browser", TRedrawKind::BrowserOnly, {}, vcl::Rect(0, 759, 1920, 1050)},
        {"between the lists", TRedrawKind::SongListsOnly, {}, vcl::Rect(700, 7, 1224, 1050)},
        {"across both lists", TRedrawKind::ListsAreaOnly, {}, vcl::Rect(94, 0, 1830, 727)},
        {"only the custom list, right of the box",
         TRedrawKind::ListsAreaOnly,
         {false, true},
         vcl::Rect(1214, 0, 1830, 727)},
        {"only the artist list, left of the box",
         TRedrawKind::ListsAreaOnly,
         {true, false},
         vcl::Rect(94, 0, 706, 727)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RedrawRect(c.kind, l, kClient, c.lists), c.expected);
    }
}

TEST(RedrawRegions, TheFinalCopyLeavesTheMainPictureBoxOut)
{
    const TTheaterLayout l = fullHdLayout();
    // The region around the box ends 4 bars (80 pixels) below it, at 587.
    const auto whole = FinalCopyPieces(l, kClient, vcl::Rect(0, 0, 1920, 1050));
    // The order of the pieces is fixed: left, below, right, the strip under the box, the strip
    // above it.
    EXPECT_EQ(whole[0], vcl::Rect(0, 0, 710, 587));
    EXPECT_EQ(whole[1], vcl::Rect(0, 587, 1920, 1050));
    EXPECT_EQ(whole[2], vcl::Rect(1210, 0, 1920, 587));
    EXPECT_EQ(whole[3], vcl::Rect(710, 507, 1210, 587));
    EXPECT_EQ(whole[4], vcl::Rect(710, 0, 1210, 6));
    for (const vcl::TRect& piece : whole)  // none covers the box
        EXPECT_TRUE(piece.Bottom <= 7 || piece.Top >= 507 || piece.Right <= 710 || piece.Left >= 1210);

    // Cut to the browser's rectangle, only the piece below is left.
    const auto browser = FinalCopyPieces(l, kClient, RedrawRect(TRedrawKind::BrowserOnly, l, kClient, {}));
    // The piece below starts at 587 and is cut to the browser's top at 759; the other four end at
    // 587 or higher.
    EXPECT_EQ(browser[1], vcl::Rect(0, 759, 1920, 1050));
    for (int i : {0, 2, 3, 4})
        EXPECT_TRUE(browser[std::size_t(i)].IsEmpty()) << i;
}
