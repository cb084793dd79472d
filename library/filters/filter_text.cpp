/*
 * Escapes filter fields for the text form and undoes it. Separators inside a field are replaced by
 * letters, so a reader can split at the raw separators first and unescape afterwards.
 */
#include "library/filters/filter_text.h"

#include "library/model/filter.h"

namespace {

constexpr QChar kEscape = QChar(0x1B);

QString escaped(const QString& field)
{
    QString text;
    text.reserve(field.size());
    for (const QChar c : field) {
        if (c == kEscape || c == kFilterFieldEnd || c == kFilterGroupEnd)
            text += kEscape;
        // A field of "a", 0x1E, "b" becomes "a", 0x1B, "R", "b".
        text += c == kFilterFieldEnd ? QChar(u'R') : c == kFilterGroupEnd ? QChar(u'U') : c;
    }
    return text;
}

}  // namespace

void AppendFilterGroup(QString& text, const QStringList& fields)
{
    for (const QString& field : fields)
        text += escaped(field) + kFilterFieldEnd;
    text += kFilterGroupEnd;
}

QString UnescapeFilterField(const QString& field)
{
    QString text;
    text.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // An escape with nothing after it is kept as a plain character.
        if (field[i] != kEscape || i + 1 == field.size()) {
            text += field[i];
            continue;
        }
        const QChar code = field[++i];
        // Any other code stands for itself, which turns a doubled escape back into one.
        text += code == QLatin1Char('R') ? kFilterFieldEnd
            : code == QLatin1Char('U')   ? kFilterGroupEnd
                                         : code;
    }
    return text;
}
