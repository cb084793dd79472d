#pragma once

// The user's proxy settings, applied to every session and connection the HTTP client opens.
// Settings section "Proxy" of the user's settings store: "Enabled", "Address", "Port",
// "Username", and the password under the setting's name "Password" in the desktop's Secret
// Service, never in the settings: a password found there in the clear (an older start's) is
// moved into the Secret Service and removed from the settings. Where no Secret Service takes
// it, the password lives in this object for the session only and the user enters it again at
// the next start. It is never logged. Used on one thread at a time (the theater window edits
// it, request threads read it).

#include "platform/inet/inet.h"

#include <QDBusConnection>
#include <QString>

#include <memory>
#include <optional>

class TProxyInfo {
public:
    TProxyInfo() = default;

    // INTERNET_OPEN_TYPE_PROXY when Enabled with Address and Port both set, else
    // INTERNET_OPEN_TYPE_PRECONFIG (the system's settings).
    inet::DWORD GetAccessType() const;
    // With a proxy to use, sets "Address:Port" on the session; the call's success, true when
    // nothing had to be set.
    bool ApplyProxy(inet::HINTERNET Session);
    // With a proxy to use, hands the non-empty user name and password to the connection;
    // always true.
    bool ApplyCredentials(inet::HINTERNET Connection);
    void SetUsername(const QString& Text) { Username = Text; }

    // Through gSettings (which must exist) and the Secret Service on Bus. The password is
    // written to the Secret Service only when it differs from what it holds.
    void LoadSettings(const QDBusConnection& Bus = QDBusConnection::sessionBus());
    void SaveSettings(const QDBusConnection& Bus = QDBusConnection::sessionBus());

    QString Address;
    QString Port;
    QString Username;
    QString Password;
    bool Enabled = false;

private:
    bool usesProxy() const;
    void storePassword(const QDBusConnection& bus);

    // The password the Secret Service holds, as far as this object knows it.
    std::optional<QString> storedPassword_;
};

// Created when the program starts, freed when it ends.
extern std::unique_ptr<TProxyInfo> gProxyInfo;
