/*
 * Checks TMouseFocusChange, which turns the raw enter and leave of tracked elements into delayed
 * focus events. A case is a script of steps that move the cursor, the clock and the input state;
 * the handlers log the element, the point and the fake time, so the delays are compared to the
 * millisecond. The tracker works with the global registry gElemManager, which therefore has to
 * exist before a tracker is built and until it is gone.
 */
#include "drawing/mouse_focus.h"

#include "drawing/elems.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/input_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One step of a focus script: 'E' the registry's enter of element a, 'L' its leave, 'T' the
// clock moves a ms on, 'C' the cursor goes to (a, b) (screen = client here), 'I' the
// application becomes inactive (a = 0) or active, 'B' a mouse button is held (a = 1) or not,
// 'H' tooltips and tracking off (a = 0) or on, 'R' a reset with notification at the cursor.
struct Step {
    char op;
    // The defaults let a step without arguments, such as 'R', be written with its letter alone.
    int a = 0;
    int b = 0;
};

struct FocusCase {
    const char* name;
    // In milliseconds: the rest before a first enter, the wait before the focus moves on to
    // another element, and the wait before a leave is reported.
    int enterDelay, moveDelay, leaveDelay;
    std::vector<Step> steps;
    std::vector<std::string> expected;  // handler(value,x,y)@ms
};

class FocusTest : public testing::TestWithParam<FocusCase> {
protected:
    // The registry is created here because trackers are built in the test bodies. Those trackers
    // are gone before the destructor drops it.
    FocusTest() { gElemManager = std::make_unique<TElems>(nullptr, nullptr, nullptr); }
    ~FocusTest() override { gElemManager.reset(); }

    TElemEvent record(const char* name)
    {
        return TElemEvent::From([this, name](TElem* sender, int x, int y) {
            calls_.push_back(std::string(name) + "(" + std::to_string(sender != nullptr ? sender->Value : -1)
                             + "," + std::to_string(x) + "," + std::to_string(y) + ")@"
                             + std::to_string(clock_.Peek()));
        });
    }
    // Elements 1 and 2 side by side, each 20 x 20.
    TElem& elem(TMouseFocusChange& tracker, int value)
    {
        // Value 1 covers x from 0 to 20 and value 2 from 20 to 40. Track gives the element the
        // enter and leave handlers that run() calls, so it must come before they are used.
        TElem& e = value == 1 ? one_ : two_;
        e.Value = value;
        e.Rect = vcl::Rect((value - 1) * 20, 0, value * 20, 20);
        tracker.Track(&e);
        return e;
    }
    void run(TMouseFocusChange& tracker, const std::vector<Step>& steps)
    {
        for (const Step& s : steps) {
            switch (s.op) {
            case 'E':
            case 'L': {
                TElem& e = elem(tracker, s.a);
                // The handlers get a point relative to the element: the cursor at (50,50) is
                // (30,50) for element 2, whose left edge is at 20.
                const vcl::TPoint at = input_.CursorPos() - vcl::TPoint(e.Rect.Left, e.Rect.Top);
                (s.op == 'E' ? e.OnFocusEnter : e.OnFocusLeave)(&e, at.x(), at.y());
                break;
            }
            case 'T':
                clock_.Advance(s.a);
                break;
            case 'C':
                input_.SetCursorPos(vcl::TPoint(s.a, s.b));
                break;
            case 'I':
                input_.SetApplicationActive(s.a != 0);
                break;
            case 'B':
                input_.SetMouseButtons(s.a != 0 ? unsigned(vcl::mbLeft) : 0u);
                break;
            case 'H':
                gElemManager->HintsEnabled = s.a != 0;
                break;
            case 'R':
                gElemManager->ResetMouseFocus();
                break;
            }
        }
    }

    vcl::FakeInputState input_;
    vcl::FakeClock clock_ {0};
    TElem one_;
    TElem two_;
    std::vector<std::string> calls_;
};

TEST_P(FocusTest, DelaysOnTheFakeClock)
{
    const FocusCase& c = GetParam();
    input_.SetCursorPos(vcl::TPoint(5, 5));
    TMouseFocusChange tracker(nullptr, c.enterDelay, c.moveDelay, c.leaveDelay, record("enter"),
                              record("leave"), record("move"));
    run(tracker, c.steps);
    EXPECT_EQ(calls_, c.expected);
}

// The theater's own tracker: entered after 300 ms of rest, moved on after 100 ms, left 2,000 ms
// after the mouse went away.
TEST_F(FocusTest, TheTheatersTrackerRunsOnItsDelays)
{
    input_.SetCursorPos(vcl::TPoint(5, 5));
    TMouseFocusChange* tracker
        = CreateTheaterMouseFocus(nullptr, record("enter"), record("leave"), record("move"));
    // The factory also stores the tracker in gMouseFocusChange, which owns it; the returned
    // pointer is only borrowed.
    ASSERT_EQ(tracker, gMouseFocusChange.get());
    // Element 1 is entered at 300. Element 2 follows at once and gets its move 100 ms later, at
    // 400. The mouse then goes away: 1999 ms bring the clock to 2399 with nothing logged, and one
    // more gives the leave at 2400.
    run(*tracker,
        {{'E', 1},
         {'T', 299},
         {'T', 1},
         {'C', 25, 5},
         {'L', 1},
         {'E', 2},
         {'T', 100},
         {'C', 50, 50},
         {'L', 2},
         {'T', 1999},
         {'T', 1}});
    // The global tracker would otherwise outlive the fixture, whose handlers it holds, and the
    // registry it is attached to.
    gMouseFocusChange.reset();
    EXPECT_EQ(calls_,
              (std::vector<std::string> {"enter(1,5,5)@300", "move(2,5,5)@400", "leave(2,30,50)@2400"}));
}

