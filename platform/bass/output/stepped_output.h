#pragma once

// A steppable fake of the sound device for tests: after UseSteppedOutput(true), BASS_Init
// on device 0 consumes no sound by itself; each StepOutput mixes the given number of
// frames, as the device would, and then runs the syncs of what was played, on the calling
// thread. Tests set the update period to 0 and call BASS_Update themselves.

#include <cstdint>
#include <vector>

namespace bass {

// Chooses the stepped fake for the next BASS_Init on device 0.
void UseSteppedOutput(bool on);

// While on, a sound card (the default device or any device from 1 on) cannot be opened, as on
// a machine that has none: at the first play the device falls back to silence (the stepped
// fake after UseSteppedOutput(true)) and says so through the silent-fallback notice.
void RefuseSoundCards(bool on);

// Consumes frames frames (stereo, at the device rate) and returns them as floats
// (left, right, left, ...; 1.0 = full scale). Every channel started before the call is in
// its mix, even while another thread (an update thread) reads the set of channels. Empty
// when no stepped output runs.
std::vector<float> StepOutput(std::uint32_t frames);

}  // namespace bass
