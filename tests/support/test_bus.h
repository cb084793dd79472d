#pragma once

// A private D-Bus daemon for a test: the session bus of the programs a test starts, or a
// stand-in system bus with mocked services (the login manager). Stopped with the object.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

class TTestSessionBus {
public:
    ~TTestSessionBus();
    // Starts the daemon with `environment`; false (with Why()) when it cannot run.
    bool Start(const QProcessEnvironment& environment);
    QString Address() const { return address_; }
    QString Why() const { return why_; }
    // `environment` with the bus and Qt's accessibility on, for a program to start with.
    QProcessEnvironment ProgramEnvironment(QProcessEnvironment environment) const;

private:
    QProcess daemon_;
    QString address_;
    QString why_;
};
