#pragma once

// TfZorvane: the studio's main window, a folder-based tag editor. On the left the folder trees,
// on the right the main tabs over the file list of the folder selected in the active tree, with
// the address box, Back and Forward, the name filter and the artist and album jumps above it and
// the file count and the tag-reading progress below.
//
// Life cycle: made (settings read), first shown (splitter positions), 500 ms later the deferred
// start (the command line's folder, the sleep watch, the status timer), closed (settings
// written, workers ended). A folder change refills the list: the first 25 rows of a new folder
// get their tags at once, the rest from the background reader, whose results reach only rows
// that are still listed. Rows that leave the list keep their tags in the reader's cache, so a
// return to a folder reads no file again unless it changed. Browsing writes nothing to a file.
//
// Above the panes the folder tools: the places, the root, a new folder, the favourites (links in
// the user folder's "Shortcuts", as buttons and as a pane), the second tree, the date filter and
// the artist and album folder searches.
//
// Waits that serve the window's events meanwhile (cancelling the reader) are never entered
// twice: a folder change, refill or Refresh All that comes during one is done once it is over,
// and a close waits for its end. Paths compare exactly. Main thread only.

#include "platform/vcl/forms.h"
#include "platform/vcl/web/web_view.h"
#include "studio/editing/file_naming.h"
#include "studio/player/studio_album_player.h"
#include "studio/player/studio_messages.h"
#include "studio/rows/edit_options.h"
#include "studio/rows/row_services.h"
#include "studio/rows/studio_rows.h"
#include "studio/rows/tag_reader.h"
#include "studio/templates/tag_templates.h"
#include "studio/window/date_filter.h"
#include "studio/window/folder_names.h"
#include "studio/window/studio_command_line.h"
#include "studio/window/studio_settings.h"

#include <QSet>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class TAlbum;
class TAlbumPlayer;
class TDeferredStudioPlayer;
class TkxIniFile;
class TLookupRunner;
struct TBatchServices;
class TStudioIdentification;
class TShellList;
class TShellTree;
struct TShellListItem;
class TFolderImagePane;
class TfrmConfig;
class TfrmVolume;
class TLoaderWatchdog;
class TLowerPanelToggle;
class TPictureCommands;
class TStudioTrayMenu;
class TFieldEditor;
class TSavePlayer;
class TStudioEditing;
class TTagSaver;
struct TMenuItem;
class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace vcl {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TImage;
class TLabel;
class TListView;
class TMaskEdit;
class TMenuItem;
class TPageControl;
class TPanel;
class TPopupMenu;
class TProgressBar;
class TRadioButton;
class TSpeedButton;
class TSpinEdit;
class TTimer;
class TToolBar;
class TToolButton;
class TTrackBar;
class TTwoPaneSplitter;
}  // namespace vcl

// The studio's phase: 1 after creation, 2 while the settings are saved at close, 4 afterwards.
extern int StudioState;

// What the window uses of the rest of the studio; empty members take the built-in defaults (the
// tag source for every field, the file name kept, no lookup, tags read from the files, the
// foundation's special folders, the login manager's sleep watch).
struct TStudioWindowServices {
    TInfoSources* Sources = nullptr;
    TRowNamer* Namer = nullptr;
    TRowLookup* Lookup = nullptr;
    TStudioTagReader::TReadTag ReadTag;
    TSpecialFolderTest SpecialFolderOf;
    std::function<bool()> StartSleepWatch;
    // The player a save stops before it rewrites the file playing; null: none.
    TSavePlayer* Player = nullptr;
    // The date filter's wall clock (seconds since 1970).
    std::function<int64_t()> NowSeconds;
    // Makes the studio's player (gAlbumPlayer) for the window; empty for the audio engine's
    // own. A null player leaves the studio without one.
    std::function<std::unique_ptr<TAlbumPlayer>(win::HWND window)> CreatePlayer;
    // ---- identification: where the album lookup's requests run (empty: a thread each) and
    // what makes the web pane's page views (empty: the QtWebEngine module's).
    std::function<std::unique_ptr<TLookupRunner>()> MakeLookupRunner;
    vcl::web::TWebViewFactory WebViewFactory;
    // What the fingerprint chain does to each file (empty: the identification client's).
    std::function<TBatchServices()> BatchServices;
    // ---- player, messages, pictures and upkeep
    // What the player controls drive; empty: the window's own gAlbumPlayer. Without either the
    // player controls do nothing.
    TStudioAlbumPlayer* AlbumPlayer = nullptr;
    // Posts a registered message to every top-level window of the user (default: the system's
    // broadcast).
    std::function<void(win::UINT message, win::WPARAM wParam, win::LPARAM lParam)> PostBroadcast;
    // Opens an address in the default browser (default: the desktop's).
    std::function<void(const QString& address)> OpenUrl;
    // The loader watchdog runs only in the studio program, which turns it on.
    bool LoaderWatchdog = false;
    // "Show Theater" without a theater: starts the theater (default: the launcher of the program
    // folder, or the main program in theater mode where no launcher is installed).
    std::function<void()> StartTheater;
    // "Exit Application": ends the application once the window has closed (default: the
    // application's quit).
    std::function<void()> TerminateApplication;
};

// One entry of the folder history: the tree, its root (folder or place) and selected folder.
struct TShellHistory {
    TShellTree* Tree = nullptr;
    QString Root;
    std::optional<int> RootPlace;
    QString Selected;
};

class TfZorvane : public vcl::TForm, private TRowListView, private TRowEvents {
public:
    // The window reads its settings from `settings`, which must outlive it; `arguments` is the
    // command line without the program file (a switch word such as "/Studio" is skipped).
    TfZorvane(TkxIniFile& settings, const QStringList& arguments, TStudioWindowServices services = {});
    ~TfZorvane() override;

