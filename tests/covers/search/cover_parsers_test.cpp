/*
 * Checks the parsers that pull cover addresses out of search result pages and shop pages. General
 * result pages go through ParseResultPage, which looks for a range of numbered markers and works
 * differently in image-search mode; the parse helper wraps it with a fixed artist and title and
 * returns plain address lists. The remaining groups cover the Discogs, Amazon and eMusic
 * functions, where the output of one step, such as an image folder or a tag's text, has the form
 * the next step takes. Inputs are stored pages or short snippets built in place, often differing
 * in one detail from a snippet that is accepted.
 */
#include "covers/search/cover_parsers.h"
#include "covers/search/cover_search_hosts.h"
#include "tests/covers/cover_test_files.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

namespace {

using covers_test::page;

// Keeps the order of the entries, so comparing the lists also checks how the parser ranks them.
QStringList addresses(const TPageAddresses& found)
{
    QStringList list;
    for (const TPageAddress& entry : found)
        list.append(entry.Address);
    return list;
}

// Markers from through to are tried, both included, so equal values test one marker alone. The
// default artist and title are the ones used in the snippets and stored pages.
QStringList parse(const QString& text, int from, int to, bool imageSearch,
                  const QString& artist = QStringLiteral("Nova Lanterns"),
                  const QString& title = QStringLiteral("Paper Moon"))
{
    TPageAddresses found;
    ParseResultPage(artist, title, text, found, from, to, imageSearch);
    return addresses(found);
}

// The height comes before the width in the link, hence the swapped order of the last two
// arguments. The values are filled in one after another, so an address containing %2 or %3 would
// itself be altered.
QString searchLink(const QString& address, int width, int height)
{
    return QStringLiteral("<a href=/imgres?imgurl=%1&imgrefurl=x&h=%2&w=%3&sz=9>")
        .arg(address)
        .arg(height)
        .arg(width);
}

TEST(CountTitleWords, WordsStandAlone)
{
    struct Case {
        QStringList words;
        QString text;
        int count;
    };
    // Matching ignores case. A letter or digit directly next to the word spoils the match, as in
    // lovely and moon2, while brackets, tags and the ends of the text do not. With the words of
    // and Moon, the text "of the moon" counts 1, not 2.
    const Case cases[] = {
        {{QStringLiteral("love")}, QStringLiteral("Love Songs"), 1},
        {{QStringLiteral("love")}, QStringLiteral("(love)"), 1},
        {{QStringLiteral("love")}, QStringLiteral("lovely"), 0},
        // Only the first occurrence is looked at.
        {{QStringLiteral("love")}, QStringLiteral("lovely love"), 0},
        {{QStringLiteral("of"), QStringLiteral("Moon")}, QStringLiteral("of the moon"), 1},
        {{QStringLiteral("Paper"), QStringLiteral("Moon")}, QStringLiteral("<b>Paper</b> <b>Moon</b>"), 2},
        {{QStringLiteral("moon")}, QStringLiteral("moon2"), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountTitleWordsIn(c.words, c.text), c.count) << c.text.toStdString();
}

TEST(ResultPage, ImageSearchLinksByArea)
{
    EXPECT_EQ(parse(page("google-links.html"), 0, 10, true),
              (QStringList {QStringLiteral("http://pics.example.org/paper-moon-front.jpg"),
                            QStringLiteral("www.fans.example.net/scans/paper-moon.jpg")}));
}

TEST(ResultPage, ImageSearchSizeAndShape)
{
    struct Case {
        int width;
        int height;
        bool taken;
    };
    // Both sides must be at least 120, and the shape must be nearly square: at width 200 the
    // height may differ by 30, which is 15 percent, so 170 and 230 pass while 169 and 231 fail.
    const Case cases[] = {
        {120, 120, true}, {119, 200, false}, {200, 119, false}, {119, 119, false},
        {200, 230, true}, {200, 231, false}, {200, 170, true},  {200, 169, false},
    };
    for (const Case& c : cases) {
        const QStringList found
            = parse(searchLink(QStringLiteral("pics.example.org/a.jpg"), c.width, c.height), 5, 5, true);
        EXPECT_EQ(found.size(), c.taken ? 1 : 0) << c.width << "x" << c.height;
    }
    EXPECT_EQ(parse(searchLink(QStringLiteral("pics.example.org/a.jpg"), 300, 300), 5, 5, true),
              QStringList {QStringLiteral("http://pics.example.org/a.jpg")});
    // The size would pass here, so it is the address a.jp itself that is turned down.
    EXPECT_TRUE(parse(searchLink(QStringLiteral("a.jp"), 300, 300), 5, 5, true).isEmpty());
}

TEST(ResultPage, FullListTakesOnlyLargerPictures)
{
    QString links;
    // Six links with sides 300, 310 and so on up to 350, which is as many as the list takes
    // without comparing sizes.
    for (int i = 0; i < 6; ++i)
        links += searchLink(QStringLiteral("http://p.example/%1.jpg").arg(i), 300 + 10 * i, 300 + 10 * i);
    // At 200 the seventh link is smaller than the six already found and is dropped.
    const QString smaller = links + searchLink(QStringLiteral("http://p.example/small.jpg"), 200, 200);
    EXPECT_EQ(parse(smaller, 5, 5, true).size(), 6);

    const QStringList larger
        = parse(links + searchLink(QStringLiteral("http://p.example/mid.jpg"), 335, 335), 5, 5, true);
    // The list can grow past six. It is ordered from large to small: 335 falls between 340 and
    // 330, so mid.jpg lands at index 2 after 5.jpg and 4.jpg, and 0.jpg with 300 comes last.
    ASSERT_EQ(larger.size(), 7);
    EXPECT_EQ(larger[0], QStringLiteral("http://p.example/5.jpg"));
    EXPECT_EQ(larger[2], QStringLiteral("http://p.example/mid.jpg"));
    EXPECT_EQ(larger[6], QStringLiteral("http://p.example/0.jpg"));
}

TEST(ResultPage, ScriptEntriesNeedTitleWords)
{
    EXPECT_EQ(parse(page("google-script.html"), 5, 5, true),
              QStringList {QStringLiteral("http://pics.example.org/pm-large.jpg")});
}

TEST(ResultPage, ShopProductImage)
{
    EXPECT_EQ(parse(page("buy-results.html"), 0, 10, false),
              QStringList {QStringLiteral("http://ak.buy.com/db_assets/large_images/123/40123456.jpg")});
    // The image-search markers are not read outside image-search mode.
    EXPECT_TRUE(parse(page("google-links.html"), 0, 10, false).isEmpty());
}

TEST(ResultPage, MarkerRules)
{
    struct Case {
        const char* name;
        QString text;
        int marker;
        QStringList found;
    };
    // Taken from the host table and not written out, so the expected addresses follow a change of
    // that host.
    const QString eu = CoverHostRoot(TCoverHost::AmazonEuropeImages);
    // Each text is parsed with its one marker. The 50 letters in the second case push the .jpg too
    // far from the marker. Medium names are rewritten to large ones, SCM to SCL and MZZZZZZZ to
    // LZZZZZZZ, and the European id also yields a BACK address. Without a closing quote the result
    // is one empty entry, which is not the same as the empty list expected where nothing is taken.
    const Case cases[] = {
        {"full address",
         QStringLiteral("<img src=\"HTTP://x.example/db_assets/large_images/12/345.jpg\">"),
         0,
         {QStringLiteral("HTTP://x.example/db_assets/large_images/12/345.jpg")}},
        {"no picture near",
         QStringLiteral("<img src=\"http://x.example/db_assets/large_images/") + QString(50, u'a')
             + QStringLiteral(".jpg\">"),
         0,
         {}},
        {"medium to large",
         QStringLiteral("<img src=\"http://x.example/I/51a._SCMZZZZZZZ_.jpg\">"),
         2,
         {QStringLiteral("http://x.example/I/51a._SCLZZZZZZZ_.jpg")}},
        {"quote too early", QStringLiteral("x\"_SCMZZZZZZZ_.jpg\""), 2, {}},
        {"no closing quote",
         QStringLiteral("<img src=\"http://x.example/I/51a._SCMZZZZZZZ_.jpg"),
         2,
         {QString()}},
        {"large as quoted",
         QStringLiteral("<img src=\"http://x.example/I/51a._SCLZZZZZZZ_.jpg\">"),
         3,
         {QStringLiteral("http://x.example/I/51a._SCLZZZZZZZ_.jpg")}},
        {"european id",
         QStringLiteral("<img src=\"http://x.example/images/P/B000031W3F.03.MZZZZZZZ.jpg\">"),
         6,
         {eu + QStringLiteral("/images/P/B000031W3F.03.LZZZZZZZ.jpg"),
          eu + QStringLiteral("/images/P/B000031W3F.03.BACK.LZZZZZZZ.jpg")}},
        {"european id in a tag", QStringLiteral("<a>B000031W3F.03.LZZZZZZZ.jpg>\""), 7, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.text, c.marker, c.marker, false), c.found) << c.name;
}

TEST(ResultPage, ShopThumbnailsMatchAlbum)
{
    // The first place takes the linked title and the second the text that names the artist. The
    // thumbnail and the title link to the same product.
    const QString thumb = QStringLiteral(
        "<a href=\"/dp/B0001\"><img src=\"http://img.example/images/P/B0001.01.THUMBZZZ.jpg\"></a>\n"
        "<a href=\"/dp/B0001\">%1</a>%2\n");
    // The part of the address that is kept; THUMBZZZ after it is replaced by the name of the large
    // picture.
    const QString stem = QStringLiteral("http://img.example/images/P/B0001.01");
    struct Case {
        const char* name;
        QString text;
        QStringList found;
    };
    // Title and artist must both match. The artist is recognised after " by ", in the artist span,
    // after "Alle Produkte:" and, on the German page, after " von "; with no artist named, the
    // thumbnail is ignored. The last two of these forms also yield the BACK picture, placed after
    // the front one.
    const Case cases[] = {
        {"by the artist",
         thumb.arg(QStringLiteral("Paper Moon"), QStringLiteral(" by Nova Lanterns <br>")),
         {stem + QStringLiteral(".LZZZZZZZ.jpg")}},
        {"bold title",
         thumb.arg(QStringLiteral("<b>Paper Moon</b>"), QStringLiteral(" by Nova Lanterns <br>")),
         {stem + QStringLiteral(".LZZZZZZZ.jpg")}},
        {"other album",
         thumb.arg(QStringLiteral("Harbour Lights"), QStringLiteral(" by Nova Lanterns <br>")),
         {}},
        {"other artist", thumb.arg(QStringLiteral("Paper Moon"), QStringLiteral(" by Quiet Ones <br>")), {}},
        {"artist link",
         thumb.arg(QStringLiteral("Paper Moon"),
                   QStringLiteral(" <span class=\"artist\"><a href=\"/a\">Nova Lanterns</a>")),
         {stem + QStringLiteral(".LZZZZZZZ.jpg")}},
        {"all products",
         thumb.arg(QStringLiteral("Paper Moon"), QStringLiteral(" Alle Produkte:&nbsp;Nova Lanterns<br>")),
         {stem + QStringLiteral(".LZZZZZZZ.jpg"), stem + QStringLiteral(".BACK.LZZZZZZZ.jpg")}},
        {"german shop",
         QStringLiteral("<title>Amazon.de: Musik</title>")
             + thumb.arg(QStringLiteral("Paper Moon"), QStringLiteral(" von Nova Lanterns <br>")),
         {stem + QStringLiteral(".LZZZZZZZ.jpg"), stem + QStringLiteral(".BACK.LZZZZZZZ.jpg")}},
        {"no artist named", thumb.arg(QStringLiteral("Paper Moon"), QString()), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.text, 4, 4, false), c.found) << c.name;
}

// Feeds the parser texts that stop at a marker or shortly after it, so the scans for a quote, an
// extension or a size run out of text.
TEST(ResultPage, NeverReadsPastTheEnd)
{
    // Goes through the whole marker table, so a newly added marker is covered without a change
    // here.
    for (int index = 0; index < kResultMarkerCount; ++index) {
        const QString& marker = gResultPageMarkers[index];
        // The marker stands alone, after a quote, after the start of a file name, and inside
        // something like an address whose height is cut off after "&h=".
        for (const QString& text : {marker, QStringLiteral("\"") + marker, QStringLiteral("/a.") + marker,
                                    QStringLiteral("\"http:/x/a") + marker + QStringLiteral("&h=")}) {
            // Some markers may still give an address from such scraps, so only an upper bound is
            // checked; the main point is that the call returns.
            EXPECT_TRUE(parse(text, index, index, false).size() <= 2) << text.toStdString();
            EXPECT_TRUE(parse(text, 5, 5, true).isEmpty()) << text.toStdString();
        }
    }
}

TEST(Discogs, ReleaseLinks)
{
    const QList<TDiscogsRelease> releases = DiscogsReleases(page("discogs-artist.html"));
    ASSERT_EQ(releases.size(), 3);
    EXPECT_EQ(releases[0].Id, QStringLiteral("1001"));
    EXPECT_EQ(releases[0].Title, QStringLiteral("Paper Moon"));
    EXPECT_EQ(releases[1].Title, QStringLiteral("Harbour Lights"));
    EXPECT_EQ(releases[2].Id, QStringLiteral("1003"));

    // The label link is skipped because it is no release. A full address works like a relative
    // one, and the id is the number after /release/.
    const QList<TDiscogsRelease> other = DiscogsReleases(
        QStringLiteral("<a href=\"/label/7\">Label</a><a "
                       "href=\"http://www.discogs.com/Nova-Paper/release/2002\">Paper Moon</a>"));
    ASSERT_EQ(other.size(), 1);
    EXPECT_EQ(other[0].Id, QStringLiteral("2002"));
    EXPECT_EQ(other[0].Title, QStringLiteral("Paper Moon"));
}

TEST(Discogs, ImageOfARelease)
{
    const QString prefix = QStringLiteral("http://www.discogs.com/image/");
    // The returned text runs from the address to just before the closing "/>", trailing space
    // included, so the width and height stay available for the ranking in DiscogsPictureAddresses.
    EXPECT_EQ(DiscogsImageText(page("discogs-release-1001.html"), prefix),
              prefix + QStringLiteral("R-150-1001.jpg\" width=\"600\" height=\"600\" alt=\"cover\" "));
    // Two refusals: a picture that is not a .jpg, and a tag that is never closed.
    EXPECT_TRUE(
        DiscogsImageText(QStringLiteral("<img src=\"") + prefix + QStringLiteral("R-1.gif\" />"), prefix)
            .isEmpty());
    EXPECT_TRUE(DiscogsImageText(QStringLiteral("<img src=\"") + prefix + QStringLiteral("R-1.jpg\""), prefix)
                    .isEmpty());
}

TEST(Discogs, LargestThreePictures)
{
    const QString p = QStringLiteral("http://d.example/image/");
    // Builds text in the shape DiscogsImageText returns: the address, a quote, the attributes and
    // a trailing space.
    auto text = [&](const char* name, const char* attributes) {
        return p + QLatin1String(name) + QStringLiteral("\" ") + QLatin1String(attributes)
            + QStringLiteral(" ");
    };
    // Four entries are well formed, with sides 300, 500, 100 and 400. The three with 900 would win
    // on size but have a doubled, a non-numeric or a missing width, so they must be left out.
    const QStringList texts {
        text("R-150-4.jpg", "width=\"300\" height=\"300\""),
        text("R-150-1.jpg", "width=\"500\" height=\"500\""),
        text("R-150-3.jpg", "width=\"100\" height=\"100\""),
        text("R-150-2.jpg", "width=\"400\" height=\"400\""),
        text("R-150-9.jpg", "width=\"900\" width=\"900\" height=\"900\""),
        text("R-150-8.jpg", "width=\"x\" height=\"900\""),
        text("R-150-7.jpg", "height=\"900\""),
    };
    // Sorted by size, 500, 400 and 300 remain and 100 drops out as the fourth. The 150 in the name
    // is removed, so R-150-1.jpg becomes R-1.jpg.
    EXPECT_EQ(DiscogsPictureAddresses(texts),
              (QStringList {p + QStringLiteral("R-1.jpg"), p + QStringLiteral("R-2.jpg"),
                            p + QStringLiteral("R-4.jpg")}));
    // The same picture twice in a row counts once.
    EXPECT_EQ(DiscogsPictureAddresses({text("R-150-5.jpg", "width=\"9\" height=\"9\""),
                                       text("R-5.jpg", "width=\"9\" height=\"9\"")}),
              QStringList {p + QStringLiteral("R-5.jpg")});
}

TEST(Amazon, PicturesNearTheAlbumsWords)
{
    const QStringList words {QStringLiteral("nova"), QStringLiteral("lanterns"), QStringLiteral("paper"),
                             QStringLiteral("moon")};
    EXPECT_EQ(AmazonPageAddresses(page("amazon-results.html"), words),
              QStringList {QStringLiteral("http://ecx.images-amazon.com/images/I/51PaperMoon._SS500_.jpg")});
    // An empty word list switches the word test off, so the picture refused above is returned as
    // well.
    EXPECT_EQ(AmazonPageAddresses(page("amazon-results.html"), {}).size(), 2);
}

TEST(Amazon, SixtyPercentOfTheWords)
{
    const QStringList words {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                             QStringLiteral("four"), QStringLiteral("five")};
    // The text after the picture decides: three of the five words are exactly 60 percent and pass,
    // two are 40 percent and fail. Case does not matter, since the list is in lower case and the
    // text is not.
    const QString item = QStringLiteral("<img src=\"http://i.example/I/1._SL75_.jpg\"> %1");
    EXPECT_EQ(AmazonPageAddresses(item.arg(QStringLiteral("One Two Three")), words).size(), 1);
    EXPECT_TRUE(AmazonPageAddresses(item.arg(QStringLiteral("One Two")), words).isEmpty());
    // The words must lie within 500 characters after the picture.
    EXPECT_TRUE(
        AmazonPageAddresses(item.arg(QString(500, u' ') + QStringLiteral("One Two Three")), words).isEmpty());
    // No address without a picture after the mark.
    EXPECT_TRUE(AmazonPageAddresses(QStringLiteral("http://i.example/I/1._SL75_.gif"), {}).isEmpty());
}

TEST(EMusic, ImageFolderOfTheAlbum)
{
    const QString root = QStringLiteral("http://img.example");
    const QString folder = root + QStringLiteral("/music/images/album/Rock/291/100/123");
    // Artist words are given in lower case and joined by hyphens, the title as it is written. A
    // page with one result and a page with several must lead to the same folder.
    EXPECT_EQ(EMusicImageFolder(page("emusic-one-result.html"), QStringLiteral("Paper Moon"),
                                QStringLiteral("nova-lanterns"), root),
              folder);
    EXPECT_EQ(EMusicImageFolder(page("emusic-results.html"), QStringLiteral("Paper Moon"),
                                QStringLiteral("nova-lanterns"), root),
              folder);
    // The third address repeats the large picture with the number after the genre set to 0, so
    // Rock/291/100/123 becomes Rock/0/100/123.
    EXPECT_EQ(
        EMusicPictureAddresses(folder),
        (QStringList {folder + QStringLiteral("/600x600.jpg"), folder + QStringLiteral("/1400x1400.jpg"),
                      root + QStringLiteral("/music/images/album/Rock/0/100/123/1400x1400.jpg")}));
}

TEST(EMusic, GivesUp)
{
    // This page gives a folder in the test above. Each variant changes one detail of it, so an
    // empty result can be put down to that detail.
    const QString one = page("emusic-one-result.html");
    struct Case {
        const char* name;
        QString text;
        QString artistWords;
    };
    // The replacements depend on the exact wording of the stored page. If that wording changes, a
    // replacement does nothing and its case fails because the folder is found after all.
    QString farMark = one;
    farMark.replace(QStringLiteral("291/100/123"), QStringLiteral("291/100/123/") + QString(20, u'9'));
    QString longGenre = one;
    longGenre.replace(QStringLiteral("/genre/Rock."), QStringLiteral("/genre/Progressive-Rock."));
    QString noResults = one;
    noResults.replace(QStringLiteral("(1 result)"), QStringLiteral("(0 results)"));
    // The wanted title is still the start of the new one, so this shows that the whole alt text
    // must match.
    QString otherTitle = one;
    otherTitle.replace(QStringLiteral("alt=\"Paper Moon\""), QStringLiteral("alt=\"Paper Moon Remixes\""));
    // The last case uses the unchanged page with several results and asks for an artist who is not
    // on it.
    const Case cases[] = {
        {"no results", noResults, QStringLiteral("nova-lanterns")},
        {"other title", otherTitle, QStringLiteral("nova-lanterns")},
        {"mark far from the album path", farMark, QStringLiteral("nova-lanterns")},
        {"genre too long", longGenre, QStringLiteral("nova-lanterns")},
        {"artist not listed", page("emusic-results.html"), QStringLiteral("quiet-ones")},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(
            EMusicImageFolder(c.text, QStringLiteral("Paper Moon"), c.artistWords, QStringLiteral("http://i"))
                .isEmpty())
            << c.name;
}

}  // namespace
