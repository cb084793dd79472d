#pragma once

// The options page "Web Sites" (inside "Internet"): which query sites the site menus list
// (lvInternetSites) and which the picture searches list (lvInternetSitesImages), ticked from and
// into the window's query sites; each tick changed is handed on at once (the window builds its
// site menus again; the ticks are written at its close). "Open each page in new browser
// window" is kept checked and hidden: every query opens a new page. Window thread.

#include <functional>

struct TQuerySites;

namespace vcl {
class TCheckBox;
class TCheckListBox;
class TLabel;
class TWinControl;
}  // namespace vcl

class TWebSitesPage {
public:
    // The controls are made on parent (the page's sheet), which owns them.
    TWebSitesPage(vcl::TWinControl* parent, TQuerySites& sites, std::function<void()> changed);

    // The lists from the sites (their names and ticks).
    void ReadSites();

    vcl::TLabel* lblInternetSites;
    vcl::TCheckListBox* lvInternetSites;
    vcl::TLabel* lblInternetSitesImages;
    vcl::TCheckListBox* lvInternetSitesImages;
    vcl::TCheckBox* cbInternetOpenInNewWindow;

private:
    void ticksChanged();

    TQuerySites& sites_;
    std::function<void()> changed_;
};
