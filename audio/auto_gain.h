#pragma once

// The automatic-gain stage: a slowly adapting soft-knee amplifier for 16-bit stereo sound.
// A deck applies it as a DSP of the sound library on per-file streams, and calls it from
// its output procedure in single-buffer mode. One TGainInfo holds the state of one stage;
// the thread that mixes the channel owns it while it runs.

#include <cstdint>

#include "platform/bass/bass.h"

struct TGainInfo {
    double Rate = 0.000015;  // speed of the rise towards the target; halved at each raise
    double Target = 4.0;  // the gain the stage moves towards
    std::int64_t HoldTime = 0;  // ms tick when the target was last confirmed or lowered
    double Gain = 1.0;  // the gain applied now
    std::int32_t InputPeak = 0;  // largest absolute input sample seen
    std::int32_t OutputPeak = 0;  // largest absolute output sample seen before clipping
    bool FirstBlock = true;  // the first analysed block may cut the gain to the target at once
    bool Stereo16 = false;  // the stage works only on 16-bit stereo
};

// The reset values, with the stereo 16-bit flag read from the channel.
void ResetGainInfo(TGainInfo& record, bass::DWORD channel);

// The channel has 2 channels and is not 8-bit / has 2-byte frames (2 channels of 8 bits, or
// 1 channel of 16). False when the library cannot tell.
bool IsStereo16(bass::DWORD channel);
bool IsTwoByteFrame(bass::DWORD channel);

// The DSP procedure; user is the channel's TGainInfo. Publishes the gain to the engine.
void AutoGainDsp(bass::HDSP handle, bass::DWORD channel, void* buffer, bass::DWORD length, void* user);

// One block through the stage at the tick nowMs (what AutoGainDsp does, with its clock given):
// length bytes of interleaved left/right 16-bit samples, changed in place. Returns the gain
// after the block.
double ApplyAutoGain(TGainInfo& record, void* buffer, bass::DWORD length, std::int64_t nowMs);
