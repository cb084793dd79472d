/*
 * Checks how the album browser answers the mouse: the preview that opens after a hover delay, the
 * hovered element, and the handle that changes caption rows, song lists and mirror height. The
 * shared set-up paints a row of twenty albums, because the mouse helpers aim at slot rectangles
 * taken from the browser after painting. Time moves on through clock.Advance, so delays are tested
 * to the millisecond. The drag tests use the global element manager's drag object in a fixed
 * order: begin on the handle, restart from a known point, move, drop.
 */
#include "drawing/behaviours.h"
#include "drawing/elems.h"
#include "library/model/album.h"
#include "platform/vcl/surface.h"
#include "tests/theater/views/browser_fixture.h"
#include "theater/views/list_metrics.h"

#include <gtest/gtest.h>

namespace zv::test {
namespace {

class BrowserInputTest : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        host.surface.resize(1920, 1200);
        MakeAlbums(20);
        browser->PreviewTracksOnCover = true;
        PaintRow();
    }
    // Moves the mouse onto the middle of the slot's picture and tells the browser.
    void MoveOnto(int slot)
    {
        // The rectangle is the one left by the last PaintRow, so a test that changes the layout
        // has to paint again before aiming at a slot.
        const vcl::TRect p = browser->Slots[size_t(slot)].PictureRect;
        MoveTo(vcl::TPoint((p.Left + p.Right) / 2, (p.Top + p.Bottom) / 2));
    }
    void MoveTo(const vcl::TPoint& point)
    {
        // The stored cursor position and the coordinates handed to MouseMoved are kept the same,
        // so code that reads either one sees the same point.
        input.SetCursorPos(point);
        browser->MouseMoved(point.x(), point.y());
    }
    TAlbum* Album(int i) const { return albums[size_t(i)].get(); }
};

// --- the delayed preview -------------------------------------------------------------------------

struct DelayCase {
    const char* name;
    int hoverDelay;
    // Presents of the fade shown on the window (none when it comes at once).
    int fadeFrames;
};

class BrowserHoverDelay : public BrowserInputTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(BrowserHoverDelay, PreviewAfterTheDelayWithItsFade)
{
    const DelayCase c = GetParam();
    host.window.hoverDelay = c.hoverDelay;
    // Counted before the move, because with a delay of 0 the preview comes during MoveOnto itself.
    // With a delay the count is taken again one millisecond before the end, so that only presents
    // made by the last step are compared with fadeFrames.
    int presents = host.surface.PresentCount();
    MoveOnto(1);
    if (c.hoverDelay > 0) {
        // For a delay of 800 the clock stops at 799 with no preview yet; the one millisecond that
        // follows must bring it.
        clock.Advance(c.hoverDelay - 1);
        EXPECT_EQ(browser->PreviewAlbum, nullptr) << c.name;
        presents = host.surface.PresentCount();
        clock.Advance(1);
    }
    EXPECT_EQ(browser->PreviewAlbum, Album(1)) << c.name;
    EXPECT_EQ(host.surface.PresentCount() - presents, c.fadeFrames) << c.name;
    EXPECT_TRUE(browser->Slots[1].Expanded);
    EXPECT_FALSE(host.window.albumInfo.Enabled());
    // The column went to the window.
    ASSERT_FALSE(host.copied.empty());
    EXPECT_EQ(host.copied.back().Left, browser->Slots[1].PictureRect.Left);
}

// The fade gets shorter with the delay: 5 presents at 800 ms, 3 at 300 and none at 60 or 0. It
// does not grow beyond 5 when the delay rises to 4000.
INSTANTIATE_TEST_SUITE_P(Delays, BrowserHoverDelay,
                         ::testing::Values(DelayCase {"default", 800, 5}, DelayCase {"short", 300, 3},
                                           DelayCase {"quick", 60, 0}, DelayCase {"at once", 0, 0},
                                           DelayCase {"longest", 4000, 5}),
                         RowName());

TEST_F(BrowserInputTest, MovingBetweenCoversSwitchesThePreviewAtOnce)
{
    host.window.hoverDelay = 800;
    MoveOnto(1);
    clock.Advance(800);
    ASSERT_EQ(browser->PreviewAlbum, Album(1));

    // The clock is not advanced after this move, so the switch cannot come from a second wait of
    // 800 ms.
    MoveOnto(3);
    EXPECT_EQ(browser->PreviewAlbum, Album(3));
    EXPECT_FALSE(host.window.albumInfo.Enabled());
    EXPECT_TRUE(browser->Slots[3].Expanded);
    EXPECT_FALSE(browser->Slots[1].Expanded);
}

TEST_F(BrowserInputTest, LeavingTheCoversEndsThePreviewAfter800Ms)
{
    // A hover delay of 4000 tells the two times apart: the preview still ends 800 ms after the
    // cursor has left, at 799 + 1, whatever the delay for opening.
    host.window.hoverDelay = 4000;
    MoveOnto(2);
    clock.Advance(4000);
    ASSERT_EQ(browser->PreviewAlbum, Album(2));
    MoveTo(vcl::TPoint(900, 5));
    clock.Advance(799);
    EXPECT_EQ(browser->PreviewAlbum, Album(2));
    clock.Advance(1);
    EXPECT_EQ(browser->PreviewAlbum, nullptr);
    EXPECT_FALSE(browser->Slots[2].Expanded);
}