    // ---- controls
    TShellTree* cFileTree;
    // The second tree, which no first frame shows: made (with its group panel) by the first
    // `SecondTree()`, which showing it calls; null until then.
    TShellTree* cFileTree2 = nullptr;
    TShellTree* SecondTree();
    // Each tree's group panel; the active tree's has a lowered frame.
    vcl::TPanel* pnlFileTree;
    vcl::TPanel* pnlFileTree2 = nullptr;
    TShellList* cFileView;
    vcl::TComboBox* ddAddress;
    vcl::TSpeedButton* btnBackward;
    vcl::TSpeedButton* btnForward;
    vcl::TSpeedButton* btnFolderUp2;
    vcl::TSpeedButton* btnRefresh;
    vcl::TSpeedButton* btnFileFilter;
    vcl::TComboBox* cbArtists;
    vcl::TComboBox* cbAlbums;
    vcl::TSpeedButton* btnFilterArtist;
    vcl::TSpeedButton* btnFilterAlbum;
    vcl::TSpeedButton* btnShowAllFiles;
    vcl::TPageControl* tabTags;
    vcl::TTwoPaneSplitter* splitMain;
    vcl::TTwoPaneSplitter* splitTreeViews;
    vcl::TProgressBar* cFileProgress;
    vcl::TLabel* lblNumFiles;
    // Hidden; the total play time of the listed files followed by " playtime".
    vcl::TLabel* lblTotalPlaytime;
    vcl::TLabel* lblCurFilename;
    vcl::TTimer* tmDeferredInit;
    vcl::TTimer* mDeferredTreeChange;
    // While the shown folder's name is edited in place: once the edit ends, the list follows the
    // folder under its new name.
    vcl::TTimer* tmCheckForTreeEditCancel;
    vcl::TTimer* mGUITimer;
    vcl::TTimer* tmWake;
    vcl::TTimer* tmStoreSplitBarPos;
    vcl::TTimer* mDeferredFilterChange;
    // The picture pane's status label: the play time of the rows the tag reader has shown
    // since the fill started.
    vcl::TLabel* lblTrackTotal;
    // The diagnostics list, hidden: while it shows, the list's fills and folder changes add
    // their lines; a double click empties it. Nothing shows it in the first frame, so it is made
    // (hidden, below the status bar) by the first `DebugList()`; until then `lbDebug` is null.
    vcl::TListView* lbDebug = nullptr;
    vcl::TListView* DebugList();
    void AddDebugLine(const QString& line);
    void lbDebugDblClick();

    // ---- life cycle and persistence
    void FormShow();
    void tmDeferredInitTimer();
    void SaveSettings();
    // The user moved a splitter: its position is written once the moves have stopped for 1 s.
    void StoreSplitterPos(vcl::TTwoPaneSplitter* splitter);
    const TStudioWindowSettings& Settings() const { return settings_; }

    // ---- folder tree and file list
    TShellTree* ActiveTree() const { return activeTree_; }
    void OnNewFolderSet();
    void FinishFileListFill();
    void RefreshAll(bool keepTrees);
    // Focuses and selects the row of the path (compared exactly) and deselects the others.
    void SelectFileByPath(const QString& path);
    void btnBackwardClick();
    void btnForwardClick();
    void btnFolderUp2Click();
    // Enter in the address box: an existing folder other than the selected one is selected (the
    // tree's root moves to it when the tree does not hold it).
    void ddAddressEnter();
    // An entry chosen from the address box's drop-down: its folder (tree, root and selection)
    // comes back as Back brings one.
    void ddAddressCloseUp(int entry);
    void btnFileFilterClick();
    // The view filters and "Show All Files".
    void btnFilterArtistClick();
    void btnFilterAlbumClick();
    void btnShowAllFilesClick();
    void ApplyArtistViewFilter(bool artist, bool album, bool apply, bool keepSelected, bool hideSelected);
    void ApplyAlbumViewFilter(bool apply);
    TFileRow* RowAt(int index) const;
    int AudioFileCount() const { return audioFileCount_; }
    int TotalPlayTime() const { return totalPlayTime_; }
    const TFolderNameParts& FolderName() const { return folderName_; }
    QStringList BackList() const;
    bool FillPending() const { return fillPending_; }
    TStudioTagReader& TagReader() { return *tagReader_; }

    // ---- filters and jumps
    void JumpToRows(const QString& artist, const QString& album, const QString& title);
    int RowIndexByFileName(const QString& fileName) const;
    // The date filter menu's item (0 all dates .. 24 ten years) for the active tree.
    void ChooseDateFilter(int periodIndex);
    TDateFilter& DateFilter(const TShellTree* tree);

    // ---- tabs
    void tabTagsChange();
    int Tab() const { return tab_; }

