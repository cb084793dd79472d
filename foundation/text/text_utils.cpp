/*
 * Splits, joins, replaces, trims, compares and re-cases QString texts, and decodes HTML character
 * entities. Two things outlive a call: a pair of collators per thread behind the locale-aware
 * comparisons, and one process-wide entity table under a reader-writer lock, which AddHtmlEntity
 * extends and DecodeHtmlEntities walks in order. Splitting at characters rests on SplitAtChars;
 * CleanPathsW calls CleanPathW for each path, which sends the last components through
 * CleanFileNameW. In the QString functions positions and lengths count UTF-16 code units.
 */
#include "foundation/text/text_utils.h"

#include "foundation/text/formatting.h"

#include <QCollator>

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <utility>
#include <vector>

namespace {

bool IsBreak(QChar c, QStringView set)
{
    return set.contains(c);
}

// Touches only A to Z, which lie 32 below their small letters; an accented capital such as U+00C9
// comes back unchanged.
char16_t LowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}
char16_t UpperAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}

// Each thread builds its collators on its first call, with the default locale of that moment; a
// later change of the default does not reach them. The reference belongs to the calling thread and
// must not be handed to another.
const QCollator& Collator(bool ignoreCase)
{
    // QCollator is reentrant, not thread-safe: one pair per thread.
    thread_local const QCollator sensitive = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    thread_local const QCollator insensitive = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return ignoreCase ? insensitive : sensitive;
}

// --- HTML entity table ---

struct Entity {
    // Both encodings are worked out once, when the row is added, so that neither form of
    // DecodeHtmlEntities converts anything per row.
    QString text;
    QString character;
    QByteArray textBytes;
    QByteArray utf8;
};

// An append-only list of rows whose order is part of the result: decoding applies them one after
// another, and what one row puts in can complete the entity of a later one.
class EntityTable {
public:
    // Build appends without the lock, which is fine only because no other thread can reach the
    // table before its constructor ends.
    EntityTable() { Build(); }

    // Duplicates are not looked for. A second row for the same entity stands behind the first,
    // which has by then replaced the occurrences it found.
    void Add(const QString& entity, QChar c)
    {
        std::unique_lock lock(mutex_);
        Append(entity, c);
    }

    // The shared lock is held for the whole walk, so decoders run side by side while Add waits.
    // `apply` must not call Add: the thread would ask for the exclusive lock while holding the
    // shared one.
    template <typename Apply>
    void ForEach(Apply apply) const
    {
        std::shared_lock lock(mutex_);
        for (const Entity& e : entities_)
            apply(e);
    }

private:
    // Expects the caller to hold the exclusive lock or to be the constructor. One QChar per row
    // means that a character above U+FFFF cannot be a replacement.
    void Append(const QString& entity, QChar c)
    {
        const QString s(c);
        entities_.push_back({entity, s, entity.toUtf8(), s.toUtf8()});
    }

    // Makes a decimal row, such as "&#8364;" for U+20AC. The closing semicolon is part of the
    // search text, which keeps the row of code 10 from matching inside "&#100;".
    void AddCode(int code) { Append(QStringLiteral("&#%1;").arg(code), QChar(char16_t(code))); }

    // Both ends are included: 8592 to 8596 adds five rows.
    void AddRange(int from, int to)
    {
        for (int code = from; code <= to; ++code)
            AddCode(code);
    }

