#pragma once

// TfrmToGo, the to-go window ("Zorvane-To Go"): the jobs of the to-go copier (TToGo) with
// their target files, the folder format options, the target drives (the mounted volumes) with
// the target's folder tree and files, the space bars, and Start. Targets that are identical to
// their source are drawn blue (a comparison worker finds them); Start copies in the window
// thread, keeping the window alive through the progress callback. Closing or freeing the
// window while it copies cancels the copy; the model lives until the copy has returned.
// Created on first use (GetToGoForm) and kept. Window thread only.

#include "platform/vcl/canvas.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/placed_control.h"

#include <QImage>
#include <QStringList>

#include <functional>
#include <memory>
#include <unordered_map>

class TAlbumListIterator;
struct TCompareFilesInfo;
class TkxListThreadIF;
class TMountWatch;
class TShellList;
class TShellTree;
class TSongListIterator;
class TTheaterDialogServices;
class TToGo;
struct TVolume;

namespace vcl {
class TButton;
class TCanvas;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TPaintBox;
class TProgressBar;
class TRadioButton;
class TSpinEdit;
class TTimer;
}  // namespace vcl

class TfrmToGo : public vcl::TForm {
public:
    // Start button states (its tag).
    enum { kReady = 0, kCopying = 1, kNothingToDo = 2 };

    TfrmToGo(vcl::TComponent* owner, TTheaterDialogServices& services);
    ~TfrmToGo() override;

    TToGo& Model() const { return *toGo_; }
    int StartState() const { return startState_; }

    // Centres the window on the theater and shows it.
    void ShowToGo();
    // A job of the iterator's songs under `name` (or "name(n)" when that job exists), into the
    // drive's folder of that name; shows the window first when hidden. The theater's to-go
    // command.
    void AddJobFromSongs(TSongListIterator& songs, const QString& name);
    // The key a new job of that name gets: the name, else "name(1)", "name(2)", ...
    QString FreeJobKey(const QString& name) const;

    // Rebuilds what the model changed, fills the lists, draws the job bar and sets Start; with
    // `compare` every item is queued for comparison.
    void RefreshJobs(bool compare);
    // Runs the queued comparisons now (the workers would run them in turn).
    void DrainComparisons();

    // What a target row shows: blue for an identical target, else black.
    vcl::TColor TargetColor(int overallIndex) const;
    // The drives the list shows for the check boxes (mount points).
    // The mount points of the volumes the user would copy to (UserCopyVolume) whose kind is
    // shown, in the system's order.
    QStringList ShownDrives() const;
    bool ShowsDrive(const TVolume& volume) const;
    const QImage& JobBar() const { return jobBar_; }
    const QImage& DriveBar() const { return driveBar_; }
    const QStringList& Texts() const { return texts_; }

    // ---- handlers ---------------------------------------------------------------------------
    void FormShow();
    void FormClose();
    void btnTakeOutClick();
    void btnJobsClearClick();
    void cbAllJobsClick();
    void lbJobsClick();
    void lbJobsKeyDown(int& key);
    void lbJobDstFilesKeyDown(int& key);
    void rbFormatClick(int tag);
    void FolderFormatChanged();
    void btnApplyFormatClick();
    void btnDirOptionsClick();
    void btnDrivesClick();
    void cbCopyImagesClick();
    void cbCreatePlaylistsClick();
    void DriveTypeClick();
    void RefreshDrives();
    void shDrivesClick();
    void SelectDrive(const QString& drive);
    void btnExploreClick();
    void btnFolderClick();
    // A change on disk (a volume mounted or unmounted, a file of the target's listed folder
    // made, removed or written) starts tmDriveChange while the window shows; 1.5 s later the
    // space is read again.
    void diskChanged();
    void tmDriveChangeTimer();
    // The progress callback of the copy (window thread): true while the copy may go on.
    bool CopyProgress(const QString& source, const QString& target, qint64 size, qint64 copied);

    // Opens a folder in the desktop's file manager ("Explore..." and "Open Explorer"); by
    // default through xdg-open; false when no file manager could be started, which the window
    // then says in its file label. A test or a tool may put its own in.
    std::function<bool(const QString& folder)> OpenFolder;
    // Runs at every step of a copy before the window shows it (a tool paces a copy with it, so
    // that a person can watch one).
    std::function<void()> OnCopyStep;

    // ---- controls ----------------------------------------------------------------------------
    vcl::TListBox* lbJobs;
    vcl::TCheckBox* cbAllJobs;
    vcl::TButton* btnJobsClear;
    vcl::TListBox* lbJobDstFiles;
    vcl::TPaintBox* pbDstFiles;
    vcl::TLabel* lblCopyFilename;
    vcl::TProgressBar* pbFile;
    vcl::TProgressBar* pbTotal;
    vcl::TButton* btnTakeOut;
    vcl::TButton* btnExit;
    vcl::TCheckBox* cbCreatePlaylists;
    vcl::TCheckBox* cbCopyImages;
    vcl::TCheckBox* cbExplorerWhenDone;
    vcl::TButton* btnDirOptions;
    vcl::TButton* btnDrives;

