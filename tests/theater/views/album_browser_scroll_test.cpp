#include "drawing/elems.h"
#include "library/model/album.h"
#include "platform/vcl/clock/message_pump.h"
#include "tests/theater/views/browser_fixture.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace zv::test {
namespace {

class BrowserScrollTest : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        host.surface.resize(1920, 1200);
        // The slides poll the clock between their frames.
        clock.SetReadStep(1);
    }

    void SetWindowSize(int width, int height)
    {
        SetClientSize(width, height);
        host.surface.resize(width, height);
    }
    int Position() const { return iterator->GetIndex(); }
};

// --- step times --------------------------------------------------------------------------------

struct StepCase {
    int width;
    int albums;
    int stepTime;
    int scrollTime;
};

class BrowserStepTimes : public BrowserScrollTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(BrowserStepTimes, SlideTimeFromAmountAndWidth)
{
    const StepCase c = GetParam();
    MakeAlbums(60);
    SetWindowSize(c.width, 900);
    PaintRow();
    const std::int64_t start = clock.Peek();
    browser->ScrollBy(iterator.get(), c.albums, c.stepTime);
    EXPECT_EQ(browser->ScrollTime, c.scrollTime);
    EXPECT_EQ(Position(), (c.albums + 60) % 60);
    // A slide (fewer albums than columns) plays on the fake clock for about its time (its last
    // frame may come a little early, and every read of the clock moves it on).
    if (std::abs(c.albums) < browser->CoversPerRow) {
        EXPECT_NEAR(clock.Peek() - start, c.scrollTime, 30);
    } else {
        EXPECT_EQ(clock.Peek(), start);
    }
    EXPECT_EQ(browser->Anim, nullptr);
    EXPECT_FALSE(gScrollAnimating);
}

INSTANTIATE_TEST_SUITE_P(Amounts, BrowserStepTimes,
                         ::testing::Values(StepCase {1280, 8, 0, 60}, StepCase {640, 1, 0, 110},
                                           StepCase {1280, 1, 0, 220}, StepCase {1280, 3, 0, 160},
                                           StepCase {1280, 1, 5000, 2000}, StepCase {1920, 1, 10, 90},
                                           StepCase {1280, -2, 0, 190}));

TEST_F(BrowserScrollTest, SlideStepsComeSixtyASecond)
{
    MakeAlbums(60);
    PaintRow();
    std::vector<std::int64_t> shown;
    host.surface.OnPresent = [&](const QImage&, const vcl::TRect&) { shown.push_back(clock.Peek()); };
    browser->ScrollBy(iterator.get(), 1, 0);
    host.surface.OnPresent = nullptr;
    // The slide's steps, at most 16 ms apart with the step's own work (the clock's reads here)
    // counted in, and no closer than the sleep's 2 ms granularity allows; the last one, cut to
    // what is left of the slide, and the row's final copy are not paced.
    ASSERT_GT(shown.size(), 10u);
    for (size_t i = 1; i + 2 < shown.size(); ++i) {
        EXPECT_GE(shown[i] - shown[i - 1], 14) << i;
        EXPECT_LE(shown[i] - shown[i - 1], 16) << i;
    }
}

TEST_F(BrowserScrollTest, RowThatIsNotFullDoesNotScroll)
{
    MakeAlbums(3);
    PaintRow();
    browser->ScrollBy(iterator.get(), 1, 0);
    EXPECT_EQ(Position(), 0);
    EXPECT_EQ(browser->ScrollAmount, 0);
    EXPECT_EQ(host.surface.PresentCount(), 0);
}

TEST_F(BrowserScrollTest, AfterASlideTheWindowShowsTheOffscreenPicture)
{
    MakeAlbums(60);
    PaintRow();
    // The window shows the row before the slide.
    QPainter(&host.surface.Front()).drawImage(0, 0, host.offscreen.Image());
    browser->ScrollBy(iterator.get(), 2, 0);
    ASSERT_EQ(Position(), 2);
    const QRect slide(browser->SlideArea.Left, browser->SlideArea.Top, browser->SlideArea.Width(),
                      browser->BrowserRect.Bottom - browser->SlideArea.Top);
    const QImage front = host.surface.Front().copy(slide).convertToFormat(QImage::Format_RGB32);
    const QImage back = host.offscreen.Image().copy(slide).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(front, back);
    // And that is the row as a plain repaint from the new position draws it: the columns that
    // slid in line up with those that entered.
    PaintRow();
    EXPECT_EQ(host.offscreen.Image().copy(slide).convertToFormat(QImage::Format_RGB32), front);
    EXPECT_EQ(browser->Slots[0].Album, albums[2].get());
}

