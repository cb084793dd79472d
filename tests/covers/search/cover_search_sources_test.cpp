/*
 * Checks the web cover sources in two steps: the query addresses built from an album's artist and
 * title, then the two-phase source calls that work on a shared candidate list. Phase 1 puts query
 * items in the list, answer() plays the fetch by giving them page text or removing them, and phase
 * 2 reads that text and puts picture addresses in their place. The helpers pictures() and tags()
 * read the list back for the expectations. The Discogs cases need the test server of OnlineTest as
 * well, because phase 2 there fetches release pages itself.
 */
#include "covers/search/cover_search_hosts.h"
#include "covers/search/cover_search_sources.h"
#include "library/model/album.h"
#include "tests/covers/cover_test_files.h"
#include "tests/online/online_fixture.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

namespace {

using covers_test::page;

// The folder is just a path made from the two names, such as "/music/X - Paper Moon"; it is not
// created, so a test using this album must not count on files in it.
std::unique_ptr<TAlbum> album(const QString& artist, const QString& title)
{
    auto a = std::make_unique<TAlbum>();
    a->Artist = artist;
    a->Title = title;
    a->Folder = QStringLiteral("/music/") + artist + QStringLiteral(" - ") + title;
    return a;
}

// The list after phase 1, with each query item's reply as the given page (none: removed, as
// the fetch removes items whose reply is empty).
void answer(TCandidateList& list, const QString& tag, const QString& text)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        // The tag alone is not enough to pick a query item, since pictures can carry the same tag,
        // as with "buy". FromAddress is the flag that QueryItemsOfPhaseOne expects on the items of
        // phase 1.
        if ((*it)->SourceTag == tag && (*it)->FromAddress) {
            if (text.isEmpty())
                list.erase(it);
            else
                (*it)->PageText = text;
            // Leaving at once matters after the erase: it has invalidated the iterator, so the
            // loop must not advance it.
            return;
        }
    }
    // This failure does not stop the test. It shows a misspelt tag, or a source that never made
    // the query.
    ADD_FAILURE() << "no query item " << tag.toStdString();
}

// Tells pictures from queries by their empty page text. A query item still waiting for its answer
// has no text either and would be counted if its tag matched, so answer the queries first.
QStringList pictures(const TCandidateList& list, const QString& tag)
{
    QStringList found;
    for (const auto& item : list) {
        if (item->SourceTag == tag && item->PageText.isEmpty())
            found.append(item->Address);
    }
    return found;
}

// Keeps list order and repeats, so a comparison also checks the order in which the sources added
// their items.
QStringList tags(const TCandidateList& list)
{
    QStringList found;
    for (const auto& item : list)
        found.append(item->SourceTag);
    return found;
}

// A whole word "the" at either end of the artist moves behind a comma, so both spellings of the
// band give "night owls, the", with the comma as %2C. "Theodor" only starts with those letters and
// stays as it is.
TEST(CoverQueries, Discogs)
{
    const QString root = CoverHostRoot(TCoverHost::Discogs) + QStringLiteral("/artist/");
    EXPECT_EQ(DiscogsQuery(*album(QStringLiteral("The Night Owls"), QStringLiteral("X"))),
              root + QStringLiteral("night+owls%2C+the"));
    EXPECT_EQ(DiscogsQuery(*album(QStringLiteral("Night Owls the"), QStringLiteral("X"))),
              root + QStringLiteral("night+owls%2C+the"));
    EXPECT_EQ(DiscogsQuery(*album(QStringLiteral("Theodor Bastard"), QStringLiteral("X"))),
              root + QStringLiteral("theodor+bastard"));
    // The letter ö is two bytes in UTF-8, C3 and B6, and each is percent-encoded.
    EXPECT_EQ(DiscogsQuery(*album(QStringLiteral("Björk"), QStringLiteral("X"))),
              root + QStringLiteral("bj%C3%B6rk"));
}

// The title loses its leading "The". A one-letter artist is left out and the title searched alone,
// but a one-letter title gives no query at all, even with a usable artist.
TEST(CoverQueries, BuyShop)
{
    const QString root
        = CoverHostRoot(TCoverHost::BuyShop) + QStringLiteral("/retail/GlobalSearchAction.asp?qu=");
    const QString tail = QStringLiteral("&querytype=music&searchLoc=retail&skdbg=12");
    EXPECT_EQ(BuyShopQuery(*album(QStringLiteral("Nova Lanterns"), QStringLiteral("The Paper Moon"))),
              root + QStringLiteral("nova+lanterns+paper+moon") + tail);
    EXPECT_EQ(BuyShopQuery(*album(QStringLiteral("X"), QStringLiteral("Paper Moon"))),
              root + QStringLiteral("paper+moon") + tail);
    EXPECT_TRUE(BuyShopQuery(*album(QStringLiteral("Nova Lanterns"), QStringLiteral("Z"))).isEmpty());
}