    // ---- the folder tools: places, root, new folder, favourites, the second tree, the date
    // filter menu, the artist and album folder searches and the name-filter box
    vcl::TToolBar* ToolBar4;
    vcl::TToolButton* btnGotoDesktop;
    vcl::TToolButton* btnComputer;
    vcl::TToolButton* btnNetwork;
    vcl::TToolButton* btnDocuments;
    vcl::TToolButton* btnMyMusic;
    vcl::TToolButton* btnSetBaseFolder2;
    vcl::TToolButton* btnCreateFolder2;
    vcl::TToolButton* btnRenameFolder2;
    vcl::TToolButton* btnShortcutPanel;
    vcl::TToolButton* btnAddToFavorites2;
    vcl::TToolButton* btn2ndTreePaneVert2;
    vcl::TToolButton* btn2ndTreePaneHorz2;
    vcl::TToolButton* btnDateFilter;
    vcl::TPopupMenu* mnDateFilter;
    // The date filter's on/off switch of the active tree (hidden; down at start).
    vcl::TToolButton* btnFilter;
    vcl::TComboBox* ddSearchArtist;
    vcl::TToolButton* btnSearchArtist;
    vcl::TToolButton* btnSearchAlbum;
    vcl::TComboBox* cbbFileFilter;
    vcl::TPanel* pnlFavorites;
    TShellList* cShortcutView;
    vcl::TPopupMenu* mnShortcuts;
    vcl::TTimer* tmFileFilterChange;
    vcl::TTimer* tmShortcutUpdate;
    vcl::TTimer* tmRefocus;
    // The favourite buttons of the tree tool bar, at most kFavoriteButtons shown.
    static constexpr int kFavoriteButtons = 14;
    std::vector<vcl::TToolButton*> FavoriteButtons;

    void btnGotoDesktopClick();
    void btnComputerClick();
    void btnNetworkClick();
    void btnDocumentsClick();
    void btnMyMusicClick();
    void btnSetBaseFolder2Click();
    void btnCreateTreeFolder();
    // "Name Folder After Tag Information": the active tree's selected folder takes the name the
    // folder pattern of the settings makes of its first audio file's tag.
    void btnRenameFolder2Click();
    void btnShortcutPanelClick();
    void cShortcutViewFillComplete();
    // A favourite button: the active tree's root becomes the favourite's folder.
    void mnFavoritesClick(int favorite);
    // The favourite last pressed (its button's context menu) and its "Delete".
    void ToolButton9MouseDown(int favorite);
    void mnDelShortcutClick();
    void btnAddToFavorites2Click();
    // The favourites' link files, in the favourites list's order.
    QStringList Favorites() const;
    void btn2ndTreePaneVert2Click();
    void btn2ndTreePaneHorz2Click();
    void ShowSecondTree(bool show);
    // An item of the date filter menu (its tag 0..24).
    void N10years1Click(int tag);
    // A tree's date filter switch: set, the tree lists its folders again through the filter.
    void SetTreeFilter(TShellTree* tree, bool on);
    bool GetTreeFilter(const TShellTree* tree);
    void btnFilterClick();
    void btnSearchArtistClick();
    void btnSearchAlbumClick();
    void cbbFileFilterChange();
    void cbbFileFilterCloseUp();
    void tmRefocusTimer();
    // The first item of the artist (album) jump box alike the text (fuzzy, 16 characters,
    // 0.8); -1 for none.
    int FindArtistItem(const QString& text) const;
    int FindAlbumItem(const QString& text) const;
    // ---- identification (source panel, album lookup, lower tabs, web pane)
    TStudioIdentification& Identification() { return *identification_; }
    // ---- player, messages, pictures and upkeep
    vcl::TPanel* tbPlayer;
    vcl::TComboBox* cbAlbum;
    vcl::TComboBox* lbAlbumRating;
    vcl::TComboBox* lbSongRating;
    vcl::TComboBox* cbSongs;
    vcl::TSpeedButton* btnPlay;
    vcl::TSpeedButton* btnPause;
    vcl::TSpeedButton* btnStop;
    vcl::TSpeedButton* btnPrevious;
    vcl::TSpeedButton* btnNext;
    vcl::TSpeedButton* btnAutoplay;
    vcl::TSpeedButton* btnMute;
    vcl::TSpeedButton* btnLocateSong;
    vcl::TTrackBar* cOffsetBar;
    vcl::TTrackBar* cVolumeBar;
    vcl::TTrackBar* cVolumeBar2;
    vcl::TTimer* tmSongPosChange;
    TStudioMessages* Messages;
    TStudioTrayMenu* mnTray;
    vcl::TTwoPaneSplitter* spFilesImage;
    vcl::TTwoPaneSplitter* spFiles;
    vcl::TPanel* pnlLowerPanel;
    TFolderImagePane* pnlPicture;
    TPictureCommands* PictureCommands;
    vcl::TSpeedButton* btnImagePane;
    vcl::TSpeedButton* btnCloseImagePanel;
    vcl::TSpeedButton* btnCloseInternetPanel;
    vcl::TSpeedButton* btnSettings;
    vcl::TSpeedButton* btnAbout;
    vcl::TSpeedButton* btnFeedback;
    vcl::TSpeedButton* btnVolume;
    vcl::TSpeedButton* btnShowPlayer;
    vcl::TSpeedButton* btnTreePane;
    vcl::TSpeedButton* btnExit;
    // The tag editor group under the list: it places the tag pane pnlTagEdit.
    vcl::TPanel* pnlDetails2;
    // The shared pop-up volume form while btnVolume is down (made at its first opening).
    TfrmVolume* frmVolume = nullptr;
    // The engine's last state (0 none, 1 playing, 2 paused, 3 stopped).
    int PlayerState = 0;
    // What the player controls drive (gAlbumPlayer's view, or the services' player); may be null.
    TStudioAlbumPlayer* StudioPlayer() const { return services_.AlbumPlayer; }

