/*
 * Checks how a draw info ties its element list to the global element manager: a registered list
 * can be hit by position until the info dies, a private one cannot. Each test gets a fresh manager
 * from the fixture.
 */
#include "drawing/draw_infos.h"

#include "drawing/elems.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/input_state.h"

#include <gtest/gtest.h>

namespace {

class DrawInfosTest : public testing::Test {
protected:
    DrawInfosTest() { gElemManager = std::make_unique<TElems>(nullptr, nullptr, nullptr); }
    ~DrawInfosTest() override { gElemManager.reset(); }

    // An element that counts its own destruction.
    TElem* counted()
    {
        auto* elem = new TElem(1, 0);
        elem->Rect = vcl::Rect(0, 0, 10, 10);
        // The handler writes to the fixture, so elements must be destroyed while it is still
        // alive.
        elem->OnDestroy = TElemNotifyEvent::From([this](TElem*) { ++freed_; });
        return elem;
    }

    vcl::FakeInputState input_;
    // Members are built before the constructor body, so both fakes exist when TElems is created
    // and outlive its reset in the destructor.
    vcl::FakeClock clock_ {0};
    int freed_ = 0;
};

TEST_F(DrawInfosTest, RegisteredElementsAreHitUntilTheInfoIsDestroyed)
{
    auto info = std::make_unique<TKXDrawInfos>(5, true);
    info->ElemList->AddElem(counted());
    EXPECT_NE(gElemManager->FindTopElemAt(vcl::TPoint(1, 1)), nullptr);
    info.reset();
    EXPECT_EQ(gElemManager->FindTopElemAt(vcl::TPoint(1, 1)), nullptr);
    EXPECT_TRUE(gElemManager->ElemLists.empty());
}

// The rectangles do contain (1, 1); what hides them is the missing registration. Ownership is the
// same either way, so both elements go with the info.
TEST_F(DrawInfosTest, PrivateElementsAreNeverHitAndAreFreedWithTheInfo)
{
    auto info = std::make_unique<TKXDrawInfos>(5, false);
    info->ElemList->AddElem(counted());
    info->ElemList->AddElem(counted());
    EXPECT_EQ(gElemManager->FindTopElemAt(vcl::TPoint(1, 1)), nullptr);
    info.reset();
    EXPECT_EQ(freed_, 2);
}

TEST_F(DrawInfosTest, StartsCleanAndInvalidateMarksItDirty)
{
    TKXDrawInfos info(7, false);
    EXPECT_FALSE(info.Dirty);
    EXPECT_TRUE(info.Rect.IsEmpty());
    EXPECT_EQ(info.Kind, 7);
    EXPECT_EQ(info.GetBitmap(), info.Bitmap.get());
    info.Invalidate();
    EXPECT_TRUE(info.Dirty);
}

}  // namespace
