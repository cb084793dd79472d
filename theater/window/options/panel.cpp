/*
 * Builds the options panel as a tree of owned components: an outer page control with the main
 * sheets, five inner page controls with their sub-sheets, and a bottom row with the close button.
 * SetSize lays the whole tree out and is run once at the end of construction. The Find methods
 * search the tree by name, which is how a page or sub-page can be reached without its member. A
 * focus watch reports focus entering and leaving the panel through OnEnter and OnExit.
 */
#include "theater/window/options/panel.h"

#include "platform/vcl/focus_watch.h"
#include "theater/window/options/page_controls.h"

#include <algorithm>

namespace {

constexpr int kButtonHeight = 25;
constexpr int kMargin = 8;

// The inner page controls fill their sheet less the outer tabs' row.
constexpr int kTabsRow = 40;

// A page control filling its parent sheet (the panel's size places it).
vcl::TPageControl* innerPages(vcl::TTabSheet* sheet, const char* name)
{
    // The sheet is owner as well as parent. Ownership is what findDeep follows, so the inner pages
    // can be found by name.
    auto* pages = new vcl::TPageControl(sheet);
    pages->Name = QString::fromLatin1(name);
    pages->SetParent(sheet);
    return pages;
}

// Looks at the components owned directly by `in` first and only then goes down into each of them
// in order. With a name used twice, the first match on that path wins; null means that no level
// has it.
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
    // Starts hidden; nothing in this class shows it.
    pnlSettings->SetVisible(false);

    ctrlOptionsPage = new vcl::TPageControl(pnlSettings);
    ctrlOptionsPage->Name = QStringLiteral("ctrlOptionsPage");
    ctrlOptionsPage->SetParent(pnlSettings);

    btnOptionsDone = new vcl::TButton(pnlSettings);
    btnOptionsDone->Name = QStringLiteral("btnOptionsDone");
    btnOptionsDone->SetCaption(QStringLiteral("Close"));
    btnOptionsDone->SetParent(pnlSettings);

    cbOptionsAdvanced = new vcl::TCheckBox(pnlSettings);
    cbOptionsAdvanced->Name = QStringLiteral("cbOptionsAdvanced");
    cbOptionsAdvanced->SetCaption(QStringLiteral("Advanced Options"));
    cbOptionsAdvanced->SetParent(pnlSettings);
    cbOptionsAdvanced->SetVisible(false);

    // The order of these calls fixes the page indexes that Page() and the Options menu's tags use:
    // tabGUI is 0, tabKeys 1 and tabOptInternet 7, equal to kOptionsPageInternet. A sheet inserted
    // in between would shift all those after it.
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

    pageKeys = innerPages(tabKeys, "pageKeys");
    tabShortcuts = MakeOptionSheet(pageKeys, "tabShortcuts", "Hotkeys");
    tabHotkeys = MakeOptionSheet(pageKeys, "tabHotkeys", "Global Hotkeys");
    tabMMKeys = MakeOptionSheet(pageKeys, "tabMMKeys", "Multimedia Keyboard + Remote Control");
    tabATIRemote = MakeOptionSheet(pageKeys, "tabATIRemote", "ATI - Remote control");

    ctrlAlbumArtPages = innerPages(tabAlbumArt, "ctrlAlbumArtPages");
    tabAlbumArtSearchOptions
        = MakeOptionSheet(ctrlAlbumArtPages, "tabAlbumArtSearchOptions", "Search Options");
    // Passing false hides only the tab; the sheet exists and FindSheet still returns it.
    tabAlbumArtSaveOptions
        = MakeOptionSheet(ctrlAlbumArtPages, "tabAlbumArtSaveOptions", "Save Options", false);
    tabAlbumArtFilenames = MakeOptionSheet(ctrlAlbumArtPages, "tabAlbumArtFilenames", "Filenames", false);
    tabAlbumArtSearchNow = MakeOptionSheet(ctrlAlbumArtPages, "tabAlbumArtSearchNow", "Search Now");

