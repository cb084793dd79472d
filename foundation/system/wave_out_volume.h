#pragma once

#include <cstdint>

// The system's wave-out volume (the wave mapper's), which the audio engine reads as the
// system volume and sets for both channels at once. Without a volume-capable device every
// call answers false and changes nothing. Any thread may call these.

// Left := the low 16 bits of the device's volume, Right := the high 16 bits; true when the
// device has a volume and it could be read.
bool GetWaveOutVolume(int& Left, int& Right);

// (Left shl 16) or Right when GetWaveOutVolume succeeds, else 0: the left channel in the
// high half, which the audio engine reads as the system volume.
std::uint32_t GetWaveOutVolumePacked();

// Writes (Right shl 16) or Left (each taken as 16 bits); true when the device has a volume
// and the write succeeded.
bool SetWaveOutVolume(int Left, int Right);

// SetWaveOutVolume(Volume, Volume).
bool SetWaveOutVolumeMono(std::uint16_t Volume);
