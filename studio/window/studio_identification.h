#pragma once

// The identification side of the studio window: the source tool bar and its menus (which source
// proposes which field), the album lookup group (lookup edits, release drop-down, track list,
// year and genre), the lower tabs of the Edit Tags page and the web pane. It owns the panel's
// state, the album lookup and the web pane, and answers their hosts from the window's rows and
// list. The window makes it before its rows (the rows ask its source rules and its lookup) and
// has it build its controls once the list and the lower panel are in place. Main thread only.

#include "studio/identification/album_lookup.h"
#include "studio/identification/batch_identification.h"
#include "studio/identification/expert_layout.h"
#include "studio/identification/source_menus.h"
#include "studio/rows/studio_rows.h"
#include "studio/web/web_pane.h"

#include <QStringList>
#include <QStyle>

#include <array>
#include <memory>

class TfZorvane;
enum class TEditMode;
class QBoxLayout;
class QLayout;
class QSpacerItem;
class QTextBrowser;
class QTreeWidget;
class QWidget;

namespace vcl {
class TComboBox;
class TSpeedButton;
class TTimer;
class TEdit;
class TButton;
class TLabel;
class TMenuItem;
class TPageControl;
class TPanel;
class TPopupMenu;
class TScrollBox;
class TToolBar;
class TToolButton;
class TTwoPaneSplitter;
class TWinControl;
}  // namespace vcl

class TStudioIdentification {
public:
    // The lookup's requests run on runner (null: a thread per request); the fingerprint chain
    // does its work through batchServices.
    TStudioIdentification(TfZorvane& window, std::unique_ptr<TLookupRunner> runner,
                          vcl::web::TWebViewFactory browserFactory, TBatchServices batchServices);
    ~TStudioIdentification();
    TStudioIdentification(const TStudioIdentification&) = delete;
    TStudioIdentification& operator=(const TStudioIdentification&) = delete;

    TInfoSources& Sources() { return sources_; }
    TAlbumLookup& Lookup() { return *lookup_; }
    TSourcePanel& Panel() { return panel_; }
    TStudioWebPane& WebPane() { return *webPane_; }
    // The fingerprint chain is built with the batch panel, on first use.
    TBatchIdentification& Batch()
    {
        BuildBatchPage();
        return *batch_;
    }

    // Builds the controls into the window's panes: the lookup group above the file list (the
    // splitter spBrainzFiles takes the list's place), the source bar over the list, the lower tabs
    // with the tagging guide, the bottom editing panel, the rename options and the web pane in
    // the lower panel. The list and the lower panel must exist.
    void BuildControls();
    // The lower page no first frame shows (the batch identification panel of the fourth lower
    // tab), once: the window asks for it right after its first frame, and whatever shows or uses
    // it before that builds it first. Built hidden, it moves nothing that shows.
    void BuildBatchPage();
    bool BatchPageBuilt() const { return batch_ != nullptr; }

