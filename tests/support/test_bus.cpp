#include "tests/support/test_bus.h"

TTestSessionBus::~TTestSessionBus()
{
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
}

bool TTestSessionBus::Start(const QProcessEnvironment& environment)
{
    daemon_.setProcessEnvironment(environment);
    daemon_.start(
        QStringLiteral("dbus-daemon"),
        {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (!daemon_.waitForStarted(10000)) {
        why_ = QStringLiteral("dbus-daemon does not start");
        return false;
    }
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    if (address_.isEmpty())
        why_ = QStringLiteral("dbus-daemon gave no address");
    return !address_.isEmpty();
}

QProcessEnvironment TTestSessionBus::ProgramEnvironment(QProcessEnvironment environment) const
{
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    return environment;
}