    // Plays the file from `startSecond`: with fewer than two artists listed, as a song of the
    // album of the listed files; otherwise alone, as an album of its own.
    void PlayFile(const QString& path, int startSecond);
    // Refills the song box (at most 64 songs) and the tray's "Songs" from the player's album.
    void FillSongList();
    void btnPlayClick();
    void btnPauseClick();
    void btnStopClick();
    void btnPreviousClick();
    void btnNextClick();
    void btnAutoplayClick();
    void btnMuteClick();
    void cVolumeBarChange(vcl::TTrackBar* bar);
    void OffsetBarChange();
    void tmSongPosChangeTimer();
    void cbAlbumChange();
    void cbSongsChange();
    // The pop-up volume form under btnVolume: shown while the button is down.
    void btnVolumeClick();
    void btnVolumeMouseDown();
    // The active tree selects the folder of the file in play.
    void btnLocateSongClick();
    // "Show Theater": the running theater comes to the front, else the theater starts.
    void btnShowPlayerClick();
    // A key released in the window: numeric-keypad 5 is Play.
    void cOffsetBarKeyUp(int key);
    // The player's state event.
    void PlayerStateChanged(int code, const TStudioPlayEvent* song);
    // The rows of the file playing and of the one before (-1 none).
    int PlayingItem() const;
    // The studio player plays or pauses this file.
    bool IsPlayingFile(const QString& path) const;
    int PreviousPlayingItem() const;
    // The album history behind cbAlbum's entries.
    const std::vector<TStudioHistoryInfo>& AlbumHistory() const { return albumHistory_; }

