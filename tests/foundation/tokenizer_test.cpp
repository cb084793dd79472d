/*
 * Pins down, by exact results, a field parser and a set of functions that search text through a
 * cursor. The searches take the cursor by reference and move it: a match leaves it on or beyond
 * the marker, a failed search often at the end, a bound or a stop character. The cursors point
 * into the text they search, so each test keeps that text in a named variable. The last test feeds
 * random text to several of the functions and checks only that results and cursor stay within it.
 */
#include "foundation/text/tokenizer.h"
#include "tests/support/text.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using zv::test::S;

constexpr QChar kUnit(char16_t(0x1F));

TEST(ParsePChar, TheLastCharacterIsNeverExamined)
{
    // Of these five characters the parser looks at four, so the separators at 1 and 3 close "a"
    // and "b". In the four-character text below, the separator after "b" is the last character and
    // goes unseen, so "b" is lost and the default comes back.
    const QString five = S("a") + kUnit + S("b") + kUnit + kUnit;
    TParsePChar parser(five, kUnit);
    EXPECT_EQ(parser.NextString(S("x")), S("a"));
    EXPECT_EQ(parser.NextString(S("x")), S("b"));
    EXPECT_FALSE(parser.HasMore());
    EXPECT_EQ(parser.NextString(S("x")), S("x"));

    const QString four = S("a") + kUnit + S("b") + kUnit;
    TParsePChar short_(four, kUnit);
    EXPECT_EQ(short_.NextString(S("x")), S("a"));
    EXPECT_EQ(short_.NextString(S("x")), S("x"));
}

TEST(ParsePChar, BoolIntAndEmptyText)
{
    const QString line = S("1|true|True|") + S("|-42|7||");
    TParsePChar parser(line, u'|');
    // Each default is the opposite of the expected answer, so a pass shows that the field itself
    // was read. "1" and "true" count as true, "True" does not.
    EXPECT_TRUE(parser.NextBool(false));
    EXPECT_TRUE(parser.NextBool(false));
    EXPECT_FALSE(parser.NextBool(true));
    EXPECT_EQ(parser.NextInt(99), 0);  // an empty field is 0, not the default
    EXPECT_EQ(parser.NextInt(99), -42);
    EXPECT_EQ(parser.NextInt(99), 7);
    EXPECT_EQ(parser.NextInt(99), 99);

    TParsePChar empty(QString(), u'|');
    EXPECT_FALSE(empty.HasMore());
    EXPECT_EQ(empty.NextString(S("d")), S("d"));
    const QString text = S("a|b|");
    TParsePChar zeroLength(text.constData(), 0, u'|');
    EXPECT_FALSE(zeroLength.HasMore());
    // A length of -1 takes the text up to its terminating null, while 0 above means no text at
    // all.
    TParsePChar wholeText(text.constData(), -1, u'|');
    EXPECT_EQ(wholeText.NextString(), S("a"));
}

TEST(ParsePChar, NextList)
{
    const QString line = S("x|a;b;|c;d|e||");
    TParsePChar parser(line, u'|');
    EXPECT_EQ(parser.NextString(), S("x"));
    QStringList list;
    EXPECT_EQ(parser.NextList(list, u';'), 2);
    EXPECT_EQ(list, (QStringList {S("a"), S("b")}));
    list.clear();
    EXPECT_EQ(parser.NextList(list, u';'), 1);  // "d" has no second separator
    EXPECT_EQ(list, (QStringList {S("c")}));
    // NextList moved past its whole field, including the unclosed "d", so the next read starts at
    // "e".
    EXPECT_EQ(parser.NextString(), S("e"));
    EXPECT_EQ(parser.NextList(list, u';'), 0);
}

TEST(Cursors, SeekCharAndPast)
{
    const QString text = S("a/b/c");
    const QChar* p = text.constData();
    EXPECT_TRUE(SeekChar(p, u'/', 2));
    EXPECT_EQ(p - text.constData(), 3);
    p = text.constData();
    EXPECT_TRUE(SeekChar(p, u'/', 2, true));
    EXPECT_EQ(*p, u'c');
    p = text.constData();
    // A failed search does not restore the cursor: it ends on the terminating null. Callers that
    // want to try something else must keep the start themselves, as the resets here do.
    EXPECT_FALSE(SeekChar(p, u'/', 3));
    EXPECT_TRUE(p->isNull());

    const QByteArray bytes("a/b/c");
    const char* b = bytes.constData();
    EXPECT_TRUE(SeekChar(b, '/', 2, true));
    EXPECT_EQ(*b, 'c');
}

