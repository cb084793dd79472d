/*
 * Scans zero-terminated text with plain pointers, cuts out pieces that lie between markers and
 * reads the fields of separator-terminated records. The searches take the cursor by reference and
 * may hand later occurrences to a simpler search, so a limit given for the first occurrence does
 * not always hold for the rest. Forward searches without an end pointer depend on the terminating
 * zero, so the caller must pass terminated text. ExtractAround joins a backward search to a
 * forward one, and ExtractAllAround repeats it along the text. TParsePChar keeps its cursor
 * between calls, so fields have to be read in record order.
 */
#include "foundation/text/tokenizer.h"

#include "foundation/text/formatting.h"

#include <algorithm>

namespace {

template <typename Char>
bool IsZero(Char c)
{
    return c == Char(0);
}

// The whole text matches at p (a zero character in the scanned text ends the match).
template <typename Char>
bool MatchAt(const Char* p, CursorText<Char> text)
{
    const auto* t = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (p[i] != Char(t[i]))
            return false;
    }
    return true;
}

// MatchAt for text bounded by its zero character alone. Zero is tested before the comparison, so
// even a text that itself contains a zero cannot lead past the terminator.
template <typename Char>
bool MatchAtLimited(const Char* p, CursorText<Char> text)
{
    const auto* t = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsZero(p[i]) || p[i] != Char(t[i]))
            return false;
    }
    return true;
}

QChar Lower(QChar c)
{
    return c.toLower();
}

// Lower-cases unit by unit so that positions in the result match the original.
QString LowerSameLength(QStringView text)
{
    QString lowered(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        lowered[i] = Lower(text[i]);
    return lowered;
}

}  // namespace

// Steps over each occurrence but the last. Because c is compared as well as zero, a search for the
// zero character itself finds the terminator. In "a,b,c" with n = 2 the cursor ends at index 3, or
// at 4 with past.
template <typename Char>
bool SeekChar(const Char*& p, CursorChar<Char> c, int n, bool past)
{
    for (int k = 1;; ++k) {
        while (*p != c && !IsZero(*p))
            ++p;
        if (*p != c)
            return false;
        if (k >= n)
            break;
        ++p;
    }
    if (past)
        ++p;
    return true;
}

// The stop character guards the first occurrence only. In "a,b;c,d" with c = ',', stop = ';' and n
// = 2 the result is the comma at 5, although the semicolon lies at 3.
template <typename Char>
bool SeekCharBefore(const Char*& p, CursorChar<Char> c, CursorChar<Char> stop, int n, bool past)
{
    while (*p != c && *p != stop && !IsZero(*p))
        ++p;
    if (*p != c)
        return false;
    if (n > 1) {
        ++p;
        return SeekChar(p, c, n - 1, past);
    }
    if (past)
        ++p;
    return true;
}

// Bounded by end alone: a zero character is passed like any other. The bound is tested before *p
// is read, so end may lie just behind the buffer.
template <typename Char>
bool SeekCharIn(const Char*& p, const Char* end, CursorChar<Char> c, int n, bool past)
{
    for (int k = 1;; ++k) {
        while (p < end && *p != c)
            ++p;
        if (p >= end)
            return false;
        if (k >= n)
            break;
        ++p;
    }
    if (past)
        ++p;
    return true;
}

// Only the first occurrence has to lie before end. For n > 1 SeekChar runs on towards the
// terminator, so the cursor may finish beyond end.
template <typename Char>
bool SeekCharInText(const Char*& p, const Char* end, CursorChar<Char> c, int n, bool past)
{
    while (p < end && *p != c && !IsZero(*p))
        ++p;
    if (p >= end || *p != c)
        return false;
    if (n > 1) {
        ++p;
        return SeekChar(p, c, n - 1, past);
    }
    if (past)
        ++p;
    return true;
}

// Occurrences do not overlap, since the cursor moves on by the whole length: "aa" in "aaaa" is
// found at 0 and, for n = 2, at 2 rather than 1.
template <typename Char>
bool SeekStr(const Char*& p, CursorText<Char> text, int n, bool past)
{
    if (text.isEmpty())
        return false;
    for (int k = 1;; ++k) {
        while (!IsZero(*p) && !MatchAtLimited(p, text))
            ++p;
        if (IsZero(*p))
            return false;
        if (k >= n)
            break;
        p += text.size();
    }
    if (past)
        p += text.size();
    return true;
}

