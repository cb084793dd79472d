/*
 * Builds the controls of four album art option sheets, fills them from the cover store and the
 * file-name options, and writes the user's changes straight back. The build methods create and
 * wire the controls, so FillAlbumArtPage has to run after them. Handlers that change a search
 * source or the batch end in UpdateAlbumArtStatus, which reads the store's counters, lets
 * ComputeAlbumArtStatus judge them and shows the result; a timer repeats this while the tab is up.
 * Template edits change the list first, then redisplay it and pass it to the cover-name code.
 */
#include "theater/window/options/album_art_page.h"

#include "covers/manager/album_bitmaps.h"
#include "covers/search/cover_search.h"
#include "foundation/process/cover_templates.h"
#include "foundation/text/formatting.h"
#include "foundation/text/string_list.h"
#include "platform/vcl/check_list_box.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/up_down.h"
#include "tags/facade/mp3_tag.h"
#include "theater/window/options/page_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>

using vcl::Bounds;

namespace {

constexpr int kStatusIntervalMs = 1000;
constexpr int kMaxTemplateLength = 100;

// Help texts of the page.
enum : int {
    kHelpQueued = 870,
    kHelpFound = 871,
    kHelpProcessing = 872,
    // ComputeAlbumArtStatus returns 873 or 874 as plain numbers for the stop button's caption, so
    // a change here must be made there too.
    kHelpStop = 873,
    kHelpContinue = 874,
    kHelpFilenamesClosed = 882,
    kHelpSearchNowShown = 883,
    kHelpSearchNowClosed = 884,
    kHelpSearchNowOther = 885,
    kHelpFilenamesShown = 886,
    kHelpFilenamesHidden = 887,
};

void* enabledFlag(bool enabled)
{
    // The store's site list marks an enabled site by any non-null object, never dereferenced.
    return enabled ? reinterpret_cast<void*>(quintptr(1)) : nullptr;
}

void wrap(vcl::TLabel* label)
{
    label->Label()->setWordWrap(true);
}

}  // namespace

// The handlers capture this page, so it must live as long as its controls and timer can call them.
// FillAlbumArtPage comes last because it sets controls on all four sheets without testing whether
// they exist.
TAlbumArtPage::TAlbumArtPage(const TAlbumArtSheets& sheets, TAlbumBitmaps& store, TImageNameOptions& names,
                             TAlbumArtPageHost& host)
    : sheets_(sheets), store_(store), names_(names), host_(host)
{
    tmUpdateAutoArt = new vcl::TTimer(sheets.Pages);
    tmUpdateAutoArt->Name = QStringLiteral("tmUpdateAutoArt");
    tmUpdateAutoArt->SetInterval(kStatusIntervalMs);
    tmUpdateAutoArt->SetEnabled(false);
    tmUpdateAutoArt->SetOnTimer([this](vcl::TComponent*) { UpdateAlbumArtStatus(); });
    buildSearchOptions(sheets.SearchOptions);
    buildSaveOptions(sheets.SaveOptions);
    buildFilenames(sheets.Filenames);
    buildSearchNow(sheets.SearchNow);
    // The update does nothing while another sheet is active, so coming to this sheet asks for one
    // at once instead of waiting for the next tick.
    sheets.SearchNow->OnShow = [this](vcl::TComponent*) { UpdateAlbumArtStatus(); };
    FillAlbumArtPage();
}

