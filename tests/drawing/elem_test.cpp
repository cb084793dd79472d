/*
 * Checks the element objects that describe active areas of a drawn surface, and the list that
 * holds them. The first tests cover event identity, sameness of elements across repaints, copying
 * and the setters. The list tests then follow elements as they are added, copied, recycled and
 * removed. Sameness underlies the list's lookups, and having a hover handler changes its outcome,
 * so many tests use a helper that sets one.
 */
#include "drawing/elem.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/std_controls.h"
#include "tests/drawing/no_op_event.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using drawing_test::noop;

// The mouse-enter handler is what makes the element count for hovering; without one, a hover
// comparison fails even when all fields agree.
std::unique_ptr<TElem> hoverElem(const vcl::TRect& rect, std::intptr_t value, std::intptr_t param)
{
    auto elem = std::make_unique<TElem>(value, param);
    elem->Rect = rect;
    elem->OnMouseEnter = noop();
    return elem;
}

// Two methods with the same signature, so that events bound to them differ in code alone.
struct Handlers {
    void down(TElem*, int, int) {}
    void up(TElem*, int, int) {}
};

// A bound event is equal when both method and object match, and SameCode ignores the object. A
// wrapped lambda equals its own copies, but two separate noop() results differ although they do
// the same.
TEST(ElemEvents, IdentityIsCodeAndObject)
{
    Handlers a;
    Handlers b;
    EXPECT_TRUE(TElemEvent::Of<&Handlers::down>(&a) == TElemEvent::Of<&Handlers::down>(&a));
    EXPECT_FALSE(TElemEvent::Of<&Handlers::down>(&a) == TElemEvent::Of<&Handlers::down>(&b));
    EXPECT_TRUE(TElemEvent::Of<&Handlers::down>(&a).SameCode(TElemEvent::Of<&Handlers::down>(&b)));
    EXPECT_FALSE(TElemEvent::Of<&Handlers::down>(&a) == TElemEvent::Of<&Handlers::up>(&a));
    const TElemEvent lambda = noop();
    EXPECT_TRUE(lambda == TElemEvent(lambda));
    EXPECT_FALSE(lambda == noop());
    EXPECT_FALSE(bool(TElemEvent()));
}

struct SameCase {
    const char* name;
    std::intptr_t otherValue;
    vcl::TRect otherRect;
    bool same;
};

class ElemIdentity : public testing::TestWithParam<SameCase> {};

