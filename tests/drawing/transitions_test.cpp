#include "drawing/transitions.h"
#include "foundation/system/system_services.h"
#include "platform/vcl/clock/fake_clock.h"
#include "tests/drawing/picture_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A picture whose every column has its own colour, so a misplaced column shows.
QImage columnsPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, Color32(x % 256, y % 256, 200));
        }
    }
    return image;
}

class Transitions : public testing::Test {
protected:
    void SetUp() override
    {
        // A loop that polls the clock without sleeping must see time pass.
        clock_.SetReadStep(1);
    }

    TSlide slide(int distanceX, int distanceY, int duration)
    {
        TSlide s;
        s.BlockWidth = 400;
        s.BlockHeight = 60;
        s.Duration = duration;
        s.DistanceX = distanceX;
        s.DistanceY = distanceY;
        s.Left = 10;
        s.Top = 5;
        s.Source = vcl::Rect(0, 0, 400, 60);
        s.OnStep = [this](int elapsed, int&) {
            steps_.push_back(elapsed);
            return keepPace_;
        };
        return s;
    }

    vcl::FakeClock clock_ {1000};
    QImage screen_ = solidPicture(420, 70, 0xFFFF0000);
    vcl::TCanvas canvas_ {&screen_};
    QImage picture_ = columnsPicture(400, 60);
    std::vector<int> steps_;
    bool keepPace_ = true;
};

TEST_F(Transitions, StepsComeEveryFrameAndTheLastLandsOnTheDistance)
{
    ScrollTransitionDC(picture_, canvas_, slide(-400, 0, 500));
    ASSERT_GT(steps_.size(), 10u);
    for (size_t i = 1; i < steps_.size(); ++i) {
        // 20 ms of sleep plus the few milliseconds the clock reads themselves take.
        EXPECT_GE(steps_[i] - steps_[i - 1], 20) << i;
        EXPECT_LE(steps_[i] - steps_[i - 1], 26) << i;
    }
    EXPECT_EQ(screen_.copy(10, 5, 400, 60), picture_);
}

TEST_F(Transitions, ASlideThatAsksForShorterFramesStepsAtThatPace)
{
    TSlide s = slide(-400, 0, 500);
    s.FrameMs = 16;
    ScrollTransitionDC(picture_, canvas_, s);
    ASSERT_GT(steps_.size(), 20u);
    for (size_t i = 1; i < steps_.size(); ++i) {
        EXPECT_GE(steps_[i] - steps_[i - 1], 16) << i;
        EXPECT_LE(steps_[i] - steps_[i - 1], 22) << i;
    }
    EXPECT_EQ(screen_.copy(10, 5, 400, 60), picture_);
}

// The step's own work (drawing and presenting) is part of the frame, not added to it: the next
// step starts a frame after this one started, or at once when the work took longer (the few
// milliseconds above are the clock's own reads).
TEST_F(Transitions, TheFrameCountsFromTheStepsStart)
{
    const struct {
        int workMs;
        int shortest;
        int longest;
    } cases[] = {{0, 16, 18}, {6, 16, 18}, {12, 16, 18}, {25, 25, 29}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.workMs);
        steps_.clear();
        TSlide s = slide(-400, 0, 500);
        s.FrameMs = 16;
        s.OnStep = [&](int elapsed, int&) {
            steps_.push_back(elapsed);
            clock_.Advance(c.workMs);
            return true;
        };
        ScrollTransitionDC(picture_, canvas_, s);
        ASSERT_GT(steps_.size(), 10u);
        for (size_t i = 1; i < steps_.size(); ++i) {
            EXPECT_GE(steps_[i] - steps_[i - 1], c.shortest) << i;
            EXPECT_LE(steps_[i] - steps_[i - 1], c.longest) << i;
        }
        EXPECT_EQ(screen_.copy(10, 5, 400, 60), picture_);
    }
}

// A frame that is no multiple of the sleep granularity (the album browser asks for 15 ms) is
// kept to the millisecond whatever the step's work took, so rounding the pause down to the
// granularity never shortens or lengthens a frame.
TEST_F(Transitions, AnOddFrameIsKeptExactlyWhateverTheStepsWork)
{
    for (const int workMs : {0, 3, 5, 6, 11, 12}) {
        SCOPED_TRACE(workMs);
        steps_.clear();
        TSlide s = slide(-400, 0, 600);
        s.FrameMs = 15;
        s.OnStep = [&](int elapsed, int&) {
            steps_.push_back(elapsed);
            clock_.Advance(workMs);
            return true;
        };
        ScrollTransitionDC(picture_, canvas_, s);
        ASSERT_GT(steps_.size(), 20u);
        for (size_t i = 1; i < steps_.size(); ++i) {
            // The one millisecond above is the clock's read of the step's start.
            EXPECT_GE(steps_[i] - steps_[i - 1], 15) << i;
            EXPECT_LE(steps_[i] - steps_[i - 1], 16) << i;
        }
        EXPECT_EQ(screen_.copy(10, 5, 400, 60), picture_);
    }
}

