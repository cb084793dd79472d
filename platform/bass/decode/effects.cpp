// DSP procedures and the parametric equalizer effect on a channel's sound.

#include "platform/bass/bass.h"
#include "platform/bass/decode/errors.h"
#include "platform/bass/decode/handles.h"

namespace bass {

using namespace detail;

// The handle is made here and stored with the entry; removal later finds the procedure by it.
HDSP BASS_ChannelSetDSP(DWORD handle, DSPPROC* proc, void* user, int priority)
{
    const ChannelPtr channel = FindChannel(handle);
    if (!channel)
        return Fail(BASS_ERROR_HANDLE, HDSP {0});
    if (!proc)
        return Fail(BASS_ERROR_ILLPARAM, HDSP {0});
    SetError(BASS_OK);
    return channel->AddDsp(proc, user, priority, NewHandle());
}

BOOL BASS_ChannelRemoveDSP(DWORD handle, HDSP dsp)
{
    const ChannelPtr channel = FindChannel(handle);
    // An unknown channel and an effect that is not on this channel give the same error.
    if (!channel || !channel->RemoveEffect(dsp))
        return Fail(BASS_ERROR_HANDLE, false);
    SetError(BASS_OK);
    return true;
}

HFX BASS_ChannelSetFX(DWORD handle, DWORD type, int priority)
{
    const ChannelPtr channel = FindChannel(handle);
    if (!channel)
        return Fail(BASS_ERROR_HANDLE, HFX {0});
    if (type != BASS_FX_DX8_PARAMEQ)
        return Fail(BASS_ERROR_ILLTYPE, HFX {0});
    SetError(BASS_OK);
    return channel->AddEqualizer(priority, NewHandle());
}

// Procedures and equalizers sit in one list and are found by handle alone, so the DSP removal
// serves both.
BOOL BASS_ChannelRemoveFX(DWORD handle, HFX fx)
{
    return BASS_ChannelRemoveDSP(handle, fx);
}

// Only the effect's handle is given, so its channel is looked up first. SetEqualizerParameters
// searches again under the lock, which covers an effect removed in between; a DSP procedure's
// handle fails there too.
BOOL BASS_FXSetParameters(HFX handle, const void* params)
{
    if (!params)
        return Fail(BASS_ERROR_ILLPARAM, false);
    const ChannelPtr channel = FindChannelOfEffect(handle);
    if (!channel || !channel->SetEqualizerParameters(handle, *static_cast<const BASS_DX8_PARAMEQ*>(params)))
        return Fail(BASS_ERROR_HANDLE, false);
    SetError(BASS_OK);
    return true;
}

// params must point to a BASS_DX8_PARAMEQ. It is written only on success.
BOOL BASS_FXGetParameters(HFX handle, void* params)
{
    if (!params)
        return Fail(BASS_ERROR_ILLPARAM, false);
    const ChannelPtr channel = FindChannelOfEffect(handle);
    if (!channel || !channel->GetEqualizerParameters(handle, *static_cast<BASS_DX8_PARAMEQ*>(params)))
        return Fail(BASS_ERROR_HANDLE, false);
    SetError(BASS_OK);
    return true;
}

}  // namespace bass
