// The wait every window run uses.

#include "tests/support/event_pump.h"

#include <gtest/gtest.h>

namespace {

// A predicate that keeps what it found (a window of the X server's tree) is asked no more once
// it held: asked again, a reading taken while another window goes undid the wait's success.
TEST(EventPump, AConditionThatHeldIsNotAskedAgain)
{
    int asked = 0;
    EXPECT_TRUE(zv::test::pumpUntil([&] { return ++asked == 3; }, 10000));
    EXPECT_EQ(asked, 3);
}

TEST(EventPump, AConditionThatNeverHoldsEndsTheWaitAtItsLimit)
{
    int asked = 0;
    EXPECT_FALSE(zv::test::pumpUntil([&] { return ++asked < 0; }, 50));
    EXPECT_GT(asked, 1);
}

}  // namespace
