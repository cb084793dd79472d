/*
 * Reads and writes the product's registry settings by two routes. A TkxIniFile keeps its key open
 * and hands section_ to the base class with each typed read or write, so the section set last
 * decides where a value lands. The free functions keep nothing between calls: reads open the
 * product key through readProductValue, and writes go through writeProductValue, which builds a
 * short-lived TkxIniFile and compares what it reads back.
 */
#include "foundation/settings_store.h"

using registry::HKEY;
using registry::HKEY_CURRENT_USER;
using registry::HKEY_LOCAL_MACHINE;

// Has no "Software\" because the TkxIniFile constructor puts it in front for the current user:
// WriteUserValue with sub-key "A" passes "Kestrune\Zorvane\A" and so writes to the key that
// ReadUserValue opens.
QString gRegistryRoot = QStringLiteral("Kestrune\\Zorvane");
QString gRegistryKey = QStringLiteral("Software\\Kestrune\\Zorvane");

namespace {

const QString kSoftware = QStringLiteral("Software\\");

QString withSubKey(const QString& key, const QString& subKey)
{
    return subKey.isEmpty() ? key : key + QLatin1Char('\\') + subKey;
}

// The reader's buffer holds 1024 bytes with the terminating zero.
constexpr qsizetype kValueBufferSize = 1024;

// Opens the key read-only, so asking for a value does not create the key, as building a TkxIniFile
// would.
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
    // Text and multi-string values need one byte more for the terminating zero: 1023 bytes fit and
    // 1024 give the default, while a value of another type may fill all 1024.
    if (bytes.size() + (text ? 1 : 0) > kValueBufferSize)
        return defaultValue;
    // A multi-string is cut at its first zero too, so only its first string comes back.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromUtf8(bytes);
}

// Leaves the section empty, so keyPath must already include the sub-key. The write's own result is
// dropped; the comparison with the read-back decides the answer.
bool writeProductValue(const QString& keyPath, HKEY root, const QString& valueName,
                       const QString& value)
{
    TkxIniFile settings(keyPath, root);
    settings.WriteStringValue(valueName, value);
    return settings.ReadStringValue(valueName, QString()) == value;
}

}  // namespace

TkxIniFile::TkxIniFile(const QString& keyPath, HKEY root) : keyPath_(keyPath)
{
    // For the current user the path must come without "Software\", since the prefix is added
    // unchecked.
    if (root == HKEY_CURRENT_USER) {
        OpenKey(kSoftware + keyPath, true);
        return;
    }
    SetRootKey(root);
    // Machine writes pass "Software\Kestrune\Zorvane", which stays as it is. The test finds the
    // text anywhere in the path, not just at its start.
    if (keyPath.toLower().contains(QStringLiteral("software\\")))
        OpenKey(keyPath, true);
    else
        OpenKey(kSoftware + keyPath, true);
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

// The section stays current afterwards, so later plain reads and writes go there too; the three
// section writers below do the same.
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

bool TkxIniFile::WriteSectionString(const QString& section, const QString& ident,
                                    const QString& value)
{
    SetSection(section);
    return WriteStringValue(ident, value);
}

QString ReadMachineValue(const QString& subKey, const QString& valueName,
                         const QString& defaultValue)
{
    return readProductValue(HKEY_LOCAL_MACHINE, subKey, valueName, defaultValue);
}

QString ReadMachineSetting(const QString& valueName, const QString& defaultValue)
{
    return ReadMachineValue(QString(), valueName, defaultValue);
}

QString ReadUserValue(const QString& subKey, const QString& valueName,
                      const QString& defaultValue)
{
    return readProductValue(HKEY_CURRENT_USER, subKey, valueName, defaultValue);
}

QString ReadUserSetting(const QString& valueName, const QString& defaultValue)
{
    return ReadUserValue(QString(), valueName, defaultValue);
}

bool WriteMachineValue(const QString& subKey, const QString& valueName, const QString& value)
{
    return writeProductValue(withSubKey(gRegistryKey, subKey), HKEY_LOCAL_MACHINE, valueName,
                             value);
}

bool WriteMachineSetting(const QString& valueName, const QString& value)
{
    return WriteMachineValue(QString(), valueName, value);
}

bool WriteUserValue(const QString& subKey, const QString& valueName, const QString& value)
{
    return writeProductValue(withSubKey(gRegistryRoot, subKey), HKEY_CURRENT_USER, valueName,
                             value);
}

bool WriteUserSetting(const QString& valueName, const QString& value)
{
    return WriteUserValue(QString(), valueName, value);
}
