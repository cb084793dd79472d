#pragma once

// Internal to platform/win: which messages may travel to a window of another process. Only
// numbers and WM_COPYDATA bytes cross; a message whose lParam points at an object of its own
// process (the workers' results, for example) would mean nothing, or worse, in another one, so
// it is never posted or sent across, and a receiver drops it when a peer sends it anyway.

#include "platform/win/win_types.h"

namespace win::detail {

// Registered messages (0xC000 to 0xFFFF), WM_COPYDATA and the few plain messages that a
// program of the user, or an outside program the system works with, addresses to a window of
// another process. Any thread.
bool CrossesProcesses(UINT msg);

}  // namespace win::detail
