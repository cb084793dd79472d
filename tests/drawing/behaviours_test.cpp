/*
 * Exercises the drag tracker and the album selection without a window or real mouse input. The
 * drag cases feed points in the order begin, move, then drop or cancel, and watch the deltas and
 * handlers. The selection cases simulate clicks while a fake input state supplies the Ctrl and
 * Shift keys. Both objects report through callbacks, which the tests use to count events.
 */
#include "drawing/behaviours.h"
#include "platform/vcl/input_state.h"

#include <gtest/gtest.h>

namespace {

struct StepCase {
    const char* name;
    int dx;
    int dy;
    bool forward;
    bool right;
};

class DragDirection : public testing::TestWithParam<StepCase> {};

// Direction comes from the step between the previous and the new point, so setting CurrentPoint
// and making one move is enough; no drag has to be started.
TEST_P(DragDirection, IsMovingForward)
{
    TDragAndDrop drag;
    drag.CurrentPoint = vcl::TPoint(100, 100);
    drag.TrackMove(vcl::TPoint(100 + GetParam().dx, 100 + GetParam().dy));
    EXPECT_EQ(drag.IsMovingForward(), GetParam().forward);
    EXPECT_EQ(drag.IsMovingRight(), GetParam().right);
}

// The axis with the larger distance decides: 3 right and 10 down is forward because it goes down,
// but it is not right. Forward means right or down. A tie such as 5 and 5 has no leading axis, so
// both answers are false, as for no movement.
INSTANTIATE_TEST_SUITE_P(Table, DragDirection,
                         testing::Values(StepCase {"right_10_down_3", 10, 3, true, true},
                                         StepCase {"right_10_up_3", 10, -3, true, true},
                                         StepCase {"left_10_down_3", -10, 3, false, false},
                                         StepCase {"right_3_down_10", 3, 10, true, false},
                                         StepCase {"up_10", 0, -10, false, false},
                                         StepCase {"right_5_down_5", 5, 5, false, false},
                                         StepCase {"none", 0, 0, false, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(DragAndDrop, TracksStartDeltaAndDirection)
{
    TDragAndDrop drag;
    int begun = 0;
    int moves = 0;
    drag.OnBeginDrag = [&](TDragAndDrop* sender) {
        ++begun;
        // The move handler is installed from inside the begin handler. Counting 2 moves below
        // therefore shows that the begin event came before the first move was reported.
        sender->OnDragMove = [&](TDragAndDrop*) { ++moves; };
    };
    drag.CurrentPoint = vcl::TPoint(10, 10);
    drag.BeginTracking(vcl::TPoint(10, 10));
    EXPECT_TRUE(drag.IsDragging());
    drag.TrackMove(vcl::TPoint(15, 30));
    // Delta is measured from the start of the drag: (15, 30) minus (10, 10).
    EXPECT_EQ(drag.Delta, vcl::TPoint(5, 20));
    EXPECT_TRUE(drag.MovedDown);
    drag.TrackMove(vcl::TPoint(15, 25));
    // MovedDown compares with the previous point instead: y went from 30 to 25, although it is
    // still below the start. LastPoint is that previous point, not the newest one.
    EXPECT_FALSE(drag.MovedDown);
    EXPECT_EQ(drag.LastPoint, vcl::TPoint(15, 30));
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(moves, 2);
}

TEST(DragAndDrop, DropEndsTheDragAndEmptiesTheTarget)
{
    TDragAndDrop drag;
    bool dropped = false;
    drag.OnDragMove = [](TDragAndDrop*) {};
    // The handler must already see the drop point in Delta, (5, 5) minus (1, 1), so Drop has to
    // update the position before it calls OnDrop.
    drag.OnDrop = [&](TDragAndDrop* sender) { dropped = sender->Delta == vcl::TPoint(4, 4); };
    drag.TargetRect = vcl::Rect(0, 0, 10, 10);
    drag.RestartFrom(vcl::TPoint(1, 1));
    drag.Drop(vcl::TPoint(5, 5));
    EXPECT_TRUE(dropped);
    EXPECT_FALSE(drag.IsDragging());
    EXPECT_TRUE(drag.TargetRect.IsEmpty());
}

TEST(DragAndDrop, CancelWithoutHandlersJustEndsAndKeepsTheDelta)
{
    TDragAndDrop drag;
    drag.OnDragMove = [](TDragAndDrop*) {};
    drag.RestartFrom(vcl::TPoint(0, 0));
    drag.TrackMove(vcl::TPoint(3, 4));
    // Cancelling moves CurrentPoint but leaves Delta at the last tracked move, so the two no
    // longer agree afterwards.
    drag.CancelDrag(vcl::TPoint(50, 50));
    EXPECT_FALSE(drag.IsDragging());
    EXPECT_EQ(drag.Delta, vcl::TPoint(3, 4));
    EXPECT_EQ(drag.CurrentPoint, vcl::TPoint(50, 50));
    // A drop after the drag has ended must not start it again.
    drag.Drop(vcl::TPoint(1, 1));
    EXPECT_FALSE(drag.IsDragging());
}

// Albums are only compared by address here.
const TAlbum* album(int n)
{
    return reinterpret_cast<const TAlbum*>(std::uintptr_t(0x1000 * n));
}

// The fake input state is not passed to the selection, so it works through shared state. It is
// declared first so that it exists before the selection and outlives it.
class SelectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        selection_.OnChange = [this](TSelection*) { ++changes_; };
    }
    vcl::FakeInputState input_;
    TSelection selection_;
    int changes_ = 0;
};

TEST_F(SelectionTest, PlainClickSelectsOnlyTheAlbum)
{
    selection_.ClickAlbum(album(1));
    selection_.ClickAlbum(album(2));
    EXPECT_FALSE(selection_.Contains(album(1)));
    EXPECT_TRUE(selection_.Contains(album(2)));
    EXPECT_EQ(selection_.FocusedAlbum, album(2));
    // Replacing one album by another counts as one change per click, not as a removal plus an
    // addition.
    EXPECT_EQ(changes_, 2);
}

TEST_F(SelectionTest, PlainClickOnTheOnlySelectedEmptiesAndUnfocuses)
{
    selection_.ClickAlbum(album(1));
    selection_.ClickAlbum(album(1));
    EXPECT_TRUE(selection_.Albums.empty());
    EXPECT_EQ(selection_.FocusedAlbum, nullptr);
}

TEST_F(SelectionTest, PlainClickOnNothingEmpties)
{
    selection_.ClickAlbum(album(1));
    selection_.ClickAlbum(nullptr);
    EXPECT_TRUE(selection_.Albums.empty());
    EXPECT_EQ(selection_.FocusedAlbum, nullptr);
}

// Taking an album out by Ctrl clears the focus if it was the focused one; the focus does not move
// to the album that remains.
TEST_F(SelectionTest, CtrlTogglesMembership)
{
    selection_.ClickAlbum(album(1));
    input_.SetKeyDown(vcl::VK_CONTROL, true);
    selection_.ClickAlbum(album(2));
    EXPECT_EQ(selection_.Albums.size(), 2u);
    EXPECT_EQ(selection_.FocusedAlbum, album(2));
    selection_.ClickAlbum(album(2));
    EXPECT_EQ(selection_.Albums.size(), 1u);
    EXPECT_EQ(selection_.FocusedAlbum, nullptr);
}

// A handler cannot take a notification as proof that the selection differs: the Shift click leaves
// it as it was, yet the count goes from 1 to 2.
TEST_F(SelectionTest, ShiftAloneKeepsEverythingButStillNotifies)
{
    selection_.ClickAlbum(album(1));
    input_.SetKeyDown(vcl::VK_SHIFT, true);
    selection_.ClickAlbum(album(2));
    EXPECT_EQ(selection_.Albums.size(), 1u);
    EXPECT_EQ(selection_.FocusedAlbum, album(1));
    EXPECT_EQ(changes_, 2);
}

// Focus is independent of membership here: album 3 gets it without having been selected.
TEST_F(SelectionTest, ToggleFocus)
{
    selection_.ToggleFocus(album(3));
    EXPECT_EQ(selection_.FocusedAlbum, album(3));
    selection_.ToggleFocus(album(3));
    EXPECT_EQ(selection_.FocusedAlbum, nullptr);
}

}  // namespace
