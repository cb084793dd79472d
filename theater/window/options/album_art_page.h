#pragma once

// The "Album Art" options page on the sheets of ctrlAlbumArtPages: where the cover store looks
// for pictures (album folder, tags, web shops in the order of the site list) and what it keeps,
// how cover files are named (the template list with its buttons, the case), and the "Search
// Now" page with the store's live counters, the free space of the picture drive and the batch
// buttons. Every control writes its store field at once; the page mirrors the store and the
// file-name options, it owns neither. The status refreshes every second while the tab shows.
// Window thread only.

#include "theater/window/options/album_art_options.h"

#include <QString>

#include <cstdint>
#include <utility>

class TAlbumBitmaps;

namespace vcl {
class TButton;
class TCheckBox;
class TCheckListBox;
class TComponent;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TPageControl;
class TPanel;
class TProgressBar;
class TRadioButton;
class TSpinEdit;
class TTabSheet;
class TTimer;
class TUpDown;
class TWinControl;
}  // namespace vcl

// The page control and its four sheets.
struct TAlbumArtSheets {
    vcl::TPageControl* Pages = nullptr;
    vcl::TTabSheet* SearchOptions = nullptr;
    vcl::TTabSheet* SaveOptions = nullptr;
    vcl::TTabSheet* Filenames = nullptr;
    vcl::TTabSheet* SearchNow = nullptr;
};

class TAlbumArtPageHost {
public:
    virtual ~TAlbumArtPageHost() = default;
    // The window has finished its first showing (the site list's checks count after it).
    virtual bool Started() const = 0;
    // The options panel shows the "Album Art" tab (its status is then worth refreshing).
    virtual bool AlbumArtTabShown() const = 0;
    // Free bytes of the picture store's drive.
    virtual std::int64_t ImagesDriveFreeBytes() = 0;
    // The batch search over the albums the browser lists; with missingOnly, albums that already
    // have pictures are left out.
    virtual void StartAlbumArtBatch(bool missingOnly) = 0;
    virtual void RedrawScreen() = 0;
    // A help text by number (the captions and counter formats).
    virtual QString HelpText(int id) = 0;
};

class TAlbumArtPage {
public:
    // The controls are made on the sheets, owned by them; `names` are the window's cover
    // file-name options, handed to the cover-name builder after each change.
    TAlbumArtPage(const TAlbumArtSheets& sheets, TAlbumBitmaps& store, TImageNameOptions& names,
                  TAlbumArtPageHost& host);

    // The store's settings and the file-name options into the controls.
    void FillAlbumArtPage();
    // The "Search Now" page from the store's counters, while it shows.
    void UpdateAlbumArtStatus();
    // The "Album Art" tab shown / hidden: the refresh timer runs while it shows.
    void tabAlbumArtShow();
    void tabAlbumArtHide();
    void ShowAlbumArtSearchPanel(bool show);

    // Handlers (the controls run them; tests may call them).
    void cbAutoArtSearchInternetClick();
    void cbAutoArtFilterDuplicatesClick();  // the folder and tag boxes
    void rbAutoArtCreateCopyInAlbumFolderClick();
    void rbAutoArtKeepAllClick();
    void spAutoArtThreadCountChange();
    void udAutoArtFolderImageIgnoreSmallerThanClick();
    void btnAutoArtStartClick(vcl::TButton* sender);
    void btnAutoArtOptionsClick(vcl::TButton* sender);
    void ImageFilenameButtonClick(TTemplateAction action);
    // The typed name, without the characters a file name cannot hold, as the first template.
    void eAutoArtFilenamesChange();
    void MoveSite(int by);
    void lbAutoArtWebsitesClickCheck();
    void ImagenameCaseClick(vcl::TRadioButton* sender);

    vcl::TTimer* tmUpdateAutoArt;

