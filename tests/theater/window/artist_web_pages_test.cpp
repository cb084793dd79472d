/*
 * Builds page addresses with ArtistPageUrl and compares them as whole strings, or checks that they
 * are empty. The first tests use a default TArtistWebPages; the last fills one through
 * ReadArtistWebPages from settings it has just written.
 */
#include "theater/window/artist_web_pages.h"

#include "foundation/system/settings_store.h"

#include <gtest/gtest.h>

// The artist popup's web pages: each service's address for a name with a leading "*", blanks
// and letters beyond ASCII, and the addresses and partner tag taken from the settings.

namespace {

// The name as UTF-8 with each byte beyond ASCII percent-encoded: U+00F6 gives %C3%B6, U+00F0 gives
// %C3%B0, U+00F3 gives %C3%B3, and a blank gives %20.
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
    // The star inside the name stays as it is, while the ampersand becomes %26 and the blanks %20.
    EXPECT_EQ(ArtistPageUrl(TArtistSite::LastFm, QStringLiteral("AC*DC & Co"), pages),
              QStringLiteral("https://www.last.fm/music/AC*DC%20%26%20Co"));
    EXPECT_TRUE(ArtistPageUrl(TArtistSite::LastFm, QString(), pages).isEmpty());
    // Control characters encode to nothing.
    EXPECT_TRUE(ArtistPageUrl(TArtistSite::Amazon, QStringLiteral("\t\n"), pages).isEmpty());
}

TEST(ArtistWebPages, AddressesAndTheTagComeFromTheSettings)
{
    TkxIniFile ini(gRegistryRoot + QStringLiteral("\\ArtistWebPagesTest"));
    // The setting replaces just the front of the address; "/music/" and the encoded name are still
    // added to it.
    ini.WriteSectionString(QStringLiteral("ArtistWebPages"), QStringLiteral("LastFM"),
                           QStringLiteral("http://example.org"));
    ini.WriteSectionString(QStringLiteral("ArtistWebPages"), QStringLiteral("AmazonTag"),
                           QStringLiteral("a b"));
    const TArtistWebPages pages = ReadArtistWebPages(ini);
    EXPECT_EQ(ArtistPageUrl(TArtistSite::LastFm, QStringLiteral("Abba"), pages),
              QStringLiteral("http://example.org/music/Abba"));
    // The tag is encoded like a name, so its blank becomes %20 and cannot break the query.
    EXPECT_TRUE(ArtistPageUrl(TArtistSite::Amazon, QStringLiteral("Abba"), pages)
                    .contains(QStringLiteral("&tag=a%20b&")));
    // Nothing was written for this service, so reading must leave its default in place.
    EXPECT_EQ(pages.Allmusic, TArtistWebPages {}.Allmusic);
}

}  // namespace
