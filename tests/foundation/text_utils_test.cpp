/*
 * Exercises the text helpers: splitting, joining, replacing, stripping, file name cleaning, letter
 * case, HTML entities, shared tails and comparisons. The tests are tables of inputs and exact
 * results, chosen at the edges where similar functions differ: whether empty pieces survive,
 * whether a list is cleared or appended to, whether case counts. Some functions change their
 * argument and report whether they did, others return a new text. Functions with and without a
 * trailing W are called side by side with the same kinds of arguments.
 */
#include "foundation/text/text_utils.h"
#include "tests/support/text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using zv::test::S;

TEST(Splitting, SplitAtChar)
{
    QString left, right;
    // The result is the number of parts: 0 for an empty text, 1 when it stays whole in left, 2
    // when it was cut at the first separator. A lone separator counts as whole.
    EXPECT_EQ(SplitAtChar(QString(), u'=', left, right), 0);
    EXPECT_EQ(SplitAtChar(S("="), u'=', left, right), 1);
    EXPECT_EQ(left, S("="));
    EXPECT_EQ(SplitAtChar(S("abc"), u'=', left, right), 1);
    EXPECT_EQ(left, S("abc"));
    EXPECT_EQ(SplitAtChar(S("a=b=c"), u'=', left, right), 2);
    EXPECT_EQ(left, S("a"));
    EXPECT_EQ(right, S("b=c"));
    // A separator at the end still cuts, leaving an empty right part.
    EXPECT_EQ(SplitAtChar(S("a="), u'=', left, right), 2);
    EXPECT_EQ(right, QString());
}

TEST(Splitting, SplitAtCharsKeepsEmptyPiecesOnlyWhenAsked)
{
    QStringList list;
    // The separators at the start and in the middle each yield an empty piece, but the one at the
    // end does not open a fifth.
    EXPECT_EQ(SplitAtChars(u",a,,b,", u",", list, true), 4);
    EXPECT_EQ(list, (QStringList {S(""), S("a"), S(""), S("b")}));
    list.clear();
    EXPECT_EQ(SplitAtChars(u",a,,b,", u",", list, false), 2);
    EXPECT_EQ(list, (QStringList {S("a"), S("b")}));
    list = QStringList {S("x")};
    // Each character of the second text is a separator in its own right. The return value counts
    // the 3 new pieces, not the 4 now in the list.
    EXPECT_EQ(SplitAtCharsW(u"a;b c", u"; ", list), 3);  // appends
    EXPECT_EQ(list.size(), 4);
}

TEST(Splitting, SplitInTwoAndPairs)
{
    QString first, second;
    // All three pieces are counted although only two are handed back; the x is dropped.
    EXPECT_EQ(SplitInTwo(S("key=value=x"), u"=", first, second), 3);
    EXPECT_EQ(first, S("key"));
    EXPECT_EQ(second, S("value"));
    // A text of nothing but separators has no pieces, so the count is 0 and first receives the
    // text unchanged.
    EXPECT_EQ(SplitInTwoW(S("==="), u"=", first, second), 0);
    EXPECT_EQ(first, S("==="));
    EXPECT_EQ(second, QString());
    QStringList keys, values;
    // A pair lacking its key or its value is skipped on both sides, so keys and values stay
    // parallel.
    EXPECT_EQ(SplitPairs({S("a=1"), S("b="), S("=2"), S("c=3")}, u"=", keys, values), 2);
    EXPECT_EQ(keys, (QStringList {S("a"), S("c")}));
    EXPECT_EQ(values, (QStringList {S("1"), S("3")}));
}

TEST(Splitting, SplitAtTextIgnoresCaseAndClearsTheList)
{
    QStringList list {S("old")};
    // The earlier entry goes away here, unlike with SplitAtChars, which appends.
    EXPECT_EQ(SplitAtTextW(u"oneANDtwoandandthree", u"and", list, false), 3);
    EXPECT_EQ(list, (QStringList {S("one"), S("two"), S("three")}));
    // When empty pieces are kept, the two adjoining separators at the end give one empty piece,
    // not two.
    EXPECT_EQ(SplitAtTextW(u"oneANDtwoandand", u"and", list, true), 3);
    EXPECT_EQ(list, (QStringList {S("one"), S("two"), S("")}));
    // An empty separator cannot cut anything, so one piece results.
    EXPECT_EQ(SplitAtTextW(u"x", u"", list, false), 1);
}

