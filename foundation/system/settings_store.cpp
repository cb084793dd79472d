/*
 * Stores settings as registry values and reads them back. TkxIniFile keeps one key open and sends
 * its typed reads and writes through the current section; number lists, rectangles and checked
 * lists are built on its string values, while placements are binary records under a key of their
 * own. The free functions for product values open a key for each call and keep nothing between
 * calls. ReadOpenWithList joins two registry trees, the user's program list and the registered
 * applications.
 */
#include "foundation/system/settings_store.h"

#include "foundation/files/wide_paths.h"
#include "foundation/system/settings_key_restorer.h"
#include "foundation/text/formatting.h"
#include "foundation/text/string_list.h"
#include "foundation/text/text_utils.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <vector>

using registry::HKEY;
using registry::HKEY_CURRENT_USER;
using registry::HKEY_LOCAL_MACHINE;

// Both must lead to the same key. User writes pass the first to TkxIniFile, which puts "Software\"
// in front; user reads open the second as it stands.
QString gRegistryRoot = QStringLiteral("Kestrune\\Zorvane");
QString gRegistryKey = QStringLiteral("Software\\Kestrune\\Zorvane");

namespace {

const QString kSoftware = QStringLiteral("Software\\");

// An empty subKey must not leave a backslash at the end of the path.
QString withSubKey(const QString& key, const QString& subKey)
{
    return subKey.isEmpty() ? key : key + QLatin1Char('\\') + subKey;
}

// The reader's buffer holds 1024 bytes with the terminating zero.
constexpr qsizetype kValueBufferSize = 1024;

// The raw bytes are taken as UTF-8 text whatever the value's type, so a number stored in binary
// form does not come back as decimal digits.
QString readProductValue(HKEY root, const QString& subKey, const QString& valueName,
                         const QString& defaultValue)
{
    registry::TRegistry reg;
    reg.SetRootKey(root);
    if (!reg.OpenKeyReadOnly(withSubKey(gRegistryKey, subKey)))
        return defaultValue;
    const auto value = reg.ReadValue(valueName);
    if (!value)
        return defaultValue;
    QByteArray bytes = value->data;
    const bool text = value->isText() || value->type == registry::REG_MULTI_SZ;
    // Text needs one more byte for its terminating zero: 1023 bytes of text still fit, 1024 do
    // not, while a binary value may fill all 1024.
    if (bytes.size() + (text ? 1 : 0) > kValueBufferSize)
        return defaultValue;
    // For a REG_MULTI_SZ value this leaves only the first of its strings.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromUtf8(bytes);
}

// Success is judged by reading the value back, not by the result of the write. keyPath follows the
// rules of the TkxIniFile constructor, so for HKEY_CURRENT_USER it must come without "Software\".
bool writeProductValue(const QString& keyPath, HKEY root, const QString& valueName, const QString& value)
{
    TkxIniFile settings(keyPath, root);
    settings.WriteStringValue(valueName, value);
    return settings.ReadStringValue(valueName, QString()) == value;
}

const QString kFormPositions = QStringLiteral("Form Positions");

// Writes the 11 fields as 32-bit little-endian words whatever the machine's byte order: field i
// starts at byte 4 * i, so showCmd is at 8 and normalBottom at 40. Negative coordinates keep their
// bit pattern, -1 becoming four FF bytes. The order must stay the same as in placementFrom, or
// stored records would be misread.
QByteArray placementBytes(const WindowPlacement& p)
{
    const std::array<std::uint32_t, 11> fields = {p.length,
                                                  p.flags,
                                                  p.showCmd,
                                                  std::uint32_t(p.minPositionX),
                                                  std::uint32_t(p.minPositionY),
                                                  std::uint32_t(p.maxPositionX),
                                                  std::uint32_t(p.maxPositionY),
                                                  std::uint32_t(p.normalLeft),
                                                  std::uint32_t(p.normalTop),
                                                  std::uint32_t(p.normalRight),
                                                  std::uint32_t(p.normalBottom)};
    QByteArray bytes(44, '\0');
    for (std::size_t i = 0; i < fields.size(); ++i)
        qToLittleEndian(fields[i], bytes.data() + 4 * i);
    return bytes;
}

// The inverse of placementBytes; bytes must point to at least 44 readable bytes. The casts turn
// the words of the coordinates back into signed numbers, FFFFFFFF into -1.
WindowPlacement placementFrom(const char* bytes)
{
    auto field = [bytes](int i) { return qFromLittleEndian<std::uint32_t>(bytes + 4 * i); };
    WindowPlacement p;
    p.length = field(0);
    p.flags = field(1);
    p.showCmd = field(2);
    p.minPositionX = std::int32_t(field(3));
    p.minPositionY = std::int32_t(field(4));
    p.maxPositionX = std::int32_t(field(5));
    p.maxPositionY = std::int32_t(field(6));
    p.normalLeft = std::int32_t(field(7));
    p.normalTop = std::int32_t(field(8));
    p.normalRight = std::int32_t(field(9));
    p.normalBottom = std::int32_t(field(10));
    return p;
}

// The text of a key's default value ("" when missing or not text).
QString defaultValueOf(registry::TRegistry& reg)
{
    // The empty name addresses the key's default value.
    const auto value = reg.ReadValue(QString());
    return value && value->isText() ? value->toString() : QString();
}

}  // namespace

