// The window's internet parts: the "Last.fm support", "Web Sites" and "Proxy Settings" pages on
// the options panel's internet sheets, and the web-query sites with their menus and the query
// commands those run.

#include "drawing/elem.h"
#include "drawing/elems.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "library/model/album.h"
#include "online/http/proxy_info.h"
#include "online/services/web_browser.h"
#include "platform/vcl/page_controls.h"

#include "library/model/song.h"
#include "platform/vcl/menus.h"
#include "tags/facade/mp3_tag.h"
#include "theater/dialogs/options_host.h"
#include "theater/window/exports/scrobble_worker.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/input/album_popup.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/menus/query_sites.h"
#include "theater/window/menus/site_menus.h"
#include "theater/window/options/panel.h"
#include "theater/window/options/proxy_page.h"
#include "theater/window/options/scrobbler_page.h"
#include "theater/window/options/web_sites_page.h"
#include "theater/window/picture/painter.h"
#include <QWidget>

// The order matters: the sites are loaded before the page and menus that use them, and the
// artist-information menu is made before BuildQueryMenus fills it. On the early return no sites
// are loaded here, and the query commands below return false as long as there are none.
void TFrmImages::createInternetPages()
{
    if (!parts_.options_ || !scrobbler_)
        return;
    vcl::TTabSheet* lastFm = parts_.options_->tabOptInternetLastFM;
    parts_.scrobblerPage_ = std::make_unique<TScrobblerPage>(lastFm, *scrobbler_);
    // The worker is looked up at each call, so it may be absent when the page is made; the count
    // is 0 until it exists.
    parts_.scrobblerPage_->QueuedCount
        = [this] { return parts_.scrobbleWorker_ ? parts_.scrobbleWorker_->QueuedCount() : 0; };
    parts_.scrobblerPage_->PageVisible = [this, lastFm] {
        return gAppState == 1 && parts_.optionsHost_ && parts_.optionsHost_->Showing() && lastFm->Widget()
            && lastFm->Widget()->isVisible();
    };
    lastFm->OnShow = [this](vcl::TComponent*) { parts_.scrobblerPage_->tabScrobblerShow(); };
    // A sheet left showing hides once more when the window frees its controls, after the page.
    lastFm->OnHide = [this](vcl::TComponent*) {
        if (parts_.scrobblerPage_)
            parts_.scrobblerPage_->tabScrobblerExit();
    };
    if (gProxyInfo)
        parts_.proxyPage_ = std::make_unique<TProxyPage>(parts_.options_->tabOptInternetProxy, *gProxyInfo);
    parts_.querySites_ = std::make_unique<TQuerySites>(LoadQuerySites(gQueriesDir, gMyFolder));
    // The page works on the same site object as the menus, and its callback rebuilds them through
    // BuildQueryMenus.
    parts_.webSitesPage_ = std::make_unique<TWebSitesPage>(
        parts_.options_->tabOptInternetWebSites, *parts_.querySites_, [this] { BuildQueryMenus(); });
    parts_.webSitesPage_->ReadSites();
    createArtistInfoPopup();
    BuildQueryMenus();
}

// Runs at creation and again from the web sites page's callback. It does nothing until both the
// sites and the album menu exist.
void TFrmImages::BuildQueryMenus()
{
    if (!parts_.querySites_ || !albumPopup_)
        return;
    vcl::TMenuItem* root = albumPopup_->Items();
    // The menu items hand over only a site index and a query type. The template and the search
    // words are looked up when the command runs, so they follow the sites and the popup subject of
    // that moment.
    const TSiteQuery query = [this](int site, int type) { RunSiteQuery(site, type); };
    ::BuildQueryMenus(root, *parts_.querySites_, query);
    BuildArtistQueryMenus(root, parts_.artistInfoPopup_ ? parts_.artistInfoPopup_->Items() : nullptr,
                          *parts_.querySites_, query);
    BuildImageSearchMenu(
        root->FindByName(QStringLiteral("mnImage")), *parts_.querySites_,
        [this](int site) { RunImageSiteQuery(site); }, [this] { mnImageGoogleSearchClick(); });
}

