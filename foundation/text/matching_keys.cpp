/*
 * Reduces names and titles to comparable keys by passing their characters through a code table. A
 * key builder fills a TransformParams, runKey gives a copy of the text to TransformInPlace, and
 * that runs the engine loop on a stack buffer and puts the result back. The query and lookup
 * builders then adjust separators or fixed words in the finished key. The params hold views and a
 * table pointer, not copies, so what they refer to must live until the engine returns.
 */
#include "foundation/text/matching_keys.h"

#include "foundation/text/log.h"
#include "foundation/text/text_utils.h"

#include <algorithm>
#include <exception>

// Compared literally with the mapped output, so an entry matches only where the table yields lower
// case; under a table that keeps case, "CD2" stays in the key.
const QStringView gDiscSuffixes[12] = {
    u"cd1",   u"cd2",   u"cd3",   u"cd 1",   u"cd 2",   u"cd 3",
    u"disc1", u"disc2", u"disc3", u"disc 1", u"disc 2", u"disc 3",
};

namespace {

constexpr int kMaxRead = 100;
constexpr char16_t kBlank = 32;

// One call's work area: input and output share it, the output never overtaking the input.
// Each call has its own on the stack, so concurrent calls never share one and need no lock.
struct Work {
    char16_t buf[kMaxRead + 2];
    int inEnd = 0;
};

bool beginsWith(const char16_t* at, int available, QStringView word)
{
    if (word.size() > available)
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (at[i] != word[i].unicode())
            return false;
    }
    return true;
}

// Matches one prefix entry at pos. Returns the position after it when matched to its end,
// else -1. A text character matches an entry character when both are equal or when the
// entry character is not zero and the table gives both the same code.
int matchPrefix(const Work& w, int pos, QStringView entry, const CharTable& table)
{
    for (QChar e : entry) {
        if (pos >= w.inEnd)
            return -1;
        const char16_t t = w.buf[pos];
        if (t != e.unicode() && (e.unicode() == 0 || MapChar(t, table) != MapChar(e.unicode(), table)))
            return -1;
        ++pos;
    }
    return pos;
}

// Entries are tried left to right and the first match ends the search, so their order matters:
// "a;an" on "an apple" matches "a" and leaves "n apple", while "an;a" leaves " apple".
int skipPrefixList(const Work& w, int pos, QStringView list, const CharTable& table)
{
    qsizetype start = 0;
    // The bound includes list.size() so that an empty entry after a closing ";" is tried too; an
    // empty entry matches at once and consumes nothing.
    while (start <= list.size()) {
        qsizetype end = list.indexOf(QLatin1Char(';'), start);
        if (end < 0)
            end = list.size();
        const int after = matchPrefix(w, pos, list.mid(start, end - start), table);
        if (after >= 0)
            return after;
        start = end + 1;
    }
    return pos;
}

int trimTrailingBlanks(const Work& w, int out)
{
    while (out > 0 && w.buf[out - 1] == kBlank)
        --out;
    return out;
}