// When the mouse has moved during the wait, the delay starts again: the cursor changes at 250, the
// check at 300 finds it moved, and the enter comes at 600, still with the point of the first
// contact. With tracking off the wait keeps restarting every 300 ms, so after it is switched on at
// 1000 the next check, at 1200, lets the enter through. With zero delays the handlers run at once
// with a null sender, which logs as -1. After a reset at (5,5), an enter at (7,6) is too close to
// count.
INSTANTIATE_TEST_SUITE_P(
    Focus, FocusTest,
    testing::Values(
        FocusCase {"enter_after_the_enter_delay",
                   300,
                   100,
                   2000,
                   {{'E', 1}, {'T', 299}, {'T', 1}},
                   {"enter(1,5,5)@300"}},
        FocusCase {"enter_and_leave_before_the_delay_cancel",
                   300,
                   100,
                   2000,
                   {{'E', 1}, {'T', 100}, {'L', 1}, {'T', 5000}},
                   {}},
        FocusCase {"leave_after_the_leave_delay",
                   300,
                   100,
                   2000,
                   {{'E', 1}, {'T', 300}, {'C', 50, 50}, {'L', 1}, {'T', 2000}},
                   {"enter(1,5,5)@300", "leave(1,50,50)@2300"}},
        FocusCase {"coming_back_before_the_leave_delay_stays_focused",
                   300,
                   100,
                   2000,
                   {{'E', 1}, {'T', 300}, {'L', 1}, {'T', 1000}, {'E', 1}, {'T', 5000}},
                   {"enter(1,5,5)@300"}},
        FocusCase {"a_moving_mouse_postpones_the_enter",
                   300,
                   100,
                   2000,
                   {{'E', 1}, {'T', 250}, {'C', 15, 5}, {'T', 50}, {'T', 300}},
                   {"enter(1,5,5)@600"}},
        FocusCase {"moving_on_to_another_element",
                   300,
                   100,
                   2000,
                   {{'E', 1}, {'T', 300}, {'C', 25, 5}, {'L', 1}, {'E', 2}, {'T', 100}},
                   {"enter(1,5,5)@300", "move(2,5,5)@400"}},
        FocusCase {
            "inactive_application_ignores_enters", 300, 100, 2000, {{'I', 0}, {'E', 1}, {'T', 1000}}, {}},
        FocusCase {"a_held_button_ignores_enters", 300, 100, 2000, {{'B', 1}, {'E', 1}, {'T', 1000}}, {}},
        FocusCase {"tracking_off_holds_the_events_back",
                   300,
                   100,
                   2000,
                   {{'H', 0}, {'E', 1}, {'T', 1000}, {'H', 1}, {'T', 300}},
                   {"enter(1,5,5)@1200"}},
        FocusCase {"zero_delays_call_at_once_without_element",
                   0,
                   0,
                   0,
                   {{'E', 1}, {'L', 1}},
                   {"enter(-1,0,0)@0", "leave(-1,0,0)@0"}},
        FocusCase {"an_enter_near_the_reset_point_is_ignored",
                   300,
                   100,
                   2000,
                   {{'R'}, {'C', 7, 6}, {'E', 1}, {'T', 1000}},
                   {}},
        FocusCase {"a_reset_leaves_the_focused_element",
                   300,
                   100,
                   2000,
                   {{'E', 1}, {'T', 300}, {'R'}},
                   {"enter(1,5,5)@300", "leave(1,-1,-1)@300"}},
        FocusCase {"a_reset_turns_a_pending_enter_into_a_leave",
                   300,
                   100,
                   2000,
                   {{'C', 12, 12}, {'E', 1}, {'R'}, {'T', 1000}},
                   {"leave(1,12,12)@0", "leave(1,-1,-1)@0"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Through the registry: its enter and leave reach the tracker, which answers later.
TEST(FocusThroughRegistry, TrackedElementIsFocusedAfterTheMouseRests)
{
    vcl::FakeInputState input;
    vcl::FakeClock clock {0};
    gElemManager = std::make_unique<TElems>(nullptr, nullptr, nullptr);
    std::vector<std::intptr_t> entered;
    {
        // The tracker lives in its own block so that the test can see it sign off from
        // FocusTrackers before the registry is destroyed.
        TMouseFocusChange tracker(nullptr, 300, 100, 2000,
                                  TElemEvent::From([&](TElem* e, int, int) { entered.push_back(e->Value); }),
                                  TElemEvent(), TElemEvent());
        tracker.AddTrackedElem(vcl::Rect(0, 0, 20, 20), 7, 0);
        // The cursor is set along with each move because the registry takes its point from the
        // argument and the tracker reads the input state. The first point lies outside the
        // element, so the second move is a real enter.
        input.SetCursorPos(vcl::TPoint(30, 30));
        gElemManager->MouseMove(vcl::TPoint(30, 30), false);
        input.SetCursorPos(vcl::TPoint(10, 10));
        gElemManager->MouseMove(vcl::TPoint(10, 10), false);
        clock.Advance(300);
        EXPECT_EQ(entered, std::vector<std::intptr_t> {7});
        EXPECT_EQ(gElemManager->FocusTrackers.size(), 1u);
    }
    EXPECT_TRUE(gElemManager->FocusTrackers.empty());
    gElemManager.reset();
}

}  // namespace
