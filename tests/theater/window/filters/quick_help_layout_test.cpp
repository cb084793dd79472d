#include "theater/window/filters/quick_help_layout.h"

#include <gtest/gtest.h>

// The quick-help bubbles' places by placement code, their clamping into the window, the
// pointers' tips and the two pages.

namespace {

const QRect kHelpElement(400, 300, 100, 40);  // x 400..499, y 300..339
const QSize kHelpBubble(120, 50);
const QSize kHelpClient(1000, 800);

TEST(QuickHelpLayout, EachPlacementCodePutsTheBubbleBesideAboveOrBelowTheElement)
{
    struct Case {
        int code;
        QPoint at;
        QPoint tip;
    };
    const Case cases[] = {
        {0, {268, 242}, {400, 300}},  // left of it (right edge 12 px away), above (8 px)
        {1, {390, 242}, {450, 300}},  {2, {512, 242}, {500, 300}}, {3, {512, 295}, {500, 320}},
        {4, {512, 348}, {500, 340}},  {5, {268, 295}, {400, 320}}, {6, {268, 348}, {400, 340}},
        {7, {390, 348}, {450, 340}},  {8, {390, 295}, {450, 320}}, {9, {390, 300}, {450, 300}},
        {12, {390, 295}, {450, 320}},  // unknown: centred
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuickHelpBubbleRect(c.code, kHelpElement, kHelpBubble, {}, kHelpClient),
                  QRect(c.at, kHelpBubble))
            << c.code;
        EXPECT_EQ(QuickHelpPointerTip(c.code, kHelpElement), c.tip) << c.code;
    }
    EXPECT_EQ(QuickHelpBubbleRect(8, kHelpElement, kHelpBubble, {15, -20}, kHelpClient).topLeft(),
              QPoint(405, 275));
}

TEST(QuickHelpLayout, ABubbleThatWouldLeaveTheWindowIsPushedBackInside)
{
    struct Case {
        int code;
        QRect element;
        QPoint at;
    };
    const Case cases[] = {
        {0, QRect(5, 5, 40, 20), {0, 0}},  // left above the top-left corner
        {4, QRect(960, 780, 30, 15), {880, 750}},  // right below the bottom-right corner
        {2, QRect(900, 100, 50, 20), {880, 42}},  // right of an element near the right edge
    };
    for (const Case& c : cases) {
        const QRect bubble = QuickHelpBubbleRect(c.code, c.element, kHelpBubble, {}, kHelpClient);
        EXPECT_EQ(bubble.topLeft(), c.at) << c.code;
        EXPECT_TRUE(QRect(QPoint(0, 0), kHelpClient).contains(bubble)) << c.code;
    }
}

TEST(QuickHelpLayout, TheOverviewShowsTheBasicEntriesAndTheDetailsTheOthers)
{
    for (int basic : {120, 121, 242, 270, 280, 281, 282, 470, 980}) {
        EXPECT_TRUE(QuickHelpEntryShown(basic, false)) << basic;
        EXPECT_FALSE(QuickHelpEntryShown(basic, true)) << basic;
    }
    for (int detail : {122, 300, 981}) {
        EXPECT_FALSE(QuickHelpEntryShown(detail, false)) << detail;
        EXPECT_TRUE(QuickHelpEntryShown(detail, true)) << detail;
    }
}

}  // namespace
