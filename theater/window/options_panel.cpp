/*
 * Builds the options panel: an outer page control with twelve sheets, five of which hold an inner
 * page control, and a button row below. The sheets are left without option controls here; other
 * code finds them through the public members, Page or the name lookups. Those lookups walk the
 * ownership tree, so a control must be owned somewhere below pnlSettings to be found. Focus
 * changes reach the outside through OnEnter and OnExit.
 */
#include "theater/window/options_panel.h"

#include "platform/vcl/focus_watch.h"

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

// Unlike the other controls made here, a sheet gets no SetParent or SetBounds; the constructor
// argument is all that ties it to its page control.
vcl::TTabSheet* sheet(vcl::TPageControl* pages, const char* name, const char* caption, bool tabVisible = true)
{
    auto* page = new vcl::TTabSheet(pages);
    page->Name = QString::fromLatin1(name);
    page->SetCaption(QString::fromLatin1(caption));
    page->SetTabVisible(tabVisible);
    return page;
}

// Looks at what a component owns directly before going into each owned component in turn, and
// stops at the first match. For tabEqualizer it goes down through ctrlOptionsPage and tabSoundFX
// to pageSFX, which owns the sheet. A name used twice below the panel would hide one of the two.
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

    // The page control ends at kHeight - 41, and the button row runs from kHeight - 33 to kHeight
    // - 8, which leaves one margin above it and one below.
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

    // Names and captions don't always agree: tabSoundFX shows as Audio and tabImageCache as
    // System. Lookups go by the name, so changing a caption does not affect them.
    tabGUI = sheet(ctrlOptionsPage, "tabGUI", "GUI");
    tabKeys = sheet(ctrlOptionsPage, "tabKeys", "Keys");
    tabAlbumArt = sheet(ctrlOptionsPage, "tabAlbumArt", "Album Art");
    tabLyrics = sheet(ctrlOptionsPage, "tabLyrics", "Lyrics");
    tabOptAlbumBrowser = sheet(ctrlOptionsPage, "tabOptAlbumBrowser", "Album Browser");
    tabOptCharts = sheet(ctrlOptionsPage, "tabOptCharts", "Charts");
    tabSoundFX = sheet(ctrlOptionsPage, "tabSoundFX", "Audio");
    tabOptInternet = sheet(ctrlOptionsPage, "tabOptInternet", "Internet");
    tabImageCache = sheet(ctrlOptionsPage, "tabImageCache", "System");
    tabNamingConventions = sheet(ctrlOptionsPage, "tabNamingConventions", "Names");
    tabColors = sheet(ctrlOptionsPage, "tabColors", "Colors");
    tabOptFilters = sheet(ctrlOptionsPage, "tabOptFilters", "Filters");

    // The inner page controls fill their sheet less the outer tabs' row.
    const int innerWidth = kWidth - 2 * kMargin;
    // Computed once from the panel's constants; the inner page controls are not resized later in
    // this code.
    const int innerHeight = pagesHeight - 40;
    pageKeys = innerPages(tabKeys, "pageKeys", innerWidth, innerHeight);
    tabShortcuts = sheet(pageKeys, "tabShortcuts", "Hotkeys");
    tabHotkeys = sheet(pageKeys, "tabHotkeys", "Global Hotkeys");
    tabMMKeys = sheet(pageKeys, "tabMMKeys", "Multimedia Keyboard + Remote Control");
    tabATIRemote = sheet(pageKeys, "tabATIRemote", "ATI - Remote control");

    ctrlAlbumArtPages = innerPages(tabAlbumArt, "ctrlAlbumArtPages", innerWidth, innerHeight);
    tabAlbumArtSearchOptions = sheet(ctrlAlbumArtPages, "tabAlbumArtSearchOptions", "Search Options");
    // This sheet and the next are made with their tabs hidden, yet they exist and can be found by
    // name like the others.
    tabAlbumArtSaveOptions = sheet(ctrlAlbumArtPages, "tabAlbumArtSaveOptions", "Save Options", false);
    tabAlbumArtFilenames = sheet(ctrlAlbumArtPages, "tabAlbumArtFilenames", "Filenames", false);
    tabAlbumArtSearchNow = sheet(ctrlAlbumArtPages, "tabAlbumArtSearchNow", "Search Now");

    pageSFX = innerPages(tabSoundFX, "pageSFX", innerWidth, innerHeight);
    tabSFXPlayback = sheet(pageSFX, "tabSFXPlayback", "Playback");
    tabEqualizer = sheet(pageSFX, "tabEqualizer", "Equalizer");
    tabSleepTimer = sheet(pageSFX, "tabSleepTimer", "Sleep Timer");
    tabExtPlayer = sheet(pageSFX, "tabExtPlayer", "External Player");

    pageOptInternet = innerPages(tabOptInternet, "pageOptInternet", innerWidth, innerHeight);
    tabOptInternetLastFM = sheet(pageOptInternet, "tabOptInternetLastFM", "Last.fm support");
    tabOptInternetWebSites = sheet(pageOptInternet, "tabOptInternetWebSites", "Web Sites");
    tabOptInternetProxy = sheet(pageOptInternet, "tabOptInternetProxy", "Proxy Settings");

    pageSystem = innerPages(tabImageCache, "pageSystem", innerWidth, innerHeight);
    tabSystemStats = sheet(pageSystem, "tabSystemStats", "Statistics");
    tabOptSystemAutosave = sheet(pageSystem, "tabOptSystemAutosave", "Autosave");
    tabOptSystemImageCache = sheet(pageSystem, "tabOptSystemImageCache", "Image Cache");
    tabOptSystemDiskCache = sheet(pageSystem, "tabOptSystemDiskCache", "Disk Cache");

    // Both callbacks test their handler when the focus moves, not now, so OnEnter and OnExit can
    // be assigned after construction or left empty.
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
    // The watch's callbacks capture this, so it has to go with this object. The panel's controls
    // are not deleted here; they belong to the owner given to the constructor.
    delete focus_.data();
}

vcl::TTabSheet* TOptionsPanel::Page(int index) const
{
    // The index is passed on without a range check.
    return ctrlOptionsPage->Pages(index);
}

vcl::TPageControl* TOptionsPanel::FindPageControl(const QString& name) const
{
    // The cast gives null for a component of another type, just as for an unknown name. The search
    // stops at the first component of that name whatever its type, and does not go on to look for
    // a page control.
    return dynamic_cast<vcl::TPageControl*>(findDeep(pnlSettings, name));
}

vcl::TTabSheet* TOptionsPanel::FindSheet(const QString& name) const
{
    return dynamic_cast<vcl::TTabSheet*>(findDeep(pnlSettings, name));
}
