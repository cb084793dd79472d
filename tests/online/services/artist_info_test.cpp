/*
 * Checks the markup that BuildArtistInfo makes from an artist's service record or from plain text.
 * A record is tab-separated: the service's spelling of the name, similar artists, biography and a
 * last field that is not shown. The builder either returns a list of lines or, in single text
 * mode, packs headline and biography into one line and puts the rest into the body. Tests call it
 * through build() and compare with strings assembled from the shared constants below, so a change
 * in the markup's spacing shows up in several tests at once.
 */
#include "online/services/artist_info.h"

#include <gtest/gtest.h>

#include <QSet>

#include <ostream>

// Failures show the markup as text.
static void PrintTo(const QString& text, std::ostream* out)
{
    *out << text.toStdString();
}

namespace {

// Every address writes the blank in the name as %20, and only the Discogs search adds the album.
// Closing tags use a backslash, which is doubled here by C++ escaping.
const QString kLinkLine = QStringLiteral(
    "\x02[url=http://www.google.com/search?q=\"Nova%20Lanterns\"]Google[\\url]"
    "  [url=http://images.google.com/images?q=Nova%20Lanterns]Images[\\url]"
    "  [url=http://www.youtube.com/results?search_query=\"Nova%20Lanterns\"]Videos[\\url]"
    "  [url=http://www.google.com/search?q=\"Nova%20Lanterns\"%20review]Reviews[\\url]"
    "  [url=http://news.google.com/news?q=\"Nova%20Lanterns\"]News[\\url]"
    "  [url=http://blogsearch.google.com/blogsearch?q=\"Nova%20Lanterns\"]Blogs[\\url]"
    "  [url=http://www.emusic.com/search.html?mode=a&QT=Nova%20Lanterns]eMusic[\\url]"
    "  [url=http://www.discogs.com/search?type=all&q=Nova%20Lanterns%20Harbour%20Songs]Discogs[\\url]");

const QString kHeadline = QStringLiteral(
    "[artist]Nova Lanterns[\\artist] @ [url=http://www.last.fm/music/Nova%20Lanterns]last.fm[\\url]");

// The collection filter names the artist as the caller gave it; every address the service's spelling.
const QString kSimilarStart
    = QStringLiteral("Similar (1=[cmd=FilterSimilarSelect:nova lanterns]in collection[\\cmd], "
                     "2=[url=http://www.last.fm/music/Nova%20Lanterns]@ last.fm[\\url])");

// Begins with a blank because it is attached directly to the end of the biography.
const QString kReadMore
    = QStringLiteral(" ([url=http://www.last.fm/music/Nova%20Lanterns]read more at last.fm[\\url])");

// Everything one call of BuildArtistInfo gives back, gathered so that a test can compare the parts
// separately.
struct Built {
    int count = 0;
    QString body;
    QString header;
    QStringList lines;
};

Built build(const QStringList& text, bool singleText, const TInCollection& inCollection = {},
            const QString& artist = QStringLiteral("nova lanterns"))
{
    Built result;
    // Header and body start with old content, so a builder that merely left them alone would fail
    // the tests that expect them empty.
    result.header = QStringLiteral("stale");
    result.body = QStringLiteral("stale");
    result.count = BuildArtistInfo(artist, QStringLiteral("Harbour Songs"), inCollection, singleText,
                                   result.body, result.header, result.lines, text);
    return result;
}

// A service record as the theater stores it: the reply's fields and the appended word.
QStringList record(const QString& fields)
{
    // The service word is joined by LF CR, the reverse of the CRLF that is split on, so a record
    // without a CRLF in its fields stays a single list element.
    return (fields + QStringLiteral("\n\r\"last.fm\"")).split(QStringLiteral("\r\n"));
}

TEST(ArtistInfoTest, PlainTextInListModeKeepsTheGivenArtistAndTheLine)
{
    // Without a record there is no service spelling to use, so the name is passed with its
    // capitals to match the headline.
    const Built built = build({QStringLiteral("My own notes")}, false, {}, QStringLiteral("Nova Lanterns"));
    EXPECT_EQ(built.lines, QStringList({kHeadline, QString(), QStringLiteral("My own notes"), kLinkLine}));
    EXPECT_EQ(built.header, QString());
    EXPECT_EQ(built.body, QString());
    // The count stays 0 for plain text, although lines are returned.
    EXPECT_EQ(built.count, 0);
}

TEST(ArtistInfoTest, FullRecordInSingleTextMode)
{
    // The fields are quoted and the biography ends in a line feed; neither quotes nor line feed
    // may reach the output.
    const QStringList text = record(QStringLiteral(
        "\"Nova Lanterns\"\t\"Paper Boats, Tin Harbour\"\t\"Formed in a lighthouse.\n\"\t\"x\""));
    // Tin Harbour comes second in the record but is the only owned name, so it forms group 1 and
    // Paper Boats group 2.
    const auto inCollection = [](const QString& name) { return name == QStringLiteral("Tin Harbour"); };
    const Built built = build(text, true, inCollection);
    const QString biography = QStringLiteral("   Formed in a lighthouse.") + kReadMore;
    const QString similar = kSimilarStart
        + QStringLiteral("\r\n\x02"
                         "1) [artist]Tin Harbour[\\artist],  "
                         "[cmd=FilterSimilarSelect:Nova Lanterns]...[\\cmd]"
                         "\r\n\x02"
                         "2) [artisturl=http://www.last.fm/music/Paper%20Boats]Paper Boats[\\artisturl], "
                         " [artisturl=http://www.last.fm/music/Nova%20Lanterns/+similar]...[\\artisturl]");
    // The headline moves in front of the biography.
    EXPECT_EQ(built.header, QString());
    EXPECT_EQ(built.lines, QStringList({kHeadline + biography}));
    EXPECT_EQ(built.body, similar + QStringLiteral("\r\n\r\n") + kLinkLine);
    // In this mode the count is the length of the one line returned, headline included.
    EXPECT_EQ(built.count, kHeadline.size() + biography.size());
}

TEST(ArtistInfoTest, FullRecordInListModeUsesTheServicesSpelling)
{
    const QStringList text = record(QStringLiteral("Nova Lanterns\tPaper Boats\tFormed.\tx"));
    const Built built = build(text, false);
    // No name is owned here, so the "1)" row is left out entirely while "2)" keeps its number.
    const QString similar = kSimilarStart
        + QStringLiteral("\r\n\x02"
                         "2) [artisturl=http://www.last.fm/music/Paper%20Boats]Paper Boats[\\artisturl], "
                         " [artisturl=http://www.last.fm/music/Nova%20Lanterns/+similar]...[\\artisturl]");
    const QString biography = QStringLiteral("   Formed.") + kReadMore;
    EXPECT_EQ(built.lines, QStringList({kHeadline, QString(), similar, biography, kLinkLine}));
    // In list mode the count covers biography and link line only, without headline and similar
    // artists.
    EXPECT_EQ(built.count, biography.size() + kLinkLine.size());
}

TEST(ArtistInfoTest, BiographySplitOverFieldsIsJoined)
{
    // Tabs inside the biography split it, so everything from the third field up to the last but
    // one belongs to it. The final x is left out.
    const Built built = build(record(QStringLiteral("Nova Lanterns\t\tOne. \tTwo. \tThree.\tx")), false);
    // The empty list of similar artists adds no line, which puts the biography at index 2.
    ASSERT_EQ(built.lines.size(), 4);
    EXPECT_EQ(built.lines.at(2), QStringLiteral("   One. Two. Three.") + kReadMore);
}

TEST(ArtistInfoTest, RecordWithoutBiographyCountsNothing)
{
    // The third field is empty apart from the appended service word, which must not be taken for a
    // biography.
    const Built built = build(record(QStringLiteral("Nova Lanterns\t\t")), false);
    EXPECT_EQ(built.lines, QStringList({kHeadline, QString(), kLinkLine}));
    EXPECT_EQ(built.count, 0);
}

TEST(ArtistInfoTest, ThirtyNamesWithTwelveInTheCollectionListTenOfEach)
{
    QStringList names;
    QSet<QString> owned;
    for (int i = 0; i < 30; ++i) {
        names.append(QStringLiteral("Band %1").arg(i));
        // Owned are 0, 1, 5, 6, 10, 11, 15 and 16, eight names, plus 26 to 29. That makes 12 owned
        // and 18 others, so both groups exceed the limit of ten.
        if ((i < 20 && i % 5 < 2) || i >= 26)
            owned.insert(names.last());
    }
    ASSERT_EQ(owned.size(), 12);
    const auto inCollection = [&owned](const QString& name) { return owned.contains(name); };
    const Built built = build(record(QStringLiteral("Nova Lanterns\t") + names.join(QStringLiteral(", "))
                                     + QStringLiteral("\tBio\tx")),
                              false, inCollection);
    ASSERT_EQ(built.lines.size(), 5);
    QString expected = kSimilarStart
        + QStringLiteral("\r\n\x02"
                         "1) ");
    // The first ten of each kind, in list order; 28 and 29 are past the tenth owned name.
    const QList<int> ownedListed {0, 1, 5, 6, 10, 11, 15, 16, 26, 27};
    for (int i = 0; i < ownedListed.size(); ++i)
        expected += (i ? QStringLiteral(", ") : QString())
            + QStringLiteral("[artist]Band %1[\\artist]").arg(ownedListed.at(i));
    expected += QStringLiteral(",  [cmd=FilterSimilarSelect:Nova Lanterns]...[\\cmd]\r\n\x02"
                               "2) ");
    const QList<int> outsideListed {2, 3, 4, 7, 8, 9, 12, 13, 14, 17};
    // In the address, %20 looks like a place marker to QString::arg, but arg replaces only the
    // lowest-numbered marker, here both %1. A second arg call on this string would overwrite the
    // %20.
    for (int i = 0; i < outsideListed.size(); ++i)
        expected += (i ? QStringLiteral(", ") : QString())
            + QStringLiteral("[artisturl=http://www.last.fm/music/Band%20%1]Band %1[\\artisturl]")
                  .arg(outsideListed.at(i));
    expected
        += QStringLiteral(",  [artisturl=http://www.last.fm/music/Nova%20Lanterns/+similar]...[\\artisturl]");
    EXPECT_EQ(built.lines.at(2), expected);
    EXPECT_EQ(built.lines.at(2).count(QStringLiteral("[artist]")), 10);
    // Ten names and the closing link to more similar artists make 11; that link is there for group
    // 2 just as the command is for group 1.
    EXPECT_EQ(built.lines.at(2).count(QStringLiteral("[artisturl=")), 11);
}

TEST(ArtistInfoTest, AmpersandStaysUnencodedAndBlanksBecomePercent20)
{
    const Built built = build(record(QStringLiteral("Salt & Pepper Trio\t\tBio\tx")), false);
    ASSERT_EQ(built.lines.size(), 4);
    // The ampersand stays as it is in these links, unlike in the metadata request, where it is
    // sent as %26.
    EXPECT_TRUE(built.lines.first().contains(
        QStringLiteral("[url=http://www.last.fm/music/Salt%20&%20Pepper%20Trio]")));
    EXPECT_TRUE(built.lines.last().contains(QStringLiteral("QT=Salt%20&%20Pepper%20Trio]")));
    EXPECT_FALSE(built.lines.last().contains(QLatin1Char(' ') + QStringLiteral("Pepper")));
}

TEST(ArtistInfoTest, OutsideTextCannotInjectLinks)
{
    struct Case {
        const char* what;
        QStringList text;
        QString artist;
    };
    // Each case brings the same tag in through a different input, and the label tells which one
    // when a check fails.
    const Case cases[] = {
        {"biography", record(QStringLiteral("Nova Lanterns\t\tSee [url=x]y[\\url] now\tx")),
         QStringLiteral("Nova Lanterns")},
        {"similar name", record(QStringLiteral("Nova Lanterns\t[url=x]y[\\url]\tBio\tx")),
         QStringLiteral("Nova Lanterns")},
        {"service name", record(QStringLiteral("[url=x]y[\\url]\t\tBio\tx")),
         QStringLiteral("Nova Lanterns")},
        {"plain text", {QStringLiteral("[url=x]y[\\url]")}, QStringLiteral("Nova Lanterns")},
        {"artist", {QStringLiteral("notes")}, QStringLiteral("[url=x]y[\\url]")},
    };
    for (const Case& c : cases) {
        const Built list = build(c.text, false, {}, c.artist);
        const Built single = build(c.text, true, {}, c.artist);
        // Both modes and all of their outputs are searched together, because the same input ends
        // up in different places depending on the mode.
        const QString all = list.lines.join(QLatin1Char('\n')) + single.header + single.body
            + single.lines.join(QLatin1Char('\n'));
        EXPECT_FALSE(all.contains(QStringLiteral("[url=x]"))) << c.what;
        // Square brackets have to turn into round ones. This second check makes sure the text is
        // still shown and the first did not pass just because it was dropped.
        EXPECT_TRUE(all.contains(QStringLiteral("(url=x)y(\\url)"))) << c.what;
    }
}

}  // namespace
