/*
 * Checks the way from an artist's name to an opened web page: ArtistPageUrl encodes the name into
 * a service's address, and OpenArtistPage takes the name from a popup element and hands the
 * address to the browser opener. The base addresses and the tag travel in a TArtistWebPages,
 * either default-made or read from an ini section. The last test covers the switch that pauses the
 * web client. The browser opener and the pause flag outlive a single test, so the tests that
 * change them put them back.
 */
#include "theater/window/menus/artist_web_pages.h"

#include "drawing/elem.h"
#include "foundation/system/settings_store.h"
#include "online/http/http_client.h"
#include "online/http/web_access.h"
#include "online/services/web_browser.h"
#include "platform/vcl/menus.h"

#include <gtest/gtest.h>

// The artist popup's web pages: each service's address for a name with a leading "*", blanks
// and letters beyond ASCII, and the addresses and partner tag taken from the settings.

namespace {

const QString kBjork = QStringLiteral("Bj%C3%B6rk%20Gu%C3%B0mundsd%C3%B3ttir");

TEST(ArtistWebPages, EachServiceGetsTheEncodedNameWithoutItsStar)
{
    const TArtistWebPages pages;
    const QString artist = QStringLiteral("*Bj\u00f6rk Gu\u00f0mundsd\u00f3ttir");
    const struct {
        TArtistSite site;
        QString url;
    } cases[] = {
        {TArtistSite::Allmusic,
         QStringLiteral("https://www.allmusic.com/cg/amg.dll?P=amg&sql=") + kBjork
             + QStringLiteral("&opt1=1&sub=Submit+Query")},
        {TArtistSite::LastFm, QStringLiteral("https://www.last.fm/music/") + kBjork},
        {TArtistSite::EMusic, QStringLiteral("https://www.emusic.com/search.html?mode=a&QT=") + kBjork},
        {TArtistSite::Amazon,
         QStringLiteral("https://www.amazon.com/exec/obidos/search-handle-form?index=music&field-artist=")
             + kBjork + QStringLiteral("&field-title=&field-label=&tag=zorvane-20&mode=blended&ie=UTF8")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArtistPageUrl(c.site, artist, pages), c.url);
}

TEST(ArtistWebPages, OnlyALeadingStarGoesAndAnEmptyNameOpensNothing)
{
    const TArtistWebPages pages;
    // The star inside the name stays as it is, while the ampersand must become %26, as a bare one
    // would separate parameters in a query such as Amazon's.
    EXPECT_EQ(ArtistPageUrl(TArtistSite::LastFm, QStringLiteral("AC*DC & Co"), pages),
              QStringLiteral("https://www.last.fm/music/AC*DC%20%26%20Co"));
    EXPECT_TRUE(ArtistPageUrl(TArtistSite::LastFm, QString(), pages).isEmpty());
    // Control characters encode to nothing.
    EXPECT_TRUE(ArtistPageUrl(TArtistSite::Amazon, QStringLiteral("\t\n"), pages).isEmpty());
}

TEST(ArtistWebPages, AddressesAndTheTagComeFromTheSettings)
{
    TkxIniFile ini(gRegistryRoot + QStringLiteral("\\ArtistWebPagesTest"));
    // The setting replaces only the front of the address; "/music/" and the name are still
    // appended to it.
    ini.WriteSectionString(QStringLiteral("ArtistWebPages"), QStringLiteral("LastFM"),
                           QStringLiteral("http://example.org"));
    ini.WriteSectionString(QStringLiteral("ArtistWebPages"), QStringLiteral("AmazonTag"),
                           QStringLiteral("a b"));
    const TArtistWebPages pages = ReadArtistWebPages(ini);
    EXPECT_EQ(ArtistPageUrl(TArtistSite::LastFm, QStringLiteral("Abba"), pages),
              QStringLiteral("http://example.org/music/Abba"));
    // The tag is encoded like a name, so its blank cannot break the query.
    EXPECT_TRUE(ArtistPageUrl(TArtistSite::Amazon, QStringLiteral("Abba"), pages)
                    .contains(QStringLiteral("&tag=a%20b&")));
    // A key missing from the section leaves the built-in address in place.
    EXPECT_EQ(pages.Allmusic, TArtistWebPages {}.Allmusic);
}

TEST(ArtistWebPages, ThePopupsElementNamesTheArtistWhosePageOpens)
{
    QStringList opened;
    // Stands in for the real browser and records each address; its true is what lets
    // OpenArtistPage report success.
    SetBrowserOpener([&opened](const QString& address) {
        opened << address;
        return true;
    });
    const TArtistWebPages pages;
    // The name can come from a text element's text or from a plain element's Caption; both kinds
    // are tried, and the star goes here too.
    TTextElem link(QStringLiteral("*Abba"));
    TElem caption;
    caption.Caption = QStringLiteral("Air");
    EXPECT_TRUE(OpenArtistPage(TArtistSite::LastFm, &link, pages));
    EXPECT_TRUE(OpenArtistPage(TArtistSite::LastFm, &caption, pages));
    EXPECT_FALSE(OpenArtistPage(TArtistSite::LastFm, nullptr, pages));
    TTextElem empty(QString {});
    EXPECT_FALSE(OpenArtistPage(TArtistSite::LastFm, &empty, pages));
    // The opener holds a reference to the local list, so it must be taken out before the test
    // returns.
    SetBrowserOpener({});
    EXPECT_EQ(opened,
              (QStringList {QStringLiteral("https://www.last.fm/music/Abba"),
                            QStringLiteral("https://www.last.fm/music/Air")}));
}

TEST(InternetSuspension, TheMenuItemSwitchesTheWebClientOffAndOnAgain)
{
    // The toggle works from the current state, so the test first sets a known one; the second
    // toggle leaves the client running for later tests.
    gInternetPaused = false;
    vcl::TMenuItem mnPauseInternet(nullptr);
    ToggleInternetSuspended(mnPauseInternet);
    EXPECT_TRUE(mnPauseInternet.Checked());
    EXPECT_TRUE(gInternetPaused.load());
    EXPECT_TRUE(TkxHTTP::IsOffline());
    ToggleInternetSuspended(mnPauseInternet);
    EXPECT_FALSE(mnPauseInternet.Checked());
    EXPECT_FALSE(gInternetPaused.load());
}

}  // namespace