    // The pane buttons: btnCloseTreePanel closes the folder trees, btnCloseBrainzPanel the
    // lookup group over the list, btnCloseImagePanel the picture pane; btnCloseInternetPanel
    // maximises or restores the lower panel.
    vcl::TSpeedButton* btnCloseTreePanel;
    vcl::TSpeedButton* btnCloseBrainzPanel;
    void btnCloseTagPanelClick(vcl::TSpeedButton* sender);
    void btnDetailViewClick(vcl::TSpeedButton* sender);
    // "Settings", "About" and the feedback page.
    void btnCheckForUpdateClick(vcl::TSpeedButton* sender);
    TfrmConfig* ConfigForm();
    TLowerPanelToggle& LowerPanelToggle();
    // "Folders": shows or hides the folder trees.
    void btnTreePaneClick();
    // "Exit Application": closes the window, then ends the application.
    void btnExitClick();
    // "Donate": the maker's donation page, with the plain build number, in the default browser.
    vcl::TSpeedButton* btnDonate;
    // The player tool bar's context menu: "Player Controls" (checked at start) shows the bar
    // while it is checked.
    vcl::TPopupMenu* mnToolbarTop;
    vcl::TMenuItem* mnShowPlayerControls;
    void mnShowPlayerControlsClick();
    // The tag editor group's layout for its size and the tab shown.
    void pnlDetails2ConstrainedResize();
    // A resize of the folder or the player tool bar (`bar`): from the fourth on, the address
    // box follows the folder bar's width and the player bar's controls sit 4 pixels lower.
    void tbFolderTreeResize(vcl::TControl* bar);
    // On the "Explore" tab the lower panel shrinks to its bar.
    void FormResize();
    // A double click on a recolourable panel: the colour dialog, previewed live on the panel.
    void pnlImageStatusBarDblClick(vcl::TPanel* panel);
    // The picture pane's items of the file list's menu for a row (an image file), the "Play"
    // item's command, and their commands; false for a command of another part.
    std::vector<TMenuItem> PictureMenuItems(const TFileRow& row);
    bool PlayerPictureCommand(int command);
    // Null unless the services turned it on.
    TLoaderWatchdog* LoaderWatchdog() const;
    // ---- tag editing
    vcl::TPanel* pnlTagEdit;
    vcl::TEdit* eArtist;
    vcl::TEdit* eAlbum;
    vcl::TMaskEdit* eYear;
    vcl::TMaskEdit* eTrack;
    vcl::TEdit* eTitle;
    vcl::TEdit* eComment;
    vcl::TEdit* eGenre;
    vcl::TComboBox* cbGenre;
    // The user's own genres ("My Genres.txt", read at creation) and the button that edits them.
    vcl::TComboBox* cbMyGenres;
    vcl::TButton* btnEditMyGenres;
    vcl::TLabel* lblV1;
    vcl::TLabel* lblV2;
    vcl::TLabel* lblFilename;
    vcl::TButton* btnSave;
    vcl::TButton* btnSaveAll;
    vcl::TButton* btnSaveChanges;
    vcl::TButton* btnUndo;
    vcl::TButton* btnRedo;
    vcl::TButton* btnCancelSave;
    // The same cancel on the tabs that hide btnCancelSave: a save started there can be stopped
    // there too.
    vcl::TButton* btnCancelSave1;
    vcl::TCheckBox* cbRenameFiles;
    vcl::TCheckBox* cbRenameArtist;
    vcl::TCheckBox* cbRenameYear;
    vcl::TCheckBox* cbRenameAlbum;
    vcl::TCheckBox* cbRenameTrack;
    vcl::TCheckBox* cbRenameSong;
    vcl::TEdit* eSeperatorText;
    vcl::TCheckBox* cbEditRenameDetails;
    vcl::TEdit* eFileFormat;
    vcl::TCheckBox* cbMoveFiles;
    // "Focus on new folder" (its caption a label of its own beside it), enabled while files are
    // moved: after a save that moved the files into one folder the tree goes there.
    vcl::TCheckBox* cbMoveFocusOnNewFolder;
    vcl::TLabel* lblMoveFocusOnNewFolder;
    vcl::TCheckBox* cbMoveGenre;
    vcl::TCheckBox* cbMoveArtist;
    vcl::TCheckBox* cbMoveYear;
    vcl::TCheckBox* cbMoveAlbum;
    vcl::TEdit* eDirSeperatorText;
    vcl::TCheckBox* cbEditMoveDetails;
    vcl::TEdit* eSubfolderFormat;
    vcl::TLabel* lblFileNewName;
    vcl::TLabel* lblSubfolderName;
    vcl::TLabel* lblMovePath;
    // 500 ms after the last change of a rename option every row's new name is computed again.
    vcl::TTimer* tmDeferredFilenameUpdate;
    // ---- the focused row's display: a focus change restarts it and the row is shown when the
    // list has been still for its interval, so a held arrow key does not refill the pane per row.
    vcl::TTimer* tmDelayedFocusedDataChange;
    static constexpr int kFocusedDataChangeMs = 300;
    void tmDelayedFocusedDataChangeTimer();
    // The edit fields, their labels and lock pictures, indexed by TEditField.
    std::array<vcl::TEdit*, kEditFieldCount> FieldEdits() const;
    std::array<vcl::TLabel*, kEditFieldCount> FieldLabels() const;
    std::array<vcl::TImage*, kEditFieldCount> FieldLocks() const;
    // The rename ('A', 'Y', 'B', 'T', 'S') and move ('G', 'A', 'Y', 'B') option boxes.
    vcl::TCheckBox* RenameBoxOf(QChar code) const;
    vcl::TCheckBox* MoveBoxOf(QChar code) const;
    // The focused row into the tag pane (its fields, their states and the rename preview).
    void ShowFocusedItem();
    // The save buttons; Save All returns false when its question was answered No.
    void btnSaveClick();
    bool btnSaveAllClick();
    void btnSaveChangesClick();
    void btnUndo2Click();
    void btnRedo2Click();
    void btnCancelSave2Click();
    // The "My Genres" dialog over cbMyGenres' items; the list is written to "My Genres.txt".
    void btnEditMyGenresClick();
    TTagSaver& Saver();
    TFieldEditor& FieldEditor();
    // The studio's items of the file list's context menu for the focused row, with the list
    // column the mouse was over (separators as command 0), and their commands.
    std::vector<TMenuItem> StudioMenuItems(int clickedColumn);
    void FileListCommand(int command, int clickedColumn);
    // "Save and Remove": the selected rows are saved and leave the view once written.
    void SaveAndRemove();
    // The lookup edits take the focused row's album, artist (or "Various Artists") and title,
    // and the template fields follow the lookup's artist and album (Edit Tags tab only).
    void ShowLookupFields();
    // The web pane's artist and album picks follow the artist and album edit fields.
    void SyncWebCombos();
    // The save-options menu of the "Save Album" button and its items' click.
    vcl::TPopupMenu* mnSaveOptions;
    vcl::TMenuItem* mnSaveTrack;
    vcl::TMenuItem* mnSaveAlbum;
    vcl::TMenuItem* mnSaveSimilar;
    vcl::TMenuItem* mnSaveAll;
    vcl::TMenuItem* mnSaveOptionsRenameFiles;
    vcl::TMenuItem* mnSaveOptionsRemoveFromView;
    vcl::TButton* btnSaveOptions;
    void mnSaveAllClick(vcl::TMenuItem* item);
    // The "Add Tag V1" and "Add Tag V2" groups: which files a save gives an ID3v1 and an ID3v2
    // tag. "Never" for one while the other is "Never" moves the other to "Smart". Their line
    // pnlTagVersions shows while cbShowTagVersions is checked.
    vcl::TCheckBox* cbShowTagVersions;
    vcl::TPanel* pnlTagVersions;
    vcl::TRadioButton* rbWriteV1Always;
    vcl::TRadioButton* rbWriteV1Smart;
    vcl::TRadioButton* rbWriteV1Never;
    vcl::TRadioButton* rbWriteV2Always;
    vcl::TRadioButton* rbWriteV2Smart;
    vcl::TRadioButton* rbWriteV2Never;
    void rbWriteTagClick(int version, TTagWriteChoice choice);
    // The pane's numbering, split and read-only buttons.
    vcl::TCheckBox* cbCountTrack;
    vcl::TButton* btnAutoNumber;
    vcl::TButton* btnSplitTA;
    vcl::TButton* btnSplitAT;
    vcl::TButton* btnReadOnlyWarning;
    void btnAutoNumberClick();
    // While "Auto Number" is on, a row that becomes current on Edit Tags takes the next number.
    void AutoNumberCurrentRow(int index);
    void btnSplitClick(bool artistFirst);
    // Asks, then gives every read-only listed file its owner's write permission.
    void btnReadOnlyWarningClick();
    // The tag templates: the stored values beside the edit fields, the ">" buttons that store
    // the edit values, the boxes recording what was stored and "Update".
    vcl::TEdit* eTemplateArtist;
    vcl::TEdit* eTemplateAlbum;
    vcl::TEdit* eTemplateGenre;
    vcl::TEdit* eTemplateYear;
    vcl::TButton* btnSetTemplateArtist;
    vcl::TButton* btnSetTemplateAlbum;
    vcl::TButton* btnSetTemplateGenre;
    vcl::TButton* btnSetTemplateYear;
    vcl::TCheckBox* cbTemplateArtist;
    vcl::TCheckBox* cbTemplateAlbum;
    vcl::TCheckBox* cbTemplateGenre;
    vcl::TCheckBox* cbTemplateYear;
    vcl::TCheckBox* cbTemplateAll;
    vcl::TButton* btnUpdateFromTemplate;
    // The store ("Templates.mpc" of the data folder), read when the window is made and written
    // when it closes.
    TTagTemplates& TagTemplates() { return *tagTemplates_; }
    // ">" beside the artist, album, genre or year field.
    void btnSetTemplateClick(TEditField field);
    // A template box or "Update": every row refreshed, the user's values kept.
    void cbTemplateClick(vcl::TCheckBox* sender);
    // The template fields for an artist and album.
    void ShowTemplateFields(const QString& artist, const QString& album);
    // After a move into subfolders: a new base folder below which they are made (only on the
    // file system of the tree's root), the folder's other files moved along, and the folder a
    // move emptied sent to the trash.
    // Their line shows while files are moved.
    vcl::TPanel* pnlMoveOptions;
    vcl::TCheckBox* cbNewBaseFolder;
    vcl::TButton* btnMoveBaseFolder;
    vcl::TLabel* lblNewBaseDrive;
    vcl::TLabel* lblMoveBaseFolder;
    vcl::TCheckBox* cbFileMoveNonAudio;
    vcl::TCheckBox* cbFileMoveDeleteEmptyFolder;
    // "Select...": the base folder from a folder dialog.
    void btnMoveBaseFolderClick();
    // The move options' controls enabled as moving allows, and their values into the namer's and
    // the saver's options (a rename option changed).
    void ApplyMoveOptions();
    // The further file-name options, shown while cbAdditionalOptions is checked: two
    // replacement pairs, the letter case, the artist, album and total length limits (cut at
    // word breaks with cbCutWholeWords) and the text for invalid characters. A replacement or
    // that text loses, with a message, any character a file name cannot hold.
    vcl::TCheckBox* cbAdditionalOptions;
    vcl::TPanel* pnlAdditionalOptions;
    vcl::TEdit* eReplace1;
    vcl::TEdit* eReplaceWith1;
    vcl::TEdit* eReplace2;
    vcl::TEdit* eReplaceWith2;
    vcl::TRadioButton* rbKeepCase;
    vcl::TRadioButton* rbFilenameAllLowercase;
    vcl::TRadioButton* rbFilenameAllUppercase;
    vcl::TCheckBox* cbMaxLengthArtist;
    vcl::TSpinEdit* eMaxLengthArtist;
    vcl::TCheckBox* cbMaxLengthAlbum;
    vcl::TSpinEdit* eMaxLengthAlbum;
    vcl::TCheckBox* cbMaxLengthTotal;
    vcl::TSpinEdit* eMaxLengthTotal;
    vcl::TCheckBox* cbCutWholeWords;
    vcl::TEdit* eReplaceInvalidWith;
    void eReplaceInvalidWithChange(vcl::TEdit* edit);
    // Their values into the namer's options (a rename option changed).
    void ApplyNameOptions();
    // "Preview Filename" on the Rename/Move tab (its Tag 1 while down): there the option boxes,
    // separators, patterns and letter case rename the rows as they change, and the save buttons
    // work, only while it is down. Its click recomputes every row's new name.
    vcl::TSpeedButton* btnShowRenameInfo = nullptr;
    void btnShowRenameInfoClick();
    // Rename/Move with "Preview Filename" down, or Edit Tags with "and rename files" checked.
    bool PreviewMode() const;
    // The position menus of the rename and move boxes (a right click on a box): the clicked
    // box's position is checked ("1. Position" ...), and an item moves the box there, the boxes
    // between shifting by one. The order is not stored.
    vcl::TPopupMenu* mnRenameOrder = nullptr;
    vcl::TPopupMenu* mnMoveOrder = nullptr;
    void mnRenameOrderPopup(vcl::TCheckBox* box);
    void mnMoveOrderPopup(vcl::TCheckBox* box);
    void mnRename5thClick(vcl::TMenuItem* item);
    void mnMove4thClick(vcl::TMenuItem* item);
    // "Lock Changes" fixes the values the sources proposed (the selected rows, else the rows of
    // the edited artist and album); "Unlock Changes" (btnResetClick, also Ctrl+R in a field)
    // releases every fixed value. Both show on Edit Tags only.
    vcl::TButton* btnLockChanges = nullptr;
    vcl::TButton* btnReset = nullptr;
    void btnLockChangesClick();
    void btnResetClick();
    // Beside "Lock Changes": the lock pictures that fix, in the rows "Lock Changes" takes, the
    // track numbers (the titles) an information source proposed. Each click fixes them; the
    // picture shows closed and open in turn.
    vcl::TImage* imgLockFreedbTracks = nullptr;
    vcl::TImage* imgLockFreedbTitles = nullptr;
    void imgLockFreedbClick(vcl::TImage* sender);
    // A double click in a text field selects its whole text.
    void eTrackDblClick(vcl::TWinControl* sender);
    // The boxes' placeholders ('A', 'Y', 'B', 'T', 'S'; 'G', 'A', 'Y', 'B') in their order.
    std::vector<QChar> RenameBoxOrder() const;
    std::vector<QChar> MoveBoxOrder() const;

