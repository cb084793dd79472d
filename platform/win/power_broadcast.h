#pragma once

// The power message of the windowing layer: WM_POWERBROADCAST reaches every top-level window
// of the process when the machine is about to sleep (wParam PBT_APMSUSPEND) and when it has
// woken (PBT_APMRESUMESUSPEND). The windows receive it as a sent message, so their handling
// is done when BroadcastPowerEvent returns (the machine may sleep after that). Who watches
// the machine's sleep: foundation/system/sleep_watch.h. Any thread.

#include "platform/win/win_types.h"

namespace win {

inline constexpr UINT WM_POWERBROADCAST = 0x0218;
inline constexpr WPARAM PBT_APMSUSPEND = 4;
inline constexpr WPARAM PBT_APMRESUMESUSPEND = 7;

// Sends WM_POWERBROADCAST with `event` to each top-level window of this process, in creation
// order.
void BroadcastPowerEvent(WPARAM event);

}  // namespace win