// keyPath_ keeps the path as the caller gave it, without an added "Software\", because
// SwitchRootKey decides about the prefix anew.
TkxIniFile::TkxIniFile(const QString& keyPath, HKEY root) : keyPath_(keyPath)
{
    // This branch always adds the prefix and sets no root, as a new registry object already starts
    // at HKEY_CURRENT_USER.
    if (root == HKEY_CURRENT_USER) {
        OpenKey(kSoftware + keyPath, true);
        return;
    }
    SetRootKey(root);
    if (keyPath.toLower().contains(QStringLiteral("software\\")))
        OpenKey(keyPath, true);
    else
        OpenKey(kSoftware + keyPath, true);
}

void TkxIniFile::SwitchRootKey(HKEY root)
{
    if (root == RootKey())
        return;
    // The open key belongs to the old root, and a path without a leading backslash is taken
    // relative to the open key, so it has to be closed before the path is opened again. section_
    // is kept: later reads and writes use the same section name below the new root.
    CloseKey();
    SetRootKey(root);
    if (keyPath_.toLower().startsWith(QStringLiteral("software\\")))
        OpenKey(keyPath_, true);
    else
        OpenKey(kSoftware + keyPath_, true);
}

bool TkxIniFile::ReadBoolValue(const QString& ident, bool defaultValue)
{
    return ReadBool(section_, ident, defaultValue);
}

int TkxIniFile::ReadIntegerValue(const QString& ident, int defaultValue)
{
    return ReadInteger(section_, ident, defaultValue);
}

QString TkxIniFile::ReadStringValue(const QString& ident, const QString& defaultValue)
{
    return ReadString(section_, ident, defaultValue);
}

bool TkxIniFile::WriteBoolValue(const QString& ident, bool value)
{
    return WriteBool(section_, ident, value);
}

bool TkxIniFile::WriteIntegerValue(const QString& ident, int value)
{
    return WriteInteger(section_, ident, value);
}

bool TkxIniFile::WriteStringValue(const QString& ident, const QString& value)
{
    return WriteString(section_, ident, value);
}

// The section stays current afterwards, so later calls without a section name go there too. The
// same holds for the three section writers below.
int TkxIniFile::ReadSectionInteger(const QString& section, const QString& ident, int defaultValue)
{
    SetSection(section);
    return ReadIntegerValue(ident, defaultValue);
}

bool TkxIniFile::WriteSectionBool(const QString& section, const QString& ident, bool value)
{
    SetSection(section);
    return WriteBoolValue(ident, value);
}

bool TkxIniFile::WriteSectionInteger(const QString& section, const QString& ident, int value)
{
    SetSection(section);
    return WriteIntegerValue(ident, value);
}

bool TkxIniFile::WriteSectionString(const QString& section, const QString& ident, const QString& value)
{
    SetSection(section);
    return WriteStringValue(ident, value);
}

