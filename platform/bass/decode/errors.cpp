/*
 * Keeps one error code for each thread, BASS_OK until SetError first changes it there.
 */
#include "platform/bass/decode/errors.h"

#include "platform/bass/bass.h"

namespace bass {
namespace {
thread_local int tError = BASS_OK;
}

namespace detail {
void SetError(int code)
{
    tError = code;
}
}  // namespace detail

int BASS_ErrorGetCode()
{
    return tError;
}

}  // namespace bass
