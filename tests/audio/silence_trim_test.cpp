/*
 * Checks the three functions that measure how much of a sample buffer remains once the zero frames
 * at its end are left out. Each case gives a frame size, the bytes and the expected length in
 * bytes; the frame size picks the function. The buffer is passed in both pointer arguments and
 * compared with a copy afterwards, so a call may only measure and must not change the data.
 */
#include "audio/silence_trim.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TrimCase {
    const char* name;
    int frameBytes;
    std::vector<std::uint8_t> bytes;
    std::uint32_t expected;
};

class SilenceTrim : public ::testing::TestWithParam<TrimCase> {};

TEST_P(SilenceTrim, KeepsEverythingUpToTheLastFrameThatIsNotZero)
{
    std::vector<std::uint8_t> data = GetParam().bytes;
    const std::vector<std::uint8_t> before = data;
    const auto size = static_cast<std::uint32_t>(data.size());
    std::uint32_t kept = 0;
    switch (GetParam().frameBytes) {
    case 4:
        kept = TrimTrailingSilence32(data.data(), data.data(), size);
        break;
    case 2:
        kept = TrimTrailingSilence16(data.data(), data.data(), size);
        break;
    default:
        kept = TrimTrailingSilence8(data.data(), data.data(), size);
        break;
    }
    EXPECT_EQ(kept, GetParam().expected);
    EXPECT_EQ(data, before);
}

// The result is a multiple of the frame size. In the last case six bytes hold one whole frame of
// four, so the two left over do not count although they are not zero, and 4 is kept. In
// "twoByteFrames" the last non-zero byte lies in the second frame, which gives 2 * 2 = 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, SilenceTrim,
    ::testing::Values(TrimCase {"trailingZeroFramesCut", 4, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 4},
                      TrimCase {"innerZeroFramesCount", 4, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, 12},
                      TrimCase {"allSilence", 4, {0, 0, 0, 0, 0, 0, 0, 0}, 0},
                      TrimCase {"belowOneFrame", 4, {1, 2, 3}, 0},
                      TrimCase {"aFrameWithOneNonZeroByteStays", 4, {0, 0, 0, 9, 0, 0, 0, 0}, 4},
                      TrimCase {"twoByteFrames", 2, {0, 0, 5, 0, 0, 0}, 4},
                      TrimCase {"oneByteFrames", 1, {7, 0, 7, 0, 0}, 3},
                      TrimCase {"partialFrameAtTheEndIgnored", 4, {1, 1, 1, 1, 1, 1}, 4}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
