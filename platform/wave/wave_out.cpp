/*
 * Answers the wave-out calls from one process-wide atomic word that holds both channel volumes; no
 * sound hardware is touched here. Each call checks the device number before anything else.
 */
#include "platform/wave/wave_out.h"

#include <atomic>
#include <cstring>

namespace wave {

namespace {

// Left in the low half, right in the high half, as the device reports it.
std::atomic<std::uint32_t> gVolume {0xFFFFFFFFu};

bool knownDevice(std::uint32_t device)
{
    return device == WAVE_MAPPER || device == 0;
}

}  // namespace

MMRESULT waveOutGetDevCaps(std::uint32_t device, WAVEOUTCAPSA* caps, std::uint32_t size)
{
    if (!knownDevice(device))
        return MMSYSERR_BADDEVICEID;
    if (!caps || size < sizeof(WAVEOUTCAPSA))
        return MMSYSERR_INVALPARAM;
    std::memset(caps, 0, sizeof(WAVEOUTCAPSA));
    // The record was zeroed above, so copying at most 31 characters leaves the name terminated.
    std::strncpy(caps->szPname, "Sound output", sizeof(caps->szPname) - 1);
    caps->wChannels = 2;
    caps->dwSupport = WAVECAPS_VOLUME | WAVECAPS_LRVOLUME;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetVolume(std::uint32_t device, std::uint32_t* volume)
{
    if (!knownDevice(device))
        return MMSYSERR_BADDEVICEID;
    if (!volume)
        return MMSYSERR_INVALPARAM;
    *volume = gVolume.load(std::memory_order_relaxed);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutSetVolume(std::uint32_t device, std::uint32_t volume)
{
    if (!knownDevice(device))
        return MMSYSERR_BADDEVICEID;
    // Both channels change in one store, so a reader never sees the left of one call with the
    // right of another; 0x8000FFFF is left full, right about half.
    gVolume.store(volume, std::memory_order_relaxed);
    return MMSYSERR_NOERROR;
}

}  // namespace wave
