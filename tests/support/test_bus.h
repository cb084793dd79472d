#pragma once

// A private D-Bus daemon for a test: the session bus of the programs a test starts, or a
// stand-in system bus with mocked services (the login manager). Stopped with the object.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class TTestSessionBus {
public:
    ~TTestSessionBus();
    // Starts the daemon with `environment` (and the machine's data folders, where the services
    // it starts on demand are found); false (with Why()) when it cannot run.
    bool Start(QProcessEnvironment environment);
    QString Address() const { return address_; }
    QString Why() const { return why_; }
    // `environment` with the bus and Qt's accessibility on, for a program to start with.
    QProcessEnvironment ProgramEnvironment(QProcessEnvironment environment) const;
    // dbus-send --session --print-reply with the arguments on this bus, this process serving
    // its events meanwhile (an object it publishes answers from its event loop); the reply, a
    // null text when the call failed.
    QString Send(const QStringList& arguments) const;

private:
    QProcess daemon_;
    QString address_;
    QString why_;
};
