/*
 * Volume calls first ask the wave mapper whether it supports volume, then move both channels
 * through one 32-bit value. The device keeps left in the low half.
 */
#include "foundation/system/wave_out_volume.h"

#include "platform/wave/wave_out.h"

namespace {

bool deviceHasVolume()
{
    wave::WAVEOUTCAPSA caps {};
    return wave::waveOutGetDevCaps(wave::WAVE_MAPPER, &caps, sizeof(caps)) == wave::MMSYSERR_NOERROR
        && (caps.dwSupport & wave::WAVECAPS_VOLUME) != 0;
}

}  // namespace

bool GetWaveOutVolume(int& Left, int& Right)
{
    if (!deviceHasVolume())
        return false;
    std::uint32_t volume = 0;
    if (wave::waveOutGetVolume(wave::WAVE_MAPPER, &volume) != wave::MMSYSERR_NOERROR)
        return false;
    // Reached only after a successful read, so a failed call leaves the caller's values alone.
    Left = static_cast<int>(volume & 0xFFFFu);
    Right = static_cast<int>(volume >> 16);
    return true;
}

std::uint32_t GetWaveOutVolumePacked()
{
    int left = 0;
    int right = 0;
    if (!GetWaveOutVolume(left, right))
        return 0;
    // The halves trade places: left 0x1234 and right 0x5678 are 0x56781234 in the device and
    // 0x12345678 here.
    return (static_cast<std::uint32_t>(left) << 16) | static_cast<std::uint32_t>(right);
}

bool SetWaveOutVolume(int Left, int Right)
{
    if (!deviceHasVolume())
        return false;
    // The masks keep one channel from spilling into the other; 0x10000 becomes 0.
    const std::uint32_t value
        = (static_cast<std::uint32_t>(Right & 0xFFFF) << 16) | static_cast<std::uint32_t>(Left & 0xFFFF);
    return wave::waveOutSetVolume(wave::WAVE_MAPPER, value) == wave::MMSYSERR_NOERROR;
}

bool SetWaveOutVolumeMono(std::uint16_t Volume)
{
    return SetWaveOutVolume(Volume, Volume);
}
