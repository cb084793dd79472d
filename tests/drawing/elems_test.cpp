/*
 * Exercises the element registry TElems: which registered rectangle gets a mouse event, how
 * elements are stored and rolled back, and how hover, repeat, region and tooltip state follows the
 * pointer. Most tests register elements whose handlers append a line such as "down(1,5,5)" to
 * calls_, feed in points by hand and compare the log. Input state and time come from fakes, so
 * time passes only when a test advances the clock. Some handlers reset the registry in the middle
 * of a dispatch, which pins that the registry can lose its elements while it is still working on
 * an event.
 */
#include "drawing/elems.h"

#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "tests/drawing/no_op_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using drawing_test::noop;

// A registry without a window: hit tests and dispatch only.
class ElemsTest : public testing::Test {
protected:
    vcl::FakeInputState input_;
    // Members are built in the order of declaration and destroyed in reverse, so both fakes are in
    // place before the registry is built and outlive it. Keep elems_ below them.
    vcl::FakeClock clock_ {1000};
    TElems elems_ {nullptr, nullptr, nullptr};
    std::vector<std::string> calls_;

    // Builds a handler that logs name(value,x,y), with -1 as the value when the sender is null.
    // The lambda captures this, so the event must not run after the fixture is gone.
    TElemEvent record(const std::string& name)
    {
        return TElemEvent::From([this, name](TElem* sender, int x, int y) {
            calls_.push_back(name + "(" + std::to_string(sender != nullptr ? sender->Value : -1) + ","
                             + std::to_string(x) + "," + std::to_string(y) + ")");
        });
    }
    TElem* click(TElemList* list, int value, int layer)
    {
        // SetLayer hands back the layer that was current before, and it is put back after the add.
        // A test can therefore mix this helper with its own SetLayer calls without the layer
        // leaking from one into the other.
        const int previous = elems_.SetLayer(layer);
        TElem* e = elems_.AddClickElemTo(list, vcl::Rect(0, 0, 10, 10), nullptr, QString(), 0, record("down"),
                                         0, value);
        elems_.SetLayer(previous);
        return e;
    }
};

// Where each element of a scan-order case goes: a registered list (0 or 1) or the pool (-1).
struct Placed {
    // Any negative number makes the test pass a null list, which sends the element to the pool;
    // otherwise this is an index into the two lists the test creates.
    int list;
    int layer;
};
// The position in added doubles as the element's Value, so expectedValue names the winner by the
// order in which it was added.
struct ScanCase {
    const char* name;
    std::vector<Placed> added;  // Value = index in this vector
    int expectedValue;
};

class ScanOrderTest : public ElemsTest, public testing::WithParamInterface<ScanCase> {};

// Every element gets the same 10 x 10 rectangle, so (5,5) hits them all and only the layer and the
// scan order can decide. The lookup and the click dispatch are checked against the same expected
// value, because they have to agree on the winner.
TEST_P(ScanOrderTest, TopmostByLayerThenScanOrder)
{
    // Braced initialisers are evaluated from left to right, so lists[0] is registered first. The
    // cases that compare the two lists depend on that.
    TElemList* lists[] = {elems_.NewElemList(), elems_.NewElemList()};
    const ScanCase& c = GetParam();
    for (size_t i = 0; i < c.added.size(); ++i) {
        click(c.added[i].list < 0 ? nullptr : lists[c.added[i].list], int(i), c.added[i].layer);
    }
    const TElem* top = elems_.FindTopElemAt(vcl::TPoint(5, 5));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Value, c.expectedValue);
    EXPECT_TRUE(elems_.MouseDown(vcl::TPoint(5, 5)));
    EXPECT_EQ(calls_.back(), "down(" + std::to_string(c.expectedValue) + ",5,5)");
}

