#include "foundation/text/similarity.h"

#include <gtest/gtest.h>

#include <random>

namespace {

QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(Similarity, LevenshteinSimilarity)
{
    EXPECT_DOUBLE_EQ(TextSimilarity(QString(), QString()), 1.0);
    EXPECT_DOUBLE_EQ(TextSimilarity(QString(), q("abc")), 0.0);
    EXPECT_DOUBLE_EQ(TextSimilarity(q("abcdefg"), q("abXdYfZ")), 1.0 - 3.0 / 7.0);
    EXPECT_DOUBLE_EQ(TextSimilarity(q("kitten"), q("sitting")), 1.0 - 3.0 / 7.0);
    EXPECT_DOUBLE_EQ(TextSimilarity(q("abc"), q("ABC")), 0.0);  // case counts
    EXPECT_EQ(TLevenshtein::Distance(q("flaw"), q("lawn")), 2);
}

TEST(Similarity, IsSimilarUsesTheLengthRatioFirst)
{
    EXPECT_FALSE(gSimilarityEngine.IsSimilar(q("abc"), q("abcdefgh"), 0.5));
    EXPECT_TRUE(gSimilarityEngine.IsSimilar(q("abc"), q("abcdefgh"), 0.375));
    EXPECT_TRUE(TextSimilarityAtLeast(QString(), QString(), 0.9));
    EXPECT_FALSE(TextSimilarityAtLeast(q("a"), QString(), 0.0));
    EXPECT_TRUE(TextSimilarityAtLeast(q("abcdefg"), q("abXdYfZ"), 4.0 / 7.0));
    EXPECT_FALSE(TextSimilarityAtLeast(q("abcdefg"), q("abXdYfZ"), 0.6));
}

// The threshold test stops early once a row of the distance matrix misses it; it must still
// answer exactly what the full similarity answers, for short texts and for texts longer than the
// rows it keeps on the stack.
TEST(Similarity, IsSimilarAgreesWithTheFullSimilarity)
{
    std::mt19937 random(20261214);
    const auto text = [&random](int length) {
        QString result;
        for (int i = 0; i < length; ++i)
            result += QChar(u'a' + char16_t(random() % 4));
        return result;
    };
    for (const int longest : {6, 20, 200}) {
        for (int pair = 0; pair < 300; ++pair) {
            const QString a = text(int(random() % longest) + 1);
            const QString b = text(int(random() % longest) + 1);
            for (const double threshold : {0.3, 0.5, 0.7, 0.8, 0.9}) {
                EXPECT_EQ(gSimilarityEngine.IsSimilar(a, b, threshold), TextSimilarity(a, b) >= threshold)
                    << a.toStdString() << " / " << b.toStdString() << " at " << threshold;
            }
        }
    }
}

TEST(Similarity, LengthRatio)
{
    EXPECT_DOUBLE_EQ(LengthRatio(QString(), QString()), 1.0);
    EXPECT_DOUBLE_EQ(LengthRatio(QString(), q("a")), 0.0);
    EXPECT_DOUBLE_EQ(LengthRatio(q("ab"), q("abcd")), 0.5);
}

TEST(Similarity, AlgorithmHelpers)
{
    TLevenshtein l;
    EXPECT_EQ(l.Normalize(q("abz ä ü ö é")), q("ABZ Ä Ü Ö é"));
    EXPECT_EQ(l.StripText(q("a-b-c"), q("-")), q("abc"));
    EXPECT_EQ(l.StripText(q("xabyab"), q("ab")), q("xbyb"));
    EXPECT_EQ(TSimilarityAlgorithm::Min3(3, 1, 2), 1);
}

TEST(Similarity, FuzzyTextComparisons)
{
    EXPECT_NE(CompareTextFuzzy(q("abc"), q("abd"), 10, 0.1), 0);  // three characters: exact
    EXPECT_EQ(CompareTextFuzzy(q("Silver Lanterns"), q("silver lantern"), 30, 0.8), 0);
    EXPECT_EQ(CompareTextFuzzy(q("ABC"), q("abc"), 10, 0.9), 0);  // lower-cased first
    EXPECT_TRUE(SameTextFuzzy(q("Silver Lanterns"), q("silver lanterns!"), 30, 0.8));
    EXPECT_FALSE(SameTextFuzzy(q("abc"), q("abd"), 10, 0.1));
    EXPECT_TRUE(SameTextFuzzy(q("abcdefgh"), q("abcdzzzz"), 4, 0.9));  // cut to four
}

TEST(Similarity, NameTests)
{
    EXPECT_DOUBLE_EQ(TitleSimilarity(q("Night Train"), q("Night Train (Live at Home)"), true), 1.0);
    EXPECT_DOUBLE_EQ(ArtistSimilarity(q("The Silver Lanterns"), q("Silver Lanterns"), true, false, true, 30),
                     1.0);
    EXPECT_DOUBLE_EQ(ArtistKeySimilarity(q("abc"), q("abcdef"), true), 0.0);
    EXPECT_DOUBLE_EQ(ArtistKeySimilarity(q("abc"), q("abcdef"), false), 0.5);
    EXPECT_TRUE(IsSameArtist(q("Silver"), q("Silver Lanterns"), true, 0.9, true, false, true, 30));
    EXPECT_FALSE(IsSameArtist(q("Silver"), q("Silver Lanterns"), false, 0.9, true, false, true, 30));
    EXPECT_TRUE(IsSameAlbum(q("Greatest Hits (Disc 1)"), q("Greatest Hits"), true, 0.9, false, true, 30));
    EXPECT_TRUE(IsSameTitle(q("The Night"), q("Night"), true, 1.0));
    EXPECT_TRUE(IsSameArtistKey(q("lanterns"), q("silverlanterns"), true, 0.9, true));
    EXPECT_TRUE(IsSameAlbumKey(q("summer"), q("summer"), true, 1.0, false));
}

TEST(Similarity, PrefixOrSuffix)
{
    EXPECT_TRUE(IsPrefixOrSuffix(q("silver"), q("silverlanterns"), 6, false));
    EXPECT_TRUE(IsPrefixOrSuffix(q("lanterns"), q("silverlanterns"), 6, false));
    EXPECT_FALSE(IsPrefixOrSuffix(q("silver"), q("silver"), 6, false));
    EXPECT_FALSE(IsPrefixOrSuffix(q("verlan"), q("silverlanterns"), 6, false));
    EXPECT_FALSE(IsPrefixOrSuffix(q("silve"), q("silverlanterns"), 6, false));
    EXPECT_TRUE(IsPrefixOrSuffix(q("silverXX"), q("silverYYYY"), 6, true));
    EXPECT_FALSE(IsPrefixOrSuffix(q("silveXXX"), q("silverYYYY"), 6, true));
}

TEST(Similarity, FindBest)
{
    const QStringList artists = {q("Zzzz"), q("Silver Lantern"), q("The Silver Lanterns")};
    EXPECT_EQ(FindBestArtist(q("Silver Lanterns"), artists), 2);
    EXPECT_EQ(FindBestArtist(q("abc"), {q("xyz"), q("qrs")}), -1);
    EXPECT_EQ(FindBestArtist(q("abc"), {}), -1);
    EXPECT_EQ(FindBestTitle(q("Night Train"), {q("Day"), q("Night Train (Live)")}, 0.8), 1);
    EXPECT_EQ(FindBestTitle(q("Night Train"), {q("Day")}, 0.8), -1);
    double best = -1;
    EXPECT_EQ(
        FindBestMatch(
            q("a"), {q("x"), q("y"), q("z")},
            [](const QString&, const QString& e, bool) { return e == q("y") ? 0.5 : 0.5 * (e == q("z")); },
            false, best),
        1);  // the first of equal best values wins
    EXPECT_DOUBLE_EQ(best, 0.5);
}

TEST(Similarity, MatchScore)
{
    EXPECT_EQ(PosNormalized(q("cafe"), q("Le Café Bleu")), 4);
    EXPECT_EQ(PosNormalized(q("xyz"), q("ab")), 0);
    EXPECT_EQ(PosNormalized(QString(), q("ab")), 0);
    EXPECT_DOUBLE_EQ(MatchScore(q("night train"), q("Night Train")), 1.0);
    EXPECT_GT(MatchScore(q("night"), q("Night Train")), 0.95);
    const double middle = MatchScore(q("blue"), q("Deep Blue Sea"));
    EXPECT_GT(middle, 0.9);
    EXPECT_LT(middle, 0.91);
    const double start = MatchScore(q("blu"), q("Deep Blue Sea"));
    EXPECT_GT(start, 0.8);
    EXPECT_LT(start, 0.81);
    const double end = MatchScore(q("lue"), q("Deep Blue Sea"));
    EXPECT_GT(end, 0.7);
    EXPECT_LT(end, 0.71);
    const double inside = MatchScore(q("lu"), q("Deep Blue Sea"));
    EXPECT_GT(inside, 0.6);
    EXPECT_LT(inside, 0.61);
    EXPECT_DOUBLE_EQ(MatchScore(q("sky"), q("Deep Blue Sea")), 0.0);
    EXPECT_DOUBLE_EQ(MatchScore(q("long term"), q("short")), 0.0);
}

}  // namespace
