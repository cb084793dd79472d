#include "online/http/proxy_info.h"

#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "foundation/text/log.h"
#include "platform/xdg/secret_store.h"

std::unique_ptr<TProxyInfo> gProxyInfo = std::make_unique<TProxyInfo>();

namespace {

const QString kProxySection = QStringLiteral("Proxy");
const QString kPasswordKey = QStringLiteral("Password");
// The password's place in the Secret Service: the section and the key it had in the settings.
const QString kPasswordSecret = kProxySection + QLatin1Char('\\') + kPasswordKey;

// Removes a password kept in the clear in the settings (the current key stays the product's).
void dropClearPassword()
{
    const QString product = gSettings->CurrentPath();
    if (!gSettings->OpenKey(kProxySection, false))
        return;
    gSettings->DeleteValue(kPasswordKey);
    gSettings->OpenKey(QLatin1Char('\\') + product, false);
}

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

void TProxyInfo::LoadSettings(const QDBusConnection& Bus)
{
    gSettings->SetSection(kProxySection);
    Enabled = gSettings->ReadBoolValue(QStringLiteral("Enabled"), false);
    Address = gSettings->ReadStringValue(QStringLiteral("Address"), {});
    Port = gSettings->ReadStringValue(QStringLiteral("Port"), {});
    Username = gSettings->ReadStringValue(QStringLiteral("Username"), {});
    const QString clearPassword = gSettings->ReadStringValue(kPasswordKey, {});
    storedPassword_ = ReadSecret(kPasswordSecret, Bus);
    if (clearPassword.isEmpty()) {
        Password = storedPassword_.value_or(QString());
        return;
    }
    Password = clearPassword;
    dropClearPassword();
    storePassword(Bus);
}

void TProxyInfo::storePassword(const QDBusConnection& bus)
{
    // Unknown to a service that did not answer at the start, an empty password removes nothing.
    if (storedPassword_ == Password || (!storedPassword_ && Password.isEmpty()))
        return;
    if (WriteSecret(kPasswordSecret, QStringLiteral("Zorvane proxy password"), Password, bus))
        storedPassword_ = Password;
    else if (!Password.isEmpty())
        LogLine(
            QStringLiteral("No Secret Service stores the proxy password: it is kept for this session only"));
}

void TProxyInfo::SaveSettings(const QDBusConnection& Bus)
{
    gSettings->SetSection(kProxySection);
    gSettings->WriteBoolValue(QStringLiteral("Enabled"), Enabled);
    gSettings->WriteStringValue(QStringLiteral("Address"), Address);
    gSettings->WriteStringValue(QStringLiteral("Port"), Port);
    gSettings->WriteStringValue(QStringLiteral("Username"), Username);
    dropClearPassword();
    storePassword(Bus);
}