struct DirectionCase {
    const char* name;
    int distanceX;
    int distanceY;
};

class SlideDirections : public Transitions, public testing::WithParamInterface<DirectionCase> {};

TEST_P(SlideDirections, EndsShowingTheNewPicture)
{
    const TSlide s = slide(GetParam().distanceX, GetParam().distanceY, 200);
    ScrollTransitionDC(picture_, canvas_, s);
    EXPECT_EQ(screen_.copy(10, 5, 400, 60), picture_);
    // Outside the block nothing changed.
    EXPECT_EQ(screen_.pixel(5, 2), 0xFFFF0000u);
    EXPECT_EQ(screen_.pixel(415, 67), 0xFFFF0000u);
}

INSTANTIATE_TEST_SUITE_P(Table, SlideDirections,
                         testing::Values(DirectionCase {"left", -400, 0}, DirectionCase {"right", 400, 0},
                                         DirectionCase {"up", 0, -60}, DirectionCase {"down", 0, 60}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(Transitions, MidwayTheOldContentHasMovedAside)
{
    bool checked = false;
    TSlide s = slide(-400, 0, 500);
    s.OnStep = [&](int elapsed, int&) {
        if (!checked && elapsed >= 240) {
            checked = true;
            // The new picture has entered from the right; the old red remains on the left.
            EXPECT_EQ(screen_.pixel(10, 30), 0xFFFF0000u);
            EXPECT_EQ(BlueComponent(screen_.pixel(409, 30)), 200);
        }
        return true;
    };
    ScrollTransitionDC(picture_, canvas_, s);
    EXPECT_TRUE(checked);
}

TEST_F(Transitions, ChainedStartIsAdvancedByTheLateness)
{
    ScrollTransitionDC(picture_, canvas_, [&] {
        TSlide s = slide(-400, 0, 200);
        s.StartTick = GetTimeMs64() - 80;
        return s;
    }());
    ASSERT_FALSE(steps_.empty());
    EXPECT_GE(steps_.front(), 80);
}

TEST_F(Transitions, StartTooLongAgoStartsFromRest)
{
    ScrollTransitionDC(picture_, canvas_, [&] {
        TSlide s = slide(-400, 0, 200);
        s.StartTick = GetTimeMs64() - 600;
        return s;
    }());
    ASSERT_FALSE(steps_.empty());
    EXPECT_LT(steps_.front(), 20);
}

TEST_F(Transitions, StepHandlerThatSaysStopRunsWithoutSleepingAndStillEnds)
{
    keepPace_ = false;
    const std::int64_t start = GetTimeMs64();
    const std::int64_t end = ScrollTransitionDC(picture_, canvas_, slide(-400, 0, 200));
    EXPECT_GE(end - start, 200);
    EXPECT_LT(end - start, 240);
    // Without sleeps a step comes every few milliseconds of clock reading.
    EXPECT_GT(steps_.size(), 40u);
    EXPECT_EQ(screen_.copy(10, 5, 400, 60), picture_);
}

TEST_F(Transitions, BothDistancesZeroMovesNothingAndEnds)
{
    const QImage before = screen_.copy();
    const std::int64_t start = GetTimeMs64();
    const std::int64_t end = ScrollTransitionDC(picture_, canvas_, slide(0, 0, 100));
    EXPECT_GE(end - start, 100);
    EXPECT_TRUE(steps_.empty());
    EXPECT_EQ(screen_, before);
}

TEST_F(Transitions, WindowVariantPresentsEveryStep)
{
    vcl::TOwnerDrawSurface window;
    window.resize(420, 70);  // the front picture follows the widget's size
    window.Front() = solidPicture(420, 70, 0xFFFF0000);
    std::vector<QImage> frames;
    window.OnPresent
        = [&](const QImage& front, const vcl::TRect&) { frames.push_back(front.copy(10, 5, 400, 60)); };
    ScrollTransitionWindow(picture_, window, slide(0, -60, 200));
    ASSERT_GT(frames.size(), 3u);
    EXPECT_EQ(frames.back(), picture_);
    EXPECT_NE(frames.front(), picture_);
}

TEST_F(Transitions, AnimInfoCapturesAndPlaysOntoTheCanvas)
{
    QImage newScreen = solidPicture(420, 70, 0xFFFF0000);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 400; ++x) {
            newScreen.setPixel(10 + x, 5 + y, picture_.pixel(x, y));
        }
    }
    TAnimInfo anim(vcl::Bounds(10, 5, 400, 60), nullptr, &screen_, 200, 0, -400);
    anim.Capture(newScreen, true);
    EXPECT_EQ(anim.OldPicture.size(), QSize(400, 60));
    anim.Play(nullptr, canvas_, 0);
    EXPECT_EQ(screen_, newScreen);
}

}  // namespace
