#pragma once

// The login manager (logind) of python3-dbusmock on a private system bus, for the tests of what
// the theater does when the machine sleeps and wakes: the signal PrepareForSleep sent as the
// login manager would, and the "delay" sleep locks the program holds. The bus address is put in
// DBUS_SYSTEM_BUS_ADDRESS, so the program's sleep watch reads it. Main thread only.

#include "foundation/system/login_manager.h"
#include "tests/support/ci_gate.h"
#include "tests/support/test_bus.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

#include <functional>

#include <gtest/gtest.h>

class LogindMock {
public:
    bool Start(QString& why)
    {
        const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
            ? QStringLiteral("/usr/bin/python3")
            : QStringLiteral("python3");
        if (QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import dbusmock")}) != 0) {
            why = QStringLiteral("python3-dbusmock is not installed");
            return false;
        }
        if (!bus_.Start(QProcessEnvironment::systemEnvironment())) {
            why = bus_.Why();
            return false;
        }
        // The sleep watch reads the system bus from here on.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus_.Address().toUtf8());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        mock_.setProcessEnvironment(env);
        mock_.start(python,
                    {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                     QStringLiteral("logind"), QStringLiteral("--system")});
        const bool up = waitFor([] {
            return QDBusConnection::systemBus()
                .interface()
                ->isServiceRegistered(LoginManagerService())
                .value();
        });
        if (!up)
            why = QStringLiteral("the logind mock did not come up: ")
                + QString::fromUtf8(mock_.readAllStandardError());
        return up;
    }

    ~LogindMock()
    {
        if (mock_.state() != QProcess::NotRunning) {
            mock_.kill();
            mock_.waitForFinished(5000);
        }
    }

    // Serves the event loop until the condition holds; at most 60 s.
    static bool waitFor(const std::function<bool()>& condition)
    {
        QDeadlineTimer deadline(60000);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    static void EmitPrepareForSleep(bool start)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(LoginManagerService(), LoginManagerPath(),
                                                           QStringLiteral("org.freedesktop.DBus.Mock"),
                                                           QStringLiteral("EmitSignal"));
        call << LoginManagerInterface() << QStringLiteral("PrepareForSleep") << QStringLiteral("b")
             << QVariantList {QVariant(start)};
        QDBusConnection::systemBus().call(call);
    }

    // The "delay" sleep locks the program holds now.
    static int DelayLocks()
    {
        const QDBusMessage reply = QDBusConnection::systemBus().call(
            QDBusMessage::createMethodCall(LoginManagerService(), LoginManagerPath(), LoginManagerInterface(),
                                           QStringLiteral("ListInhibitors")));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return -1;
        int count = 0;
        const QDBusArgument list = reply.arguments().at(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString what, who, why, mode;
            uint uid = 0, pid = 0;
            list.beginStructure();
            list >> what >> who >> why >> mode >> uid >> pid;
            list.endStructure();
            count += what == QLatin1String("sleep") && who == QLatin1String("Zorvane")
                && mode == QLatin1String("delay");
        }
        list.endArray();
        return count;
    }

private:
    TTestSessionBus bus_;
    QProcess mock_;
};

// Starts the mock or ends the running test: a failure in CI, where python3-dbusmock is
// installed, a skip elsewhere.
#define ZV_START_LOGIND_MOCK(mock)                                                                           \
    do {                                                                                                     \
        QString why_;                                                                                        \
        ZV_REQUIRE_TOOL((mock).Start(why_), why_.toStdString());                                             \
    } while (false)
