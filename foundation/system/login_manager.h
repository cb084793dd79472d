#pragma once

// The address of the desktop's login manager (logind) on the system bus, shared by the power
// actions and the sleep watch.

#include <QString>

inline QString LoginManagerService()
{
    return QStringLiteral("org.freedesktop.login1");
}

inline QString LoginManagerPath()
{
    return QStringLiteral("/org/freedesktop/login1");
}

inline QString LoginManagerInterface()
{
    return QStringLiteral("org.freedesktop.login1.Manager");
}