// Engine body: returns the key's start and end in the work area.
std::pair<int, int> runEngine(Work& w, int maxOut, const TransformParams& p)
{
    const CharTable& table = *p.Table;
    int in = 0;
    int out = 0;
    int wordStart = 0;
    bool newWord = true;
    char16_t prev = 0;
    const int outLimit = maxOut;

    // A prefix is matched only at the current position, so without this skip a leading blank would
    // keep "the" in the key.
    while (in < w.inEnd && (w.buf[in] == kBlank || MapChar(w.buf[in], table) == p.SepCode))
        ++in;
    if (!p.SkipPrefixes.isNull())
        in = skipPrefixList(w, in, p.SkipPrefixes, table);
    // The second prefix is tried where the first one ended, not in its place. The longer "various
    // artists" must therefore come first: after "various" alone, " artists" would stay.
    for (QStringView alt : {p.AltPrefix1, p.AltPrefix2}) {
        if (!alt.isNull()) {
            const int after = matchPrefix(w, in, alt, table);
            if (after >= 0)
                in = after;
        }
    }

    const auto codesSpell = [&](int at, const char* word, int len) {
        for (int i = 0; i < len; ++i) {
            if (MapChar(w.buf[at + i], table) != char16_t(word[i]))
                return false;
        }
        return true;
    };

    // The stop characters are two or three: a plain walk of them costs less than a search call
    // for every character read.
    const auto isStopChar = [&](char16_t ch) {
        return std::find(p.StopChars.utf16(), p.StopChars.utf16() + p.StopChars.size(), ch)
            != p.StopChars.utf16() + p.StopChars.size();
    };
    while (in < w.inEnd) {
        const char16_t ch = w.buf[in];
        // Stop characters are looked for in the raw input, before the table can change them, and
        // only once MinPos characters are written: with MinPos 4, the hyphen of "a-ha" comes at
        // output length 1 and does not end the key.
        if (!p.StopChars.isNull() && out >= p.MinPos && isStopChar(ch))
            break;
        const char16_t c = MapChar(ch, table);
        // prev is the last code written and dropped separators leave it alone, so a blank, a
        // separator and another blank still give one blank.
        if (c == p.SepCode || (c == p.BlankCode && prev == p.BlankCode)) {
            // The limit is soft and is tested at word breaks. With blanks kept, MaxOut 6 is passed
            // inside "moon" and "blue moon" comes out whole, 9 characters long, while MaxOut 5
            // gives "blue". The blank stored here lies behind out and is not part of the key.
            if (out >= outLimit) {
                w.buf[out] = kBlank;
                break;
            }
            newWord = true;
            // Tested once a separator or a repeated blank closes the word at wordStart. Where
            // blanks map to the separator code, "abcd feat xyz" has written "abcdfeat" with
            // wordStart 4, so out goes back to 4 and "abcd" remains. A word closed by the end of
            // the input is not tested.
            if (!p.CutWord.isNull() && wordStart >= p.MinPos
                && beginsWith(w.buf + wordStart, out - wordStart, p.CutWord)) {
                out = wordStart;
                break;
            }
            ++in;
            continue;
        }
        // Every conjunction begins with a blank: other characters need not spell them out.
        if (p.DropConjunctions && c == kBlank) {
            const int remaining = w.inEnd - in;
            const bool blankless = p.BlankCode == 0;
            // At least one character must follow, so a title ending in " and " keeps it. A step of
            // 4 leaves the closing blank to be read as the word break: "salt and pepper" becomes
            // "salt pepper". With BlankCode 0 the step takes that blank too.
            if (remaining > 5 && codesSpell(in, " and ", 5)) {
                in += blankless ? 5 : 4;
                continue;
            }
            if (remaining > 4 && codesSpell(in, " et ", 4)) {
                in += blankless ? 4 : 3;
                continue;
            }
            if (remaining > 3 && codesSpell(in, " i ", 3)) {
                in += blankless ? 3 : 2;
                continue;
            }
        }
        w.buf[out] = c;
        if (newWord) {
            wordStart = out;
            newWord = false;
        } else if (p.BlankCode == kBlank && c == kBlank) {
            newWord = true;
        }
        prev = c;
        ++out;
        if (out >= outLimit && c == kBlank)
            break;
        ++in;
    }

    out = trimTrailingBlanks(w, out);
    // With a lower-casing table that keeps blanks, "Best of CD2" arrives with wordStart 8; out
    // drops to 8 and the second trim removes the blank left behind. Only the beginning of the word
    // is compared, so "cd10" is dropped through "cd1".
    if (p.StripDiscSuffix && wordStart >= p.MinPos) {
        for (QStringView suffix : gDiscSuffixes) {
            if (beginsWith(w.buf + wordStart, out - wordStart, suffix)) {
                out = std::min(out, wordStart);
                break;
            }
        }
        out = trimTrailingBlanks(w, out);
    }
    // A skipped prefix such as "the" can leave its blank in front; moving start past it saves
    // shifting the buffer.
    int start = 0;
    while (start < out && w.buf[start] == kBlank)
        ++start;
    return {start, out};
}

QString runKey(QString text, const TransformParams& params)
{
    TransformInPlace(text, params);
    return text;
}

// MinPos 4 protects the beginning of a name: "(abc) def" is not cut to nothing at its first
// bracket, and a name that starts with "feat" keeps that word.
TransformParams keyParams(const QString& name, int maxLength, const CharTable& table)
{
    TransformParams p;
    p.MaxIn = static_cast<int>(std::min<qsizetype>(name.size(), kMaxRead));
    p.MaxOut = maxLength;
    p.Table = &table;
    p.CutWord = u"feat";
    p.MinPos = 4;
    return p;
}

// Steps A to D that follow the engine for the web query and lookup keys.
void replaceSeparator(QString& key, const QString& separator)
{
    if (separator != QLatin1String("+"))
        ReplaceAll(key, u"+", separator);
}

void trimSeparator(QString& key, const QString& separator)
{
    if (separator.size() == 1)
        TrimChar(key, separator[0]);
}

void keepVarious(QString& key)
{
    if (key.startsWith(QLatin1String("various")))
        key = QStringLiteral("various");
}

void dropSoundtrack(QString& key)
{
    // The longer phrase goes first; removing the single word before it would leave "original "
    // behind.
    ReplaceAll(key, u"original soundtrack", u"", 5);
    ReplaceAll(key, u"soundtrack", u"", 5);
}

