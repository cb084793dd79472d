/*
 * Builds the address of an artist's page at one of four web services and opens it in the browser.
 * ReadArtistWebPages supplies the service addresses, ArtistPageUrl joins them with the encoded
 * name, and OpenArtistPage takes that name from the clicked element. The switch that suspends
 * internet access is handled here too.
 */
#include "theater/window/menus/artist_web_pages.h"

#include "drawing/elem.h"
#include "foundation/system/settings_store.h"
#include "online/http/url_helpers.h"
#include "online/http/web_access.h"
#include "online/services/web_browser.h"
#include "platform/vcl/menus.h"

TArtistWebPages ReadArtistWebPages(TkxIniFile& ini)
{
    // The struct's initial values double as the defaults, so a missing entry keeps the built-in
    // address.
    TArtistWebPages pages;
    ini.SetSection(QStringLiteral("ArtistWebPages"));
    pages.Allmusic = ini.ReadStringValue(QStringLiteral("Allmusic"), pages.Allmusic);
    pages.LastFm = ini.ReadStringValue(QStringLiteral("LastFM"), pages.LastFm);
    pages.EMusic = ini.ReadStringValue(QStringLiteral("eMusic"), pages.EMusic);
    pages.Amazon = ini.ReadStringValue(QStringLiteral("Amazon"), pages.Amazon);
    pages.AmazonTag = ini.ReadStringValue(QStringLiteral("AmazonTag"), pages.AmazonTag);
    return pages;
}

QString ArtistPageUrl(TArtistSite site, const QString& artist, const TArtistWebPages& pages)
{
    QString name = UrlEncode(artist, QStringLiteral("%20"), true);
    if (name.isEmpty())
        return {};
    // The test runs on the encoded name, so it relies on UrlEncode leaving "*" as it is.
    if (name.startsWith(QLatin1Char('*')))
        name.remove(0, 1);
    switch (site) {
    case TArtistSite::Allmusic:
        return pages.Allmusic + QStringLiteral("/cg/amg.dll?P=amg&sql=") + name
            + QStringLiteral("&opt1=1&sub=Submit+Query");
    case TArtistSite::LastFm:
        return pages.LastFm + QStringLiteral("/music/") + name;
    case TArtistSite::EMusic:
        return pages.EMusic + QStringLiteral("/search.html?mode=a&QT=") + name;
    case TArtistSite::Amazon:
        return pages.Amazon + QStringLiteral("/exec/obidos/search-handle-form?index=music&field-artist=")
            + name + QStringLiteral("&field-title=&field-label=&tag=")
            + UrlEncode(pages.AmazonTag, QStringLiteral("%20"), true)
            + QStringLiteral("&mode=blended&ie=UTF8");
    }
    // Reached only by a value outside the enum; OpenArtistPage takes the empty result as a
    // failure.
    return {};
}

bool OpenArtistPage(TArtistSite site, const TElem* popupElem, const TArtistWebPages& pages)
{
    if (!popupElem)
        return false;
    const auto* text = dynamic_cast<const TTextElem*>(popupElem);
    const QString url = ArtistPageUrl(site, text ? text->Text : popupElem->Caption, pages);
    return !url.isEmpty() && OpenUrlInBrowser(url);
}

void ToggleInternetSuspended(vcl::TMenuItem& item)
{
    // The flag is copied from the item after the turn, so the two agree even if they differed
    // before.
    item.SetChecked(!item.Checked());
    gInternetPaused = item.Checked();
}