// Finds the artist and album to search for, trying in turn the clicked artist link, the popup's
// song, its album and the latest album. Found stays false when none of them gives a subject, and
// the callers then start no query.
TFrmImages::TSiteQueryWords TFrmImages::siteQueryWords()
{
    const TPopupContext context = parts_.mouse_ ? parts_.mouse_->Popup : TPopupContext();
    TSiteQueryWords words;
    // A link decides alone: with no text Found is false, and neither song nor album is tried. The
    // album stays empty.
    if (context.PopupKind & popup_kind::kArtistLink) {
        const auto* link = dynamic_cast<const TTextElem*>(gElemManager ? gElemManager->PopupElem : nullptr);
        words.Artist = link ? link->Text : QString();
        words.Found = !words.Artist.isEmpty();
        return words;
    }
    // A song without a tag falls through to the album below.
    if (TSong* song = context.PopupSong; song && song->Tag) {
        words.Artist = song->Tag->Artist();
        words.Album = song->Tag->Album();
        words.Found = true;
        return words;
    }
    TAlbum* album = context.PopupAlbum ? context.PopupAlbum : GetLatestAlbum();
    if (!album)
        return words;
    words.Artist = album->GetArtistText();
    words.Album = album->GetTitleOrFolder();
    words.Found = true;
    return words;
}

// Writes to the folder that LoadQuerySites was also given; without loaded sites nothing is
// written.
void TFrmImages::SaveQuerySitesAtClose()
{
    if (parts_.querySites_)
        SaveQuerySites(*parts_.querySites_, gMyFolder);
}

// Query type 1 searches with artist and album, other types pass an empty album. The result is true
// only when RunWebQuery returned a non-empty string.
bool TFrmImages::RunSiteQuery(int SiteIndex, int QueryType)
{
    if (!parts_.querySites_ || SiteIndex < 0 || SiteIndex >= parts_.querySites_->Sites.Templates.size())
        return false;
    const TSiteQueryWords words = siteQueryWords();
    if (!words.Found)
        return false;
    return !RunWebQuery(QueryType, parts_.querySites_->Sites.Templates[SiteIndex], words.Artist, true,
                        QueryType == 1 ? words.Album : QString())
                .isEmpty();
}

bool TFrmImages::RunImageSiteQuery(int ImageSiteIndex)
{
    if (!parts_.querySites_ || ImageSiteIndex < 0
        || ImageSiteIndex >= parts_.querySites_->ImageSites.Templates.size())
        return false;
    // An album picture searches the album, an artist picture the artist; nothing elsewhere.
    const int kind = parts_.mouse_ ? parts_.mouse_->Popup.PopupKind : 0;
    // The album bit wins when both are set. A menu opened on an artist link with kArtistLink and
    // kArtistInfo gives type 0, so only the artist is searched; with neither album nor
    // artist-information bit the type is -1 and the query is dropped.
    const int type = kind & popup_kind::kAlbum ? 1 : kind & popup_kind::kArtistInfo ? 0 : -1;
    const TSiteQueryWords words = siteQueryWords();
    if (type < 0 || !words.Found)
        return false;
    return !RunWebQuery(type, parts_.querySites_->ImageSites.Templates[ImageSiteIndex], words.Artist, true,
                        type == 1 ? words.Album : QString())
                .isEmpty();
}

bool TFrmImages::mnImageGoogleSearchClick()
{
    if (!parts_.querySites_ || parts_.querySites_->ImageSiteIndex < 0)
        return false;
    // The words come from the popup subject, while the choice between album and artist search
    // below comes from the painter's mode.
    const TSiteQueryWords words = siteQueryWords();
    if (!words.Found)
        return false;
    // Without a painter the search is for the album; only mode 2 searches the artist alone.
    const bool albumMode = !parts_.mainPainter_ || parts_.mainPainter_->Mode() != 2;
    return !RunWebQuery(albumMode ? 1 : 0,
                        parts_.querySites_->Sites.Templates[parts_.querySites_->ImageSiteIndex], words.Artist,
                        true, albumMode ? words.Album : QString())
                .isEmpty();
}
