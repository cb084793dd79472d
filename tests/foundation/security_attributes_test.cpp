/*
 * Checks how accounts, access lists and access attributes behave on a system with POSIX users. The
 * attributes yield a null pointer, so the permissions of new files come from the system's
 * defaults, which the first test verifies with stat on a real folder and file. The second test
 * follows one account from its name to a TSid, into a list entry and on to the attributes built
 * from that list.
 */
#include "foundation/files/file_handles.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/security_attributes.h"
#include "tests/support/temp_env.h"

#include <QFile>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uses the effective user, the one new files belong to; the result is empty when the user database
// has no entry for it.
QString currentUser()
{
    const struct passwd* pw = ::getpwuid(::geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

TEST(SecurityAttributes, DefaultAttributesGiveNothingToEveryone)
{
    EXPECT_FALSE(gEveryoneSid.has_value());
    EXPECT_EQ(gDefaultAccessAttributes.GetAttributes(), nullptr);
    EXPECT_EQ(gDefaultAccessList.Count(), 0);

    // What the system creates is never writable by other users.
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/shared/data");
    ASSERT_TRUE(ForceDirectoriesW(folder));
    const THandle file = CreateFileForWriteW(folder + QStringLiteral("/Logfile.txt"));
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FileCloseW(file);
    for (const QString& p : {folder, folder + QStringLiteral("/Logfile.txt")}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(p).constData(), &st), 0);
        // Only the write bit for others is tested, so the result does not depend on the rest of
        // the umask.
        EXPECT_EQ(st.st_mode & S_IWOTH, 0u) << p.toStdString();
        EXPECT_EQ(st.st_uid, ::geteuid());
    }
}

TEST(SecurityAttributes, AccountsAndAccessLists)
{
    const QString user = currentUser();
    ASSERT_FALSE(user.isEmpty());
    const std::optional<TSid> sid = GetAccountSid(user);
    ASSERT_TRUE(sid.has_value());
    EXPECT_EQ(sid->Uid, ::geteuid());
    EXPECT_FALSE(GetAccountSid(QStringLiteral("no-such-account-zv")).has_value());
    EXPECT_FALSE(GetAccountSid(QString()).has_value());  // everyone: not made here

    TAccessControlList list;
    // An empty list already needs 8 bytes.
    EXPECT_EQ(list.RequiredSize(), 8);
    EXPECT_FALSE(list.AddAllowed(QStringLiteral("no-such-account-zv"), 0x101F0000));
    EXPECT_FALSE(list.AddAllowed(QString(), 0x101F0000));
    EXPECT_TRUE(list.AddAllowed(user, 0x101F0000));
    // The two refused names added nothing: the size grew by one entry only, that is by 8 bytes and
    // one TSid.
    EXPECT_EQ(list.RequiredSize(), 8 + int(sizeof(TSid)) + 8);
    const std::vector<TAccessEntry> acl = list.BuildAcl();
    ASSERT_EQ(acl.size(), 1u);
    EXPECT_FALSE(acl[0].Deny);
    EXPECT_EQ(acl[0].Mask, 0x101F0000u);
    EXPECT_EQ(acl[0].Sid, *sid);

    TAccessAttributes attributes(list);
    EXPECT_TRUE(attributes.Valid());
    EXPECT_EQ(attributes.GetAttributes(), nullptr);  // default permissions still apply
    // An unknown owner is refused, and a known one can still be set after that.
    EXPECT_FALSE(attributes.SetOwner(QStringLiteral("no-such-account-zv")));
    EXPECT_TRUE(attributes.SetOwner(user));
}

}  // namespace
