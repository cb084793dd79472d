/*
 * Checks how one search passes from site to site and how the caller's preferred site number steers
 * it and is rewritten. The fixture points each site at its own fake host, a test serves pages for
 * the sites that should answer, and the recorded requests show who was asked. Without a usable
 * preference the order is 1, 7, 6, 8, 4, 5.
 */
#include "online/http/http_client.h"
#include "online/lyrics/lyrics_sites.h"
#include "tests/online/lyrics/lyrics_test_song.h"
#include "tests/online/online_fixture.h"

namespace {

using lyrics_test::kArtist;
using lyrics_test::kTitle;

using lyrics_test::root;

// Every site configured; the fake answers 404 for whatever a test does not serve, so a site
// without fixtures finds nothing.
class LyricsSearchTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        for (int site : {1, 4, 5, 6, 7, 8})
            SetLyricsSiteRoot(site, root(site));
    }

    void TearDown() override
    {
        // The site roots are set through a free function and outlive the fixture object, so they
        // are emptied here to keep them out of later tests.
        for (int site : {1, 4, 5, 6, 7, 8})
            SetLyricsSiteRoot(site, QString());
        OnlineTest::TearDown();
    }

    // Lists a host once, at the place of its first request, because one site can be asked for
    // several pages.
    QStringList hostsAsked() const
    {
        QStringList hosts;
        for (const auto& request : server_.requests()) {
            const QString host = QString::fromLatin1(request.host);
            if (!hosts.contains(host))
                hosts.append(host);
        }
        return hosts;
    }

    void serveSite1()
    {
        server_.serve("/api.php?artist=Nova_Lanterns&song=Paper_Moon",
                      QByteArray(200, ' ') + "<pre>Site one sings of the paper moon</pre>");
    }

    void serveSite5()
    {
        // Site 5 takes two requests: the artist search supplies the link, and the linked page
        // holds the text. The expected lyrics stop just before the &#91; entity.
        server_.serve(
            "/search.php?k=nova+lanterns&c=artist",
            QByteArray(200, ' ')
                + "<a href=\"/lyrics/nova_lanterns/paper_moon.html\" title=\"Paper Moon Lyrics\">x</a>");
        server_.serve("/lyrics/nova_lanterns/paper_moon.html",
                      "Title: Paper Moon<br><br>Site five sings of the paper moon&#91;"
                          + QByteArray(100, ' '));
    }

    TkxHTTP http_ {5};
};

TEST_F(LyricsSearchTest, AsksTheSitesInTheirFixedOrder)
{
    // Zero means no preference, and it stays zero when no site answers.
    int preferred = 0;
    EXPECT_EQ(http_.SearchLyrics(kArtist, QString(), preferred, kTitle), QString());
    const QStringList expected {QStringLiteral("lyrics1.example"), QStringLiteral("lyrics7.example"),
                                QStringLiteral("lyrics6.example"), QStringLiteral("lyrics8.example"),
                                QStringLiteral("lyrics4.example"), QStringLiteral("lyrics5.example")};
    EXPECT_EQ(hostsAsked(), expected);
    EXPECT_EQ(preferred, 0);
}

TEST_F(LyricsSearchTest, PreferredSiteWithoutTextGivesWayAndTheAnsweringSiteIsRemembered)
{
    serveSite1();
    // Site 4 is asked first but has no page, so the search goes on to site 1 and the preference
    // changes from 4 to 1.
    int preferred = 4;
    EXPECT_EQ(http_.SearchLyrics(kArtist, QString(), preferred, kTitle),
              QStringLiteral("Site one sings of the paper moon"));
    EXPECT_EQ(preferred, 1);
    EXPECT_EQ(hostsAsked().first(), QStringLiteral("lyrics4.example"));
}

TEST_F(LyricsSearchTest, LateSiteAnsweringResetsThePreference)
{
    // Site 5 is last in the order. Its answer is returned, yet the preference becomes 0 and not 5.
    serveSite5();
    int preferred = 4;
    EXPECT_EQ(http_.SearchLyrics(kArtist, QString(), preferred, kTitle),
              QStringLiteral("Site five sings of the paper moon"));
    EXPECT_EQ(preferred, 0);
}

TEST_F(LyricsSearchTest, AnsweringPreferredSiteEndsTheSearchAndStays)
{
    // Site 1 could answer too and comes earlier in the order, so the single host asked proves that
    // the preference went first.
    serveSite1();
    serveSite5();
    int preferred = 5;
    EXPECT_EQ(http_.SearchLyrics(kArtist, QString(), preferred, kTitle),
              QStringLiteral("Site five sings of the paper moon"));
    EXPECT_EQ(preferred, 5);
    EXPECT_EQ(hostsAsked(), QStringList {QStringLiteral("lyrics5.example")});
}

TEST_F(LyricsSearchTest, UnknownPreferenceIsIgnored)
{
    serveSite1();
    // No site has the number 3, so the search starts in the usual order and site 1 replaces the
    // value.
    int preferred = 3;
    EXPECT_EQ(http_.SearchLyrics(kArtist, QString(), preferred, kTitle),
              QStringLiteral("Site one sings of the paper moon"));
    EXPECT_EQ(preferred, 1);
}

}  // namespace
