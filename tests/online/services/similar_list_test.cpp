/*
 * Checks how a similar-artist reply is split into lines, how lines become entries of a key and a
 * score, and when a whole reply holds an entry good enough to cache. Expected keys are made with
 * SimilarArtistKey, so the tests do not depend on the form of a key.
 */
#include "online/services/similar_list.h"
#include "online/http/url_helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(SimilarListTest, ParseTable)
{
    struct Case {
        const char* line;
        bool kept;
        const char* name;
        int score;
    };
    // The score is the whole part of the first field, so 87.53 gives 87, not 88, and text such as
    // "abc" gives 0. The name is the last of two or three fields; four fields, no comma or a
    // leading # drop the line. The name and score of a dropped row are not compared.
    const Case cases[] = {
        {"87.53,0f3a-11,Paper Boats", true, "Paper Boats", 87},
        {"100,Tin Harbour", true, "Tin Harbour", 100},
        {"0,Quiet Band", true, "Quiet Band", 0},
        {"00,Quiet Band", true, "Quiet Band", 0},
        {"abc,Wordy Band", true, "Wordy Band", 0},
        {"42,Salt &amp; Pepper", true, "Salt & Pepper", 42},
        {"12,The Lanterns", true, "Lanterns", 12},
        {"50,id,extra,Four Fields", false, "", 0},
        {"No Comma At All", false, "", 0},
        {"#39000", false, "", 0},
        {"#5,Commented Band", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        const QList<TSimilarEntry> entries = ParseSimilarList({QString::fromUtf8(c.line)});
        // Must stop the test on a mismatch, because first() below needs a list that is not empty.
        ASSERT_EQ(entries.size(), c.kept ? 1 : 0) << c.line;
        if (!c.kept)
            continue;
        EXPECT_EQ(entries.first().key, SimilarArtistKey(QString::fromUtf8(c.name))) << c.line;
        EXPECT_EQ(entries.first().score, c.score) << c.line;
    }
}

TEST(SimilarListTest, EntriesKeepTheirOrder)
{
    const QList<TSimilarEntry> entries = ParseSimilarList(
        {QStringLiteral("#39000"), QStringLiteral("90,Alpha"), QString(), QStringLiteral("80,Beta")});
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0).key, SimilarArtistKey(QStringLiteral("Alpha")));
    EXPECT_EQ(entries.at(1).key, SimilarArtistKey(QStringLiteral("Beta")));
}

TEST(SimilarListTest, OnlyARealEntryMakesAReplyWorthCaching)
{
    struct Case {
        QByteArray reply;
        bool worth;
    };
    // Stricter than the parser: a score that is no number is kept there as 0 but does not count
    // here, and neither does an empty name. One good line is enough, even after other text and
    // without a line end.
    const Case cases[] = {
        {"100,Tin Harbour\n", true},
        {"87.53,0f3a-11,Paper Boats\r\n", true},
        {"<html>\n<p>Sorry, we are down</p>\n</html>\n", false},
        {"x,Tin Harbour\n", false},
        {"50,\n", false},
        {"50,id,extra,Band\n", false},
        {"", false},
        {"<html>\n99,Last Line Band", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasSimilarEntry(c.reply), c.worth) << c.reply.constData();
}

TEST(SimilarListTest, ReplyLinesLoseTheirLineEnds)
{
    EXPECT_EQ(ReplyLines("1,A\r\n2,B\n\n"), QStringList({QStringLiteral("1,A"), QStringLiteral("2,B")}));
}

}  // namespace
