/*
 * One list of accented letters feeds the table builders, which walk the 256 codes at compile time.
 * The key tables differ only in two choices: whether an accented letter is folded or kept, and
 * which code stands for everything that is neither letter nor digit. The remaining tables change
 * just a few codes and pass the others through.
 */
#include "foundation/text/char_tables.h"

namespace {

// What the folding list gives for one code: 0 when the code is not an accented letter.
constexpr char foldedLetter(int code)
{
    // Single codes come first, the contiguous runs after the switch. The multiplication sign 215
    // and the division sign 247 lie between runs and so give 0.
    switch (code) {
    case 131:
        return 'f';
    case 138:
        return 'S';
    case 140:
        return 'O';
    case 154:
        return 's';
    case 156:
        return 'o';
    case 159:
        return 'Y';
    case 199:
        return 'C';
    case 208:
        return 'E';
    case 209:
        return 'N';
    case 216:
        return 'O';
    case 223:
        return 's';
    case 231:
        return 'c';
    case 241:
        return 'n';
    case 248:
        return 'o';
    case 253:
    case 255:
        return 'y';
    default:
        break;
    }
    if (code >= 192 && code <= 198)
        return 'A';
    if (code >= 200 && code <= 203)
        return 'E';
    if (code >= 204 && code <= 207)
        return 'I';
    if (code >= 210 && code <= 214)
        return 'O';
    if (code >= 217 && code <= 220)
        return 'U';
    if (code >= 224 && code <= 230)
        return 'a';
    if (code >= 232 && code <= 235)
        return 'e';
    if (code >= 236 && code <= 239)
        return 'i';
    if (code >= 242 && code <= 246)
        return 'o';
    if (code >= 249 && code <= 252)
        return 'u';
    return 0;
}

constexpr bool isLowerOrDigit(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}
constexpr bool isUpper(int c)
{
    return c >= 'A' && c <= 'Z';
}
// Adding 32 turns an ASCII capital into its small letter, 'A' (65) into 'a' (97).
constexpr std::uint8_t lower(int c)
{
    return static_cast<std::uint8_t>(isUpper(c) ? c + 32 : c);
}

enum class Accents { Fold, Keep };

constexpr CharTable keyTable(Accents accents, std::uint8_t other)
{
    CharTable t {};
    for (int c = 0; c < 256; ++c) {
        // Accented letters are settled before the ASCII tests, since otherwise they would end up
        // as the filler. Code 201 (É) is listed as 'E' and becomes 'e' when folding; when keeping,
        // it stays 201, capital included.
        const char folded = foldedLetter(c);
        if (folded != 0)
            t[c] = accents == Accents::Fold ? lower(folded) : static_cast<std::uint8_t>(c);
        else if (isLowerOrDigit(c))
            t[c] = static_cast<std::uint8_t>(c);
        else if (isUpper(c))
            t[c] = lower(c);
        else
            t[c] = other;
    }
    return t;
}

constexpr CharTable foldAccentsTable()
{
    CharTable t {};
    for (int c = 0; c < 256; ++c) {
        const char folded = foldedLetter(c);
        t[c] = static_cast<std::uint8_t>(folded != 0 ? folded : c);
    }
    return t;
}

// A tab (9) becomes a blank while line breaks 10 and 13 survive, so the text keeps its lines and
// its length.
constexpr CharTable printableTable()
{
    CharTable t {};
    for (int c = 0; c < 256; ++c)
        t[c] = static_cast<std::uint8_t>((c < 32 && c != 10 && c != 13) || c == 255 ? 32 : c);
    return t;
}

}  // namespace

// The folding list names some upper-case letters with a lower-case base (223, ß, is "s";
// 131, ƒ, is "f"); foldedLetter gives the letter as listed, and keyTable lower-cases it.
const CharTable gFoldAccentsTable = foldAccentsTable();
// A filler of 0 marks codes to be dropped, so "a-b" can close up to "ab"; with a filler of 32 the
// gap between the words stays.
const CharTable gKeyCharsTable = keyTable(Accents::Fold, 0);
const CharTable gKeyCharsBlankTable = keyTable(Accents::Fold, 32);
const CharTable gAccentKeyTable = keyTable(Accents::Keep, 0);
const CharTable gAccentKeyBlankTable = keyTable(Accents::Keep, 32);
const CharTable gAccentKeyPlusTable = keyTable(Accents::Keep, '+');
const CharTable gPrintableTable = printableTable();
