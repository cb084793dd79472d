/*
 * Runs each site's scraper against small imitation pages and compares the result with one shared
 * two-line lyric. A test serves the chain of pages a site needs, from search or index page to song
 * page, and the scraper must follow the links, cut out the text and normalise its line breaks.
 * Cases that should find nothing often count requests too, which shows how early the scraper gave
 * up. A served path must match the request exactly, so these paths also fix how artist and title
 * are written into addresses.
 */
#include "online/http/http_client.h"
#include "online/lyrics/lyrics_sites.h"
#include "tests/online/lyrics/lyrics_test_song.h"
#include "tests/online/online_fixture.h"

namespace {

using lyrics_test::kArtist;
using lyrics_test::kTitle;
// Pages break the lines with <br> or bare newlines, but the scrapers are expected to return \r\n.
const QString kLyrics = QStringLiteral("We sang along the river bank\r\nand the paper moon came down");

// Filler that holds no marker of any site, so pages reach the sizes the scrapers demand.
QByteArray pad(int length)
{
    return QByteArray(length, ' ');
}

// The filler goes on both sides, so the default gives 2400 spaces plus 26 characters of tags
// around the content. Sites with other size needs pass their own length.
QByteArray page(const QByteArray& content, int length = 1200)
{
    return "<html><body>" + pad(length) + content + pad(length) + "</body></html>";
}

using lyrics_test::root;

class LyricsSitesTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        for (int site : {1, 4, 5, 6, 7, 8})
            SetLyricsSiteRoot(site, root(site));
    }

    void TearDown() override
    {
        // The roots are shared by all tests in the process, so they must not keep pointing at the
        // fake hosts.
        for (int site : {1, 4, 5, 6, 7, 8})
            SetLyricsSiteRoot(site, QString());
        OnlineTest::TearDown();
    }

    void serveSite1(const QByteArray& inside)
    {
        // The newlines just inside the pre tags must be trimmed, as the expected lyrics neither
        // start nor end with a line break.
        server_.serve("/api.php?artist=Nova_Lanterns&song=Paper_Moon",
                      page("<pre>\n" + inside + "\n</pre>", 200));
    }

    TkxHTTP http_ {5};
};

// Site 1 ------------------------------------------------------------------------------------

TEST_F(LyricsSitesTest, Site1FindsTheTextInsidePre)
{
    serveSite1("We sang along the river bank<br>and the paper moon came down");
    EXPECT_EQ(SearchLyricsSite1(kArtist, kTitle, http_), kLyrics);
}

TEST_F(LyricsSitesTest, Site1NotFoundAndBusyRepliesGiveNothing)
{
    // Both replies sit inside the pre tags where lyrics would be, so they have to be recognised by
    // their wording.
    for (const QByteArray& inside :
         {QByteArray("Not found"), QByteArray("Please try back shortly, we are busy")}) {
        serveSite1(inside);
        EXPECT_EQ(SearchLyricsSite1(kArtist, kTitle, http_), QString()) << inside.constData();
    }
}

TEST_F(LyricsSitesTest, Site1InstrumentalMarker)
{
    // The word is found within a longer sentence, and the whole text is replaced by the fixed
    // marker.
    serveSite1("This song is an Instrumental piece");
    EXPECT_EQ(SearchLyricsSite1(kArtist, kTitle, http_), QStringLiteral("[Instrumental]"));
}

TEST_F(LyricsSitesTest, Site1WithoutConfiguredHostAsksNothing)
{
    // SetUp gave site 1 a root; emptying it must stop the search before any request is made.
    SetLyricsSiteRoot(1, QString());
    EXPECT_EQ(SearchLyricsSite1(kArtist, kTitle, http_), QString());
    EXPECT_EQ(server_.requestCount(), 0);
}

// Site 4 ------------------------------------------------------------------------------------