TEST_F(BrowserInputTest, HoverFollowsTheCoverUnderTheCursor)
{
    MoveOnto(4);
    browser->UpdateHover(true, false);
    ASSERT_NE(browser->HoverElem, nullptr);
    // An element's Value carries the album's address as an integer, which is how the hovered
    // element is traced back to its album.
    EXPECT_EQ(browser->HoverElem->Value, reinterpret_cast<std::intptr_t>(Album(4)));
    MoveTo(vcl::TPoint(900, 5));
    browser->UpdateHover(true, false);
    EXPECT_EQ(browser->HoverElem, nullptr);
}

// --- the resize handle ---------------------------------------------------------------------------

struct DragCase {
    const char* name;
    bool mirror;
    bool artist;
    bool album;
    bool songs;
    // Vertical distance in pixels from the start of the drag; negative is upwards.
    int dy;
    // After the drag.
    bool artistAfter;
    bool albumAfter;
    bool songsAfter;
};

class BrowserResize : public BrowserInputTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(BrowserResize, CaptionRowsStepWithTheDrag)
{
    const DragCase c = GetParam();
    browser->Mirror = c.mirror;
    browser->ShowArtistInfo = c.artist;
    browser->ShowAlbumInfo = c.album;
    browser->ShowSongs = c.songs;
    PaintRow();
    TDragAndDrop& drag = gElemManager->DragAndDrop;
    browser->DragHandleBegin(nullptr, 0, 0);
    const vcl::TPoint start(600, browser->BrowserRect.Top);
    // The drag is restarted from a known point after the handle has begun it, so that dy is
    // measured from there.
    drag.RestartFrom(start);
    drag.TrackMove(vcl::TPoint(600, start.y() + c.dy));
    drag.Drop(vcl::TPoint(600, start.y() + c.dy));
    EXPECT_EQ(browser->ShowArtistInfo, c.artistAfter) << c.name;
    EXPECT_EQ(browser->ShowAlbumInfo, c.albumAfter) << c.name;
    EXPECT_EQ(browser->ShowSongs, c.songsAfter) << c.name;
    // After the drop no move handler may remain, or later mouse moves would go on changing the
    // rows.
    EXPECT_FALSE(drag.OnDragMove);
}

// Upwards the rows open in the order artist, album, songs; downwards from both rows the album goes
// first. A drag of 10 pixels changes nothing, and an album row without the artist row stays as it
// is in both directions.
INSTANTIATE_TEST_SUITE_P(
    Steps, BrowserResize,
    ::testing::Values(DragCase {"none up", false, false, false, false, -20, true, false, false},
                      DragCase {"artist up", false, true, false, false, -20, true, true, false},
                      DragCase {"both up", false, true, true, false, -20, true, true, true},
                      DragCase {"both down", false, true, true, false, 20, true, false, false},
                      DragCase {"artist down", false, true, false, false, 20, false, false, false},
                      DragCase {"none down", false, false, false, false, 20, false, false, false},
                      DragCase {"album alone up", false, false, true, false, -20, false, true, false},
                      DragCase {"album alone down", false, false, true, false, 20, false, true, false},
                      DragCase {"less than a line", false, false, false, false, -10, false, false, false}),
    RowName());

TEST_F(BrowserInputTest, DragIntoSongListsGrowsThemByTheDistanceDragged)
{
    browser->Mirror = false;
    browser->ShowArtistInfo = true;
    browser->ShowAlbumInfo = true;
    PaintRow();
    TDragAndDrop& drag = gElemManager->DragAndDrop;
    browser->DragHandleBegin(nullptr, 0, 0);
    const int y = browser->BrowserRect.Top;
    drag.RestartFrom(vcl::TPoint(600, y));
    drag.TrackMove(vcl::TPoint(600, y - 20));
    ASSERT_TRUE(browser->ShowSongs);
    EXPECT_EQ(browser->CYSongs, 0);
    // The lists start at their least height and then follow the mouse.
    drag.TrackMove(vcl::TPoint(600, y - 30));
    EXPECT_EQ(browser->CYSongs, 3 * gCaptionHeight);
    drag.TrackMove(vcl::TPoint(600, y - 20 - 150));
    // The height counts from the point where the lists opened, y - 20, not from the start of the
    // drag: 170 - 20 gives 150. The move to y - 30 gave just 10 and was raised to the least
    // height.
    EXPECT_EQ(browser->CYSongs, 150);
    // Down past the start: never under three caption heights.
    drag.TrackMove(vcl::TPoint(600, y + 300));
    EXPECT_EQ(browser->CYSongs, 3 * gCaptionHeight);
    drag.Drop(vcl::TPoint(600, y + 300));
}

TEST_F(BrowserInputTest, MirrorHeightFollowsTheDragUpToTheCoverSize)
{
    browser->Mirror = true;
    // Each move is measured from the start at 900 and added to this 24: 870 gives 24 + 30 = 54,
    // 950 gives -26 and is held at 0, and -1100 gives 2024 and is held at the cover size.
    browser->CYMirror = 24;
    TDragAndDrop& drag = gElemManager->DragAndDrop;
    browser->DragHandleBegin(nullptr, 0, 0);
    drag.RestartFrom(vcl::TPoint(600, 900));
    drag.TrackMove(vcl::TPoint(600, 870));
    EXPECT_EQ(browser->CYMirror, 54);
    drag.TrackMove(vcl::TPoint(600, 950));
    EXPECT_EQ(browser->CYMirror, 0);
    drag.TrackMove(vcl::TPoint(600, 900 - 2000));
    EXPECT_EQ(browser->CYMirror, browser->CoverSize);
    drag.Drop(vcl::TPoint(600, 900));
}

}  // namespace
}  // namespace zv::test
