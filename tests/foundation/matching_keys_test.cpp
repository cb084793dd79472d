#include "foundation/text/matching_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <string>
#include <thread>
#include <vector>

namespace {

QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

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
    checkCases({
        {"blanks kept", MakeArtistKey(q("The Silver Lanterns"), true, 100), "silver lanterns"},
        {"blanks dropped", MakeArtistKey(q("The Silver Lanterns"), false, 100), "silverlanterns"},
        {"the needs its blank", MakeArtistKey(q("Theatre of Glass"), false, 100), "theatreofglass"},
        {"artist key of Theatre", MakeArtistKey(q("Theatre"), false, 100), "theatre"},
        {"album key drops bare the", MakeAlbumKey(q("Theatre"), false, 100, false, true, false), "atre"},
    });
}

TEST(MatchingKeys, AlbumKeysSkipVariousAndDiscSuffixes)
{
    checkCases({
        {"various artists", MakeAlbumKey(q("Various Artists - Summer"), true, 100, true, false, false),
         "summer"},
        {"various", MakeAlbumKey(q("Various - Summer"), true, 100, true, false, false), "summer"},
        {"bracketed disc", MakeAlbumKey(q("Greatest Hits (Disc 2)"), true, 100, false, false, true),
         "greatest hits"},
        {"disc suffix", MakeAlbumKey(q("Greatest Hits CD2"), true, 100, false, false, true), "greatest hits"},
        {"digit alone is the last word", MakeAlbumKey(q("Greatest Hits CD 2"), true, 100, false, false, true),
         "greatest hits cd 2"},
        {"conjunction dropped with blanks", MakeAlbumKey(q("Rock and Roll"), true, 100, false, false, false),
         "rock roll"},
        {"conjunction kept without blanks", MakeAlbumKey(q("Rock and Roll"), false, 100, false, false, false),
         "rockandroll"},
    });
}

TEST(MatchingKeys, FeatCutsOnlyAfterTheFirstWord)
{
    checkCases({
        {"feat with blanks", MakeTextKey(q("Artist feat. Guest"), true, 100), "artist"},
        {"feat without blanks", MakeTextKey(q("Artist feat. Guest"), false, 100), "artist"},
        {"the single word", MakeTextKey(q("Feat"), true, 100), "feat"},
        {"single word, no blanks", MakeTextKey(q("Feat"), false, 100), "feat"},
    });
}

TEST(MatchingKeys, WebQueriesJoinWordsWithTheSeparator)
{
    checkCases({
        {"article and bracket", MakeAlbumQuery(q("The Quiet Hour (Remastered)"), 30, q("the "), q("+")),
         "quiet+hour"},
        {"inner article kept", MakeAlbumQuery(q("Songs of the Sea"), 30, q("the "), q("+")),
         "songs+of+the+sea"},
        {"other separator", MakeAlbumQuery(q("Songs of the Sea"), 30, q("the "), q("%20")),
         "songs%20of%20the%20sea"},
        {"soundtrack removed", MakeAlbumQuery(q("Blue Harbour Original Soundtrack"), 60, q("the "), q(" ")),
         "blue harbour "},
        {"artist query", MakeArtistQuery(q("The Quiet Men"), 30, q("+"), q("the ")), "quiet+men"},
        {"various artists query", MakeArtistQuery(q("Various Artists"), 30, q("+"), q("the ")), "various"},
        {"short name keeps its article", MakeArtistQuery(q("The X"), 30, q("+"), q("the ")), "the+x"},
        {"title lookup folds accents", MakeTitleLookup(q("Café Noir (Live)")), "Cafe Noir"},
    });
}

TEST(MatchingKeys, ReadsAtMostTheFirstHundredCharacters)
{
    const QString name = QString(150, QLatin1Char('a'));
    EXPECT_EQ(MakeTextKey(name, false, 200), QString(100, QLatin1Char('a')));
}

TEST(MatchingKeys, AccentsFoldAndForeignLettersPassThrough)
{
    checkCases({
        {"accents folded", MakeTextKey(q("Björk Guðmundsdóttir"), false, 100), "bjorkgumundsdottir"},
        {"1252 specials", MakeTextKey(q("Šostaković Œuvre"), true, 100), "sostaković ouvre"},
        {"cyrillic kept", MakeTextKey(q("Кино"), false, 100), "Кино"},
        {"song title keeps accents", MakeSongTitleKey(q("The Café"), false, 30, false), "café"},
        {"normalised words",
         [] {
             QString s = q("  Héllo,  WORLD!! ");
             return NormalizeWords(s);
         }(),
         "hello world"},
    });
}

TEST(MatchingKeys, EmptyNamesGiveEmptyKeys)
{
    EXPECT_TRUE(MakeArtistKey(QString(), true, 30).isEmpty());
    EXPECT_TRUE(MakeAlbumQuery(QString(), 30, q("the "), q("+")).isEmpty());
    QString s;
    EXPECT_EQ(TransformInPlace(s, TransformParams {}), 0);
}

TEST(MatchingKeys, DiscMarkers)
{
    EXPECT_TRUE(HasDiscMarker(q("Best of CD2")));
    EXPECT_FALSE(HasDiscMarker(q("CD2 Best of Everything Else")));
    EXPECT_TRUE(HasDiscMarker(q("Summer 1999 Hits")));
    EXPECT_FALSE(HasDiscMarker(q("Album 2")));  // the last character is never examined
    EXPECT_FALSE(HasDiscMarker(q("")));
}

TEST(MatchingKeys, SmallHelpers)
{
    QString s = q("++a+b++");
    EXPECT_EQ(TrimChar(s, QLatin1Char('+')), q("a+b"));
    EXPECT_TRUE(IsVariousArtists(q("VARIOS artistas")));
    EXPECT_FALSE(IsVariousArtists(q("The Various")));
    EXPECT_EQ(UnknownIfBlank(q(" ")), q("unknown"));
    EXPECT_EQ(UnknownIfBlank(q("  ")), q("  "));
    EXPECT_EQ(MapChars(q("Ça Va!"), gKeyCharsBlankTable), q("ca va "));
    EXPECT_EQ(StripPrefixMapped(q("THE band"), u"the ", &gKeyCharsBlankTable), q("band"));
    EXPECT_EQ(StripPrefixMapped(q("THE band"), u"the ", nullptr), q("THE band"));
}

TEST(MatchingKeys, CompareMappedTreatsPrefixesAsEqual)
{
    const QString text = q("Abcdef");
    EXPECT_EQ(CompareMapped(text, QStringView(text).left(2), gKeyCharsTable), 0);
    EXPECT_LT(CompareMapped(q("abc"), q("ABD"), gKeyCharsTable), 0);
    EXPECT_EQ(CompareMapped(q("a"), QStringView(), gKeyCharsTable), 1);
    EXPECT_EQ(CompareMapped(QStringView(), q("a"), gKeyCharsTable), -1);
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
        ASSERT_EQ(result, text.isEmpty() || p.MaxIn <= 0 ? 0 : key.size());
        ASSERT_LE(key.size(), std::max<qsizetype>(text.size(), 0));
        ASSERT_LE(result, 101);
    }
}

TEST(MatchingKeys, ConcurrentCallsGiveTheSameKeys)
{
    std::vector<std::thread> threads;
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
