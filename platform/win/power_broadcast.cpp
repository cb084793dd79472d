#include "platform/win/power_broadcast.h"

#include "platform/win/messages.h"
#include "platform/win/window_table.h"

namespace win {

void BroadcastPowerEvent(WPARAM event)
{
    // Windows of other processes hear the machine themselves.
    for (const detail::WindowRecord& window : detail::LocalWindows(true))
        SendMessage(window.hwnd, WM_POWERBROADCAST, event, 0);
}

}  // namespace win
