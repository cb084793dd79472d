/*
 * Posts one registered message to the broadcast handle, then sleeps; when registration gives 0 the
 * post is skipped, but not the wait.
 */
#include "launchers/quit_helper.h"

#include "platform/vcl/clock/clock.h"
#include "platform/win/messages.h"
#include "platform/win/registered_messages.h"

#include <QString>

namespace launchers {

int RunQuitHelper()
{
    const win::UINT terminate = win::RegisterWindowMessage(QStringLiteral("TerminateZorvane"));
    if (terminate)
        win::PostMessage(win::HWND_BROADCAST, terminate, 0, 0);
    vcl::ClockSleep(1000);
    return 0;
}

}  // namespace launchers
