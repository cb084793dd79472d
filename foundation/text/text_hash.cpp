#include "foundation/text/text_hash.h"

#include <QString>

namespace {
char16_t foldAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

bool isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

bool sameLowerCopies(QStringView a, QStringView b)
{
    return a.toString().toLower() == b.toString().toLower();
}
}  // namespace

size_t FastLowerTextHash(QStringView text)
{
    // Album keys are cut to some 30 characters; a longer text is rare enough to take the copy.
    constexpr qsizetype kOnStack = 128;
    if (text.size() <= kOnStack) {
        char16_t folded[kOnStack];
        qsizetype i = 0;
        for (; i < text.size() && text[i].unicode() < 0x80; ++i)
            folded[i] = foldAscii(text[i].unicode());
        if (i == text.size())
            return FastTextHash(QStringView(folded, text.size()));
    }
    // The lower case of an ASCII text is its ASCII folding: both ways hash the same characters.
    return FastTextHash(text.toString().toLower());
}

bool SameLowerText(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return !(isAscii(a) && isAscii(b)) && sameLowerCopies(a, b);
    // Up to the first character outside ASCII both lower cases are the ASCII foldings, place by
    // place, so a difference there decides; from that character on, only the copies can tell.
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t ca = a[i].unicode();
        const char16_t cb = b[i].unicode();
        if (ca >= 0x80 || cb >= 0x80)
            return sameLowerCopies(a, b);
        if (foldAscii(ca) != foldAscii(cb))
            return false;
    }
    return true;
}