// The controls are all made first and the handlers attached at the end, so presets set on the way
// do not run code that reaches for controls of sheets built later.
void TAlbumArtPage::buildSearchOptions(vcl::TWinControl* sheet)
{
    using namespace vcl;
    grpAutoArtSources = MakeOptionControl<TGroupBox>(sheet, "grpAutoArtSources", Bounds(8, 8, 684, 190),
                                                     QStringLiteral("Search for album art"));
    TGroupBox* g = grpAutoArtSources;
    cbAutoArtSearchInAlbumFolder = MakeOptionControl<TCheckBox>(
        g, "cbAutoArtSearchInAlbumFolder", Bounds(10, 20, 200, 22), QStringLiteral("in Album folder"));
    cbAutoArtUseHiddenImages = MakeOptionControl<TCheckBox>(
        g, "cbAutoArtUseHiddenImages", Bounds(214, 20, 196, 22), QStringLiteral("search hidden files"));
    cbAutoArtScanFiles = MakeOptionControl<TCheckBox>(g, "cbAutoArtScanFiles", Bounds(10, 46, 200, 22),
                                                      QStringLiteral("in tags of music files"));
    cbAutoArtKeepFromFiles
        = MakeOptionControl<TCheckBox>(g, "cbAutoArtKeepFromFiles", Bounds(26, 70, 560, 22),
                                       QStringLiteral("Keep all images extracted from music files"));
    cbAutoArtSearchInternet = MakeOptionControl<TCheckBox>(
        g, "cbAutoArtSearchInternet", Bounds(10, 96, 200, 22), QStringLiteral("in Internet"));
    cbAutoArtSearchInternetOnlyIfNotFoundInAlbumFolder = MakeOptionControl<TCheckBox>(
        g, "cbAutoArtSearchInternetOnlyIfNotFoundInAlbumFolder", Bounds(26, 120, 560, 22),
        QStringLiteral("No automatic Internet search if images have been found in album folder"));
    cbAutoArtFilterDuplicates = MakeOptionControl<TCheckBox>(
        g, "cbAutoArtFilterDuplicates", Bounds(10, 164, 200, 22), QStringLiteral("Avoid duplicate images"));
    cbAutoArtFilterDuplicates->SetChecked(true);
    cbAutoArtFilterDuplicates->SetEnabled(false);
    cbAutoArtStartAutomatic = MakeOptionControl<TCheckBox>(
        g, "cbAutoArtStartAutomatic", Bounds(214, 164, 196, 22), QStringLiteral("Automatically"));
    cbAutoArtExtractedSameNames
        = MakeOptionControl<TCheckBox>(g, "cbAutoArtExtractedSameNames", Bounds(214, 190, 196, 22),
                                       QStringLiteral("Also for extracted files"));
    cbAutoArtFolderImageIgnoreSmallerThan
        = MakeOptionControl<TCheckBox>(g, "cbAutoArtFolderImageIgnoreSmallerThan", Bounds(10, 190, 180, 22),
                                       QStringLiteral("Ignore images smaller than"));
    eAutoArtFolderImageIgnoreSmallerThan
        = MakeOptionControl<TEdit>(g, "eAutoArtFolderImageIgnoreSmallerThan", Bounds(190, 190, 40, 22));
    udAutoArtFolderImageIgnoreSmallerThan
        = MakeOptionControl<TUpDown>(g, "udAutoArtFolderImageIgnoreSmallerThan", Bounds(230, 190, 16, 22));
    udAutoArtFolderImageIgnoreSmallerThan->SetRange(30, 400);
    udAutoArtFolderImageIgnoreSmallerThan->Increment = 10;
    udAutoArtFolderImageIgnoreSmallerThan->SetAssociate(eAutoArtFolderImageIgnoreSmallerThan);
    lblAutoArtFolderImageIgnoreSmallerThan
        = MakeOptionControl<TLabel>(g, "lblAutoArtFolderImageIgnoreSmallerThan", Bounds(250, 190, 80, 22));
    // These six controls stay hidden but still have to be created, since FillAlbumArtPage and the
    // handlers use several of them without a null test. The list's type is spelled out because the
    // pointers are of different classes, from which no common type could be deduced.
    for (TControl* hidden : std::initializer_list<TControl*> {
             cbAutoArtStartAutomatic, cbAutoArtExtractedSameNames, cbAutoArtFolderImageIgnoreSmallerThan,
             eAutoArtFolderImageIgnoreSmallerThan, udAutoArtFolderImageIgnoreSmallerThan,
             lblAutoArtFolderImageIgnoreSmallerThan})
        hidden->SetVisible(false);

    lblAutoArtWarning = MakeOptionControl<TLabel>(
        sheet, "lblAutoArtWarning", Bounds(346, 204, 346, 76),
        QStringLiteral(
            "Note: Automatically downloading album art from the internet can create a lot of traffic. "
            "If you have a slow internet connection or you have to pay for the traffic created (no flat "
            "rate), you might NOT want to use this feature."));
    wrap(lblAutoArtWarning);
    lblAutoArtWarning->SetVisible(false);

    grpAutoArtWebsites
        = MakeOptionControl<TGroupBox>(sheet, "grpAutoArtWebsites", Bounds(8, 204, 330, 156),
                                       QStringLiteral("Move entries to determine search order"));
    lbAutoArtWebsites
        = MakeOptionControl<TCheckListBox>(grpAutoArtWebsites, "lbAutoArtWebsites", Bounds(10, 22, 220, 124));
    btnAutoArtSiteUp = MakeOptionControl<TButton>(grpAutoArtWebsites, "btnAutoArtSiteUp",
                                                  Bounds(238, 22, 82, 28), QStringLiteral("Up"));
    btnAutoArtSiteDown = MakeOptionControl<TButton>(grpAutoArtWebsites, "btnAutoArtSiteDown",
                                                    Bounds(238, 56, 82, 28), QStringLiteral("Down"));

    lblAutoArtFilenames = MakeOptionControl<TLabel>(sheet, "lblAutoArtFilenames", Bounds(346, 290, 150, 22),
                                                    QStringLiteral("Name of front image:"));
    eAutoArtFilenames = MakeOptionControl<TEdit>(sheet, "eAutoArtFilenames", Bounds(500, 288, 192, 24));
    eAutoArtFilenames->Edit()->setMaxLength(kMaxTemplateLength);
    // Set while OnChange is still empty; otherwise this preset could reach eAutoArtFilenamesChange
    // and take the place of the first template.
    eAutoArtFilenames->SetText(QStringLiteral("folder"));
    btnAutoArtOptions = MakeOptionControl<TButton>(sheet, "btnAutoArtOptions", Bounds(346, 324, 170, 28),
                                                   QStringLiteral("Search Now >>"));
    btnAutoArtFilenames = MakeOptionControl<TButton>(sheet, "btnAutoArtFilenames", Bounds(522, 324, 170, 28),
                                                     QStringLiteral("Filenames >>"));

    cbAutoArtSearchInternet->OnClick = [this](TComponent*) { cbAutoArtSearchInternetClick(); };
    // Both boxes share one handler because it reads both and settles the options that depend on
    // either; despite its name it is not attached to cbAutoArtFilterDuplicates.
    for (TCheckBox* box : {cbAutoArtScanFiles, cbAutoArtSearchInAlbumFolder})
        box->OnClick = [this](TComponent*) { cbAutoArtFilterDuplicatesClick(); };
    // AutoSearch also decides the running flag while the queue is empty, so the status is worked
    // out again at once.
    cbAutoArtStartAutomatic->OnClick = [this](TComponent*) {
        store_.AutoSearch = cbAutoArtStartAutomatic->Checked();
        UpdateAlbumArtStatus();
    };
    // Wires a check box that needs no follow-up to one bool of the store. The box and the member
    // pointer are captured by value, as the parameters are gone by the time a click arrives.
    const auto copy = [this](TCheckBox* box, bool TAlbumBitmaps::*field) {
        box->OnClick = [this, box, field](TComponent*) { store_.*field = box->Checked(); };
    };
    copy(cbAutoArtKeepFromFiles, &TAlbumBitmaps::KeepFromFiles);
    copy(cbAutoArtUseHiddenImages, &TAlbumBitmaps::SearchHidden);
    copy(cbAutoArtFolderImageIgnoreSmallerThan, &TAlbumBitmaps::FolderImageIgnoreSmallerThan);
    copy(cbAutoArtExtractedSameNames, &TAlbumBitmaps::ExtractedSameNames);
    copy(cbAutoArtSearchInternetOnlyIfNotFoundInAlbumFolder,
         &TAlbumBitmaps::SearchInternetOnlyIfNotFoundInAlbumFolder);
    udAutoArtFolderImageIgnoreSmallerThan->OnClick
        = [this](TComponent*, TUDBtnType) { udAutoArtFolderImageIgnoreSmallerThanClick(); };
    btnAutoArtSiteUp->OnClick = [this](TComponent*) { MoveSite(-1); };
    btnAutoArtSiteDown->OnClick = [this](TComponent*) { MoveSite(1); };
    lbAutoArtWebsites->OnClickCheck = [this](TComponent*) { lbAutoArtWebsitesClickCheck(); };
    eAutoArtFilenames->OnChange = [this](TComponent*) {
        if (!filling_)
            eAutoArtFilenamesChange();
    };
    for (TButton* button : {btnAutoArtOptions, btnAutoArtFilenames})
        button->OnClick = [this, button](TComponent*) { btnAutoArtOptionsClick(button); };
}

