#pragma once

// TfrmFolderBrowser, the library manager: the modal dialog in which the user chooses the
// folders of the music library (the file manager's start directories), orders them, starts
// and watches their scans and sets the scanner's rules. It polls the file manager's status
// record from its timer and tells the theater (TTheaterDialogServices) when a scan starts.
// Main thread only.

#include "platform/vcl/forms.h"

#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class TFileManager;
class TMultiAlbumSettings;
class TScannerRules;
class TShellTree;
struct TShellRowLook;
class TTheaterDialogServices;

namespace vcl {
class TButton;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TListView;
class TTimer;
}  // namespace vcl

class TfrmFolderBrowser : public vcl::TForm {
public:
    // Called with (folder, 0) when the user selects a folder in the tree and with (the tree's
    // folder, 4) when the dialog closes.
    using TNotifyFolder = std::function<void(const QString& folder, int code)>;

    // Row flags of the tree.
    static constexpr int kRowShown = 1;
    static constexpr int kRowInLibrary = 8;
    static constexpr int kRowLibraryFolder = 16;
    static constexpr int kRowAlbumsBelow = 32;
    static constexpr int kRowHoldsAlbum = 64;
    static constexpr int kRowQueued = 1024;

    TfrmFolderBrowser(vcl::TComponent* owner, TFileManager& manager, TMultiAlbumSettings& organizer,
                      TTheaterDialogServices& services);
    ~TfrmFolderBrowser() override;

    // Fills the dialog, goes to the folder (or the running scan's, the first library folder,
    // the drop-down's entry) and shows it modally; nothing while it is already shown. At its
    // close the start directories are saved, then Notify(tree folder, 4) runs.
    int ManageFolders(const QString& Folder, TNotifyFolder Notify);

    // ---- handlers -------------------------------------------------------------------------
    void SelectDir(const QString& folder);
    void Add(const QString& dir);
    void btnAddClick();
    void btnRemoveClick();
    void btnRescanClick();
    void btnCancelClick();
    void btnSetPathClick();
    void btnDirUpClick();
    void btnDirDownClick();
    void btnCloseClick();
    void btnShowRulesClick();
    void tmGUITimer();
    // The close check: the folders saved, then Notify(tree folder, 4). Always allows closing.
    bool CanClose();

    // The tree's look of one folder row (also the flags the timer reads).
    void DirTreeRowLook(const QString& folder, TShellRowLook& look);
    // The "Albums added ..." line of a status's counts (added, updated, same, removed).
    QString CountsText(const std::array<int, 4>& counts) const;
    // The "%d Albums" line.
    QString AlbumsText(int count) const;

    // ---- controls ----------------------------------------------------------------------------
    TShellTree* DirTree;
    vcl::TComboBox* cbPaths;
    vcl::TEdit* eSearchPath;
    vcl::TButton* btnSetPath;
    vcl::TListView* lbResults;
    vcl::TLabel* lblLibraryFolders;
    vcl::TButton* btnDirUp;
    vcl::TButton* btnDirDown;
    vcl::TGroupBox* grpFolder;
    vcl::TLabel* lblDirContains;
    vcl::TLabel* lblAlbumCount;
    vcl::TLabel* lblFileScanned;
    vcl::TButton* btnAdd;
    vcl::TButton* btnRemove;
    vcl::TButton* btnRescan;
    vcl::TGroupBox* pnlScanInfo;
    vcl::TLabel* lblScanInfo;
    vcl::TLabel* lblScanInfo2;
    vcl::TButton* btnCancel;
    vcl::TLabel* lblNote;
    vcl::TButton* btnShowRules;
    TScannerRules* grpScannerRules;
    vcl::TButton* btnClose;
    // The legend of the tree's colours: each key ("Blue:", "Bold:", "Green:", "Red:") and its
    // meaning.
    vcl::TLabel* lblLegendBlue;
    vcl::TLabel* lblLegendLibrary;
    vcl::TLabel* lblLegendBold;
    vcl::TLabel* lblLegendMusic;
    vcl::TLabel* lblLegendGreen;
    vcl::TLabel* lblLegendQueued;
    vcl::TLabel* lblLegendRed;
    vcl::TLabel* lblLegendOffline;
    // Hidden, they carry the message texts for the language file.
    vcl::TLabel* lblSubfoldersText;
    vcl::TLabel* lblContinueText;
    vcl::TLabel* lblCountsText;
    vcl::TLabel* lblScanningText;
    vcl::TLabel* lblAlbumsText;
    vcl::TLabel* lblFolderManagerText;
    vcl::TTimer* tmGUI;
    vcl::TTimer* tmEngageScanLoop;

    // The dialog's lists of folders added and removed while it is open.
    const QStringList& AddedFolders() const { return added_; }
    const QStringList& RemovedFolders() const { return removed_; }

private:
    void createControls();
    void createLegend();
    void nameControls();
    void fillResults();
    void fillDropDownPaths();
    void refreshTreeItems();
    void collectAlbumFolders();
    void goToFolder(const QString& folder);
    void listIndexChanged();
    void selectListEntry(int index);
    void showScanStart(const QString& folder);
    void showScanEnd();
    void afterScanButton();
    void swapEntries(int index, int other);
    void paintOfflineEntries();
    void scanLoop();
    QString treeFolder() const { return treeFolder_; }
    bool isLibraryFolder(const QString& folder) const;
    bool inLibraryFolder(const QString& folder) const;

    TFileManager& manager_;
    TTheaterDialogServices& services_;
    TNotifyFolder notify_;
    QString treeFolder_;
    // What the timer last showed of the status record.
    QString shownFolder_;
    QString shownCurrentFolder_;
    bool shownDone_ = true;
    bool scanShown_ = false;
    bool stopLoop_ = false;
    bool loopRunning_ = false;
    bool closeConfirmed_ = false;
    bool listHandlerDetached_ = false;
    QStringList added_;
    QStringList removed_;
    // The library's album folders, sorted, for the row looks.
    std::vector<QString> albumFolders_;
};
