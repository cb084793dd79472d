// The window's internet parts: the "Last.fm support" and "Proxy Settings" pages on the options
// panel's internet sheets, and the web-query sites with the query command the site menus run.

#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "library/model/album.h"
#include "online/http/proxy_info.h"
#include "online/services/web_browser.h"
#include "platform/vcl/page_controls.h"

#include "theater/dialogs/options_host.h"
#include "theater/window/frm_images.h"
#include "theater/window/options_panel.h"
#include "theater/window/proxy_page.h"
#include "theater/window/query_sites.h"
#include "theater/window/scrobble_worker.h"
#include "theater/window/scrobbler_page.h"
#include <QWidget>

// Wires the Last.fm and proxy pages to their sheets and loads the sites that RunSiteQuery later
// picks from by index. Without an options panel or a scrobbler nothing here is made, the sites
// included, and RunSiteQuery then returns false.
void TFrmImages::createInternetPages()
{
    if (!options_ || !scrobbler_)
        return;
    vcl::TTabSheet* lastFm = options_->tabOptInternetLastFM;
    scrobblerPage_ = std::make_unique<TScrobblerPage>(lastFm, *scrobbler_);
    // Asked anew at each call, so a worker made later or already gone is allowed for; without one
    // the count is 0.
    scrobblerPage_->QueuedCount = [this] { return scrobbleWorker_ ? scrobbleWorker_->QueuedCount() : 0; };
    scrobblerPage_->PageVisible = [this, lastFm] {
        return gAppState == 1 && optionsHost_ && optionsHost_->Showing() && lastFm->Widget()
            && lastFm->Widget()->isVisible();
    };
    lastFm->OnShow = [this](vcl::TComponent*) { scrobblerPage_->tabScrobblerShow(); };
    lastFm->OnHide = [this](vcl::TComponent*) { scrobblerPage_->tabScrobblerExit(); };
    if (gProxyInfo)
        proxyPage_ = std::make_unique<TProxyPage>(options_->tabOptInternetProxy, *gProxyInfo);
    querySites_ = std::make_unique<TQuerySites>(LoadQuerySites(gQueriesDir, gMyFolder));
}

bool TFrmImages::RunSiteQuery(int SiteIndex, int QueryType)
{
    // The index counts from 0: with three templates 0 to 2 pass, while -1 and 3 are refused.
    if (!querySites_ || SiteIndex < 0 || SiteIndex >= querySites_->Sites.Templates.size())
        return false;
    TAlbum* album = GetLatestAlbum();
    if (!album)
        return false;
    // Query type 1 adds the album's title or folder to the artist; other types pass an empty text.
    // An empty result from RunWebQuery is reported as false.
    return !RunWebQuery(QueryType, querySites_->Sites.Templates[SiteIndex], album->GetArtistText(), true,
                        QueryType == 1 ? album->GetTitleOrFolder() : QString())
                .isEmpty();
}