// In same_layer_first_registered_list, value 0 goes into list 1 and value 1 into list 0, both on
// layer 0. Value 1 wins although it was added last, because list 0 was registered first. In
// list_before_pool_on_equal_layer the pool element is added first on layer 3 and still loses to
// the list element on layer 3; the next case shows that the pool needs layer 4 to win.
INSTANTIATE_TEST_SUITE_P(Registry, ScanOrderTest,
                         testing::Values(ScanCase {"same_layer_last_added_of_a_list", {{0, 0}, {0, 0}}, 1},
                                         ScanCase {"same_layer_first_registered_list", {{1, 0}, {0, 0}}, 1},
                                         ScanCase {"list_before_pool_on_equal_layer", {{-1, 3}, {0, 3}}, 1},
                                         ScanCase {
                                             "pool_wins_only_when_strictly_higher", {{0, 3}, {-1, 4}}, 1},
                                         ScanCase {"last_pool_slot_first", {{-1, 0}, {-1, 0}}, 1},
                                         ScanCase {"higher_layer_in_a_later_list", {{0, 1}, {1, 2}}, 1},
                                         ScanCase {"earlier_element_on_a_higher_layer", {{0, 5}, {0, 2}}, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The press element lies two layers above the click element on the same point. It takes the point
// away from the click, but MouseDown does not run press handlers, so neither of the two is called.
TEST_F(ElemsTest, PressOnAHigherLayerThanTheClickAnswersFalseAndCallsNothing)
{
    click(nullptr, 1, 0);
    elems_.SetLayer(2);
    elems_.AddPressElem(vcl::Rect(0, 0, 10, 10), QString(), 0, record("press"), 0, 2);
    EXPECT_FALSE(elems_.MouseDown(vcl::TPoint(1, 1)));
    EXPECT_TRUE(calls_.empty());
}

// Double-click candidates are 2 and 3 in the list on layer 0 and 4 in the pool on layer 9. Value 3
// answers: the list comes before the pool and its last element before its first, while layer 9
// does not help 4. Press candidates are 1 and 5, both in the pool, and the earlier one answers
// although 5 sits on the higher layer.
TEST_F(ElemsTest, DblClickIgnoresLayersAndPressScansForward)
{
    TElemList* list = elems_.NewElemList();
    elems_.SetLayer(0);
    elems_.AddPressElem(vcl::Rect(0, 0, 10, 10), QString(), 0, record("press"), 0, 1);
    // While a list is pushed, the Add calls that take no list argument register into it; after
    // PopElemList they go to the pool again.
    elems_.PushElemList(list);
    elems_.AddDblClickElem(vcl::Rect(0, 0, 10, 10), QString(), 0, record("dbl"), 0, 2);
    elems_.AddDblClickElem(vcl::Rect(0, 0, 10, 10), QString(), 0, record("dbl"), 0, 3);
    elems_.PopElemList();
    elems_.SetLayer(9);
    elems_.AddDblClickElem(vcl::Rect(0, 0, 10, 10), QString(), 0, record("dbl"), 0, 4);
    elems_.AddPressElem(vcl::Rect(0, 0, 10, 10), QString(), 0, record("press"), 0, 5);
    EXPECT_TRUE(elems_.DblClick(vcl::TPoint(2, 3)));
    EXPECT_TRUE(elems_.Press(vcl::TPoint(2, 3)));
    EXPECT_EQ(calls_, (std::vector<std::string> {"dbl(3,2,3)", "press(1,2,3)"}));
}

// The first click leaves a pressed element behind. The second one, with Shift held, hits Id 2
// instead of Id 1, so both pressed pointers are null afterwards, yet its handler has run: the log
// holds two entries.
TEST_F(ElemsTest, ShiftClickOnAnotherIdFreesBothPressedCopiesAndStillCalls)
{
    elems_.AddClickElem(vcl::Rect(0, 0, 10, 10), nullptr, QString(), 1, record("down"), 0, 1);
    elems_.AddClickElem(vcl::Rect(20, 0, 30, 10), nullptr, QString(), 2, record("down"), 0, 2);
    ASSERT_TRUE(elems_.MouseDown(vcl::TPoint(1, 1)));
    ASSERT_NE(elems_.PressedElem, nullptr);
    input_.SetKeyDown(vcl::VK_SHIFT, true);
    EXPECT_TRUE(elems_.MouseDown(vcl::TPoint(21, 1)));
    EXPECT_EQ(elems_.PressedElem, nullptr);
    EXPECT_EQ(elems_.SecondPressedElem, nullptr);
    EXPECT_EQ(calls_.size(), 2u);
}

// These factories answer null when there is nothing to react to, so a caller that chains a setter
// onto the result must pass a handler or a text. PoolIndex still being 0 shows that no slot was
// used up.
TEST_F(ElemsTest, ClickFactoryWithoutHandlerAndHintWithoutTextRegisterNothing)
{
    EXPECT_EQ(elems_.AddClickElem(vcl::Rect(0, 0, 5, 5), nullptr, QString(), 0, TElemEvent(), 0, 0), nullptr);
    EXPECT_EQ(elems_.AddHintElem(vcl::Rect(0, 0, 5, 5), QString(), false), nullptr);
    EXPECT_EQ(elems_.PoolIndex, 0);
}

// Fills the fixed number of slots first, with Id i + 1 in slot i, and then adds 1,000 more
// elements. The Ids of the second batch run from 10000 to 10999, so finding 10999 proves that the
// last one was stored, and finding 1 that growing did not displace the first.
TEST_F(ElemsTest, TheFirstSlotsKeepTheirOrderAndABigRedrawGrowsThePool)
{
    for (int i = 0; i < TElems::kPoolSlots; ++i) {
        elems_.AddPassiveElem(vcl::Rect(i, 0, i + 1, 1), i + 1);
    }
    EXPECT_EQ(elems_.PoolSlot(TElems::kPoolSlots - 1)->Id, TElems::kPoolSlots);
    for (int i = 0; i < 1000; ++i) {
        elems_.AddPassiveElem(vcl::Rect(0, 5, 1, 6), 10000 + i);
    }
    // The earliest element of the redraw is still there and found.
    EXPECT_EQ(elems_.PoolSlot(0)->Id, 1);
    EXPECT_EQ(elems_.FindElemById(1), elems_.PoolSlot(0));
    EXPECT_EQ(elems_.FindElemById(10999)->Rect, vcl::Rect(0, 5, 1, 6));
    // A reset without keeping anything must also hide the old elements from the lookup by Id.
    elems_.ResetElems(false);
    EXPECT_EQ(elems_.FindElemById(1), nullptr);
}

// A mark is the element count of the current target, which is the pushed list or, without one, the
// pool. In the list the mark is 1, two more adds make 3, and SetElemCount(1) drops Ids 2 and 3. A
// mark must be rolled back while the same target is current, otherwise the count is applied to the
// wrong container.
TEST_F(ElemsTest, MarkAndRollBackLeaveTheElementsRegisteredBefore)
{
    TElemList* list = elems_.NewElemList();
    elems_.PushElemList(list);
    elems_.AddPassiveElem(vcl::Rect(0, 0, 1, 1), 1);
    const int mark = elems_.GetElemMark();
    elems_.AddPassiveElem(vcl::Rect(0, 0, 1, 1), 2);
    elems_.AddPassiveElem(vcl::Rect(0, 0, 1, 1), 3);
    elems_.SetElemCount(mark);
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(list->GetElem(0)->Id, 1);
    elems_.PopElemList();
    elems_.AddPassiveElem(vcl::Rect(0, 0, 1, 1), 4);
    const int poolMark = elems_.GetElemMark();
    elems_.AddPassiveElem(vcl::Rect(0, 0, 1, 1), 5);
    elems_.SetElemCount(poolMark);
    EXPECT_EQ(elems_.FindElemById(5), nullptr);
    EXPECT_NE(elems_.FindElemById(4), nullptr);
}

TEST_F(ElemsTest, PopupLookupOverASuppressingElementAnswersNull)
{
    // Only the addresses are used, as two distinct pointers to tell the menu and the item apart.
    int menu = 0, item = 0;
    elems_.AddClickElem(vcl::Rect(0, 0, 10, 10), &menu, QString(), 0, noop(), 0, 1)
        ->SetPopupMenu(&menu, &item, 7);
    EXPECT_NE(elems_.FindPopupElemAt(vcl::TPoint(1, 1)), nullptr);
    EXPECT_EQ(elems_.GetPopupItem(), &item);
    EXPECT_EQ(elems_.GetPopupValue(), 7);
    // The suppressing element lies one layer higher on the same rectangle. It must end the search
    // with null instead of letting the menu below show through, and PopupElem from the earlier
    // successful lookup must be cleared too.
    elems_.SetLayer(1);
    elems_.AddClickElem(vcl::Rect(0, 0, 10, 10), kSuppressPopupMenu, QString(), 0, noop(), 0, 2);
    EXPECT_EQ(elems_.FindPopupElemAt(vcl::TPoint(1, 1)), nullptr);
    EXPECT_EQ(elems_.PopupElem, nullptr);
}

// The sink on layer 40 covers the hover element on layer 3. A move reaches neither its move
// handler nor its enter handler, and the press is answered with true, so the caller sees it as
// handled although nothing was logged.
TEST_F(ElemsTest, EventSinkBlocksHoverAndMovesOfTheLayersBelow)
{
    elems_.SetLayer(3);
    TElem* below = elems_.AddHoverElem(vcl::Rect(0, 0, 10, 10), QString(), 0, record("move"), 0, 1);
    below->SetHoverEvents(record("enter"), record("leave"));
    elems_.SetLayer(40);
    elems_.AddEventSinkElem(vcl::Rect(0, 0, 100, 100), TElemEvent::Of<TElems::IgnoreEvent>(),
                            TElemKeyEvent::Of<TElems::AcceptAll>(), 0, 9);
    elems_.MouseMove(vcl::TPoint(5, 5), false);
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(elems_.MouseDown(vcl::TPoint(5, 5)));
    EXPECT_TRUE(calls_.empty());
}

// Hover enter and leave over a sequence of moves.
struct HoverCase {
    const char* name;
    int redrawValue;  // after the first move the pool is painted again with this Value (0: no redraw)
    // Fed to MouseMove in this order, as points of the client area and not of the element.
    std::vector<vcl::TPoint> moves;
    std::vector<std::string> expected;
};

class HoverTest : public ElemsTest, public testing::WithParamInterface<HoverCase> {
protected:
    // Plays a repaint: the pool is emptied and the same rectangle registered again. Passing true
    // keeps the hovered state over the reset, which is what lets a later move still report the
    // leave of the old element.
    void paint(int value)
    {
        elems_.ResetElems(true);
        elems_.AddHoverElem(vcl::Rect(10, 10, 20, 20), QString(), 0, TElemEvent(), 0, value)
            ->SetHoverEvents(record("enter"), record("leave"));
    }
};

TEST_P(HoverTest, EnterAndLeaveFollowTheMouse)
{
    const HoverCase& c = GetParam();
    paint(1);
    for (size_t i = 0; i < c.moves.size(); ++i) {
        // The repaint falls between the first and the second move, when the registry still
        // remembers the element entered before it.
        if (i == 1 && c.redrawValue != 0) {
            paint(c.redrawValue);
        }
        elems_.MouseMove(c.moves[i], false);
    }
    EXPECT_EQ(calls_, c.expected);
}

// Coordinates are relative to the element's corner: (25,13) against a rectangle at (10,10) gives
// leave(1,15,3). Right and Bottom are exclusive, so x = 20 or y = 20 is already outside. After a
// redraw the Value decides whether it is the same element: with 2 in place of 1 the old one is
// left before the new one is entered, with 1 again nothing is reported.
INSTANTIATE_TEST_SUITE_P(
    Registry, HoverTest,
    testing::Values(
        HoverCase {"enter_once_while_inside", 0, {{12, 12}, {15, 15}}, {"enter(1,2,2)"}},
        HoverCase {
            "leave_relative_to_the_old_copy", 0, {{12, 12}, {25, 13}}, {"enter(1,2,2)", "leave(1,15,3)"}},
        HoverCase {"right_and_bottom_edges_lie_outside", 0, {{20, 12}, {12, 20}}, {}},
        HoverCase {"other_value_on_the_same_rectangle",
                   2,
                   {{12, 12}, {13, 13}},
                   {"enter(1,2,2)", "leave(1,3,3)", "enter(2,3,3)"}},
        HoverCase {"same_value_after_a_redraw_stays_hovered", 1, {{12, 12}, {13, 13}}, {"enter(1,2,2)"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// No further move arrives after the application becomes inactive; advancing the clock is enough to
// produce the leave. There is no meaningful mouse point then, so the handler gets (-1,-1).
TEST_F(ElemsTest, DeactivationLeavesEveryHoveredElementWithMinusOne)
{
    elems_.AddHoverElem(vcl::Rect(0, 0, 10, 10), QString(), 0, TElemEvent(), 0, 1)
        ->SetHoverEvents(record("enter"), record("leave"));
    elems_.MouseMove(vcl::TPoint(1, 1), false);
    input_.SetApplicationActive(false);
    clock_.Advance(500);
    EXPECT_EQ(calls_, (std::vector<std::string> {"enter(1,1,1)", "leave(1,-1,-1)"}));
}

// The element has both a tip and hover handlers, and still a move neither enters it nor makes it
// the hint element. The wheel event itself is dispatched as usual.
TEST_F(ElemsTest, AWheelElementTakesNoPartInHovering)
{
    TElem* wheel
        = elems_.AddWheelElem(vcl::Rect(0, 0, 10, 10), QStringLiteral("tip"), 0,
                              TElemWheelEvent::From([](TElem*, bool, unsigned, const vcl::TPoint&) {}), 0, 1);
    wheel->SetHoverEvents(record("enter"), record("leave"));
    elems_.MouseMove(vcl::TPoint(1, 1), false);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(gHintElem, nullptr);
    EXPECT_TRUE(elems_.MouseWheel(true, 0, vcl::TPoint(1, 1)));
}

// A synchronous repaint in a move handler frees the registered elements; the dispatch must not
// touch them afterwards (this test is the one that matters under AddressSanitizer).
TEST_F(ElemsTest, AHandlerThatResetsTheRegistryInTheMiddleOfAMoveRunsClean)
{
    TElemList* list = elems_.NewElemList();
    elems_.PushElemList(list);
    int repaints = 0;
    // Both elements of the list carry this handler, and it replaces them while the move is still
    // being dispatched. The list itself outlives the reset and can be pushed again; only its
    // elements are exchanged. The captures are references to locals, so the handler may run only
    // within this test.
    auto repaint = TElemEvent::From([&](TElem* sender, int, int) {
        sender->Hint = QStringLiteral("changed by the handler");
        ++repaints;
        elems_.ResetElems(false);
        elems_.PushElemList(list);
        elems_.AddHoverElem(vcl::Rect(0, 0, 10, 10), QString(), 0, noop(), 0, 3);
        elems_.PopElemList();
    });
    elems_.AddHoverElem(vcl::Rect(0, 0, 10, 10), QString(), 0, repaint, 0, 1)
        ->SetHoverEvents(record("enter"), record("leave"));
    elems_.AddHoverElem(vcl::Rect(0, 0, 10, 10), QString(), 0, repaint, 0, 2);
    elems_.PopElemList();
    elems_.MouseMove(vcl::TPoint(1, 1), false);
    // Elements 1 and 2 both lie under the pointer, yet a single move runs the handler once, and
    // the list then holds just the element added by the handler.
    EXPECT_EQ(repaints, 1);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->GetElem(0)->Value, 3);
    // The hover list was emptied by the reset and its copy of element 1 went with it.
    EXPECT_EQ(elems_.HoverList.Count(), 0);
}

// The element added by the handler lands in slot 0, the slot of the element being dispatched. If
// the registry wrote the sender back after the call, 99 or 1 would replace the 3.
TEST_F(ElemsTest, APoolSlotRepaintedByAMoveHandlerKeepsTheNewElement)
{
    auto repaint = TElemEvent::From([this](TElem* sender, int, int) {
        sender->Value = 99;
        elems_.ResetElems(false);
        elems_.AddHoverElem(vcl::Rect(0, 0, 10, 10), QString(), 0, noop(), 0, 3);
    });
    elems_.AddHoverElem(vcl::Rect(0, 0, 10, 10), QString(), 0, repaint, 0, 1);
    elems_.MouseMove(vcl::TPoint(1, 1), false);
    EXPECT_EQ(elems_.PoolSlot(0)->Value, 3);
}

// The move to (21,1) leaves element 1, whose handler also drops element 2, the one the pointer has
// just reached. The last point lies outside both rectangles, and no hovered copy may remain.
TEST_F(ElemsTest, ALeaveHandlerThatResetsTheRegistryRunsClean)
{
    elems_.AddHoverElem(vcl::Rect(0, 0, 10, 10), QString(), 0, TElemEvent(), 0, 1)
        ->SetHoverEvents(noop(), TElemEvent::From([this](TElem*, int, int) { elems_.ResetElems(false); }));
    elems_.AddHoverElem(vcl::Rect(20, 0, 30, 10), QString(), 0, TElemEvent(), 0, 2)
        ->SetHoverEvents(noop(), TElemEvent::From([this](TElem*, int, int) { elems_.ResetElems(false); }));
    elems_.MouseMove(vcl::TPoint(1, 1), false);
    elems_.MouseMove(vcl::TPoint(21, 1), false);
    elems_.MouseMove(vcl::TPoint(50, 50), false);
    EXPECT_EQ(elems_.HoverList.Count(), 0);
}

// The move at time 0 of the delay starts the wait: nothing after 299 ms, the first call at 300,
// then two more within the next 200 ms at an interval of 100.
TEST_F(ElemsTest, HoverRepeatStartsAfterTheDelayAndRepeatsAtTheInterval)
{
    elems_.AddRepeatElem(vcl::Rect(0, 0, 10, 10), QString(), 0, 300, 100, record("repeat"), 0, 1);
    input_.SetCursorPos(vcl::TPoint(4, 4));
    elems_.MouseMove(vcl::TPoint(4, 4), false);
    clock_.Advance(299);
    EXPECT_TRUE(calls_.empty());
    clock_.Advance(1);
    clock_.Advance(200);
    EXPECT_EQ(calls_, (std::vector<std::string> {"repeat(1,4,4)", "repeat(1,4,4)", "repeat(1,4,4)"}));
    // Only the input state changes here, without a MouseMove. The next repeat has to look at the
    // cursor itself, find it outside and stop, which clears RepeatElem.
    input_.SetCursorPos(vcl::TPoint(50, 50));
    clock_.Advance(100);
    EXPECT_EQ(calls_.size(), 3u);
    EXPECT_EQ(elems_.RepeatElem, nullptr);
}

// The handler hears about changes only: the second point lies in the same region and is silent. On
// leaving, the sender is null, hence the -1, and the point is the one outside.
TEST_F(ElemsTest, RegionChangesReportEnterAndLeave)
{
    elems_.AddRegionElem(vcl::Rect(0, 0, 10, 10), QString(), 0, record("region"), 0, 1);
    elems_.CheckRegionAt(vcl::TPoint(1, 1));
    elems_.CheckRegionAt(vcl::TPoint(2, 2));
    elems_.CheckRegionAt(vcl::TPoint(30, 30));
    EXPECT_EQ(calls_, (std::vector<std::string> {"region(1,1,1)", "region(-1,30,30)"}));
}

// Tooltips through a window with a hint panel and timer.
class HintTest : public testing::Test {
protected:
    // The timer is switched off first so that a test which finds it enabled knows that the
    // registry started it.
    HintTest()
    {
        form_.SetClientSize(400, 300);
        timer_->SetEnabled(false);
        elems_.HintsEnabled = true;
    }
    vcl::FakeInputState input_;
    vcl::FakeClock clock_ {1000};
    // The form is passed as owner to the panel and the timer and frees them, so the fixture does
    // not delete them. elems_ holds pointers to all three and is declared last, so it goes first.
    vcl::TForm form_ {nullptr};
    vcl::TPanel* panel_ = new vcl::TPanel(&form_);
    vcl::TTimer* timer_ = new vcl::TTimer(&form_);
    TElems elems_ {&form_, panel_, timer_};
};

// A label takes a single ampersand as the mark of a shortcut key and would not show it; two in a
// row show one.
TEST_F(HintTest, AmpersandsAreDoubledForTheLabel)
{
    elems_.AddHintElem(vcl::Rect(0, 0, 50, 20), QStringLiteral("Rock & Roll"), false);
    elems_.MouseMove(vcl::TPoint(5, 5), false);
    EXPECT_EQ(panel_->Caption(), QStringLiteral("Rock && Roll"));
    EXPECT_TRUE(timer_->Enabled());
}

// One tooltip and where its panel is expected. With hintOver set the test returns before it reads
// the two flags.
struct PlaceCase {
    const char* name;
    vcl::TRect elem;
    vcl::TPoint point;
    bool hintOver;
    bool expectRightEdge;  // Left == client width - w - 1, else Point.X + 16 (or the element)
    bool expectAbove;  // Top == elem.Top - height, else elem.Bottom (or the element's top)
};

class HintPlaceTest : public HintTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(HintPlaceTest, PanelStaysInsideTheClientArea)
{
    const PlaceCase& c = GetParam();
    elems_.AddHintElem(c.elem, QStringLiteral("A tooltip"), c.hintOver);
    elems_.MouseMove(c.point, false);
    // The panel's size depends on the text, so it is read back after the move and the expected
    // position is computed from it.
    const int w = panel_->Width();
    const int h = panel_->Height();
    // Laid over its element, the panel is clamped to the client area: Left -5 becomes 0, Top stays
    // 40, and the height is 60 - 40 - 1 = 19.
    if (c.hintOver) {
        EXPECT_EQ(panel_->Left(), std::max(0, c.elem.Left));
        EXPECT_EQ(panel_->Top(), std::max(0, c.elem.Top));
        EXPECT_EQ(h, c.elem.Height() - 1);
        return;
    }
    // For the point (20,20) Left is 36. For x = 395 it would be 411, beyond the client width of
    // 400, so the panel moves to the right edge. An element ending at 300, the client height,
    // leaves no room below, so the panel goes above it.
    EXPECT_EQ(panel_->Left(), c.expectRightEdge ? 400 - w - 1 : c.point.x() + 16);
    EXPECT_EQ(panel_->Top(), c.expectAbove ? c.elem.Top - h : c.elem.Bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Registry, HintPlaceTest,
    testing::Values(
        PlaceCase {
            "beside_the_cursor_below_the_element", vcl::Rect(10, 10, 60, 30), {20, 20}, false, false, false},
        PlaceCase {"near_the_right_edge", vcl::Rect(340, 10, 400, 30), {395, 20}, false, true, false},
        PlaceCase {"near_the_bottom_edge", vcl::Rect(10, 280, 60, 300), {20, 290}, false, false, true},
        PlaceCase {"bottom_right_corner", vcl::Rect(340, 280, 400, 300), {398, 298}, false, true, true},
        PlaceCase {"over_the_element", vcl::Rect(-5, 40, 60, 60), {20, 50}, true, false, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The second point lies outside the 50 x 20 element. Both effects are checked, since a timer left
// running could still bring up the tooltip.
TEST_F(HintTest, LeavingEveryTooltipElementStopsAndHidesTheTooltip)
{
    elems_.AddHintElem(vcl::Rect(0, 0, 50, 20), QStringLiteral("tip"), false);
    elems_.MouseMove(vcl::TPoint(5, 5), false);
    elems_.MouseMove(vcl::TPoint(100, 100), false);
    EXPECT_FALSE(timer_->Enabled());
    EXPECT_FALSE(panel_->Visible());
}

}  // namespace
