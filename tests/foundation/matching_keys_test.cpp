/*
 * Checks how names of artists, albums and songs become comparison keys, web search terms and title
 * lookups, mostly with tables of input and expected text. The key makers are tried with fixed
 * cases, while TransformInPlace is also driven directly with random parameters, where lengths are
 * checked instead of exact texts. One test runs a key maker in four threads at once, because a
 * work buffer shared between calls would mix up their results.
 */
#include "foundation/text/matching_keys.h"
#include "tests/support/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <string>
#include <thread>
#include <vector>

namespace {

using zv::test::S;

// One row of a table. The key is already built when the row is, and expected must hold UTF-8
// bytes, since it is compared with what toStdString gives.
struct KeyCase {
    const char* what;
    QString key;
    const char* expected;
};

void checkCases(const std::vector<KeyCase>& cases)
{
    for (const KeyCase& c : cases)
        EXPECT_EQ(c.key.toStdString(), std::string(c.expected)) << c.what;
}

TEST(MatchingKeys, ArtistKeysDropTheArticleOnlyWithItsBlank)
{
    // The artist key loses the article together with its blank, so Theatre stays whole even when
    // the key is built without blanks. The last row asks the album key to match the bare letters,
    // and Theatre becomes atre.
    checkCases({
        {"blanks kept", MakeArtistKey(S("The Silver Lanterns"), true, 100), "silver lanterns"},
        {"blanks dropped", MakeArtistKey(S("The Silver Lanterns"), false, 100), "silverlanterns"},
        {"the needs its blank", MakeArtistKey(S("Theatre of Glass"), false, 100), "theatreofglass"},
        {"artist key of Theatre", MakeArtistKey(S("Theatre"), false, 100), "theatre"},
        {"album key drops bare the", MakeAlbumKey(S("Theatre"), false, 100, false, true, false), "atre"},
    });
}

TEST(MatchingKeys, AlbumKeysSkipVariousAndDiscSuffixes)
{
    // The disc suffix must be one word: CD2 is cut, but in CD 2 the last word is just the digit
    // and the text stays whole. The word "and" goes when blanks are kept, while the key without
    // blanks keeps it, as in rockandroll.
    checkCases({
        {"various artists", MakeAlbumKey(S("Various Artists - Summer"), true, 100, true, false, false),
         "summer"},
        {"various", MakeAlbumKey(S("Various - Summer"), true, 100, true, false, false), "summer"},
        {"bracketed disc", MakeAlbumKey(S("Greatest Hits (Disc 2)"), true, 100, false, false, true),
         "greatest hits"},
        {"disc suffix", MakeAlbumKey(S("Greatest Hits CD2"), true, 100, false, false, true), "greatest hits"},
        {"digit alone is the last word", MakeAlbumKey(S("Greatest Hits CD 2"), true, 100, false, false, true),
         "greatest hits cd 2"},
        {"conjunction dropped with blanks", MakeAlbumKey(S("Rock and Roll"), true, 100, false, false, false),
         "rock roll"},
        {"conjunction kept without blanks", MakeAlbumKey(S("Rock and Roll"), false, 100, false, false, false),
         "rockandroll"},
    });
}

TEST(MatchingKeys, FeatCutsOnlyAfterTheFirstWord)
{
    // The cut needs a word in front of it, or an artist called just Feat would end up with an
    // empty key.
    checkCases({
        {"feat with blanks", MakeTextKey(S("Artist feat. Guest"), true, 100), "artist"},
        {"feat without blanks", MakeTextKey(S("Artist feat. Guest"), false, 100), "artist"},
        {"the single word", MakeTextKey(S("Feat"), true, 100), "feat"},
        {"single word, no blanks", MakeTextKey(S("Feat"), false, 100), "feat"},
    });
}

TEST(MatchingKeys, WebQueriesJoinWordsWithTheSeparator)
{
    // The article goes at the front but stays inside a name, as in songs+of+the+sea. The X keeps
    // its article, since a query of one letter would be left otherwise. Removing the soundtrack
    // words leaves the separator before them, so that result ends in a blank.
    checkCases({
        {"article and bracket", MakeAlbumQuery(S("The Quiet Hour (Remastered)"), 30, S("the "), S("+")),
         "quiet+hour"},
        {"inner article kept", MakeAlbumQuery(S("Songs of the Sea"), 30, S("the "), S("+")),
         "songs+of+the+sea"},
        {"other separator", MakeAlbumQuery(S("Songs of the Sea"), 30, S("the "), S("%20")),
         "songs%20of%20the%20sea"},
        {"soundtrack removed", MakeAlbumQuery(S("Blue Harbour Original Soundtrack"), 60, S("the "), S(" ")),
         "blue harbour "},
        {"artist query", MakeArtistQuery(S("The Quiet Men"), 30, S("+"), S("the ")), "quiet+men"},
        {"various artists query", MakeArtistQuery(S("Various Artists"), 30, S("+"), S("the ")), "various"},
        {"short name keeps its article", MakeArtistQuery(S("The X"), 30, S("+"), S("the ")), "the+x"},
        {"title lookup folds accents", MakeTitleLookup(S("Café Noir (Live)")), "Cafe Noir"},
    });
}

TEST(MatchingKeys, ReadsAtMostTheFirstHundredCharacters)
{
    // 150 characters go in and the caller allows 200 out, so a key of 100 shows that the limit
    // lies in the function itself.
    const QString name = QString(150, QLatin1Char('a'));
    EXPECT_EQ(MakeTextKey(name, false, 200), QString(100, QLatin1Char('a')));
}

TEST(MatchingKeys, AccentsFoldAndForeignLettersPassThrough)
{
    // Folding does not treat foreign letters alike: ö becomes o, ð disappears, Œ gives a single o,
    // and ć and the Cyrillic letters pass unchanged. MakeSongTitleKey leaves é as it is, yet still
    // lowers the case and drops the article.
    checkCases({
        {"accents folded", MakeTextKey(S("Björk Guðmundsdóttir"), false, 100), "bjorkgumundsdottir"},
        {"1252 specials", MakeTextKey(S("Šostaković Œuvre"), true, 100), "sostaković ouvre"},
        {"cyrillic kept", MakeTextKey(S("Кино"), false, 100), "Кино"},
        {"song title keeps accents", MakeSongTitleKey(S("The Café"), false, 30, false), "café"},
        {"normalised words",
         [] {
             // Outer blanks and punctuation vanish, and the two blanks between the words shrink to
             // one.
             QString s = S("  Héllo,  WORLD!! ");
             return NormalizeWords(s);
         }(),
         "hello world"},
    });
}

TEST(MatchingKeys, EmptyNamesGiveEmptyKeys)
{
    EXPECT_TRUE(MakeArtistKey(QString(), true, 30).isEmpty());
    EXPECT_TRUE(MakeAlbumQuery(QString(), 30, S("the "), S("+")).isEmpty());
    QString s;
    EXPECT_EQ(TransformInPlace(s, TransformParams {}), 0);
}

TEST(MatchingKeys, DiscMarkers)
{
    EXPECT_TRUE(HasDiscMarker(S("Best of CD2")));
    EXPECT_FALSE(HasDiscMarker(S("CD2 Best of Everything Else")));
    // Digits can count without a CD in the text, so a year inside a title is taken for a marker.
    EXPECT_TRUE(HasDiscMarker(S("Summer 1999 Hits")));
    EXPECT_FALSE(HasDiscMarker(S("Album 2")));  // the last character is never examined
    EXPECT_FALSE(HasDiscMarker(S("")));
}

TEST(MatchingKeys, SmallHelpers)
{
    QString s = S("++a+b++");
    EXPECT_EQ(TrimChar(s, QLatin1Char('+')), S("a+b"));
    EXPECT_TRUE(IsVariousArtists(S("VARIOS artistas")));
    EXPECT_FALSE(IsVariousArtists(S("The Various")));
    EXPECT_EQ(UnknownIfBlank(S(" ")), S("unknown"));
    // A single blank is replaced, but two blanks come back unchanged, so a caller can still
    // receive a text that looks empty.
    EXPECT_EQ(UnknownIfBlank(S("  ")), S("  "));
    // The length stays the same: the exclamation mark is not removed but becomes the blank at the
    // end.
    EXPECT_EQ(MapChars(S("Ça Va!"), gKeyCharsBlankTable), S("ca va "));
    EXPECT_EQ(StripPrefixMapped(S("THE band"), u"the ", &gKeyCharsBlankTable), S("band"));
    // Without a table the letters are compared as they stand, so THE does not match the lower-case
    // prefix.
    EXPECT_EQ(StripPrefixMapped(S("THE band"), u"the ", nullptr), S("THE band"));
}

TEST(MatchingKeys, CompareMappedTreatsPrefixesAsEqual)
{
    const QString text = S("Abcdef");
    // Comparing stops at the end of the shorter text, so "Ab" equals "Abcdef". This equality does
    // not carry over: "ab" matches both "abc" and "abd", which differ from each other.
    EXPECT_EQ(CompareMapped(text, QStringView(text).left(2), gKeyCharsTable), 0);
    EXPECT_LT(CompareMapped(S("abc"), S("ABD"), gKeyCharsTable), 0);
    // An empty side is the exception to the prefix rule: it sorts before the other text instead of
    // matching it.
    EXPECT_EQ(CompareMapped(S("a"), QStringView(), gKeyCharsTable), 1);
    EXPECT_EQ(CompareMapped(QStringView(), S("a"), gKeyCharsTable), -1);
}

TEST(MatchingKeys, PrintableTableBlanksControlCodes)
{
    EXPECT_EQ(gPrintableTable[9], 32);
    EXPECT_EQ(gPrintableTable[10], 10);
    EXPECT_EQ(gPrintableTable[13], 13);
    EXPECT_EQ(gPrintableTable[255], 32);
    EXPECT_EQ(gPrintableTable[200], 200);
}

TEST(MatchingKeys, RandomTextsAndParametersStayInBounds)
{
    // Keys are built from tags and web pages: any text with any parameters must give a key no
    // longer than what was read.
    std::mt19937 random(5);
    // Mixes blanks, separators, letters of the special words and characters from several scripts.
    // The array also holds the closing zero, which the size minus one below keeps out of the
    // draws.
    const char16_t alphabet[] = u" aAzZ09-([)]+;.,&feattheand\u00e9\u00c0\u0160\u20ac\u043a\u00ff";
    const CharTable* tables[] = {&gKeyCharsTable,      &gKeyCharsBlankTable, &gAccentKeyTable,
                                 &gAccentKeyPlusTable, &gFoldAccentsTable,   &gPrintableTable};
    for (int round = 0; round < 20000; ++round) {
        QString text;
        const int length = static_cast<int>(random() % 130);
        for (int i = 0; i < length; ++i)
            text.append(QChar(alphabet[random() % (std::size(alphabet) - 1)]));
        TransformParams p;
        p.MaxIn = static_cast<int>(random() % 140);
        // Runs from -5 to 134, so zero and negative output limits are tried as well.
        p.MaxOut = static_cast<int>(random() % 140) - 5;
        p.Table = tables[random() % std::size(tables)];
        p.BlankCode = (random() % 2) ? u' ' : u'+';
        p.DropConjunctions = random() % 2;
        p.StripDiscSuffix = random() % 2;
        p.MinPos = static_cast<int>(random() % 8);
        if (random() % 2)
            p.SkipPrefixes = u"the ;a;";
        if (random() % 2)
            p.StopChars = u"-([";
        if (random() % 2)
            p.CutWord = u"feat";
        if (random() % 2)
            p.AltPrefix1 = u"various artists";
        QString key = text;
        const int result = TransformInPlace(key, p);
        // The result is the length of the key, except for an empty text or a MaxIn of 0, where it
        // is 0 whatever the key holds.
        ASSERT_EQ(result, text.isEmpty() || p.MaxIn <= 0 ? 0 : key.size());
        ASSERT_LE(key.size(), std::max<qsizetype>(text.size(), 0));
        ASSERT_LE(result, 101);
    }
}

TEST(MatchingKeys, ConcurrentCallsGiveTheSameKeys)
{
    std::vector<std::thread> threads;
    // One counter per thread, so no two threads write the same element and no lock is needed; the
    // counters are read after the joins.
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 2000; ++i) {
                if (MakeArtistKey(QStringLiteral("The Silver Lanterns %1").arg(t), true, 100)
                    != QStringLiteral("silver lanterns %1").arg(t))
                    ++wrong[t];
            }
        });
    }
    for (auto& th : threads)
        th.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(wrong[t], 0);
}

}  // namespace
