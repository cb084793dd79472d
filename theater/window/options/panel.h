#pragma once

// TOptionsPanel: the theater's options panel pnlSettings with the page control ctrlOptionsPage,
// its pages by index and the inner page controls of the pages that have them. The pages'
// own controls are built by their pages on these sheets. The panel starts hidden and without a
// parent; the options host (TfrmThOptions) takes it in when the options are first shown.
// Main thread only.

#include "platform/vcl/page_controls.h"
#include "platform/vcl/std_controls.h"

#include <QPointer>

namespace vcl {
class TFocusWatch;
class TTimer;
}  // namespace vcl

class TOptionsPanel {
public:
    // The panel's components are owned by `owner` (the window).
    explicit TOptionsPanel(vcl::TComponent* owner);
    ~TOptionsPanel();
    TOptionsPanel(const TOptionsPanel&) = delete;
    TOptionsPanel& operator=(const TOptionsPanel&) = delete;

    // The page of ctrlOptionsPage by index.
    enum TPage {
        pgGUI,
        pgKeys,
        pgAlbumArt,
        pgLyrics,
        pgAlbumBrowser,
        pgCharts,
        pgSoundFX,
        pgInternet,
        pgSystem,
        pgNames,
        pgColors,
        pgFilters,
        kPageCount
    };
    vcl::TTabSheet* Page(int index) const;
    // A page control or a sheet of the panel by its name (ignoring case), nullptr when none.
    vcl::TPageControl* FindPageControl(const QString& name) const;
    vcl::TTabSheet* FindSheet(const QString& name) const;
    // A check box of any page on the panel by its name (ignoring case), nullptr when none.
    vcl::TCheckBox* FindCheckBox(const QString& name) const;
    // Gives the panel that size (never less than its design size) and lays it out again: the
    // page controls, the outer one and those inside its pages, take what the panel gains; the
    // row under the pages keeps to the panel's bottom and "Close" to its right.
    void SetSize(int width, int height);

    // The album-art page's refresh timer, which leaving the panel stops; set by that page.
    vcl::TTimer* tmUpdateAutoArt = nullptr;

    // The focus moved into the panel from elsewhere / from the panel to elsewhere, another
    // window included.
    vcl::TNotifyEvent OnEnter;
    vcl::TNotifyEvent OnExit;

    vcl::TPanel* pnlSettings;
    vcl::TButton* btnOptionsDone;  // "Close"
    vcl::TCheckBox* cbOptionsAdvanced;  // hidden
    vcl::TPageControl* ctrlOptionsPage;

    vcl::TTabSheet* tabGUI;
    vcl::TTabSheet* tabKeys;
    vcl::TTabSheet* tabAlbumArt;
    vcl::TTabSheet* tabLyrics;
    vcl::TTabSheet* tabOptAlbumBrowser;
    vcl::TTabSheet* tabOptCharts;
    vcl::TTabSheet* tabSoundFX;
    vcl::TTabSheet* tabOptInternet;
    vcl::TTabSheet* tabImageCache;  // "System"
    vcl::TTabSheet* tabNamingConventions;
    // The colour schemes, after the ten pages so that their indexes stay.
    vcl::TTabSheet* tabColors;
    // The filters' options (their own page control on it), after the colours.
    vcl::TTabSheet* tabOptFilters;

    // "Keys": in-window shortcuts, global hotkeys, multimedia keys, the ATI remote.
    vcl::TPageControl* pageKeys;
    vcl::TTabSheet* tabShortcuts;
    vcl::TTabSheet* tabHotkeys;
    vcl::TTabSheet* tabMMKeys;
    vcl::TTabSheet* tabATIRemote;

    // "Album Art": search options, the hidden save options and file names, search now.
    vcl::TPageControl* ctrlAlbumArtPages;
    vcl::TTabSheet* tabAlbumArtSearchOptions;
    vcl::TTabSheet* tabAlbumArtSaveOptions;
    vcl::TTabSheet* tabAlbumArtFilenames;
    vcl::TTabSheet* tabAlbumArtSearchNow;

    // "Audio": playback, equalizer, sleep timer, external player.
    vcl::TPageControl* pageSFX;
    vcl::TTabSheet* tabSFXPlayback;
    vcl::TTabSheet* tabEqualizer;
    vcl::TTabSheet* tabSleepTimer;
    vcl::TTabSheet* tabExtPlayer;

    // "Internet".
    vcl::TPageControl* pageOptInternet;
    vcl::TTabSheet* tabOptInternetLastFM;
    vcl::TTabSheet* tabOptInternetWebSites;
    vcl::TTabSheet* tabOptInternetProxy;

    // "System".
    vcl::TPageControl* pageSystem;
    vcl::TTabSheet* tabSystemStats;
    vcl::TTabSheet* tabOptSystemAutosave;
    vcl::TTabSheet* tabOptSystemImageCache;
    vcl::TTabSheet* tabOptSystemDiskCache;

    // The panel's design size: wide enough for the two columns of "GUI" and high enough for the
    // row under the key grids, so every page shows whole at the host's first size.
    static constexpr int kWidth = 864;
    static constexpr int kHeight = 496;

private:
    // Made on pnlSettings' widget; freed with the panel object (its handlers reach it).
    QPointer<vcl::TFocusWatch> focus_;
};
