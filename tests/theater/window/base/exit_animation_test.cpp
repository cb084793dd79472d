// The window's fade-out at its close, on the fake clock: the opacity of each moment and the
// steps handed to the window until the duration has passed.

#include "theater/window/base/exit_animation.h"

#include "platform/vcl/clock/fake_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace exit_animation_test {

TEST(ExitAnimation, TheOpacityFallsFromJustUnderFullToNoneOverTheDuration)
{
    struct Row {
        std::int64_t elapsed;
        int duration;
        int alpha;
    };
    const Row rows[] = {
        {0, 800, 252},  // the offset of 2550 starts the fall at once: 255 - round(3.19)
        {20, 800, 245},  // 255 - round(9.56)
        {400, 800, 124},  // 255 - round(130.69)
        {780, 800, 3},  // 255 - round(251.81)
        {800, 800, 0},  // 255 - round(258.19) is below 0: kept at 0
        {2000, 4000, 127},  // half of a long fade: 255 - round(128.14)
        {0, 0, 0},  // no duration: gone at once
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.elapsed << " of " << row.duration);
        EXPECT_EQ(ExitAnimAlpha(row.elapsed, row.duration), row.alpha);
    }
}

struct StepRecord {
    std::int64_t at;
    int alpha;
};

// Every 20 ms from the start until duration + 3 ms: the steps' times and opacities, and the run
// ends on time.
TEST(ExitAnimation, StepsEveryTwentyMillisecondsUntilTheDurationHasPassed)
{
    for (const int duration : {400, 800, 4000}) {
        SCOPED_TRACE(duration);
        vcl::FakeClock clock(5000);
        std::vector<StepRecord> steps;
        const int taken = RunExitAnimation(duration, [&](int alpha) {
            steps.push_back({clock.Peek() - 5000, alpha});
            return true;
        });
        EXPECT_EQ(clock.Peek() - 5000, duration + 3);
        ASSERT_EQ(int(steps.size()), duration / 20 + 1);
        EXPECT_EQ(taken, int(steps.size()));
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].at, std::int64_t(i) * 20);
            EXPECT_EQ(steps[i].alpha, ExitAnimAlpha(steps[i].at, duration));
        }
        EXPECT_EQ(steps.back().alpha, 0);
    }
}

// A window that takes no opacity is asked once; the fade's time still runs out.
TEST(ExitAnimation, AWindowThatTakesNoOpacityIsNotAskedAgainAndTheTimeStillRunsOut)
{
    vcl::FakeClock clock(0);
    int asked = 0;
    const int taken = RunExitAnimation(800, [&](int) {
        ++asked;
        return asked < 3;
    });
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(taken, 2);
    EXPECT_EQ(clock.Peek(), 803);
}

}  // namespace exit_animation_test
