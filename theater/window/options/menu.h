#pragma once

// The Options menu: each item opens the options on its page (the item's tag is the page index;
// "Settings", tag -1, on the page shown last), and the three items of the hidden Internet
// submenu open the "Internet" page on their sub-page. Window thread only.

#include <QString>

namespace vcl {
class TComponent;
class TMenuItem;
}  // namespace vcl

class TOptionsMenuHost {
public:
    virtual ~TOptionsMenuHost() = default;
    // The options host on `page` (-1: the page it shows); `subPage` names a sheet of the page's
    // inner page control (empty: none).
    virtual void ShowOptions(int page, const QString& subPage) = 0;
};

inline constexpr int kOptionsPageInternet = 7;

class TOptionsMenu {
public:
    // The items are made owned by `owner`, under `parent` (mnMainOptions).
    TOptionsMenu(vcl::TComponent* owner, vcl::TMenuItem* parent, TOptionsMenuHost& host);

    vcl::TMenuItem* mnOptionsSettings;  // F10
    vcl::TMenuItem* mnOptionsGUI;
    vcl::TMenuItem* mnOptionsHotkeys;
    vcl::TMenuItem* mnOptionsAlbumArt;
    vcl::TMenuItem* mnOptionsLyrics;
    vcl::TMenuItem* mnOptionsFilters;
    vcl::TMenuItem* mnOptionsCharts;
    vcl::TMenuItem* mnOptionsSoundFX;
    vcl::TMenuItem* mnOptionsInternet;
    vcl::TMenuItem* mnOptionsImageCache;
    // Hidden, all on page 0.
    vcl::TMenuItem* mnOptionsColors;
    vcl::TMenuItem* mnOptionsSkin;
    vcl::TMenuItem* mnOptionsCache;
    vcl::TMenuItem* mnOptionsVis;
    vcl::TMenuItem* mnOptionsDebug;
    // The hidden Internet submenu.
    vcl::TMenuItem* mnOptionsInternetPages;
    vcl::TMenuItem* mnOptionsWebSites;
    vcl::TMenuItem* mnOptionsLastFM;
    vcl::TMenuItem* mnOptionsProxy;

    // Every item with a page tag.
    void mnOptionsDebugClick(vcl::TMenuItem* sender);
    // The three Internet sub-page items; any other sender does nothing.
    void mnOptionsProxyClick(vcl::TMenuItem* sender);

private:
    TOptionsMenuHost& host_;
};