    // ---- saving: the folder trees' commands on whole folders
    // "Add to Favorites" (32776) of the tree's selected folder; "Copy to" (32900 + N) and "Move
    // to" (33000 + N) into target N of the other tree's copy and move targets.
    void FolderTreeCommand(TShellTree* tree, int command);
    // "Rename after mp3Tag" (32850, offered when an mp3 file lies below the folder): the tree's
    // selected folder takes the name the folder pattern of the settings makes of its first audio
    // file's tag, as "Name Folder After Tag Information" does for the active tree.
    void RenameFolderAfterTagOf(TShellTree* tree);
    // "Import" of the favourites: the library's start folders that are no favourites yet.
    vcl::TToolButton* btnImportFavorites = nullptr;
    void btnImportFavoritesClick();

protected:
    win::LRESULT WndProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;
    bool CloseQuery() override;

private:
    // TRowListView over cFileView.
    int Count() const override;
    TFileRow& Row(int index) const override;
    bool IsSelected(int index) const override;
    int SelectedCount() const override;
    int FocusedIndex() const override;
    // TRowEvents.
    void RepaintRow(int index) override;
    void ShowFocusedFields() override;
    void AddJumpArtist(const QString& artist) override;
    void AddJumpAlbum(const QString& album) override;
    void RepaintLookupTracks() override;