// Each pair of radio buttons has its own group box, so a choice of storage does not clear the
// choice of selection. Both buttons of a pair call the same handler, which reads just one of them,
// as the other is its opposite.
void TAlbumArtPage::buildSaveOptions(vcl::TWinControl* sheet)
{
    using namespace vcl;
    grpAutoArtStorage = MakeOptionControl<TGroupBox>(sheet, "grpAutoArtStorage", Bounds(8, 8, 684, 110),
                                                     QStringLiteral("Storage"));
    rbAutoArtCreateCopyInAlbumFolder = MakeOptionControl<TRadioButton>(
        grpAutoArtStorage, "rbAutoArtCreateCopyInAlbumFolder", Bounds(10, 20, 664, 22),
        QStringLiteral("Create a copy in music folder of the album"));
    cbAutoArtOverwriteImageInAlbumFolder
        = MakeOptionControl<TCheckBox>(grpAutoArtStorage, "cbAutoArtOverwriteImageInAlbumFolder",
                                       Bounds(30, 46, 644, 22), QStringLiteral("Overwrite existing images"));
    rbAutoArtStorageNoExtra = MakeOptionControl<TRadioButton>(
        grpAutoArtStorage, "rbAutoArtStorageNoExtra", Bounds(10, 74, 664, 22),
        QStringLiteral("Only in private Zorvane vault (in shared user directory of the system drive)"));
    grpAutoArtSelection = MakeOptionControl<TGroupBox>(sheet, "grpAutoArtSelection", Bounds(8, 126, 684, 80),
                                                       QStringLiteral("Selection"));
    rbAutoArtKeepLargest
        = MakeOptionControl<TRadioButton>(grpAutoArtSelection, "rbAutoArtKeepLargest",
                                          Bounds(10, 20, 664, 22), QStringLiteral("Keep largest image only"));
    rbAutoArtKeepAll
        = MakeOptionControl<TRadioButton>(grpAutoArtSelection, "rbAutoArtKeepAll", Bounds(10, 46, 664, 22),
                                          QStringLiteral("Keep all images found"));
    for (TRadioButton* button : {rbAutoArtCreateCopyInAlbumFolder, rbAutoArtStorageNoExtra})
        button->OnClick = [this](TComponent*) { rbAutoArtCreateCopyInAlbumFolderClick(); };
    cbAutoArtOverwriteImageInAlbumFolder->OnClick = [this](TComponent*) {
        store_.OverwriteImageInAlbumFolder = cbAutoArtOverwriteImageInAlbumFolder->Checked();
    };
    for (TRadioButton* button : {rbAutoArtKeepLargest, rbAutoArtKeepAll})
        button->OnClick = [this](TComponent*) { rbAutoArtKeepAllClick(); };
}