QString albumLookup(const QString& title, int maxLength, const QString& articles, const CharTable& table,
                    char16_t blankCode)
{
    TransformParams p = keyParams(title, maxLength, table);
    p.BlankCode = blankCode;
    // The list needs a named local: SkipPrefixes is only a view, and a view of the temporary from
    // left() would dangle before runKey reads it.
    const QString list = articles.left(127);
    if (!list.isEmpty())
        p.SkipPrefixes = list;
    p.StripDiscSuffix = true;
    p.StopChars = u"([";
    return runKey(title, p);
}

QString artistLookup(const QString& name, int maxLength, const QString& articles, const CharTable& table)
{
    TransformParams p = keyParams(name, maxLength, table);
    p.BlankCode = '+';
    // The name must be more than 2 characters longer than the whole list: with the list "the ",
    // the 7 characters of "The Who" qualify, while a name of 6 is not stripped.
    if (name.size() > articles.size() + 2 && !articles.isEmpty())
        p.SkipPrefixes = articles;
    p.StopChars = u"-([";
    return runKey(name, p);
}

bool isLowerAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString asciiLower(const QString& text)
{
    QString lowered = text;
    for (QChar& c : lowered) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return lowered;
}

}  // namespace

int TransformInPlace(QString& S, const TransformParams& params)
{
    if (params.MaxIn <= 0 || S.isEmpty())
        return 0;
    try {
        Work w;
        int maxIn
            = static_cast<int>(std::min<qsizetype>({qsizetype(params.MaxIn), S.size(), qsizetype(kMaxRead)}));
        // Never keep half of a surrogate pair.
        if (maxIn < S.size() && S[maxIn - 1].isHighSurrogate())
            --maxIn;
        // A limit of 0 does not force an empty result: it is tested only at word breaks, so a
        // first word can still come through.
        const int maxOut = std::max(0, std::min(params.MaxOut, maxIn));
        std::copy_n(reinterpret_cast<const char16_t*>(S.constData()), maxIn, w.buf);
        w.buf[maxIn] = 0;
        w.inEnd = maxIn;
        const auto [start, end] = runEngine(w, maxOut, params);
        // S is replaced last, so an exception before this point leaves the caller's text intact;
        // the 0 returned then does not mean that S is empty.
        S = QString(reinterpret_cast<const QChar*>(w.buf + start), end - start);
        return static_cast<int>(S.size());
    } catch (const std::exception& e) {
        LogError(QStringLiteral("Exception in TransformInPlace:") + QString::fromUtf8(e.what())
                 + QLatin1Char(':') + S);
        return 0;
    }
}

QString MakeTextKey(const QString& text, bool KeepBlanks, int maxLength)
{
    TransformParams p = keyParams(text, maxLength, KeepBlanks ? gKeyCharsBlankTable : gKeyCharsTable);
    p.StopChars = u"-([";
    return runKey(text, p);
}

QString MakeArtistKey(const QString& name, bool KeepBlanks, int maxLength)
{
    TransformParams p = keyParams(name, maxLength, KeepBlanks ? gKeyCharsBlankTable : gKeyCharsTable);
    p.SkipPrefixes = u"the ";
    p.StopChars = u"-([";
    return runKey(name, p);
}

QString MakeAlbumKey(const QString& title, bool KeepBlanks, int maxLength, bool SkipVarious, bool DropThe,
                     bool CutAtBracket)
{
    TransformParams p = keyParams(title, maxLength, KeepBlanks ? gKeyCharsBlankTable : gKeyCharsTable);
    p.DropConjunctions = true;
    if (DropThe) {
        p.SkipPrefixes = u"the";
    } else if (SkipVarious) {
        p.AltPrefix1 = u"various artists";
        p.AltPrefix2 = u"various";
    }
    p.StripDiscSuffix = true;
    if (CutAtBracket)
        p.StopChars = u"([";
    return runKey(title, p);
}

QString MakeSongTitleKey(const QString& title, bool KeepBlanks, int maxLength, bool CutAtBracket)
{
    TransformParams p = keyParams(title, maxLength, KeepBlanks ? gAccentKeyBlankTable : gAccentKeyTable);
    p.DropConjunctions = true;
    p.SkipPrefixes = u"the ";
    if (CutAtBracket)
        p.StopChars = u"([";
    return runKey(title, p);
}

QString MakeArtistQuery(const QString& name, int maxLength, const QString& separator, const QString& articles)
{
    QString key = artistLookup(name, maxLength, articles, gAccentKeyPlusTable);
    // The order matters: trimming looks for the final separator, and keepVarious needs the key to
    // start with its first word, not with a separator.
    replaceSeparator(key, separator);
    trimSeparator(key, separator);
    keepVarious(key);
    return key;
}

