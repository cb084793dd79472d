/*
 * Checks the bar painted by DrawListNavigator: the values and timing its buttons register, and the
 * colours they are painted in. A draw leaves its results in two places, the element registry and
 * the fixture's bitmap, so tests read either RegisteredElems() or pixels. Both keep what earlier
 * draws left, which matters to tests that draw more than once.
 */
#include "theater/views/list_navigator.h"

#include "drawing/colors.h"
#include "platform/vcl/bitmap.h"
#include "tests/theater/views/recording_view_host.h"
#include "theater/views/list_metrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using zv::test::RegisteredElems;

class ListNavigatorTest : public ::testing::Test {
protected:
    zv::test::ViewEnvironment env;
    vcl::TBitmap bitmap {200, 40};
    // The handlers are empty because the tests only compare them with the events stored in the
    // elements, to tell which button an element belongs to.
    const TElemEvent onScroll = TElemEvent::From([](TElem*, int, int) {});
    const TElemEvent onBack = TElemEvent::From([](TElem*, int, int) {});

    // A multiset makes a value registered by two elements show up as a difference. An element that
    // has the handler for both mouse down and hover repeat counts once.
    std::multiset<std::intptr_t> scrollValues() const
    {
        std::multiset<std::intptr_t> values;
        for (const TElem* e : RegisteredElems())
            if (e->OnMouseDown == onScroll || e->OnHoverRepeat == onScroll)
                values.insert(e->Value);
        return values;
    }
};

TEST(ListNavigatorSideTest, SideOfTheBarByWidth)
{
    EXPECT_EQ(ListNavigatorSide(100, true), 26);  // max(20, 26)
    EXPECT_EQ(ListNavigatorSide(100, false), 50);
    // The larger term changes with the width: the second wins at 100, the first at 200.
    EXPECT_EQ(ListNavigatorSide(200, true), 70);  // max(70, 60)
}

TEST_F(ListNavigatorTest, EveryButtonScrollsWithItsValueAndRepeatTiming)
{
    DrawListNavigator(42, bitmap.Canvas(), vcl::Rect(0, 0, 200, 16), true, 3, 10, onScroll, onBack,
                      vcl::clGray, true, true);
    // At 3 of 10 both directions are live, so these are the odd values that remain at the far end
    // plus the even ones that remain at the start.
    EXPECT_EQ(scrollValues(), (std::multiset<std::intptr_t> {1, 2, 5, 6, 7, 8, 9, 10}));
    for (const TElem* e : RegisteredElems()) {
        if (e->OnHoverRepeat == onScroll) {
            EXPECT_EQ(e->RepeatDelay, 200);
            EXPECT_EQ(e->RepeatInterval, 100);
        }
        if (e->OnMouseDown == onScroll || e->OnHoverRepeat == onScroll) {
            EXPECT_EQ(e->Param, 42);
        }
    }
    const auto elems = RegisteredElems();
    EXPECT_TRUE(std::any_of(elems.begin(), elems.end(),
                            [&](const TElem* e) { return e->OnMouseDown == onBack && e->Id == 519; }));
}

TEST_F(ListNavigatorTest, ButtonsAtTheEndsAreDimmedWithoutElements)
{
    // At 0 of 0 there is nowhere to go, so no value is expected; at 0 of 5 only the even values
    // remain, at 5 of 5 only the odd ones.
    struct Case {
        int position;
        int max;
        std::multiset<std::intptr_t> values;
    };
    const Case cases[] = {
        {0, 0, {}},
        {0, 5, {2, 6, 8, 10}},
        {5, 5, {1, 5, 7, 9}},
    };
    for (const Case& c : cases) {
        // Otherwise the elements of the previous case would still be listed and counted with this
        // one's.
        gElemManager->ResetElems(false);
        DrawListNavigator(1, bitmap.Canvas(), vcl::Rect(0, 0, 200, 16), true, c.position, c.max, onScroll,
                          TElemEvent(), vcl::clGray, true, true);
        EXPECT_EQ(scrollValues(), c.values) << c.position << " of " << c.max;
    }
}

TEST_F(ListNavigatorTest, DimmedButtonsArePaintedDarkerThanLiveOnes)
{
    // The left page arrows: a live one is lightened by 40, a dimmed one by 10.
    const vcl::TRect bar = vcl::Rect(0, 0, 200, 16);
    // Taking the brightest pixel of the left 30 columns keeps the test independent of the arrows'
    // exact shape.
    auto brightestLeft = [&]() {
        int best = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 30; ++x)
                best = std::max(best, qGray(bitmap.Image().pixel(x, y)));
        return best;
    };
    DrawListNavigator(1, bitmap.Canvas(), bar, true, 3, 10, onScroll, TElemEvent(), vcl::clGray, true, true);
    const int live = brightestLeft();
    // Painted over the live bar: if the draw did not cover the old arrows, their brightness would
    // remain and the comparison below would fail.
    DrawListNavigator(1, bitmap.Canvas(), bar, true, 0, 10, onScroll, TElemEvent(), vcl::clGray, true, true);
    const int dimmed = brightestLeft();
    EXPECT_GT(live, dimmed);
    // Dimmed arrows must still stand out from plain clGray, not vanish.
    EXPECT_GT(dimmed, qGray(vcl::ToQColor(vcl::clGray).rgb()));
}

TEST_F(ListNavigatorTest, TheBackButtonIsAnArrowWithARoundEnd)
{
    const vcl::TRect bar = vcl::Rect(0, 0, 200, 16);
    DrawListNavigator(1, bitmap.Canvas(), bar, true, 3, 10, TElemEvent(), onBack, vcl::clGray, true, false);
    const vcl::TColor back = LightenColor(vcl::clGray, 30, false);
    const int x = gSpacing;
    const int y = bar.Height() / 2;
    EXPECT_EQ(bitmap.Canvas().Pixel(x, y), back);  // the shaft
    EXPECT_EQ(bitmap.Canvas().Pixel(x + 12, y + 1), back);  // inside the round end
    // Two pixels beyond the previous probe the colour is clGray again, which bounds the round end.
    EXPECT_EQ(bitmap.Canvas().Pixel(x + 14, y + 1), vcl::clGray);  // right of it
}

TEST_F(ListNavigatorTest, WithoutOnScrollNothingReacts)
{
    DrawListNavigator(1, bitmap.Canvas(), vcl::Rect(0, 0, 200, 16), true, 3, 10, TElemEvent(), TElemEvent(),
                      vcl::clGray, true, true);
    // The position is the one that gives eight scroll values when a handler is passed, so the
    // empty events alone account for the missing elements.
    EXPECT_TRUE(RegisteredElems().empty());
}

}  // namespace
