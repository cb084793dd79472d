/*
 * Pins down the text similarity measures with worked values, from the plain edit distance up to
 * the comparisons of titles, artists and albums. The basic measure is 1 minus the distance divided
 * by the longer length. IsSimilar accepts a value equal to its threshold, while SameTextFuzzy
 * demands one above it. A run over random texts holds the early-stopping test to the answer of the
 * full measure.
 */
#include "foundation/text/similarity.h"
#include "tests/support/text.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using zv::test::S;

TEST(Similarity, LevenshteinSimilarity)
{
    EXPECT_DOUBLE_EQ(TextSimilarity(QString(), QString()), 1.0);
    EXPECT_DOUBLE_EQ(TextSimilarity(QString(), S("abc")), 0.0);
    // Three of seven letters are replaced, so the similarity is 1 - 3/7. The kitten pair has the
    // same distance, again divided by the longer length, 7, and not by 6.
    EXPECT_DOUBLE_EQ(TextSimilarity(S("abcdefg"), S("abXdYfZ")), 1.0 - 3.0 / 7.0);
    EXPECT_DOUBLE_EQ(TextSimilarity(S("kitten"), S("sitting")), 1.0 - 3.0 / 7.0);
    EXPECT_DOUBLE_EQ(TextSimilarity(S("abc"), S("ABC")), 0.0);  // case counts
    EXPECT_EQ(TLevenshtein::Distance(S("flaw"), S("lawn")), 2);
}

TEST(Similarity, IsSimilarUsesTheLengthRatioFirst)
{
    // The lengths are 3 and 8, so the similarity cannot exceed 3/8 = 0.375. That fails 0.5 without
    // a distance and just meets 0.375, where the limit itself counts as similar.
    EXPECT_FALSE(gSimilarityEngine.IsSimilar(S("abc"), S("abcdefgh"), 0.5));
    EXPECT_TRUE(gSimilarityEngine.IsSimilar(S("abc"), S("abcdefgh"), 0.375));
    EXPECT_TRUE(TextSimilarityAtLeast(QString(), QString(), 0.9));
    // One empty text is refused even at 0.0, a threshold its similarity of 0 would reach.
    EXPECT_FALSE(TextSimilarityAtLeast(S("a"), QString(), 0.0));
    EXPECT_TRUE(TextSimilarityAtLeast(S("abcdefg"), S("abXdYfZ"), 4.0 / 7.0));
    EXPECT_FALSE(TextSimilarityAtLeast(S("abcdefg"), S("abXdYfZ"), 0.6));
}

// The threshold test stops early once a row of the distance matrix misses it; it must still
// answer exactly what the full similarity answers, for short texts and for texts longer than the
// rows it keeps on the stack.
TEST(Similarity, IsSimilarAgreesWithTheFullSimilarity)
{
    // The fixed seed gives the same pairs on each run, so a failure can be repeated.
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
    EXPECT_DOUBLE_EQ(LengthRatio(QString(), S("a")), 0.0);
    EXPECT_DOUBLE_EQ(LengthRatio(S("ab"), S("abcd")), 0.5);
}

TEST(Similarity, AlgorithmHelpers)
{
    TLevenshtein l;
    EXPECT_EQ(l.Normalize(S("abz ä ü ö é")), S("ABZ Ä Ü Ö é"));
    EXPECT_EQ(l.StripText(S("a-b-c"), S("-")), S("abc"));
    // Just the a's go and both b's stay: the two-letter argument is not removed as a whole.
    EXPECT_EQ(l.StripText(S("xabyab"), S("ab")), S("xbyb"));
    EXPECT_EQ(TSimilarityAlgorithm::Min3(3, 1, 2), 1);
}