TEST(CoverQueries, AmazonAndEMusic)
{
    const auto a = album(QStringLiteral("Nova Lanterns"), QStringLiteral("Paper Moon"));
    const QString root = CoverHostRoot(TCoverHost::Amazon);
    // The order counts: phase 1 makes two items from these, tagged amazon0 and amazon1, and phase
    // 2 reads them in turn. The first query has separate fields for artist and title, the second
    // joins both as keywords.
    EXPECT_EQ(AmazonQueries(*a),
              (QStringList {
                  root
                      + QStringLiteral("/gp/search/ref=sr_adv_m_pop/?search-alias=popular&unfiltered=1"
                                       "&field-keywords=&field-artist=nova+lanterns&field-title=paper+moon"
                                       "&field-label=&field-binding=&sort=relevancerank"),
                  root
                      + QStringLiteral("/gp/search/ref=nb_ss_dmusic?url=search-alias%3Ddigital-music-album"
                                       "&field-keywords=nova+lanterns+paper+moon&sort=relevancerank")}));
    // Only the title is sent here, and unlike the other shops' queries it keeps its capitals.
    EXPECT_EQ(EMusicQuery(*a),
              CoverHostRoot(TCoverHost::EMusic) + QStringLiteral("/search.html?mode=b&QT=Paper+Moon"));
    // The match words are lower case, without "the" and without repeats: an artist and title that
    // differ only in case leave one word.
    EXPECT_EQ(AmazonMatchWords(*album(QStringLiteral("The Night Owls"), QStringLiteral("Paper Moon"))),
              (QStringList {QStringLiteral("night"), QStringLiteral("owls"), QStringLiteral("paper"),
                            QStringLiteral("moon")}));
    EXPECT_EQ(AmazonMatchWords(*album(QStringLiteral("Eponymous"), QStringLiteral("EPONYMOUS"))),
              QStringList {QStringLiteral("eponymous")});
}

TEST(CoverQueries, GoogleArtistAndFallback)
{
    struct Case {
        const char* name;
        QString artist;
        QString title;
        bool unknownArtist;
        bool unknownTitle;
        bool useArtist;
        bool fallback;
    };
    // UseArtist is off when the artist is unknown or equals the title in any case, as the words
    // would add nothing. Fallback, the query by album alone, is off for the short title "Blue",
    // for an unknown artist and for a title that was not known. The eponymous row shows that the
    // two are decided separately: no artist, yet a fallback.
    const Case cases[] = {
        {"known album", QStringLiteral("Nova Lanterns"), QStringLiteral("Paper Moon"), false, false, true,
         true},
        {"short title", QStringLiteral("Nova Lanterns"), QStringLiteral("Blue"), false, false, true, false},
        {"eponymous", QStringLiteral("Paper Moon"), QStringLiteral("paper moon"), false, false, false, true},
        {"unknown artist", QString(), QStringLiteral("Paper Moon"), true, false, false, false},
        {"title from the folder", QStringLiteral("Nova Lanterns"), QStringLiteral("Paper Moon"), false, true,
         true, false},
    };
    for (const Case& c : cases) {
        auto a = album(c.artist, c.title);
        a->UnknownArtist = c.unknownArtist;
        a->UnknownTitle = c.unknownTitle;
        const TGoogleQueries q = GoogleImageQuery(*a);
        EXPECT_EQ(q.UseArtist, c.useArtist) << c.name;
        EXPECT_EQ(q.Fallback, c.fallback) << c.name;
    }
    // Both queries share the same start, where %2B is an encoded plus sign and a bare + is a
    // space. The safe parameter goes with the artist query alone.
    const TGoogleQueries q
        = GoogleImageQuery(*album(QStringLiteral("Nova Lanterns"), QStringLiteral("Paper Moon")));
    const QString root
        = CoverHostRoot(TCoverHost::GoogleImages) + QStringLiteral("/images?as_q=%2Bpaper+moon");
    EXPECT_EQ(q.Artist, root + QStringLiteral("+%2Bnova+lanterns&safe=images"));
    EXPECT_EQ(q.Album, root);
}

