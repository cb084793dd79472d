/*
 * Checks the text and number helpers, mostly through tables of inputs and expected results: code
 * page conversion, size and time texts, number readers, character classes and the shared number
 * texts. Many cases sit right at a limit, such as the last value of a unit, the end of a view or
 * the largest int. Where a table is looped over, the input goes into the failure message. The last
 * two tests compare character addresses as well as contents, since sharing does not show in the
 * text itself.
 */
#include "foundation/text/formatting.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

namespace {

TEST(CodePages, Windows1252DecodesEveryByteAsTheSystemDoes)
{
    // The bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in this code page. They become
    // the control code of the same number, where a strict decoder would give a replacement
    // character.
    struct Case {
        unsigned char byte;
        char16_t expected;
    };
    const Case cases[] = {
        {0x41, u'A'},   {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D},
        {0x8F, 0x008F}, {0x90, 0x0090}, {0x96, 0x2013}, {0x99, 0x2122}, {0x9D, 0x009D},
        {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        const char byte = static_cast<char>(c.byte);
        EXPECT_EQ(CodePageToWide(&byte, 1, CP_WINDOWS1252), QString(QChar(c.expected))) << int(c.byte);
    }
}

TEST(CodePages, Windows1252RoundTripsAllBytes)
{
    // Covers the zero byte too, which must not end the text. The trip back can work only because
    // the bytes without a character keep distinct code points.
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<char>(i);
    const QString text = CodePageToWide(all, CP_WINDOWS1252);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(WideToCodePage(text, CP_WINDOWS1252), all);
}

TEST(CodePages, AnsiIsUtf8AndMinusOneStopsAtTheZeroByte)
{
    // With -1 the length is found by the zero byte, so "tail" is left out. A given length counts
    // bytes, not characters: 3 stops just before the two bytes of é.
    const char bytes[] = "Caf\xC3\xA9\0tail";
    EXPECT_EQ(AnsiToWide(bytes, -1), QString::fromUtf8("Café"));
    EXPECT_EQ(AnsiToWide(bytes, 3), QStringLiteral("Caf"));
    EXPECT_EQ(AnsiToWide(nullptr, -1), QString());
    EXPECT_EQ(CodePageToWide(QByteArray("\xE9"), CP_LATIN1), QString(QChar(0xE9)));
}

TEST(CodePages, EncodingAnUnknownCharacterGivesTheDefaultCharacter)
{
    // The euro sign is byte 0x80 in Windows-1252 but has no place in Latin-1, so the same
    // character survives here and becomes a question mark below.
    EXPECT_EQ(WideToCodePage(QString::fromUtf8("aЖ€"), CP_WINDOWS1252), QByteArray("a?\x80"));
    EXPECT_EQ(WideToCodePage(QString::fromUtf8("a€"), CP_LATIN1), QByteArray("a?"));
}

TEST(CodePages, NeedsUnicodeOnlyForTextsUtf8CannotHold)
{
    EXPECT_FALSE(NeedsUnicode(u"plain"));
    EXPECT_FALSE(NeedsUnicode(QString::fromUtf8("Кино")));
    // Half of a surrogate pair on its own has no valid UTF-8 form; Cyrillic has one and so needs
    // nothing special.
    const QChar lone[] = {QChar(u'a'), QChar(char16_t(0xD800))};
    EXPECT_TRUE(NeedsUnicode(QStringView(lone, 2)));
}

TEST(CodePages, UpperCase1252FollowsTheTableOnly)
{
    EXPECT_EQ(UpperCase1252(QChar(0xE9)), QChar(0xC9));
    // The capital of 0xFF lies outside Latin-1, so a fixed distance of 0x20 between the cases is
    // not enough. 0xDF and 0xF7 sit among the small letters but have no capital in the table and
    // must stay as they are.
    EXPECT_EQ(UpperCase1252(QChar(0xFF)), QChar(0x0178));
    EXPECT_EQ(UpperCase1252(QChar(0x0161)), QChar(0x0160));
    EXPECT_EQ(UpperCase1252(QChar(0xDF)), QChar(0xDF));
    EXPECT_EQ(UpperCase1252(QChar(0xF7)), QChar(0xF7));
    EXPECT_EQ(UpperCase1252(QChar(0x0436)), QChar(0x0436));  // Cyrillic passes through
}

TEST(FormatByteSize, UnitsAndDecimals)
{
    struct Case {
        bool decimals;
        int limit;
        std::int64_t size;
        const char* expected;
    };
    // Whole numbers are cut, not rounded: 50,000,000 bytes are 47.68 MB and show as 47, and -5000
    // gives -4. Two decimals appear when the flag is set, from MB up, or when the value is below
    // the limit: 4.77 is under 9, 47 is not. KB lasts up to 2047, so 2048 KB turns into 2 MB.
    const Case cases[] = {
        {false, 9, 5000000, "4.77 MB"}, {false, 9, 50000000, "47 MB"},   {true, 0, 3000, "2 KB"},
        {false, 0, 2096128, "2047 KB"}, {false, 0, 2097152, "2 MB"},     {false, 0, 0, "0 KB"},
        {false, 5, 0, "0.00 KB"},       {true, 0, 3LL << 30, "3.00 GB"}, {true, 0, 5LL << 40, "5.00 TB"},
        {false, 0, -5000, "-4 KB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatByteSize(c.decimals, c.limit, c.size), QString::fromUtf8(c.expected)) << c.size;
    }
}

TEST(FormatDuration, Forms)
{
    // The flags ask for hours, seconds and a unit letter, in this order. 3725 seconds are 1 h, 2
    // min and 5 s; without hours they become 62 minutes, and without seconds the last 5 are
    // dropped. Zero minutes get no letter.
    EXPECT_EQ(FormatDuration(3725, true, true, true), QStringLiteral("1:02:05h"));
    EXPECT_EQ(FormatDuration(125, false, true, false), QStringLiteral("2:05"));
    EXPECT_EQ(FormatDuration(59, false, false, true), QStringLiteral("0"));
    EXPECT_EQ(FormatDuration(59, false, true, true), QStringLiteral("0:59s"));
    EXPECT_EQ(FormatDuration(3725, false, false, true), QStringLiteral("62m"));
    EXPECT_EQ(FormatDuration(3725, true, false, false), QStringLiteral("1:02"));
}

TEST(Formatting, PadAndRepeat)
{
    EXPECT_EQ(IntToStrPad2(7), QStringLiteral("07"));
    EXPECT_EQ(IntToStrPad2(12), QStringLiteral("12"));
    // Padding goes by the value being below ten, not by the length of the text, so a negative
    // number gets its zero in front of the sign.
    EXPECT_EQ(IntToStrPad2(-3), QStringLiteral("0-3"));
    EXPECT_EQ(RepeatString(QStringLiteral("ab"), 3), QStringLiteral("ababab"));
    EXPECT_EQ(RepeatString(QStringLiteral("ab"), -1), QString());
}

TEST(NumberReaders, PCharToInt)
{
    EXPECT_EQ(PCharToInt("-1"), -1);
    EXPECT_EQ(PCharToInt(u"1234"), 1234);
    EXPECT_EQ(PCharToInt(u""), 0);
    EXPECT_EQ(PCharToInt64("9876543210"), 9876543210LL);
    // Reading stops at the first character that is no digit and keeps what came before, unlike
    // SafeStrToInt, which gives 0 for such a text.
    EXPECT_EQ(PCharToInt(u"12x9"), 12);
    const QChar zeroInside[] = {QChar(u'4'), QChar(u'\0'), QChar(u'5')};
    EXPECT_EQ(PCharToInt(QStringView(zeroInside, 3)), 4);
}

// A field inside a larger buffer: the reading ends with the view, whatever digits follow it.
TEST(NumberReaders, PCharToInt64OfBytesEndsWithTheView)
{
    // The literal is split because a hex escape takes all hex digits that follow; in one piece,
    // 789 would become part of the escape.
    const char buffer[] = "123456\x1e"
                          "789";
    const struct {
        qsizetype length;
        std::int64_t expected;
    } cases[] = {{0, 0}, {3, 123}, {6, 123456}, {7, 123456}, {10, 123456}};
    // Length 3 gives 123 although a 4 follows in memory. Length 10 takes in the separator and 789,
    // yet reading ends at the separator.
    for (const auto& c : cases)
        EXPECT_EQ(PCharToInt64(QByteArrayView(buffer, c.length)), c.expected) << c.length;
    EXPECT_EQ(PCharToInt64(QByteArrayView("-42", 3)), -42);
    // Split for the same reason as above: \0 followed by 5 would be read as one octal escape.
    EXPECT_EQ(PCharToInt64(QByteArrayView("4\0"
                                          "5",
                                          3)),
              4);
    EXPECT_EQ(PCharToInt64(QByteArrayView("9999", 2)), 99);
}

TEST(NumberReaders, SafeStrToInt)
{
    struct Case {
        const char16_t* text;
        int expected;
    };
    // The whole text has to be a number: blanks in front are accepted, one behind gives 0. A
    // dollar sign starts a hexadecimal number, which may fill all 32 bits, so $FFFFFFFF is -1,
    // while a decimal one past the int range gives 0.
    const Case cases[] = {
        {u"42", 42},        {u"  -17", -17},
        {u"+5", 5},         {u"$1F", 31},
        {u"$FFFFFFFF", -1}, {u"12a", 0},
        {u"", 0},           {u"-", 0},
        {u"$", 0},          {u"2147483647", 2147483647},
        {u"2147483648", 0}, {u"-2147483648", -2147483647 - 1},
        {u"4 ", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafeStrToInt(c.text), c.expected) << QString::fromUtf16(c.text).toStdString();
}

TEST(NumberReaders, TextToIntDef)
{
    // With the last argument true a value of zero counts as no number and gives the default,
    // however many zeros are written.
    EXPECT_EQ(TextToIntDef(u"00", 7, true), 7);
    EXPECT_EQ(TextToIntDef(u"0", 7, true), 7);
    EXPECT_EQ(TextToIntDef(u"00", 7, false), 0);
    EXPECT_EQ(TextToIntDef(u"12a", 7), 7);
    EXPECT_EQ(TextToIntDef(u" 12", 7), 12);
    EXPECT_EQ(TextToIntDef(u"", 7), 7);
    EXPECT_EQ(TextToIntDef(u"4294967297", 7), 1);  // read as 64 bits, the low 32 kept
    EXPECT_EQ(TextToInt64Def(u"0", 9), 9);
    EXPECT_EQ(TextToInt64Def(u"00", 9), 9);
    EXPECT_EQ(TextToInt64Def(u"x", 9), 9);
    EXPECT_EQ(TextToInt64Def(u"-9876543210", 9), -9876543210LL);
}

TEST(NumberReaders, ParseIntList)
{
    std::array<int, 6> values {};
    // The third argument is the last index to fill, so 1 reads two fields. The result is the
    // number of fields stored.
    EXPECT_EQ(ParseIntList(u"120,121,242", values, 1, u','), 2);
    EXPECT_EQ(values[0], 120);
    EXPECT_EQ(values[1], 121);
    EXPECT_EQ(values[2], 0);
    values = {};
    EXPECT_EQ(ParseIntList(u"120,121,242", values, 5, u','), 3);
    EXPECT_EQ(values[2], 242);
    // An empty field still takes its place and is stored as 0; the 121 left there by the call
    // before proves that it was written.
    EXPECT_EQ(ParseIntList(u"1,,3", values, 5, u','), 3);
    EXPECT_EQ(values[1], 0);
    std::array<int, 2> small {};
    EXPECT_EQ(ParseIntList(u"1,2,3,4", small, 10, u','), 2);  // capped to the array
}

TEST(CharacterClasses, TableAndHelpers)
{
    // The table is indexed by Windows-1252 bytes, so 0x96 is a dash and counts as punctuation.
    // IsLetterOrDigit takes wide characters and must also know letters beyond the table, such as
    // 0x0436.
    EXPECT_TRUE(gCharTypeTable['A'] & C1_UPPER);
    EXPECT_TRUE(gCharTypeTable[0xE9] & C1_LOWER);
    EXPECT_TRUE(gCharTypeTable[' '] & C1_BLANK);
    EXPECT_TRUE(gCharTypeTable['f'] & C1_XDIGIT);
    EXPECT_TRUE(gCharTypeTable[0x96] & C1_PUNCT);
    EXPECT_TRUE(gCharTypeTable[0x81] & C1_CNTRL);
    EXPECT_TRUE(IsLetterOrDigit(u'7'));
    EXPECT_TRUE(IsLetterOrDigit(QChar(0xE9)));
    EXPECT_TRUE(IsLetterOrDigit(QChar(0x0160)));
    EXPECT_TRUE(IsLetterOrDigit(QChar(0x0436)));
    EXPECT_FALSE(IsLetterOrDigit(u'-'));
    // The multiplication sign lies in the middle of the accented capitals, where a plain range
    // check would take it for a letter.
    EXPECT_FALSE(IsLetterOrDigit(QChar(0xD7)));
    EXPECT_TRUE(IsDigitWideChar(u'0'));
    EXPECT_FALSE(IsDigitChar('a'));
}

TEST(Buffers, NewPCharStrLenAndWideTests)
{
    // The buffer lives until the end of the whole statement, long enough for the comparison. An
    // empty text gives a buffer holding just the zero byte, not a null pointer.
    EXPECT_STREQ(NewPChar(QString::fromUtf8("Café")).get(), "Caf\xC3\xA9");
    EXPECT_EQ(NewPChar(QString())[0], '\0');
    const QString text = QStringLiteral("abc");
    EXPECT_EQ(StrLenW(text.constData()), 3);
    EXPECT_FALSE(HasCharAbove255(QString::fromUtf8("Ærøskøbing")));
    // This letter is 0x100, the first code above the limit.
    EXPECT_TRUE(HasCharAbove255(QString::fromUtf8("aĀ")));
}

TEST(Formatting, FormatCountsFillsThePlaceholdersInOrder)
{
    // A doubled percent sign is no escape here: in "%d%%d" the first sign stays and the second
    // starts a placeholder. Counts left over are dropped.
    const struct {
        const char* format;
        std::vector<int> counts;
        const char* expected;
    } cases[] = {
        {"%d of %d files processed", {3, 10}, "3 of 10 files processed"},
        // A number is never read as the next placeholder, however it ends.
        {"%d%d", {100, 2}, "1002"},
        {"%d%%d", {5, 6}, "5%6"},
        // Placeholders beyond the counts, and other ones, stay as they are.
        {"%d and %d", {1}, "1 and %d"},
        {"%s: %d", {7}, "%s: 7"},
        {"no number", {1, 2}, "no number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        QString result;
        // The counts are passed as a braced list, which cannot be built from a vector of any
        // length, so one and two counts are written out. A case with three would need a branch of
        // its own.
        if (c.counts.size() == 1)
            result = FormatCounts(QString::fromLatin1(c.format), {c.counts[0]});
        else
            result = FormatCounts(QString::fromLatin1(c.format), {c.counts[0], c.counts[1]});
        EXPECT_EQ(result, QString::fromLatin1(c.expected));
    }
}

TEST(SharedNumberText, GivesTheDecimalTextAndSharesItInsideTheTable)
{
    // The block edges, the table's ends and numbers outside it.
    for (const std::int64_t number :
         {std::int64_t(0), std::int64_t(63), std::int64_t(64), std::int64_t(1411), std::int64_t(2047),
          std::int64_t(2048), std::int64_t(-1), std::int64_t(5000000000)}) {
        SCOPED_TRACE(number);
        // Kept alive while the number is asked for again. Were it freed, a second text outside the
        // table could land at the same address and look shared.
        const QString first = SharedNumberText(number);
        EXPECT_EQ(first, QString::number(number));
        // The same characters, not a copy (Qt keeps some short texts, "0" among them, without a
        // shared block, so the characters are what is compared).
        EXPECT_EQ(SharedNumberText(number).constData() == first.constData(), number >= 0 && number < 2048);
    }
}

TEST(SharedNumberText, ThreadsAskingOneBlockAtOnceGetTheSameTexts)
{
    // Sized before the threads start, so each one writes its own element and the vector does not
    // move under them.
    std::vector<QString> seen(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&seen, t] { seen[t] = SharedNumberText(1000 + std::int64_t(t % 2)); });
    for (std::thread& thread : threads)
        thread.join();
    // Slots 0 and 1 hold the two numbers asked for, and the even and odd slots after them must
    // point at the same characters.
    for (size_t t = 0; t < seen.size(); ++t) {
        EXPECT_EQ(seen[t], QString::number(1000 + t % 2));
        EXPECT_EQ(seen[t].constData(), seen[t % 2].constData());
    }
}

}  // namespace
