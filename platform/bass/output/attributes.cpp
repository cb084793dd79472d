// Playback rate, volume and pan, set at once or slid over time. Playing channels apply them
// in the mixer sample by sample; decode-only channels only keep them.

#include <cmath>

#include "platform/bass/bass.h"
#include "platform/bass/decode/errors.h"
#include "platform/bass/decode/playback.h"
#include "platform/bass/output/engine.h"

namespace bass {

using namespace detail;

namespace {

// Pan needs a marker of its own, just outside its range of -100 to 100, because -1 is a valid pan
// slightly off centre.
constexpr int kUnchanged = -1;
constexpr int kPanUnchanged = -101;
// Accepted as a volume only when sliding; a plain set with -2 fails the range check.
constexpr int kSlideToStop = -2;

// All three values are checked before any is applied, so a refused call changes nothing.
bool Apply(DWORD handle, int freq, int volume, int pan, DWORD timeMs, bool slide)
{
    const ChannelPtr channel = FindChannel(handle);
    if (!channel)
        return Fail(BASS_ERROR_HANDLE, false);
    const bool stop = slide && volume == kSlideToStop;
    if ((freq != kUnchanged && freq != 0 && (freq < 100 || freq > 1000000))
        || (volume != kUnchanged && !stop && (volume < 0 || volume > 100))
        || (pan != kPanUnchanged && (pan < -100 || pan > 100)))
        return Fail(BASS_ERROR_ILLPARAM, false);
    Channel::Attributes stored = channel->StoredAttributes();
    // The slide is measured in frames at the device's rate, not the channel's: 500 ms at 44100
    // gives 22050. The 64-bit product matters, since 32 bits would overflow at that rate after
    // about 97 seconds.
    const std::uint32_t frames
        = slide ? static_cast<std::uint32_t>(static_cast<std::uint64_t>(timeMs) * DeviceRate() / 1000) : 0;
    Playback* playback = channel->GetPlayback();
    if (freq != kUnchanged) {
        // A freq of 0 means the channel's own rate, which is why the range check lets it through.
        stored.freq = freq == 0 ? static_cast<float>(channel->Format().rate) : static_cast<float>(freq);
        if (playback)
            playback->SetAttribute(Playback::kFreq, stored.freq, frames, false);
    }
    if (volume != kUnchanged) {
        // A slide to stop also leaves 0 as the stored volume.
        stored.volume = stop ? 0.0f : static_cast<float>(volume);
        if (playback)
            playback->SetAttribute(Playback::kVolume, stored.volume, frames, stop);
    }
    if (pan != kPanUnchanged) {
        stored.pan = static_cast<float>(pan);
        if (playback)
            playback->SetAttribute(Playback::kPan, stored.pan, frames, false);
    }
    // These are the targets, stored at once even when the slide has only begun.
    channel->StoreAttributes(stored);
    SetError(BASS_OK);
    return true;
}

}  // namespace

BOOL BASS_ChannelSetAttributes(DWORD handle, int freq, int volume, int pan)
{
    return Apply(handle, freq, volume, pan, 0, false);
}

BOOL BASS_ChannelSlideAttributes(DWORD handle, int freq, int volume, int pan, DWORD time)
{
    return Apply(handle, freq, volume, pan, time, true);
}

BOOL BASS_ChannelGetAttributes(DWORD handle, DWORD* freq, DWORD* volume, int* pan)
{
    const ChannelPtr channel = FindChannel(handle);
    if (!channel)
        return Fail(BASS_ERROR_HANDLE, false);
    Channel::Attributes now = channel->StoredAttributes();
    // With a playback the values come from it, so a call during a slide sees how far it has got,
    // not the stored target.
    if (Playback* playback = channel->GetPlayback()) {
        now.freq = playback->CurrentAttribute(Playback::kFreq);
        now.volume = playback->CurrentAttribute(Playback::kVolume);
        now.pan = playback->CurrentAttribute(Playback::kPan);
    }
    // Each pointer may be null. Values between whole numbers are rounded to the nearest, so 49.6
    // reads as 50.
    if (freq)
        *freq = static_cast<DWORD>(std::lround(now.freq));
    if (volume)
        *volume = static_cast<DWORD>(std::lround(now.volume));
    if (pan)
        *pan = static_cast<int>(std::lround(now.pan));
    SetError(BASS_OK);
    return true;
}

}  // namespace bass
