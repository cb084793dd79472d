/*
 * Binds the hook module to a private session bus and queries it there with messages sent through
 * bus_. Start comes first: it launches the bus, puts its address into the environment and only
 * then binds the module. The destructor unbinds the module while the bus still runs, as bus_ is
 * destroyed after the destructor's body.
 */
#include "tests/support/hook_bus.h"

#include "foundation/process/environment.h"
#include "foundation/process/runtime_libraries.h"
#include "tests/support/build_paths.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace zv::test {

namespace {

const QString kObject = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

QString dest()
{
    return QStringLiteral("--dest=") + QLatin1StringView(HookOnBus::kName);
}

}  // namespace

HookOnBus::~HookOnBus()
{
    UnbindHookLibrary();
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

bool HookOnBus::Start()
{
    UnbindHookLibrary();
    if (!bus_.Start(QProcessEnvironment::systemEnvironment())) {
        why_ = bus_.Why();
        return false;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus_.Address().toUtf8());
    // gAppDir is shared by the whole process, so it is restored below before the result is looked
    // at, on failure too.
    const QString programFolder = gAppDir;
    gAppDir = TempEnv::root() + QStringLiteral("/hook-app");
    QDir().mkpath(gAppDir);
    const QString module = gAppDir + QStringLiteral("/libZorvaneHook.so");
    // QFile::copy does not overwrite, so a module left by an earlier Start would make the copy
    // fail.
    QFile::remove(module);
    const bool bound = QFile::copy(programPath("ZorvaneHook"), module) && BindHookLibrary();
    gAppDir = programFolder;
    // A module that does not bind is the code's fault, not a missing tool: the test fails
    // whatever its caller does next.
    if (!bound) {
        why_ = QStringLiteral("the hook module does not bind");
        ADD_FAILURE() << why_.toStdString();
    }
    return bound;
}

bool HookOnBus::NameOwned() const
{
    // The question goes to the bus itself, not to the module, so it can be asked when nobody owns
    // the name.
    return bus_
        .Send({QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
               QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
               QStringLiteral("string:") + QLatin1StringView(kName)})
        .contains(QStringLiteral("boolean true"));
}

QString HookOnBus::Call(const QString& method) const
{
    return bus_.Send({dest(), kObject, kPlayer + QLatin1Char('.') + method});
}

QString HookOnBus::Property(const QString& name) const
{
    return bus_.Send({dest(), kObject, QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                      QStringLiteral("string:") + kPlayer, QStringLiteral("string:") + name});
}

}  // namespace zv::test
