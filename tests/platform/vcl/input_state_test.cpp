#include "platform/vcl/input_state.h"

#include <gtest/gtest.h>

namespace {

using namespace vcl;

TEST(FakeInput, AnswersWhatTheTestSet)
{
    FakeInputState input;
    input.SetCursorPos(TPoint(300, 200));
    input.SetMouseButtons(mbRight);
    input.SetKeyDown(VK_SHIFT, true);
    input.SetApplicationActive(false);
    input.SetMainFormBounds(Bounds(10, 20, 640, 480));
    EXPECT_EQ(GetCursorPos(), TPoint(300, 200));
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
    EXPECT_LT(GetKeyState(VK_RBUTTON), 0);
    EXPECT_EQ(GetKeyState(VK_LBUTTON), 0);
    EXPECT_FALSE(Input().ApplicationActive());
    EXPECT_EQ(Input().MainFormBounds(), Rect(10, 20, 650, 500));
}

TEST(FakeInput, TheRealStateReturnsWhenTheFakeEnds)
{
    {
        FakeInputState input;
        EXPECT_EQ(&Input(), &input);
    }
    EXPECT_EQ(dynamic_cast<const FakeInputState*>(&Input()), nullptr);
}

}  // namespace
