/*
 * Turns comma-separated similar-artist lines into keyed, scored entries and tests whether a raw
 * reply holds a usable one. Both paths split lines with splitEntry, but parsing accepts a bad
 * score as 0, while the reply test demands digits. Nothing is kept between calls.
 */
#include "online/services/similar_list.h"

#include "foundation/text/formatting.h"
#include "foundation/text/matching_keys.h"
#include "foundation/text/xml_reader.h"
#include "online/http/url_helpers.h"

namespace {

constexpr int kKeyLength = 30;

bool splitEntry(const QString& line, QStringList& fields)
{
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
        return false;
    // Empty parts count as fields, so "80," passes with an empty name; fields is overwritten even
    // when the result is false.
    fields = line.split(QLatin1Char(','));
    return fields.size() == 2 || fields.size() == 3;
}

// The result is a view into field, which must stay alive and unchanged while it is used; "87.5"
// gives "87".
QStringView scoreText(const QString& field)
{
    const qsizetype dot = field.indexOf(QLatin1Char('.'));
    return dot < 0 ? QStringView(field) : QStringView(field).left(dot);
}

bool isNumber(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    // A sign is refused too: "-5" is not a number here.
    for (QChar c : trimmed) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

}  // namespace

QString SimilarArtistKey(const QString& Name)
{
    return MakeArtistKey(Name, true, kKeyLength);
}

QList<TSimilarEntry> ParseSimilarList(const QStringList& Lines)
{
    QList<TSimilarEntry> entries;
    QStringList fields;
    for (const QString& line : Lines) {
        if (!splitEntry(line, fields))
            continue;
        const QString name = TXMLNode::DecodeText(fields.last().toUtf8(), true);
        entries.append({SimilarArtistKey(name), TextToIntDef(scoreText(fields.first()), 0)});
    }
    return entries;
}

bool HasSimilarEntry(const QByteArray& Reply)
{
    QStringList fields;
    for (const QString& line : ReplyLines(Reply)) {
        if (splitEntry(line, fields) && isNumber(scoreText(fields.first()))
            && !fields.last().trimmed().isEmpty())
            return true;
    }
    return false;
}
