/*
 * Checks the volume helpers against the wave layer below them: what the helpers set is read back
 * raw from the device, and what the device holds is read through the helpers. The fixture saves
 * the raw value before each test and writes it back afterwards, which is also what lets the
 * full-volume test run in any order.
 */
#include "foundation/system/wave_out_volume.h"
#include "platform/wave/wave_out.h"

#include <gtest/gtest.h>

namespace {

// The output's volume is the process's: a test that changes it puts back what it found.
class WaveOutVolume : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(wave::waveOutGetVolume(wave::WAVE_MAPPER, &found_), wave::MMSYSERR_NOERROR);
    }
    void TearDown() override { wave::waveOutSetVolume(wave::WAVE_MAPPER, found_); }

private:
    std::uint32_t found_ = 0;
};

TEST_F(WaveOutVolume, StartsAtFullOnBothChannels)
{
    int left = 0;
    int right = 0;
    ASSERT_TRUE(GetWaveOutVolume(left, right));
    EXPECT_EQ(left, 0xFFFF);
    EXPECT_EQ(right, 0xFFFF);
}

TEST_F(WaveOutVolume, LeftAndRightKeepTheirHalves)
{
    struct Case {
        int left;
        int right;
        std::uint32_t device;  // left low, right high
        std::uint32_t packed;  // left high, right low
    };
    // Each channel takes 16 bits. For 0x1234 left and 0x5678 right the device word is 0x56781234,
    // and the packed getter swaps the halves to 0x12345678.
    const Case cases[] = {
        {65535, 0, 0x0000FFFFu, 0xFFFF0000u},
        {0, 65535, 0xFFFF0000u, 0x0000FFFFu},
        {0x1234, 0x5678, 0x56781234u, 0x12345678u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        ASSERT_TRUE(SetWaveOutVolume(c.left, c.right));
        std::uint32_t raw = 0;
        ASSERT_EQ(wave::waveOutGetVolume(wave::WAVE_MAPPER, &raw), wave::MMSYSERR_NOERROR);
        EXPECT_EQ(raw, c.device);
        EXPECT_EQ(GetWaveOutVolumePacked(), c.packed);
    }
}

TEST_F(WaveOutVolume, MonoSetsBothChannels)
{
    ASSERT_TRUE(SetWaveOutVolumeMono(0x4000));
    int left = 0;
    int right = 0;
    ASSERT_TRUE(GetWaveOutVolume(left, right));
    EXPECT_EQ(left, 0x4000);
    EXPECT_EQ(right, 0x4000);
}

TEST_F(WaveOutVolume, DevicesOtherThanTheOneOutputAreRefused)
{
    std::uint32_t volume = 0;
    EXPECT_EQ(wave::waveOutGetVolume(5, &volume), wave::MMSYSERR_BADDEVICEID);
    EXPECT_EQ(wave::waveOutSetVolume(5, 0), wave::MMSYSERR_BADDEVICEID);
    wave::WAVEOUTCAPSA caps {};
    // The device is valid here, so the refusal comes from the size argument of 10.
    EXPECT_EQ(wave::waveOutGetDevCaps(wave::WAVE_MAPPER, &caps, 10), wave::MMSYSERR_INVALPARAM);
}

}  // namespace
