/*
 * Feeds small hand-made pages to FindCoverAddresses and checks the addresses it appends to the
 * caller's list as well as the count it returns. A table runs through the known markers one page
 * at a time, with pages that must yield nothing among them. A second test puts two markers on one
 * page to show which of them wins. The expected addresses are built from a default
 * TCoverSiteHosts, so they follow its host values.
 */
#include "studio/web/cover_scraper.h"

#include <gtest/gtest.h>

// Cover addresses found in small pages of the shops and cover sites the scraper knows.

namespace {

// FindCoverAddresses is given no hosts, so the expected addresses match only while it uses the
// same values as a default-constructed object.
const TCoverSiteHosts kHosts;

TEST(CoverScraper, EachMarkerBuildsItsAddresses)
{
    // Album matters to the site F cases, where a picture counts only near the album's name. The
    // name need not match in full: "The Winter-Field" finds "Winter-Field" without its article,
    // and the picture beside "Another Record" is passed over.
    struct TCase {
        const char* Name;
        QString Html;
        QString Album;
        QStringList Expected;
    };
    // Shop B's medium size code becomes the large one, and a second address with BACK before the
    // code is added; the extension stays, so a .gif remains a .gif. A name must end at its quote:
    // in the unquoted case the text up to the next quote contains markup and is refused.
    const QString b = kHosts.ShopB;
    // Shop A's folder is the last three digits of the number, 678 for 12345678. Site G turns one
    // "-front" picture into eight addresses: the front itself, back, cd and in01 to in05. The
    // popup case needs the raw string delimiter x, because its text contains a bracket followed by
    // a quote, which would end a plain raw string.
    for (const TCase& c : {
             TCase {"shop A",
                    QStringLiteral(R"(<a href="/retail/large_image.asp?sku=12345678&x=1">)"),
                    {},
                    {kHosts.ShopA + QStringLiteral("/db_assets/large_images/678/12345678.jpg")}},
             TCase {"shop B, medium",
                    QStringLiteral(R"(<img src="http://x/images/P/B000031W3F.03.MZZZZZZZ.jpg" alt="">)"),
                    {},
                    {b + QStringLiteral("/images/P/B000031W3F.03.LZZZZZZZ.jpg"),
                     b + QStringLiteral("/images/P/B000031W3F.03.BACK.LZZZZZZZ.jpg")}},
             TCase {"shop B, large",
                    QStringLiteral(R"(<img src="B00005NQ7Z.01.LZZZZZZZ.gif">)"),
                    {},
                    {b + QStringLiteral("/images/P/B00005NQ7Z.01.LZZZZZZZ.gif"),
                     b + QStringLiteral("/images/P/B00005NQ7Z.01.BACK.LZZZZZZZ.gif")}},
             TCase {"shop B, name runs into markup",
                    QStringLiteral(R"(<img src=B000031W3F.03.MZZZZZZZ.jpg> ")"),
                    {},
                    {}},
             TCase {"shop B, too few parts",
                    QStringLiteral(R"(<img src="xxxxxxxxxxxxxxxxxxxxx.MZZZZZZZ.">)"),
                    {},
                    {}},
             TCase {"large variant",
                    QStringLiteral(R"(<img src="http://img.example/I/51abc._SCMZZZZZZZ_.jpg" width="160">)"),
                    {},
                    {QStringLiteral("http://img.example/I/51abc._SCLZZZZZZZ_.jpg")}},
             TCase {"shop B picture address",
                    kHosts.ShopB + QStringLiteral(R"(/images/P/B0000AQS0F.jpg" border=0>)"),
                    {},
                    {kHosts.ShopB + QStringLiteral("/images/P/B0000AQS0F.jpg")}},
             TCase {"site C",
                    QStringLiteral(R"x(<a href="javascript:popupCover('1234567')">)x"),
                    {},
                    {kHosts.SiteC + QStringLiteral("/cover/1234567.html")}},
             TCase {"site D",
                    QStringLiteral(R"(<img src=")") + kHosts.SiteD
                        + QStringLiteral(R"(/00/amg/cov200/drc100/c123/c12345.jpg">)"),
                    {},
                    {kHosts.SiteD + QStringLiteral("/00/amg/cov200/drc100/c123/c12345.jpg")}},
             TCase {"site E drops a leading s",
                    QStringLiteral(R"(<img src="/album_images/s98765.gif">)"),
                    {},
                    {kHosts.SiteE + QStringLiteral("/album_images/98765.jpg")}},
             TCase {"site F near the album",
                    QStringLiteral(R"(<td>Harbour Songs <img src="/covers180/h/harbour1.jpg"></td>)"),
                    QStringLiteral("Harbour Songs"),
                    {kHosts.SiteF + QStringLiteral("/coversbig/h/harbour1.jpg")}},
             TCase {"site F skips an occurrence far from the album",
                    QStringLiteral(R"(<td>Another Record <img src="/covers180/a/another.jpg"></td>)"
                                   R"(<td>Winter-Field <img src="/covers180/w/winter.jpg"></td>)"),
                    QStringLiteral("The Winter-Field"),
                    {kHosts.SiteF + QStringLiteral("/coversbig/w/winter.jpg")}},
             TCase {"site F without the album",
                    QStringLiteral(R"(<img src="/covers180/a/another.jpg">)"),
                    QStringLiteral("Harbour Songs"),
                    {}},
             TCase {"site G",
                    QStringLiteral(R"(<a href="/scans/harbour-front.jpg">)"),
                    {},
                    {kHosts.SiteG + QStringLiteral("/scans/harbour-front.jpg"),
                     kHosts.SiteG + QStringLiteral("/scans/harbour-back.jpg"),
                     kHosts.SiteG + QStringLiteral("/scans/harbour-cd.jpg"),
                     kHosts.SiteG + QStringLiteral("/scans/harbour-in01.jpg"),
                     kHosts.SiteG + QStringLiteral("/scans/harbour-in02.jpg"),
                     kHosts.SiteG + QStringLiteral("/scans/harbour-in03.jpg"),
                     kHosts.SiteG + QStringLiteral("/scans/harbour-in04.jpg"),
                     kHosts.SiteG + QStringLiteral("/scans/harbour-in05.jpg")}},
             TCase {"no marker", QStringLiteral("<html><body><p>Nothing here</p></body></html>"), {}, {}},
             TCase {"empty page", {}, QStringLiteral("Harbour Songs"), {}},
         }) {
        SCOPED_TRACE(c.Name);
        // The entry already in the list must survive in first place: results are appended, and the
        // list is not cleared.
        QStringList addresses {QStringLiteral("kept")};
        // The count covers only the addresses added by this call, so it is 0 for a page without a
        // match although the list still holds "kept".
        EXPECT_EQ(FindCoverAddresses(c.Html, c.Album, addresses), c.Expected.size());
        EXPECT_EQ(addresses, QStringList {QStringLiteral("kept")} + c.Expected);
    }
}

TEST(CoverScraper, MarkersAreTriedInTheirOrder)
{
    // The large-variant address comes before site C's popup, wherever they stand on the page.
    const QString html = QStringLiteral(R"x(<a href="javascript:popupCover('7654321')">x</a>)x"
                                        R"(<img src="http://img.example/I/9._SCMZZZZZZZ_.jpg">)");
    QStringList addresses;
    // The search ends with the first marker that yields an address. The popup stands earlier in
    // the page and would be valid alone, yet it adds nothing, and the count is 1 and not 2.
    EXPECT_EQ(FindCoverAddresses(html, {}, addresses), 1);
    EXPECT_EQ(addresses, QStringList {QStringLiteral("http://img.example/I/9._SCLZZZZZZZ_.jpg")});
}

}  // namespace
