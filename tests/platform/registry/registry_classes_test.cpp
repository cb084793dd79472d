/*
 * Drives TRegistry and TRegIniFile and checks what one object stores through a second one, so that
 * results come from the store and not from the writer's own state. A TRegistry carries a root and
 * a current key, and paths are resolved against these; TRegIniFile adds section and name lookups
 * that store text and fall back to a default. The first test lists Software and expects Kestrune
 * alone, so it must start from a store where no other test has left keys.
 */
#include "platform/registry/reg_ini_file.h"

#include <gtest/gtest.h>

using namespace registry;

TEST(TRegistry, OpensKeysRelativeToTheCurrentKeyOrFromTheRoot)
{
    TRegistry reg;
    EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
    // With false as the second argument a missing key is not made, and the failed open leaves the
    // object without a current key.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("Software\\Nowhere"), false));
    EXPECT_FALSE(reg.HasCurrentKey());
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Kestrune"), true));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\Kestrune"));
    // No leading backslash, so the path is added to the current key: Software\Kestrune becomes
    // Software\Kestrune\Zorvane.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Zorvane"), true));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\Kestrune\\Zorvane"));
    ASSERT_TRUE(reg.WriteString(QStringLiteral("v"), QStringLiteral("here")));
    // The leading backslash starts from the root again; without it the search would go below
    // Zorvane, where there is no Software.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software"), false));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software"));
    EXPECT_EQ(reg.GetKeyNames(), QStringList {QStringLiteral("Kestrune")});
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("kestrune\\zorvane")));

    // A second object has a current key of its own. Opened read-only, it reads what the first
    // wrote, but its writes and deletions answer false and change nothing.
    TRegistry other;
    ASSERT_TRUE(other.OpenKeyReadOnly(QStringLiteral("SOFTWARE\\KESTRUNE\\ZORVANE")));
    EXPECT_EQ(other.ReadString(QStringLiteral("V")), QStringLiteral("here"));
    EXPECT_FALSE(other.WriteString(QStringLiteral("v"), QStringLiteral("changed")));
    EXPECT_FALSE(other.DeleteValue(QStringLiteral("v")));
    EXPECT_EQ(other.ReadString(QStringLiteral("v")), QStringLiteral("here"));

    // A new root drops the current key, and the keys made under HKEY_CURRENT_USER do not exist
    // there.
    other.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(other.HasCurrentKey());
    EXPECT_FALSE(other.KeyExists(QStringLiteral("Software\\Kestrune")));
}

TEST(TRegistry, TypedReadsRaiseTheReadErrorForAnotherType)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Types"), true));
    // Negative on purpose: the sign must survive the way through the stored number.
    ASSERT_TRUE(reg.WriteInteger(QStringLiteral("number"), -5));
    ASSERT_TRUE(reg.WriteString(QStringLiteral("text"), QStringLiteral("5")));
    ASSERT_TRUE(reg.WriteExpandString(QStringLiteral("expand"), QStringLiteral("$HOME")));
    const char bytes[] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(reg.WriteBinaryData(QStringLiteral("bin"), bytes, 6));

    EXPECT_EQ(reg.ReadInteger(QStringLiteral("number")), -5);
    // A number other than zero reads as true, here -5.
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("number")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("expand")), QStringLiteral("$HOME"));
    EXPECT_EQ(reg.GetDataType(QStringLiteral("expand")), rdExpandString);
    EXPECT_EQ(reg.GetDataType(QStringLiteral("bin")), rdBinary);
    EXPECT_EQ(reg.GetDataSize(QStringLiteral("bin")), 6);
    // -1 tells a missing value from one that is present with no data.
    EXPECT_EQ(reg.GetDataSize(QStringLiteral("missing")), -1);
    // Types are not converted, not even the text "5" to a number.
    EXPECT_THROW(reg.ReadString(QStringLiteral("number")), ERegistryException);
    EXPECT_THROW(reg.ReadInteger(QStringLiteral("text")), ERegistryException);

    // Missing values read as nothing.
    EXPECT_EQ(reg.ReadString(QStringLiteral("missing")), QString());
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("missing")), 0);
    char buffer[8] = {};
    EXPECT_EQ(reg.ReadBinaryData(QStringLiteral("missing"), buffer, 8), 0);

    EXPECT_EQ(reg.ReadBinaryData(QStringLiteral("bin"), buffer, 6), 6);
    EXPECT_EQ(buffer[5], 6);
    // Six stored bytes do not fit into five: the read throws and does not hand out a cut value.
    EXPECT_THROW(reg.ReadBinaryData(QStringLiteral("bin"), buffer, 5), ERegistryException);
    // The text would fit into eight bytes, so it is the type alone that raises the error.
    EXPECT_THROW(reg.ReadBinaryData(QStringLiteral("text"), buffer, 8), ERegistryException);
}

TEST(TRegistry, DeletesKeysWithEverythingBelow)
{
    TRegistry reg;
    // Makes the missing parents too, but does not move the current key: the next line still finds
    // Gone from the root.
    ASSERT_TRUE(reg.CreateKey(QStringLiteral("Gone\\Child\\Grandchild")));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Gone"), false));
    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("Child")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Child")));
    // The object's current key is Gone itself, so its own name needs the backslash to be found
    // from the root.
    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("\\Gone")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Gone")));
}

