#include "online/http/proxy_info.h"

#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"

std::unique_ptr<TProxyInfo> gProxyInfo = std::make_unique<TProxyInfo>();

namespace {

const QString kProxySection = QStringLiteral("Proxy");

}  // namespace

bool TProxyInfo::usesProxy() const
{
    return Enabled && !Address.isEmpty() && !Port.isEmpty();
}

inet::DWORD TProxyInfo::GetAccessType() const
{
    return usesProxy() ? inet::INTERNET_OPEN_TYPE_PROXY : inet::INTERNET_OPEN_TYPE_PRECONFIG;
}

bool TProxyInfo::ApplyProxy(inet::HINTERNET Session)
{
    if (!usesProxy())
        return true;
    // Every request thread applies the one proxy setting to its own session at once: the record
    // is the call's own (the session keeps a copy of the text).
    const QByteArray proxyText = (Address + QLatin1Char(':') + Port).toUtf8();
    inet::INTERNET_PROXY_INFO record {};
    record.dwAccessType = inet::INTERNET_OPEN_TYPE_PROXY;
    record.lpszProxy = proxyText.constData();
    record.lpszProxyBypass = nullptr;
    return inet::InternetSetOption(Session, inet::INTERNET_OPTION_PROXY, &record, sizeof record);
}

bool TProxyInfo::ApplyCredentials(inet::HINTERNET Connection)
{
    if (!usesProxy())
        return true;
    const QByteArray user = Username.toUtf8();
    const QByteArray password = Password.toUtf8();
    if (!user.isEmpty())
        inet::InternetSetOption(Connection, inet::INTERNET_OPTION_PROXY_USERNAME, user.constData(),
                                static_cast<inet::DWORD>(user.size()));
    if (!password.isEmpty())
        inet::InternetSetOption(Connection, inet::INTERNET_OPTION_PROXY_PASSWORD, password.constData(),
                                static_cast<inet::DWORD>(password.size()));
    return true;
}

void TProxyInfo::LoadSettings()
{
    gSettings->SetSection(kProxySection);
    Enabled = gSettings->ReadBoolValue(QStringLiteral("Enabled"), false);
    Address = gSettings->ReadStringValue(QStringLiteral("Address"), {});
    Port = gSettings->ReadStringValue(QStringLiteral("Port"), {});
    Username = gSettings->ReadStringValue(QStringLiteral("Username"), {});
    Password = gSettings->ReadStringValue(QStringLiteral("Password"), {});
}

void TProxyInfo::SaveSettings()
{
    gSettings->SetSection(kProxySection);
    gSettings->WriteBoolValue(QStringLiteral("Enabled"), Enabled);
    gSettings->WriteStringValue(QStringLiteral("Address"), Address);
    gSettings->WriteStringValue(QStringLiteral("Port"), Port);
    gSettings->WriteStringValue(QStringLiteral("Username"), Username);
    gSettings->WriteStringValue(QStringLiteral("Password"), Password);
}
