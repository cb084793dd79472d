/*
 * Fills the web-search menus from the ticked query sites and can run again whenever the ticks
 * change. Each builder finds its submenu by name or makes it once, drops the site items of the
 * previous run and adds the sites ticked now. A click hands back the site's index in its own list,
 * so the menus must be rebuilt when a list changes, or old items would name other sites.
 */
#include "theater/window/menus/site_menus.h"

#include "foundation/gui/window_helpers.h"
#include "platform/vcl/menus.h"
#include "theater/window/menus/query_sites.h"

namespace {

// Looks the child up by Name before making it, so repeated builds share one submenu; the caption
// counts only when the item is made.
vcl::TMenuItem* subMenu(vcl::TMenuItem* parent, const char* name, const QString& caption)
{
    if (vcl::TMenuItem* item = parent->FindByName(QLatin1String(name)))
        return item;
    vcl::TMenuItem* item = AddMenuItem(parent, caption, 0, nullptr);
    item->Name = QLatin1String(name);
    return item;
}

void addSite(vcl::TMenuItem* menu, const QString& name, int tag, vcl::TNotifyEvent onClick)
{
    AddMenuItem(menu, name + QStringLiteral("..."), tag, std::move(onClick));
}

// The ticked sites added to `menu` from `index` on for an artist or album query.
void addSites(vcl::TMenuItem* menu, int index, const TQuerySiteList& list, int queryType,
              const TSiteQuery& onQuery)
{
    // Tags count all sites, places only the ticked ones: with sites 0 and 2 of three ticked and
    // `index` 0, they land at places 0 and 1 with tags 0 and 2. A Checked list that is too short
    // reads as unticked.
    for (int i = 0; i < list.Templates.size(); ++i)
        if (list.Checked.value(i))
            AddMenuItem(
                menu, list.Names[i] + QStringLiteral("..."), i,
                [onQuery, i, queryType](vcl::TComponent*) { onQuery(i, queryType); },
                index < 0 ? -1 : index++);
}

}  // namespace

void BuildQueryMenus(vcl::TMenuItem* root, const TQuerySites& sites, const TSiteQuery& onQuery)
{
    const struct {
        const char* name;
        const char* caption;
        int queryType;
    } menus[] = {{"mnInternetQueryArtist", "Search Artist", 0}, {"mnInternetQueryAlbum", "Search Album", 1}};
    for (const auto& m : menus) {
        vcl::TMenuItem* menu = subMenu(root, m.name, QString::fromLatin1(m.caption));
        menu->Clear();
        addSites(menu, -1, sites.Sites, m.queryType, onQuery);
        menu->SetEnabled(menu->Count() > 0);
    }
    TidyMenuSeparators(root, false);
}

void BuildArtistQueryMenus(vcl::TMenuItem* root, vcl::TMenuItem* artistPopup, const TQuerySites& sites,
                           const TSiteQuery& onQuery)
{
    if (root) {
        vcl::TMenuItem* search = subMenu(subMenu(root, "mnInfo", QStringLiteral("Info")), "mnInfoSearch",
                                         QStringLiteral("Search"));
        search->Clear();
        addSites(search, -1, sites.Sites, 0, onQuery);
        search->SetEnabled(search->Count() > 0);
    }
    if (!artistPopup)
        return;
    // Each delete shortens the popup, so this ends once the first separator has moved up to place
    // 0.
    while (artistPopup->Count() > 0 && !artistPopup->Items(0)->IsLine())
        delete artistPopup->Items(0);
    addSites(artistPopup, 0, sites.Sites, 0, onQuery);
    TidyMenuSeparators(artistPopup, false);
}

void BuildImageSearchMenu(vcl::TMenuItem* image, const TQuerySites& sites, const TImageSiteQuery& onQuery,
                          const std::function<void()>& onGoogle)
{
    if (!image)
        return;
    vcl::TMenuItem* search = image->FindByName(QStringLiteral("mnImageSearch"));
    if (!search) {
        search = subMenu(image, "mnImageSearch", QStringLiteral("Search"));
        vcl::TMenuItem* google = AddMenuItem(search, QStringLiteral("Google..."), 0,
                                             [onGoogle](vcl::TComponent*) { onGoogle(); });
        google->Name = QStringLiteral("mnImageGoogleSearch");
        AddMenuItem(search, QStringLiteral("-"), 0, nullptr);
    }
    // The menu's own items stay: everything behind its first separator is the sites'.
    int line = 0;
    while (line < search->Count() && !search->Items(line)->IsLine())
        ++line;
    while (search->Count() > line + 1)
        delete search->Items(search->Count() - 1);
    const TQuerySiteList& list = sites.ImageSites;
    // The order holds site indexes, not places: with 1, 3 and 4 ticked and 4 the Google one, it
    // becomes 4, 1, 3 and each item still reports its own index.
    QList<int> order;
    for (int i = 0; i < list.Templates.size(); ++i)
        if (list.Checked.value(i))
            order << i;
    for (int k = 0; k < order.size(); ++k)
        if (list.Names[order[k]].toLower().contains(QStringLiteral("google"))) {
            order.move(k, 0);
            break;
        }
    for (int i : order)
        addSite(search, list.Names[i], i, [onQuery, i](vcl::TComponent*) { onQuery(i); });
}