    void buildControls();
    void readSettings();
    void bindListEvents();
    void bindTreeEvents(TShellTree* tree);
    // The user opened a folder's name for editing in one of the trees.
    void treeEditStarted(TShellTree* tree, const QString& path);
    void tmCheckForTreeEditCancelTimer();
    void applyCommandLine();
    void FormClose();

    // List events.
    void cFileViewFillStart();
    bool cFileViewAddItem(const TShellListItem& item);
    bool FilterNewRow(TShellListItem& item);
    void cFileViewDInsert(int index);
    void cFileViewDFolderChanged();
    void cFileViewFillComplete();
    void cFileViewDDeleteItem(TShellListItem& item);
    void cFileViewKeyPress(QChar key);
    void tagRead(uint64_t rowId, std::unique_ptr<TMP3Tag> tag);
    int indexOfRowId(uint64_t rowId);
    void fillRowTexts(TFileRow& row);
    void refill();
    void restoreHistory(const TShellHistory& entry);
    TShellHistory historyOfActiveTree() const;
    void updateHistoryButtons();
    void setStatusTexts();
    void mGUITimerTimer();
    void powerBroadcast(win::WPARAM event);
    void queueUntaggedRows();
    // Cancels both reader stages and waits; false (nothing done) when a wait runs already.
    bool cancelReaders();
    void rememberFocus();
    void restoreFocus();
    void exchangeColumnWidths(int oldTab, int newTab);
    QString nameFilterOfTab() const;

    // ---- player, messages, pictures and upkeep
    class TMessageHost;
    class TWindowPictureHost;
    // The hosts, the lower panel's toggle and the watchdog, complete only in the topic's files.
    struct TPlayerParts;
    struct TPlayerPartsDelete {
        void operator()(TPlayerParts* parts) const;
    };
    void buildPlayerBar();
    void buildPicturePane();
    void startUpkeep();
    // This topic's part of the status timer: the tray's volume entry, Play, the Images button.
    void playerStatusTick();
    // The player's and the messages' window messages; true when answered.
    bool playerWndProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam, win::LRESULT& result);
    void playerSaveSettings();
    void showPlayingRows(const QString& path, bool clear);
    bool playRowIfTagged(int index);
    int playingRowByPath() const;
    void addHistoryEntry(const TStudioHistoryInfo& entry);
    void selectSongEntry(int index);
    void setPositionBar(int position);
    // The folder shown changed: the picture pane lists its pictures.
    void pictureFolderChanged();
    // ShowFocusedItem's part for a focused row: Play's state, an image row shown in the
    // picture pane, autoplay.
    void showFocusedPlayerItem();
    void buildUpkeepControls();
    // The close buttons of the folder trees and of the lookup group (once both are built).
    void buildCloseButtons();
    void closeLookupPane();
    // The lower panel follows the tabs (maximised on "Internet") and, until the user moves its
    // bar, keeps to its tab bar.
    void lowerPanelTabChange();
    void keepLowerPanelAtItsBar();
    // A lower tab chosen while the panel keeps to its bar opens the panel for the page (the
    // lower tabs are watched once the identification has built them).
    void watchLowerTabs();
    void openLowerPanelForItsPage();
    int lowerPanelBarHeight() const;
    // Each main tab keeps its own panes: whether the picture pane shows, the position of the bar
    // between list and picture (spFiles) and, once the user has moved it, of the bar over the
    // lower panel (spFilesImage), in pixels; 0 is a position not remembered yet, which leaves
    // the bar where it is.
    void rememberTabPanes(int tab);
    void restoreTabPanes(int tab);
    // The controls that work on the focused row's tag are enabled only while there is one.
    void enableFocusedRowControls();
    void enablePictureCommands();
    // Folders, Images and the second tree's two buttons down while their panes show.
    void followPaneButtons();
    vcl::TPanel* treeGroupPanel(TShellTree& tree, vcl::TWinControl& pane, const char* name);
    vcl::TPanel* groupPanelOf(const TShellTree* tree) const;

