#pragma once

// The system's wave-out device as the programs see it: one output (the wave mapper, or
// device 0) whose volume is the master volume of the sound library's mixer, which scales
// everything it plays by it. The volume belongs to the process and starts at full; there is
// always a device, with or without a sound card, so the volume keeps its state headless.
// Any thread may call these.

#include <cstdint>

namespace wave {

using MMRESULT = std::uint32_t;
constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;

constexpr std::uint32_t WAVE_MAPPER = 0xFFFFFFFFu;
constexpr std::uint32_t WAVECAPS_VOLUME = 0x0004;
constexpr std::uint32_t WAVECAPS_LRVOLUME = 0x0008;

// The 52-byte capabilities record of a wave-out device.
struct WAVEOUTCAPSA {
    std::uint16_t wMid;
    std::uint16_t wPid;
    std::uint32_t vDriverVersion;
    char szPname[32];
    std::uint32_t dwFormats;
    std::uint16_t wChannels;
    std::uint16_t wReserved1;
    std::uint32_t dwSupport;
};
static_assert(sizeof(WAVEOUTCAPSA) == 52);

// Fills caps (size must be at least the record's 52 bytes); the device supports separate
// left and right volumes.
MMRESULT waveOutGetDevCaps(std::uint32_t device, WAVEOUTCAPSA* caps, std::uint32_t size);

// The volume: left channel in the low 16 bits, right in the high 16 bits, 0xFFFF = full.
MMRESULT waveOutGetVolume(std::uint32_t device, std::uint32_t* volume);
MMRESULT waveOutSetVolume(std::uint32_t device, std::uint32_t volume);

}  // namespace wave
