/*
 * Turns the login manager's sleep signal into power events and delays sleep until the suspend
 * event has been sent. StartSleepWatch connects the signal and takes the first lock;
 * PrepareForSleep gives the lock up before each sleep and takes a new one after waking. The lock
 * and the watching flag are shared without a guard.
 */
#include "foundation/system/sleep_watch.h"

#include "foundation/system/login_manager.h"
#include "platform/win/power_broadcast.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QObject>

#include <optional>

namespace {

// The open lock; closing the descriptor lets the machine sleep.
std::optional<QDBusUnixFileDescriptor> gSleepLock;
// Set only once the signal is connected. Without the signal nothing would release the lock, and
// each sleep would be held up until the login manager's time limit.
bool gWatching = false;

// Does nothing while a lock is held, so a repeated wake-up signal does not take a second one.
void takeSleepLock()
{
    if (gSleepLock || !gWatching)
        return;
    QDBusInterface login(LoginManagerService(), LoginManagerPath(), LoginManagerInterface(),
                         QDBusConnection::systemBus());
    // "delay" postpones sleep for a limited time only, whereas "block" would forbid it.
    const QDBusReply<QDBusUnixFileDescriptor> reply
        = login.call(QStringLiteral("Inhibit"), QStringLiteral("sleep"), QStringLiteral("Zorvane"),
                     QStringLiteral("Stopping work before the machine sleeps"), QStringLiteral("delay"));
    if (reply.isValid() && reply.value().isValid())
        gSleepLock = reply.value();
}

class SleepSignal final : public QObject {
    Q_OBJECT
public:
    Q_SLOT void prepareForSleep(bool start) { PrepareForSleep(start); }
};

}  // namespace

bool StartSleepWatch()
{
    // Runs once: later calls return the first result, and a failure is not tried again. The
    // application object must exist by then to become the receiver's parent.
    static const bool watching = [] {
        QDBusConnection bus = QDBusConnection::systemBus();
        if (!bus.isConnected())
            return false;
        QDBusInterface login(LoginManagerService(), LoginManagerPath(), LoginManagerInterface(), bus);
        if (!login.isValid())
            return false;
        // Freed with the application, while the bus connection still exists.
        auto* receiver = new SleepSignal;
        receiver->setParent(QCoreApplication::instance());
        if (!bus.connect(LoginManagerService(), LoginManagerPath(), LoginManagerInterface(),
                         QStringLiteral("PrepareForSleep"), receiver, SLOT(prepareForSleep(bool)))) {
            delete receiver;
            return false;
        }
        // Must come before takeSleepLock, which returns at once while this is false.
        gWatching = true;
        takeSleepLock();
        return true;
    }();
    return watching;
}

void PrepareForSleep(bool Start)
{
    // Sent while the lock is still held; after the release the machine may sleep at any moment.
    win::BroadcastPowerEvent(Start ? win::PBT_APMSUSPEND : win::PBT_APMRESUMESUSPEND);
    if (Start)
        gSleepLock.reset();
    else
        takeSleepLock();
}

#include "sleep_watch.moc"