private:
    std::unique_ptr<TPlayerParts, TPlayerPartsDelete> parts_;
    TfrmConfig* configForm_ = nullptr;
    std::vector<TStudioHistoryInfo> albumHistory_;
    QString playingPath_;
    // The tree whose edit tmCheckForTreeEditCancel watches.
    TShellTree* editedTree_ = nullptr;
    QString previousPlayingPath_;
    int songPosition_ = 0;
    int songLength_ = 0;
    bool settingPositionBar_ = false;
    bool mirroringVolume_ = false;

    TkxIniFile& settingsFile_;
    QStringList arguments_;
    TStudioWindowServices services_;
    TStudioWindowSettings settings_;
    std::unique_ptr<TInfoSources> ownSources_;
    std::unique_ptr<TRowNamer> ownNamer_;
    std::unique_ptr<TRowLookup> ownLookup_;
    std::unique_ptr<TStudioRows> rows_;
    std::unique_ptr<TStudioTagReader> tagReader_;
    TDateFilter dateFilters_[2];

    TShellTree* activeTree_ = nullptr;
    std::vector<TShellHistory> backList_;
    std::vector<TShellHistory> forwardList_;
    std::vector<TShellHistory> addressEntries_;
    QString pendingSelectFile_;
    TFolderNameParts folderName_;
    QSet<QString> hiddenFiles_;
    QSet<QString> shownOnly_;
    int audioFileCount_ = 0;
    int totalPlayTime_ = 0;
    // The play time of the rows the tag reader showed since the fill started (lblTrackTotal).
    int trackTotal_ = 0;
    int displayPosition_ = 0;
    int refocusIndex_ = -1;
    int rememberedFocus_ = -1;
    uint64_t rememberedFocusId_ = 0;
    uint64_t nextRowId_ = 1;
    int tab_ = kTabEditTags;
    bool firstShowDone_ = false;
    bool newFolderFill_ = false;
    bool fillPending_ = false;
    // Rows queued for the reader and not handed over yet.
    int queuedTags_ = 0;
    bool treeFill_ = false;
    bool refreshAll_ = false;
    bool waiting_ = false;
    bool closeAfterWait_ = false;
    bool closed_ = false;
    vcl::TTwoPaneSplitter* movedSplitter_ = nullptr;
    // gAlbumPlayer and the player controls' view of it: made with the window when the services
    // give the controls a player of their own, else at the first play.
    void createAlbumPlayer();
    std::unique_ptr<TAlbumPlayer> albumPlayer_;
    std::unique_ptr<TStudioAlbumPlayer> ownStudioPlayer_;
    // The player controls' player until the first play makes the two above.
    std::unique_ptr<TDeferredStudioPlayer> deferredPlayer_;

    // ---- the folder tools
    void buildFolderTools();
    void setTreeRoot(const std::function<void(TShellTree&)>& change, vcl::TToolButton* button);
    void showDateFilterOf(const TShellTree* tree);
    // Lists the tree's folders again through its date filter with the period of `periodIndex`.
    void applyTreeDateFilter(TShellTree* tree, int periodIndex);
    // The folder that holds the first file below `folder` passing the album test; empty.
    QString findSearchFile(const QString& folder, const std::function<bool(const TAlbum&)>& test);
    const TAlbum* searchAlbum(const QString& path);
    void selectSearchResult(const QString& found, const QString& notFound, const QString& title);
    int pressedFavorite_ = -1;
    QString artistSearchText_;
    QString albumSearchText_;
    std::map<QString, std::unique_ptr<TAlbum>> searchAlbums_;
    // The focused row's artist and album the jump boxes last followed.
    QString jumpArtist_;
    QString jumpAlbum_;

    // ---- identification
    friend class TStudioIdentification;
    // Made before the rows, whose source rules and lookup it provides unless the services do.
    void createIdentification();
    std::unique_ptr<TStudioIdentification> identification_;
    // A tree's selection is taken up this long after it stops changing (once the start is done).
    static constexpr int kTreeChangeDelayMs = 60;
    // The files column (tabs, jump bar, list, status bar), which the debug list joins when made.
    vcl::TPanel* filesPanel_ = nullptr;

    // ---- tag editing
    void buildEditingPane();
    void buildSaveOptions(QHBoxLayout* line);
    void buildPaneCommands(QVBoxLayout* pane);
    void buildTagVersions(QHBoxLayout* commands, QVBoxLayout* pane);
    void buildMoveOptions(QHBoxLayout* renameLine, QVBoxLayout* pane);
    void buildNameOptions(QHBoxLayout* renameLine, QVBoxLayout* pane);
    // The rename, move and file-name options from the settings read at creation, and back into
    // them before they are written at close.
    void showRenameSettings();
    void storeRenameSettings();
    void buildTemplateFields(QVBoxLayout* pane);
    void bindEditingEvents();
    void saveTagTemplates();
    // "Auto Number" off (every save and the end of "Auto-Number" turn it off).
    void autoNumberOff();
    // The list's focus moved to the row (-1: none).
    void focusedRowChanged(int index);
    // Set while the focused-row timer shows a row while the tag workers still have rows queued:
    // the lookup edits keep what they show until the list has settled.
    bool holdLookupFields_ = false;
    std::unique_ptr<TTagTemplates> tagTemplates_;
    void cFileViewContextMenu(vcl::TPopupMenu& menu);
    void cFileViewItemChecked(int index);
    std::array<vcl::TEdit*, kEditFieldCount> fieldEdits_ {};
    std::array<vcl::TLabel*, kEditFieldCount> fieldLabels_ {};
    std::array<vcl::TImage*, kEditFieldCount> fieldLocks_ {};
    std::array<std::pair<QChar, vcl::TCheckBox*>, 5> renameBoxes_ {};
    std::array<std::pair<QChar, vcl::TCheckBox*>, 4> moveBoxes_ {};
    TRenameOptions renameOptions_;
    std::unique_ptr<TStudioEditing> editing_;
    // The position menus: the box they were opened on, and the boxes laid out in their order.
    void buildBoxOrderMenus(QBoxLayout* renameLine, QBoxLayout* moveLine);
    static void layOutBoxes(QBoxLayout* line, const std::vector<vcl::TCheckBox*>& boxes);
    vcl::TCheckBox* orderMenuBox_ = nullptr;
    QBoxLayout* renameBoxLine_ = nullptr;
    QBoxLayout* moveBoxLine_ = nullptr;

    // ---- saving
    // The player a save stops: the services' one, else the window's own album player.
    TSavePlayer* savePlayer();
    std::unique_ptr<TSavePlayer> ownSavePlayer_;
    void buildFolderCommands();
    void folderTreeContextMenu(TShellTree* tree);
    // The favourites pane shows the favourites folder again.
    void refillFavorites();
};
