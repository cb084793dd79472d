/*
 * Saves files through SaveFileSafely and checks what is on disk afterwards: the content, the
 * backup, the other names in the folder, a symbolic link and the permissions. The fixture gives
 * each test a folder of its own below the temporary root, so the tests cannot see each other's
 * files. Most tests save twice, because the interesting rules apply only when a file already
 * exists.
 */
#include "foundation/files/safe_save.h"

#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

class SaveFileSafelyTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder is named after the running test; GoogleTest has a current test here because
        // SetUp runs as part of it.
        folder_ = zv::test::TempEnv::root() + QStringLiteral("/safe-save-")
            + QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
        QDir().mkpath(folder_);
        path_ = folder_ + QStringLiteral("/store.mpc");
    }
    QString folder_;
    QString path_;
};

TEST_F(SaveFileSafelyTest, WritesANewFile)
{
    ASSERT_TRUE(SaveFileSafely(path_, "content\r\n", 0));
    EXPECT_EQ(zv::test::readFile(path_), QByteArray("content\r\n"));
}

TEST_F(SaveFileSafelyTest, ReplacesTheOldContentWhole)
{
    // The first content is longer than the second, so writing over it without cutting the file
    // would leave a tail behind and fail the check.
    ASSERT_TRUE(SaveFileSafely(path_, "a much longer old content\r\n", 0));
    ASSERT_TRUE(SaveFileSafely(path_, "new\r\n", 0));
    EXPECT_EQ(zv::test::readFile(path_), QByteArray("new\r\n"));
}

TEST_F(SaveFileSafelyTest, TheDailyBackupKeepsTheOldContent)
{
    ASSERT_TRUE(SaveFileSafely(path_, "old\r\n", 0));
    ASSERT_TRUE(SaveFileSafely(path_, "new\r\n", 1440));
    EXPECT_EQ(zv::test::readFile(folder_ + QStringLiteral("/store.bk1")), QByteArray("old\r\n"));
}

TEST_F(SaveFileSafelyTest, LeavesNoTemporaryFileBehind)
{
    ASSERT_TRUE(SaveFileSafely(path_, "content\r\n", 0));
    EXPECT_EQ(QDir(folder_).entryList(QDir::Files), QStringList {QStringLiteral("store.mpc")});
}

TEST_F(SaveFileSafelyTest, AMissingFolderFails)
{
    EXPECT_FALSE(SaveFileSafely(folder_ + QStringLiteral("/missing/store.mpc"), "content\r\n", 0));
}

TEST_F(SaveFileSafelyTest, AStoreBehindALinkIsReplacedAndTheLinkKept)
{
    const QString real = folder_ + QStringLiteral("/real.mpc");
    ASSERT_TRUE(SaveFileSafely(real, "old\r\n", 0));
    // The link can take the name path_ because only the real file has been saved so far.
    ASSERT_TRUE(QFile::link(real, path_));
    ASSERT_TRUE(SaveFileSafely(path_, "new\r\n", 0));
    // Both checks are needed: a rename onto the link itself would leave a plain file here and the
    // old content in the real one.
    EXPECT_TRUE(QFileInfo(path_).isSymLink());
    EXPECT_EQ(zv::test::readFile(real), QByteArray("new\r\n"));
}

TEST_F(SaveFileSafelyTest, TheFileKeepsItsPermissions)
{
    ASSERT_TRUE(SaveFileSafely(path_, "old\r\n", 0));
    ASSERT_TRUE(QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(SaveFileSafely(path_, "new\r\n", 0));
    // Qt also reports the rights of the current user, who owns the file, so two flags set come
    // back as four.
    EXPECT_EQ(QFile::permissions(path_),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                  | QFileDevice::WriteUser);
}