template <typename Char>
bool SeekStrBefore(const Char*& p, CursorText<Char> text, CursorChar<Char> stop, int n, bool past)
{
    if (text.isEmpty())
        return false;
    // The match is tried before stop is compared, so a text that itself begins with stop can still
    // be found.
    while (!IsZero(*p) && !MatchAtLimited(p, text)) {
        if (*p == stop)
            return false;
        ++p;
    }
    if (IsZero(*p))
        return false;
    if (n > 1) {
        p += text.size();
        return SeekStr(p, text, n - 1, past);
    }
    if (past)
        p += text.size();
    return true;
}

template <typename Char>
bool SeekStrIn(const Char*& p, const Char* end, CursorText<Char> text, int n, bool past)
{
    if (text.isEmpty())
        return false;
    for (int k = 1;; ++k) {
        // L = end + 1 - length, kept as a distance so that no pointer before the text is formed.
        const qsizetype room = end - p;  // a match at p needs room >= length
        if (room < text.size()) {
            if (room == text.size() - 1)
                p = end + 1 - text.size();
            return false;
        }
        // The room test guarantees that last is not before p. With end at 10 and a length of 3,
        // last is 7 and a match there covers 7 to 9; a failed loop leaves p at 8. This bound is
        // also why MatchAt can do without a test for zero.
        const Char* last = end - text.size();  // the last start examined
        while (p <= last && !MatchAt(p, text))
            ++p;
        if (p > last)
            return false;  // p == L
        if (k >= n)
            break;
        p += text.size();
    }
    if (past)
        p += text.size();
    return true;
}

template <typename Char>
bool SeekStrInRange(const Char*& p, const Char* end, CursorText<Char> text, int n, bool past)
{
    return SeekStrIn(p, end, text, n, past);
}

// Each comparison reads forward from p, so a match may reach beyond the place where the cursor
// began. A cursor resting on the zero character fails at once, so callers have to start on a real
// character.
template <typename Char>
bool SeekBackStr(const Char*& p, const Char* start, CursorText<Char> text, int n, bool before)
{
    if (text.isEmpty())
        return false;
    for (int k = 1;; ++k) {
        while (p > start && !IsZero(*p) && !MatchAtLimited(p, text))
            --p;
        if (p <= start || IsZero(*p))
            return false;
        if (k >= n)
            break;
        // The step back is held at start so that no pointer before the text is formed: with a
        // length of 3, index 5 goes to 2 and index 2 goes to start, where the next round fails.
        p = p - start > text.size() ? p - text.size() : start;
    }
    if (before)
        p = p - start > text.size() ? p - text.size() : start;
    return true;
}

template <typename Char>
bool SeekBackStrEnd(const Char*& p, const Char* start, CursorText<Char> text, bool stay)
{
    if (!SeekBackStr(p, start, text, 1, false))
        return false;
    // ExtractAround builds on this position: one character further is where the content behind the
    // marker begins.
    if (!stay)
        p += text.size() - 1;
    return true;
}

template <typename Char>
bool SkipRepeatedChar(const Char*& p, const Char* end, CursorChar<Char> c)
{
    while (p < end && *p == c)
        ++p;
    return p < end;
}

template <typename Char>
bool SkipCharRun(const Char*& p, CursorChar<Char> c, const Char* end)
{
    const Char* from = p;
    while (p < end && *p == c)
        ++p;
    // A run that reaches end also gives false, although the cursor has moved.
    return p != from && p < end;
}

// The template bodies are visible in this file only, so callers elsewhere link against the
// instantiations made here. A new cursor function needs its own line in the list, and a changed
// signature must be changed here too.
#define ZV_INSTANTIATE_CURSORS(Char)                                                                         \
    template bool SeekChar<Char>(const Char*&, CursorChar<Char>, int, bool);                                 \
    template bool SeekCharBefore<Char>(const Char*&, CursorChar<Char>, CursorChar<Char>, int, bool);         \
    template bool SeekCharIn<Char>(const Char*&, const Char*, CursorChar<Char>, int, bool);                  \
    template bool SeekCharInText<Char>(const Char*&, const Char*, CursorChar<Char>, int, bool);              \
    template bool SeekStr<Char>(const Char*&, CursorText<Char>, int, bool);                                  \
    template bool SeekStrBefore<Char>(const Char*&, CursorText<Char>, CursorChar<Char>, int, bool);          \
    template bool SeekStrIn<Char>(const Char*&, const Char*, CursorText<Char>, int, bool);                   \
    template bool SeekStrInRange<Char>(const Char*&, const Char*, CursorText<Char>, int, bool);              \
    template bool SeekBackStr<Char>(const Char*&, const Char*, CursorText<Char>, int, bool);                 \
    template bool SeekBackStrEnd<Char>(const Char*&, const Char*, CursorText<Char>, bool);                   \
    template bool SkipRepeatedChar<Char>(const Char*&, const Char*, CursorChar<Char>);                       \
    template bool SkipCharRun<Char>(const Char*&, CursorChar<Char>, const Char*);

