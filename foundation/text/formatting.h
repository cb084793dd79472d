#pragma once

// Number and size display texts, forgiving number readers, code-page conversions and
// character classes. Every function here is pure (the tables are built at compile time) and
// may be called from any thread.
//
// Code pages: the system's ANSI code page is UTF-8 on this platform. Windows-1252 is decoded
// and encoded by our own table (the tag formats' 8-bit texts depend on it); the five bytes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same
// value, as the system conversion does, so every byte survives a round trip.

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>

// --- Code pages -------------------------------------------------------------------------

constexpr unsigned CP_ACP = 0;  // the ANSI code page (UTF-8 here)
constexpr unsigned CP_WINDOWS1252 = 1252;  // Western European
constexpr unsigned CP_LATIN1 = 28591;  // ISO-8859-1
constexpr unsigned CP_UTF8 = 65001;

// The UTF-16 text of `length` bytes of `buffer` in `codePage` (length -1: up to the first zero
// byte). Supported code pages: CP_ACP, CP_UTF8, CP_WINDOWS1252, CP_LATIN1; any other code page
// is decoded as Windows-1252 (the Western default the tag formats assume). Invalid UTF-8 becomes
// U+FFFD. A null buffer or a length of 0 gives an empty text.
QString CodePageToWide(const char* buffer, int length, unsigned codePage);
QString CodePageToWide(const QByteArray& bytes, unsigned codePage);

// CodePageToWide with the ANSI code page.
QString AnsiToWide(const char* buffer, int length);
QString AnsiToWide(const QByteArray& bytes);

// The bytes of `text` in `codePage` (same code pages as CodePageToWide). A character that
// Windows-1252 or ISO-8859-1 cannot hold becomes "?", as the system conversion's default
// character.
QByteArray WideToCodePage(QStringView text, unsigned codePage);

// True when the text does not survive a round trip through the ANSI code page. With UTF-8 as
// the ANSI code page only unpaired surrogates fail it.
bool NeedsUnicode(QStringView text);

// The Windows-1252 character of a byte.
QChar Windows1252ToChar(unsigned char byte);

// The Windows-1252 byte of a character, or -1 when Windows-1252 has none for it.
int CharToWindows1252(QChar c);

// Upper case by Windows-1252's own table: a character of Windows-1252 whose upper-case form is
// also in Windows-1252 becomes that form (e.g. "é" -> "É", "ÿ" -> "Ÿ"); every other character is
// returned unchanged ("ß", "µ", Cyrillic...).
QChar UpperCase1252(QChar c);

// --- Number and size texts ----------------------------------------------------------------

// Display text of a byte count: the unit (KB, MB, GB, TB) by the 2048 rule; with a limit, a
// value up to the limit gets two decimals ("4.77 MB"), a larger one none ("47 MB"); with limit
// 0, decimals for MB and above only when `decimals` is set. The decimal separator is the user
// locale's.
QString FormatByteSize(bool decimals, int limit, std::int64_t size);

// "1:02:05h", "2:05", "0" ...: minutes and seconds, optionally hours, optionally a unit letter
// (h, m or s for the largest part present).
QString FormatDuration(int seconds, bool withHours, bool withSeconds, bool withUnit);

// The decimal text of `number`. The texts of 0 to 2047 are made once (a block of them when one
// is first asked for) and shared, so the numbers that records hold by the hundred thousand
// (bitrates, lengths) allocate nothing; any thread.
QString SharedNumberText(std::int64_t number);

// The decimal text with a "0" in front below 10 ("07", "0-3").
QString IntToStrPad2(int value);

// The text repeated `count` times (empty for count <= 0).
QString RepeatString(const QString& text, int count);

// The format's "%d" placeholders filled with the counts in order; placeholders beyond the
// counts stay. A translated format is never handed to a printf-style function.
QString FormatCounts(QString format, std::initializer_list<int> counts);

// --- Number readers -----------------------------------------------------------------------

// The program's own decimal fields: an optional "-", then decimal digits up to the end (or a
// zero character). Reading stops at the first other character; no overflow check (the value
// wraps). An empty text gives 0.
std::int64_t PCharToInt64(QStringView text);
std::int64_t PCharToInt64(const char* text);
// The same over bytes that need not end in a zero character (a field inside a larger buffer).
std::int64_t PCharToInt64(QByteArrayView text);
int PCharToInt(QStringView text);
int PCharToInt(const char* text);

// The text as a 32-bit integer: leading blanks, a sign and a "$" for hexadecimal accepted;
// anything after the digits, an empty text or a value outside 32 bits gives 0.
int SafeStrToInt(QStringView text);

// `def` for an empty text, a text that is not an integer (as SafeStrToInt reads it, but
// 64-bit) and, with `zeroIsDefault`, for "0" and "00"; else the low 32 bits of the value.
int TextToIntDef(QStringView text, int def, bool zeroIsDefault = false);

// `def` for an empty text, "0", "00" or a text that is not an integer; else the 64-bit value.
std::int64_t TextToInt64Def(QStringView text, std::int64_t def);

// Reads the separator-delimited decimal numbers of `text` (PCharToInt each, an empty piece
// gives 0) into values[0..highIndex] (highIndex is capped to the span's last index); returns how
// many were stored.
int ParseIntList(QStringView text, std::span<int> values, int highIndex, QChar separator);

// --- Character classes --------------------------------------------------------------------

// Character-type flags of the user locale's first character-type set.
enum : std::uint16_t {
    C1_UPPER = 0x001,
    C1_LOWER = 0x002,
    C1_DIGIT = 0x004,
    C1_SPACE = 0x008,
    C1_PUNCT = 0x010,
    C1_CNTRL = 0x020,
    C1_BLANK = 0x040,
    C1_XDIGIT = 0x080,
    C1_ALPHA = 0x100,
};

// One character-type word per Windows-1252 byte value, fixed at compile time.
extern const std::array<std::uint16_t, 256> gCharTypeTable;

inline bool IsDigitChar(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}
inline bool IsDigitChar(char c)
{
    return c >= '0' && c <= '9';
}
inline bool IsDigitWideChar(QChar c)
{
    return IsDigitChar(c);
}

// True for a letter or digit: by gCharTypeTable for the characters of Windows-1252, by
// Unicode's letter and number classes for every other character.
bool IsLetterOrDigit(QChar c);

// --- Texts and buffers --------------------------------------------------------------------

// A new zero-terminated UTF-8 copy of the text (a single zero byte for an empty text).
std::unique_ptr<char[]> NewPChar(const QString& text);

// Units before the first zero unit.
int StrLenW(const QChar* text);

// True when any unit of the text is above 255.
bool HasCharAbove255(QStringView text);