void TAlbumArtPage::buildFilenames(vcl::TWinControl* sheet)
{
    using namespace vcl;
    grpAutoArtFilenames = MakeOptionControl<TGroupBox>(sheet, "grpAutoArtFilenames", Bounds(8, 8, 684, 300),
                                                       QStringLiteral("Image file names"));
    TGroupBox* g = grpAutoArtFilenames;
    lbImageFilenames = MakeOptionControl<TListBox>(g, "lbImageFilenames", Bounds(10, 22, 300, 200));
    // The table ties each button's member to its name, caption and action, so a new button needs a
    // row here and a matching case in EditTemplateList.
    const struct {
        TButton** button;
        const char* name;
        const char* caption;
        TTemplateAction action;
    } buttons[] = {
        {&btnImageFilenameNew, "btnImageFilenameNew", "New", TTemplateAction::New},
        {&btnImageFilenameDelete, "btnImageFilenameDelete", "Delete", TTemplateAction::Delete},
        {&btnImageFilenameUp, "btnImageFilenameUp", "Up", TTemplateAction::Up},
        {&btnImageFilenameDown, "btnImageFilenameDown", "Down", TTemplateAction::Down},
        {&btnImageFilenameUpdate, "btnImageFilenameUpdate", "< Update", TTemplateAction::Update},
    };
    int top = 22;
    for (const auto& b : buttons) {
        *b.button = MakeOptionControl<TButton>(g, b.name, Bounds(318, top, 100, 28),
                                               QString::fromLatin1(b.caption));
        // Copied out of the row so that the handler holds the value itself; the table ends with
        // this method.
        const TTemplateAction action = b.action;
        (*b.button)->OnClick = [this, action](TComponent*) { ImageFilenameButtonClick(action); };
        // The buttons are 28 high and start 34 apart: the five rows run from 22 to 158, which
        // leaves 192 for the Edit button after the loop.
        top += 34;
    }
    btnImageFilenameEdit = MakeOptionControl<TButton>(g, "btnImageFilenameEdit", Bounds(318, top, 100, 28),
                                                      QStringLiteral("Edit >"));
    btnImageFilenameEdit->OnClick = [this](TComponent*) {
        const int index = lbImageFilenames->ItemIndex();
        if (index >= 0)
            eAutoArtFilenames->SetText(lbImageFilenames->Item(index));
    };
    lblAlbumArtInvalidChars = MakeOptionControl<TLabel>(
        g, "lblAlbumArtInvalidChars", Bounds(10, 228, 400, 22), InvalidTemplateCharacters());
    grpImagenameCase = MakeOptionControl<TGroupBox>(g, "grpImagenameCase", Bounds(430, 22, 240, 110),
                                                    QStringLiteral("Case"));
    rbImagenameKeepCase = MakeOptionControl<TRadioButton>(
        grpImagenameCase, "rbImagenameKeepCase", Bounds(10, 20, 220, 22), QStringLiteral("Keep Case"));
    rbImagenameAllLower = MakeOptionControl<TRadioButton>(
        grpImagenameCase, "rbImagenameAllLower", Bounds(10, 48, 220, 22), QStringLiteral("Lowercase"));
    rbImagenameAllUpper = MakeOptionControl<TRadioButton>(
        grpImagenameCase, "rbImagenameAllUpper", Bounds(10, 76, 220, 22), QStringLiteral("Uppercase"));
    // The tags 0, 1 and 2 are the values of names_.Case, so the order of this list has a meaning;
    // the list in FillAlbumArtPage must keep the same order.
    int tag = 0;
    for (TRadioButton* button : {rbImagenameKeepCase, rbImagenameAllLower, rbImagenameAllUpper}) {
        button->Tag = tag++;
        button->OnClick = [this, button](TComponent*) { ImagenameCaseClick(button); };
    }
}

