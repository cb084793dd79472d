#pragma once

// One band of the parametric equalizer effect (BASS_FX_DX8_PARAMEQ): a peaking biquad
// whose gain at the centre frequency is exactly the band's gain, and whose width is given
// in semitones as the DirectX 8 effect has it. Runs on 16-bit signed or 8-bit unsigned
// interleaved PCM in place. Not thread-safe: the channel's effect lock guards it.

#include <cstdint>
#include <vector>

#include "platform/bass/bass.h"

namespace bass::detail {

class Equalizer {
public:
    Equalizer(std::uint32_t rate, std::uint32_t channels);

    // Clamps to the effect's ranges (centre 80..16000 Hz, width 1..36 semitones, gain
    // -15..15 dB); a centre at or above half the rate leaves the sound untouched.
    void SetParameters(const BASS_DX8_PARAMEQ& params);
    BASS_DX8_PARAMEQ Parameters() const { return params_; }

    void Process(std::uint8_t* buffer, std::uint32_t length, std::uint32_t bytesPerSample);

private:
    struct State {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };

    std::uint32_t rate_;
    std::uint32_t channels_;
    BASS_DX8_PARAMEQ params_ {};
    bool bypass_ = true;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    std::vector<State> states_;
};

}  // namespace bass::detail
