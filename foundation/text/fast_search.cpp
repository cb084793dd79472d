/*
 * Templates over the character type share one comparison routine, which checks a candidate's first
 * character and then works back from its last. The backward and case-insensitive searches pass it
 * a folding function that is applied to both sides, so neither text is copied or changed. The
 * exact forward search skips ahead to the next possible first character before comparing. Pointer
 * results point into the searched text, while position results start at 1, which leaves 0 free for
 * "not found".
 */
#include "foundation/text/fast_search.h"

#include "foundation/text/formatting.h"

#include <QString>

#include <cstring>

namespace {

constexpr std::array<char16_t, 256> BuildUpperTable()
{
    std::array<char16_t, 256> table {};
    for (unsigned i = 0; i < 256; ++i) {
        char16_t c = static_cast<char16_t>(i);
        // Accented capitals lie 0x20 below their small letters, as in ASCII: 0xE9 (é) becomes 0xC9
        // (É). The division sign 0xF7 is left out, or it would turn into the multiplication sign
        // 0xD7.
        if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
            c = static_cast<char16_t>(c - 0x20);
        // The capital of ÿ lies beyond code 255, which is why the entries are 16 bits wide.
        if (c == 0xFF)
            c = 0x0178;
        table[i] = c;
    }
    return table;
}

// The text must not be null and must hold a zero character, since nothing else ends the scan.
template <typename Char>
qsizetype ZeroTerminatedLength(const Char* text)
{
    qsizetype n = 0;
    while (!(text[n] == Char(0)))
        ++n;
    return n;
}

// Only ASCII letters change, so the bytes of a multi-byte UTF-8 character are never altered.
char UpperByte(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}
QChar UpperChar(QChar c)
{
    return FastUpper(c);
}
// The two overloads let one template body pick the folding that suits its character type.
char UpperOf(char c)
{
    return UpperByte(c);
}
QChar UpperOf(QChar c)
{
    return UpperChar(c);
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}
QChar LowerAscii(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'A' && u <= u'Z' ? QChar(char16_t(u + 32)) : c;
}

// The next position at or after `from` (within `to`) holding `c`.
const char* NextOf(const char* from, const char* to, char c)
{
    // The end is exclusive, and null means that the character does not occur in the range.
    return static_cast<const char*>(std::memchr(from, c, static_cast<std::size_t>(to - from)));
}
const QChar* NextOf(const QChar* from, const QChar* to, QChar c)
{
    const qsizetype at = QStringView(from, to - from).indexOf(c);
    return at < 0 ? nullptr : from + at;
}

// At `p`: the first character, then the others from the last back to the second.
template <typename Char, typename Fold>
bool MatchFromEnd(const Char* p, const Char* pattern, qsizetype length, Fold fold)
{
    // Reads p[0] unconditionally, so callers must have checked that the pattern has at least one
    // character and fits at p.
    if (!(fold(p[0]) == fold(pattern[0])))
        return false;
    for (qsizetype i = length - 1; i >= 1; --i) {
        if (!(fold(p[i]) == fold(pattern[i])))
            return false;
    }
    return true;
}

template <typename Char, typename Fold>
qsizetype SearchBackward(const Char* text, const Char* pattern, qsizetype textLength, qsizetype patternLength,
                         qsizetype startPosition, Fold fold)
{
    // Without this test an empty pattern would be read, or a start would be tried from which the
    // pattern runs past the text.
    if (patternLength < 1 || patternLength > textLength)
        return 0;
    qsizetype position = startPosition;
    if (startPosition == 0 || startPosition + patternLength >= textLength)
        position = textLength - patternLength + 1;
    // Starts are tried from high to low, so the first hit is the one nearest the end. The position
    // counts from 1, hence the - 1 when it becomes a pointer.
    for (; position >= 1; --position) {
        if (MatchFromEnd(text + position - 1, pattern, patternLength, fold))
            return position;
    }
    return 0;
}

template <typename Char, typename Fold>
const Char* SearchForward(const Char* text, const Char* pattern, qsizetype textLength,
                          qsizetype patternLength, Fold fold)
{
    if (patternLength <= 0 || textLength < patternLength)
        return nullptr;
    // The last start that leaves room for the whole pattern, itself included in the loop: with 10
    // characters and a pattern of 3 it is offset 7.
    const Char* last = text + textLength - patternLength;
    for (const Char* p = text; p <= last; ++p) {
        if (MatchFromEnd(p, pattern, patternLength, fold))
            return p;
    }
    return nullptr;
}

}  // namespace

const std::array<char16_t, 256> gFastUpperTable = BuildUpperTable();

QChar FastUpper(QChar c)
{
    const char16_t u = c.unicode();
    // The table covers codes up to 255 only, so larger ones must not index it.
    return u < 256 ? QChar(gFastUpperTable[u]) : UpperCase1252(c);
}