    void Build()
    {
        // The web pages this decodes rely on these three rows as they are: "&nbsp;" as "|",
        // "&iexcl;" as "í" and the row spelled "&Aelig;".
        static constexpr std::pair<const char16_t*, char16_t> kNamed[] = {
            {u"&amp;", u'&'},    {u"&quot;", u'"'},   {u"&lt;", u'<'},     {u"&gt;", u'>'},
            {u"&nbsp;", u'|'},   {u"&iexcl;", 0xED},  {u"&cent;", 0xA2},   {u"&pound;", 0xA3},
            {u"&copy;", 0xA9},   {u"&aacute;", 0xE1}, {u"&Aacute;", 0xC1}, {u"&aelig;", 0xE6},
            {u"&Aelig;", 0xC6},  {u"&agrave;", 0xE0}, {u"&Agrave;", 0xC0}, {u"&aring;", 0xE5},
            {u"&Aring;", 0xC5},  {u"&auml;", 0xE4},   {u"&Auml;", 0xC4},   {u"&Acirc;", 0xC2},
            {u"&acirc;", 0xE2},  {u"&atilde;", 0xE3}, {u"&Atilde;", 0xC3}, {u"&ccedil;", 0xE7},
            {u"&Ccedil;", 0xC7}, {u"&eacute;", 0xE9}, {u"&Eacute;", 0xC9}, {u"&egrave;", 0xE8},
            {u"&Egrave;", 0xC8}, {u"&ecirc;", 0xEA},  {u"&Ecirc;", 0xCA},  {u"&euml;", 0xEB},
            {u"&Euml;", 0xCB},   {u"&icirc;", 0xEE},  {u"&Icirc;", 0xCE},  {u"&iacute;", 0xED},
            {u"&Iacute;", 0xCD}, {u"&igrave;", 0xEC}, {u"&Igrave;", 0xCC}, {u"&iuml;", 0xEF},
            {u"&Iuml;", 0xCF},   {u"&ntilde;", 0xF1}, {u"&Ntilde;", 0xD1}, {u"&ograve;", 0xF2},
            {u"&Ograve;", 0xD2}, {u"&oacute;", 0xF3}, {u"&Oacute;", 0xD3}, {u"&ouml;", 0xF6},
            {u"&Ouml;", 0xD6},   {u"&oslash;", 0xF8}, {u"&Oslash;", 0xD8}, {u"&Ocirc;", 0xD4},
            {u"&ocirc;", 0xF4},  {u"&otilde;", 0xF5}, {u"&Otilde;", 0xD5}, {u"&uuml;", 0xFC},
            {u"&Uuml;", 0xDC},   {u"&uacute;", 0xFA}, {u"&Uacute;", 0xDA}, {u"&ucirc;", 0xFB},
            {u"&Ucirc;", 0xDB},  {u"&Ugrave;", 0xD9}, {u"&ugrave;", 0xF9}, {u"&yacute;", 0xFD},
            {u"&Yacute;", 0xDD}, {u"&yuml;", 0xFF},
        };
        // The named rows go in before the numeric ones, so "&#38;lt;" ends as "&lt;": the "&lt;"
        // row has already run when the row of code 38 puts in the "&".
        for (const auto& [name, c] : kNamed)
            Append(QString::fromUtf16(name), QChar(c));
        for (int code : {338, 339, 352, 353, 376, 402, 710, 732})
            AddCode(code);
        // Codes 10 to 255 are the characters of those bytes in the 8-bit code page, so "&#150;"
        // is the en dash that Western pages mean by it.
        for (int code = 10; code <= 255; ++code) {
            Append(QStringLiteral("&#%1;").arg(code), Windows1252ToChar(static_cast<unsigned char>(code)));
        }
        AddRange(913, 982);
        AddRange(8194, 8260);
        for (int code : {8364, 8465, 8472, 8476, 8482, 8501})
            AddCode(code);
        AddRange(8592, 8596);
        AddCode(8629);
        AddRange(8656, 8660);
        AddRange(8704, 8747);
        for (int code : {8756, 8764, 8773, 8774, 8776})
            AddCode(code);
    }

    mutable std::shared_mutex mutex_;
    std::vector<Entity> entities_;
};

// Built on the first call, and C++ makes that first construction safe when several threads arrive
// at once.
EntityTable& Entities()
{
    static EntityTable table;
    return table;
}

}  // namespace

int LocaleCompareText(QStringView a, QStringView b)
{
    return Collator(true).compare(a, b);
}

