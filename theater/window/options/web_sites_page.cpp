/*
 * Mirrors the two site lists in two check list boxes and writes changed ticks back. The
 * constructor leaves the boxes empty; ReadSites fills them, and must run again when the site lists
 * change, because rows and sites are paired by index alone.
 */
#include "theater/window/options/web_sites_page.h"

#include "platform/vcl/check_list_box.h"
#include "platform/vcl/std_controls.h"
#include "theater/window/menus/query_sites.h"
#include "theater/window/options/page_controls.h"

using vcl::Bounds;

namespace {

void fill(vcl::TCheckListBox& box, const TQuerySiteList& list)
{
    // The rows must exist before they can be ticked. Where Checked is shorter than Names, value(i)
    // gives the default, so the surplus rows stay unticked.
    box.SetItems(list.Names);
    for (int i = 0; i < list.Names.size(); ++i)
        box.SetChecked(i, list.Checked.value(i));
}

void take(const vcl::TCheckListBox& box, TQuerySiteList& list)
{
    // Runs over the stored ticks, so the list keeps its length and its names are not touched.
    for (int i = 0; i < list.Checked.size(); ++i)
        list.Checked[i] = box.Checked(i);
}

}  // namespace

TWebSitesPage::TWebSitesPage(vcl::TWinControl* parent, TQuerySites& sites, std::function<void()> changed)
    : sites_(sites), changed_(std::move(changed))
{
    lblInternetSites = MakeOptionControl<vcl::TLabel>(parent, "lblInternetSites", Bounds(12, 10, 300, 20),
                                                      QStringLiteral("Web sites in the search menus:"));
    lvInternetSites
        = MakeOptionControl<vcl::TCheckListBox>(parent, "lvInternetSites", Bounds(12, 32, 300, 340));
    lblInternetSitesImages
        = MakeOptionControl<vcl::TLabel>(parent, "lblInternetSitesImages", Bounds(330, 10, 300, 20),
                                         QStringLiteral("Web sites in the picture search menu:"));
    lvInternetSitesImages
        = MakeOptionControl<vcl::TCheckListBox>(parent, "lvInternetSitesImages", Bounds(330, 32, 300, 340));
    cbInternetOpenInNewWindow
        = MakeOptionControl<vcl::TCheckBox>(parent, "cbInternetOpenInNewWindow", Bounds(12, 380, 400, 22),
                                            QStringLiteral("Open each page in new browser window"));
    cbInternetOpenInNewWindow->SetChecked(true);
    cbInternetOpenInNewWindow->SetVisible(false);
    // One handler serves both boxes, which is why ticksChanged reads both back whichever was
    // clicked.
    for (vcl::TCheckListBox* box : {lvInternetSites, lvInternetSitesImages})
        box->OnClickCheck = [this](vcl::TComponent*) { ticksChanged(); };
}

void TWebSitesPage::ReadSites()
{
    fill(*lvInternetSites, sites_.Sites);
    fill(*lvInternetSitesImages, sites_.ImageSites);
}

void TWebSitesPage::ticksChanged()
{
    take(*lvInternetSites, sites_.Sites);
    take(*lvInternetSitesImages, sites_.ImageSites);
    // Called after both lists are stored, so the callback already sees the new ticks; it may be
    // empty.
    if (changed_)
        changed_();
}
