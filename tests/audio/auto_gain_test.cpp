#include "audio/auto_gain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A block of frames stereo frames, every sample value.
std::vector<std::int16_t> Block(int frames, std::int16_t value)
{
    return std::vector<std::int16_t>(static_cast<std::size_t>(frames) * 2, value);
}

TGainInfo Stage(double target = 4.0, double gain = 1.0, std::int64_t holdTime = 0, bool firstBlock = true)
{
    TGainInfo record;
    record.Stereo16 = true;
    record.Target = target;
    record.Gain = gain;
    record.HoldTime = holdTime;
    record.FirstBlock = firstBlock;
    return record;
}

struct TargetCase {
    const char* name;
    TGainInfo before;
    std::int16_t level;
    std::int64_t now;
    double target;
    double rate;
    std::int64_t holdTime;
};

class AutoGainTarget : public ::testing::TestWithParam<TargetCase> {};

// Level 20000 weighs (1 + 10000/60000) x 20000 and asks for 28000 / 23333.3 = 1.2; level
// 30000 weighs 40000 and asks for 0.7.
TEST_P(AutoGainTarget, MovesAsTheLoudnessOfTheBlockAsks)
{
    TGainInfo record = GetParam().before;
    std::vector<std::int16_t> block = Block(64, GetParam().level);
    ApplyAutoGain(record, block.data(), static_cast<bass::DWORD>(block.size() * 2), GetParam().now);
    EXPECT_NEAR(record.Target, GetParam().target, 1e-9);
    EXPECT_DOUBLE_EQ(record.Rate, GetParam().rate);
    EXPECT_EQ(record.HoldTime, GetParam().holdTime);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoGainTarget,
    ::testing::Values(
        TargetCase {"quietBlockLeavesIt", Stage(), 10000, 9000, 4.0, 0.000015, 0},
        TargetCase {"fallsAtOnce", Stage(), 30000, 9000, 0.7, 0.000015, 9000},
        TargetCase {"holdsWithinFourSeconds", Stage(0.7, 0.7, 1000, false), 20000, 5000, 0.7, 0.000015, 5000},
        TargetCase {"risesAfterFourSeconds", Stage(0.7, 0.7, 1000, false), 20000, 5001, 1.2, 0.0000075, 1000},
        TargetCase {"smallRiseIsHeld", Stage(1.0, 1.0, 1000, false), 20000, 9000, 1.0, 0.000015, 9000}),
    [](const auto& param) { return std::string(param.param.name); });

struct LoudCountCase {
    const char* name;
    int loudFrames;  // frames at 30000 on both sides; the rest of the 64 frames at 1000
    double target;
};

class AutoGainLoudCount : public ::testing::TestWithParam<LoudCountCase> {};

// A block moves the target only when a side holds more than two samples above 10000.
TEST_P(AutoGainLoudCount, NeedsMoreThanTwoLoudSamplesOnASide)
{
    TGainInfo record = Stage();
    std::vector<std::int16_t> block = Block(64, 1000);
    std::fill(block.begin(), block.begin() + 2 * GetParam().loudFrames, std::int16_t {30000});
    ApplyAutoGain(record, block.data(), static_cast<bass::DWORD>(block.size() * 2), 9000);
    EXPECT_NEAR(record.Target, GetParam().target, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoGainLoudCount,
                         ::testing::Values(LoudCountCase {"two", 2, 4.0}, LoudCountCase {"three", 3, 0.7}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(AutoGain, TheFirstLoudBlockCutsTheGainToTheTarget)
{
    TGainInfo record = Stage();
    std::vector<std::int16_t> block = Block(64, 30000);
    ApplyAutoGain(record, block.data(), static_cast<bass::DWORD>(block.size() * 2), 9000);
    EXPECT_NEAR(record.Gain, 0.7, 1e-9);
    EXPECT_FALSE(record.FirstBlock);
    // 30000 x ((0.7 - 1) x (1 - 30000 / 32767) + 1), truncated.
    EXPECT_EQ(block[0], 29239);
}

struct SampleCase {
    const char* name;
    std::int16_t in;
    std::int16_t out;
};

class AutoGainSample : public ::testing::TestWithParam<SampleCase> {};

// At gain 4 a sample grows less the louder it is: s x (3 x (1 - |s| / 32767) + 1).
TEST_P(AutoGainSample, IsAmplifiedWithASoftKnee)
{
    TGainInfo record = Stage(4.0, 4.0, 0, false);
    std::vector<std::int16_t> block = {GetParam().in, GetParam().in};
    ApplyAutoGain(record, block.data(), 4, 0);
    EXPECT_EQ(block[0], GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoGainSample,
                         ::testing::Values(SampleCase {"silenceStaysSilence", 0, 0},
                                           SampleCase {"fullScaleUnchanged", 32767, 32767},
                                           SampleCase {"quietGrowsFourfold", 100, 399},
                                           SampleCase {"negativeAlike", -100, -399},
                                           SampleCase {"halfScaleClips", 16384, 32767}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(AutoGain, TheGainMovesTowardsTheTargetEveryTenthSample)
{
    TGainInfo record = Stage(2.0, 1.0, 0, false);
    std::vector<std::int16_t> block = Block(10, 0);
    ApplyAutoGain(record, block.data(), 40, 0);
    // Two steps of rate x target / gain.
    const double once = 1.0 + 0.000015 * 2.0 / 1.0;
    EXPECT_DOUBLE_EQ(record.Gain, once + 0.000015 * 2.0 / once);
}

TEST(AutoGain, ASoundThatIsNotStereo16IsLeftAlone)
{
    TGainInfo record = Stage(4.0, 4.0, 0, false);
    record.Stereo16 = false;
    std::vector<std::int16_t> block = Block(4, 1000);
    ApplyAutoGain(record, block.data(), 16, 0);
    EXPECT_EQ(block, Block(4, 1000));
}

}  // namespace