int LocaleCompareStr(QStringView a, QStringView b)
{
    return Collator(false).compare(a, b);
}

// Folding to upper case decides where the characters between "Z" and "a" sort: "_" (95) comes
// after every letter, so "a_" against "ab" gives 95 - 66 = 29.
int CompareTextAscii(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int ca = UpperAscii(a[i].unicode());
        const int cb = UpperAscii(b[i].unicode());
        if (ca != cb)
            return ca - cb;
    }
    // With a shared beginning the shorter text comes first: "ab" against "abc" gives -1.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool SameTextAscii(QStringView a, QStringView b)
{
    return a.size() == b.size() && CompareTextAscii(a, b) == 0;
}

// Neither output may be the same object as `text`, since both are emptied before it is read.
int SplitAtChar(const QString& text, QChar c, QString& left, QString& right)
{
    left.clear();
    right.clear();
    if (text.isEmpty())
        return 0;
    const qsizetype at = text.indexOf(c);
    // A lone character goes to `left` even when it is the separator itself. In longer texts a side
    // may be empty: ",a" gives "" and "a", with result 2.
    if (text.size() == 1 || at < 0) {
        left = text;
        return 1;
    }
    left = text.left(at);
    right = text.mid(at + 1);
    return 2;
}

// Example with "," as delimiter: "a,,b," adds "a" and "b" and returns 2; with keepEmpty it adds
// "a", "" and "b" and returns 3. Without delimiters a non-empty text is one piece.
int SplitAtChars(QStringView text, QStringView delimiters, QStringList& list, bool keepEmpty)
{
    int added = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsBreak(text[i], delimiters))
            continue;
        if (i > start || keepEmpty) {
            list.append(text.sliced(start, i - start).toString());
            ++added;
        }
        start = i + 1;
    }
    // After a final delimiter `start` equals the size, which is why no empty last piece appears
    // even with keepEmpty.
    if (start < text.size()) {
        list.append(text.sliced(start).toString());
        ++added;
    }
    return added;
}

int SplitAtCharsW(QStringView text, QStringView delimiters, QStringList& list)
{
    return SplitAtChars(text, delimiters, list, false);
}

// The count covers all pieces, though only two are handed out: "a=b=c" gives "a", "b" and 3. The
// pieces are copied before the outputs are set, so an output may be `text` itself.
int SplitInTwo(const QString& text, QStringView delimiters, QString& first, QString& second)
{
    QStringList pieces;
    const int n = SplitAtChars(text, delimiters, pieces, false);
    first = n > 0 ? pieces[0] : text;
    second = n > 1 ? pieces[1] : QString();
    return n;
}

int SplitInTwoW(const QString& text, QStringView delimiters, QString& first, QString& second)
{
    return SplitInTwo(text, delimiters, first, second);
}

// The list is emptied first, so `text` and `separator` must not be views into its items. Example
// with " and ": "a AND b and c" gives "a", "b" and "c".
int SplitAtTextW(QStringView text, QStringView separator, QStringList& list, bool keepEmpty)
{
    list.clear();
    // An empty separator would be found at `start` itself every time, and the loop below would
    // never move on.
    if (separator.isEmpty()) {
        if (!text.isEmpty())
            list.append(text.toString());
        return static_cast<int>(list.size());
    }
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = text.indexOf(separator, start, Qt::CaseInsensitive);
        if (at < 0)
            break;
        if (at > start || keepEmpty)
            list.append(text.sliced(start, at - start).toString());
        start = at + separator.size();
    }
    if (start < text.size())
        list.append(text.sliced(start).toString());
    return static_cast<int>(list.size());
}

// Keys and values are added together, so lists of equal length on entry keep matching indexes.
// Empty pieces are skipped before pairing: "a==b" still gives "a" and "b", while "=b" has one
// piece and is left out.
int SplitPairs(const QStringList& list, QStringView delimiters, QStringList& keys, QStringList& values)
{
    int pairs = 0;
    for (const QString& item : list) {
        QString key, value;
        SplitInTwo(item, delimiters, key, value);
        if (!key.isEmpty() && !value.isEmpty()) {
            keys.append(key);
            values.append(value);
            ++pairs;
        }
    }
    return pairs;
}