void TAlbumArtPage::buildSearchNow(vcl::TWinControl* sheet)
{
    using namespace vcl;
    pnlAlbumArtSearchManual
        = MakeOptionControl<TPanel>(sheet, "pnlAlbumArtSearchManual", Bounds(8, 8, 684, 320));
    TPanel* p = pnlAlbumArtSearchManual;
    progAutoArtQueue = MakeOptionControl<TProgressBar>(p, "progAutoArtQueue", Bounds(10, 10, 664, 20));
    lblAutoArtQueued = MakeOptionControl<TLabel>(p, "lblAutoArtQueued", Bounds(10, 40, 664, 20));
    lblAutoArtFound = MakeOptionControl<TLabel>(p, "lblAutoArtFound", Bounds(10, 62, 664, 20));
    lblAutoArtProcessing = MakeOptionControl<TLabel>(p, "lblAutoArtProcessing", Bounds(10, 84, 664, 20));
    lblAutoArtFreeDiskSpace = MakeOptionControl<TLabel>(
        p, "lblAutoArtFreeDiskSpace", Bounds(10, 114, 120, 20), QStringLiteral("Free disk space:"));
    lblAutoArtFreeDiskSpaceText
        = MakeOptionControl<TLabel>(p, "lblAutoArtFreeDiskSpaceText", Bounds(134, 114, 200, 20));
    lblAutoArtLowDiskSpaceWarning
        = MakeOptionControl<TLabel>(p, "lblAutoArtLowDiskSpaceWarning", Bounds(10, 136, 664, 20),
                                    QStringLiteral("Warning: Low Disk space (album art search is disabled)"));
    cbAutoArtSearchMissingOnly = MakeOptionControl<TCheckBox>(
        p, "cbAutoArtSearchMissingOnly", Bounds(10, 168, 300, 22), QStringLiteral("Search Missing Only"));
    // Preset here once; FillAlbumArtPage leaves the box alone, so filling the page again keeps the
    // user's choice.
    cbAutoArtSearchMissingOnly->SetChecked(true);
    cbAutoArtSearchSelectedOnly = MakeOptionControl<TCheckBox>(
        p, "cbAutoArtSearchSelectedOnly", Bounds(10, 194, 300, 22), QStringLiteral("Search Selected Only"));
    btnAutoArtStart = MakeOptionControl<TButton>(p, "btnAutoArtStart", Bounds(10, 228, 140, 28),
                                                 QStringLiteral("Search Albums"));
    btnAutoArtStop
        = MakeOptionControl<TButton>(p, "btnAutoArtStop", Bounds(160, 228, 140, 28), QStringLiteral("Stop"));
    lblAutoArtThreadsBefore = MakeOptionControl<TLabel>(p, "lblAutoArtThreadsBefore", Bounds(10, 272, 60, 22),
                                                        QStringLiteral("search"));
    spAutoArtThreadCount = MakeOptionControl<TSpinEdit>(p, "spAutoArtThreadCount", Bounds(74, 270, 60, 24));
    spAutoArtThreadCount->SetRange(1, 5);
    lblAutoArtThreadsAfter = MakeOptionControl<TLabel>(p, "lblAutoArtThreadsAfter", Bounds(140, 272, 200, 22),
                                                       QStringLiteral("albums simultaneously"));
    for (TButton* button : {btnAutoArtStart, btnAutoArtStop})
        button->OnClick = [this, button](TComponent*) { btnAutoArtStartClick(button); };
    spAutoArtThreadCount->OnChange = [this](TComponent*) {
        if (!filling_)
            spAutoArtThreadCountChange();
    };
}

// Takes the store and the name options as the truth and sets the controls to match. The values
// come first, under filling_, then the enabled states that follow from them.
void TAlbumArtPage::FillAlbumArtPage()
{
    // Tested by the handlers of the file name edit, the thread count and the case buttons, which
    // would otherwise take a filled-in value for the user's own.
    filling_ = true;
    cbAutoArtSearchInAlbumFolder->SetChecked(store_.ScanAlbumFolder);
    cbAutoArtUseHiddenImages->SetChecked(store_.SearchHidden);
    cbAutoArtScanFiles->SetChecked(store_.ScanMusicFiles);
    cbAutoArtKeepFromFiles->SetChecked(store_.KeepFromFiles);
    cbAutoArtSearchInternet->SetChecked(store_.SearchInternet);
    cbAutoArtSearchInternetOnlyIfNotFoundInAlbumFolder->SetChecked(
        store_.SearchInternetOnlyIfNotFoundInAlbumFolder);
    cbAutoArtStartAutomatic->SetChecked(store_.AutoSearch);
    cbAutoArtExtractedSameNames->SetChecked(store_.ExtractedSameNames);
    cbAutoArtFolderImageIgnoreSmallerThan->SetChecked(store_.FolderImageIgnoreSmallerThan);
    udAutoArtFolderImageIgnoreSmallerThan->SetPosition(store_.FolderImageIgnoreSmallerThanPixels);
    showMinimumSize();
    rbAutoArtCreateCopyInAlbumFolder->SetChecked(store_.CreateCopyInAlbumFolder);
    rbAutoArtStorageNoExtra->SetChecked(!store_.CreateCopyInAlbumFolder);
    cbAutoArtOverwriteImageInAlbumFolder->SetChecked(store_.OverwriteImageInAlbumFolder);
    rbAutoArtKeepLargest->SetChecked(store_.LargestOnly);
    rbAutoArtKeepAll->SetChecked(!store_.LargestOnly);
    // A stored 8 shows as 5, the top of the control's range, and because filling_ mutes the
    // handler, the store keeps 8 until the user changes the number.
    spAutoArtThreadCount->SetValue(std::min(store_.MaxThreads, 5));
    {
        // The lock covers the count, the names and the marks, so the list box shows one consistent
        // state of the sites. The names go in first, as a mark needs an existing row.
        TXStringListLocker lock(*store_.Sites);
        QStringList sites;
        for (int i = 0; i < store_.Sites->Count(); ++i)
            sites << store_.Sites->Get(i);
        lbAutoArtWebsites->SetItems(sites);
        for (int i = 0; i < store_.Sites->Count(); ++i)
            lbAutoArtWebsites->SetChecked(i, store_.Sites->GetObject(i) != nullptr);
    }
    const QList<vcl::TRadioButton*> cases = {rbImagenameKeepCase, rbImagenameAllLower, rbImagenameAllUpper};
    // Clamped because the value indexes the list: 7 selects Uppercase and -1 selects Keep Case
    // instead of reading outside it.
    cases[std::clamp(names_.Case, 0, 2)]->SetChecked(true);
    showTemplates(names_.Templates.isEmpty() ? -1 : 0);
    filling_ = false;

    // An Internet search or a tag scan is needed for the batch controls; the album folder alone is
    // not enough. ComputeAlbumArtStatus uses the same rule for the panel, and the two source
    // handlers repeat it, so all of them must change together.
    const bool source = store_.SearchInternet || store_.ScanMusicFiles;
    pnlAlbumArtSearchManual->SetEnabled(source);
    spAutoArtThreadCount->SetEnabled(source);
    btnAutoArtOptions->SetEnabled(source);
    grpAutoArtWebsites->SetEnabled(store_.SearchInternet);
    cbAutoArtOverwriteImageInAlbumFolder->SetEnabled(store_.CreateCopyInAlbumFolder);
    cbAutoArtKeepFromFiles->SetEnabled(store_.ScanMusicFiles);
    cbAutoArtUseHiddenImages->SetEnabled(store_.ScanAlbumFolder);
    cbAutoArtSearchInternetOnlyIfNotFoundInAlbumFolder->SetEnabled(store_.ScanAlbumFolder
                                                                   && store_.SearchInternet);
    lblAutoArtWarning->SetVisible(false);
}

