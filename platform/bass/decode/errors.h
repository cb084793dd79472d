#pragma once

// The per-thread error code behind BASS_ErrorGetCode.

namespace bass::detail {

void SetError(int code);

// Sets the error code and returns value, so that a failing call reads `return Fail(...)`.
template <typename T>
T Fail(int code, T value)
{
    SetError(code);
    return value;
}

}  // namespace bass::detail