    // ---- controls
    // First pane the lookup group, second the file bar over the file list.
    vcl::TTwoPaneSplitter* spBrainzFiles = nullptr;
    vcl::TPanel* pnlFileListBars = nullptr;
    // The file bar's bands: 0 the file filter bar (the window's name filter, jump boxes and view
    // filters), 1 the source bar ToolBar6, 3 the copy text bar. Bands 0 and 3 follow the layout
    // options.
    vcl::TPanel* barFiles = nullptr;
    vcl::TPanel* pnlFileFilterBar = nullptr;
    // The copy text bar: per field a copy panel (track, title, artist, album, year, genre) with
    // its use-for-all button (artist, album, year, genre) and its "Remove User Info" button, and
    // the copy option "All" / "Similar". The column timer keeps each copy panel over its field's
    // list columns.
    vcl::TPanel* pnlCopyText = nullptr;
    std::array<vcl::TPanel*, 6> CopyPanels {};
    std::array<vcl::TSpeedButton*, 6> UseForAllButtons {};  // none for track and title
    std::array<vcl::TSpeedButton*, 6> RemoveUserInfoButtons {};
    vcl::TPanel* pnlCopyOptions = nullptr;
    vcl::TToolButton* btnCopyTextOptions = nullptr;
    vcl::TPopupMenu* mnCopyTextOptions = nullptr;
    // 200 ms, running while the tag fields are at the top.
    vcl::TTimer* tmColAdjust = nullptr;
    // Band 2, the tag edits' place at the top: a field panel a field (track, title, artist, album,
    // year, genre), each kept over its list columns by the column timer and scrolled with the
    // list, and the edit mode button "Edit Album" with its menu after the title panel. Shown
    // while the edits are at the top.
    vcl::TScrollBox* pnlEdits = nullptr;
    vcl::TPanel* pnlETrack = nullptr;
    vcl::TPanel* pnlETitle = nullptr;
    vcl::TPanel* pnlEArtist = nullptr;
    vcl::TPanel* pnlEAlbum = nullptr;
    vcl::TPanel* pnlEYear = nullptr;
    vcl::TPanel* pnlEGenre = nullptr;
    vcl::TToolButton* btnEditMode = nullptr;
    vcl::TPopupMenu* mnEditMode = nullptr;
    // The all-fields copy bar: use for all and "Use for Selected", both naming the four fields
    // the use-for-all buttons know. Hidden unless asked for.
    vcl::TPanel* pnlCopyAll = nullptr;
    vcl::TSpeedButton* btnUseAllFieldsForAll = nullptr;
    vcl::TSpeedButton* btnUseAllFieldsForSelected = nullptr;
    vcl::TToolBar* ToolBar6 = nullptr;
    vcl::TToolButton* btnBestGuess = nullptr;
    vcl::TToolButton* btnShowTagInfo = nullptr;
    vcl::TToolButton* btnShowFileInfo = nullptr;
    vcl::TToolButton* btnShowFingerprintInfo = nullptr;
    vcl::TToolButton* btnIdentify = nullptr;
    vcl::TToolButton* btnShowBrainzInfo = nullptr;
    vcl::TToolButton* btnBrainzAutoQuery = nullptr;
    // The menu of "Search Brainz Album": "Auto-Search when selecting new folder" (unchecked at
    // start) lets a new folder's search ask the service, not only the caches.
    vcl::TPopupMenu* mnBrainzAutoQuery = nullptr;
    vcl::TMenuItem* mnAutoSearchNewFolder = nullptr;
    vcl::TToolButton* btnUseExpertMode = nullptr;
    vcl::TPopupMenu* mnBestGuessOptions = nullptr;
    vcl::TPopupMenu* mnTagInfoOptions = nullptr;
    vcl::TPopupMenu* mnFilenameInfo = nullptr;
    vcl::TPopupMenu* mnFingerprintInfo = nullptr;
    vcl::TPopupMenu* mnBrainzInfo = nullptr;
    vcl::TPopupMenu* mnCustomLayoutOptions = nullptr;
    // "Case Insensitive" / "Case Sensitive": whether texts that differ only in case count as
    // different when rows are compared and copied; dropped down from "Case" (`btnShowOptions`).
    vcl::TPopupMenu* mnShowOptions = nullptr;
    vcl::TToolButton* btnShowOptions = nullptr;
    vcl::TPanel* grpBrainzTracks = nullptr;
    vcl::TEdit* edtBrainzArtist = nullptr;
    vcl::TToolButton* btnBrainzVA = nullptr;
    vcl::TEdit* edtBrainzAlbum = nullptr;
    vcl::TEdit* edtBrainzTitle = nullptr;
    vcl::TComboBox* cbFreeDB = nullptr;
    vcl::TLabel* lblBrainzYear = nullptr;
    vcl::TComboBox* cbBrainzGenre = nullptr;
    QTreeWidget* lvFreeDBTracks = nullptr;
    // The lookup bar's searches: "Search for Artist+Title" ends the artist and title line,
    // "Search for Artist and Album" follows the album edit; its menu holds "Search for Artist
    // Albums" and the option "Resort after Query".
    vcl::TToolButton* btnBrainzSearchTitle = nullptr;
    vcl::TToolButton* btnBrainzSearchAlbum = nullptr;
    vcl::TPopupMenu* mnBrainzSearch = nullptr;
    vcl::TMenuItem* mnResortAfterQuery = nullptr;
    // Beside the genre list: the chosen genre becomes the album artist's in the tag templates.
    vcl::TButton* btnBrainzRemember = nullptr;
    // "Show FreeDB Info" (up at start) and its menu's "Auto-Query" (unchecked at start): pressed
    // down it looks the lookup edits' album up; the service is asked only while the button is
    // down and "Auto-Query" is checked, else only the caches. Then the MusicBrainz logo, which
    // opens the service's home page; the batch panel has the other.
    vcl::TToolButton* btnShowFreeDBInfo = nullptr;
    vcl::TPopupMenu* mnFreeDBInfo = nullptr;
    vcl::TMenuItem* mnAutoQuery = nullptr;
    vcl::TToolButton* imgBrainzLogo = nullptr;
    // "Show Parser Info" at the end of the source bar, up at start, and its menu of the ways a
    // file name is read, one checked: "Disable" puts the button up, either rule down.
    vcl::TToolButton* btnShowParserInfo = nullptr;
    vcl::TPopupMenu* mnParserInfo = nullptr;
    std::array<vcl::TMenuItem*, 3> mnParserModes {};
    vcl::TPageControl* tabLower = nullptr;
    // The lower panel's buttons at the right end of the tab bar's row.
    vcl::TPanel* grpUpButton = nullptr;
    // Lower tab 0: the tagging guide, read from the help folder.
    vcl::TPanel* pnlTagGuide = nullptr;
    QTextBrowser* memTagGuide = nullptr;
    // Lower tab 2 (and the Rename/Move tab): the rename and move options, centred in a page of
    // their own.
    vcl::TPanel* pnlRenameOptions = nullptr;
    vcl::TPanel* pnlFormatFilenames = nullptr;
    // The batch identification panel (lower tab 3).
    vcl::TPanel* pnlBatchIdentification = nullptr;
    vcl::TLabel* lblBatchStatistics = nullptr;
    vcl::TLabel* lblBatchTime = nullptr;
    vcl::TToolButton* btnBatchIdentifyFolder = nullptr;
    // "Identified": title, artist, album, file name; "Unidentified": file name, title, artist,
    // album (the file names are full paths).
    QTreeWidget* lvBatchIDOk = nullptr;
    QTreeWidget* lvBatchIDFailed = nullptr;
    // The statistics every 250 ms while the chain works; the wake timer (1000 ms, always
    // running) turns them on when a worker is busy.
    vcl::TTimer* tmBatchIDUpdateStats = nullptr;
    vcl::TTimer* tmBatchUpdateWake = nullptr;
    // The bottom editing panel (lower tab 1): the bottom-layout bar's "Brainz in bottom panel"
    // and "Edit fields in bottom panel" (tag 1 and down while on), and the splitter spEditor2
    // with the tag fields' bottom place (first pane) and the lookup group's (second).
    vcl::TPanel* pnlBottomEditing = nullptr;
    vcl::TToolButton* btnBrainzBottom = nullptr;
    vcl::TToolButton* btnEditsBottom = nullptr;
    // Tag bit 0: spBrainzFiles' panes exchanged; bit 1: spEditor2's.
    vcl::TToolButton* btnSwapBrainzPanel = nullptr;
    // The lookup splitter's orientation (tag 1 and down while chosen; at most one is down).
    vcl::TToolButton* btnBrainzVert = nullptr;
    vcl::TToolButton* btnBrainzHorz = nullptr;
    vcl::TTwoPaneSplitter* spEditor2 = nullptr;
    vcl::TPanel* pnlEdits2 = nullptr;
    // The box of the bottom field panels, centred in pnlEdits2.
    vcl::TPanel* pnlBottomEditsDim = nullptr;
    vcl::TPanel* pnlBrainzParent2 = nullptr;
    vcl::TPanel* pnlETrack2 = nullptr;
    vcl::TPanel* pnlETitle2 = nullptr;
    vcl::TPanel* pnlEArtist2 = nullptr;
    vcl::TPanel* pnlEAlbum2 = nullptr;
    vcl::TPanel* pnlEYear2 = nullptr;
    vcl::TPanel* pnlEGenre2 = nullptr;

