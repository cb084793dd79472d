#include "platform/vcl/clock/message_pump.h"

#include "platform/vcl/clock/fake_clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace vcl {

void ProcessMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    if (FakeClock* clock = FakeClock::Current())
        clock->FireDueTimers();
}

void WaitMessage(int maxMs)
{
    if (FakeClock* clock = FakeClock::Current()) {
        clock->Sleep(maxMs);
        return;
    }
    if (!QCoreApplication::instance()) {
        ClockSleep(maxMs);
        return;
    }
    // The timer makes sure the wait ends by maxMs when nothing else comes.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(maxMs);
    QEventLoop loop;
    loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace vcl