int AddTextLines(QStringView text, QStringList& list)
{
    int added = 0;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        list.append(text.sliced(start, i - start).toString());
        ++added;
        ++i;
        // At most one LF is taken along with the break before it. So "a", three LFs and "b" give
        // "a", "" and "b", whereas two CRs in a row end two lines.
        if (i < text.size() && text[i] == u'\n')
            ++i;  // CR LF and LF LF end one line
        start = i;
    }
    if (start < text.size()) {
        list.append(text.sliced(start).toString());
        ++added;
    }
    return added;
}

QString JoinStrings(const QStringList& list, const QString& separator, bool keepEmpty, bool trailingSeparator)
{
    if (list.isEmpty())
        return trailingSeparator ? separator : QString();
    QString result;
    for (const QString& item : list) {
        if (item.isEmpty() && !keepEmpty)
            continue;
        result += item;
        result += separator;
    }
    // Each kept item has put a separator behind itself, so exactly one is surplus. When every item
    // was skipped the result is empty and chop changes nothing.
    if (!trailingSeparator)
        result.chop(separator.size());
    return result;
}

QString JoinStringsW(const QStringList& list, const QString& separator, bool keepEmpty)
{
    return JoinStrings(list, separator, keepEmpty, false);
}

// The new text is built aside and `text` stays as it was until the end, so the found positions
// hold and `search` and `replacement` may be views into it. The result is true even when both are
// equal.
bool ReplaceAll(QString& text, QStringView search, QStringView replacement, int minLength)
{
    if (text.isEmpty() || search.isEmpty())
        return false;
    qsizetype at = text.indexOf(search);
    if (at < 0)
        return false;
    const qsizetype delta = replacement.size() - search.size();
    QString result;
    qsizetype length = text.size();
    qsizetype copied = 0;
    bool replaced = false;
    // `length` is the size the text would have if replacing stopped here. Example: removing "X"
    // from "aXbXc" with minLength 4 goes from 5 to 4, then stops before 3 and leaves "abXc".
    while (at >= 0 && length + delta >= minLength) {
        result += QStringView(text).sliced(copied, at - copied);
        result += replacement;
        length += delta;
        copied = at + search.size();
        replaced = true;
        at = text.indexOf(search, copied);
    }
    if (!replaced)
        return false;
    result += QStringView(text).sliced(copied);
    text = std::move(result);
    return true;
}

bool ReplaceAllW(QString& text, QStringView search, QStringView replacement, int minLength)
{
    return ReplaceAll(text, search, replacement, minLength);
}

// `chars` and `replacement` must not be views into `text`, which changes between the passes. A
// character that is found counts as a change even if it is replaced by itself.
bool ReplaceChars(QString& text, QStringView chars, QStringView replacement)
{
    bool changed = false;
    for (QChar c : chars) {
        if (!text.contains(c))
            continue;
        text.replace(c, replacement.toString());
        changed = true;
    }
    return changed;
}

bool ReplaceCharsW(QString& text, QStringView chars, QStringView replacement)
{
    return ReplaceChars(text, chars, replacement);
}

bool ReplaceTailFrom(QString& text, QStringView marker, QStringView newTail)
{
    // An empty marker would be found at 0 and the whole text would give way to the new tail, so it
    // counts as not found.
    const qsizetype at = marker.isEmpty() ? -1 : text.indexOf(marker);
    if (at < 0)
        return false;
    text.truncate(at);
    text += newTail;
    return true;
}

