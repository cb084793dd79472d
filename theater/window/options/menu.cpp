/*
 * Makes the items of the Options menu and turns a click into a request to the host to show a page.
 * Items are created in the constructor's initializer list and connected in its body. Most go to a
 * handler that passes the item's tag on as the page index; the three Internet sub-items go to one
 * that recognises the item by its pointer and names a sub-page.
 */
#include "theater/window/options/menu.h"

#include "platform/vcl/menus.h"

#include <QKeySequence>

namespace {

// Each item is appended to its parent, so the order of these calls is the order of the rows in the
// menu.
vcl::TMenuItem* item(vcl::TComponent* owner, vcl::TMenuItem* parent, const char* name, const char* caption,
                     int tag, bool visible = true)
{
    auto* made = new vcl::TMenuItem(owner);
    made->Name = QString::fromLatin1(name);
    made->SetCaption(QString::fromUtf8(caption));
    made->Tag = tag;
    made->SetVisible(visible);
    parent->Add(made);
    return made;
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here.
// mnOptionsInternetPages must therefore stay declared before the three items that use it as their
// parent.
TOptionsMenu::TOptionsMenu(vcl::TComponent* owner, vcl::TMenuItem* parent, TOptionsMenuHost& host)
    : mnOptionsSettings(item(owner, parent, "mnOptionsSettings", "Settings", -1)),
      mnOptionsGUI(item(owner, parent, "mnOptionsGUI", "GUI", 0)),
      mnOptionsHotkeys(item(owner, parent, "mnOptionsHotkeys", "Hotkeys", 1)),
      mnOptionsAlbumArt(item(owner, parent, "mnOptionsAlbumArt", "Album Art", 2)),
      mnOptionsLyrics(item(owner, parent, "mnOptionsLyrics", "Lyrics", 3)),
      mnOptionsFilters(item(owner, parent, "mnOptionsFilters", "Filters", 4)),
      mnOptionsCharts(item(owner, parent, "mnOptionsCharts", "Charts", 5)),
      mnOptionsSoundFX(item(owner, parent, "mnOptionsSoundFX", "Audio", 6)),
      mnOptionsInternet(item(owner, parent, "mnOptionsInternet", "Internet", kOptionsPageInternet)),
      mnOptionsImageCache(item(owner, parent, "mnOptionsImageCache", "System", 8)),
      mnOptionsColors(item(owner, parent, "mnOptionsColors", "Colors", 0, false)),
      mnOptionsSkin(item(owner, parent, "mnOptionsSkin", "Skin", 0, false)),
      mnOptionsCache(item(owner, parent, "mnOptionsCache", "System", 0, false)),
      mnOptionsVis(item(owner, parent, "mnOptionsVis", "Visualization", 0, false)),
      mnOptionsDebug(item(owner, parent, "mnOptionsDebug", "Debug", 0, false)),
      mnOptionsInternetPages(item(owner, parent, "mnOptionsInternetPages", "Internet", 0, false)),
      mnOptionsWebSites(item(owner, mnOptionsInternetPages, "mnOptionsWebSites", "Web Sites", 8)),
      mnOptionsLastFM(item(owner, mnOptionsInternetPages, "mnOptionsLastFM", "Last.fm", 9)),
      mnOptionsProxy(item(owner, mnOptionsInternetPages, "mnOptionsProxy", "Proxy", 10)), host_(host)
{
    mnOptionsSettings->SetShortCut(QKeySequence(Qt::Key_F10));
    // mnOptionsInternetPages is left out, as it only holds the submenu. Each lambda captures its
    // own item, so the handler does not depend on the component passed by the event.
    for (vcl::TMenuItem* each :
         {mnOptionsSettings, mnOptionsGUI, mnOptionsHotkeys, mnOptionsAlbumArt, mnOptionsLyrics,
          mnOptionsFilters, mnOptionsCharts, mnOptionsSoundFX, mnOptionsInternet, mnOptionsImageCache,
          mnOptionsColors, mnOptionsSkin, mnOptionsCache, mnOptionsVis, mnOptionsDebug})
        each->OnClick = [this, each](vcl::TComponent*) { mnOptionsDebugClick(each); };
    // The tags 8 to 10 of these items are not page indexes, so they must not go through
    // mnOptionsDebugClick, where 8 would open "System".
    for (vcl::TMenuItem* each : {mnOptionsWebSites, mnOptionsLastFM, mnOptionsProxy})
        each->OnClick = [this, each](vcl::TComponent*) { mnOptionsProxyClick(each); };
}

void TOptionsMenu::mnOptionsDebugClick(vcl::TMenuItem* sender)
{
    // Every negative tag is passed as -1, which asks for the page shown last.
    host_.ShowOptions(sender->Tag < 0 ? -1 : sender->Tag, {});
}

void TOptionsMenu::mnOptionsProxyClick(vcl::TMenuItem* sender)
{
    QString subPage;
    // The names must match those given to the sheets in the options panel.
    if (sender == mnOptionsWebSites)
        subPage = QStringLiteral("tabOptInternetWebSites");
    else if (sender == mnOptionsLastFM)
        subPage = QStringLiteral("tabOptInternetLastFM");
    else if (sender == mnOptionsProxy)
        subPage = QStringLiteral("tabOptInternetProxy");
    else
        return;
    host_.ShowOptions(kOptionsPageInternet, subPage);
}
