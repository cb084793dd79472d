#pragma once

#include "platform/registry/reg_ini_file.h"

#include <QString>

// The settings store. Every setting of the system lives in the registry: TkxIniFile opens one
// product key and reads and writes typed values in named sections (sub-keys) below it, with a
// current section that most reads and writes use. Values follow the registry settings class's
// format: strings, integers (decimal text) and Booleans ("1"/"0") are all REG_SZ; a missing
// section or value reads as the caller's default.
//
// A TkxIniFile is not guarded: each instance is used from one thread (the main thread for the
// program's gSettings). The free functions open their own keys and may run on any thread.

// "Kestrune\Zorvane": the product's key path below "Software\".
extern QString gRegistryRoot;
// "Software\Kestrune\Zorvane": the product's key below a root.
extern QString gRegistryKey;

class TkxIniFile : public registry::TRegIniFile {
public:
    // For HKEY_CURRENT_USER opens "Software\" + KeyPath; for another root opens KeyPath itself
    // when its lower-case form contains "software\", else "Software\" + KeyPath. The key is
    // created when missing.
    explicit TkxIniFile(const QString& keyPath,
                        registry::HKEY root = registry::HKEY_CURRENT_USER);

    QString KeyPath() const { return keyPath_; }
    QString Section() const { return section_; }
    void SetSection(const QString& name) { section_ = name; }

    // Reads and writes in the current section (a write creates the section key).
    bool ReadBoolValue(const QString& ident, bool defaultValue);
    int ReadIntegerValue(const QString& ident, int defaultValue);
    QString ReadStringValue(const QString& ident, const QString& defaultValue);
    bool WriteBoolValue(const QString& ident, bool value);
    bool WriteIntegerValue(const QString& ident, int value);
    bool WriteStringValue(const QString& ident, const QString& value);

    // SetSection, then the read or write.
    int ReadSectionInteger(const QString& section, const QString& ident, int defaultValue);
    bool WriteSectionBool(const QString& section, const QString& ident, bool value);
    bool WriteSectionInteger(const QString& section, const QString& ident, int value);
    bool WriteSectionString(const QString& section, const QString& ident, const QString& value);

private:
    QString keyPath_;
    QString section_;
};

// The text of ValueName under HKEY_LOCAL_MACHINE's product key (+ "\" + SubKey when SubKey
// is not empty), read whatever its type, up to its first zero byte; Default when the key or
// the value cannot be read, or the value does not fit the 1024-byte buffer of the reader.
QString ReadMachineValue(const QString& subKey, const QString& valueName,
                         const QString& defaultValue);
QString ReadMachineSetting(const QString& valueName, const QString& defaultValue);
// The same under HKEY_CURRENT_USER.
QString ReadUserValue(const QString& subKey, const QString& valueName,
                      const QString& defaultValue);
QString ReadUserSetting(const QString& valueName, const QString& defaultValue);

// Writes Value as a string at the product key (+ "\" + SubKey) and answers whether it reads
// back equal; false without the right to write there. Nothing is reported.
bool WriteMachineValue(const QString& subKey, const QString& valueName, const QString& value);
bool WriteMachineSetting(const QString& valueName, const QString& value);
bool WriteUserValue(const QString& subKey, const QString& valueName, const QString& value);
bool WriteUserSetting(const QString& valueName, const QString& value);