// The tab, the panel and the active sheet can each change alone, so all three are tested; if one
// fails, the status work is skipped.
bool TAlbumArtPage::pageShown() const
{
    return host_.AlbumArtTabShown() && pnlAlbumArtSearchManual->Visible()
        && sheets_.Pages->ActivePage() == sheets_.SearchNow;
}

// Copies the store's figures into plain counters, has ComputeAlbumArtStatus derive the display
// from them and then applies it. It does nothing while the sheet is not shown, so callers need not
// test that first, but the store's running flag is not renewed then either.
void TAlbumArtPage::UpdateAlbumArtStatus()
{
    if (!pageShown())
        return;
    TAutoArtSearch& search = store_.Search();
    TAlbumArtCounters counters;
    counters.QueueCount = search.GetPendingSearchCount();
    counters.InProgress = search.SearchesRunning;
    counters.Total = search.SearchesQueued;
    // The three outcomes add up to the progress: 12 present, 5 found and 3 not found put the bar
    // at 20 of Total.
    counters.Finished = search.SearchesPresent + search.SearchesFound + search.SearchesNotFound;
    counters.Running = store_.AutoSearchActive;
    counters.AutoSearch = store_.AutoSearch;
    counters.SearchInternet = store_.SearchInternet;
    counters.ScanMusicFiles = store_.ScanMusicFiles;
    counters.FreeBytes = host_.ImagesDriveFreeBytes();
    const TAlbumArtStatus status = ComputeAlbumArtStatus(counters);

    pnlAlbumArtSearchManual->SetEnabled(status.ManualPanelEnabled);
    progAutoArtQueue->SetRange(0, status.ProgressMax);
    progAutoArtQueue->SetPosition(status.ProgressPosition);
    lblAutoArtFreeDiskSpaceText->SetCaption(FormatByteSize(true, 0, counters.FreeBytes));
    lblAutoArtLowDiskSpaceWarning->SetVisible(status.LowDiskWarning);
    lblAutoArtQueued->SetCaption(FormatCounts(host_.HelpText(kHelpQueued), {status.Waiting}));
    // Read once so that both numbers in the text rest on the same value: with 12 present and 5
    // found it gets 17 and 5.
    const int found = search.SearchesFound;
    lblAutoArtFound->SetCaption(
        FormatCounts(host_.HelpText(kHelpFound), {search.SearchesPresent + found, found}));
    lblAutoArtProcessing->SetCaption(FormatCounts(host_.HelpText(kHelpProcessing), {status.Processing}));
    btnAutoArtStart->SetVisible(true);
    btnAutoArtStart->SetEnabled(status.SearchAlbumsEnabled);
    cbAutoArtSearchMissingOnly->SetEnabled(status.SearchMissingEnabled);
    cbAutoArtSearchSelectedOnly->SetEnabled(status.SearchMissingEnabled);
    btnAutoArtStop->SetEnabled(status.StopEnabled);
    // 0 comes with an empty queue and leaves the last caption on the disabled button.
    if (status.StopCaptionHelp != 0)
        btnAutoArtStop->SetCaption(host_.HelpText(status.StopCaptionHelp));
    btnAutoArtStop->Tag = status.StopTag;
    // The one result that goes back into the store: with an empty queue AutoSearchActive takes the
    // value of AutoSearch, otherwise the value read above is stored again.
    store_.AutoSearchActive = status.Running;
}