// Consumes the text from the front, one number and its blank at a time. The stored text "10 20 30
// " gives 3 numbers; "10 20 30" without the final blank gives 2. Entries of values past the
// returned count keep what they held.
int TkxIniFile::ReadIntegerList(const QString& ident, std::span<int> values, int maxIndex)
{
    QString text = ReadStringValue(ident, QString());
    if (text.isEmpty())
        return 0;
    text += QLatin1Char(' ');
    // Widening before the addition keeps the largest int from overflowing; a maxIndex of -1 asks
    // for no numbers.
    const int wanted = std::min<qsizetype>(qsizetype(maxIndex) + 1, qsizetype(values.size()));
    int count = 0;
    for (;;) {
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        // The blank must not be the text's last character: the number before the blank that
        // was appended above is taken only when the stored text ended with its own blank.
        if (blank < 0 || blank + 1 >= text.size() || count >= wanted)
            break;
        // A piece that is not a number is stored as 0 and still counted, so the numbers after it
        // keep their positions.
        values[std::size_t(count++)] = TextToIntDef(QStringView(text).left(blank), 0);
        text.remove(0, blank + 1);
    }
    return count;
}

// Numbers other than 1, such as 2, read as false, and flags past the returned count are not
// touched.
int TkxIniFile::ReadBoolList(const QString& ident, std::span<bool> flags, int maxIndex)
{
    std::vector<int> numbers(flags.size());
    const int count = ReadIntegerList(ident, numbers, maxIndex);
    for (int i = 0; i < count; ++i)
        flags[std::size_t(i)] = numbers[std::size_t(i)] == 1;
    return count;
}

bool TkxIniFile::WriteIntegerList(const QString& ident, std::span<const int> values, int maxIndex)
{
    QString text;
    // The blank after the last number is required, since ReadIntegerList would leave that number
    // out without it. The values 1 and 2 are stored as "1 2 ".
    for (qsizetype i = 0; i <= maxIndex && i < qsizetype(values.size()); ++i)
        text += QString::number(values[std::size_t(i)]) + QLatin1Char(' ');
    return WriteStringValue(ident, text);
}

// Converts all flags; WriteIntegerList then applies the maxIndex limit.
bool TkxIniFile::WriteBoolList(const QString& ident, std::span<const bool> flags, int maxIndex)
{
    std::vector<int> numbers;
    for (bool flag : flags)
        numbers.push_back(flag ? 1 : 0);
    return WriteIntegerList(ident, numbers, maxIndex);
}

void TkxIniFile::ReadRect(const QString& ident, const QRect& defaultValue, QRect& rect)
{
    std::array<int, 4> numbers {};
    // The array has four slots, so a longer stored list also counts as four and its first four
    // numbers are used.
    if (ReadIntegerList(ident, numbers, 3) == 4)
        rect.setCoords(numbers[0], numbers[1], numbers[2], numbers[3]);
    else
        rect = defaultValue;
}

bool TkxIniFile::WriteRect(const QString& ident, const QRect& rect)
{
    // QRect's right and bottom are inclusive: a rectangle at 10, 20 with width 100 and height 50
    // is stored as "10 20 109 69 ", and setCoords gives back the same size.
    const std::array<int, 4> numbers = {rect.left(), rect.top(), rect.right(), rect.bottom()};
    return WriteIntegerList(ident, numbers, 3);
}

// With ';' as separator, "a=1;b=0;" gives a checked item "a" and an unchecked item "b". A value
// that is not empty answers true even when all its parts were skipped.
bool TkxIniFile::ReadCheckedList(const QString& ident, TXStringList& list, QChar separator)
{
    list.Clear();
    const QString text = ReadStringValue(ident, QString());
    if (text.isEmpty())
        return false;
    QStringList parts;
    SplitAtChars(text, QStringView(&separator, 1), parts);
    for (const QString& part : parts) {
        // The first "=" ends the item's text, and only the one character after it decides the
        // check mark.
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        if (equals < 0 || equals == part.size() - 1)
            continue;
        const bool checked = part.at(equals + 1) == QLatin1Char('1');
        // The object is a mark, not an address: it may be compared with null but must not be
        // dereferenced or freed.
        list.AddObject(part.left(equals), checked ? reinterpret_cast<void*>(1) : nullptr);
    }
    return true;
}

// Nothing is escaped, so an item's text must contain neither "=" nor the separator to come back
// unchanged. Any object that is not null counts as checked.
bool TkxIniFile::WriteCheckedList(const QString& ident, const TXStringList& list, QChar separator)
{
    QString text;
    for (int i = 0; i < list.Count(); ++i)
        text += list.Get(i) + (list.GetObject(i) ? QStringLiteral("=1") : QStringLiteral("=0")) + separator;
    return WriteStringValue(ident, text);
}

