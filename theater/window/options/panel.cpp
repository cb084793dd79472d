#include "theater/window/options/panel.h"

#include "platform/vcl/focus_watch.h"
#include "theater/window/options/page_controls.h"

namespace {

constexpr int kButtonHeight = 25;
constexpr int kMargin = 8;

// A page control filling its parent sheet.
vcl::TPageControl* innerPages(vcl::TTabSheet* sheet, const char* name, int width, int height)
{
    auto* pages = new vcl::TPageControl(sheet);
    pages->Name = QString::fromLatin1(name);
    pages->SetParent(sheet);
    pages->SetBounds(0, 0, width, height);
    return pages;
}

vcl::TComponent* findDeep(const vcl::TComponent* in, const QString& name)
{
    if (vcl::TComponent* found = in->FindComponent(name))
        return found;
    for (int i = 0; i < in->ComponentCount(); ++i)
        if (vcl::TComponent* found = findDeep(in->Components(i), name))
            return found;
    return nullptr;
}

}  // namespace

TOptionsPanel::TOptionsPanel(vcl::TComponent* owner)
{
    pnlSettings = new vcl::TPanel(owner);
    pnlSettings->Name = QStringLiteral("pnlSettings");
    pnlSettings->SetVisible(false);
    pnlSettings->SetBounds(0, 0, kWidth, kHeight);

    const int pagesHeight = kHeight - kButtonHeight - 2 * kMargin;
    ctrlOptionsPage = new vcl::TPageControl(pnlSettings);
    ctrlOptionsPage->Name = QStringLiteral("ctrlOptionsPage");
    ctrlOptionsPage->SetParent(pnlSettings);
    ctrlOptionsPage->SetBounds(0, 0, kWidth, pagesHeight);

    btnOptionsDone = new vcl::TButton(pnlSettings);
    btnOptionsDone->Name = QStringLiteral("btnOptionsDone");
    btnOptionsDone->SetCaption(QStringLiteral("Close"));
    btnOptionsDone->SetParent(pnlSettings);
    btnOptionsDone->SetBounds(kWidth - 90 - kMargin, kHeight - kButtonHeight - kMargin, 90, kButtonHeight);

    cbOptionsAdvanced = new vcl::TCheckBox(pnlSettings);
    cbOptionsAdvanced->Name = QStringLiteral("cbOptionsAdvanced");
    cbOptionsAdvanced->SetCaption(QStringLiteral("Advanced Options"));
    cbOptionsAdvanced->SetParent(pnlSettings);
    cbOptionsAdvanced->SetBounds(kMargin, kHeight - kButtonHeight - kMargin, 200, kButtonHeight);
    cbOptionsAdvanced->SetVisible(false);

    tabGUI = MakeOptionSheet(ctrlOptionsPage, "tabGUI", "GUI");
    tabKeys = MakeOptionSheet(ctrlOptionsPage, "tabKeys", "Keys");
    tabAlbumArt = MakeOptionSheet(ctrlOptionsPage, "tabAlbumArt", "Album Art");
    tabLyrics = MakeOptionSheet(ctrlOptionsPage, "tabLyrics", "Lyrics");
    tabOptAlbumBrowser = MakeOptionSheet(ctrlOptionsPage, "tabOptAlbumBrowser", "Album Browser");
    tabOptCharts = MakeOptionSheet(ctrlOptionsPage, "tabOptCharts", "Charts");
    tabSoundFX = MakeOptionSheet(ctrlOptionsPage, "tabSoundFX", "Audio");
    tabOptInternet = MakeOptionSheet(ctrlOptionsPage, "tabOptInternet", "Internet");
    tabImageCache = MakeOptionSheet(ctrlOptionsPage, "tabImageCache", "System");
    // The naming page keeps its place among the pages (their indexes are the Options menu's
    // tags) but holds no option of its own: its tab stays hidden rather than open on nothing.
    tabNamingConventions = MakeOptionSheet(ctrlOptionsPage, "tabNamingConventions", "Names", false);
    tabColors = MakeOptionSheet(ctrlOptionsPage, "tabColors", "Colors");
    tabOptFilters = MakeOptionSheet(ctrlOptionsPage, "tabOptFilters", "Filters");

    // The inner page controls fill their sheet less the outer tabs' row.
    const int innerWidth = kWidth - 2 * kMargin;
    const int innerHeight = pagesHeight - 40;
    pageKeys = innerPages(tabKeys, "pageKeys", innerWidth, innerHeight);
    tabShortcuts = MakeOptionSheet(pageKeys, "tabShortcuts", "Hotkeys");
    tabHotkeys = MakeOptionSheet(pageKeys, "tabHotkeys", "Global Hotkeys");
    tabMMKeys = MakeOptionSheet(pageKeys, "tabMMKeys", "Multimedia Keyboard + Remote Control");
    tabATIRemote = MakeOptionSheet(pageKeys, "tabATIRemote", "ATI - Remote control");

    ctrlAlbumArtPages = innerPages(tabAlbumArt, "ctrlAlbumArtPages", innerWidth, innerHeight);
    tabAlbumArtSearchOptions
        = MakeOptionSheet(ctrlAlbumArtPages, "tabAlbumArtSearchOptions", "Search Options");
    tabAlbumArtSaveOptions
        = MakeOptionSheet(ctrlAlbumArtPages, "tabAlbumArtSaveOptions", "Save Options", false);
    tabAlbumArtFilenames = MakeOptionSheet(ctrlAlbumArtPages, "tabAlbumArtFilenames", "Filenames", false);
    tabAlbumArtSearchNow = MakeOptionSheet(ctrlAlbumArtPages, "tabAlbumArtSearchNow", "Search Now");

    pageSFX = innerPages(tabSoundFX, "pageSFX", innerWidth, innerHeight);
    tabSFXPlayback = MakeOptionSheet(pageSFX, "tabSFXPlayback", "Playback");
    tabEqualizer = MakeOptionSheet(pageSFX, "tabEqualizer", "Equalizer");
    tabSleepTimer = MakeOptionSheet(pageSFX, "tabSleepTimer", "Sleep Timer");
    tabExtPlayer = MakeOptionSheet(pageSFX, "tabExtPlayer", "External Player");

    pageOptInternet = innerPages(tabOptInternet, "pageOptInternet", innerWidth, innerHeight);
    tabOptInternetLastFM = MakeOptionSheet(pageOptInternet, "tabOptInternetLastFM", "Last.fm support");
    tabOptInternetWebSites = MakeOptionSheet(pageOptInternet, "tabOptInternetWebSites", "Web Sites");
    tabOptInternetProxy = MakeOptionSheet(pageOptInternet, "tabOptInternetProxy", "Proxy Settings");

    pageSystem = innerPages(tabImageCache, "pageSystem", innerWidth, innerHeight);
    tabSystemStats = MakeOptionSheet(pageSystem, "tabSystemStats", "Statistics");
    tabOptSystemAutosave = MakeOptionSheet(pageSystem, "tabOptSystemAutosave", "Autosave");
    tabOptSystemImageCache = MakeOptionSheet(pageSystem, "tabOptSystemImageCache", "Image Cache");
    tabOptSystemDiskCache = MakeOptionSheet(pageSystem, "tabOptSystemDiskCache", "Disk Cache");

    focus_ = new vcl::TFocusWatch(
        pnlSettings->Widget(), vcl::TFocusScope::AnyWindow,
        [this] {
            if (OnEnter)
                OnEnter(pnlSettings);
        },
        [this] {
            if (OnExit)
                OnExit(pnlSettings);
        });
}

TOptionsPanel::~TOptionsPanel()
{
    delete focus_.data();
}

vcl::TTabSheet* TOptionsPanel::Page(int index) const
{
    return ctrlOptionsPage->Pages(index);
}

vcl::TPageControl* TOptionsPanel::FindPageControl(const QString& name) const
{
    return dynamic_cast<vcl::TPageControl*>(findDeep(pnlSettings, name));
}

vcl::TTabSheet* TOptionsPanel::FindSheet(const QString& name) const
{
    return dynamic_cast<vcl::TTabSheet*>(findDeep(pnlSettings, name));
}

vcl::TCheckBox* TOptionsPanel::FindCheckBox(const QString& name) const
{
    return dynamic_cast<vcl::TCheckBox*>(findDeep(pnlSettings, name));
}