ZV_INSTANTIATE_CURSORS(char)
ZV_INSTANTIATE_CURSORS(QChar)
#undef ZV_INSTANTIATE_CURSORS

bool SeekWCharEither(const QChar*& p, QChar c1, QChar c2, int n, bool past)
{
    while (*p != c1 && *p != c2 && !p->isNull())
        ++p;
    // The terminator counts as found when c1 or c2 is itself the zero character.
    if (p->isNull() && !c1.isNull() && !c2.isNull())
        return false;
    // From the second occurrence on only c1 counts, and c2 ends the search. With ',' and ';' and n
    // = 2, "a;b,c" ends on the comma at 3, while "a,b;c" fails at 3.
    if (n > 1) {
        ++p;
        return SeekWCharBefore(p, c1, c2, n - 1, past);
    }
    if (past)
        ++p;
    return true;
}

QString ReadUpToStr(const QChar*& p, QStringView marker, int n, bool movePast)
{
    const QChar* q = p;
    // An empty marker fails without moving q, so the loop below is needed to bring it to the
    // terminator.
    if (!SeekStr(q, marker, n, false)) {
        while (!q->isNull())
            ++q;
        p = q;
        return {};
    }
    // The cursor stays on the marker even with movePast, so a caller that loops has to step over
    // it itself.
    if (q == p)
        return {};
    // For the marker ", " and n = 2, "a, b, c" gives "a, b"; with movePast the cursor then stands
    // on the c.
    QString piece(p, q - p);
    p = movePast ? q + marker.size() : q;
    return piece;
}

QString ExtractBetween(QStringView text, QStringView open, QStringView close, int maxLength)
{
    if (close.isEmpty() || open.size() + close.size() >= text.size())
        return {};
    const qsizetype at = text.indexOf(open);
    if (at < 0)
        return {};
    const qsizetype from = at + open.size();
    const qsizetype to = text.indexOf(close, from);
    // Only the first pair is tried. In "a[bc]d" the piece runs from 2 to 4, so a maxLength of 1
    // gives an empty result and no later pair is looked for.
    if (to < 0 || to - from > maxLength)
        return {};
    return text.sliced(from, to - from).toString();
}

QString ExtractAround(const QChar* position, const QChar* start, const QChar* end, QStringView open,
                      QStringView close, bool excludeMarkers)
{
    if (open.isEmpty() || close.isEmpty())
        return {};
    const QChar* openEnd = position;
    if (!SeekBackStrEnd(openEnd, start, open, false))
        return {};
    const QChar* closeAt = position;
    if (!SeekStrInRange(closeAt, end, close, 1, false))
        return {};
    const QChar* from = excludeMarkers ? openEnd + 1 : openEnd + 1 - open.size();
    const QChar* to = excludeMarkers ? closeAt : closeAt + close.size();
    // Both searches begin at position, so the markers found can overlap. If '|' is both markers
    // and position stands on one, openEnd equals closeAt and, without the markers, from lies one
    // behind to.
    if (to <= from)
        return {};
    return QString(from, to - from);
}

int ExtractAllAround(const QString& text, QStringView open, QStringView close, QStringList& list,
                     bool excludeMarkers, int maxCount)
{
    if (open.isEmpty() || text.size() <= open.size() + close.size())
        return 0;
    const QChar* start = text.constData();
    // Both limits are exclusive for the markers. With '[' and ']', " [a][b] " gives a and b, while
    // "[a][b]" gives nothing: its first opening marker lies on start and its final closing marker
    // on last.
    const QChar* last = start + text.size() - 1;
    const QChar* p = start;
    int added = 0;
    while ((maxCount < 0 || added < maxCount) && SeekStr(p, open, 1, true)) {
        const QString piece = ExtractAround(p, start, last, open, close, excludeMarkers);
        if (!piece.isEmpty()) {
            list.append(piece);
            ++added;
        }
    }
    return added;
}