QString StripChars(QString& text, QStringView chars, bool fromStart, bool fromEnd)
{
    if (text.isEmpty() || chars.isEmpty())
        return text;
    if (!fromStart && !fromEnd) {
        for (QChar c : chars)
            text.remove(c);
        return text;
    }
    // Each character gets one turn, so the order of `chars` matters: stripping " ." from the start
    // of ". a" tries the blank in vain, then drops the dot and leaves " a". The bound begin <= end
    // holds when everything is stripped.
    qsizetype begin = 0;
    qsizetype end = text.size();
    if (fromStart) {
        for (QChar c : chars) {
            while (begin < end && text[begin] == c)
                ++begin;
        }
    }
    if (fromEnd) {
        for (QChar c : chars) {
            while (end > begin && text[end - 1] == c)
                --end;
        }
    }
    text = text.sliced(begin, end - begin);
    return text;
}

QString StripCharsW(QString& text, QStringView chars, bool fromStart, bool fromEnd)
{
    return StripChars(text, chars, fromStart, fromEnd);
}

// Stretches do not nest: the first `close` ends them, so "a(b(c)d)e" gives "ade". An `open`
// without a `close` drops the rest of the text.
QString StripEnclosed(QStringView text, QChar open, QChar close)
{
    QString result;
    result.reserve(text.size());
    bool inside = false;
    for (QChar c : text) {
        if (c == open) {
            inside = true;
        } else if (c == close) {
            inside = false;
        } else if (!inside) {
            result += c;
        }
    }
    return result;
}

QString StripEnclosedStr(const QString& text, QStringView open, QStringView close)
{
    if (text.isEmpty() || open.isEmpty() || close.isEmpty())
        return text;
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(open, from);
        // A later opening marker would have even less room behind it, so the search can end here.
        // It can end likewise below, as no closing marker after this one means none after a later
        // one. Thus "a<b>c<d" gives "ac<d".
        if (at < 0 || text.size() - at < open.size() + close.size())
            break;
        const qsizetype closeAt = text.indexOf(close, at + open.size());
        if (closeAt < 0)
            break;
        result += QStringView(text).sliced(from, at - from);
        from = closeAt + close.size();
    }
    result += QStringView(text).sliced(from);
    return result;
}

// Goes by code, so control characters such as tabs and line feeds go too, but a no-break space
// (160) stays.
QString TrimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.sliced(begin, end - begin).toString();
}

QString TrimBlanksRight(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].unicode() <= 32)
        --end;
    return text.first(end).toString();
}

QString ShortenAtBreakChar(const QString& text, QStringView suffix, QStringView breakChars)
{
    const qsizetype length = text.size();
    const qsizetype s = suffix.size();
    if (length < 2 * s + 2)
        return text;
    // 1-based positions, as the callers count them.
    for (qsizetype pos = length - s; pos >= s + 2; --pos) {
        if (breakChars.contains(text[pos - 1]))
            return text.left(pos - 1) + suffix.toString();
    }
    return text;
}

// Takes its own copy, so the caller's text stays as it is. Characters are swapped one for one and
// the length is kept; besides codes 0 to 31 this covers 127 to 159.
QString ControlsToBlanks(QString text)
{
    for (QChar& ch : text)
        if (ch.category() == QChar::Other_Control)
            ch = u' ';
    return text;
}

QString CleanFileNameW(const QString& text, int maxLength, bool atWordBreak, bool keepLength)
{
    static constexpr QStringView kEnds = u" ,._-";
    QString name = text;
    ReplaceCharsW(name, u":|?\"*/\\", u"");
    StripCharsW(name, kEnds, true, true);
    if (maxLength <= 0 || name.size() <= maxLength)
        return name;
    qsizetype cut = maxLength;
    if (atWordBreak && keepLength) {
        cut = name.size();
    } else if (atWordBreak) {
        // Looks for the last break within the limit and keeps at least two characters; without one
        // the cut stays at maxLength. "Hello big world" with limit 12 finds the blank at position
        // 10 and becomes "Hello big".
        for (qsizetype pos = maxLength; pos >= 3; --pos) {
            const QChar c = name[pos - 1];
            if (c == u' ' || c == u',' || c == u'.' || c == u'-') {
                cut = pos - 1;
                break;
            }
        }
    }
    name.truncate(cut);
    // The cut may have bared a new blank or punctuation mark at the end, so the ends are stripped
    // again.
    StripCharsW(name, kEnds, true, true);
    return name;
}