TEST(CoverSources, QueryItemsOfPhaseOne)
{
    const auto a = album(QStringLiteral("Nova Lanterns"), QStringLiteral("Paper Moon"));
    TCandidateList list;
    // The return value counts pictures, so phase 1, which adds only queries, returns 0. All five
    // sources share one list and append to it, hence the tag order checked below.
    for (auto source : {DiscogsSource, BuyShopSource, AmazonSource, EMusicSource, GoogleSource})
        EXPECT_EQ(source(*a, list, 1), 0);
    EXPECT_EQ(tags(list),
              (QStringList {QStringLiteral("discogs"), QStringLiteral("buy"), QStringLiteral("amazon0"),
                            QStringLiteral("amazon1"), QStringLiteral("emusic"),
                            QStringLiteral("googleartist"), QStringLiteral("google")}));
    for (const auto& item : list)
        EXPECT_TRUE(item->FromAddress);
}

// Phase 2 of each source has to pick its own items out of a list that also holds those of the
// other shops.
TEST(CoverSources, ShopPagesGivePictures)
{
    const auto a = album(QStringLiteral("Nova Lanterns"), QStringLiteral("Paper Moon"));
    TCandidateList list;
    BuyShopSource(*a, list, 1);
    AmazonSource(*a, list, 1);
    EMusicSource(*a, list, 1);
    answer(list, QStringLiteral("buy"), page("buy-results.html"));
    answer(list, QStringLiteral("amazon0"), page("amazon-results.html"));
    answer(list, QStringLiteral("amazon1"), QStringLiteral("Your search did not match any products."));
    answer(list, QStringLiteral("emusic"), page("emusic-one-result.html"));
    EXPECT_EQ(BuyShopSource(*a, list, 2), 1);
    EXPECT_EQ(AmazonSource(*a, list, 2), 1);
    EXPECT_EQ(EMusicSource(*a, list, 2), 3);
    EXPECT_EQ(pictures(list, QStringLiteral("buy")),
              QStringList {QStringLiteral("http://ak.buy.com/db_assets/large_images/123/40123456.jpg")});
    // Pictures carry the plain tag "amazon"; the number belongs to the queries.
    EXPECT_EQ(pictures(list, QStringLiteral("amazon")),
              QStringList {QStringLiteral("http://ecx.images-amazon.com/images/I/51PaperMoon._SS500_.jpg")});
    EXPECT_EQ(pictures(list, QStringLiteral("emusic")).size(), 3);
    // The 5 items are 1 + 1 + 3 pictures, so the answered queries have left the list.
    EXPECT_EQ(list.size(), 5u);
}

TEST(CoverSources, AmazonStopsAtAPageWithoutResults)
{
    const auto a = album(QStringLiteral("Nova Lanterns"), QStringLiteral("Paper Moon"));
    TCandidateList list;
    AmazonSource(*a, list, 1);
    // The capitals are deliberate: the phrase must be recognised in any case, and
    // ShopPagesGivePictures has it in lower case.
    answer(list, QStringLiteral("amazon0"), QStringLiteral("Your search DID NOT MATCH any products."));
    // This page gives one picture in ShopPagesGivePictures, so a count of 0 here means it was not
    // read.
    answer(list, QStringLiteral("amazon1"), page("amazon-results.html"));
    EXPECT_EQ(AmazonSource(*a, list, 2), 0);
    // The second query is never read; it stays as it was.
    EXPECT_EQ(tags(list), QStringList {QStringLiteral("amazon1")});
}