TEST(Cursors, SeekCharBeforeStopsAtTheStopCharacter)
{
    const QString text = S("key\nname: value");
    const QChar* p = text.constData();
    EXPECT_FALSE(SeekCharBefore(p, u':', u'\n'));
    EXPECT_EQ(*p, u'\n');
    const QString two = S("a:b\n:c");
    p = two.constData();
    EXPECT_TRUE(SeekCharBefore(p, u':', u'\n', 2));  // the stop no longer applies after the first
    EXPECT_EQ(p - two.constData(), 4);
}

TEST(Cursors, BoundedCharSearches)
{
    const QString text = S("abcabc");
    const QChar* end = text.constData() + 3;
    const QChar* p = text.constData();
    // The letter c stands at 2 and 5 and the bound is 3, so the second one is out of reach and the
    // cursor stops at the bound.
    EXPECT_FALSE(SeekCharIn(p, end, u'c', 2));
    EXPECT_EQ(p, end);
    p = text.constData();
    EXPECT_TRUE(SeekCharInText(p, end, u'c', 2));  // later occurrences have no end bound
    EXPECT_EQ(p - text.constData(), 5);
    p = text.constData();
    EXPECT_FALSE(SeekCharInText(p, text.constData() + 2, u'c'));
    const QString run = S("---x");
    p = run.constData();
    EXPECT_TRUE(SkipRepeatedChar(p, run.constData() + 4, u'-'));
    EXPECT_EQ(*p, u'x');
    p = run.constData() + 3;
    // SkipCharRun needs at least one character to skip and something left before the end, as the
    // last check shows. SkipRepeatedChar also succeeds when there is nothing to skip.
    EXPECT_FALSE(SkipCharRun(p, u'-', run.constData() + 4));
    EXPECT_TRUE(SkipRepeatedChar(p, run.constData() + 4, u'-'));
    p = run.constData();
    EXPECT_FALSE(SkipCharRun(p, u'-', run.constData() + 3));
}

TEST(Cursors, SeekStrFamily)
{
    const QString text = S("one<b>two<b>three");
    const QChar* p = text.constData();
    EXPECT_TRUE(SeekStr(p, u"<b>", 2, true));
    EXPECT_EQ(QString(p), S("three"));
    p = text.constData();
    EXPECT_FALSE(SeekStr(p, u"<i>"));
    EXPECT_TRUE(p->isNull());
    p = text.constData();
    // An empty marker is never found and leaves the cursor in place, so the next search still
    // starts at the beginning and meets the > at 5 before "two" at 6.
    EXPECT_FALSE(SeekStr(p, u""));
    EXPECT_FALSE(SeekStrBefore(p, u"two", u'>'));
    EXPECT_EQ(*p, u'>');
    p = text.constData();
    // The stop character guards only the first match, at 3; the second, at 9, lies beyond the > at
    // 5 and is still found.
    EXPECT_TRUE(SeekStrBefore(p, u"<b>", u'>', 2));
    EXPECT_EQ(p - text.constData(), 9);
    p = text.constData();
    EXPECT_TRUE(SeekWStr(p, u"three"));
}

TEST(Cursors, SeekStrInNeedsTheWholeMatchBeforeTheEnd)
{
    const QString text = S("xxabc");
    const QChar* base = text.constData();
    const QChar* p = base;
    EXPECT_TRUE(SeekStrIn(p, base + 5, u"abc"));
    EXPECT_EQ(p - base, 2);
    p = base;
    // The match would end at 5, past the bound of 4. The cursor halts at 4 + 1 - 3 = 2, which is
    // where "abc" really begins, so only the return value tells failure from success.
    EXPECT_FALSE(SeekStrInRange(p, base + 4, u"abc"));
    EXPECT_EQ(p - base, 2);  // L = end + 1 - length
    p = base + 2;
    EXPECT_FALSE(SeekStrIn(p, base + 4, u"abc"));
    EXPECT_EQ(p - base, 2);
    p = base;
    EXPECT_FALSE(SeekStrIn(p, base + 5, u""));
    const QByteArray bytes("xxabcab");
    const char* b = bytes.constData();
    EXPECT_TRUE(SeekStrIn(b, bytes.constData() + 7, "ab", 2, true));
    EXPECT_EQ(b - bytes.constData(), 7);
}