    vcl::TGroupBox* pnlDirOptions;
    vcl::TRadioButton* rbTags;
    vcl::TRadioButton* rbTagsExpert;
    vcl::TRadioButton* rbOriginalPath;
    vcl::TRadioButton* rbNoFolders;
    vcl::TCheckBox* cbArtistFolder;
    vcl::TCheckBox* cbAlbumFolder;
    vcl::TEdit* edFolderFormat;
    vcl::TButton* btnApplyFormat;
    vcl::TComboBox* cbLevels;
    vcl::TCheckBox* cbLimitLength;
    vcl::TSpinEdit* seMaxParts;
    vcl::TSpinEdit* seMaxTotal;
    vcl::TCheckBox* cbCutWholeWords;
    vcl::TCheckBox* cbPlaylistFolder;

    vcl::TGroupBox* pnlDrives2;
    vcl::TListBox* shDrives;
    vcl::TCheckBox* cbRemovable;
    vcl::TCheckBox* cbFixed;
    vcl::TCheckBox* cbCD;
    vcl::TCheckBox* cbNetwork;
    vcl::TCheckBox* cbADrive;
    vcl::TCheckBox* cbUnknown;
    vcl::TButton* btnRefresh;
    vcl::TButton* btnExplore;
    vcl::TButton* btnFolder;
    vcl::TPaintBox* barSpace;
    TShellTree* shTree;
    TShellList* shFiles;
    vcl::TTimer* tmDriveChange;

private:
    // A running copy: the model it copies (kept until CopyJobs has returned) and the window,
    // cleared when the window goes.
    struct CopyRun {
        TfrmToGo* window = nullptr;
        std::shared_ptr<TToGo> model;
        bool cancelled = false;
    };
    // A control of the window, named as the language file keys it.
    template <class T>
    T* control(vcl::TWinControl* parent, const QString& name, int left, int top, int width, int height,
               const QString& caption = QString())
    {
        T* made = placed(parent, new T(parent), left, top, width, height, caption);
        made->Name = name;
        return made;
    }
    void createControls();
    void createOptionsPanel();
    void createDrivesPanel();
    void applyFolderFormatToControls();
    void applyFormatButton();
    void fillJobList();
    void fillTargetList();
    void queueComparisons();
    void drawJobBar();
    void drawDriveBar(bool selected);
    void openFolder(const QString& folder);
    void setStartState(int state);
    void readDriveTypes();
    void saveToGoSettings();
    void saveDriveTypes();
    // Shows or hides the panel; its button is captioned "<< text" while it is open, else "text >>".
    void setPanelOpen(vcl::TButton* toggle, vcl::TGroupBox* panel, int textIndex, bool open);
    void drawTarget(int index, vcl::TCanvas& canvas, const vcl::TRect& rect, int state);
    static void runCopy(const std::shared_ptr<CopyRun>& run, int job);
    void copyFinished();
    void showTargetFolder();

    TTheaterDialogServices& services_;
    // Shared with a running copy, which keeps it until CopyJobs has returned.
    std::shared_ptr<TToGo> toGo_;
    std::shared_ptr<CopyRun> run_;
    // Every comparison sent to the workers, until its result is handled.
    std::unordered_map<TCompareFilesInfo*, std::unique_ptr<TCompareFilesInfo>> comparisons_;
    std::unique_ptr<TkxListThreadIF> thCompareFiles;
    std::unique_ptr<TkxListThreadIF> thCompareFilesResult;
    std::unique_ptr<TMountWatch> mountWatch_;
    QStringList texts_;
    QImage jobBar_;
    QImage driveBar_;
    int startState_ = kNothingToDo;
    int rememberedJob_ = -1;
    qint64 copiedTotal_ = 0;
    qint64 copyTotal_ = 0;
    bool creating_ = true;
    bool readingDriveTypes_ = false;
    bool filling_ = false;
    bool listingFiles_ = false;
};

// The window, created on first use with the theater's services; null before.
TfrmToGo* GetToGoForm(TTheaterDialogServices& services);
TfrmToGo* ExistingToGoForm();
// ShowToGo and AddJobFromSongs of the window made on first use.
void ShowToGo(TTheaterDialogServices& services);
void AddJobFromSongs(TTheaterDialogServices& services, TSongListIterator& songs, const QString& name);
// At the theater's end: closes a shown window (cancelling a copy), stops its workers and frees it.
void FreeToGoForm();