    // ---- handlers
    // "Search Brainz Album": the query from the lookup edits, then the release that fits best.
    void btnBrainzAutoQueryClick();
    void cbFreeDBChange();
    void cbBrainzGenreChange();
    // The lookup bar's searches; the releases found are taken as a choice in the drop-down.
    enum class TLookupSearch { ArtistAndAlbum, ArtistAlbums, ArtistAndTitle };
    void btnBrainzSearchClick(TLookupSearch search);
    void btnBrainzRememberClick();
    void lvFreeDBTracksDblClick();
    void btnShowFreeDBInfoClick();
    void mnAutoQueryClick();
    void mnParserInfoClick(TNameParser parser);
    // The lookup edits' artist and album looked up, the release remembered for them loaded and
    // the rows refreshed with it (on entering Edit Tags, "Show FreeDB Info" going down, "Auto-Query"
    // checked).
    void AutoAlbumLookup();
    // "Edit Track", "Edit Album/Similar" or "Edit All": the rows an edited artist, album, year or
    // genre reaches; the chosen mode again changes nothing.
    void mnEditModeClick(TEditMode mode);
    // Either all-fields button: artist, album, year and genre from the edits to every row with
    // a tag, only the selected ones when more than one is selected.
    void btnUseAllFieldsClick();
    // On the Edit Tags tab: the field panels, their edits and the copy panels over their
    // fields' list columns.
    void tmColAdjustTimer();
    // "Identify File(s)": the selected rows go to the fingerprint chain.
    void btnIdentifyClick();
    // The selected folder of the active folder tree and its subfolders.
    void btnBatchIdentifyFolderClick();
    // A double click in a result list: the active tree goes to the file's folder.
    void batchResultDblClick(QTreeWidget* list);
    void tmBatchIDUpdateStatsTimer();
    void tmBatchUpdateWakeTimer();
    void tabLowerChange();
    // Either bottom-layout button: it toggles, the lookup group and the tag fields go where
    // the buttons say, and the window's settings keep both states.
    void btnEditsBottomClick(vcl::TToolButton* sender);
    // The track, title, artist, album and year edits, the genre edit, both genre boxes and "E"
    // into the bottom panel's field panels (bottom), else into band 2's, placed over the list
    // columns at once. The edit mode button goes with the title.
    void MoveEditFields(bool bottom);
    // The splitter holding the lookup group exchanges its panes, keeping each pane's size.
    void btnSwapBrainzPanelClick();
    // Either orientation button: spBrainzFiles stands upright while "vertical" is down.
    void btnBrainzVertClick(vcl::TToolButton* sender);
    // The main tab changed.
    void MainTabChanged();
    // A new folder is being listed: answers still on the way are dropped.
    void FolderChanging();
    // The new folder's rows are listed: the lookup edits take its artist and album, and the
    // lookup searches the caches.
    void FolderFilled();
    // The track list drawn again (the focused row or the sources changed).
    void RepaintLookupTracks();
    // At the window's deferred start.
    void Start();

private:
    class SourceHost;
    class LookupHost;
    class WebHost;
    class BatchHost;
    struct TMenuBinding;