QString CleanPathW(const QString& path, int lastComponents, int maxLength, bool atWordBreak, bool keepLength)
{
    QStringList parts;
    SplitAtCharsW(path, u"/\\", parts);
    // Negative when more components are asked for than exist, and then all are cleaned. For
    // "/a/b?/c?" with lastComponents 1 it is 2, and the result is "/a/b?/c".
    const qsizetype firstCleaned = parts.size() - std::max(lastComponents, 0);
    QStringList kept;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString part
            = i >= firstCleaned ? CleanFileNameW(parts[i], maxLength, atWordBreak, keepLength) : parts[i];
        if (!part.isEmpty())
            kept.append(std::move(part));
    }
    // Native paths are absolute from their leading "/", which must not be lost.
    const bool absolute = path.startsWith(u'/');
    return (absolute ? QStringLiteral("/") : QString()) + kept.join(u'/');
}

void CleanPathsW(QStringList& paths, int lastComponents, int maxLength, bool atWordBreak, bool keepLength)
{
    for (QString& path : paths)
        path = CleanPathW(path, lastComponents, maxLength, atWordBreak, keepLength);
}

QString SentenceCase(QStringView text)
{
    QString result = text.toString();
    bool lineStart = true;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const char16_t c = result[i].unicode();
        if (c == u'\r' || c == u'\n') {
            lineStart = true;
        } else if (c == u' ') {
            // blanks keep the line start pending
        } else if (lineStart) {
            lineStart = false;
        } else if (c == u'I' && (i + 1 == result.size() || result[i + 1] == u' ')) {
            // "I" as a word of its own stays upper case
        } else {
            result[i] = QChar(LowerAscii(c));
        }
    }
    return result;
}

// Works on all of Unicode's single-character case pairs, not just ASCII. Only `separator` starts a
// word: with a blank, "o'brien mac-donald" becomes "O'brien Mac-donald".
void CapitalizeWords(QString& text, QChar separator)
{
    bool wordStart = true;
    for (QChar& c : text) {
        if (c == separator) {
            wordStart = true;
            continue;
        }
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
}

QString MovePrefixToEnd(const QString& text, QStringView prefix, QStringView joiner)
{
    if (prefix.size() >= text.size() || !SameTextAscii(QStringView(text).first(prefix.size()), prefix))
        return text;
    // The trim removes the blank that a prefix such as "the " brings to the end of the text.
    return TrimBlanks(QString(text.mid(prefix.size()) + joiner.toString() + text.left(prefix.size())));
}

QString SwapAroundChar(const QString& text, QChar separator, QStringView joiner)
{
    const qsizetype at = text.indexOf(separator);
    // Needs something before the separator and at least two characters after it, so "a,b" stays as
    // it is. Only the first separator counts: "A, B, C" with joiner " " gives "B, C A".
    if (at < 1 || text.size() - at - 1 < 2)
        return text;
    return TrimBlanks(text.mid(at + 1)) + joiner.toString() + TrimBlanks(QStringView(text).first(at));
}

QString ReverseWords(QStringView text, QChar joinChar)
{
    static constexpr QStringView kBreaks = u"\t -_,.";
    QString result;
    QString word;
    for (QChar c : text) {
        if (!kBreaks.contains(c)) {
            word += c;
            continue;
        }
        // The break after the first word is dropped, as nothing follows that word in the result.
        // With a blank as joinChar, "one two-three" grows from "one" to "two-one" to "three
        // two-one".
        result = result.isEmpty() ? word : word + c + result;
        word.clear();
    }
    if (!word.isEmpty())
        result = word + joinChar + result;
    return result;
}

// An empty text counts as blank; a line feed does not.
bool IsBlank(QStringView text)
{
    for (QChar c : text) {
        if (c != u' ' && c != u'\t')
            return false;
    }
    return true;
}

bool ContainsAnyCharW(QStringView text, QStringView chars)
{
    for (QChar c : text) {
        if (chars.contains(c))
            return true;
    }
    return false;
}

bool ContainsAnyOf(QStringView text, const QStringList& list)
{
    if (text.isEmpty())
        return false;
    for (const QString& item : list) {
        // An empty item occurs in every text, so without this test a single one in the list would
        // make every non-empty text match.
        if (!item.isEmpty() && text.contains(item))
            return true;
    }
    return false;
}

bool ContainsText(QStringView text, const QStringList& list)
{
    if (text.isEmpty())
        return false;
    for (const QString& item : list) {
        if (SameTextAscii(text, item))
            return true;
    }
    return false;
}

// Compares position by position, so the same items in another order count as different.
bool StringsDiffer(const QStringList& a, const QStringList& b, bool ignoreCase)
{
    if (a.size() != b.size())
        return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (ignoreCase ? !SameTextAscii(a[i], b[i]) : a[i] != b[i])
            return true;
    }
    return false;
}

