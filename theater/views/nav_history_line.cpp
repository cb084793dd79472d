/*
 * Writes an entry as one text line and reads it back. Fields have no names, so ToLine and
 * ParseLine must agree on their order and number, and a change to one needs the same change in the
 * other to keep saved files readable. Texts pass through navEscape on the way out and navUnescape
 * on the way in. ToLine takes its separator from the caller, but the escaping and ParseLine work
 * with 0x1F, so a line meant to be read back has to be written with that.
 */
#include "foundation/text/formatting.h"
#include "foundation/text/tokenizer.h"
#include "theater/views/nav_history_item.h"

#include <algorithm>
#include <vector>

namespace {

constexpr QChar kNavEscape = QChar(0x1B);
constexpr QChar kNavSeparator = QChar(0x1F);
// Ends each list item rather than standing between items: "a" and "b" are written as "a|b|".
constexpr QChar kNavListEnd = QChar(u'|');
// A year range of an older line wider than this is garbage, not years: it would fill the set
// with millions of entries.
constexpr int kNavMaxYearSpan = 10000;

// The escape of the library's filter texts (0x1B before the escape itself, "U" for 0x1F), with
// letters of our own for CR, LF and, inside list items, "|": so no text ends its field, its
// list item or the line.
bool navNeedsEscape(QChar c, bool listItem)
{
    return c == kNavEscape || c == kNavSeparator || c == QChar(u'\r') || c == QChar(u'\n')
        || (listItem && c == kNavListEnd);
}

// The list item "a|b" becomes a, 0x1B, P, b; as a plain field text it stays as it is, since "|"
// ends nothing there.
QString navEscape(const QString& text, bool listItem)
{
    // Most texts hold nothing to escape: they are written as they are, without a copy.
    if (std::none_of(text.begin(), text.end(), [listItem](QChar c) { return navNeedsEscape(c, listItem); }))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const QChar code = c == kNavEscape ? kNavEscape
            : c == kNavSeparator           ? QChar(u'U')
            : c == QChar(u'\r')            ? QChar(u'C')
            : c == QChar(u'\n')            ? QChar(u'L')
            : listItem && c == kNavListEnd ? QChar(u'P')
                                           : QChar();
        // A null code means the character needs no escape.
        if (!code.isNull()) {
            out += kNavEscape;
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

QString navUnescape(const QString& text)
{
    if (!text.contains(kNavEscape))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An escape at the very end has no letter after it and is kept as a plain character.
        if (text[i] != kNavEscape || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        // The code is consumed together with its escape. So 0x1B 0x1B U gives 0x1B and the letter
        // U, not a separator. An unknown code stands for itself, which is also how the doubled
        // escape is undone.
        const QChar code = text[++i];
        out += code == QChar(u'U') ? kNavSeparator
            : code == QChar(u'C')  ? QChar(u'\r')
            : code == QChar(u'L')  ? QChar(u'\n')
            : code == QChar(u'P')  ? kNavListEnd
                                   : code;
    }
    return out;
}

QString navFlag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString navListField(const QStringList& items)
{
    if (items.isEmpty())
        return QString(kNavListEnd);
    QString field;
    for (const QString& item : items) {
        field += navEscape(item, true);
        field += kNavListEnd;
    }
    return field;
}

// Splits first and unescapes afterwards: an escaped "|" is still 0x1B P during the split, so it
// cannot cut an item in two.
QStringList navReadList(TParsePChar& parser)
{
    QStringList items;
    parser.NextList(items, kNavListEnd);
    for (QString& item : items)
        item = navUnescape(item);
    return items;
}

}  // namespace

QString TNavHistoryItem::ToLine(QChar Separator)
{
    YearsOn = YearsOn && !Years.empty();
    // The set has no fixed order; sorting makes equal sets give equal lines.
    std::vector<int> years(Years.begin(), Years.end());
    std::sort(years.begin(), years.end());
    QString yearField;
    for (const int year : years)
        yearField += QString::number(year) + kNavListEnd;
    if (yearField.isEmpty())
        yearField = QString(kNavListEnd);

    // Fills the places of fields ParseLine skips. They have to stay, or the fields after them
    // would shift.
    const QString zero = QStringLiteral("0");
    const QStringList fields = {
        navEscape(Caption, false),
        zero,
        zero,
        zero,
        zero,
        navFlag(SearchOn),
        navEscape(SearchText, false),
        navFlag(RatingOn),
        QString::number(RatingMin),
        QString::number(RatingMax),
        QString::number(RatingUnratedMode),
        navFlag(YearsOn),
        QStringLiteral("n"),
        yearField,
        navFlag(DateOn),
        QString::number(DateFrom),
        QString::number(DateTo),
        QString::number(SortIndex),
        navEscape(FocusedAlbum, false),
        navFlag(GenresOn),
        navListField(Genres),
        navFlag(FoldersOn),
        navListField(Folders),
        navFlag(ChartsOn),
        QString::number(ChartFrom),
        QString::number(ChartTo),
        zero,
        QString(),
        navFlag(SimilarOn),
        navEscape(SimilarArtist, false),
        QString::number(SimilarFrom),
        QString::number(SimilarTo),
        navFlag(ForgottenOn),
        QString::number(ForgottenDays),
        navFlag(PopularOn),
        QString::number(PopularMinutes),
        QString::number(Reserved),
        navFlag(SearchPlus),
    };
    // Starts at 1 for the extra separator at the end of the line; each field adds its length and
    // its own separator.
    qsizetype size = 1;
    for (const QString& field : fields)
        size += field.size() + 1;
    QString line;
    line.reserve(size);
    for (const QString& field : fields) {
        line += field;
        line += Separator;
    }
    line += Separator;
    return line;
}

bool TNavHistoryItem::ParseLine(const QString& Line)
{
    // Years is filled by inserting, so years from an earlier use of the entry would otherwise
    // remain.
    Folders.clear();
    Genres.clear();
    Years.clear();
    TParsePChar p(Line, kNavSeparator);
    for (int i = 0; i <= 4; ++i)  // the caption (built below) and four unused fields
        p.NextString();
    SearchOn = p.NextBool(false);
    SearchText = navUnescape(p.NextString());
    RatingOn = p.NextBool(false);
    RatingMin = p.NextInt(0);
    RatingMax = p.NextInt(0);
    RatingUnratedMode = p.NextInt(0);
    YearsOn = p.NextBool(false);
    // Tells the two year forms apart: "n" announces a list in the next field, anything else is
    // itself the first year. Both forms take two fields, so the reads below line up either way.
    const QString yearForm = p.NextString();
    if (yearForm == QStringLiteral("n")) {
        // Read even when the filter is off, to move the parser past the field.
        const QStringList listed = navReadList(p);
        if (YearsOn) {
            for (const QString& year : listed)
                Years.insert(PCharToInt(year));
        }
    } else {
        // The older form: a first and a last year.
        const int first = PCharToInt(yearForm);
        const int last = PCharToInt(p.NextString());
        // 1990 and 1999 give ten years. A zero at either end, a reversed range or one that is too
        // wide gives none, and the filter is then switched off below.
        if (first != 0 && last != 0 && last >= first && last - first < kNavMaxYearSpan) {
            for (int year = first; year <= last; ++year)
                Years.insert(year);
        }
    }
    YearsOn = YearsOn && !Years.empty();
    DateOn = p.NextBool(false);
    DateFrom = p.NextInt(0);
    DateTo = p.NextInt(0);
    SortIndex = p.NextInt(0);
    FocusedAlbum = navUnescape(p.NextString());
    GenresOn = p.NextBool(false);
    Genres = navReadList(p);
    FoldersOn = p.NextBool(false);
    Folders = navReadList(p);
    ChartsOn = p.NextBool(false);
    ChartFrom = p.NextInt(-1);
    ChartTo = p.NextInt(-1);
    // Skips the two placeholders ToLine writes after the chart positions.
    p.NextString();
    p.NextString();
    SimilarOn = p.NextBool(false);
    SimilarArtist = navUnescape(p.NextString());
    SimilarFrom = p.NextInt(50);
    SimilarTo = p.NextInt(100);
    ForgottenOn = p.NextBool(false);
    ForgottenDays = p.NextInt(0);
    PopularOn = p.NextBool(false);
    PopularMinutes = p.NextInt(0);
    Reserved = p.NextInt(0);
    SearchPlus = p.NextBool(true);
    // Comes last because it reads the fields set above. The caption stored in the line is ignored,
    // so the text comes from the present name tables.
    BuildCaption();
    return true;
}