TEST_F(BrowserScrollTest, JumpOfAWholeRowRepaintsWithoutSlide)
{
    MakeAlbums(60);
    PaintRow();
    const int columns = browser->CoversPerRow;
    const std::int64_t start = clock.Peek();
    browser->ScrollBy(iterator.get(), columns, 0);
    EXPECT_EQ(Position(), columns);
    EXPECT_EQ(clock.Peek(), start);
    ASSERT_FALSE(host.copied.empty());
    EXPECT_EQ(host.copied.back().Top, browser->BrowserRect.Top);
    EXPECT_EQ(browser->Slots[0].Album, albums[size_t(columns)].get());
}

TEST_F(BrowserScrollTest, SlidesWithin150MsContinueOneTimeline)
{
    MakeAlbums(60);
    PaintRow();
    browser->ScrollBy(iterator.get(), 1, 0);
    const std::uint64_t firstEnd = browser->ScrollTick;
    ASSERT_NE(firstEnd, 0u);
    // The next slide continues the timeline: it starts late by the time since the last one
    // ended, so it ends earlier than a slide of its own would.
    clock.Advance(60);
    const std::int64_t second = clock.Peek();
    browser->ScrollBy(iterator.get(), 1, 0);
    EXPECT_LT(browser->ScrollTick, std::uint64_t(second + browser->ScrollTime));
    // After a pause it starts from now and lasts its whole time.
    clock.Advance(500);
    const std::int64_t third = clock.Peek();
    browser->ScrollBy(iterator.get(), 1, 0);
    EXPECT_GE(browser->ScrollTick, std::uint64_t(third + browser->ScrollTime));
    EXPECT_EQ(Position(), 3);
}

// --- search results ------------------------------------------------------------------------------

TEST_F(BrowserScrollTest, SearchResultScrollsNeitherBeforeTheFirstNorPastThe400th)
{
    MakeAlbums(500);
    browser->ScrollLimit = TAlbumBrowser::kSearchScrollLimit;
    PaintRow();
    const int visible = static_cast<int>(browser->VisibleAlbums.size());

    browser->ScrollBy(iterator.get(), -1, 0);
    EXPECT_EQ(Position(), 0);

    const int nearEnd = 400 - visible - 2;
    iterator->SetIndex(nearEnd);
    PaintRow();
    browser->ScrollBy(iterator.get(), 5, 0);
    EXPECT_EQ(Position(), 400 - visible);
    browser->ScrollBy(iterator.get(), 1, 0);
    EXPECT_EQ(Position(), 400 - visible);
    // The 400th album is the last one shown.
    EXPECT_EQ(browser->VisibleAlbums.back(), albums[399].get());

    // Without a search the row wraps past the first album.
    browser->ScrollLimit = TAlbumBrowser::kNoScrollLimit;
    iterator->FirstAlbum();
    PaintRow();
    browser->ScrollBy(iterator.get(), -1, 0);
    EXPECT_EQ(Position(), 499);
}

// --- preloading ----------------------------------------------------------------------------------

TEST_F(BrowserScrollTest, PreloadedThumbnailsKeepTheTwentyMostRecent)
{
    MakeAlbums(25);
    for (const auto& album : albums) {
        browser->PreloadPending.insert(album.get());
        browser->ThumbnailPreloaded(album.get());
    }
    // Again the third: it moves to the front instead of appearing twice.
    browser->ThumbnailPreloaded(albums[22].get());
    ASSERT_EQ(browser->RecentPreloads.size(), 20u);
    EXPECT_EQ(browser->RecentPreloads[0], albums[22].get());
    EXPECT_EQ(browser->RecentPreloads[1], albums[24].get());
    EXPECT_EQ(browser->RecentPreloads[2], albums[23].get());
    EXPECT_EQ(browser->RecentPreloads[19], albums[5].get());
    EXPECT_TRUE(browser->PreloadPending.empty());
    // Neither recent nor pending albums are asked for again; nor is a missing album.
    EXPECT_FALSE(browser->RequestThumbnailPreload(albums[24].get()));
    EXPECT_FALSE(browser->RequestThumbnailPreload(nullptr));
    EXPECT_TRUE(host.window.queued.empty());
}

// --- button loops --------------------------------------------------------------------------------

// The message pump of the loops: each pump is one step; the button comes up after `steps`.
class ScriptedPump {
public:
    ScriptedPump(vcl::FakeClock& clock, vcl::FakeInputState& input, int steps)
    {
        input.SetMouseButtons(vcl::mbLeft);
        timer_ = clock.StartTimer(1, [this, &input, steps] {
            if (++pumps == steps)
                input.SetMouseButtons(0);
        });
        clock_ = &clock;
    }
    ~ScriptedPump() { clock_->StopTimer(timer_); }
    ScriptedPump(const ScriptedPump&) = delete;
    ScriptedPump& operator=(const ScriptedPump&) = delete;

