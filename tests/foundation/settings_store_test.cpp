/*
 * Checks the settings layer above the registry: which key is opened for each root, how sections
 * and typed values work, and how lists, rectangles, checked lists and window placements are
 * written as text or binary records. Most tests write through TkxIniFile and read back, or store a
 * raw text first to see how the reader treats it. A plain TRegistry serves as a second view of the
 * same store. The current section is state shared by the calls, and several of them change it. The
 * free functions for machine values, user values and the open-with list are tested without a
 * TkxIniFile.
 */
#include "foundation/system/settings_store.h"

#include "foundation/text/string_list.h"

#include <gtest/gtest.h>

#include <array>

using namespace registry;

TEST(TkxIniFile, OpensTheProductKeyOfEachRoot)
{
    struct Case {
        HKEY root;
        const char* keyPath;
        const char* opened;
    };
    // Below the user root "Software\" is put in front even of a path that already has it. Below
    // the other roots it is added only when the path does not begin with it, and upper or lower
    // case does not matter for that test.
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
        // Nothing was written, so constructing the object must have created the key.
        EXPECT_TRUE(check.KeyExists(QString::fromLatin1(c.opened)));
    }
}

TEST(TkxIniFile, SwitchingTheRootOpensTheSameKeyBelowTheNewRoot)
{
    struct Case {
        const char* keyPath;
        const char* opened;
    };
    const Case cases[] = {
        {"Kestrune\\Updates", "Software\\Kestrune\\Updates"},
        {"software\\Kestrune\\Tray", "software\\Kestrune\\Tray"},
        // Only a path that begins with it is taken as below "Software".
        {"Kestrune\\Software\\Tray", "Software\\Kestrune\\Software\\Tray"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyPath);
        TkxIniFile settings(QString::fromLatin1(c.keyPath));
        // This selects the section "Updates" and writes below the first root, so that the switch
        // has both a section and a value to deal with.
        ASSERT_TRUE(settings.WriteSectionString(QStringLiteral("Updates"), QStringLiteral("Where"),
                                                QStringLiteral("user")));
        settings.SwitchRootKey(HKEY_LOCAL_MACHINE);
        EXPECT_EQ(settings.RootKey(), HKEY_LOCAL_MACHINE);
        // CurrentPath names the product key without the section, also after the switch.
        EXPECT_EQ(settings.CurrentPath(), QString::fromLatin1(c.opened));
        // The value written below the old root must not show through: after the switch, reads go
        // to the new root only.
        EXPECT_EQ(settings.ReadStringValue(QStringLiteral("Where"), QStringLiteral("none")),
                  QStringLiteral("none"));
        ASSERT_TRUE(settings.WriteStringValue(QStringLiteral("Where"), QStringLiteral("machine")));
        // The same root again changes nothing.
        settings.SwitchRootKey(HKEY_LOCAL_MACHINE);
        EXPECT_EQ(settings.ReadStringValue(QStringLiteral("Where"), QString()), QStringLiteral("machine"));
        TRegistry check;
        check.SetRootKey(HKEY_LOCAL_MACHINE);
        // The section was carried over too: its key now exists below the new root.
        EXPECT_TRUE(check.KeyExists(QString::fromLatin1(c.opened) + QStringLiteral("\\Updates")));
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

    ASSERT_TRUE(
        settings.WriteSectionString(QStringLiteral("Charts"), QStringLiteral("File"), QStringLiteral("c")));
    // The calls that name a section select it and leave it selected, so a later call without a
    // section works in "Charts" now.
    EXPECT_EQ(settings.Section(), QStringLiteral("Charts"));
    ASSERT_TRUE(settings.WriteSectionInteger(QStringLiteral("Charts"), QStringLiteral("Max"), 3));
    ASSERT_TRUE(settings.WriteSectionBool(QStringLiteral("Charts"), QStringLiteral("On"), false));
    EXPECT_EQ(settings.ReadSectionInteger(QStringLiteral("AudioManager"), QStringLiteral("Volume"), 0), 80);
    // Reading with a section name moves the current section as well, not only writing.
    EXPECT_EQ(settings.Section(), QStringLiteral("AudioManager"));

    // What another instance (the tray program's) sees of the same key.
    TkxIniFile other(QStringLiteral("Kestrune\\Zorvane"));
    // The section and value names differ in case from those written; the lookup ignores case.
    other.SetSection(QStringLiteral("charts"));
    EXPECT_EQ(other.ReadStringValue(QStringLiteral("FILE"), QString()), QStringLiteral("c"));
    EXPECT_EQ(other.ReadIntegerValue(QStringLiteral("Max"), 0), 3);
    // The default is the opposite of the stored value, so a failed read could not pass unnoticed.
    EXPECT_FALSE(other.ReadBoolValue(QStringLiteral("On"), true));
}

TEST(TkxIniFile, StoredTextsAndMissingValuesReadAsTheFormatSays)
{
    TkxIniFile settings(gRegistryRoot);
    settings.SetSection(QStringLiteral("Quirks"));
    // A number other than 0 reads as true, negative ones included. A text that is no number, such
    // as "yes", gives the caller's default: true for the bool and 77 for the integer.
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
        // With true as the default, the row "0" is the one that proves the stored value is used.
        EXPECT_EQ(settings.ReadBoolValue(QStringLiteral("v"), true), c.asBool);
        EXPECT_EQ(settings.ReadIntegerValue(QStringLiteral("v"), 77), c.asInteger);
    }
    EXPECT_EQ(settings.ReadIntegerValue(QStringLiteral("missing"), 5), 5);
    EXPECT_FALSE(settings.ReadBoolValue(QStringLiteral("missing"), false));
    // Selecting a section that was never written is allowed; reads in it return the default.
    settings.SetSection(QStringLiteral("No Such Section"));
    EXPECT_EQ(settings.ReadStringValue(QStringLiteral("v"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST(SettingsStore, MachineAndUserValues)
{
    // This has to come before the first write, since it expects the value to be missing.
    EXPECT_EQ(ReadMachineSetting(QStringLiteral("InstallDir"), QStringLiteral("none")),
              QStringLiteral("none"));
    EXPECT_TRUE(WriteMachineSetting(QStringLiteral("InstallDir"), QStringLiteral("/opt/zorvane")));
    EXPECT_EQ(ReadMachineSetting(QStringLiteral("InstallDir"), QString()), QStringLiteral("/opt/zorvane"));
    // The first argument names a key below the product key, which the write creates when needed.
    EXPECT_TRUE(WriteMachineValue(QStringLiteral("Tray"), QStringLiteral("Run"), QStringLiteral("1")));
    EXPECT_EQ(ReadMachineValue(QStringLiteral("Tray"), QStringLiteral("Run"), QString()),
              QStringLiteral("1"));
    // The same name exists for the machine only; the user's read does not fall back to it.
    EXPECT_EQ(ReadUserSetting(QStringLiteral("InstallDir"), QStringLiteral("u")), QStringLiteral("u"));

    EXPECT_TRUE(WriteUserSetting(QStringLiteral("Language"), QStringLiteral("Deutsch")));
    EXPECT_TRUE(WriteUserValue(QStringLiteral("Sub"), QStringLiteral("Lang"), QStringLiteral("x")));
    TRegistry reg;
    // The plain registry view shows where user settings are kept: directly in the product key
    // below "Software".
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
    // The number is stored with its lowest byte first: 0x31, 0x32, 0, 0. Read as text up to the
    // first zero, that is "12".
    ASSERT_TRUE(reg.WriteInteger(QStringLiteral("Dword"), 0x00003231));  // bytes "12\0\0"
    // The length is passed separately because the data holds a zero in the middle; the reader
    // stops there and returns "ab".
    ASSERT_TRUE(reg.WriteBinaryData(QStringLiteral("Bin"), "ab\0cd", 5));
    // With its terminating zero this text takes 1024 bytes, the most that can be read. One
    // character more gives the default instead of a shortened text.
    ASSERT_TRUE(reg.WriteString(QStringLiteral("Fits"), QString(1023, QLatin1Char('x'))));
    ASSERT_TRUE(reg.WriteString(QStringLiteral("TooLong"), QString(1024, QLatin1Char('x'))));
    EXPECT_EQ(ReadMachineSetting(QStringLiteral("Dword"), QString()), QStringLiteral("12"));
    EXPECT_EQ(ReadMachineSetting(QStringLiteral("Bin"), QString()), QStringLiteral("ab"));
    EXPECT_EQ(ReadMachineSetting(QStringLiteral("Fits"), QString()).size(), 1023);
    EXPECT_EQ(ReadMachineSetting(QStringLiteral("TooLong"), QStringLiteral("d")), QStringLiteral("d"));
    // A missing key is treated like a missing value.
    EXPECT_EQ(ReadMachineValue(QStringLiteral("NoKey"), QStringLiteral("Dword"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST(TkxIniFile, IntegerListsTakeOnlyNumbersFollowedByABlank)
{
    TkxIniFile settings(gRegistryRoot);
    settings.SetSection(QStringLiteral("Lists"));
    // The field maxIndex is the last index to fill, not a count: "5 6 7 " with 1 gives two
    // numbers. A number at the end without a blank is dropped, so "1 2 3" gives two as well. A
    // word that is no number still takes its place, as 0, so "x 4 " gives 0 and 4.
    const struct {
        const char* stored;
        int maxIndex;
        int count;
        std::array<int, 4> values;
    } cases[] = {
        {"1 2 3 ", 9, 3, {1, 2, 3, 0}},       {"1 2 3", 9, 2, {1, 2, 0, 0}}, {"5 6 7 ", 1, 2, {5, 6, 0, 0}},
        {"3 0 -1 ", 3, 3, {3, 0, -1, 0}},     {"x 4 ", 3, 2, {0, 4, 0, 0}},  {"", 3, 0, {0, 0, 0, 0}},
        {"1 2 3 4 5 6 ", 9, 4, {1, 2, 3, 4}},  // no more than the array holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(settings.WriteStringValue(QStringLiteral("list"), QString::fromLatin1(c.stored)));
        // Starting from zeros makes the entries beyond the returned count comparable with the
        // table.
        std::array<int, 4> values {};
        EXPECT_EQ(settings.ReadIntegerList(QStringLiteral("list"), values, c.maxIndex), c.count);
        EXPECT_EQ(values, c.values);
    }

    const int numbers[] = {3, 0, -1};
    // The last argument is again the last index, so 2 writes three numbers. Each is followed by a
    // blank, the last one too, because the reader would otherwise lose it.
    ASSERT_TRUE(settings.WriteIntegerList(QStringLiteral("list"), numbers, 2));
    EXPECT_EQ(settings.ReadStringValue(QStringLiteral("list"), QString()), QStringLiteral("3 0 -1 "));
    ASSERT_TRUE(settings.WriteIntegerList(QStringLiteral("list"), numbers, 1));
    EXPECT_EQ(settings.ReadStringValue(QStringLiteral("list"), QString()), QStringLiteral("3 0 "));

    const bool flags[] = {true, false, true};
    ASSERT_TRUE(settings.WriteBoolList(QStringLiteral("flags"), flags, 2));
    EXPECT_EQ(settings.ReadStringValue(QStringLiteral("flags"), QString()), QStringLiteral("1 0 1 "));
    // In a list only "1" counts as true, so the "2" reads as false. ReadBoolValue differs: it
    // takes a stored "2" as true.
    ASSERT_TRUE(settings.WriteStringValue(QStringLiteral("flags"), QStringLiteral("1 2 0 1 ")));
    std::array<bool, 4> read {};
    EXPECT_EQ(settings.ReadBoolList(QStringLiteral("flags"), read, 3), 4);
    EXPECT_EQ(read, (std::array<bool, 4> {true, false, false, true}));
}

TEST(TkxIniFile, RectanglesNeedExactlyFourNumbers)
{
    TkxIniFile settings(gRegistryRoot);
    settings.SetSection(QStringLiteral("Lists"));
    // The fallback is unlike the stored rectangles, so each result shows which of the two was
    // used.
    const QRect fallback(QPoint(1, 2), QPoint(3, 4));
    const struct {
        const char* stored;
        QRect expected;
    } cases[] = {
        {"10 20 30 40 ", QRect(QPoint(10, 20), QPoint(30, 40))},
        {"10 20 30 ", fallback},
        {"10 20 30 40", fallback},
        {"", fallback},
        {"-5 -6 100 200 ", QRect(QPoint(-5, -6), QPoint(100, 200))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(settings.WriteStringValue(QStringLiteral("rect"), QString::fromLatin1(c.stored)));
        QRect rect;
        settings.ReadRect(QStringLiteral("rect"), fallback, rect);
        EXPECT_EQ(rect, c.expected);
    }
    const QRect written(QPoint(7, 8), QPoint(9, 10));
    ASSERT_TRUE(settings.WriteRect(QStringLiteral("rect"), written));
    // The numbers are left, top, right and bottom. The corner is QRect's inclusive one: 7 to 9 is
    // a width of 3, so storing width and height would not give this text.
    EXPECT_EQ(settings.ReadStringValue(QStringLiteral("rect"), QString()), QStringLiteral("7 8 9 10 "));
    QRect back;
    settings.ReadRect(QStringLiteral("rect"), fallback, back);
    EXPECT_EQ(back, written);
}

TEST(TkxIniFile, CheckedLists)
{
    TkxIniFile settings(gRegistryRoot);
    settings.SetSection(QStringLiteral("Lists"));
    TXStringList list;
    // The entry is there to show that reading empties the list first.
    list.AddObject(QStringLiteral("stale"), nullptr);
    ASSERT_TRUE(
        settings.WriteStringValue(QStringLiteral("checked"), QStringLiteral("a=1;b=0;c;d=;e=x;f=1=0;")));
    EXPECT_TRUE(settings.ReadCheckedList(QStringLiteral("checked"), list, QLatin1Char(';')));
    ASSERT_EQ(list.Count(), 4);
    const struct {
        const char* text;
        bool checked;
    } expected[] = {{"a", true}, {"b", false}, {"e", false}, {"f", true}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.Get(i), QString::fromLatin1(expected[i].text));
        // The check mark is carried by the object pointer: not null means checked. The pointer is
        // a flag here and need not point to anything.
        EXPECT_EQ(list.GetObject(i) != nullptr, expected[i].checked);
    }

    // The separator is the caller's choice and is not stored, so the reader has to pass the same
    // one. Writing also tidies the text: "e=x" has become "e=0".
    ASSERT_TRUE(settings.WriteCheckedList(QStringLiteral("checked"), list, QLatin1Char('|')));
    EXPECT_EQ(settings.ReadStringValue(QStringLiteral("checked"), QString()),
              QStringLiteral("a=1|b=0|e=0|f=1|"));

    TXStringList empty;
    ASSERT_TRUE(settings.WriteCheckedList(QStringLiteral("checked"), empty, QLatin1Char(';')));
    // The default "x" does not come back, so the value exists and is empty rather than missing.
    EXPECT_EQ(settings.ReadStringValue(QStringLiteral("checked"), QStringLiteral("x")), QString());
    // Without items the result is false, and the four entries of the earlier read are cleared all
    // the same.
    EXPECT_FALSE(settings.ReadCheckedList(QStringLiteral("checked"), list, QLatin1Char(';')));
    EXPECT_EQ(list.Count(), 0);
}

TEST(TkxIniFile, PlacementsUnderFormPositions)
{
    TkxIniFile settings(gRegistryRoot);
    // Placements do not belong to a section; one is selected here to show that it has no influence
    // on where they go.
    settings.SetSection(QStringLiteral("Some Section"));
    WindowPlacement placement;
    placement.length = 44;
    placement.flags = WPF_RESTORETOMAXIMIZED;
    placement.showCmd = 3;
    placement.minPositionX = -1;
    placement.normalLeft = 10;
    placement.normalTop = 20;
    placement.normalRight = 810;
    placement.normalBottom = 620;
    ASSERT_TRUE(settings.WritePlacement(QStringLiteral("TfrmImages"), placement));
    EXPECT_EQ(settings.CurrentPath(), QStringLiteral("Software\\Kestrune\\Zorvane"));

    WindowPlacement read;
    // The value 77 is planted so that the check of showCmd below can only pass if the read filled
    // the field.
    read.showCmd = 77;
    ASSERT_TRUE(settings.ReadPlacement(QStringLiteral("TfrmImages"), read));
    EXPECT_EQ(read.flags, WPF_RESTORETOMAXIMIZED);
    EXPECT_EQ(read.minPositionX, -1);
    EXPECT_EQ(read.normalBottom, 620);
    EXPECT_EQ(read.showCmd, 3u);
    EXPECT_EQ(settings.CurrentPath(), QStringLiteral("Software\\Kestrune\\Zorvane"));

    TRegistry raw;
    ASSERT_TRUE(raw.OpenKey(QStringLiteral("Software\\Kestrune\\Zorvane\\Form Positions"), false));
    EXPECT_EQ(raw.GetDataType(QStringLiteral("TfrmImages")), rdBinary);
    // The record is 44 bytes long, the same number the caller put into its length field.
    EXPECT_EQ(raw.GetDataSize(QStringLiteral("TfrmImages")), 44);
    // These are one record too short, one a byte too long and one of the wrong type, since the
    // reader handles them differently.
    ASSERT_TRUE(raw.WriteBinaryData(QStringLiteral("Short"), "0123456789", 10));
    ASSERT_TRUE(raw.WriteBinaryData(QStringLiteral("Long"), QByteArray(45, 'x').constData(), 45));
    ASSERT_TRUE(raw.WriteString(QStringLiteral("Text"), QStringLiteral("not a record")));

    read.showCmd = 77;
    EXPECT_FALSE(settings.ReadPlacement(QStringLiteral("Short"), read));
    // A failed read does not keep the old content: the 77 is gone, so callers must look at the
    // result and not rely on values set before.
    EXPECT_EQ(read.showCmd, 0u);
    read.showCmd = 77;
    EXPECT_FALSE(settings.ReadPlacement(QStringLiteral("Missing"), read));
    EXPECT_EQ(read.showCmd, 0u);
    // Data longer than the record or of another type raises an exception, while a short or missing
    // record only returns false. Callers have to be ready for both.
    EXPECT_THROW(settings.ReadPlacement(QStringLiteral("Long"), read), ERegistryException);
    EXPECT_THROW(settings.ReadPlacement(QStringLiteral("Text"), read), ERegistryException);
    // The return to the product key also happens when the read ends with an exception; otherwise
    // the next call would work in the wrong key.
    EXPECT_EQ(settings.CurrentPath(), QStringLiteral("Software\\Kestrune\\Zorvane"));

    // Without the key, nothing is created by reading.
    TkxIniFile other(QStringLiteral("Kestrune\\Other"));
    EXPECT_FALSE(other.ReadPlacement(QStringLiteral("TfrmImages"), read));
    EXPECT_FALSE(other.KeyExists(QStringLiteral("Form Positions")));
}

TEST(SettingsStore, OpenWithListOfAnExtension)
{
    // The list may be null on entry: the function creates it, even when there is nothing to put
    // in.
    std::unique_ptr<TXStringList> list;
    EXPECT_EQ(ReadOpenWithList(list, QStringLiteral(".m3u")), 0);
    ASSERT_NE(list, nullptr);

    TRegistry user;
    ASSERT_TRUE(user.OpenKey(
        QStringLiteral(
            "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.m3u\\OpenWithList"),
        true));
    user.WriteString(QStringLiteral("a"), QStringLiteral("vlc"));
    user.WriteString(QStringLiteral("b"), QStringLiteral("/opt/player/bin/deadplayer.bin"));
    user.WriteString(QStringLiteral("c"), QStringLiteral("nocommand"));
    // This value sits among the programs but is not one, and must not turn up as an entry.
    user.WriteString(QStringLiteral("MRUList"), QStringLiteral("abc"));
    TRegistry classes;
    classes.SetRootKey(HKEY_CLASSES_ROOT);
    // The leading backslash makes the path start at the root, so the next OpenKey does not depend
    // on the key opened here.
    ASSERT_TRUE(classes.OpenKey(QStringLiteral("\\Applications\\vlc"), true));
    // A value without a name is the key's default value; here it holds the text to display for the
    // program.
    classes.WriteString(QString(), QStringLiteral("VLC media player"));
    ASSERT_TRUE(classes.OpenKey(QStringLiteral("\\Applications\\vlc\\shell\\open\\command"), true));
    classes.WriteString(QString(), QStringLiteral("vlc --started-from-file %1"));
    ASSERT_TRUE(classes.OpenKey(QStringLiteral("\\Applications\\nocommand\\shell\\open\\command"), true));
    classes.WriteString(QString(), QString());

    list->AddObject(QStringLiteral("stale"), nullptr);
    // Of the three programs two remain, as "nocommand" has no command to run. The extension is
    // found although its case differs, and the stale entry is gone.
    ASSERT_EQ(ReadOpenWithList(list, QStringLiteral(".M3U")), 2);
    EXPECT_EQ(list->Get(0), QStringLiteral("VLC media player"));
    EXPECT_STREQ(static_cast<const char*>(list->GetObject(0)), "vlc --started-from-file %1");
    EXPECT_EQ(list->Get(1), QStringLiteral("deadplayer"));  // base name of the program
    // No application key was written for this program, so its path itself serves as the command.
    EXPECT_STREQ(static_cast<const char*>(list->GetObject(1)), "/opt/player/bin/deadplayer.bin");
    // The commands are char arrays that belong to the caller. They have to be freed before the
    // list goes, because the list holds the pointers to them.
    for (int i = 0; i < list->Count(); ++i)
        delete[] static_cast<char*>(list->GetObject(i));
}
