#include "library/filters/filter_text.h"

namespace {

constexpr QChar kEscape = QChar(0x1B);
constexpr QChar kFieldEnd = QChar(0x1E);
constexpr QChar kGroupEnd = QChar(0x1F);

QString escaped(const QString& field)
{
    QString text;
    text.reserve(field.size());
    for (const QChar c : field) {
        if (c == kEscape || c == kFieldEnd || c == kGroupEnd)
            text += kEscape;
        text += c == kFieldEnd ? QChar(u'R') : c == kGroupEnd ? QChar(u'U') : c;
    }
    return text;
}

}  // namespace

void AppendFilterGroup(QString& text, const QStringList& fields)
{
    for (const QString& field : fields)
        text += escaped(field) + kFieldEnd;
    text += kGroupEnd;
}

QString UnescapeFilterField(const QString& field)
{
    QString text;
    text.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != kEscape || i + 1 == field.size()) {
            text += field[i];
            continue;
        }
        const QChar code = field[++i];
        text += code == QLatin1Char('R') ? kFieldEnd : code == QLatin1Char('U') ? kGroupEnd : code;
    }
    return text;
}
