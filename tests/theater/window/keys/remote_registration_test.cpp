// The remote-control registration on the registry store of this test's fresh folders.

#include "theater/window/keys/remote_registration.h"

#include "platform/registry/registry.h"

#include <gtest/gtest.h>

namespace {

const QString kSoftware = QStringLiteral("\\Software\\ATI Technologies\\MultiMedia\\Remote Control");
const QString kPlugin = kSoftware + QStringLiteral("\\Plug-Ins\\Zorvane");

TEST(RemoteRegistration, WithoutTheSoftwaresKeyNothingIsWritten)
{
    // Both calls answer false while the key is absent, so a caller can tell from the result that
    // no plug-in was registered.
    EXPECT_FALSE(RemoteSoftwareInstalled());
    EXPECT_FALSE(RegisterRemotePlugin(true, QStringLiteral("/opt/zorvane")));
    registry::TRegistry reg;
    EXPECT_FALSE(reg.KeyExists(kSoftware)) << "the software's key is never made";
    EXPECT_FALSE(reg.KeyExists(kPlugin));
}

TEST(RemoteRegistration, WithTheSoftwaresKeyThePlugInIsRegisteredAndRemoved)
{
    registry::TRegistry reg;
    ASSERT_TRUE(reg.CreateKey(kSoftware));
    ASSERT_TRUE(RegisterRemotePlugin(true, QStringLiteral("/opt/zorvane")));
    ASSERT_TRUE(reg.OpenKeyReadOnly(kPlugin));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Filename")), QStringLiteral("/opt/zorvane/libZorvaneATIRM.so"));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Enabled")), 1);

    ASSERT_TRUE(RegisterRemotePlugin(false, QStringLiteral("/opt/zorvane")));
    // reg still has kPlugin open from the reads above; the leading backslash makes both paths
    // count from the root key, not from the open one.
    EXPECT_FALSE(reg.KeyExists(kPlugin));
    EXPECT_TRUE(reg.KeyExists(kSoftware)) << "only the plug-in's key goes";
}

TEST(RemoteRegistration, TheSoftwareCountsAsInstalledWhenItsMachineKeyExists)
{
    registry::TRegistry machine;
    // The tests above leave the root key at its default. Here the key is made under the machine
    // root only, so that place alone must be enough.
    machine.SetRootKey(registry::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(machine.CreateKey(kSoftware));
    EXPECT_TRUE(RemoteSoftwareInstalled());
    // Deleting the key turns the answer back to false, so the check must read the registry anew at
    // each call.
    ASSERT_TRUE(machine.DeleteKey(kSoftware));
    EXPECT_FALSE(RemoteSoftwareInstalled());
}

}  // namespace
