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
// Waits that serve the window's events meanwhile (cancelling the reader) are never entered
// twice: a folder change, refill or Refresh All that comes during one is done once it is over,
// and a close waits for its end. Paths compare exactly. Main thread only.

#include "platform/vcl/forms.h"
#include "studio/editing/file_naming.h"
#include "studio/rows/row_services.h"
#include "studio/rows/studio_rows.h"
#include "studio/rows/tag_reader.h"
#include "studio/window/date_filter.h"
#include "studio/window/folder_names.h"
#include "studio/window/studio_command_line.h"
#include "studio/window/studio_settings.h"

#include <QSet>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TkxIniFile;
class TShellList;
class TShellTree;
struct TShellListItem;
class TFieldEditor;
class TSavePlayer;
class TStudioEditing;
class TTagSaver;
struct TMenuItem;

namespace vcl {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TImage;
class TMaskEdit;
class TPanel;
class TPopupMenu;
class TLabel;
class TPageControl;
class TProgressBar;
class TSpeedButton;
class TTimer;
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
    TShellTree* cFileTree2;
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
    vcl::TLabel* lblCurFilename;
    vcl::TTimer* tmDeferredInit;
    vcl::TTimer* mDeferredTreeChange;
    vcl::TTimer* mGUITimer;
    vcl::TTimer* tmWake;
    vcl::TTimer* tmStoreSplitBarPos;
    vcl::TTimer* mDeferredFilterChange;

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
    void RepaintLookupTracks() override {}

    void buildControls();
    void readSettings();
    void bindListEvents();
    void bindTreeEvents(TShellTree* tree);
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

    // ---- tag editing
    void buildEditingPane();
    void bindEditingEvents();
    void cFileViewContextMenu(vcl::TPopupMenu& menu);
    std::array<vcl::TEdit*, kEditFieldCount> fieldEdits_ {};
    std::array<vcl::TLabel*, kEditFieldCount> fieldLabels_ {};
    std::array<vcl::TImage*, kEditFieldCount> fieldLocks_ {};
    std::array<std::pair<QChar, vcl::TCheckBox*>, 5> renameBoxes_ {};
    std::array<std::pair<QChar, vcl::TCheckBox*>, 4> moveBoxes_ {};
    TRenameOptions renameOptions_;
    std::unique_ptr<TStudioEditing> editing_;
};