// Distances are measured to the first character of the match and compared strictly: a match that
// begins 4 characters before position passes with before = 5 and fails with before = 4.
bool IsStrNear(const QChar* position, QStringView text, const QChar* start, const QChar* end, int before,
               int after)
{
    if (before > 0) {
        const QChar* p = position;
        if (SeekBackStr(p, start, text, 1, false) && position - p < before)
            return true;
    }
    if (after > 0) {
        const QChar* p = position;
        if (SeekStrIn(p, end, text, 1, false) && p - position < after)
            return true;
    }
    return false;
}

int CollectBetween(const QString& text, QStringView open, QStringView close, QStringList& list, bool backward,
                   int maxLength, bool ignoreCase)
{
    if (text.size() < 10 || close.isEmpty() || open.isEmpty())
        return 0;
    // The cursors point into this copy, while the pieces are cut from text by offset to keep their
    // original case. That works only because the lowered copy has the same length.
    const QString searched = ignoreCase ? LowerSameLength(text) : text;
    const QString openMarker = ignoreCase ? LowerSameLength(open) : open.toString();
    const QString closeMarker = ignoreCase ? LowerSameLength(close) : close.toString();
    const QChar* base = searched.constData();
    const QChar* p = base;
    int added = 0;
    auto add = [&](const QChar* from, const QChar* to) {
        const qsizetype n = to - from;
        // The difference is zero or negative when the markers touch or overlap. A refused piece is
        // not counted, but the scan goes on behind its closing marker.
        if (n > 0 && n <= maxLength) {
            list.append(text.mid(from - base, n));
            ++added;
        }
    };
    for (;;) {
        // The directions differ when markers do not pair up. In "..[a]b]..." forward gives only
        // "a"; backward gives "a" and then "a]b", because the second closing marker leads back to
        // the same opening one.
        if (backward) {
            if (!SeekStr(p, QStringView(closeMarker)))
                break;
            const QChar* q = p;
            if (!SeekBackStr(q, base, QStringView(openMarker)))
                break;
            add(q + openMarker.size(), p);
        } else {
            if (!SeekStr(p, QStringView(openMarker), 1, true))
                break;
            const QChar* from = p;
            if (!SeekStr(p, QStringView(closeMarker)))
                break;
            add(from, p);
        }
        p += closeMarker.size();
    }
    return added;
}

TParsePChar::TParsePChar(const QChar* text, int length, QChar separator) : separator_(separator)
{
    if (!text)
        return;
    // For null or empty text both pointers stay null, which HasMore reports as no more fields.
    const int n = length < 0 ? StrLenW(text) : length;
    if (n <= 0)
        return;
    cursor_ = text;
    last_ = text + n - 1;
}

// In "1;ab;;" last_ is index 5. The first call gives "1" and leaves the cursor at 2; the second
// gives "ab" and leaves it at 5, so HasMore turns false. On failure field is untouched, but the
// cursor has moved to where the search stopped.
bool TParsePChar::NextField(QStringView& field)
{
    if (!HasMore())
        return false;
    const QChar* from = cursor_;
    if (!SeekCharInText(cursor_, last_, separator_, 1, true))
        return false;
    field = QStringView(from, cursor_ - 1 - from);
    return true;
}

bool TParsePChar::NextBool(bool def)
{
    QStringView field;
    if (!NextField(field))
        return def;
    // An empty field is still a field, so it gives false and not def.
    return field == u"1" || field == u"true";
}

int TParsePChar::NextInt(int def)
{
    QStringView field;
    return NextField(field) ? PCharToInt(field) : def;
}

QString TParsePChar::NextString(const QString& def)
{
    QStringView field;
    return NextField(field) ? field.toString() : def;
}

int TParsePChar::NextList(QStringList& list, QChar separator2)
{
    if (!HasMore())
        return 0;
    // The end of the field is sought on a copy, so cursor_ stays in place when no separator
    // follows.
    const QChar* fieldEnd = cursor_;
    if (!SeekCharInText(fieldEnd, last_, separator_, 1, false))
        return 0;
    int added = 0;
    const QChar* p = cursor_;
    for (;;) {
        const QChar* itemEnd = p;
        // An item counts only if separator2 ends it inside the field: "a,b," gives a and b, while
        // "a,b" gives only a.
        if (!SeekCharIn(itemEnd, fieldEnd, separator2, 1, false) || itemEnd == p)
            break;
        list.append(QString(p, itemEnd - p));
        ++added;
        p = itemEnd + 1;
    }
    // The whole field is consumed even when the items stopped early, so the next read begins at
    // the following field.
    cursor_ = fieldEnd + 1;
    return added;
}