// A repaint builds new element objects, so sameness has to come from the fields and not from the
// address. The param is 8 on both sides, leaving value and rectangle to decide.
TEST_P(ElemIdentity, SameElemAcrossRepaints)
{
    const auto first = hoverElem(vcl::Rect(0, 0, 10, 10), 7, 8);
    const auto second = hoverElem(GetParam().otherRect, GetParam().otherValue, 8);
    EXPECT_EQ(first->IsSameElem(second.get(), true), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(Table, ElemIdentity,
                         testing::Values(SameCase {"equal_fields_other_object", 7, vcl::Rect(0, 0, 10, 10),
                                                   true},
                                         SameCase {"other_value", 9, vcl::Rect(0, 0, 10, 10), false},
                                         SameCase {"other_rect", 7, vcl::Rect(0, 0, 10, 11), false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Equal fields are enough when hovering is not asked about. A null element is the same as nothing.
TEST(Elem, WithoutHoverHandlersNothingIsTheSameForHovering)
{
    TElem a(1, 2);
    TElem b(1, 2);
    EXPECT_FALSE(a.IsSameElem(&b, true));
    EXPECT_TRUE(a.IsSameElem(&b, false));
    EXPECT_FALSE(a.IsSameElem(nullptr, false));
}

// OnDestroy belongs to the object and not to its content: Assign does not overwrite it and Clear
// does not drop it, so the target's own handler still runs once on deletion.
TEST(Elem, AssignLeavesTheTargetsOnDestroy)
{
    int destroyed = 0;
    auto target = std::make_unique<TElem>();
    target->OnDestroy = TElemNotifyEvent::From([&destroyed](TElem*) { ++destroyed; });
    TElem source(3, 4);
    source.Hint = QStringLiteral("tip");
    source.OnDestroy = TElemNotifyEvent::From([](TElem*) { FAIL() << "the source's OnDestroy was copied"; });
    source.OnMouseDown = noop();
    target->Assign(source);
    EXPECT_EQ(target->Hint, QStringLiteral("tip"));
    EXPECT_TRUE(bool(target->OnMouseDown));
    target->Clear();
    EXPECT_TRUE(target->Hint.isEmpty());
    EXPECT_FALSE(bool(target->OnMouseDown));
    target.reset();
    EXPECT_EQ(destroyed, 1);
    // The source is destroyed at the end of the test, and its handler would report a failure then.
    source.OnDestroy = TElemNotifyEvent();
}

// Kind 0 means no highlight, so data and value are dropped, yet the element is still returned for
// chaining.
TEST(Elem, SetHighlightWithKindZeroChangesNothing)
{
    TElem elem;
    int data = 0;
    EXPECT_EQ(elem.SetHighlight(0, &data, 5), &elem);
    EXPECT_EQ(elem.HighlightData, nullptr);
    EXPECT_EQ(elem.HighlightValue, 0);
    elem.SetHighlightEx(2, &data, 5, &elem);
    EXPECT_EQ(elem.HighlightKind, 2);
    EXPECT_EQ(elem.HighlightData2, &elem);
}

// One element goes through all the setters because each resets just some of the fields, and the
// rest keep what an earlier call stored. The order matters: PopupData survives the owner setter
// but is cleared by the one with item and context. The integers serve merely as distinct
// addresses.
TEST(Elem, PopupSettersFillTheirSubjectFields)
{
    int menu = 0, item = 0, data = 0, context = 0, owner = 0;
    TElem elem;
    elem.SetPopupMenuWithData(&menu, &data, &context, 1);
    elem.SetPopupMenuWithOwner(&menu, &item, &owner, 2);
    EXPECT_EQ(elem.PopupData, &data);  // kept
    EXPECT_EQ(elem.PopupOwner, &owner);
    elem.SetPopupMenu(&menu, &item, 3);
    EXPECT_EQ(elem.PopupOwner, nullptr);
    EXPECT_EQ(elem.PopupContext, &context);  // kept
    elem.SetPopupMenuWithContext(&menu, &item, &context, 4);
    EXPECT_EQ(elem.PopupData, nullptr);
    elem.SetPopupMenuContext(&menu, &context, 5);
    EXPECT_EQ(elem.PopupItem, nullptr);
    elem.SetPopupMenuWithItemData(&menu, &item, &data, 6);
    EXPECT_EQ(elem.PopupContext, nullptr);
    EXPECT_EQ(elem.PopupData, &data);
    EXPECT_EQ(elem.PopupValue, 6);
}

TEST(TextElem, StartsWithAnEmptyRectangle)
{
    TTextElem elem(QStringLiteral("link"));
    EXPECT_EQ(elem.Rect, vcl::Rect(0, 0, 0, 0));
    EXPECT_EQ(elem.Text, QStringLiteral("link"));
}

// The caption wins as soon as it is not empty.
TEST(Elem, DisplayTextFallsBackToTheHint)
{
    TElem elem;
    elem.Hint = QStringLiteral("hint");
    EXPECT_EQ(elem.GetDisplayText(), QStringLiteral("hint"));
    elem.Caption = QStringLiteral("caption");
    EXPECT_EQ(elem.GetDisplayText(), QStringLiteral("caption"));
}

class ElemListTest : public testing::Test {
protected:
    // Cleans up whatever a test leaves behind: FreeElems deals with the listed elements, and the
    // loop deletes those parked in Recycled. An element taken out with RemoveElem is in neither
    // place, so the test must delete it.
    ~ElemListTest() override
    {
        list_.FreeElems();
        for (TElem* elem : list_.Recycled) {
            delete elem;
        }
    }
    TElemList list_;
};

// With one element, index 0 is the sole valid one, so -1 and 1 probe both ends.
TEST_F(ElemListTest, OutOfRangeChangesNothing)
{
    list_.AddElem(new TElem(1, 0));
    list_.RecycleAt(-1);
    list_.RecycleAt(1);
    EXPECT_EQ(list_.Count(), 1);
    EXPECT_EQ(list_.GetElem(1), nullptr);
    EXPECT_TRUE(list_.Recycled.empty());
}

// The return value is the position, and adding the same object again gives its existing position,
// 0, instead of a second entry.
TEST_F(ElemListTest, AddElemKeepsOneEntryPerObject)
{
    auto* elem = new TElem;
    EXPECT_EQ(list_.AddElem(elem), 0);
    EXPECT_EQ(list_.AddElem(new TElem), 1);
    EXPECT_EQ(list_.AddElem(elem), 0);
    EXPECT_EQ(list_.Count(), 2);
}

// Without hover handlers there is no duplicate check, so two identical copies are both stored.
TEST_F(ElemListTest, AddCopyAddsAnElementWithoutHoverEveryTime)
{
    TElem plain(1, 2);
    plain.Rect = vcl::Rect(0, 0, 5, 5);
    EXPECT_EQ(list_.IndexOfSame(&plain, false), -1);
    EXPECT_NE(list_.AddCopy(plain), nullptr);
    EXPECT_NE(list_.AddCopy(plain), nullptr);
    EXPECT_EQ(list_.Count(), 2);
}

// The refusal goes by rectangle, not by full sameness: the values 1 and 2 differ, so IndexOfSame
// does not find the second element, and AddCopy still returns null for it.
TEST_F(ElemListTest, AddCopyRefusesASecondHoverElementOnTheSameRectangle)
{
    const auto hovered = hoverElem(vcl::Rect(0, 0, 5, 5), 1, 0);
    ASSERT_NE(list_.AddCopy(*hovered), nullptr);
    const auto other = hoverElem(vcl::Rect(0, 0, 5, 5), 2, 0);
    EXPECT_EQ(list_.AddCopy(*other), nullptr);
    EXPECT_EQ(list_.IndexOfSame(other.get(), true), -1);
    EXPECT_EQ(list_.IndexOfSame(hovered.get(), true), 0);
}

// RecycleAt keeps the object alive in Recycled, which is why the old pointer can be compared
// afterwards. The next AddCopy takes that object instead of allocating, and no text from its
// former use may show through.
TEST_F(ElemListTest, AddCopyReusesRecycledElementsCleared)
{
    const auto first = hoverElem(vcl::Rect(0, 0, 5, 5), 1, 0);
    TElem* copy = list_.AddCopy(*first);
    copy->Caption = QStringLiteral("stale");
    list_.RecycleAt(0);
    ASSERT_EQ(list_.Recycled.size(), 1u);
    TElem plain(9, 9);
    TElem* reused = list_.AddCopy(plain);
    EXPECT_EQ(reused, copy);
    EXPECT_TRUE(reused->Caption.isEmpty());
    EXPECT_EQ(reused->Value, 9);
    EXPECT_TRUE(list_.Recycled.empty());
}

TEST_F(ElemListTest, FindSameByObjectOrIdentity)
{
    // The temporary is gone after this line; the list holds a separate copy.
    TElem* stored = list_.AddCopy(*hoverElem(vcl::Rect(0, 0, 5, 5), 1, 0));
    const auto twin = hoverElem(vcl::Rect(0, 0, 5, 5), 1, 0);
    EXPECT_EQ(list_.FindSame(stored), stored);
    // The twin is a different object, and the result is the stored element, not the one passed in.
    EXPECT_EQ(list_.FindSame(twin.get()), stored);
    EXPECT_EQ(list_.FindSame(nullptr), nullptr);
}

TEST_F(ElemListTest, SetLayerOfAllAndRemove)
{
    TElem* a = new TElem;
    list_.AddElem(a);
    list_.AddElem(new TElem);
    list_.SetLayerOfAll(7);
    EXPECT_EQ(list_.GetElem(1)->Layer, 7);
    list_.RemoveElem(a);
    EXPECT_EQ(list_.Count(), 1);
    // RemoveElem unlinks without deleting, so ownership is back with the test.
    delete a;
}

// A cursor of 0 or a missing label adds nothing. The third call adds a new element over the link's
// rectangle, whose mouse-move handler passes its cursor on to the label.
TEST_F(ElemListTest, CursorElementOverTheTextSetsTheCursors)
{
    vcl::TLabel label(nullptr);
    TTextElem link(QStringLiteral("url"));
    link.Rect = vcl::Rect(1, 2, 30, 12);
    list_.AddCursorElem(link, 0, &label);
    list_.AddCursorElem(link, vcl::crHandPoint, nullptr);
    EXPECT_EQ(list_.Count(), 0);
    list_.AddCursorElem(link, vcl::crHandPoint, &label);
    ASSERT_EQ(list_.Count(), 1);
    TElem* cursor = list_.GetElem(0);
    EXPECT_EQ(cursor->Rect, link.Rect);
    EXPECT_EQ(cursor->Cursor, vcl::crHandPoint);
    EXPECT_TRUE(cursor->OnMouseMove == TElemEvent::Of<ApplyElemCursor>());
    // Fires the handler by hand, standing in for a real mouse move.
    cursor->OnMouseMove(cursor, 0, 0);
    EXPECT_EQ(label.Cursor(), vcl::crHandPoint);
}

}  // namespace
