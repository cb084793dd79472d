#include "audio/auto_gain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/audio_manager.h"
#include "foundation/system/system_services.h"

using namespace bass;

namespace {

// Samples above this level count towards the loudness; louder ones weigh more.
constexpr int kLoudLevel = 10000;
// The loudness the stage aims at.
constexpr double kTargetLevel = 28000.0;
constexpr double kMaxTarget = 4.0;
// A raised target must differ this much from the old one, and exceed it by this factor...
constexpr double kRaiseStep = 0.4;
constexpr double kRaiseFactor = 1.25;
// ...after this long without an analysed block that confirmed or lowered it.
constexpr std::int64_t kHoldMs = 4000;
constexpr double kFallRate = 0.00025;
// The gain moves once every this many samples.
constexpr int kGainStepSamples = 10;

bool ReadInfo(DWORD channel, BASS_CHANNELINFO& info)
{
    return channel != 0 && BASS_ChannelGetInfo(channel, &info);
}

// The loudness of the block moves the target (and, on the first loud block, the gain).
void MeasureBlock(TGainInfo& record, const std::int16_t* samples, DWORD frames, std::int64_t nowMs)
{
    double sum[2] = {0, 0};
    int count[2] = {0, 0};
    for (DWORD f = 0; f < frames; ++f) {
        for (int side = 0; side < 2; ++side) {
            const int a = std::abs(static_cast<int>(samples[2 * f + side]));
            if (a > kLoudLevel) {
                sum[side] += (1.0 + (a - kLoudLevel) / 60000.0) * a;
                ++count[side];
            }
            record.InputPeak = std::max(record.InputPeak, a);
        }
    }
    if (count[0] <= 2 && count[1] <= 2)
        return;
    double t = kMaxTarget;
    for (int side = 0; side < 2; ++side) {
        if (count[side] > 2)
            t = std::min(t, kTargetLevel / (sum[side] / count[side]));
    }
    if (std::abs(t - record.Target) > kRaiseStep && t > kRaiseFactor * record.Target
        && nowMs - record.HoldTime > kHoldMs) {
        record.Target = t;
        record.Rate /= 2;
    } else {
        record.HoldTime = nowMs;
        record.Target = std::min(t, record.Target);
    }
    if (record.FirstBlock && record.Gain > record.Target) {
        record.Gain = record.Target;
        record.FirstBlock = false;
    }
}

// Moves the gain towards the target every few samples and amplifies each sample less the
// louder it already is, so full scale passes unchanged.
void AmplifyBlock(TGainInfo& record, std::int16_t* samples, DWORD count)
{
    int counter = 0;
    for (DWORD i = 0; i < count; ++i) {
        if (++counter == kGainStepSamples) {
            counter = 0;
            if (record.Gain < record.Target)
                record.Gain
                    = std::min(record.Target, record.Gain + record.Rate * record.Target / record.Gain);
            else if (record.Gain > record.Target)
                record.Gain = std::max(record.Target, record.Gain - kFallRate * record.Gain / record.Target);
        }
        const double s = samples[i];
        const double factor = (record.Gain - 1.0) * (1.0 - std::abs(s) / 32767.0) + 1.0;
        const auto value = static_cast<std::int64_t>(std::trunc(s * factor));
        record.OutputPeak = std::max(record.OutputPeak, static_cast<std::int32_t>(std::llabs(value)));
        samples[i] = static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -32768, 32767));
    }
}

}  // namespace

void ResetGainInfo(TGainInfo& record, DWORD channel)
{
    record = TGainInfo {};
    record.Stereo16 = IsStereo16(channel);
}

bool IsStereo16(DWORD channel)
{
    BASS_CHANNELINFO info {};
    return ReadInfo(channel, info) && info.chans == 2 && (info.flags & BASS_SAMPLE_8BITS) == 0;
}

bool IsTwoByteFrame(DWORD channel)
{
    BASS_CHANNELINFO info {};
    if (!ReadInfo(channel, info))
        return false;
    const bool eightBit = (info.flags & BASS_SAMPLE_8BITS) != 0;
    return (info.chans == 2 && eightBit) || (info.chans == 1 && !eightBit);
}

double ApplyAutoGain(TGainInfo& record, void* buffer, DWORD length, std::int64_t nowMs)
{
    if (!record.Stereo16 || length == ~DWORD {0})
        return record.Gain;
    auto* samples = static_cast<std::int16_t*>(buffer);
    MeasureBlock(record, samples, length / 4, nowMs);
    AmplifyBlock(record, samples, length / 2);
    return record.Gain;
}

void AutoGainDsp(HDSP /*handle*/, DWORD /*channel*/, void* buffer, DWORD length, void* user)
{
    const double gain = ApplyAutoGain(*static_cast<TGainInfo*>(user), buffer, length, GetTimeMs64());
    if (TAudioManager* engine = gAudioManager)
        engine->PublishedGain.store(gain, std::memory_order_relaxed);
}