    pageSFX = innerPages(tabSoundFX, "pageSFX");
    tabSFXPlayback = MakeOptionSheet(pageSFX, "tabSFXPlayback", "Playback");
    tabEqualizer = MakeOptionSheet(pageSFX, "tabEqualizer", "Equalizer");
    tabSleepTimer = MakeOptionSheet(pageSFX, "tabSleepTimer", "Sleep Timer");
    tabExtPlayer = MakeOptionSheet(pageSFX, "tabExtPlayer", "External Player");

    // The names of these sheets are the sub-page names the Options menu sends, so both must change
    // together.
    pageOptInternet = innerPages(tabOptInternet, "pageOptInternet");
    tabOptInternetLastFM = MakeOptionSheet(pageOptInternet, "tabOptInternetLastFM", "Last.fm support");
    tabOptInternetWebSites = MakeOptionSheet(pageOptInternet, "tabOptInternetWebSites", "Web Sites");
    tabOptInternetProxy = MakeOptionSheet(pageOptInternet, "tabOptInternetProxy", "Proxy Settings");

    pageSystem = innerPages(tabImageCache, "pageSystem");
    tabSystemStats = MakeOptionSheet(pageSystem, "tabSystemStats", "Statistics");
    tabOptSystemAutosave = MakeOptionSheet(pageSystem, "tabOptSystemAutosave", "Autosave");
    tabOptSystemImageCache = MakeOptionSheet(pageSystem, "tabOptSystemImageCache", "Image Cache");
    tabOptSystemDiskCache = MakeOptionSheet(pageSystem, "tabOptSystemDiskCache", "Disk Cache");

    // Has to follow the creation of all five inner page controls, the button and the check box,
    // since SetSize uses every one of them.
    SetSize(kWidth, kHeight);

    // The callbacks test OnEnter and OnExit when the focus moves, so the owner may set them after
    // construction or leave them empty.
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
    // The watch's callbacks capture this object, so it must not outlive the panel. Deleting a null
    // pointer does nothing.
    delete focus_.data();
}

void TOptionsPanel::SetSize(int width, int height)
{
    // A smaller size is raised to the minimum instead of being refused. The int() conversions make
    // temporaries, so std::max binds no reference to the constants.
    width = std::max(width, int(kWidth));
    height = std::max(height, int(kHeight));
    pnlSettings->SetBounds(pnlSettings->Left(), pnlSettings->Top(), width, height);
    // Leaves room for the button row and a margin above and below it, 25 + 16 = 41. At a height of
    // 1000 the pages get 959, the inner pages 919, and the row runs from 967 to 992.
    const int pagesHeight = height - kButtonHeight - 2 * kMargin;
    ctrlOptionsPage->SetBounds(0, 0, width, pagesHeight);
    for (vcl::TPageControl* inner : {pageKeys, ctrlAlbumArtPages, pageSFX, pageOptInternet, pageSystem})
        inner->SetBounds(0, 0, width - 2 * kMargin, pagesHeight - kTabsRow);
    const int rowTop = height - kButtonHeight - kMargin;
    // Right-aligned: the button is 90 wide and ends one margin before the panel's edge.
    btnOptionsDone->SetBounds(width - 90 - kMargin, rowTop, 90, kButtonHeight);
    cbOptionsAdvanced->SetBounds(kMargin, rowTop, 200, kButtonHeight);
}

// The index counts sheets with a hidden tab too.
vcl::TTabSheet* TOptionsPanel::Page(int index) const
{
    return ctrlOptionsPage->Pages(index);
}

vcl::TPageControl* TOptionsPanel::FindPageControl(const QString& name) const
{
    // The cast gives null both when the name is not found and when the first component of that
    // name has another type. FindSheet and FindCheckBox follow the same rule.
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
