#pragma once

#include "platform/registry/registry.h"

// TRegIniFile: an INI-style view of the registry. A section is a sub-key of the current key
// ("" is the current key itself), an identifier a value name. Every value is REG_SZ text:
// integers as decimal text, Booleans as "1" or "0". A missing section or value, and a value
// that is not text, reads as the caller's default.
namespace registry {

class TRegIniFile : public TRegistry {
public:
    TRegIniFile();  // no key open yet
    // Opens (creating when missing) the key FileName below HKEY_CURRENT_USER.
    explicit TRegIniFile(const QString& fileName);

    using TRegistry::ReadBool;
    using TRegistry::ReadInteger;
    using TRegistry::ReadString;
    using TRegistry::WriteBool;
    using TRegistry::WriteInteger;
    using TRegistry::WriteString;

    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue);
    // The text read as a decimal (or "$"/"0x" hexadecimal) 32-bit integer, Default when it is
    // empty or not such a number.
    int ReadInteger(const QString& section, const QString& ident, int defaultValue);
    // ReadInteger with Default as 1 or 0, compared with 0.
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue);

    // The section key is created when missing; false when nothing was written.
    bool WriteString(const QString& section, const QString& ident, const QString& value);
    bool WriteInteger(const QString& section, const QString& ident, int value);
    bool WriteBool(const QString& section, const QString& ident, bool value);
};

}  // namespace registry