TEST(Cursors, SeekBackStrNeverComparesAtTheStart)
{
    const QString text = S("ab-ab-ab");
    const QChar* base = text.constData();
    const QChar* p = base + 7;
    EXPECT_TRUE(SeekBackStr(p, base, u"ab"));
    EXPECT_EQ(p - base, 6);
    p = base + 7;
    EXPECT_TRUE(SeekBackStr(p, base, u"ab", 2));
    EXPECT_EQ(p - base, 3);
    p = base + 7;
    // The marker occurs at 6, 3 and 0, but the one at 0 is not compared, so a third match fails
    // and the cursor rests on the start.
    EXPECT_FALSE(SeekBackStr(p, base, u"ab", 3));
    EXPECT_EQ(p, base);
    p = base + 7;
    // With the flag set the cursor ends at 4, two characters before the match at 6.
    EXPECT_TRUE(SeekBackStr(p, base, u"ab", 1, true));
    EXPECT_EQ(p - base, 4);
    p = base + 7;
    EXPECT_TRUE(SeekBackStrEnd(p, base, u"ab"));
    EXPECT_EQ(p - base, 7);
    p = base + 5;
    EXPECT_TRUE(SeekBackStrEnd(p, base, u"ab", true));
    EXPECT_EQ(p - base, 3);
}

TEST(Cursors, SeekWCharEither)
{
    const QString text = S("a;b;c,d");
    const QChar* p = text.constData();
    EXPECT_TRUE(SeekWCharEither(p, u',', u';'));
    EXPECT_EQ(p - text.constData(), 1);
    p = text.constData();
    EXPECT_FALSE(SeekWCharEither(p, u',', u';', 2));  // then ',' sought with ';' as stop
    EXPECT_EQ(p - text.constData(), 3);
    p = text.constData();
    // After the first hit only the first character given is sought and the other one stops the
    // search. With ; first, the second hit is at 3 and the cursor moves on to 4.
    EXPECT_TRUE(SeekWCharEither(p, u';', u',', 2, true));
    EXPECT_EQ(*p, u'c');
    p = text.constData();
    EXPECT_FALSE(SeekWCharEither(p, u'x', u'y'));
    EXPECT_TRUE(p->isNull());
}

TEST(Extraction, ReadUpToStr)
{
    const QString text = S("name=value;rest");
    const QChar* p = text.constData();
    EXPECT_EQ(ReadUpToStr(p, u"=", 1, true), S("name"));
    EXPECT_EQ(ReadUpToStr(p, u";"), S("value"));
    EXPECT_EQ(*p, u';');
    // The cursor does not move here even though moving past the marker is asked for, so a loop
    // over such reads must step over the marker itself. An empty result can also mean that the
    // marker is absent; then the cursor is at the end.
    EXPECT_EQ(ReadUpToStr(p, u";", 1, true), QString());  // the marker is right at the cursor
    EXPECT_EQ(*p, u';');
    EXPECT_EQ(ReadUpToStr(p, u"#"), QString());
    EXPECT_TRUE(p->isNull());
}

TEST(Extraction, ExtractBetween)
{
    const QString text = S("<b>bold</b>");
    // The limit applies to the text between the markers. "bold" has four characters, so a limit of
    // 3 gives nothing rather than a shortened piece.
    EXPECT_EQ(ExtractBetween(text, u"<b>", u"</b>", 3), QString());
    EXPECT_EQ(ExtractBetween(text, u"<b>", u"</b>", 4), S("bold"));
    EXPECT_EQ(ExtractBetween(text, u"<b>", u"", 10), QString());
    EXPECT_EQ(ExtractBetween(text, u"<i>", u"</b>", 10), QString());
    EXPECT_EQ(ExtractBetween(S("<b></b>"), u"<b>", u"</b>", 10), QString());
}

TEST(Extraction, ExtractAroundAndAllAround)
{
    const QString text = S("x[a]y[bb]z");
    const QChar* base = text.constData();
    const QChar* end = base + text.size();
    EXPECT_EQ(ExtractAround(base + 7, base, end, u"[", u"]", true), S("bb"));
    EXPECT_EQ(ExtractAround(base + 7, base, end, u"[", u"]", false), S("[bb]"));
    QStringList list;
    EXPECT_EQ(ExtractAllAround(text, u"[", u"]", list, true), 2);
    EXPECT_EQ(list, (QStringList {S("a"), S("bb")}));
    list.clear();
    EXPECT_EQ(ExtractAllAround(text, u"[", u"]", list, true, 1), 1);
    list.clear();
    // a closing marker ending on the text's last character is never found
    EXPECT_EQ(ExtractAllAround(S("x[a]y[bb]"), u"[", u"]", list, true), 1);
    EXPECT_EQ(list, (QStringList {S("a")}));
    EXPECT_EQ(ExtractAllAround(S("[]"), u"[", u"]", list, true), 0);
}