class Site4Test : public LyricsSitesTest {
protected:
    void SetUp() override
    {
        LyricsSitesTest::SetUp();
        // The artist page lists another song first, so the link has to be chosen by title and not
        // by position.
        server_.serve(
            "/lyrics/NOVA_LANTERNS.html",
            page("<a href=\"http://lyrics4.example/print_song/other.html\" title=\"Harbour Lights\">"
                 "<img alt=\"Harbour Lights lyrics printable copy\"></a>\n"
                 "<a href=\"http://lyrics4.example/print_song/paper_moon.html\" title=\"Paper Moon\">"
                 "<img alt=\"Paper Moon lyrics printable copy\"></a>"));
    }
};

TEST_F(Site4Test, PrintablePageWithItsClutterRemoved)
{
    // Three lines precede the lyrics here: the quoted title, the artist's name and a ringtone
    // advert. None of them may remain in the result.
    server_.serve(
        "/print_song/paper_moon.html",
        page("<td class=\"content\">\"PAPER MOON\" lyrics\nNOVA LANTERNS\nDownload the ringtone now\n"
             "We sang along the river bank<br>and the paper moon came down</td></table>",
             300));
    EXPECT_EQ(SearchLyricsSite4(kArtist, kTitle, http_), kLyrics);
}

TEST_F(Site4Test, MissingPrintablePageFallsBackToTheSongPage)
{
    // Nothing is served under /print_song/, so the scraper has to try the same file name under
    // /song/. There the comment line is dropped and the table is cut out of the middle of a line:
    // "and the paper " and "moon came down" must join with the single space kept before the table.
    server_.serve("/song/paper_moon.html",
                  page("Post a comment on this song<br>We sang along the river bank<br>and the paper "
                       "<table width=\"300\"><tr><td>advert</td></tr></table>moon came down</td>",
                       200));
    EXPECT_EQ(SearchLyricsSite4(kArtist, kTitle, http_), kLyrics);
}

TEST_F(Site4Test, UnknownTitleGivesNothingWithoutAskingForASong)
{
    EXPECT_EQ(SearchLyricsSite4(kArtist, QStringLiteral("Completely Different"), http_), QString());
    // The one request is for the artist page; with no matching title there is no song link to
    // follow.
    EXPECT_EQ(server_.requestCount(), 1);
}

// Site 5 ------------------------------------------------------------------------------------

const QByteArray kSite5Song
    = page("<h1>Title: Paper Moon</h1><br><br>We sang along the river bank<br>and the "
           "paper moon came down&#91;correct these lyrics&#93;",
           100);

TEST_F(LyricsSitesTest, Site5ArtistPageLinksTheSong)
{
    // The search answers directly with song links, so one more request reaches the lyrics. The
    // link's title has "Lyrics" after the song name and must still match.
    server_.serve(
        "/search.php?k=nova+lanterns&c=artist",
        page("<a href=\"/lyrics/nova_lanterns/paper_moon.html\" title=\"Paper Moon Lyrics\">Paper Moon</a>",
             200));
    server_.serve("/lyrics/nova_lanterns/paper_moon.html", kSite5Song);
    EXPECT_EQ(SearchLyricsSite5(kArtist, kTitle, http_), kLyrics);
}

TEST_F(LyricsSitesTest, Site5ArtistListThenSongFoundByTheArtistsFirstWord)
{
    // Here the search answers with a list of artists, which adds a step: artist list, artist page,
    // song page. The wanted artist is second, so taking the first link would fail.
    server_.serve("/search.php?k=nova+lanterns&c=artist",
                  page("2 artists found: <a href=\"nova_bells.html\" title=\"Nova Bells\">x</a> "
                       "<a href=\"nova_lanterns.html\" title=\"Nova Lanterns\">y</a>",
                       200));
    // The song's address contains only "nova" and not the full artist name, so looking for
    // "nova_lanterns" in it would miss the song.
    server_.serve("/nova_lanterns.html",
                  page("<a href=\"/lyrics/nova_paper_moon.html\">Paper Moon lyrics</a>", 200));
    server_.serve("/lyrics/nova_paper_moon.html", kSite5Song);
    EXPECT_EQ(SearchLyricsSite5(kArtist, kTitle, http_), kLyrics);
}