    // "Search Options".
    vcl::TGroupBox* grpAutoArtSources;
    vcl::TCheckBox* cbAutoArtSearchInAlbumFolder;
    vcl::TCheckBox* cbAutoArtUseHiddenImages;
    vcl::TCheckBox* cbAutoArtScanFiles;
    vcl::TCheckBox* cbAutoArtKeepFromFiles;
    vcl::TCheckBox* cbAutoArtSearchInternet;
    vcl::TCheckBox* cbAutoArtSearchInternetOnlyIfNotFoundInAlbumFolder;
    vcl::TCheckBox* cbAutoArtFilterDuplicates;  // disabled and checked
    vcl::TCheckBox* cbAutoArtStartAutomatic;  // hidden
    vcl::TCheckBox* cbAutoArtExtractedSameNames;  // hidden
    vcl::TCheckBox* cbAutoArtFolderImageIgnoreSmallerThan;  // hidden
    vcl::TEdit* eAutoArtFolderImageIgnoreSmallerThan;  // hidden, the up-down's edit
    vcl::TUpDown* udAutoArtFolderImageIgnoreSmallerThan;  // hidden
    vcl::TLabel* lblAutoArtFolderImageIgnoreSmallerThan;  // hidden, "%dx%d"
    vcl::TLabel* lblAutoArtWarning;
    vcl::TGroupBox* grpAutoArtWebsites;
    vcl::TCheckListBox* lbAutoArtWebsites;
    vcl::TButton* btnAutoArtSiteUp;
    vcl::TButton* btnAutoArtSiteDown;
    vcl::TLabel* lblAutoArtFilenames;  // "Name of front image:"
    vcl::TEdit* eAutoArtFilenames;
    vcl::TButton* btnAutoArtOptions;  // "Search Now >>"
    vcl::TButton* btnAutoArtFilenames;  // "Filenames >>"

    // "Save Options".
    vcl::TGroupBox* grpAutoArtStorage;
    vcl::TRadioButton* rbAutoArtCreateCopyInAlbumFolder;
    vcl::TRadioButton* rbAutoArtStorageNoExtra;
    vcl::TCheckBox* cbAutoArtOverwriteImageInAlbumFolder;
    vcl::TGroupBox* grpAutoArtSelection;
    vcl::TRadioButton* rbAutoArtKeepLargest;
    vcl::TRadioButton* rbAutoArtKeepAll;

    // "Filenames".
    vcl::TGroupBox* grpAutoArtFilenames;
    vcl::TListBox* lbImageFilenames;
    vcl::TButton* btnImageFilenameNew;
    vcl::TButton* btnImageFilenameDelete;
    vcl::TButton* btnImageFilenameUp;
    vcl::TButton* btnImageFilenameDown;
    vcl::TButton* btnImageFilenameEdit;  // "Edit >"
    vcl::TButton* btnImageFilenameUpdate;  // "< Update"
    vcl::TLabel* lblAlbumArtInvalidChars;
    vcl::TGroupBox* grpImagenameCase;
    vcl::TRadioButton* rbImagenameKeepCase;
    vcl::TRadioButton* rbImagenameAllLower;
    vcl::TRadioButton* rbImagenameAllUpper;

    // "Search Now".
    vcl::TPanel* pnlAlbumArtSearchManual;
    vcl::TProgressBar* progAutoArtQueue;
    vcl::TLabel* lblAutoArtFreeDiskSpace;
    vcl::TLabel* lblAutoArtFreeDiskSpaceText;
    vcl::TLabel* lblAutoArtLowDiskSpaceWarning;
    vcl::TLabel* lblAutoArtQueued;
    vcl::TLabel* lblAutoArtFound;
    vcl::TLabel* lblAutoArtProcessing;
    vcl::TCheckBox* cbAutoArtSearchMissingOnly;
    vcl::TCheckBox* cbAutoArtSearchSelectedOnly;
    vcl::TButton* btnAutoArtStart;  // "Search Albums"
    vcl::TButton* btnAutoArtStop;
    vcl::TLabel* lblAutoArtThreadsBefore;  // "search"
    vcl::TSpinEdit* spAutoArtThreadCount;
    vcl::TLabel* lblAutoArtThreadsAfter;  // "albums simultaneously"

private:
    void buildSearchOptions(vcl::TWinControl* sheet);
    void buildSaveOptions(vcl::TWinControl* sheet);
    void buildFilenames(vcl::TWinControl* sheet);
    void buildSearchNow(vcl::TWinControl* sheet);
    void showTemplates(int selected);
    // The template list to the cover-name builder.
    void handTemplates();
    void showMinimumSize();
    bool pageShown() const;

    TAlbumArtSheets sheets_;
    TAlbumBitmaps& store_;
    TImageNameOptions& names_;
    TAlbumArtPageHost& host_;
    bool filling_ = false;
};
