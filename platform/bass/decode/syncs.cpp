// Position and end syncs. On a decode-only channel they fire inside BASS_ChannelGetData on
// the calling thread; on a playing channel, on the sync thread once the sound is played.

#include "platform/bass/bass.h"
#include "platform/bass/decode/errors.h"
#include "platform/bass/decode/handles.h"

namespace bass {

using namespace detail;

HSYNC BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD param, SYNCPROC* proc, void* user)
{
    const ChannelPtr channel = FindChannel(handle);
    if (!channel)
        return Fail(BASS_ERROR_HANDLE, HSYNC {0});
    if (type != BASS_SYNC_POS && type != BASS_SYNC_END)
        return Fail(BASS_ERROR_ILLTYPE, HSYNC {0});
    if (!proc)
        return Fail(BASS_ERROR_ILLPARAM, HSYNC {0});
    const HSYNC sync = NewHandle();
    channel->AddSync(sync, type, param, proc, user);
    SetError(BASS_OK);
    return sync;
}

BOOL BASS_ChannelRemoveSync(DWORD handle, HSYNC sync)
{
    const ChannelPtr channel = FindChannel(handle);
    if (!channel || !channel->RemoveSync(sync))
        return Fail(BASS_ERROR_HANDLE, false);
    SetError(BASS_OK);
    return true;
}

}  // namespace bass