TEST(Similarity, FuzzyTextComparisons)
{
    EXPECT_NE(CompareTextFuzzy(S("abc"), S("abd"), 10, 0.1), 0);  // three characters: exact
    // A result of 0 means equal. Lower-cased, the texts differ by one letter in 15, and 1 - 1/15
    // is about 0.93, above 0.8.
    EXPECT_EQ(CompareTextFuzzy(S("Silver Lanterns"), S("silver lantern"), 30, 0.8), 0);
    EXPECT_EQ(CompareTextFuzzy(S("ABC"), S("abc"), 10, 0.9), 0);  // lower-cased first
    EXPECT_TRUE(SameTextFuzzy(S("Silver Lanterns"), S("silver lanterns!"), 30, 0.8));
    EXPECT_FALSE(SameTextFuzzy(S("abc"), S("abd"), 10, 0.1));
    EXPECT_TRUE(SameTextFuzzy(S("abcdefgh"), S("abcdzzzz"), 4, 0.9));  // cut to four
}

// The answers given without a distance (equal but for case, lengths too far apart) against the
// ones a distance gives, at the edges of the threshold.
TEST(Similarity, SameTextFuzzyAtTheThreshold)
{
    const struct {
        const char* a;
        const char* b;
        // Number of leading characters compared; what follows them in either text is ignored.
        int cut;
        double threshold;
        bool same;
    } cases[] = {
        {"Song 10", "song 10", 60, 0.9, true},
        {"Song 10", "Song 10", 60, 1.0, false},  // "above" the threshold: never for 1
        {"abcd", "abc", 60, 0.75, false},  // one edit in four: 0.75, not above
        {"abcd", "abc", 60, 0.74, true},
        {"abcdefghij", "abcdefghi", 60, 0.85, true},
        {"abcdefghij", "abcdefgh", 60, 0.85, false},
        {"abcdefghij", "", 60, 0.0, false},
        {"Song 3", "Song 4", 60, 0.8, true},  // same length: 1 - 1/6
        {"Song 3", "Song 4", 60, 0.9, false},
        {"Song 3", "SONG 3 (live)", 6, 0.9, true},  // cut to six
        {"ABC", "abc", 60, 0.9, true},  // three characters: the locale's comparison
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(SameTextFuzzy(S(c.a), S(c.b), c.cut, c.threshold), c.same);
        EXPECT_EQ(SameTextFuzzy(S(c.b), S(c.a), c.cut, c.threshold), c.same);
    }
}

TEST(Similarity, NameTests)
{
    EXPECT_DOUBLE_EQ(TitleSimilarity(S("Night Train"), S("Night Train (Live at Home)"), true), 1.0);
    EXPECT_DOUBLE_EQ(ArtistSimilarity(S("The Silver Lanterns"), S("Silver Lanterns"), true, false, true, 30),
                     1.0);
    // The flag alone decides here: with false the distance gives 1 - 3/6 = 0.5, with true the same
    // pair scores 0.
    EXPECT_DOUBLE_EQ(ArtistKeySimilarity(S("abc"), S("abcdef"), true), 0.0);
    EXPECT_DOUBLE_EQ(ArtistKeySimilarity(S("abc"), S("abcdef"), false), 0.5);
    // The distance gives 1 - 9/15 = 0.4, far below 0.9, so the match comes from the first flag, as
    // the next line shows by clearing it.
    EXPECT_TRUE(IsSameArtist(S("Silver"), S("Silver Lanterns"), true, 0.9, true, false, true, 30));
    EXPECT_FALSE(IsSameArtist(S("Silver"), S("Silver Lanterns"), false, 0.9, true, false, true, 30));
    EXPECT_TRUE(IsSameAlbum(S("Greatest Hits (Disc 1)"), S("Greatest Hits"), true, 0.9, false, true, 30));
    EXPECT_TRUE(IsSameTitle(S("The Night"), S("Night"), true, 1.0));
    // The distance alone would give 1 - 6/14, about 0.57, so it is not the threshold of 0.9 that
    // accepts this pair.
    EXPECT_TRUE(IsSameArtistKey(S("lanterns"), S("silverlanterns"), true, 0.9, true));
    EXPECT_TRUE(IsSameAlbumKey(S("summer"), S("summer"), true, 1.0, false));
}