TEST(Splitting, AddTextLines)
{
    struct Case {
        const char16_t* text;
        QStringList expected;
    };
    // A carriage return ends a line each time, so two of them leave an empty line between. A run
    // of line feeds counts as one break, as does the CR LF pair, and a break at the end adds no
    // line.
    const Case cases[] = {
        {u"a\r\rb", {S("a"), S(""), S("b")}},
        {u"a\n\nb", {S("a"), S("b")}},
        {u"a\r\nb\n", {S("a"), S("b")}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        QStringList list;
        EXPECT_EQ(AddTextLines(c.text, list), c.expected.size());
        EXPECT_EQ(list, c.expected);
    }
}

TEST(Joining, JoinStrings)
{
    const QStringList list {S("a"), S(""), S("b")};
    // Empty entries are skipped unless the third argument is true. The fourth adds a separator at
    // the end, even when the list is empty.
    EXPECT_EQ(JoinStrings(list, S(", ")), S("a, b"));
    EXPECT_EQ(JoinStrings(list, S(","), true), S("a,,b"));
    EXPECT_EQ(JoinStrings(list, S(","), false, true), S("a,b,"));
    EXPECT_EQ(JoinStrings({}, S(";"), false, true), S(";"));
    EXPECT_EQ(JoinStrings({}, S(";")), QString());
    EXPECT_EQ(JoinStringsW({S(""), S("")}, S(";")), QString());
}

TEST(Replacing, ReplaceAllNeverSearchesTheInsertedText)
{
    QString text = S("aaa");
    // Each a becomes two, giving six letters. Searching the inserted text again would never end.
    EXPECT_TRUE(ReplaceAll(text, u"a", u"aa"));
    EXPECT_EQ(text, S("aaaaaa"));
    text = S("aaa");
    // The last argument is a minimum length. The text has 3 units, already below 10, so nothing is
    // replaced.
    EXPECT_FALSE(ReplaceAll(text, u"a", u"aa", 10));
    EXPECT_EQ(text, S("aaa"));
    text = S("abab");
    EXPECT_TRUE(ReplaceAllW(text, u"ab", u"", 2));  // stops before the text gets shorter than 2
    EXPECT_EQ(text, S("ab"));
    EXPECT_FALSE(ReplaceAll(text, u"", u"x"));
    QString empty;
    EXPECT_FALSE(ReplaceAll(empty, u"a", u"b"));
}

TEST(Replacing, ReplaceCharsAndTail)
{
    QString text = S("a,b;c");
    EXPECT_TRUE(ReplaceChars(text, u",;", u"-"));
    EXPECT_EQ(text, S("a-b-c"));
    text = S("a,b;c");
    EXPECT_TRUE(ReplaceCharsW(text, u",;", u""));
    EXPECT_EQ(text, S("abc"));
    EXPECT_FALSE(ReplaceChars(text, u",", u"-"));
    text = S("a,b");
    EXPECT_TRUE(ReplaceChars(text, u",", u",,"));  // a replacement holding the character ends
    EXPECT_EQ(text, S("a,,b"));
    text = S("title (live) (x)");
    // Everything from the first match on is replaced, so the second bracket goes as well.
    EXPECT_TRUE(ReplaceTailFrom(text, u" (", u"!"));
    EXPECT_EQ(text, S("title!"));
    EXPECT_FALSE(ReplaceTailFrom(text, u"#", u"x"));
}

TEST(Stripping, StripCharsFollowsTheSetOrder)
{
    // The set is worked through once, in order. Here blanks are tried first, but the text starts
    // with a comma; then the comma goes and the blank behind it stays. With the comma first in the
    // set, both go.
    QString text = S(", a");
    EXPECT_EQ(StripChars(text, u" ,", true, false), S(" a"));
    text = S(", a");
    EXPECT_EQ(StripChars(text, u", ", true, false), S("a"));
    text = S("a--b-");
    EXPECT_EQ(StripCharsW(text, u"-", false, true), S("a--b"));
    text = S("a-b-c");
    // With both flags false the characters are removed everywhere, not just at the ends. The text
    // passed in is changed too.
    EXPECT_EQ(StripChars(text, u"-", false, false), S("abc"));
    EXPECT_EQ(text, S("abc"));
}

TEST(Stripping, StripEnclosed)
{
    EXPECT_EQ(StripEnclosed(u"<b>bold</b> text", u'<', u'>'), S("bold text"));
    // A closing character without an opening one is dropped.
    EXPECT_EQ(StripEnclosed(u"a>b", u'<', u'>'), S("ab"));
    // When both marks are the same character, the second does not end the enclosed part, so the
    // rest of the text is lost.
    EXPECT_EQ(StripEnclosed(u"say \"hi\" now", u'"', u'"'), S("say "));
    EXPECT_EQ(StripEnclosedStr(S("a<!--x-->b<!--y-->c"), u"<!--", u"-->"), S("abc"));
    // The version with string marks leaves an opening without a closing as it is, instead of
    // cutting to the end.
    EXPECT_EQ(StripEnclosedStr(S("a<!--x"), u"<!--", u"-->"), S("a<!--x"));
    EXPECT_EQ(StripEnclosedStr(S("ab[]"), u"[", u"]"), S("ab"));
    EXPECT_EQ(StripEnclosedStr(S("ab["), u"[", u"]"), S("ab["));
}

TEST(Trimming, TrimBlanksAndShorten)
{
    EXPECT_EQ(TrimBlanks(u"\t a b \r\n"), S("a b"));
    // Control characters count as blanks, and the left side is not touched.
    EXPECT_EQ(TrimBlanksRight(u" a \x01"), S(" a"));
    EXPECT_EQ(TrimBlanks(u"   "), QString());
    // Cuts at the last break character and adds the mark. A text without a break stays whole, and
    // so does a b, which would become longer with the mark.
    EXPECT_EQ(ShortenAtBreakChar(S("one two three four"), u"...", u" "), S("one two three..."));
    EXPECT_EQ(ShortenAtBreakChar(S("abcdefgh"), u"...", u" "), S("abcdefgh"));
    EXPECT_EQ(ShortenAtBreakChar(S("a b"), u"...", u" "), S("a b"));
}

TEST(FileNames, CleanFileName)
{
    struct Case {
        const char* text;
        int maxLength;
        bool atWordBreak;
        bool keepLength;
        const char* expected;
    };
    // A maximum of 0 means no limit. Cut at 10, the first text would read Hello wond; at a word
    // break it goes back to Hello. With no break to go back to, the hard cut stands, and
    // keepLength switches the limit off.
    const Case cases[] = {
        {"AC/DC: Live?", 0, false, false, "ACDC Live"},
        {"Title. ", 0, false, false, "Title"},
        {"_-Title-_", 0, false, false, "Title"},
        {"Hello wonderful world", 10, true, false, "Hello"},
        {"Hello,wonderful world", 10, true, false, "Hello"},
        {"Helloworldwide", 10, true, false, "Helloworld"},
        {"Hello wonderful world", 10, false, false, "Hello wond"},
        {"Hello wonderful world", 10, true, true, "Hello wonderful world"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CleanFileNameW(S(c.text), c.maxLength, c.atWordBreak, c.keepLength), S(c.expected))
            << c.text;
    }
}

TEST(FileNames, CleanPathKeepsTheRootAndCleansOnlyTheLastComponents)
{
    // Only the last component is cleaned, so the colon in A:B stays. With 2 it goes, while music
    // is left alone; backslashes and doubled slashes come out as single slashes.
    EXPECT_EQ(CleanPathW(S("/music/A:B/Song?."), 1, 0), S("/music/A:B/Song"));
    EXPECT_EQ(CleanPathW(S("music\\A:B//Song?"), 2, 0), S("music/AB/Song"));
    QStringList paths {S("/a/b."), S("c?")};
    CleanPathsW(paths, 1, 0);
    EXPECT_EQ(paths, (QStringList {S("/a/b"), S("c")}));
}

TEST(LetterCase, SentenceCase)
{
    EXPECT_EQ(SentenceCase(u"HELLO WORLD, I SAID I"), S("Hello world, I said I"));
    EXPECT_EQ(SentenceCase(u"  ONE\nTWO IT"), S("  One\nTwo it"));
    EXPECT_EQ(SentenceCase(u"ÉCOLE"), S("École"));  // only ASCII letters are lowered
}

TEST(LetterCase, CapitalizeWords)
{
    QString text = S("hELLO wORLD élan");
    CapitalizeWords(text);
    EXPECT_EQ(text, S("Hello World Élan"));
    text = S("a-b-c");
    // With another separator, a word begins after each hyphen.
    CapitalizeWords(text, u'-');
    EXPECT_EQ(text, S("A-B-C"));
}

TEST(WordOrder, MoveSwapReverse)
{
    // The prefix is found whatever its case and moved in the text's own spelling, without its
    // blank. If nothing follows the prefix, the text is returned unchanged.
    EXPECT_EQ(MovePrefixToEnd(S("The Beatles"), u"the ", u", "), S("Beatles, The"));
    EXPECT_EQ(MovePrefixToEnd(S("The "), u"the ", u", "), S("The "));
    EXPECT_EQ(MovePrefixToEnd(S("Theatre"), u"the ", u", "), S("Theatre"));
    // The blank after the comma is dropped before the parts change places. A text with nothing
    // before the comma, or only one letter after it, is left as it is.
    EXPECT_EQ(SwapAroundChar(S("Lanterns, The"), u',', u" "), S("The Lanterns"));
    EXPECT_EQ(SwapAroundChar(S(",The"), u',', u" "), S(",The"));
    EXPECT_EQ(SwapAroundChar(S("Lanterns,T"), u',', u" "), S("Lanterns,T"));
    EXPECT_EQ(ReverseWords(u"Simon Paul", u' '), S("Paul Simon"));
    // Words are cut at hyphens as well as blanks. The given separator follows only the first word
    // of the result, the others are joined with blanks; it is added even when there is just one
    // word.
    EXPECT_EQ(ReverseWords(u"a-b c", u'+'), S("c+b a"));
    EXPECT_EQ(ReverseWords(u"one", u','), S("one,"));
}

TEST(Tests, SmallTests)
{
    EXPECT_TRUE(IsBlank(u""));
    EXPECT_TRUE(IsBlank(u" \t "));
    EXPECT_FALSE(IsBlank(u" x"));
    EXPECT_TRUE(ContainsAnyCharW(u"a/b", u"\\/"));
    EXPECT_FALSE(ContainsAnyCharW(u"ab", u"\\/"));
    // Empty entries never match, and case counts. ContainsText differs on both points of
    // comparison: it ignores case and wants the whole text to equal an entry.
    EXPECT_TRUE(ContainsAnyOf(u"Live at Wembley", {S(""), S("Live")}));
    EXPECT_FALSE(ContainsAnyOf(u"Live at Wembley", {S(""), S("live")}));
    EXPECT_FALSE(ContainsAnyOf(u"", {S("")}));
    EXPECT_TRUE(ContainsText(u"MP3", {S("ogg"), S("mp3")}));
    EXPECT_FALSE(ContainsText(u"mp", {S("mp3")}));
    EXPECT_FALSE(StringsDiffer({S("A"), S("b")}, {S("a"), S("B")}, true));
    EXPECT_TRUE(StringsDiffer({S("A"), S("b")}, {S("a"), S("B")}, false));
    EXPECT_TRUE(StringsDiffer({S("a")}, {S("a"), S("b")}, true));
}

TEST(Tests, StartsWith)
{
    EXPECT_TRUE(StartsWithW(u"ABCDEF", u"abc", -1, true));
    EXPECT_FALSE(StartsWithW(u"ABCDEF", u"abc", -1, false));
    // The number limits how many units of the prefix are compared: with 2 the x is not looked at,
    // and -1 means all. An empty prefix or a count of 0 is never a match.
    EXPECT_TRUE(StartsWithW(u"ABCDEF", u"ABx", 2, false));
    EXPECT_FALSE(StartsWithW(u"ABC", u"ABCD", -1, true));
    EXPECT_FALSE(StartsWithW(u"ABC", u"", -1, true));
    EXPECT_FALSE(StartsWithW(u"ABC", u"A", 0, true));
    QStringList list {S("a"), S("b")};
    TransformStrings(list, [](const QString& s) { return s.toUpper(); });
    EXPECT_EQ(list, (QStringList {S("A"), S("B")}));
}

TEST(HtmlEntities, DecodeInTableOrder)
{
    EXPECT_EQ(DecodeHtmlEntitiesAnsi(S("a&nbsp;b")), S("a|b"));
    EXPECT_EQ(DecodeHtmlEntitiesAnsi(S("caf&#233;")), S("café"));
    // Number 150 is read as a Windows-1252 code, where it is the en dash, U+2013, and not as the
    // Unicode code point 150.
    EXPECT_EQ(DecodeHtmlEntitiesAnsi(S("&#150;")), QString(QChar(0x2013)));
    // The ampersand is decoded before the less-than entity: the text first becomes &lt; and then a
    // single character.
    EXPECT_EQ(DecodeHtmlEntitiesAnsi(S("&amp;lt;")), S("<"));  // double decoding, as pages need
    EXPECT_EQ(DecodeHtmlEntitiesAnsi(S("&iexcl;&Aelig;&AElig;")), S("íÆ&AElig;"));
    EXPECT_EQ(DecodeHtmlEntities(S("&euro;&#8364;&#8776;")), S("&euro;€≈"));
    // Byte arrays are taken and returned as UTF-8, so é comes back as two bytes.
    EXPECT_EQ(DecodeHtmlEntities(QByteArray("&eacute;&lt;")), QByteArray("\xC3\xA9<"));
    EXPECT_EQ(DecodeHtmlEntities(S("no entities")), S("no entities"));
}

TEST(HtmlEntities, AddedEntitiesDecodeToo)
{
    // The addition goes into a table shared by later calls, so it stays in force after this test.
    AddHtmlEntity(S("&hellip;"), QChar(0x2026));
    EXPECT_EQ(DecodeHtmlEntities(S("wait&hellip;")), S("wait…"));
}

TEST(SharedTail, ReadsAsTheTextsEndAndOutlivesAChangeOfEither)
{
    const QString path = S("/music/Album/01 Song.mp3");
    // Offsets outside the text are clamped: -2 acts as 0, and one past the end gives an empty
    // tail. Offset 13 is where the file name starts.
    for (const qsizetype from : {qsizetype(0), qsizetype(13), path.size(), path.size() + 5, qsizetype(-2)}) {
        SCOPED_TRACE(from);
        QString owner = path;
        // Gives owner a block of its own, apart from path, so the pointer check and the changes
        // below concern only owner and its tail.
        owner.detach();
        QString tail = SharedTail(owner, from);
        const QString expected = path.mid(std::clamp<qsizetype>(from, 0, path.size()));
        EXPECT_EQ(tail, expected);
        EXPECT_EQ(tail.utf16()[tail.size()], 0);  // a terminated text, as any other
        EXPECT_EQ(tail.constData(), owner.constData() + std::clamp<qsizetype>(from, 0, path.size()));
        // The tail holds a share of the block, so this write must move owner to a new one; writing
        // in place would alter the tail.
        owner[owner.size() - 1] = u'X';
        owner.append(S("-more"));
        EXPECT_EQ(tail, expected);
        // With owner gone, the tail alone keeps the old block alive.
        owner = QString();
        EXPECT_EQ(tail, expected);
        tail.append(S(".bak"));
        EXPECT_EQ(tail, expected + S(".bak"));
    }
    // Text without a block of its own is copied.
    static const char16_t raw[] = u"/music/raw.mp3";
    // This string only points at the static array, so there is no counted block for a tail to
    // hold.
    const QString rawText = QString::fromRawData(reinterpret_cast<const QChar*>(raw), 14);
    EXPECT_EQ(SharedTail(rawText, 7), S("raw.mp3"));
    EXPECT_EQ(SharedTail(QString(), 3), QString());
}

TEST(Comparisons, AsciiAndLocale)
{
    EXPECT_EQ(CompareTextAscii(u"abc", u"ABC"), 0);
    EXPECT_LT(CompareTextAscii(u"abc", u"abd"), 0);
    EXPECT_GT(CompareTextAscii(u"abcd", u"ABC"), 0);
    EXPECT_NE(CompareTextAscii(u"é", u"É"), 0);
    // Compared as upper case, the a is 65 and the underscore 95. As lower case it would be 97 and
    // sort after it.
    EXPECT_LT(CompareTextAscii(u"a", u"_"), 0);  // letters compare as upper case
    EXPECT_EQ(LocaleCompareText(u"ABC", u"abc"), 0);
    EXPECT_NE(LocaleCompareStr(u"ABC", u"abc"), 0);
}

}  // namespace
