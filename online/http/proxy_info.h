#pragma once

// The user's proxy settings, applied to every session and connection the HTTP client opens.
// Settings section "Proxy" of the user's settings store: "Enabled", "Address", "Port",
// "Username", "Password". The password lives only there (the store is private to the user) and
// in this object; it is never logged. Used on one thread at a time (the theater window edits
// it, request threads read it).

#include "platform/inet/inet.h"

#include <QString>

#include <memory>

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

    // Through gSettings (which must exist).
    void LoadSettings();
    void SaveSettings();

    QString Address;
    QString Port;
    QString Username;
    QString Password;
    bool Enabled = false;

private:
    bool usesProxy() const;
};

// Created when the program starts, freed when it ends.
extern std::unique_ptr<TProxyInfo> gProxyInfo;
