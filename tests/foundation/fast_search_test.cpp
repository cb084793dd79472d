/*
 * Checks the low-level text searches on both byte strings and UTF-16 text. Two result conventions
 * meet here: the memory searches return a pointer to the match or null, while the string searches
 * return a position counted from 1, with 0 for no match. The case-blind searches differ in which
 * letters they fold, and the tests pin down those differences along with lengths, start positions
 * and empty patterns.
 */
#include "foundation/text/fast_search.h"
#include "tests/support/text.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace {

using zv::test::S;

TEST(FastSearch, EqualFromEnd)
{
    // Two empty texts do not count as equal here.
    EXPECT_FALSE(EqualFromEnd(QStringView(), QStringView()));
    EXPECT_TRUE(EqualFromEnd(S("/music/a.mp3"), S("/music/a.mp3")));
    EXPECT_FALSE(EqualFromEnd(S("/music/a.mp3"), S("/music/b.mp3")));
    EXPECT_FALSE(EqualFromEnd("abc", "abc", 3, 2));  // equal texts, different stated lengths
    // Only the three stated bytes are compared, so the differing fourth does not matter.
    EXPECT_TRUE(EqualFromEnd("abcX", "abcY", 3, 3));
    EXPECT_TRUE(EqualFromEnd("same", "same"));  // -1: up to the zero byte
    EXPECT_FALSE(EqualFromEnd("same", "samer"));
}

TEST(FastSearch, FindMemPattern)
{
    const QByteArray data("abcabd");
    EXPECT_EQ(FindMemPattern(data.constData(), "abd", data.size(), 3), data.constData() + 3);
    EXPECT_EQ(FindMemPattern(data.constData(), "abcabd", data.size(), 6), data.constData());
    // An empty pattern is never found, unlike in many library searches.
    EXPECT_EQ(FindMemPattern(data.constData(), "abd", data.size(), 0), nullptr);
    EXPECT_EQ(FindMemPattern(data.constData(), "abcabdx", data.size(), 7), nullptr);
    EXPECT_EQ(FindMemPattern(data.constData(), "bd", 5, 2), nullptr);  // the data length bounds it
    const QByteArray binary("\x00\x01\x00\x02", 4);
    // Zero bytes are data like the rest; the stated lengths alone end the search.
    EXPECT_EQ(FindMemPattern(binary.constData(), "\x00\x02", 4, 2), binary.constData() + 2);
    const QString text = S("xxéyy");
    const QString pattern = S("éy");
    // For UTF-16 text the lengths and the result count characters, not bytes.
    EXPECT_EQ(FindMemPattern(text.constData(), pattern.constData(), text.size(), pattern.size()),
              text.constData() + 2);
}

TEST(FastSearch, FindStringFrom)
{
    const QString text = S("abab");
    EXPECT_EQ(FindStringFrom(text, u"ab", 1), 1);
    // The start position counts from 1 as well: from 2 the next "ab" begins at 3.
    EXPECT_EQ(FindStringFrom(text, u"ab", 2), 3);
    EXPECT_EQ(FindStringFrom(text, u"ab", 3), 3);
    EXPECT_EQ(FindStringFrom(S("abxx"), u"ab", 3), 0);  // no occurrence at or after 3
    EXPECT_EQ(FindStringFrom(text, u"ab", 0), 0);
    EXPECT_EQ(FindStringFrom(text, u"ab", 9), 0);
    EXPECT_EQ(FindStringFrom(text, u"", 1), 0);
    // The byte form takes the text length, the pattern length and then the start; "lo" begins at
    // the fourth letter.
    EXPECT_EQ(FindStringFrom("hello", "lo", 5, 2, 1), 4);
}

TEST(FastSearch, FindBackward)
{
    const QString text = S("abXabXab");
    EXPECT_EQ(FindBackward(text, u"ab"), 7);
    // The occurrences begin at 1, 4 and 7. 5 + 2 stays below the length of 8, so the search goes
    // down from 5 and meets 4.
    EXPECT_EQ(FindBackward(text, u"ab", 5), 4);
    EXPECT_EQ(FindBackward(text, u"ab", 6), 7);  // 6 + 2 reaches the length
    EXPECT_EQ(FindBackward(text, u"ab", 3), 1);
    EXPECT_EQ(FindBackward(text, u"ab", 7), 7);  // 7 + 2 reaches the length: last position
    EXPECT_EQ(FindBackward(text, u"Xa", 100), 6);
    EXPECT_EQ(FindBackward(text, u"zz"), 0);
    EXPECT_EQ(FindBackward(text, u""), 0);
    EXPECT_EQ(FindBackward(S("ab"), u"abc"), 0);
    // A start of 0 means from the end, so the second dot is found first.
    EXPECT_EQ(FindBackward("a.b.c", ".", 5, 1, 0), 4);
}

TEST(FastSearch, FindBackwardNoCaseUsesTheUpperCaseTable)
{
    EXPECT_EQ(FindBackwardNoCase(S("Hello World hello"), u"WORLD"), 7);
    EXPECT_EQ(FindBackwardNoCase(S("Café Crème"), S("CRÈME")), 6);
    // The upper case of U+00FF is U+0178, outside Latin-1, so adding or subtracting a fixed
    // distance would not do.
    EXPECT_EQ(FindBackwardNoCase(S("ÿ"), S("Ÿ")), 1);
    EXPECT_EQ(FindBackwardNoCase(S("жук"), S("ЖУК")), 0);  // outside Windows-1252: as it is
    EXPECT_EQ(FindBackwardNoCase("a.MP3", ".mp3", 5, 4, 0), 2);
    EXPECT_EQ(FastUpper(QChar(0x0153)), QChar(0x0152));
    EXPECT_EQ(gFastUpperTable[0xE9], char16_t(0xC9));
    // The sharp s has no single upper-case letter in the table and maps to itself.
    EXPECT_EQ(gFastUpperTable[0xDF], char16_t(0xDF));
}

TEST(FastSearch, FindTextNoCaseLowersAsciiOnly)
{
    const QString text = S("Live At ÉCOLE");
    const QString at = S("at é");
    EXPECT_EQ(FindTextNoCase(text.constData(), at.constData(), text.size(), at.size()), nullptr);
    // The W form also folds accented letters, so "é" meets "É"; the plain form above does not.
    EXPECT_EQ(FindTextNoCaseW(text.constData(), at.constData(), text.size(), at.size()),
              text.constData() + 5);
    const QString live = S("LIVE");
    EXPECT_EQ(FindTextNoCase(text.constData(), live.constData(), text.size(), live.size()), text.constData());
    // only the given prefixes take part
    EXPECT_EQ(FindTextNoCase(text.constData(), live.constData(), 3, 4), nullptr);
    // With both lengths cut to 3, "LIV" is compared with "Liv".
    EXPECT_EQ(FindTextNoCase(text.constData(), live.constData(), 3, 3), text.constData());
    EXPECT_EQ(FindTextNoCaseW(text.constData(), live.constData(), 0, 3), nullptr);
    const QByteArray bytes("Track.MP3");
    EXPECT_EQ(FindTextNoCase(bytes.constData(), ".mp3", bytes.size(), 4), bytes.constData() + 5);
}

}  // namespace