TEST(Similarity, PrefixOrSuffix)
{
    // The 6 is the least length that counts: "silver" just has it, "silve" is too short. The match
    // has to sit at the start or the end, and equal texts do not count.
    EXPECT_TRUE(IsPrefixOrSuffix(S("silver"), S("silverlanterns"), 6, false));
    EXPECT_TRUE(IsPrefixOrSuffix(S("lanterns"), S("silverlanterns"), 6, false));
    EXPECT_FALSE(IsPrefixOrSuffix(S("silver"), S("silver"), 6, false));
    EXPECT_FALSE(IsPrefixOrSuffix(S("verlan"), S("silverlanterns"), 6, false));
    EXPECT_FALSE(IsPrefixOrSuffix(S("silve"), S("silverlanterns"), 6, false));
    // With the last flag set it is enough that both texts share their first six characters; five
    // are too few.
    EXPECT_TRUE(IsPrefixOrSuffix(S("silverXX"), S("silverYYYY"), 6, true));
    EXPECT_FALSE(IsPrefixOrSuffix(S("silveXXX"), S("silverYYYY"), 6, true));
}

TEST(Similarity, FindBest)
{
    const QStringList artists = {S("Zzzz"), S("Silver Lantern"), S("The Silver Lanterns")};
    // Index 1 is a single letter off, yet index 2 wins because its leading article does not count
    // against it.
    EXPECT_EQ(FindBestArtist(S("Silver Lanterns"), artists), 2);
    EXPECT_EQ(FindBestArtist(S("abc"), {S("xyz"), S("qrs")}), -1);
    EXPECT_EQ(FindBestArtist(S("abc"), {}), -1);
    EXPECT_EQ(FindBestTitle(S("Night Train"), {S("Day"), S("Night Train (Live)")}, 0.8), 1);
    EXPECT_EQ(FindBestTitle(S("Night Train"), {S("Day")}, 0.8), -1);
    double best = -1;
    EXPECT_EQ(
        FindBestMatch(
            S("a"), {S("x"), S("y"), S("z")},
            [](const QString&, const QString& e, bool) { return e == S("y") ? 0.5 : 0.5 * (e == S("z")); },
            false, best),
        1);  // the first of equal best values wins
    EXPECT_DOUBLE_EQ(best, 0.5);
}

TEST(Similarity, MatchScore)
{
    // Positions count from 1 and 0 means not found. Case and accent are ignored, so the match
    // starts at the fourth character.
    EXPECT_EQ(PosNormalized(S("cafe"), S("Le Café Bleu")), 4);
    EXPECT_EQ(PosNormalized(S("xyz"), S("ab")), 0);
    EXPECT_EQ(PosNormalized(QString(), S("ab")), 0);
    // The scores fall into bands by where the text is found: a whole word inside gives 0.9, the
    // start of a word 0.8, its end 0.7, its middle 0.6. The surplus within these bands stays below
    // 0.01 here, so a better place outranks a worse one.
    EXPECT_DOUBLE_EQ(MatchScore(S("night train"), S("Night Train")), 1.0);
    EXPECT_GT(MatchScore(S("night"), S("Night Train")), 0.95);
    const double middle = MatchScore(S("blue"), S("Deep Blue Sea"));
    EXPECT_GT(middle, 0.9);
    EXPECT_LT(middle, 0.91);
    const double start = MatchScore(S("blu"), S("Deep Blue Sea"));
    EXPECT_GT(start, 0.8);
    EXPECT_LT(start, 0.81);
    const double end = MatchScore(S("lue"), S("Deep Blue Sea"));
    EXPECT_GT(end, 0.7);
    EXPECT_LT(end, 0.71);
    const double inside = MatchScore(S("lu"), S("Deep Blue Sea"));
    EXPECT_GT(inside, 0.6);
    EXPECT_LT(inside, 0.61);
    EXPECT_DOUBLE_EQ(MatchScore(S("sky"), S("Deep Blue Sea")), 0.0);
    EXPECT_DOUBLE_EQ(MatchScore(S("long term"), S("short")), 0.0);
}

}  // namespace
