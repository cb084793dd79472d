/*
 * Reads and writes strings, integers and booleans as text values, each under a section key below
 * the current key. ReadBool goes through ReadInteger and that through ReadString, while the
 * writers all end in WriteString, so text is the one stored form. A read that finds nothing usable
 * gives the caller's default; a write reports failure as false.
 */
#include "platform/registry/reg_ini_file.h"

#include <limits>

namespace registry {

namespace {

// The class library's string-to-integer with a default: leading blanks, a sign, decimal or
// "$"/"0x" hexadecimal digits and nothing after them.
int StrToIntDef(const QString& text, int defaultValue)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && text.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text.at(i) == QLatin1Char('0')
               && (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Blanks, a sign or a prefix without digits, such as "-" or "0x", are not a number.
    if (i >= n)
        return defaultValue;
    // Hexadecimal texts cover the whole unsigned range ("$FFFFFFFF" is -1), decimal ones the
    // signed range.
    const std::uint64_t limit = base == 16 ? std::numeric_limits<std::uint32_t>::max()
                                           : std::uint64_t(std::numeric_limits<int>::max()) + 1;
    std::uint64_t value = 0;
    for (; i < n; ++i) {
        int hex = -1;
        const char16_t c = text.at(i).unicode();
        if (c >= u'0' && c <= u'9')
            hex = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            hex = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            hex = c - u'A' + 10;
        if (hex < 0)
            return defaultValue;
        // Checking the limit after each digit keeps the 64-bit value from overflowing, however
        // long the text is.
        value = value * std::uint64_t(base) + std::uint64_t(hex);
        if (value > limit)
            return defaultValue;
    }
    // The decimal limit admits 2147483648 only for the sake of -2147483648; without the minus sign
    // it does not fit an int.
    if (base == 10 && !negative && value > std::uint64_t(std::numeric_limits<int>::max()))
        return defaultValue;
    // Negating as unsigned avoids signed overflow: 2147483648 with a minus sign stays 0x80000000,
    // the lowest int.
    const auto bits = std::uint32_t(value);
    return negative ? int(std::uint32_t(0) - bits) : int(bits);
}

}  // namespace

TRegIniFile::TRegIniFile() = default;

TRegIniFile::TRegIniFile(const QString& fileName)
{
    OpenKey(fileName, true);
}


QString TRegIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue)
{
    RegistryStore* store = Store();
    const auto current = CurrentKey();
    if (!store || !current)
        return defaultValue;
    const auto key = store->FindKey(*current, section);
    if (!key)
        return defaultValue;
    const auto value = store->QueryValue(*key, ident);
    // A value of another type is not converted; it counts as absent.
    if (!value || !value->isText())
        return defaultValue;
    return value->toString();
}

int TRegIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue)
{
    // The empty default makes a missing value and an empty one look alike, and both give
    // defaultValue.
    const QString text = ReadString(section, ident, QString());
    return text.isEmpty() ? defaultValue : StrToIntDef(text, defaultValue);
}

bool TRegIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue)
{
    // Any nonzero number is true, "-1" included, while a text such as "true" is no number and
    // gives the default.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

bool TRegIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    RegistryStore* store = Store();
    const auto current = CurrentKey();
    // Tested before CreateKey, so that a read-only object doesn't create the section.
    if (!store || !current || IsReadOnly())
        return false;
    const auto key = store->CreateKey(*current, section);
    return key && store->SetValue(*key, ident, RegValue::fromString(value));
}

bool TRegIniFile::WriteInteger(const QString& section, const QString& ident, int value)
{
    return WriteString(section, ident, QString::number(value));
}

bool TRegIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    return WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace registry