    int pumps = 0;

private:
    vcl::FakeClock* clock_ = nullptr;
    int timer_ = 0;
};

TEST_F(BrowserScrollTest, PageButtonHeldForTenSteps)
{
    MakeAlbums(200);
    host.window.options = {QStringLiteral("cbABScrollingShowPageButtons")};
    PaintRow();
    // The upper right page button.
    const TElem* forward = nullptr;
    for (const TElem* e : ElemsWithId(TAlbumBrowser::kPageForwardId))
        if (e->Rect.Left > browser->BrowserRect.Right / 2 && e->Rect.Top == browser->BrowserRect.Top)
            forward = e;
    ASSERT_NE(forward, nullptr);
    input.SetCursorPos(vcl::TPoint((forward->Rect.Left + forward->Rect.Right) / 2, forward->Rect.Top + 3));
    const int step = browser->CoversPerRow - 1;

    ScriptedPump pump(clock, input, 10);
    gElemManager->MouseDown(input.CursorPos());
    EXPECT_EQ(pump.pumps, 10);
    EXPECT_EQ(Position(), 10 * step);
    EXPECT_FALSE(gScrollButtonBusy);
    EXPECT_FALSE(browser->InScrollLoop);
}

TEST_F(BrowserScrollTest, PageLoopEndsWhenTheCursorLeavesTheButton)
{
    MakeAlbums(200);
    host.window.options = {QStringLiteral("cbABScrollingShowPageButtons")};
    PaintRow();
    // The upper left page button.
    const TElem* back = nullptr;
    for (const TElem* e : ElemsWithId(TAlbumBrowser::kPageBackId))
        if (e->Rect.Left < browser->BrowserRect.Right / 2 && e->Rect.Top == browser->BrowserRect.Top)
            back = e;
    ASSERT_NE(back, nullptr);
    const vcl::TPoint on((back->Rect.Left + back->Rect.Right) / 2, back->Rect.Top + 3);
    input.SetCursorPos(on);
    input.SetMouseButtons(vcl::mbLeft);
    int pumps = 0;
    const int timer = clock.StartTimer(1, [&] {
        if (++pumps == 3)
            input.SetCursorPos(vcl::TPoint(900, 10));
    });
    gElemManager->MouseDown(on);
    clock.StopTimer(timer);
    input.SetMouseButtons(0);
    EXPECT_EQ(pumps, 3);
    EXPECT_EQ(Position(), 200 - 3 * (browser->CoversPerRow - 1));
}

struct StripCase {
    const char* name;
    bool oneWay;
    bool rightSide;
    // Where in the strip the cursor rests, 0 top .. 1 bottom.
    double at;
    int direction;
    int stepTime;
};

class BrowserStripLoop : public BrowserScrollTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(BrowserStripLoop, StepTimeFromTheCursorHeight)
{
    const StripCase c = GetParam();
    MakeAlbums(100);
    if (c.oneWay)
        host.window.options = {QStringLiteral("cbABScrollingOneWay")};
    SetWindowSize(1280, 900);
    PaintRow();
    // No page buttons: the strips run from the browser's top to the slide area's bottom.
    const int top = browser->BrowserRect.Top;
    const int y = top + static_cast<int>(c.at * (browser->SlideArea.Bottom - top));
    input.SetCursorPos(vcl::TPoint(c.rightSide ? browser->BrowserRect.Right - 3 : 3, y));

    ScriptedPump pump(clock, input, 2);
    gElemManager->MouseDown(input.CursorPos());
    EXPECT_EQ(Position(), c.direction > 0 ? 2 : 98) << c.name;
    EXPECT_NEAR(browser->ScrollTime, c.stepTime, 15) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Strips, BrowserStripLoop,
    ::testing::Values(
        // One-way strips: the upper end is fast, the lower end slow (bounded to 60..2000 ms).
        StripCase {"right top", true, true, 0.02, 1, 60},
        StripCase {"right bottom", true, true, 0.98, 1, 1176},
        StripCase {"left top", true, false, 0.02, -1, 60},
        StripCase {"left middle", true, false, 0.5, -1, 600},
        // Split halves: slowest at the line between them.
        StripCase {"split right upper", false, true, 0.1, 1, 240},
        StripCase {"split right lower", false, true, 0.9, -1, 240},
        StripCase {"split left lower", false, false, 0.9, 1, 240},
        StripCase {"split left at the line", false, false, 0.49, -1, 1176}),
    RowName());

}  // namespace
}  // namespace zv::test