bool TkxIniFile::ReadPlacement(const QString& name, WindowPlacement& placement)
{
    // Has to be made before OpenKey moves to another key, because it records the path that is
    // current at this moment. Its destructor then goes back on each way out.
    SettingsKeyRestorer restore(*this);
    std::array<char, 44> buffer {};
    // False keeps a mere read from creating the key. The bytes go to a local buffer first, so a
    // short value never leaves placement half filled.
    if (OpenKey(kFormPositions, false) && ReadBinaryData(name, buffer.data(), 44) == 44) {
        placement = placementFrom(buffer.data());
        return true;
    }
    placement = WindowPlacement {};
    return false;
}

bool TkxIniFile::WritePlacement(const QString& name, const WindowPlacement& placement)
{
    SettingsKeyRestorer restore(*this);
    // Unlike the read, this creates the key below the current one when it is missing.
    if (!OpenKey(kFormPositions, true))
        return false;
    const QByteArray bytes = placementBytes(placement);
    return WriteBinaryData(name, bytes.constData(), int(bytes.size()));
}

QString ReadMachineValue(const QString& subKey, const QString& valueName, const QString& defaultValue)
{
    return readProductValue(HKEY_LOCAL_MACHINE, subKey, valueName, defaultValue);
}

QString ReadMachineSetting(const QString& valueName, const QString& defaultValue)
{
    return ReadMachineValue(QString(), valueName, defaultValue);
}

QString ReadUserValue(const QString& subKey, const QString& valueName, const QString& defaultValue)
{
    return readProductValue(HKEY_CURRENT_USER, subKey, valueName, defaultValue);
}

QString ReadUserSetting(const QString& valueName, const QString& defaultValue)
{
    return ReadUserValue(QString(), valueName, defaultValue);
}

bool WriteMachineValue(const QString& subKey, const QString& valueName, const QString& value)
{
    // The path already contains "Software\", so the constructor opens it unchanged below
    // HKEY_LOCAL_MACHINE.
    return writeProductValue(withSubKey(gRegistryKey, subKey), HKEY_LOCAL_MACHINE, valueName, value);
}

bool WriteMachineSetting(const QString& valueName, const QString& value)
{
    return WriteMachineValue(QString(), valueName, value);
}

bool WriteUserValue(const QString& subKey, const QString& valueName, const QString& value)
{
    // Takes gRegistryRoot because the constructor adds "Software\" for this root; gRegistryKey
    // would end up under "Software\Software\".
    return writeProductValue(withSubKey(gRegistryRoot, subKey), HKEY_CURRENT_USER, valueName, value);
}

bool WriteUserSetting(const QString& valueName, const QString& value)
{
    return WriteUserValue(QString(), valueName, value);
}

// Each program name found under the user's key is looked up among the registered applications for
// a display name and an open command. An entry that ends up without either one is left out.
int ReadOpenWithList(std::unique_ptr<TXStringList>& list, const QString& extension)
{
    if (list)
        list->Clear();
    else
        list = std::make_unique<TXStringList>();

    registry::TRegistry user;
    if (!user.OpenKeyReadOnly(
            QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\") + extension
            + QStringLiteral("\\OpenWithList")))
        return list->Count();
    registry::TRegistry classes;
    classes.SetRootKey(registry::HKEY_CLASSES_ROOT);
    // The one-letter values are the recently used programs; "MRUList" and others are not.
    for (const QString& letter : user.GetValueNames()) {
        if (letter.size() != 1)
            continue;
        const auto value = user.ReadValue(letter);
        const QString program = value && value->isText() ? value->toString() : QString();
        // The leading backslash makes the path start at the root; the same registry object is
        // reused for each program and may still have the previous program's key open.
        const QString application = QStringLiteral("\\Applications\\") + program;
        QString displayName;
        if (classes.OpenKeyReadOnly(application))
            displayName = defaultValueOf(classes);
        // A program without a registered display name is shown by its base file name.
        if (displayName.isEmpty())
            displayName = ExtractBaseNameW(program);
        // The program name itself serves as the command when no command key can be opened. When
        // that key opens but its default value is missing or not text, the command becomes empty
        // and the entry is dropped below.
        QString command = program;
        if (!program.isEmpty()
            && classes.OpenKeyReadOnly(application + QStringLiteral("\\shell\\open\\command")))
            command = defaultValueOf(classes);
        if (!displayName.isEmpty() && !command.isEmpty())
            list->AddObject(displayName, NewPChar(command).release());
    }
    return list->Count();
}