    void buildFileBar(vcl::TPanel* parent);
    void buildSourceBar(vcl::TPanel* parent);
    void applyFileBarBands(const TExpertLayout& layout);
    void buildEditBar(vcl::TPanel* parent);
    // The field panels' places for the list's columns now.
    TColumnAlignedBar columnAlignedBar() const;
    // Band 2's panels and the edits in them, while the edits are at the top.
    void placeTopFields(const TColumnAlignedBar& bar);
    void useFieldsForRows(unsigned fields);
    // A copy bar's buttons; field as the source rules count fields.
    void copyBarUseForAll(int field);
    void copyBarRemoveUserInfo(int field);
    void buildLookupGroup(vcl::TWinControl* parent);
    void buildLowerPanel(vcl::TPanel* lowerPanel);
    void buildBatchPanel(vcl::TPanel* parent);
    void buildBottomPanel(vcl::TPanel* parent);
    void buildGuidePage(vcl::TPanel* parent);
    void buildRenamePage(vcl::TPanel* parent);
    void buildUpButtonGroup(QBoxLayout* topRow);
    // Which page of the lower panel shows, for the main tab and the lower tab.
    void showLowerPages();
    // The box layout under root that holds widget directly, or null.
    static QBoxLayout* lineHolding(QLayout* root, QWidget* widget);
    void showBottomPanes();
    void applyLookupPanes();
    // The pane of spBrainzFiles that is the lookup group's place (the list has the other).
    vcl::TWinControl* upperLookupPane() const;
    void showBatchStatistics();
    void syncSourceControls();
    void applyExpertLayout();
    // The lookup bar's boxes take the widths LayoutLookupBar gives for the group's width; it
    // runs again whenever the group's size changes.
    void layoutLookupBar();
    // The searches' and Remember's buttons into the lookup bar's lines, and the lookup edits'
    // keys.
    void buildLookupSearch(QBoxLayout* names, QBoxLayout* album, QBoxLayout* releases);
    // "Show FreeDB Info" with its menu and a MusicBrainz logo at the end of a lookup bar line.
    void buildFreeDBInfo(QBoxLayout* line);
    void buildParserInfo();
    // A tool button shown as a glyph alone, its caption its hint and accessible name.
    static void showAsGlyph(vcl::TToolButton* button, QStyle::StandardPixmap glyph, const QString& caption);
    // A MusicBrainz logo with its caption: a click opens the service's home page in the browser.
    vcl::TToolButton* brainzLogo(vcl::TWinControl* parent, const char* name, const QString& caption);
    // What a search listed: one release is loaded and applied, of several the first is taken
    // as if chosen in the drop-down.
    void takeSearchResult();
    void watchLookupGroupSize();
    // After a layout change: the lookup pane grows or shrinks by what the bar's height changed.
    void followLookupBarHeight();
    // A click on the lookup splitter's bar opens a closed lookup pane again.
    void spBrainzFilesClick();
    void refreshRows(bool keepUser, bool skipMatch, bool useLookup);
    void showTracks();

    TfZorvane& window_;
    std::unique_ptr<SourceHost> sourceHost_;
    TSourcePanel panel_;
    TPanelInfoSources sources_ {panel_.State};
    std::unique_ptr<LookupHost> lookupHost_;
    std::unique_ptr<WebHost> webHost_;
    std::unique_ptr<TLookupRunner> runner_;
    std::unique_ptr<TAlbumLookup> lookup_;
    bool freeDBInfoDown_ = false;
    bool onEditTags_ = false;  // the main tab was Edit Tags at the last tab change
    std::unique_ptr<TStudioWebPane> webPane_;
    std::unique_ptr<BatchHost> batchHost_;
    TBatchServices batchServices_;
    std::unique_ptr<TBatchIdentification> batch_;
    vcl::web::TWebViewFactory browserFactory_;
    std::vector<TMenuBinding> menuBindings_;
    QSpacerItem* lookupGenreGap_ = nullptr;
    int lookupBarHeight_ = 0;
    // Set once Start took the settings the last window left; from then on they follow the panel.
    bool started_ = false;
    // The fingerprint chain was given work (its workers exist from then on).
    bool batchAsked_ = false;
};
