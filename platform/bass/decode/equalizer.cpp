/*
 * Applies a second-order peaking filter to PCM in place. SetParameters turns centre, width and
 * gain into coefficients already divided by a0, or sets a bypass; Process then runs them over the
 * samples with a separate history for each channel. The histories outlive both a buffer and a
 * parameter change, so the filter carries on across either.
 */
#include "platform/bass/decode/equalizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bass::detail {

Equalizer::Equalizer(std::uint32_t rate, std::uint32_t channels)
    : rate_(rate), channels_(channels), states_(channels)
{
    SetParameters({1000.0f, 12.0f, 0.0f});
}

void Equalizer::SetParameters(const BASS_DX8_PARAMEQ& params)
{
    params_.fCenter = std::clamp(params.fCenter, 80.0f, 16000.0f);
    params_.fBandwidth = std::clamp(params.fBandwidth, 1.0f, 36.0f);
    params_.fGain = std::clamp(params.fGain, -15.0f, 15.0f);
    // A gain of 0 dB would change nothing, so it is bypassed too.
    bypass_ = params_.fGain == 0.0f || params_.fCenter >= rate_ / 2.0;
    if (bypass_)
        return;
    // Peaking filter with its bandwidth in octaves (semitones / 12), the gain at the
    // centre frequency being the full gain.
    const double w0 = 2.0 * std::numbers::pi * params_.fCenter / rate_;
    const double octaves = params_.fBandwidth / 12.0;
    const double alpha = std::sin(w0) * std::sinh(std::numbers::ln2 / 2.0 * octaves * w0 / std::sin(w0));
    // The root of the linear gain: the filter yields a * a at the centre, so 12 dB gives a of
    // about 1.995 and a gain of about 3.98.
    const double a = std::pow(10.0, params_.fGain / 40.0);
    const double a0 = 1.0 + alpha / a;
    b0_ = (1.0 + alpha * a) / a0;
    b1_ = -2.0 * std::cos(w0) / a0;
    b2_ = (1.0 - alpha * a) / a0;
    a1_ = b1_;
    a2_ = (1.0 - alpha / a) / a0;
}

void Equalizer::Process(std::uint8_t* buffer, std::uint32_t length, std::uint32_t bytesPerSample)
{
    if (bypass_ || channels_ == 0)
        return;
    const std::uint32_t samples = length / bytesPerSample;
    for (std::uint32_t i = 0; i < samples; ++i) {
        // A buffer must begin with the first channel's sample, or the histories get mixed up.
        State& s = states_[i % channels_];
        double x;
        if (bytesPerSample == 2) {
            std::int16_t v;
            std::copy_n(buffer + 2 * i, 2, reinterpret_cast<std::uint8_t*>(&v));
            x = v;
        } else {
            // Widened to the 16-bit range, so one filter serves both: 0 becomes -32768 and 255
            // becomes 32512.
            x = (buffer[i] - 128) * 256.0;
        }
        const double y = b0_ * x + b1_ * s.x1 + b2_ * s.x2 - a1_ * s.y1 - a2_ * s.y2;
        s.x2 = s.x1;
        s.x1 = x;
        s.y2 = s.y1;
        s.y1 = y;
        // The history above keeps the unclipped output; only the stored sample is rounded and
        // limited.
        const double clipped = std::clamp(std::nearbyint(y), -32768.0, 32767.0);
        if (bytesPerSample == 2) {
            const auto v = static_cast<std::int16_t>(clipped);
            std::copy_n(reinterpret_cast<const std::uint8_t*>(&v), 2, buffer + 2 * i);
        } else {
            buffer[i] = static_cast<std::uint8_t>(static_cast<int>(clipped) / 256 + 128);
        }
    }
}

}  // namespace bass::detail
