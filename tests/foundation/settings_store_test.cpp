#include "foundation/settings_store.h"

#include <gtest/gtest.h>

using namespace registry;

TEST(TkxIniFile, OpensTheProductKeyOfEachRoot)
{
    struct Case {
        HKEY root;
        const char* keyPath;
        const char* opened;
    };
    const Case cases[] = {
        {HKEY_CURRENT_USER, "Kestrune\\Zorvane", "Software\\Kestrune\\Zorvane"},
        {HKEY_CURRENT_USER, "Software\\Kestrune\\Zorvane", "Software\\Software\\Kestrune\\Zorvane"},
        {HKEY_LOCAL_MACHINE, "Software\\Kestrune\\Zorvane", "Software\\Kestrune\\Zorvane"},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Other", "SOFTWARE\\Other"},
        {HKEY_LOCAL_MACHINE, "Kestrune\\Tray", "Software\\Kestrune\\Tray"},
        {HKEY_CLASSES_ROOT, "Kestrune\\Tray", "Software\\Kestrune\\Tray"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyPath);
        TkxIniFile settings(QString::fromLatin1(c.keyPath), c.root);
        EXPECT_EQ(settings.RootKey(), c.root);
        EXPECT_EQ(settings.CurrentPath(), QString::fromLatin1(c.opened));
        EXPECT_EQ(settings.Section(), QString());
        TRegistry check;
        check.SetRootKey(c.root);
        EXPECT_TRUE(check.KeyExists(QString::fromLatin1(c.opened)));
    }
}

TEST(TkxIniFile, TypedValuesInTheCurrentSection)
{
    TkxIniFile settings(gRegistryRoot);
    settings.SetSection(QStringLiteral("AudioManager"));
    ASSERT_TRUE(settings.WriteIntegerValue(QStringLiteral("Volume"), 80));
    ASSERT_TRUE(settings.WriteBoolValue(QStringLiteral("Gapless"), true));
    ASSERT_TRUE(settings.WriteStringValue(QStringLiteral("Device"), QStringLiteral("Ñame")));
    EXPECT_EQ(settings.ReadIntegerValue(QStringLiteral("Volume"), 0), 80);
    EXPECT_TRUE(settings.ReadBoolValue(QStringLiteral("Gapless"), false));
    EXPECT_EQ(settings.ReadStringValue(QStringLiteral("Device"), QString()), QStringLiteral("Ñame"));

    ASSERT_TRUE(settings.WriteSectionString(QStringLiteral("Charts"), QStringLiteral("File"), QStringLiteral("c")));
    EXPECT_EQ(settings.Section(), QStringLiteral("Charts"));
    ASSERT_TRUE(settings.WriteSectionInteger(QStringLiteral("Charts"), QStringLiteral("Max"), 3));
    ASSERT_TRUE(settings.WriteSectionBool(QStringLiteral("Charts"), QStringLiteral("On"), false));
    EXPECT_EQ(settings.ReadSectionInteger(QStringLiteral("AudioManager"), QStringLiteral("Volume"), 0), 80);
    EXPECT_EQ(settings.Section(), QStringLiteral("AudioManager"));

    // What another instance (the tray program's) sees of the same key.
    TkxIniFile other(QStringLiteral("Kestrune\\Zorvane"));
    other.SetSection(QStringLiteral("charts"));
    EXPECT_EQ(other.ReadStringValue(QStringLiteral("FILE"), QString()), QStringLiteral("c"));
    EXPECT_EQ(other.ReadIntegerValue(QStringLiteral("Max"), 0), 3);
    EXPECT_FALSE(other.ReadBoolValue(QStringLiteral("On"), true));
}

TEST(TkxIniFile, StoredTextsAndMissingValuesReadAsTheFormatSays)
{
    TkxIniFile settings(gRegistryRoot);
    settings.SetSection(QStringLiteral("Quirks"));
    const struct {
        const char* stored;
        bool asBool;
        int asInteger;
    } cases[] = {
        {"2", true, 2}, {"0", false, 0}, {"1", true, 1}, {"-1", true, -1}, {"yes", true, 77}, {"", true, 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(settings.WriteStringValue(QStringLiteral("v"), QString::fromLatin1(c.stored)));
        EXPECT_EQ(settings.ReadBoolValue(QStringLiteral("v"), true), c.asBool);
        EXPECT_EQ(settings.ReadIntegerValue(QStringLiteral("v"), 77), c.asInteger);
    }
    EXPECT_EQ(settings.ReadIntegerValue(QStringLiteral("missing"), 5), 5);
    EXPECT_FALSE(settings.ReadBoolValue(QStringLiteral("missing"), false));
    settings.SetSection(QStringLiteral("No Such Section"));
    EXPECT_EQ(settings.ReadStringValue(QStringLiteral("v"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST(SettingsStore, MachineAndUserValues)
{
    EXPECT_EQ(ReadMachineSetting(QStringLiteral("InstallDir"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_TRUE(WriteMachineSetting(QStringLiteral("InstallDir"), QStringLiteral("/opt/zorvane")));
    EXPECT_EQ(ReadMachineSetting(QStringLiteral("InstallDir"), QString()), QStringLiteral("/opt/zorvane"));
    EXPECT_TRUE(WriteMachineValue(QStringLiteral("Tray"), QStringLiteral("Run"), QStringLiteral("1")));
    EXPECT_EQ(ReadMachineValue(QStringLiteral("Tray"), QStringLiteral("Run"), QString()), QStringLiteral("1"));
    EXPECT_EQ(ReadUserSetting(QStringLiteral("InstallDir"), QStringLiteral("u")), QStringLiteral("u"));

    EXPECT_TRUE(WriteUserSetting(QStringLiteral("Language"), QStringLiteral("Deutsch")));
    EXPECT_TRUE(WriteUserValue(QStringLiteral("Sub"), QStringLiteral("Lang"), QStringLiteral("x")));
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("Software\\Kestrune\\Zorvane")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Language")), QStringLiteral("Deutsch"));
    EXPECT_EQ(ReadUserSetting(QStringLiteral("Language"), QString()), QStringLiteral("Deutsch"));
    EXPECT_EQ(ReadUserValue(QStringLiteral("Sub"), QStringLiteral("Lang"), QString()), QStringLiteral("x"));
}

TEST(SettingsStore, MachineValueReadsAnyTypeUpToItsFirstZero)
{
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(gRegistryKey, true));
    ASSERT_TRUE(reg.WriteInteger(QStringLiteral("Dword"), 0x00003231));  // bytes "12\0\0"
    ASSERT_TRUE(reg.WriteBinaryData(QStringLiteral("Bin"), "ab\0cd", 5));
    ASSERT_TRUE(reg.WriteString(QStringLiteral("Fits"), QString(1023, QLatin1Char('x'))));
    ASSERT_TRUE(reg.WriteString(QStringLiteral("TooLong"), QString(1024, QLatin1Char('x'))));
    EXPECT_EQ(ReadMachineSetting(QStringLiteral("Dword"), QString()), QStringLiteral("12"));
    EXPECT_EQ(ReadMachineSetting(QStringLiteral("Bin"), QString()), QStringLiteral("ab"));
    EXPECT_EQ(ReadMachineSetting(QStringLiteral("Fits"), QString()).size(), 1023);
    EXPECT_EQ(ReadMachineSetting(QStringLiteral("TooLong"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ReadMachineValue(QStringLiteral("NoKey"), QStringLiteral("Dword"), QStringLiteral("d")), QStringLiteral("d"));
}
