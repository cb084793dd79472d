#pragma once

// Searches over explicit lengths: forward and backward pattern searches, case-insensitive
// searches over text prefixes, and an equality test that compares from the end (paths and
// addresses mostly differ near their ends). Positions are 1-based where one is returned;
// pointers point into the caller's text. Each function exists for byte texts (`const char*`)
// and for UTF-16 texts (`const QChar*`) (the templates are instantiated for char and QChar
// only), plus QStringView forms for QString callers.
// Pure functions: any thread.

#include <QChar>
#include <QStringView>

#include <array>

// Upper case by the Windows-1252 table for code points 0..255 (so "ÿ" gives "Ÿ", U+0178);
// code points 0x80..0x9F are not characters of Windows-1252 and stay as they are.
extern const std::array<char16_t, 256> gFastUpperTable;

// gFastUpperTable for characters up to 255, the Windows-1252 upper case for the Windows-1252
// characters above (š, œ, ž), every other character unchanged.
QChar FastUpper(QChar c);

// True when lengthA > 0, lengthA == lengthB and the texts are equal (compared from the last
// character towards the first). A length of -1 means up to the zero character.
template <typename Char>
bool EqualFromEnd(const Char* a, const Char* b, qsizetype lengthA = -1, qsizetype lengthB = -1);
inline bool EqualFromEnd(QStringView a, QStringView b)
{
    return EqualFromEnd(a.data(), b.data(), a.size(), b.size());
}

// The first occurrence of the pattern in the data, or null (pattern length <= 0, or data
// shorter than the pattern).
template <typename Char>
const Char* FindMemPattern(const Char* data, const Char* pattern, qsizetype dataLength,
                           qsizetype patternLength);

// 1-based position of the first occurrence at or after `startPosition`; 0 when absent, when
// startPosition < 1 or when either text is empty.
template <typename Char>
qsizetype FindStringFrom(const Char* text, const Char* search, qsizetype textLength, qsizetype searchLength,
                         qsizetype startPosition);
inline qsizetype FindStringFrom(QStringView text, QStringView search, qsizetype startPosition)
{
    return FindStringFrom(text.data(), search.data(), text.size(), search.size(), startPosition);
}

// 1-based position of the last occurrence starting at or before `startPosition` (0 or a start
// too near the end: the last possible position); 0 when absent or the pattern length is not in
// 1..textLength.
template <typename Char>
qsizetype FindBackward(const Char* text, const Char* pattern, qsizetype textLength, qsizetype patternLength,
                       qsizetype startPosition);
inline qsizetype FindBackward(QStringView text, QStringView pattern, qsizetype startPosition = 0)
{
    return FindBackward(text.data(), pattern.data(), text.size(), pattern.size(), startPosition);
}

// FindBackward comparing both sides through FastUpper (byte texts: ASCII letters only, their
// other bytes being parts of UTF-8 sequences).
template <typename Char>
qsizetype FindBackwardNoCase(const Char* text, const Char* pattern, qsizetype textLength,
                             qsizetype patternLength, qsizetype startPosition);
inline qsizetype FindBackwardNoCase(QStringView text, QStringView pattern, qsizetype startPosition = 0)
{
    return FindBackwardNoCase(text.data(), pattern.data(), text.size(), pattern.size(), startPosition);
}

// The first match of the pattern's prefix in the text's prefix with ASCII letters lowered
// (other characters compared as they are); null when absent.
template <typename Char>
const Char* FindTextNoCase(const Char* text, const Char* pattern, qsizetype textLength,
                           qsizetype patternLength);

// The same with both sides folded by Unicode's case mapping; null when either prefix is empty.
const QChar* FindTextNoCaseW(const QChar* text, const QChar* pattern, qsizetype textLength,
                             qsizetype patternLength);
