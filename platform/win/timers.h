#pragma once

// Window timers: every `elapseMs` the window procedure receives WM_TIMER with the timer's id in
// wParam, on the window's thread. Only the window's own thread may set or kill its timers.

#include "platform/win/win_types.h"

namespace win {

// Starts (or, for an id already set on the window, restarts) a timer; returns the id, 0 when
// the window is not one of the calling thread.
UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs);

// False when no such timer runs.
bool KillTimer(HWND hwnd, UINT id);

}  // namespace win