QString MakeArtistLookup(const QString& name, int maxLength, const QString& separator,
                         const QString& articles)
{
    QString key = artistLookup(name, maxLength, articles, gFoldAccentsTable);
    replaceSeparator(key, separator);
    trimSeparator(key, separator);
    keepVarious(key);
    return key;
}

QString MakeAlbumQuery(const QString& title, int maxLength, const QString& articles, const QString& separator)
{
    QString key = albumLookup(title, maxLength, articles, gAccentKeyPlusTable, '+');
    replaceSeparator(key, separator);
    trimSeparator(key, separator);
    dropSoundtrack(key);
    return key;
}

QString MakeAlbumLookup(const QString& title, int maxLength, const QString& articles,
                        const QString& separator)
{
    const char16_t blank = separator.isEmpty() ? char16_t(0) : separator[0].unicode();
    QString key = albumLookup(title, maxLength, articles, gFoldAccentsTable, blank);
    trimSeparator(key, separator);
    dropSoundtrack(key);
    return key;
}

QString MakeTitleLookup(const QString& title)
{
    TransformParams p = keyParams(title, 60, gFoldAccentsTable);
    p.BlankCode = '+';
    p.StopChars = u"([";
    QString key = runKey(title, p);
    return TrimChar(key, QLatin1Char('+'));
}

QString& NormalizeWords(QString& text)
{
    TransformParams p;
    // With MaxOut equal to MaxIn the soft limit cannot shorten the text, but anything past
    // character 100 is lost because the result replaces the whole text.
    p.MaxIn = p.MaxOut = static_cast<int>(std::min<qsizetype>(text.size(), kMaxRead));
    p.Table = &gKeyCharsBlankTable;
    p.BlankCode = kBlank;
    TransformInPlace(text, p);
    return text;
}

QString& TrimChar(QString& text, QChar ch)
{
    while (!text.isEmpty()) {
        if (text.front() == ch)
            text.remove(0, 1);
        else if (text.back() == ch)
            text.chop(1);
        else
            break;
    }
    return text;
}

bool HasDiscMarker(const QString& title)
{
    const qsizetype L = title.size();
    const QString lowered = asciiLower(title);
    QString squeezed;
    squeezed.reserve(L);
    for (QChar c : lowered) {
        if (!QStringView(u" -/&,;:").contains(c))
            squeezed.append(c);
    }
    for (const char* marker : {"cd1", "cd2", "cd3", "cd4", "disc", "vol1", "vol2", "vol3", "vol4"}) {
        // The position in the squeezed text is held against half the original length, so the
        // marker must stand late: "Best of CD2" passes with 7 > 5, "CD2 of the set" fails with 1 >
        // 7.
        const qsizetype pos = squeezed.indexOf(QLatin1String(marker));
        if (pos >= 0 && pos + 1 > L / 2)
            return true;
    }
    if (L >= 5) {
        // Positions counted from 1: L-1 down to max(4, L-6); the last character never counts.
        for (qsizetype pos = L - 1; pos >= std::max<qsizetype>(4, L - 6); --pos) {
            // "Album 22" has a digit at position 7 of 8 and gives true; "Album 2" has its digit
            // only in last place and gives false.
            if (isLowerAsciiDigit(lowered[pos - 1]))
                return true;
        }
    }
    return false;
}

bool IsVariousArtists(const QString& name)
{
    const QString lowered = asciiLower(name);
    return lowered.startsWith(QLatin1String("various")) || lowered.startsWith(QLatin1String("varios"));
}

QString UnknownIfBlank(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(" "))
        return QStringLiteral("unknown");
    return name;
}

QString MapChars(const QString& text, const CharTable& table)
{
    QString mapped = text;
    for (QChar& c : mapped)
        c = MapChar(c, table);
    return mapped;
}

int CompareMapped(QStringView a, QStringView b, const CharTable& table)
{
    // Null differs from empty here: an empty but non-null text equals every other non-null one.
    // Since "a" equals both "ab" and "ac", the result cannot serve as a sort order.
    if (b.isNull() && !a.isNull())
        return 1;
    if (a.isNull() && !b.isNull())
        return -1;
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int ca = MapChar(a[i].unicode(), table);
        const int cb = MapChar(b[i].unicode(), table);
        if (ca != cb)
            return ca - cb;
    }
    return 0;
}

QString StripPrefixMapped(const QString& text, QStringView prefix, const CharTable* table)
{
    if (text.isEmpty() || prefix.size() > text.size())
        return text;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        const char16_t t = text[i].unicode();
        const char16_t e = prefix[i].unicode();
        // Only the text is mapped, so the prefix must be written in the table's output codes:
        // under a lower-casing table "THE" matches "the", but "the" does not match "The".
        if (t != e && (table == nullptr || MapChar(t, *table) != e))
            return text;
    }
    return text.mid(prefix.size());
}
