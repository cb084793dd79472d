// The artist popup (mnArtistInfo): the ticked sites' artist searches, which BuildQueryMenus
// lists at its top, and behind a separator the four artist web pages.

#include "foundation/gui/window_helpers.h"
#include "platform/vcl/menus.h"
#include "theater/window/artist_web_pages.h"
#include "theater/window/frm_images.h"

void TFrmImages::createArtistInfoPopup()
{
    artistInfoPopup_ = std::make_unique<vcl::TPopupMenu>(this);
    artistInfoPopup_->Name = QStringLiteral("mnArtistInfo");
    vcl::TMenuItem* root = artistInfoPopup_->Items();
    AddMenuItem(root, QStringLiteral("-"), 0, nullptr);
    const struct {
        const char* name;
        const char* caption;
        TArtistSite site;
    } pages[] = {{"mnArtistBrowseToAllmusic", "Allmusic", TArtistSite::Allmusic},
                 {"mnArtistBrowseToLastFM", "lastFM", TArtistSite::LastFm},
                 {"mnArtistBrowseToEMusic", "eMusic", TArtistSite::EMusic},
                 {"mnArtistBrowseToAmazon", "Amazon", TArtistSite::Amazon}};
    for (const auto& page : pages)
        AddMenuItem(root, QString::fromLatin1(page.caption), 0,
                    [this, site = page.site](vcl::TComponent*) { mnArtistBrowseToAmazonClick(site); })
            ->Name
            = QLatin1String(page.name);
}
