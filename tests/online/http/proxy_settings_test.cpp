/*
 * Saves and loads TProxyInfo and follows its password between the settings store and the Secret
 * Service. The fixture starts a private bus, connects a client to it, opens gSettings and resets
 * the proxy settings. A test then decides whether a service runs on that bus, and passes the
 * client to SaveSettings and LoadSettings. Separate TProxyInfo objects stand for separate program
 * runs, so what one loads must have come from a store.
 */
#include "online/http/proxy_info.h"

#include "foundation/system/settings_store.h"
#include "tests/support/ci_gate.h"
#include "tests/support/fake_secret_service.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_bus.h"

#include <QDBusConnection>

#include <gtest/gtest.h>

// The proxy settings: the password in the desktop's Secret Service (a fake one on a private
// session bus), never in the settings store.

namespace {

const QString kSecret = QStringLiteral("pr0xy-secret");
// Default for reads of the clear password, which tells a missing entry from one that is present
// but empty.
const QString kAbsent = QStringLiteral("<absent>");

class ProxySettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ZV_REQUIRE_TOOL(bus.Start(QProcessEnvironment::systemEnvironment()), bus.Why().toStdString());
        client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("proxy-client"));
        // Must exist before SaveSettings and the clear-password helpers, which work on this global
        // store.
        gSettings = std::make_unique<TkxIniFile>(gRegistryRoot);
        // Fresh proxy settings: an earlier test's are written over, with no password.
        TProxyInfo().SaveSettings(QDBusConnection(QString()));
    }
    void TearDown() override
    {
        gSettings.reset();
        // The name is released because the next test connects under it again, to a bus of its own.
        // Qt would otherwise hand back the connection registered here.
        QDBusConnection::disconnectFromBus(QStringLiteral("proxy-client"));
    }

    // The password as the settings store holds it in the clear.
    QString clearPassword()
    {
        gSettings->SetSection(QStringLiteral("Proxy"));
        return gSettings->ReadStringValue(QStringLiteral("Password"), kAbsent);
    }
    void writeClearPassword(const QString& password)
    {
        gSettings->WriteSectionString(QStringLiteral("Proxy"), QStringLiteral("Password"), password);
    }
    QStringList storedSecrets() const
    {
        QStringList secrets;
        for (const auto& item : service.Items())
            secrets.append(item.secret);
        return secrets;
    }

    // Members are destroyed in reverse order, so the service and the client go before the bus they
    // use.
    TTestSessionBus bus;
    QDBusConnection client {QString()};
    zv::test::FakeSecretService service;
};

TEST_F(ProxySettingsTest, ThePasswordGoesToTheSecretServiceAndComesBack)
{
    ASSERT_TRUE(service.Start(bus.Address()));
    TProxyInfo saved;
    saved.Enabled = true;
    saved.Username = QStringLiteral("proxyuser");
    saved.Password = kSecret;
    saved.SaveSettings(client);
    EXPECT_EQ(clearPassword(), kAbsent);
    // Stops the test unless there is exactly one item, as the next check indexes it.
    ASSERT_EQ(storedSecrets(), QStringList {kSecret});
    EXPECT_EQ(service.Items()[0].attributes.value(QStringLiteral("setting")),
              QStringLiteral("Proxy\\Password"));

    TProxyInfo loaded;
    loaded.LoadSettings(client);
    EXPECT_EQ(loaded.Password, kSecret);
    EXPECT_EQ(loaded.Username, QStringLiteral("proxyuser"));

    // A cleared password is removed from the service.
    loaded.Password.clear();
    loaded.SaveSettings(client);
    EXPECT_TRUE(service.Items().isEmpty());
}

// LoadSettings does the move by itself: after it the clear entry is gone and the service holds one
// item, with no SaveSettings call.
TEST_F(ProxySettingsTest, AClearPasswordIsMovedIntoTheSecretService)
{
    ASSERT_TRUE(service.Start(bus.Address()));
    writeClearPassword(kSecret);
    TProxyInfo proxy;
    proxy.LoadSettings(client);
    EXPECT_EQ(proxy.Password, kSecret);
    EXPECT_EQ(clearPassword(), kAbsent);
    EXPECT_EQ(storedSecrets(), QStringList {kSecret});

    // The next start finds it there.
    TProxyInfo next;
    next.LoadSettings(client);
    EXPECT_EQ(next.Password, kSecret);
}

// No service is started here. Loading still returns the clear password but deletes the stored
// copy, and saving does not write it back, so the second object finds nothing.
TEST_F(ProxySettingsTest, WithoutASecretServiceThePasswordLastsOnlyTheSession)
{
    // Set up before the load so that the message is caught, and so that the last check can show
    // the password is not in the log.
    zv::test::LogCapture log;
    writeClearPassword(kSecret);
    TProxyInfo proxy;
    proxy.LoadSettings(client);
    EXPECT_EQ(proxy.Password, kSecret) << "the password still works for this session";
    EXPECT_EQ(clearPassword(), kAbsent);
    proxy.SaveSettings(client);
    EXPECT_EQ(clearPassword(), kAbsent);

    TProxyInfo next;
    next.LoadSettings(client);
    EXPECT_EQ(next.Password, QString()) << "the user enters it again";
    const QStringList lines = log.takeLines();
    EXPECT_TRUE(lines.contains(
        QStringLiteral("No Secret Service stores the proxy password: it is kept for this session only")));
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(kSecret));
}

// An empty password normally makes SaveSettings remove the stored item, as the first test shows.
// Here it is empty because the keyring was locked during the load, so the save has to tell "not
// read" from "cleared".
TEST_F(ProxySettingsTest, AKeyringLockedAtTheStartKeepsItsPassword)
{
    ASSERT_TRUE(service.Start(bus.Address()));
    TProxyInfo first;
    first.Password = kSecret;
    first.SaveSettings(client);
    service.SetLocked(true);
    TProxyInfo proxy;
    proxy.LoadSettings(client);
    EXPECT_EQ(proxy.Password, QString());
    // Unlocked by the time the program closes: the password it never read is not removed.
    service.SetLocked(false);
    proxy.SaveSettings(client);
    EXPECT_EQ(storedSecrets(), QStringList {kSecret});
}

}  // namespace
