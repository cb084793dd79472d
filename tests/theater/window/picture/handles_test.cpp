/*
 * Tests two independent parts of the picture box's handling: the arithmetic that turns a mouse
 * drag into a new box, and the timer that opens the full-screen picture when the mouse rests. The
 * drag is a pure function checked by a table. The timer runs on a fake clock against a host whose
 * answers the test sets and whose calls it counts, so whole periods pass without waiting.
 */
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/timer.h"
#include "theater/window/picture/handles.h"

#include <gtest/gtest.h>

namespace {

class AutoHost : public TAutoFullImageHost {
public:
    bool Closing() const override { return false; }
    bool Started() const override { return true; }
    bool AutoMaximize() const override { return autoMaximize; }
    bool ActiveAndFocused() const override { return active; }
    bool Playing() const override { return playing; }
    bool FullScreenShown() const override { return shown; }
    // Flips the shown state as a real toggle would, because the timer object asks the host for it
    // through FullScreenShown.
    bool ToggleFullscreenPic() override
    {
        ++toggles;
        shown = !shown;
        return true;
    }
    void ExitFullscreenPic() override
    {
        ++exits;
        shown = false;
    }

    bool autoMaximize = true;
    bool active = true;
    bool playing = true;
    bool shown = false;
    int toggles = 0;
    int exits = 0;
};

}  // namespace

TEST(MainPictureHandles, EachHandleKindMovesItsEdges)
{
    const QRect start(300, 100, 400, 400);
    TBoxDragLimits limits;
    limits.MinSide = 150;
    limits.Usable = 600;
    limits.HistoryCellMax = 40;
    limits.ClientWidth = 1600;
    struct Case {
        int kind, dx, dy;
        QRect expect;
    };
    // Every case starts from the same 400 by 400 box at (300, 100). For kind 4, the drag asks for
    // 450 by 420 and the larger side wins; for kind 5, 400 + 500 = 900 is cut to Usable, 600. A
    // move keeps the size: the left limit is 120 and the right one 1600 - 120 - 400 = 1080.
    const Case cases[] = {
        {1, -50, 0, QRect(250, 100, 450, 450)},  // left edge out: square, left moves
        {2, -50, 20, QRect(250, 100, 420, 420)},  // lower left corner, drag left: the smaller side
        {3, 0, 30, QRect(300, 100, 430, 430)},  // bottom edge: square
        {4, 50, 20, QRect(300, 100, 450, 450)},  // lower right corner, drag right: the larger side
        {5, 500, 0, QRect(300, 100, 600, 600)},  // right edge: kept to the usable height
        {6, -1000, 0, QRect(120, 100, 400, 400)},  // move: kept right of the history cells
        {6, 2000, 0, QRect(1600 - 120 - 400, 100, 400, 400)},
        {5, -400, 0, QRect(300, 100, 150, 150)},  // never below the minimum
    };
    for (const Case& c : cases)
        EXPECT_EQ(DragMainImageBox(c.kind, start, c.dx, c.dy, limits), c.expect) << c.kind << " " << c.dx;
}

TEST(MainPictureHandles, TheAutomaticFullScreenComesOnlyWhenActiveFocusedAndPlaying)
{
    // Declared before the timer object and therefore destroyed after it.
    vcl::FakeClock clock;
    AutoHost host;
    TAutoFullImage autoFull(nullptr, host);
    host.active = false;
    clock.Advance(TAutoFullImage::kDefaultIntervalMs);
    host.active = true;
    host.playing = false;
    clock.Advance(TAutoFullImage::kDefaultIntervalMs);
    EXPECT_EQ(host.toggles, 0);

    host.playing = true;
    // Gives the following moves a known position to be measured from.
    autoFull.MouseMoved(QPoint(100, 100));
    clock.Advance(TAutoFullImage::kDefaultIntervalMs - 10);
    autoFull.MouseMoved(QPoint(102, 98));  // 2 pixels: no reset
    clock.Advance(10);
    EXPECT_EQ(host.toggles, 1);
    EXPECT_TRUE(host.shown);
    // Tag is 1 while a view opened by the timer is up, and returns to 0 when a mouse move closes
    // it.
    EXPECT_EQ(autoFull.Tag, 1);

    autoFull.MouseMoved(QPoint(105, 98));  // 3 pixels: the view the timer opened closes
    EXPECT_EQ(host.exits, 1);
    EXPECT_EQ(autoFull.Tag, 0);
    clock.Advance(TAutoFullImage::kDefaultIntervalMs - 10);
    autoFull.MouseMoved(QPoint(110, 98));  // the period begins again
    // This runs 10 ms past the end of the old period, so an unchanged count proves that the move
    // restarted it.
    clock.Advance(20);
    EXPECT_EQ(host.toggles, 1);
    clock.Advance(TAutoFullImage::kDefaultIntervalMs);
    EXPECT_EQ(host.toggles, 2);

    // Values above the upper limit of 20 minutes are cut to it, not refused.
    autoFull.SetTimeoutMinutes(40);
    EXPECT_EQ(autoFull.TimeoutMinutes(), 20);
}