TEST_F(LyricsSitesTest, Site5SongNotInTheArchive)
{
    server_.serve(
        "/search.php?k=nova+lanterns&c=artist",
        page("<a href=\"/lyrics/nova_lanterns/paper_moon.html\" title=\"Paper Moon Lyrics\">x</a>", 200));
    // The link works and a page arrives, so its content has to show that there are no lyrics.
    server_.serve("/lyrics/nova_lanterns/paper_moon.html", page("This song is not in our archive", 100));
    EXPECT_EQ(SearchLyricsSite5(kArtist, kTitle, http_), QString());
}

// Site 6 ------------------------------------------------------------------------------------

class Site6Test : public LyricsSitesTest {
protected:
    void SetUp() override
    {
        LyricsSitesTest::SetUp();
        // The index link has no quotes around its address, and the scraper must cope with that.
        server_.serve("/", page("<a href=/n/nova.html class=\"artist\"><b>Nova Lanterns</b></a>"));
        // The texts stand in the opposite order to the list: anchor 2 comes before anchor 1. Paper
        // Moon is first in the list but second in the text, so only following its "#1" leads to
        // the right lyrics. Quiet Hour has no anchor at all, just a note in the list.
        server_.serve(
            "/n/nova.html",
            page("<ul><li><a href=\"#1\">Paper Moon</a></li>\n<li><a href=\"#2\">Harbour Lights</a></li>"
                 "<li>Quiet Hour ( Instrumental )</li></ul>\r\n"
                 "<a name=\"2\"></a><font size=\"2\">Harbour lights are shining on the bay</font>"
                 "<a name=\"1\"></a><font size=\"2\">We sang along the river bank<br>and the paper moon "
                 "came down</font>"));
    }
};

TEST_F(Site6Test, SongUnderItsAnchor)
{
    EXPECT_EQ(SearchLyricsSite6(kArtist, kTitle, http_), kLyrics);
}

TEST_F(Site6Test, InstrumentalSong)
{
    // The answer comes from the note beside the list entry, as the page holds no text for this
    // song.
    EXPECT_EQ(SearchLyricsSite6(kArtist, QStringLiteral("Quiet Hour"), http_),
              QStringLiteral("[Instrumental]"));
}

TEST_F(Site6Test, UnknownArtistAsksOnlyForTheIndex)
{
    EXPECT_EQ(SearchLyricsSite6(QStringLiteral("Somebody Else"), kTitle, http_), QString());
    EXPECT_EQ(server_.requestCount(), 1);
}

// Site 7 ------------------------------------------------------------------------------------

const QByteArray kSite7Song
    = page("<!-- startprint -->Nova Lanterns - Paper Moon  Lyrics<br>We sang along the river bank<br>"
           "and the paper moon came down<!-- stopprint -->",
           2600);

TEST_F(LyricsSitesTest, Site7SearchAnswersTheArtistsPage)
{
    // The links start with a slash, yet the song is expected below /songs/n, so the scraper has to
    // put that part in front. The heading line inside the print markers must not appear in the
    // result.
    server_.serve("/songs/find.html?search=nova+lanterns",
                  page("<a href=\"/lyrics_nova_lanterns/paper_moon.htm\">Paper Moon</a>\n"
                       "<a href=\"/lyrics_nova_lanterns/harbour.htm\">Harbour Lights</a>",
                       200));
    server_.serve("/songs/n/lyrics_nova_lanterns/paper_moon.htm", kSite7Song);
    EXPECT_EQ(SearchLyricsSite7(kArtist, kTitle, http_), kLyrics);
}

