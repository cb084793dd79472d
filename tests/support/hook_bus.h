#pragma once

// The hook module (libZorvaneHook.so) as a test meets it: a private session bus started and
// made this process's session bus, and the built module bound from a program folder of its own
// the way the theater binds it (the program folder is put back once bound). The desktop's side
// is dbus-send on that bus. Unbound, the bus stopped and the address dropped with the object.
// The test program must export its symbols (ENABLE_EXPORTS), since the module uses the
// program's window layer. Main thread only.

#include "tests/support/test_bus.h"

#include <QString>

namespace zv::test {

class HookOnBus {
public:
    static constexpr const char* kName = "org.mpris.MediaPlayer2.zorvane";

    ~HookOnBus();

    // False (with Why()) when the bus cannot run or the module cannot be bound; the second is
    // also recorded as the running test's failure.
    bool Start();
    QString Why() const { return why_; }
    TTestSessionBus& Bus() { return bus_; }

    bool NameOwned() const;
    // A method of the player interface ("PlayPause"); the reply, null when the call failed.
    QString Call(const QString& method) const;
    // A property of the player interface as dbus-send prints it; null when the call failed.
    QString Property(const QString& name) const;

private:
    TTestSessionBus bus_;
    QString why_;
};

}  // namespace zv::test
