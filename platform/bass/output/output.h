#pragma once

// A sound output: it pulls mixed sound from the mixer (MixOutput) on its own thread, at
// its own pace, and is the only code that touches a device.

#include <cstdint>
#include <memory>

namespace bass::detail {

class Output {
public:
    virtual ~Output() = default;
    // Starts or resumes pulling sound; false when the device fails.
    virtual bool Start() = 0;
    // Stops pulling; returns once no pull is running.
    virtual void Stop() = 0;
    virtual std::uint32_t LatencyMs() const { return 0; }
};

// Device 0: consumes sound at real-time pace from a clock thread and discards it.
std::unique_ptr<Output> CreateNoSoundOutput(std::uint32_t rate);
// PortAudio's device (device -1 or 1 = default, n >= 2 = the (n-1)-th output device);
// nullptr with a BASS error code in error when it cannot be opened.
std::unique_ptr<Output> CreateDeviceOutput(int device, std::uint32_t rate, int& error);
// Device 0 driven by hand (tests): sound is consumed only by StepOutput.
std::unique_ptr<Output> CreateSteppedOutput();

// Whether the mixer may wait for the set of playable channels while another thread reads or
// changes it. A device's thread never does: a channel started meanwhile joins at its next
// pull. The stepped test device does, so that a step mixes every channel started before it,
// however busy the machine.
enum class ChannelSetWait { kNever, kWait };

// Mixes frames stereo float frames of every playing channel into out (which it clears
// first). Called by an output's thread; blocks only with ChannelSetWait::kWait.
void MixOutput(float* out, std::uint32_t frames, ChannelSetWait wait);

}  // namespace bass::detail