template <typename Char>
bool EqualFromEnd(const Char* a, const Char* b, qsizetype lengthA, qsizetype lengthB)
{
    // A negative length is measured here, and a null pointer then counts as an empty text.
    if (lengthA < 0)
        lengthA = a ? ZeroTerminatedLength(a) : 0;
    if (lengthB < 0)
        lengthB = b ? ZeroTerminatedLength(b) : 0;
    // Two empty texts are not reported as equal. Testing the lengths first also keeps the loop
    // within both texts.
    if (lengthA <= 0 || lengthA != lengthB)
        return false;
    for (qsizetype i = lengthA - 1; i >= 0; --i) {
        if (!(a[i] == b[i]))
            return false;
    }
    return true;
}

template <typename Char>
const Char* FindMemPattern(const Char* data, const Char* pattern, qsizetype dataLength,
                           qsizetype patternLength)
{
    if (patternLength <= 0 || dataLength < patternLength)
        return nullptr;
    // NextOf searches only up to this point, so whatever it finds has room for the whole pattern.
    // For "aab" in "aaab" the starts are offsets 0 and 1: the first fails on its last character,
    // the second matches.
    const Char* stop = data + dataLength - patternLength + 1;  // one past the last start
    const Char first = pattern[0];
    for (const Char* p = data; p < stop; ++p) {
        // Finding the first character with the library's vectorised scan keeps the same order of
        // comparisons at every start that is examined in full.
        p = NextOf(p, stop, first);
        if (!p)
            return nullptr;
        if (MatchFromEnd(p, pattern, patternLength, [](Char c) { return c; }))
            return p;
    }
    return nullptr;
}

template <typename Char>
qsizetype FindStringFrom(const Char* text, const Char* search, qsizetype textLength, qsizetype searchLength,
                         qsizetype startPosition)
{
    if (startPosition < 1 || textLength <= 0 || searchLength <= 0 || startPosition > textLength)
        return 0;
    // The search sees only the rest of the text, but the result counts from the beginning: "abc"
    // in "abcabc" from position 2 is found at offset 3 and returned as 4.
    const Char* found
        = FindMemPattern(text + startPosition - 1, search, textLength - startPosition + 1, searchLength);
    return found ? found - text + 1 : 0;
}

template <typename Char>
qsizetype FindBackward(const Char* text, const Char* pattern, qsizetype textLength, qsizetype patternLength,
                       qsizetype startPosition)
{
    return SearchBackward(text, pattern, textLength, patternLength, startPosition, [](Char c) { return c; });
}

template <typename Char>
qsizetype FindBackwardNoCase(const Char* text, const Char* pattern, qsizetype textLength,
                             qsizetype patternLength, qsizetype startPosition)
{
    return SearchBackward(text, pattern, textLength, patternLength, startPosition,
                          [](Char c) { return UpperOf(c); });
}

template <typename Char>
const Char* FindTextNoCase(const Char* text, const Char* pattern, qsizetype textLength,
                           qsizetype patternLength)
{
    // Lowering ASCII letters only means that é and É differ here, unlike in FindBackwardNoCase on
    // QChar texts.
    return SearchForward(text, pattern, textLength, patternLength, [](Char c) { return LowerAscii(c); });
}

const QChar* FindTextNoCaseW(const QChar* text, const QChar* pattern, qsizetype textLength,
                             qsizetype patternLength)
{
    if (textLength <= 0 || patternLength <= 0)
        return nullptr;
    // Folding works on one UTF-16 unit at a time, so a match has as many units as the pattern; ß
    // does not match "ss".
    return SearchForward(text, pattern, textLength, patternLength, [](QChar c) { return c.toCaseFolded(); });
}

// The template bodies are in this source file, so other sources can link only against the types
// instantiated here. A new character type needs its own line below, plus overloads of NextOf,
// UpperOf and LowerAscii.
#define ZV_INSTANTIATE_FAST_SEARCH(Char)                                                                     \
    template bool EqualFromEnd<Char>(const Char*, const Char*, qsizetype, qsizetype);                        \
    template const Char* FindMemPattern<Char>(const Char*, const Char*, qsizetype, qsizetype);               \
    template qsizetype FindStringFrom<Char>(const Char*, const Char*, qsizetype, qsizetype, qsizetype);      \
    template qsizetype FindBackward<Char>(const Char*, const Char*, qsizetype, qsizetype, qsizetype);        \
    template qsizetype FindBackwardNoCase<Char>(const Char*, const Char*, qsizetype, qsizetype, qsizetype);  \
    template const Char* FindTextNoCase<Char>(const Char*, const Char*, qsizetype, qsizetype);

ZV_INSTANTIATE_FAST_SEARCH(char)
ZV_INSTANTIATE_FAST_SEARCH(QChar)
#undef ZV_INSTANTIATE_FAST_SEARCH
