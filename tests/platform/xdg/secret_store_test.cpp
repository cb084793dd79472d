/*
 * Checks storing, replacing, reading and removing a password, and what comes back when the service
 * cannot be used. The fixture starts the bus and opens the client connection; the tests start the
 * fake service on that bus and pass the connection to ReadSecret and WriteSecret. The two outcomes
 * of a read without a password must stay apart: an empty string when the service has none, nullopt
 * when it could not be asked.
 */
#include "platform/xdg/secret_store.h"
#include "tests/support/ci_gate.h"
#include "tests/support/fake_secret_service.h"
#include "tests/support/test_bus.h"

#include <QDBusConnection>

#include <gtest/gtest.h>

// Passwords through the desktop's Secret Service, a fake one on a private session bus.

namespace {

const QString kSetting = QStringLiteral("Proxy\\Password");

class SecretStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        ZV_REQUIRE_TOOL(bus.Start(QProcessEnvironment::systemEnvironment()), bus.Why().toStdString());
        client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("secret-client"));
    }
    void TearDown() override { QDBusConnection::disconnectFromBus(QStringLiteral("secret-client")); }

    TTestSessionBus bus;
    // QDBusConnection has no default constructor, so the member gets a placeholder that SetUp
    // replaces once the bus has an address.
    QDBusConnection client {QString()};
};

TEST_F(SecretStoreTest, ASecretIsStoredReplacedAndRemovedUnderItsSetting)
{
    zv::test::FakeSecretService service;
    ASSERT_TRUE(service.Start(bus.Address()));
    EXPECT_EQ(ReadSecret(kSetting, client), QString());

    ASSERT_TRUE(WriteSecret(kSetting, QStringLiteral("Zorvane proxy"), QStringLiteral("pä:ss wörd"), client));
    // A second setting is stored so that the replacing and removing below can be seen to leave it
    // alone.
    ASSERT_TRUE(
        WriteSecret(QStringLiteral("Other\\Password"), QStringLiteral("other"), QStringLiteral("x"), client));
    // The letter outside ASCII, the colon and the space must all come back unchanged.
    EXPECT_EQ(ReadSecret(kSetting, client), QStringLiteral("pä:ss wörd"));
    auto items = service.Items();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].label, QStringLiteral("Zorvane proxy"));
    // These attributes are compared whole, so an extra one would fail the test as well as a
    // missing one.
    const QMap<QString, QString> attributes {{QStringLiteral("application"), QStringLiteral("Zorvane")},
                                             {QStringLiteral("setting"), kSetting}};
    EXPECT_EQ(items[0].attributes, attributes);

    // A new password takes the place of the old one; an empty one removes it, and only it.
    ASSERT_TRUE(WriteSecret(kSetting, QStringLiteral("Zorvane proxy"), QStringLiteral("new"), client));
    // Still two items: the write replaced the first rather than adding a third.
    EXPECT_EQ(service.Items().size(), 2);
    EXPECT_EQ(ReadSecret(kSetting, client), QStringLiteral("new"));
    ASSERT_TRUE(WriteSecret(kSetting, QStringLiteral("Zorvane proxy"), QString(), client));
    items = service.Items();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].secret, QStringLiteral("x"));
    EXPECT_EQ(ReadSecret(kSetting, client), QString());
}

TEST_F(SecretStoreTest, WithoutAnOpenServiceNothingIsReadOrStored)
{
    // `serve` starts the fake with "old" stored, `locked` then locks it, and `connected` chooses
    // between the fixture's client and an unconnected one.
    struct Case {
        const char* name;
        bool serve;
        bool locked;
        bool connected;
    };
    for (const Case& c :
         {Case {"no service on the bus", false, false, true}, Case {"a locked keyring", true, true, true},
          Case {"no session bus", true, false, false}}) {
        SCOPED_TRACE(c.name);
        zv::test::FakeSecretService service;
        if (c.serve) {
            ASSERT_TRUE(service.Start(bus.Address()));
            // This has to come before the locking, since writes to a locked service are expected
            // to fail.
            ASSERT_TRUE(
                WriteSecret(kSetting, QStringLiteral("Zorvane proxy"), QStringLiteral("old"), client));
            service.SetLocked(c.locked);
        }
        // In the last case the service runs unlocked, so the failure comes from the connection
        // alone.
        const QDBusConnection used = c.connected ? client : QDBusConnection(QString());
        EXPECT_EQ(ReadSecret(kSetting, used), std::nullopt);
        EXPECT_FALSE(WriteSecret(kSetting, QStringLiteral("Zorvane proxy"), QStringLiteral("new"), used));
        // Removing must report failure too, not pass as done because nothing could be read.
        EXPECT_FALSE(WriteSecret(kSetting, QStringLiteral("Zorvane proxy"), QString(), used));
        if (c.serve) {
            ASSERT_EQ(service.Items().size(), 1);
            // Neither the refused replacement nor the refused removal may have touched the stored
            // password.
            EXPECT_EQ(service.Items()[0].secret, QStringLiteral("old"));
        }
    }
}

}  // namespace