TEST(Extraction, IsStrNear)
{
    const QString text = S("live at the arena tonight");
    const QChar* base = text.constData();
    const QChar* end = base + text.size();
    const QChar* position = base + 12;  // "arena"
    // Distances run from the position to the start of the word, and the limit must exceed them by
    // one: "at" starts 7 before and needs 8, "tonight" starts 6 after and needs 7.
    EXPECT_TRUE(IsStrNear(position, u"at", base, end, 8, 0));
    EXPECT_FALSE(IsStrNear(position, u"at", base, end, 7, 0));
    EXPECT_TRUE(IsStrNear(position, u"tonight", base, end, 0, 7));
    EXPECT_FALSE(IsStrNear(position, u"tonight", base, end, 0, 6));
    EXPECT_FALSE(IsStrNear(position, u"live", base, end, 0, 0));
}

TEST(Extraction, CollectBetween)
{
    const QString text = S("<li>One</li><LI>Two</LI><li></li><li>Three!</li>");
    QStringList list;
    // Only "One" is left: the upper-case tags do not match, the empty item is skipped and "Three!"
    // has six characters against a limit of 5.
    EXPECT_EQ(CollectBetween(text, u"<li>", u"</li>", list, false, 5, false), 1);
    EXPECT_EQ(list, (QStringList {S("One")}));
    list.clear();
    EXPECT_EQ(CollectBetween(text, u"<LI>", u"</LI>", list, false, 10, true), 3);
    EXPECT_EQ(list, (QStringList {S("One"), S("Two"), S("Three!")}));  // the original letters
    list.clear();
    EXPECT_EQ(CollectBetween(S("a:x; b:y; c:zz;"), u":", u";", list, true, 10, false), 3);
    EXPECT_EQ(list, (QStringList {S("x"), S("y"), S("zz")}));
    EXPECT_EQ(CollectBetween(S("<a>b</a>"), u"<a>", u"</a>", list, false, 10, false), 0);  // under 10
    EXPECT_EQ(CollectBetween(text, u"<li>", u"", list, false, 10, false), 0);
}

}  // namespace

namespace {

// Scraped pages are outside input: random texts built from marker fragments must never make a
// cursor function read outside the text, and every piece must be a part of the text.
QString RandomPage(std::uint32_t& seed, int length)
{
    static const char16_t kAlphabet[] = u"<>/b[]aX \"=;\x1F";
    QString text;
    for (int i = 0; i < length; ++i) {
        // Unsigned arithmetic wraps, so the sequence is the same on each run. The seed is passed
        // by reference, so the next page continues it.
        seed = seed * 1664525u + 1013904223u;
        // The alphabet has 13 characters; the remainder keeps the index off the literal's
        // terminating null. The upper bits are used because the low bits of such a generator
        // repeat quickly.
        text += QChar(kAlphabet[(seed >> 16) % 13]);
    }
    return text;
}

TEST(Extraction, RandomPagesGivePiecesOfTheText)
{
    std::uint32_t seed = 12345;
    for (int round = 0; round < 500; ++round) {
        // Lengths run from 0 to 39, so empty text is covered too.
        const QString text = RandomPage(seed, round % 40);
        QStringList pieces;
        ExtractAllAround(text, u"<b", u"b>", pieces, round % 2 == 0);
        CollectBetween(text, u"[", u"]", pieces, round % 3 == 0, 8, round % 5 == 0);
        // Nothing found gives an empty piece, which passes below because any text contains the
        // empty string.
        pieces.append(ExtractBetween(text, u"<", u">", 5));
        for (const QString& piece : pieces)
            EXPECT_TRUE(text.contains(piece, Qt::CaseInsensitive)) << text.toStdString();

        const QChar* p = text.constData();
        ReadUpToStr(p, u"/b", 2, true);
        EXPECT_TRUE(p >= text.constData() && p <= text.constData() + text.size());

        TParsePChar parser(text, QChar(0x1F));
        QStringList fields;
        // The cap ends the loop even if the parser should stop advancing.
        for (int i = 0; i < 50 && parser.HasMore(); ++i) {
            fields.append(parser.NextString());
            parser.NextList(fields, u';');
        }
        for (const QString& field : fields)
            EXPECT_TRUE(text.contains(field));
    }
}

}  // namespace