// A single picture from the artist query is too few: if there is an album query, its pictures
// replace that one, but only when there are enough. Three are taken; with two the result is 0, and
// the single picture is not kept either. Without an album query the single picture stays, and two
// artist pictures need no fallback.
TEST(CoverSources, GoogleFallsBackToTheAlbumQuery)
{
    const QString one
        = QStringLiteral("<a href=/imgres?imgurl=http://g.example/one.jpg&x=1&h=300&w=300&sz=1>");
    QString three;
    for (int i = 0; i < 3; ++i)
        three
            += QStringLiteral("<a href=/imgres?imgurl=http://g.example/a%1.jpg&x=1&h=300&w=300&sz=1>").arg(i);
    // Cutting at the start of the last link leaves a0 and a1 out of a0, a1 and a2.
    const QString two = three.left(three.lastIndexOf(QStringLiteral("<a ")));
    struct Case {
        const char* name;
        QString title;
        QString artistPage;
        QString albumPage;
        int added;
    };
    const Case cases[] = {
        {"one picture, fallback with three", QStringLiteral("Paper Moon"), one, three, 3},
        {"one picture, fallback with two", QStringLiteral("Paper Moon"), one, two, 0},
        {"one picture, no fallback", QStringLiteral("Blue"), one, QString(), 1},
        {"two pictures", QStringLiteral("Paper Moon"), two, three, 2},
    };
    for (const Case& c : cases) {
        const auto a = album(QStringLiteral("Nova Lanterns"), c.title);
        TCandidateList list;
        GoogleSource(*a, list, 1);
        answer(list, QStringLiteral("googleartist"), c.artistPage);
        // The title "Blue" makes no album query, so answer() would find no such item and report a
        // failure.
        if (!c.albumPage.isEmpty())
            answer(list, QStringLiteral("google"), c.albumPage);
        EXPECT_EQ(GoogleSource(*a, list, 2), c.added) << c.name;
        EXPECT_EQ(pictures(list, QStringLiteral("google")).size(), c.added) << c.name;
        // The list holds pictures and nothing else, so the album query is gone even where its page
        // was not needed.
        EXPECT_EQ(list.size(), size_t(c.added)) << c.name;
    }
}

// Runs both phases of DiscogsSource against the test server and leaves the list in list_ for the
// test to look at.
class DiscogsPages : public OnlineTest {
protected:
    void serve(const char* path, const QString& text) { server_.serve(QByteArray(path), text.toUtf8()); }
    // Serve the release pages before calling this, because phase 2 fetches them. The list is
    // cleared first, so one test can run it twice. Returns the number of pictures from phase 2.
    int run(const QString& artistPage)
    {
        const auto a = album(QStringLiteral("Nova Lanterns"), QStringLiteral("Paper Moon"));
        list_.clear();
        DiscogsSource(*a, list_, 1);
        answer(list_, QStringLiteral("discogs"), artistPage);
        return DiscogsSource(*a, list_, 2);
    }
    TCandidateList list_;
};

// Each matching release on the artist page costs one more fetch and gives one picture, in page
// order.
TEST_F(DiscogsPages, MatchingReleasesGiveTheirPictures)
{
    serve("/viewimages?release=1001", page("discogs-release-1001.html"));
    serve("/viewimages?release=1003", page("discogs-release-1003.html"));
    EXPECT_EQ(run(page("discogs-artist.html")), 2);
    EXPECT_EQ(pictures(list_, QStringLiteral("discogs")),
              (QStringList {QStringLiteral("http://www.discogs.com/image/R-1001.jpg"),
                            QStringLiteral("http://www.discogs.com/image/R-1003.jpg")}));
    QStringList asked;
    for (const auto& request : server_.requests())
        asked.append(QString::fromUtf8(request.path));
    // "Harbour Lights" is not the album: its release page is never fetched.
    EXPECT_EQ(asked,
              (QStringList {QStringLiteral("/viewimages?release=1001"),
                            QStringLiteral("/viewimages?release=1003")}));
}

// Release 1001 comes first and its page is whole, yet nothing remains: a second page of 1023
// characters makes the source give up the picture it already had.
TEST_F(DiscogsPages, AShortReleasePageEndsTheSource)
{
    serve("/viewimages?release=1001", page("discogs-release-1001.html"));
    serve("/viewimages?release=1003", page("discogs-release-1003.html").left(1023));
    EXPECT_EQ(run(page("discogs-artist.html")), 0);
    EXPECT_TRUE(list_.empty());
}

TEST_F(DiscogsPages, AShortArtistPageGivesNothing)
{
    serve("/viewimages?release=1001", page("discogs-release-1001.html"));
    serve("/viewimages?release=1003", page("discogs-release-1003.html"));
    const QString artistPage = page("discogs-artist.html");
    // Dropping everything before the table makes the page short enough to pad to an exact length
    // while keeping its release links.
    const qsizetype links = artistPage.indexOf(QStringLiteral("<table"));
    const QString shortPage = artistPage.mid(links).leftJustified(2047, u' ');
    // leftJustified pads but does not cut, so a test page that has grown past 2047 characters is
    // caught here.
    ASSERT_EQ(shortPage.size(), 2047);
    EXPECT_EQ(run(shortPage), 0);
    // One more space, 2048 characters in all, is the only difference between no pictures and two,
    // so the length alone decides.
    EXPECT_EQ(run(shortPage + QStringLiteral(" ")), 2);
}

}  // namespace
