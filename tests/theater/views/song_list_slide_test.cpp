// A song list in the working test host, paged by its navigation bar with slides on: the
// click, the slide that blocks the window, and the hover repeat whose timer came due while the
// window was blocked, in the order the window's message loop delivers them.

#include "drawing/elems.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/surface.h"
#include "tests/support/view_host.h"
#include "tests/theater/views/song_list_fixture.h"
#include "theater/views/list_navigator.h"
#include "theater/views/song_list_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

class SongListSlideTest : public zv::test::SongListTest {
protected:
    void SetUp() override
    {
        SongListTest::SetUp();
        // The slide polls the clock between its steps: each read moves it on.
        clock.SetReadStep(1);
        MakeSongs(60);
        view = std::make_unique<TSongListView>(host, &source, 1);
        host.AddView(*view);
        host.RedrawScreen(TTheaterViewServices::kRedrawNormal);
    }
    void TearDown() override
    {
        gElemManager->RepeatElem.reset();
        gElemManager->ClearPressed();
        host.RemoveView(*view);
        view.reset();
        SongListTest::TearDown();
    }

    // The centre of the page-down arrow's click element.
    vcl::TPoint PageDownArrow() const
    {
        for (const TElem* e : zv::test::RegisteredElems()) {
            if (e->Value == list_navigator::kPageDown && e->OnMouseDown)
                return e->Rect.ToQRect().center();
        }
        ADD_FAILURE() << "no page-down arrow registered";
        return {};
    }
    QWidget* Surface() { return &std::as_const(host).Surface(); }

    zv::test::ViewHost host {QSize(300, 200)};
    std::unique_ptr<TSongListView> view;
    vcl::InputPump pump {input};
};

TEST_F(SongListSlideTest, AClickOnPageDownPagesOnceThoughItsReleaseWaitedBehindTheSlide)
{
    ASSERT_TRUE(view->List.AnimateScroll);
    const int page = view->List.RowsPainted - 1;
    ASSERT_GT(page, 2);
    const vcl::TPoint arrow = PageDownArrow();
    pump.MouseMove(Surface(), arrow);  // starts the arrow's hover repeat (first after 200 ms)
    const std::int64_t pressed = clock.Peek();
    pump.MouseDown(Surface(), arrow);
    EXPECT_GT(clock.Peek() - pressed, 200) << "the page did not slide";
    EXPECT_EQ(view->List.TopIndex, page);

    // The repeat came due during the slide and fires before the release is read: the button
    // still counts as held then, but the list has only just stopped moving.
    clock.FireDueTimers();
    pump.MouseUp(Surface(), arrow);
    EXPECT_EQ(view->List.TopIndex, page);
}

TEST_F(SongListSlideTest, AButtonHeldOnPageDownRepeatsOnceTheSlideHasRested)
{
    const int page = view->List.RowsPainted - 1;
    const vcl::TPoint arrow = PageDownArrow();
    pump.MouseMove(Surface(), arrow);
    pump.MouseDown(Surface(), arrow);
    clock.FireDueTimers();
    ASSERT_EQ(view->List.TopIndex, page);
    // Still held: the repeats of the next 150 ms are paced away, the one after pages again.
    clock.Advance(100);
    EXPECT_EQ(view->List.TopIndex, page);
    clock.Advance(100);
    EXPECT_EQ(view->List.TopIndex, 2 * page);
    pump.MouseUp(Surface(), arrow);
}

}  // namespace