bool StartsWithW(QStringView text, QStringView prefix, int maxChars, bool ignoreCase)
{
    if (prefix.size() > text.size())
        return false;
    qsizetype n = prefix.size();
    if (maxChars >= 0)
        n = std::min<qsizetype>(n, maxChars);
    // Two empty views compare equal, so without this an empty prefix or maxChars 0 would match
    // every text.
    if (n == 0)
        return false;
    return Collator(ignoreCase).compare(text.first(n), prefix.first(n)) == 0;
}

void TransformStrings(QStringList& list, const std::function<QString(const QString&)>& function)
{
    for (QString& item : list)
        item = function(item);
}

QByteArray DecodeHtmlEntities(const QByteArray& utf8)
{
    QByteArray result = utf8;
    if (!result.contains('&'))
        return result;
    // The walk cannot be ended early, so each row first checks that an "&" is left; once none is,
    // the remaining rows cost only that check.
    Entities().ForEach([&result](const Entity& e) {
        if (result.contains('&'))
            result.replace(e.textBytes, e.utf8);
    });
    return result;
}

QString DecodeHtmlEntities(const QString& text)
{
    QString result = text;
    if (!result.contains(u'&'))
        return result;
    Entities().ForEach([&result](const Entity& e) {
        // The search respects case, which keeps pairs such as "&eacute;" and "&Eacute;" apart.
        if (result.contains(u'&'))
            ReplaceAll(result, e.text, e.character);
    });
    return result;
}

QString DecodeHtmlEntitiesAnsi(const QString& text)
{
    return DecodeHtmlEntities(text);
}

// The new row takes effect after the built-in ones and for the rest of the run. It is tried only
// while the text still holds an "&", even if the entity itself has none.
void AddHtmlEntity(const QString& entity, QChar character)
{
    if (!entity.isEmpty())
        Entities().Add(entity, character);
}

QString DoubleQuoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString SharedTail(const QString& text, qsizetype from)
{
    // A `from` below zero shares the whole text, one past the end gives an empty tail.
    from = std::clamp<qsizetype>(from, 0, text.size());
    QString::DataPointer tail = text.data_ptr();  // a copy: one more holder of the block
    // Null texts and texts over static or foreign memory have no counted block, so nothing would
    // keep their characters alive for the tail; mid takes care of them.
    if (!tail.d_ptr())
        return text.mid(from);
    // The tail ends where the text does, so it keeps the text's terminating zero.
    tail.ptr += from;
    // For "Hello world" from 6 the pointer moves on by 6 and the size drops from 11 to 5. The
    // whole block stays in memory as long as the tail holds it, however short the tail is.
    tail.size -= from;
    return QString(std::move(tail));
}
