// Fade-ins through the stepped fake of device 0: a volume set at once and then slid is a ramp
// from the value set, sample by sample, whether or not the mixer ran between the two calls.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/bass/bass.h"
#include "platform/bass/output/stepped_output.h"
#include "tests/platform/bass/audio_fixtures.h"

using namespace bass;

namespace {

constexpr std::int16_t kLevel = 16384;  // 0.5 of full scale
constexpr std::uint32_t kSlideFrames = 4410;  // 100 ms at 44.1 kHz

DWORD Constant(HSTREAM, void* buffer, DWORD length, void*)
{
    auto* out = static_cast<std::int16_t*>(buffer);
    for (DWORD i = 0; i < length / 2; ++i)
        out[i] = kLevel;
    return length - length % 4;
}

// Steps the device by frames in blocks of 441, updating the buffers between blocks as the
// engine's update thread does; returns the left side of what was played.
std::vector<float> PlayLeft(std::uint32_t frames)
{
    std::vector<float> left;
    while (frames > 0) {
        const std::uint32_t n = std::min<std::uint32_t>(frames, 441);
        BASS_Update();
        const std::vector<float> part = StepOutput(n);
        for (std::size_t i = 0; i < part.size(); i += 2)
            left.push_back(part[i]);
        frames -= n;
    }
    return left;
}

struct FadeCase {
    const char* name;
    std::uint32_t playedBefore;  // frames played at full volume before the fade is asked for
};

void PrintTo(const FadeCase& c, std::ostream* os)
{
    *os << c.name;
}


class FadeInTest : public zv::test::SteppedDeviceTest<::testing::TestWithParam<FadeCase>> {};

TEST_P(FadeInTest, VolumeSetToZeroThenSlidRampsUpFromZero)
{
    const HSTREAM stream = BASS_StreamCreate(44100, 2, 0, Constant, nullptr);
    ASSERT_NE(stream, 0u);
    if (GetParam().playedBefore > 0) {
        ASSERT_TRUE(BASS_ChannelPlay(stream, false));
        PlayLeft(GetParam().playedBefore);
    }
    ASSERT_TRUE(BASS_ChannelSetAttributes(stream, -1, 0, -101));
    ASSERT_TRUE(BASS_ChannelSlideAttributes(stream, -1, 100, -101, 100));
    if (GetParam().playedBefore == 0) {
        ASSERT_TRUE(BASS_ChannelPlay(stream, false));
    }
    const std::vector<float> fade = PlayLeft(kSlideFrames + 441);
    ASSERT_EQ(fade.size(), kSlideFrames + 441);
    // Frame i of the slide plays at volume (i + 1) / kSlideFrames, then at full volume.
    int wrong = 0;
    std::uint32_t firstWrong = 0;
    for (std::uint32_t i = 0; i < fade.size(); ++i) {
        const double volume = std::min<double>(1.0, (i + 1.0) / kSlideFrames);
        if (std::fabs(fade[i] - volume * kLevel / 32768.0) > 1e-3 && wrong++ == 0)
            firstWrong = i;
    }
    EXPECT_EQ(wrong, 0) << "first wrong frame " << firstWrong << " plays " << fade[firstWrong];
}

INSTANTIATE_TEST_SUITE_P(SetThenSlide, FadeInTest,
                         ::testing::Values(FadeCase {"BeforePlay", 0}, FadeCase {"WhilePlaying", 1000}),
                         [](const auto& testInfo) { return testInfo.param.name; });

}  // namespace
