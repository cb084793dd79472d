// The window's internet switch, the artist popup's web pages and the "External Player" options
// page's players and settings at the first show.

#include "drawing/elems.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "foundation/text/string_list.h"
#include "theater/window/adapters/menus_host.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/menus/artist_web_pages.h"
#include "theater/window/options/ext_player_page.h"

void TFrmImages::mnPauseInternetClick(vcl::TMenuItem* item)
{
    if (item)
        ToggleInternetSuspended(*item);
}

void TFrmImages::mnArtistBrowseToAmazonClick(TArtistSite site)
{
    OpenArtistPage(site, gElemManager ? gElemManager->PopupElem : nullptr, ReadArtistWebPages(*gSettings));
}

void TFrmImages::showExtPlayerPage()
{
    if (!parts_.extPlayerPage_)
        return;
    // The ".m3u" "Open with" programs, and first the one the user browsed to last time.
    std::unique_ptr<TXStringList> openWith;
    QList<TExtPlayer> players;
    ReadOpenWithList(openWith, QStringLiteral(".m3u"));
    for (int i = 0; openWith && i < openWith->Count(); ++i) {
        auto* command = static_cast<char*>(openWith->GetObject(i));
        players.append({openWith->Get(i), command ? QString::fromUtf8(command) : QString()});
        delete[] command;
    }
    gSettings->SetSection(QStringLiteral("ExtPlayer"));
    parts_.extPlayerPage_->FillPlayers(players,
                                       gSettings->ReadStringValue(QStringLiteral("CustomExe"), QString()));
    if (parts_.menuHost_)
        parts_.menuHost_->SetExtPlayers(parts_.extPlayerPage_->Players());
    parts_.extPlayerPage_->ReadSettings();
}
