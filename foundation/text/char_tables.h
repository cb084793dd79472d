#pragma once

#include "foundation/text/formatting.h"

#include <QChar>

#include <array>
#include <cstdint>

// The character tables behind matching keys and table-based comparisons. Each maps a
// Windows-1252 code to a Windows-1252 code; they are compile-time constants, so every thread
// may read them at any time without locking.
//
// Texts are QStrings: a character that has a Windows-1252 code is mapped through the table
// (the result converted back to its Unicode character); any other character (Cyrillic, CJK,
// ...) passes through unchanged. MapChar does exactly this.

using CharTable = std::array<std::uint8_t, 256>;

// Accented letters folded to their base letter, keeping upper or lower case; everything else
// unchanged.
extern const CharTable gFoldAccentsTable;
// Lower-case letters and digits, accents folded; every other code 0 (dropped as a separator).
extern const CharTable gKeyCharsTable;
// As gKeyCharsTable, but every other code becomes a blank (32).
extern const CharTable gKeyCharsBlankTable;
// Letters lower-cased (ASCII only), accented letters kept; every other code 0.
extern const CharTable gAccentKeyTable;
// As gAccentKeyTable, every other code a blank.
extern const CharTable gAccentKeyBlankTable;
// As gAccentKeyTable, every other code "+" (web queries).
extern const CharTable gAccentKeyPlusTable;
// Control codes other than LF and CR, and code 255, become blanks; all else unchanged.
extern const CharTable gPrintableTable;

namespace char_tables_detail {
// A table code as its character: codes 128 to 159 go through Windows-1252.
inline char16_t codeChar(std::uint8_t code)
{
    return code >= 0x80 && code < 0xA0 ? Windows1252ToChar(code).unicode() : char16_t(code);
}
}  // namespace char_tables_detail

// The character read through the table: its Windows-1252 code mapped and converted back, or
// the character itself when it has no such code.
inline char16_t MapChar(char16_t ch, const CharTable& table)
{
    using char_tables_detail::codeChar;
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return codeChar(table[ch]);
    const int code = CharToWindows1252(QChar(ch));
    return code < 0 ? ch : codeChar(table[static_cast<std::size_t>(code)]);
}

inline QChar MapChar(QChar ch, const CharTable& table)
{
    return QChar(MapChar(ch.unicode(), table));
}
