/*
 * Checks the text helpers of the lyrics search: CleanLyricsText turns a piece of a web page into
 * plain lyrics or rejects it, and MakeSite1Key and MakeSite4Key turn names into the spelling of a
 * site's addresses. The cleaning works in place and reports acceptance by its result, so its cases
 * compare both. The key tests compare exact strings.
 */
#include "online/lyrics/lyrics_text.h"

#include <gtest/gtest.h>

namespace {

// One run of the cleaning. The name becomes part of the test's name, so it must be unique and made
// of letters and digits only.
struct CleanCase {
    const char* name;
    QString input;
    bool accepted;
    QString output;
};

class CleanLyricsTextCases : public testing::TestWithParam<CleanCase> {};

TEST_P(CleanLyricsTextCases, GivesTheCleanedText)
{
    QString text = GetParam().input;
    EXPECT_EQ(CleanLyricsText(text), GetParam().accepted);
    // A rejected text must also come back empty, so a caller that ignores the result holds no
    // leftover markup.
    EXPECT_EQ(text, GetParam().output);
}

// Very short texts are refused, as the TooShort case shows, so the other cases carry this
// 28-character line to get past that rule.
const QString kVerse = QStringLiteral("We sang along the river bank");

// The two instrumental cases lie on either side of a length limit: 140 letters plus the word, 155
// characters once trimmed, shrink to the tag, while 219 characters are kept as lyrics.
INSTANTIATE_TEST_SUITE_P(
    Texts, CleanLyricsTextCases,
    testing::Values(
        CleanCase {"BreaksBecomeCrLf", kVerse + QStringLiteral("<br>one<BR />two\nthree<br/>four"), true,
                   kVerse + QStringLiteral("\r\none\r\ntwo\r\nthree\r\nfour")},
        CleanCase {"TagsStrippedEndsTrimmed", QStringLiteral("\t <p>") + kVerse + QStringLiteral("</p> \r\n"),
                   true, kVerse},
        CleanCase {"EntitiesDecoded", kVerse + QStringLiteral(" &amp; Tom&#39;s"), true,
                   kVerse + QStringLiteral(" & Tom's")},
        CleanCase {"ShortInstrumental", QString(140, u'x') + QStringLiteral(" (Instrumental) "), true,
                   QStringLiteral("[Instrumental]")},
        CleanCase {"LongTextMentioningInstrumentalStays",
                   QString(200, u'y') + QStringLiteral(" instrumental break"), true,
                   QString(200, u'y') + QStringLiteral(" instrumental break")},
        CleanCase {"TooShort", QStringLiteral("<b>la la</b>"), false, QString()},
        CleanCase {"ContactForm", kVerse + QStringLiteral(" Your Name: Your E-Mail:"), false, QString()},
        CleanCase {"MissingPage", kVerse + QStringLiteral(" we haven't lyrics of this song"), false,
                   QString()}),
    [](const testing::TestParamInfo<CleanCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(CleanLyricsText, OneHundredFiftyCharactersMentioningInstrumental)
{
    // 138 letters and the 13 characters of " Instrumental" make 151, a length that still collapses
    // to the tag.
    QString text = QString(138, u'a') + QStringLiteral(" Instrumental");
    ASSERT_EQ(text.size(), 151);
    EXPECT_TRUE(CleanLyricsText(text));
    EXPECT_EQ(text, QStringLiteral("[Instrumental]"));
}

struct KeyCase {
    QString text;
    QString key;
};

TEST(MakeSite1Key, CapitalisesCutsAtDashesAndEncodes)
{
    // A dash cuts the rest off with or without blanks around it. A slash vanishes without starting
    // a new word, hence Acdc. The accented letter becomes the single Latin-1 byte %E9, not the two
    // bytes of UTF-8, and noir, which follows a quote and not a blank, stays small.
    const KeyCase cases[] = {
        {QStringLiteral("the nova lanterns - live"), QStringLiteral("The_Nova_Lanterns")},
        {QStringLiteral("Paper-Moon (Remix)"), QStringLiteral("Paper")},
        {QStringLiteral("AC/DC"), QStringLiteral("Acdc")},
        {QStringLiteral("Rock'n roll!"), QStringLiteral("Rock%27n_Roll")},
        {QStringLiteral("caf\u00e9 \"noir\""), QStringLiteral("Caf%E9_noir")},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(MakeSite1Key(c.text), c.key) << c.text.toStdString();
}

TEST(MakeSite4Key, RemovesMapsUpperCasesAndCollapsesSeparators)
{
    // Removing the ampersand leaves two blanks side by side, which must give one separator.
    EXPECT_EQ(MakeSite4Key(QStringLiteral("Simon & Garfunkel"), QStringLiteral("_"), true, true),
              QStringLiteral("SIMON_GARFUNKEL"));
    EXPECT_EQ(MakeSite4Key(QStringLiteral("AC/DC"), QStringLiteral("_"), true, true), QStringLiteral("ACDC"));
    // With the last flag false the dots go and the blank stays; with it true, below, the dot in
    // a.b is kept. Upper case results either way.
    EXPECT_EQ(MakeSite4Key(QStringLiteral("B.B. King"), QStringLiteral("_"), false, false),
              QStringLiteral("BB KING"));
    EXPECT_EQ(MakeSite4Key(QStringLiteral("a.b"), QStringLiteral("_"), false, true), QStringLiteral("A.B"));
}

}  // namespace