// "Paper Mood" scores about 0.89 against the title: enough for a song, whose threshold is 0.8.
TEST_F(LyricsSitesTest, Site7MatchListLeadsToTheArtistsPage)
{
    server_.serve("/songs/find.html?search=nova+lanterns",
                  page("Top Matches: <a href=\"n/nova_lanterns.htm\"><b>Nova Lanterns</b></a>", 200));
    // The link text is broken by a newline and ends in a space, and it must still be compared as
    // "Paper Mood". Its score of 0.89 would fail the 0.9 demanded of artists, so this case depends
    // on songs having their own threshold.
    server_.serve("/songs/n/nova_lanterns.htm",
                  page("<a href=\"/nova_lanterns/paper_moon.htm\">Paper\nMood </a>", 200));
    // Three newlines in a row must shrink to one line break. The bytes c2 92 are UTF-8 for the
    // control character U+0092, which has to come out as a plain apostrophe.
    server_.serve("/songs/n/nova_lanterns/paper_moon.htm",
                  page("<!-- startprint -->\nWe sang along the river bank\n\n\nand the paper moon "
                       "came down \xc2\x92til dawn<!-- stopprint -->",
                       2600));
    EXPECT_EQ(SearchLyricsSite7(kArtist, kTitle, http_),
              QStringLiteral("We sang along the river bank\r\nand the paper moon came down 'til dawn"));
}

// "Nova Lantrens" scores about 0.83 against the artist: below the artist threshold of 0.9.
TEST_F(LyricsSitesTest, Site7ArtistMatchBelowItsStricterThresholdIsRejected)
{
    server_.serve("/songs/find.html?search=nova+lanterns",
                  page("Top Matches: <a href=\"n/nova_lantrens.htm\"><b>Nova Lantrens</b></a>", 200));
    // This page has the exact title, so a scraper that accepted the artist would find a link here
    // and send more requests. The count of one shows that it stopped at the match list.
    server_.serve("/songs/n/nova_lantrens.htm",
                  page("<a href=\"/nova_lantrens/paper_moon.htm\">Paper Moon</a>", 200));
    EXPECT_EQ(SearchLyricsSite7(kArtist, kTitle, http_), QString());
    EXPECT_EQ(server_.requestCount(), 1);
}

TEST_F(LyricsSitesTest, Site7LeadingTheOnlyGivesNothing)
{
    // Once the leading "The " is taken off, no artist name is left to search for, so no request
    // goes out.
    EXPECT_EQ(SearchLyricsSite7(QStringLiteral("The "), kTitle, http_), QString());
    EXPECT_EQ(server_.requestCount(), 0);
}

// Site 8 ------------------------------------------------------------------------------------

TEST_F(LyricsSitesTest, Site8ThroughTheSongsPrinterPage)
{
    // The first link leads to the artist's folder and must be passed over; the song is recognised
    // by the title attribute of the second. Its page only supplies the printer address, so the
    // lyrics take three requests.
    server_.serve("/lyrics/Nova-Lanterns/showall.html",
                  page("<a href=\"/lyrics/Nova-Lanterns/\">all</a>"
                       "<a href=\"/lyrics/Nova-Lanterns/paper_moon.html\" title=\"Nova Lanterns - Paper Moon "
                       "Lyrics\">"));
    server_.serve("/lyrics/Nova-Lanterns/paper_moon.html",
                  page("<a href=\"/printer.php?lyric_id=42\">print</a>"));
    // A <br /> followed by a newline must count as one line break, not two.
    server_.serve("/printer.php?lyric_id=42",
                  page("<pre>We sang along the river bank<br />\nand the paper moon came down</pre>", 200));
    EXPECT_EQ(SearchLyricsSite8(kArtist, kTitle, http_), kLyrics);
}

TEST_F(LyricsSitesTest, Site8TryAgainPageGivesNothing)
{
    server_.serve("/lyrics/Nova-Lanterns/showall.html", page("Nothing here, check the name and try again"));
    EXPECT_EQ(SearchLyricsSite8(kArtist, kTitle, http_), QString());
}

TEST(Site8Key, ReservedCharactersBecomeSingleDashes)
{
    // The apostrophe and the space after it are two reserved characters in a row but give one
    // dash.
    EXPECT_EQ(lyrics_pages::Site8Key(QStringLiteral("guns n' roses")), QStringLiteral("Guns-N-Roses"));
    // The slash gives one dash, and the space, ampersand and space together give another. Letters
    // after the first in a word are lowered, so "AC" becomes "Ac".
    EXPECT_EQ(lyrics_pages::Site8Key(QStringLiteral("AC/DC & friends")), QStringLiteral("Ac-Dc-Friends"));
}

}  // namespace
