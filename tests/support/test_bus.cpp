#include "tests/support/test_bus.h"

#include "tests/support/event_pump.h"
#include "tests/support/temp_env.h"

#include <QDir>

TTestSessionBus::~TTestSessionBus()
{
    // Asked to end, the bus removes its socket and ends the accessibility bus it started, which
    // removes its own; killed, both would leave their sockets behind.
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000)) {
            daemon_.kill();
            daemon_.waitForFinished(5000);
        }
    }
}

bool TTestSessionBus::Start(QProcessEnvironment environment)
{
    // The bus starts the machine's services (the accessibility bus) from the machine's data
    // folders; the programs on it keep the test's desktop.
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), zv::test::TempEnv::machineDataDirs());
    daemon_.setProcessEnvironment(environment);
    // Its socket goes to the run's temporary folder rather than the machine's /tmp.
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                   QStringLiteral("--address=unix:tmpdir=") + QDir::tempPath()});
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

QString TTestSessionBus::Send(const QStringList& arguments) const
{
    QProcess send;
    send.setProcessEnvironment(ProgramEnvironment(QProcessEnvironment::systemEnvironment()));
    send.start(QStringLiteral("dbus-send"),
               QStringList {QStringLiteral("--session"), QStringLiteral("--print-reply")} + arguments);
    if (!send.waitForStarted(10000))
        return {};
    if (!zv::test::pumpUntil([&] { return send.state() == QProcess::NotRunning; }, 30000)) {
        send.kill();
        send.waitForFinished(5000);
        return {};
    }
    if (send.exitStatus() != QProcess::NormalExit || send.exitCode() != 0)
        return {};
    const QString reply = QString::fromUtf8(send.readAllStandardOutput());
    return reply.isNull() ? QStringLiteral("") : reply;
}