// The first tick comes only after a full interval, so the figures are refreshed at once. The host
// must already report the tab as shown, or pageShown turns this refresh away.
void TAlbumArtPage::tabAlbumArtShow()
{
    tmUpdateAutoArt->SetEnabled(true);
    UpdateAlbumArtStatus();
}

void TAlbumArtPage::tabAlbumArtHide()
{
    tmUpdateAutoArt->SetEnabled(false);
}

// Visibility is set first because pageShown tests it: when showing, the final update can find the
// panel visible on its active sheet; when hiding, it returns without work.
void TAlbumArtPage::ShowAlbumArtSearchPanel(bool show)
{
    pnlAlbumArtSearchManual->SetVisible(show);
    if (show) {
        // The panel lies on its own sheet: shown, that sheet comes up.
        sheets_.Pages->SetActivePage(sheets_.SearchNow);
        if (QWidget* panel = pnlAlbumArtSearchManual->Widget())
            panel->setFocus(Qt::OtherFocusReason);
    }
    UpdateAlbumArtStatus();
}

// The store is changed before anything else, since the lines below and UpdateAlbumArtStatus read
// it and not the check box. The enabled state of the whole manual panel is left to that update.
void TAlbumArtPage::cbAutoArtSearchInternetClick()
{
    store_.SearchInternet = cbAutoArtSearchInternet->Checked();
    cbAutoArtSearchInternetOnlyIfNotFoundInAlbumFolder->SetEnabled(store_.SearchInternet
                                                                   && store_.ScanAlbumFolder);
    lblAutoArtWarning->SetVisible(store_.SearchInternet);
    grpAutoArtWebsites->SetEnabled(store_.SearchInternet);
    const bool source = store_.SearchInternet || store_.ScanMusicFiles;
    spAutoArtThreadCount->SetEnabled(source);
    btnAutoArtOptions->SetEnabled(source);
    UpdateAlbumArtStatus();
}

// Reads both source boxes whichever was clicked, then renews the options that depend on them.
// Turning off the tag scan while the Internet search is off leaves no batch source, so the thread
// count and the search button go grey.
void TAlbumArtPage::cbAutoArtFilterDuplicatesClick()
{
    store_.ScanAlbumFolder = cbAutoArtSearchInAlbumFolder->Checked();
    store_.ScanMusicFiles = cbAutoArtScanFiles->Checked();
    cbAutoArtUseHiddenImages->SetEnabled(store_.ScanAlbumFolder);
    cbAutoArtSearchInternetOnlyIfNotFoundInAlbumFolder->SetEnabled(store_.ScanAlbumFolder
                                                                   && store_.SearchInternet);
    cbAutoArtKeepFromFiles->SetEnabled(store_.ScanMusicFiles);
    const bool source = store_.SearchInternet || store_.ScanMusicFiles;
    spAutoArtThreadCount->SetEnabled(source);
    btnAutoArtOptions->SetEnabled(source);
    UpdateAlbumArtStatus();
}

// Runs for both storage buttons. Overwriting concerns only copies placed in the album folder, so
// its box can be used only with that choice.
void TAlbumArtPage::rbAutoArtCreateCopyInAlbumFolderClick()
{
    store_.CreateCopyInAlbumFolder = rbAutoArtCreateCopyInAlbumFolder->Checked();
    cbAutoArtOverwriteImageInAlbumFolder->SetEnabled(store_.CreateCopyInAlbumFolder);
}

void TAlbumArtPage::rbAutoArtKeepAllClick()
{
    store_.LargestOnly = !rbAutoArtKeepAll->Checked();
    store_.CopyAll = true;
}

void TAlbumArtPage::spAutoArtThreadCountChange()
{
    store_.MaxThreads = spAutoArtThreadCount->Value();
    UpdateAlbumArtStatus();
}

void TAlbumArtPage::udAutoArtFolderImageIgnoreSmallerThanClick()
{
    store_.FolderImageIgnoreSmallerThanPixels = udAutoArtFolderImageIgnoreSmallerThan->Position();
    showMinimumSize();
}

void TAlbumArtPage::showMinimumSize()
{
    const int size = udAutoArtFolderImageIgnoreSmallerThan->Position();
    // arg() replaces both markers with the same number, so 150 reads 150x150.
    lblAutoArtFolderImageIgnoreSmallerThan->SetCaption(QStringLiteral("%1x%1").arg(size));
}

// A sender other than the start button stops the search. The status is refreshed after the call,
// so that the buttons and counts follow the new state before the screen is redrawn.
void TAlbumArtPage::btnAutoArtStartClick(vcl::TButton* sender)
{
    if (sender == btnAutoArtStart)
        host_.StartAlbumArtBatch(cbAutoArtSearchMissingOnly->Checked());
    else
        store_.StopAlbumArtSearch();
    UpdateAlbumArtStatus();
    host_.RedrawScreen();
}

