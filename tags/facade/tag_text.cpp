#include "tags/facade/tag_text.h"

#include "foundation/text/formatting.h"

namespace {

// Delphi-style trim: everything up to the blank counts as white space at both ends.
QString TrimControls(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b].unicode() <= 32)
        ++b;
    while (e > b && text[e - 1].unicode() <= 32)
        --e;
    return (b == 0 && e == text.size()) ? text : text.mid(b, e - b);
}

// The 1-based position of the number's separator, 0 when the text has no leading number.
qsizetype LeadingNumberEnd(const QString& text, bool anySeparator)
{
    if (text.size() < 3)
        return 0;
    auto inRange = [](qsizetype p) { return p >= 2 && p <= 4; };
    qsizetype p = text.indexOf(u'-') + 1;
    if (anySeparator && !inRange(p)) {
        p = text.indexOf(u' ') + 1;
        if (!inRange(p))
            p = text.indexOf(u'.') + 1;
    }
    if (!inRange(p) || !IsDigitChar(text[0]))
        return 0;
    for (qsizetype i = 1; i < p - 1; ++i)
        if (!IsDigitChar(text[i]) && text[i] != u' ' && text[i] != u'.')
            return 0;
    return p;
}

}  // namespace

QString CleanTagText(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u < 32 && u != 13 && u != 10)
            c = u' ';
    }
    // Byte 255 padded fixed 8-bit fields: only the run at the end (behind any trailing blanks) is
    // padding; inside a text the character is a letter ("Haÿ-les-Roses", "L'Haÿ ÿÿ").
    bool padding = false;
    for (qsizetype i = out.size() - 1; i >= 0; --i) {
        const char16_t u = out[i].unicode();
        if (u == 255) {
            padding = true;
            out[i] = u' ';
        } else if (u > 32 || (padding && text[i] == u' ')) {  // controls belong to the padding
            break;
        }
    }
    return TrimControls(out);
}

bool RemoveLeadingTrackNumber(QString& text, bool anySeparator)
{
    text = TrimControls(text);
    const qsizetype p = LeadingNumberEnd(text, anySeparator);
    if (p == 0)
        return false;
    text = TrimControls(text.mid(p));
    return true;
}

bool StripLeadingTrackNumber(const QString& text, QString& result)
{
    result = text;
    return RemoveLeadingTrackNumber(result, true);
}

bool HasLeadingTrackNumber(const QString& text)
{
    return LeadingNumberEnd(TrimControls(text), true) != 0;
}

bool IsBlankText(const QString& text)
{
    for (QChar c : text)
        if (c != u' ' && c != u'\t')
            return false;
    return true;
}
