/*
 * Runs Qt's pending events first, then a fake clock's due timers, even without an application
 * object.
 */
#include "platform/vcl/clock/message_pump.h"

#include "platform/vcl/clock/fake_clock.h"

#include <QCoreApplication>

namespace vcl {

void ProcessMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    if (FakeClock* clock = FakeClock::Current())
        clock->FireDueTimers();
}

}  // namespace vcl
