#pragma once

// The album menu's web-search menus filled from the ticked query sites: "Search Artist"
// (mnInternetQueryArtist, query type 0) and "Search Album" (mnInternetQueryAlbum, type 1) list
// each ticked site as its name and "...", tagged with the site's index; a menu without sites is
// disabled. The picture menu's "Search" (mnImageSearch) keeps its own items up to its separator
// ("Google...", mnImageGoogleSearch: the "Google Images" site) and lists after it the first ticked picture site whose name holds "google", then the other
// ticked picture sites, tagged with their index among the picture sites. The menus are made in
// the album menu the first time. The artist searches list the ticked sites for query type 0:
// the album menu's "Search" of its "Info" submenu (mnInfo, mnInfoSearch) and the artist popup
// (mnArtistInfo), where the sites come first and the popup's own items stay behind the first
// separator. Window thread only.

#include <functional>

namespace vcl {
class TMenuItem;
}

struct TQuerySites;

// A site's query: its index and the query type of the menu.
using TSiteQuery = std::function<void(int site, int queryType)>;
// A picture site's query by its index among the picture sites.
using TImageSiteQuery = std::function<void(int imageSite)>;

// `root` is the album menu's items; `image` its picture submenu (mnImage), or null.
void BuildQueryMenus(vcl::TMenuItem* root, const TQuerySites& sites, const TSiteQuery& onQuery);
// `root` is the album menu's items, `artistPopup` the artist popup's (either may be null).
void BuildArtistQueryMenus(vcl::TMenuItem* root, vcl::TMenuItem* artistPopup, const TQuerySites& sites,
                           const TSiteQuery& onQuery);
void BuildImageSearchMenu(vcl::TMenuItem* image, const TQuerySites& sites, const TImageSiteQuery& onQuery,
                          const std::function<void()>& onGoogle);