// Each of the two buttons toggles its own part and closes the other's. Tag 1 means open: a click
// on the search button with Tag 0 shows the panel and sets 1, and the next click hides it and sets
// 0. The other button's Tag and caption are reset as well, so that its next click opens its part
// instead of closing something already hidden.
void TAlbumArtPage::btnAutoArtOptionsClick(vcl::TButton* sender)
{
    if (sender == btnAutoArtOptions) {
        grpAutoArtFilenames->SetVisible(false);
        btnAutoArtFilenames->SetCaption(host_.HelpText(kHelpFilenamesClosed));
        btnAutoArtFilenames->Tag = 0;
        const bool show = sender->Tag != 1;
        sender->SetCaption(host_.HelpText(show ? kHelpSearchNowShown : kHelpSearchNowClosed));
        sender->Tag = show ? 1 : 0;
        ShowAlbumArtSearchPanel(show);
        return;
    }
    pnlAlbumArtSearchManual->SetVisible(false);
    btnAutoArtOptions->SetCaption(host_.HelpText(kHelpSearchNowOther));
    btnAutoArtOptions->Tag = 0;
    const bool show = sender->Tag != 1;
    sender->SetCaption(host_.HelpText(show ? kHelpFilenamesShown : kHelpFilenamesHidden));
    sender->Tag = show ? 1 : 0;
    grpAutoArtFilenames->SetVisible(show);
    if (show)
        sheets_.Pages->SetActivePage(sheets_.Filenames);
}

void TAlbumArtPage::showTemplates(int selected)
{
    lbImageFilenames->SetItems(names_.Templates);
    // Set after SetItems, because the index refers to the new rows; -1 selects none.
    lbImageFilenames->SetItemIndex(selected);
}

// The cover-name code works from its own program-wide list, so an edit reaches it only through
// this call. The ini file is not written here.
void TAlbumArtPage::handTemplates()
{
    SetCoverFileTemplates(names_.Templates);
}

// EditTemplateList gets the selection by reference and moves it along: Up on row 2 comes back as
// 1, and that row is selected again. A refused action leaves the list and the selection as they
// were, so the same is shown once more.
void TAlbumArtPage::ImageFilenameButtonClick(TTemplateAction action)
{
    int selected = lbImageFilenames->ItemIndex();
    EditTemplateList(names_.Templates, selected, action, eAutoArtFilenames->Text());
    showTemplates(selected);
    handTemplates();
}

// Works on the first template, the one SaveImageNameOptions also stores as Front. Typing a/b gives
// the template ab, while the text in the edit itself stays as typed.
void TAlbumArtPage::eAutoArtFilenamesChange()
{
    // A typed separator would put cover files into other folders: the template keeps only what
    // a file name can hold, as "< Update" does.
    const QString text = StripInvalidTemplateCharacters(eAutoArtFilenames->Text());
    // Clearing the edit, or typing nothing but refused characters, keeps the last template instead
    // of storing an empty one.
    if (text.isEmpty())
        return;
    if (names_.Templates.isEmpty())
        names_.Templates << text;
    else
        names_.Templates[0] = text;
    const int selected = lbImageFilenames->ItemIndex();
    showTemplates(selected);
    handTemplates();
}

void TAlbumArtPage::MoveSite(int by)
{
    const int from = lbAutoArtWebsites->ItemIndex();
    const int to = from + by;
    // With nothing selected, from is -1 and a move down gives 0, so from needs its own test. With
    // four sites, row 3 moved down gives 4 and is refused.
    if (from < 0 || to < 0 || to >= lbAutoArtWebsites->Count())
        return;
    QStringList items = lbAutoArtWebsites->Items();
    // The marks are copied out and swapped along with the names, since SetItems is given names
    // alone and each row has to be marked again afterwards.
    QList<bool> checked;
    for (int i = 0; i < items.size(); ++i)
        checked << lbAutoArtWebsites->Checked(i);
    items.swapItemsAt(from, to);
    checked.swapItemsAt(from, to);
    lbAutoArtWebsites->SetItems(items);
    for (int i = 0; i < items.size(); ++i)
        lbAutoArtWebsites->SetChecked(i, checked[i]);
    lbAutoArtWebsites->SetItemIndex(to);
    // The order is the search order: the store follows it as it follows a check.
    lbAutoArtWebsitesClickCheck();
}

// Rebuilds the store's whole site list from the box, in its order and with its marks; before
// start-up the store's list is left as it is. The lock spans both clearing and refilling, so a
// reader that takes it too does not see a half-filled list.
void TAlbumArtPage::lbAutoArtWebsitesClickCheck()
{
    if (!host_.Started())
        return;
    TXStringListLocker lock(*store_.Sites);
    store_.Sites->Clear();
    for (int i = 0; i < lbAutoArtWebsites->Count(); ++i)
        store_.Sites->AddObject(lbAutoArtWebsites->Item(i), enabledFlag(lbAutoArtWebsites->Checked(i)));
}

// Sets the option and the program-wide value together, so the new case applies without loading the
// ini file again. The guard keeps the button chosen by FillAlbumArtPage from counting as a user's
// choice.
void TAlbumArtPage::ImagenameCaseClick(vcl::TRadioButton* sender)
{
    if (filling_)
        return;
    names_.Case = sender->Tag;
    gCoverNameCase = names_.Case;
}
