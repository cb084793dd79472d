// The mix of every playing channel, on the device's thread.

#include <cstring>

#include "platform/bass/decode/playback.h"
#include "platform/bass/output/engine.h"
#include "platform/bass/output/output.h"
#include "platform/wave/wave_out.h"

namespace bass::detail {

void MixOutput(float* out, std::uint32_t frames, ChannelSetWait wait)
{
    std::memset(out, 0, sizeof(float) * 2 * frames);
    const double rate = DeviceRate();
    for (const ChannelPtr& channel : TakeMixingChannels(wait == ChannelSetWait::kWait))
        channel->GetPlayback()->Render(out, frames, rate);

    // The system's wave-out volume is the master volume of this output.
    std::uint32_t volume = 0xFFFFFFFFu;
    wave::waveOutGetVolume(wave::WAVE_MAPPER, &volume);
    if (volume != 0xFFFFFFFFu) {
        const float left = static_cast<float>(volume & 0xFFFFu) / 65535.0f;
        const float right = static_cast<float>(volume >> 16) / 65535.0f;
        for (std::uint32_t i = 0; i < frames; ++i) {
            out[2 * i] *= left;
            out[2 * i + 1] *= right;
        }
    }
}

}  // namespace bass::detail
