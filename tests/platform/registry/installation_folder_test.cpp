#include "platform/registry/installation_folder.h"
#include "platform/registry/registry_store.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

using namespace registry;

namespace installation_folder_test {

TEST(InstallationFolder, AnInstalledProgramKeepsTheInstallationsValuesBesideItsPrograms)
{
    const struct {
        const char* programFolder;
        const char* storeFolder;
    } cases[] = {
        {"/usr/lib/zorvane", "/usr/share/zorvane"},
        {"/opt/zv/lib/zorvane/", "/opt/zv/share/zorvane"},
        {"/home/ann/zorvane-build/install/lib/../lib/zorvane",
         "/home/ann/zorvane-build/install/share/zorvane"},
        {"/lib/zorvane", "/share/zorvane"},
        // Not the install layout: a build tree, a copied program, a look-alike.
        {"/work/zorvane/build/test/programs/zorvane", ""},
        {"/tmp/Program Files", ""},
        {"/usr/lib64/zorvane", ""},
        {"/usr/lib/zorvane-old", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.programFolder);
        EXPECT_EQ(InstallationStoreFolder(QString::fromUtf8(c.programFolder)),
                  QString::fromUtf8(c.storeFolder));
    }
}

// The test program runs from the build tree: its installation values stay in the user's data
// location, as a development run's do.
TEST(InstallationFolder, AProgramOfTheBuildTreeKeepsThemInTheUsersDataLocation)
{
    EXPECT_EQ(RunningProgramFolder(), QDir(QCoreApplication::applicationDirPath()).canonicalPath());
    EXPECT_EQ(InstallationStoreFolder(RunningProgramFolder()), QString());
    EXPECT_TRUE(RegistryStore::DatabasePath(HKEY_LOCAL_MACHINE)
                    .startsWith(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Kestrune/")));
}

}  // namespace installation_folder_test
