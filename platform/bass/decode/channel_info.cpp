// Freeing, flags and information of channels, decode-only or played.

#include "platform/bass/bass.h"
#include "platform/bass/decode/errors.h"
#include "platform/bass/decode/handles.h"

namespace bass {

using namespace detail;

BOOL BASS_StreamFree(HSTREAM handle)
{
    if (!FreeChannel(handle))
        return Fail(BASS_ERROR_HANDLE, false);
    SetError(BASS_OK);
    return true;
}

// Only BASS_STREAM_AUTOFREE is taken over, set or cleared to match flags. Other bits are ignored
// and the call still succeeds.
BOOL BASS_ChannelSetFlags(DWORD handle, DWORD flags)
{
    const ChannelPtr channel = FindChannel(handle);
    if (!channel)
        return Fail(BASS_ERROR_HANDLE, false);
    channel->SetAutoFree((flags & BASS_STREAM_AUTOFREE) != 0);
    SetError(BASS_OK);
    return true;
}

// The handle is checked before info, and info is written only once both are good, so a failed call
// leaves it untouched.
BOOL BASS_ChannelGetInfo(DWORD handle, BASS_CHANNELINFO* info)
{
    const ChannelPtr channel = FindChannel(handle);
    if (!channel)
        return Fail(BASS_ERROR_HANDLE, false);
    if (!info)
        return Fail(BASS_ERROR_ILLPARAM, false);
    const PcmFormat& format = channel->Format();
    info->freq = format.rate;
    info->chans = format.channels;
    // The 8-bit flag is derived from the format, so it is right even when the channel was created
    // without it.
    info->flags = channel->Flags() | (format.bytesPerSample == 1 ? DWORD {BASS_SAMPLE_8BITS} : 0);
    info->ctype = channel->Type();
    info->origres = channel->SourceBits();
    info->reserved = 0;
    SetError(BASS_OK);
    return true;
}

}  // namespace bass
