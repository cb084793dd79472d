/*
 * Sends power and session requests to logind over the system bus and reduces each answer to true
 * or false. The helpers stop when the bus or the login manager's object is unavailable, then make
 * a blocking call and judge its reply. Logging off takes a second step, because the session object
 * of this process has to be looked up first.
 */
#include "foundation/system/power.h"

#include "foundation/system/login_manager.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>

#include <unistd.h>

namespace {

const QString kService = LoginManagerService();
const QString kManagerPath = LoginManagerPath();
const QString kManager = LoginManagerInterface();

// True means that a reply other than an error came back, not that the action has finished.
bool callManager(const char* method, const QVariant& argument)
{
    if (!QDBusConnection::systemBus().isConnected())
        return false;
    QDBusInterface login(kService, kManagerPath, kManager, QDBusConnection::systemBus());
    if (!login.isValid())
        return false;
    const QDBusMessage reply = login.call(QString::fromLatin1(method), argument);
    return reply.type() == QDBusMessage::ReplyMessage;
}

// logind can also answer "challenge", meaning that the user would have to authenticate first; that
// counts as not allowed here.
bool allowed(const char* method)
{
    if (!QDBusConnection::systemBus().isConnected())
        return false;
    QDBusInterface login(kService, kManagerPath, kManager, QDBusConnection::systemBus());
    if (!login.isValid())
        return false;
    const QDBusReply<QString> reply = login.call(QString::fromLatin1(method));
    return reply.isValid() && reply.value() == QLatin1String("yes");
}

bool terminateOwnSession()
{
    if (!QDBusConnection::systemBus().isConnected())
        return false;
    QDBusInterface login(kService, kManagerPath, kManager, QDBusConnection::systemBus());
    if (!login.isValid())
        return false;
    // The method takes an unsigned 32-bit number; an uncast pid_t would go out as a signed one and
    // not match its signature.
    const QDBusReply<QDBusObjectPath> session
        = login.call(QStringLiteral("GetSessionByPID"), static_cast<quint32>(getpid()));
    if (!session.isValid())
        return false;
    QDBusInterface own(kService, session.value().path(), QStringLiteral("org.freedesktop.login1.Session"),
                       QDBusConnection::systemBus());
    return own.isValid() && own.call(QStringLiteral("Terminate")).type() == QDBusMessage::ReplyMessage;
}

}  // namespace

bool ExitWindowsSession(bool PowerOff, bool Force)
{
    // "Interactive" lets the login manager ask the user (or wait for inhibitors); a forced
    // action does not ask.
    if (PowerOff)
        return callManager("PowerOff", !Force);
    // Force has no effect on this path.
    return terminateOwnSession();
}

void SuspendSystem(bool Hibernate)
{
    callManager(Hibernate ? "Hibernate" : "Suspend", false);
}

bool CanHibernate()
{
    return allowed("CanHibernate");
}

bool CanSuspend()
{
    return allowed("CanSuspend");
}