// An object whose current key was deleted by another one (or another process) writes and
// reads nothing there any more, also after new keys were made in the meantime: its writes
// never land in a key it did not open.
TEST(TRegistry, AKeyDeletedUnderAnOpenObjectStaysGone)
{
    TRegistry holder;
    ASSERT_TRUE(holder.OpenKey(QStringLiteral("Software\\Kestrune\\Old\\Deep"), true));
    TRegistry other;
    ASSERT_TRUE(other.DeleteKey(QStringLiteral("Software\\Kestrune\\Old")));
    // The deletion removed two keys, Old and Deep, and two are made here one after the other. If
    // the store gave a deleted key's id to a new key, holder would write into one of them.
    for (const char* fresh : {"Software\\Kestrune\\New", "Software\\Kestrune\\New\\Deeper"}) {
        SCOPED_TRACE(fresh);
        // In the second round the current key of other is already New, so the path must start from
        // the root.
        ASSERT_TRUE(other.OpenKey(QLatin1Char('\\') + QString::fromLatin1(fresh), true));
        EXPECT_FALSE(holder.WriteString(QStringLiteral("stray"), QStringLiteral("x")));
        EXPECT_FALSE(holder.ValueExists(QStringLiteral("stray")));
        EXPECT_FALSE(other.ValueExists(QStringLiteral("stray")));
        EXPECT_EQ(other.GetValueNames(), QStringList());
    }
}

TEST(TRegIniFile, StoresEveryValueAsText)
{
    TRegIniFile ini(QStringLiteral("Software\\Ini"));
    ASSERT_TRUE(ini.WriteInteger(QStringLiteral("Section"), QStringLiteral("Count"), -42));
    ASSERT_TRUE(ini.WriteBool(QStringLiteral("Section"), QStringLiteral("On"), true));
    // An empty section name means the key the object was opened on, which the raw read of
    // Software\Ini confirms below.
    ASSERT_TRUE(ini.WriteBool(QString(), QStringLiteral("Off"), false));

    TRegistry raw;
    ASSERT_TRUE(raw.OpenKey(QStringLiteral("Software\\Ini\\Section"), false));
    EXPECT_EQ(raw.ReadValue(QStringLiteral("Count"))->type, REG_SZ);
    EXPECT_EQ(raw.ReadString(QStringLiteral("Count")), QStringLiteral("-42"));
    EXPECT_EQ(raw.ReadString(QStringLiteral("On")), QStringLiteral("1"));
    ASSERT_TRUE(raw.OpenKey(QStringLiteral("\\Software\\Ini"), false));
    EXPECT_EQ(raw.ReadString(QStringLiteral("Off")), QStringLiteral("0"));

    // The defaults here and below differ from the stored values, so a lookup that fell back to its
    // default would be noticed.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("section"), QStringLiteral("count"), 7), -42);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Section"), QStringLiteral("On"), false));
    EXPECT_FALSE(ini.ReadBool(QString(), QStringLiteral("Off"), true));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Nowhere"), QStringLiteral("x"), QStringLiteral("dflt")),
              QStringLiteral("dflt"));
}

TEST(TRegIniFile, IntegerReadsOfStoredTexts)
{
    TRegIniFile ini(QStringLiteral("Software\\Numbers"));
    struct Case {
        const char* stored;
        int expected;
    };
    // 99 is the default passed to the read, so it marks a text that is no integer. Spaces are
    // accepted in front but not behind. Hexadecimal digits may fill all 32 bits, so $FFFFFFFF
    // gives -1, while the decimal 2147483648, one above the largest int, gives the default.
    const Case cases[] = {
        {"12", 12},
        {"-7", -7},
        {"+3", 3},
        {"  9", 9},
        {"$1F", 31},
        {"0x10", 16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", int(0x80000000u)},
        {"2147483648", 99},
        {"9 ", 99},
        {"abc", 99},
        {"12a", 99},
        {"", 99},
        {"-", 99},
        {"$", 99},
        {"1.5", 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(ini.WriteString(QString(), QStringLiteral("n"), QString::fromLatin1(c.stored)));
        EXPECT_EQ(ini.ReadInteger(QString(), QStringLiteral("n"), 99), c.expected);
    }
}

TEST(TRegIniFile, ValuesOfAnotherTypeReadAsTheDefault)
{
    TRegIniFile ini(QStringLiteral("Software\\Mixed"));
    ASSERT_TRUE(ini.WriteInteger(QStringLiteral("dword"), 5));  // TRegistry's REG_DWORD
    // The stored 5 is not converted: a value that is not text counts as absent for TRegIniFile,
    // where TRegistry would throw.
    EXPECT_EQ(ini.ReadInteger(QString(), QStringLiteral("dword"), 11), 11);
    EXPECT_EQ(ini.ReadString(QString(), QStringLiteral("dword"), QStringLiteral("d")), QStringLiteral("d"));
}
