/*
 * Builds and runs a modal dialog over the file manager's list of start directories. Selections
 * from the tree, the drop-down, the path box and the list meet in SelectDir, which records
 * treeFolder_; most button handlers act on that folder. Changes go straight to the file manager,
 * and the settings are written when the dialog closes. Scan progress is polled: a timer compares
 * the manager's status record with what was last shown, while a second one-shot timer starts a
 * loop that pumps messages until a scan already running at opening ends. Names must be set before
 * the translation, and the album folder list rebuilt before the tree is redrawn.
 */
#include "theater/dialogs/folder_browser.h"

#include "drawing/colors.h"
#include "foundation/files/wide_paths.h"
#include "foundation/gui/shell_tree.h"
#include "foundation/process/environment.h"
#include "foundation/process/help_texts.h"
#include "foundation/process/languages.h"
#include "foundation/system/places.h"
#include "foundation/system/settings_store.h"
#include "foundation/system/system_services.h"
#include "foundation/text/formatting.h"
#include "foundation/text/log.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_info.h"
#include "platform/vcl/list_controls.h"
#include "platform/vcl/placed_control.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "theater/dialogs/scanner_rules.h"
#include "theater/dialogs/theater_dialog_services.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QTreeWidget>

#include <algorithm>
#include <exception>

namespace {

// Message lines of this dialog are joined with LF CR.
const QString kLineBreak = QStringLiteral("\n\r");

// Returns an empty string while no help table is loaded; the callers take empty to mean that the
// built-in caption stays.
QString helpText(int id)
{
    return gHelpInfos ? gHelpInfos->GetHelpText(id) : QString();
}

// The list entry's caption: the folder's last component, or the whole path when that is
// empty ("/").
QString entryCaption(const QString& folder)
{
    const QString name = QFileInfo(folder).fileName();
    return name.isEmpty() ? folder : name;
}

// If trimming leaves nothing, as it may for a path that is only a separator, the folder comes back
// as it was, so a non-empty path never turns into an empty one.
QString withoutTrailingSeparator(const QString& folder)
{
    const QString trimmed = ExcludeTrailingSlashW(folder);
    return trimmed.isEmpty() ? folder : trimmed;
}

// Runs a handler; a failure is logged as "Exception in <name>" and the dialog stays usable.
template <typename F>
void guarded(const char* name, F&& handler)
{
    // A return inside a handler leaves only that lambda, so code after the guarded call in the
    // same method still runs. Only std::exception and its subclasses are caught; anything else
    // passes through to the caller.
    try {
        handler();
    } catch (const std::exception&) {
        LogError(QStringLiteral("Exception in ") + QString::fromLatin1(name));
    }
}

// These three colours serve both the tree rows and the legend, so a change here keeps the two in
// step.
const vcl::TColor kLibraryColor = BlendColors(vcl::clBlue, vcl::clNavy, 0.6);
const vcl::TColor kOfflineColor = BlendColors(vcl::clRed, vcl::clMaroon, 0.5);
const vcl::TColor kQueuedColor = vcl::clGreen;

}  // namespace

TfrmFolderBrowser::TfrmFolderBrowser(vcl::TComponent* owner, TFileManager& manager,
                                     TMultiAlbumSettings& organizer, TTheaterDialogServices& services)
    : TForm(owner, QStringLiteral("TfrmFolderBrowser")), manager_(manager), services_(services)
{
    Name = QStringLiteral("frmFolderBrowser");
    createControls();
    grpScannerRules = placed(this, new TScannerRules(this, organizer), 8, 404, 600, 260);
    grpScannerRules->SetVisible(false);
    const QString caption = helpText(800);
    SetCaption(caption.isEmpty() ? QStringLiteral("Manage Music Library") : caption);
    SetHint(HelpHint(800));
    // The built-in button captions stay when the help table has no text for the id; the hints are
    // set in either case.
    for (auto [button, id] : {std::pair {btnAdd, 802}, std::pair {btnRemove, 803}}) {
        if (!helpText(id).isEmpty())
            button->SetCaption(helpText(id));
        button->SetHint(HelpHint(id));
        button->SetShowHint(true);
    }
    lbResults->SetHint(HelpHint(808));
    SetClientSize(636, 406);
    // Once CanClose has run, closeConfirmed_ short-circuits the test, so a later close query
    // neither saves the folders nor notifies a second time.
    OnCloseQuery = [this](vcl::TComponent*, bool& allow) { allow = closeConfirmed_ || CanClose(); };
}

TfrmFolderBrowser::~TfrmFolderBrowser()
{
    stopLoop_ = true;
}

void TfrmFolderBrowser::createControls()
{
    DirTree = placed(this, new TShellTree(this), 8, 8, 280, 156);
    DirTree->OnRowLook = [this](const QString& folder, TShellRowLook& look) { DirTreeRowLook(folder, look); };
    // The comparison with treeFolder_ stops a cycle: SelectDir may itself move the tree's
    // selection, but it has stored the folder by then, so the change event it causes ends here.
    DirTree->OnChange = [this](vcl::TComponent*) {
        const QString folder = DirTree->SelectedPath();
        if (!folder.isEmpty() && folder != treeFolder_)
            SelectDir(folder);
    };
    cbPaths = placed(this, new vcl::TComboBox(this, vcl::TComboBox::csDropDownList), 8, 168, 280, 22);
    cbPaths->OnChange = [this](vcl::TComponent*) { goToFolder(cbPaths->Text()); };
    eSearchPath = placed(this, new vcl::TEdit(this), 8, 194, 200, 22);
    btnSetPath = placed(this, new vcl::TButton(this), 212, 193, 76, 24, QStringLiteral("Set Path"));
    createLegend();
    btnSetPath->OnClick = [this](vcl::TComponent*) { btnSetPathClick(); };

    lblLibraryFolders
        = placed(this, new vcl::TLabel(this), 296, 8, 280, 18, QStringLiteral("Folders in the library:"));
    lbResults = placed(this, new vcl::TListView(this), 296, 26, 280, 150);
    lbResults->SetColumns({QStringLiteral("Folder"), QStringLiteral("Path")});
    // Code that moves the list selection only to mirror another change sets listHandlerDetached_
    // first; without it such a move would be taken for a user's choice and navigate again.
    QObject::connect(lbResults->Tree(), &QTreeWidget::itemSelectionChanged, lbResults->Tree(), [this] {
        if (!listHandlerDetached_)
            listIndexChanged();
    });
    btnDirUp = placed(this, new vcl::TButton(this), 580, 73, 48, 24, QStringLiteral("Up"));
    btnDirDown = placed(this, new vcl::TButton(this), 580, 105, 48, 24, QStringLiteral("Down"));
    btnDirUp->OnClick = [this](vcl::TComponent*) { btnDirUpClick(); };
    btnDirDown->OnClick = [this](vcl::TComponent*) { btnDirDownClick(); };

    grpFolder = placed(this, new vcl::TGroupBox(this), 296, 182, 312, 100, QStringLiteral("Folder"));
    lblDirContains = placed(grpFolder, new vcl::TLabel(this), 8, 18, 296, 18);
    lblAlbumCount = placed(grpFolder, new vcl::TLabel(this), 8, 38, 296, 18);
    lblFileScanned = placed(grpFolder, new vcl::TLabel(this), 8, 56, 296, 18);
    lblFileScanned->SetVisible(false);
    btnAdd = placed(grpFolder, new vcl::TButton(this), 8, 72, 90, 24, QStringLiteral("Add"));
    btnRemove = placed(grpFolder, new vcl::TButton(this), 104, 72, 90, 24, QStringLiteral("Remove"));
    btnRescan = placed(grpFolder, new vcl::TButton(this), 200, 72, 90, 24, QStringLiteral("Rescan"));
    btnAdd->OnClick = [this](vcl::TComponent*) { btnAddClick(); };
    btnRemove->OnClick = [this](vcl::TComponent*) { btnRemoveClick(); };
    btnRescan->OnClick = [this](vcl::TComponent*) { btnRescanClick(); };

    // The scan's group spans the dialog: its counts line of four numbers and the folder being
    // scanned need the width, and the note about closing belongs to the scan.
    pnlScanInfo = placed(this, new vcl::TGroupBox(this), 8, 288, 620, 80);
    lblScanInfo = placed(pnlScanInfo, new vcl::TLabel(this), 8, 18, 516, 18);
    btnCancel = placed(pnlScanInfo, new vcl::TButton(this), 532, 14, 80, 24, QStringLiteral("Cancel"));
    btnCancel->OnClick = [this](vcl::TComponent*) { btnCancelClick(); };
    lblScanInfo2 = placed(pnlScanInfo, new vcl::TLabel(this), 8, 38, 604, 18);
    lblNote = placed(pnlScanInfo, new vcl::TLabel(this), 8, 58, 604, 18,
                     QStringLiteral("Note: you can close the dialog while the scanner is active"));
    lblNote->SetVisible(false);
    btnShowRules = placed(this, new vcl::TButton(this), 296, 374, 252, 24,
                          QStringLiteral("Show Scanner Rules (advanced options)"));
    btnShowRules->OnClick = [this](vcl::TComponent*) { btnShowRulesClick(); };
    btnClose = placed(this, new vcl::TButton(this), 552, 374, 76, 24, QStringLiteral("Close"));
    btnClose->OnClick = [this](vcl::TComponent*) { btnCloseClick(); };

    // Hidden labels that carry the dialog's message texts, so that the language file
    // translates them with the controls.
    const auto hiddenText = [this](const QString& caption) {
        auto* label = new vcl::TLabel(this);
        label->SetCaption(caption);
        label->SetVisible(false);
        return label;
    };
    lblSubfoldersText = hiddenText(
        QStringLiteral("'The following sub-folder entries will become unnecessary and will be removed:'"));
    lblContinueText = hiddenText(QStringLiteral("Do you want to continue ?"));
    lblCountsText = hiddenText(QStringLiteral("Albums added: %d removed: %d updated: %d same: %d"));
    lblScanningText = hiddenText(QStringLiteral("Scanning"));
    lblAlbumsText = hiddenText(QStringLiteral("%d Albums"));
    lblFolderManagerText = hiddenText(QStringLiteral("Folder Manager"));
    nameControls();

    // Created disabled, because its handler reads state that ManageFolders prepares. The interval
    // here is provisional: ManageFolders sets 250 or 500 before it enables the timer.
    tmGUI = new vcl::TTimer(this);
    tmGUI->SetEnabled(false);
    tmGUI->SetInterval(200);
    tmGUI->SetOnTimer([this](vcl::TComponent*) { tmGUITimer(); });
    tmEngageScanLoop = new vcl::TTimer(this);
    tmEngageScanLoop->SetEnabled(false);
    tmEngageScanLoop->SetInterval(100);
    // The timer switches itself off before entering scanLoop. That loop pumps messages, so a timer
    // left on would tick inside it and start a second loop nested in the first.
    tmEngageScanLoop->SetOnTimer([this](vcl::TComponent*) {
        tmEngageScanLoop->SetEnabled(false);
        scanLoop();
    });
}

void TfrmFolderBrowser::createLegend()
{
    // What the tree's colours and bold rows mean, each key drawn the way the tree draws it.
    struct Entry {
        // Addresses of the dialog's label members, so that one loop can both create the labels and
        // store them in the right fields.
        vcl::TLabel** key;
        vcl::TLabel** text;
        const char* keyName;
        const char* keyCaption;
        const char* textName;
        const char* textCaption;
    };
    const Entry entries[] = {
        {&lblLegendBlue, &lblLegendLibrary, "lblLegendBlue", "Blue:", "lblLegendLibrary", "Library folder"},
        {&lblLegendBold, &lblLegendMusic, "lblLegendBold", "Bold:", "lblLegendMusic", "Contains music files"},
        {&lblLegendGreen, &lblLegendQueued, "lblLegendGreen", "Green:", "lblLegendQueued",
         "Folder will be scanned"},
        {&lblLegendRed, &lblLegendOffline, "lblLegendRed", "Red:", "lblLegendOffline",
         "folder has moved or is offline"},
    };
    // Four rows of 16 starting at 222 end at 286, just above the scan group at 288; a fifth row
    // would run into that group.
    int top = 222;
    for (const Entry& e : entries) {
        *e.key = placed(this, new vcl::TLabel(this), 8, top, 50, 16, QString::fromLatin1(e.keyCaption));
        (*e.key)->Name = QString::fromLatin1(e.keyName);
        *e.text = placed(this, new vcl::TLabel(this), 60, top, 228, 16, QString::fromLatin1(e.textCaption));
        (*e.text)->Name = QString::fromLatin1(e.textName);
        top += 16;
    }
    // Changes only the text colour, in a copy of the label's own palette, and leaves its other
    // palette roles as they were.
    const auto paint = [](vcl::TLabel* label, vcl::TColor color) {
        QPalette palette = label->Label()->palette();
        palette.setColor(QPalette::WindowText, vcl::ToQColor(color));
        label->Label()->setPalette(palette);
    };
    paint(lblLegendBlue, kLibraryColor);
    paint(lblLegendGreen, kQueuedColor);
    paint(lblLegendRed, kOfflineColor);
    QFont bold = lblLegendBold->Label()->font();
    bold.setBold(true);
    lblLegendBold->Label()->setFont(bold);
}

void TfrmFolderBrowser::nameControls()
{
    // The names are the language file's keys (after the "fbr_" prefix).
    const std::pair<vcl::TComponent*, QString> names[]
        = {{DirTree, QStringLiteral("DirTree")},
           {cbPaths, QStringLiteral("cbPaths")},
           {eSearchPath, QStringLiteral("eSearchPath")},
           {btnSetPath, QStringLiteral("btnSetPath")},
           {lbResults, QStringLiteral("lbResults")},
           {lblLibraryFolders, QStringLiteral("lblLibraryFolders")},
           {btnDirUp, QStringLiteral("btnDirUp")},
           {btnDirDown, QStringLiteral("btnDirDown")},
           {grpFolder, QStringLiteral("grpFolder")},
           {lblDirContains, QStringLiteral("lblDirContains")},
           {lblAlbumCount, QStringLiteral("lblAlbumCount")},
           {lblFileScanned, QStringLiteral("lblFileScanned")},
           {btnAdd, QStringLiteral("btnAdd")},
           {btnRemove, QStringLiteral("btnRemove")},
           {btnRescan, QStringLiteral("btnRescan")},
           {pnlScanInfo, QStringLiteral("pnlScanInfo")},
           {lblScanInfo, QStringLiteral("lblScanInfo")},
           {lblScanInfo2, QStringLiteral("lblScanInfo2")},
           {btnCancel, QStringLiteral("btnCancel")},
           {lblNote, QStringLiteral("lblNote")},
           {btnShowRules, QStringLiteral("btnShowRules")},
           {btnClose, QStringLiteral("btnClose")},
           {lblSubfoldersText, QStringLiteral("lblSubfoldersText")},
           {lblContinueText, QStringLiteral("lblContinueText")},
           {lblCountsText, QStringLiteral("lblCountsText")},
           {lblScanningText, QStringLiteral("lblScanningText")},
           {lblAlbumsText, QStringLiteral("lblAlbumsText")},
           {lblFolderManagerText, QStringLiteral("lblFolderManagerText")}};
    // Runs at the end of createControls because the table copies the pointers, so the controls
    // must exist by then. It also has to precede ManageFolders' translation, which looks texts up
    // by these names.
    for (const auto& [component, name] : names)
        component->Name = name;
}

int TfrmFolderBrowser::ManageFolders(const QString& Folder, TNotifyFolder Notify)
{
    if (Showing())
        return vcl::mrNone;
    int result = vcl::mrNone;
    guarded("ManageFolders", [&] {
        // A former showing leaves both flags true through CanClose. Without this reset a second
        // showing would skip its save on closing, and scanLoop would end at once.
        closeConfirmed_ = false;
        stopLoop_ = false;
        // Translation comes before the lists and labels are filled, since the counts and album
        // lines are formatted from the captions of the hidden labels.
        if (gControlTextChanger)
            gControlTextChanger->TranslateComponent(this, QStringLiteral("fbr_"));
        lbResults->Clear();
        const QString contains = helpText(810);
        lblDirContains->SetCaption(contains.contains(QLatin1String("%s"))
                                       ? QString(contains).replace(QLatin1String("%s"), treeFolder_)
                                       : contains);
        fillResults();
        fillDropDownPaths();
        DirTree->SetRoots();
        refreshTreeItems();
        grpScannerRules->LoadFromOrganizer();
        const TScanInfoShort& status = manager_.Status();
        // A scan already under way takes precedence over the folder the caller asked for. The loop
        // timer is only armed here; its tick comes once messages are processed, in the modal loop.
        if (!status.IsDone()) {
            showScanStart(status.Folder);
            goToFolder(status.Folder);
            tmEngageScanLoop->SetEnabled(true);
        } else if (!Folder.isEmpty()) {
            goToFolder(Folder);
        } else if (manager_.GetStartDirectoryCount() > 0) {
            goToFolder(manager_.GetStartDirectory(0));
        } else {
            goToFolder(cbPaths->Text());
        }
        // Stored only after the opening folder has been chosen, so a SelectDir run by that choice
        // does not reach this callback.
        notify_ = std::move(Notify);
        tmGUI->SetInterval(scanShown_ ? 250 : 500);
        tmGUI->SetEnabled(true);
        result = ShowModal();
        // Catches the ways of closing on which CanClose has not run yet, so that the folder list
        // is still saved and the caller notified.
        if (!closeConfirmed_)
            CanClose();
        tmGUI->SetEnabled(false);
        tmEngageScanLoop->SetEnabled(false);
    });
    return result;
}

// Rows are added in the manager's order because swapEntries passes row numbers on as start
// directory indexes. The full path sits in the first sub-item, which is what the other methods
// read; the caption is for display only.
void TfrmFolderBrowser::fillResults()
{
    for (int i = 0; i < manager_.GetStartDirectoryCount(); ++i) {
        const QString folder = manager_.GetStartDirectory(i);
        lbResults->AddItem(entryCaption(folder), {folder});
    }
    paintOfflineEntries();
}

// Looks each folder up on disk and colours its row to match. The branch for reachable folders
// matters too: clearing the foreground role restores the default colour on a row that was red
// earlier, for instance after two entries changed places.
void TfrmFolderBrowser::paintOfflineEntries()
{
    guarded("lbResultsCustomDrawItem", [&] {
        for (int i = 0; i < lbResults->ItemCount(); ++i) {
            QTreeWidgetItem* item = lbResults->Tree()->topLevelItem(i);
            const bool offline = !QFileInfo(lbResults->SubItems(i).value(0)).isDir();
            for (int column = 0; column < 2; ++column) {
                if (offline)
                    item->setForeground(column, QBrush(vcl::ToQColor(kOfflineColor)));
                else
                    item->setData(column, Qt::ForegroundRole, QVariant());
            }
        }
    });
}

void TfrmFolderBrowser::fillDropDownPaths()
{
    // Declared outside the guarded part, so the paths gathered before a failure are still offered.
    QStringList paths;
    guarded("FillDropDownPaths", [&] {
        const QString music = MusicOrDocumentsFolder();
        if (!music.isEmpty())
            paths.append(music);
        // A download manager's folder is read only where that program keeps one; here there
        // is none, so the list holds the music folder, "/" and the fixed volumes a file manager
        // lists.
        const QString home = QDir::homePath();
        for (const TVolume& volume : MountedVolumes()) {
            // The root is listed whether or not file managers show it, but it must still pass the
            // fixed-volume test below. The contains check keeps a music folder that is itself a
            // mount point from appearing twice.
            const bool listed = volume.MountPoint == QLatin1String("/") || ShownByFileManagers(volume, home);
            if (volume.Kind == TVolumeKind::Fixed && listed && !paths.contains(volume.MountPoint))
                paths.append(volume.MountPoint);
        }
    });
    cbPaths->SetItems(paths);
    // An index of -1 means no selection; with an empty list the box is disabled as well.
    cbPaths->SetItemIndex(paths.isEmpty() ? -1 : 0);
    cbPaths->SetEnabled(!paths.isEmpty());
}

// Takes a snapshot of the album folders, so it must be rebuilt after albums change. Sorting is
// required by the binary searches in DirTreeRowLook. A folder holding two albums appears twice,
// which does not disturb those searches. With no library loaded the list stays empty.
void TfrmFolderBrowser::collectAlbumFolders()
{
    albumFolders_.clear();
    if (!gLibraryCompilation)
        return;
    const TAlbumList& albums = *gLibraryCompilation->Members;
    albumFolders_.reserve(size_t(albums.Count()));
    for (int i = 0; i < albums.Count(); ++i) {
        if (const TAlbum* album = albums.GetAlbum(i))
            albumFolders_.push_back(album->Folder);
    }
    std::sort(albumFolders_.begin(), albumFolders_.end());
}

void TfrmFolderBrowser::refreshTreeItems()
{
    guarded("RefreshTreeItems", [&] {
        // The list has to be fresh before the redraw, because the row looks are worked out from
        // it.
        collectAlbumFolders();
        DirTree->Refresh();
    });
}

bool TfrmFolderBrowser::isLibraryFolder(const QString& folder) const
{
    // Index 0 is a valid start directory, so the test is for zero or more, not for a non-zero
    // value.
    return manager_.IndexOfStartDirectory(folder, false) >= 0;
}

bool TfrmFolderBrowser::inLibraryFolder(const QString& folder) const
{
    return manager_.IndexOfStartDirectory(folder, true) >= 0;
}

// Flags are added up rather than or-ed, which works because each bit is added at most once per
// row. A queued library folder that holds an album gets 1 + 16 + 64 + 1024 = 1105. Later colour
// choices override earlier ones: library, then queued, then the running scan.
void TfrmFolderBrowser::DirTreeRowLook(const QString& folder, TShellRowLook& look)
{
    look.Flags = kRowShown;
    const bool isLibrary = isLibraryFolder(folder);
    const bool inLibrary = !isLibrary && inLibraryFolder(folder);
    if (inLibrary)
        look.Flags += kRowInLibrary;
    if (isLibrary)
        look.Flags += kRowLibraryFolder;
    const auto at = std::lower_bound(albumFolders_.begin(), albumFolders_.end(), folder);
    if (at != albumFolders_.end() && *at == folder) {
        look.Flags += kRowHoldsAlbum;
    } else {
        // The slash keeps siblings with a common beginning apart: for "/m/a" the search key is
        // "/m/a/", which matches "/m/a/x" but not "/m/ab". The root already ends in a slash and
        // must not get a second one.
        const QString below = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        // In sorted order the paths that start with the key stand together from this position on,
        // so checking the first one is enough.
        const auto under = std::lower_bound(albumFolders_.begin(), albumFolders_.end(), below);
        if (under != albumFolders_.end() && under->startsWith(below))
            look.Flags += kRowAlbumsBelow;
    }
    if (manager_.IsQueued(folder, false))
        look.Flags += kRowQueued;
    const bool library = isLibrary || inLibrary;
    // Folders outside the library stay plain even if albums are recorded in or under them.
    look.Bold = library && (look.Flags & (kRowHoldsAlbum | kRowAlbumsBelow)) != 0;
    if (library) {
        look.FontColor = kLibraryColor;
        if (folder == treeFolder_)
            look.Background = BlendColors(vcl::clWhite, vcl::clBlack, 0.3);
    }
    if (look.Flags & kRowQueued)
        look.FontColor = kQueuedColor;
    // Comes last so that the running scan's colour and italics win over both the library and the
    // queue colour.
    const TScanInfoShort& status = manager_.Status();
    if (!status.IsDone() && !status.Folder.isEmpty() && IsPathInFolder(status.Folder, folder)) {
        look.FontColor = kQueuedColor;
        look.Italic = true;
    }
}

// When the tree accepts the path, the rest is left to its change handler, which calls SelectDir.
// When it refuses, SelectDir is called directly so the dialog still takes on the folder. An empty
// path is ignored.
void TfrmFolderBrowser::goToFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    if (!DirTree->SelectPath(folder))
        SelectDir(folder);
}

void TfrmFolderBrowser::SelectDir(const QString& folder)
{
    guarded("SelectDir", [&] {
        const QString previous = treeFolder_;
        // Must be set before the tree is touched: the row look draws the selection background by
        // comparing with treeFolder_, and the tree's change handler uses it to recognise a folder
        // already handled.
        treeFolder_ = folder;
        if (notify_)
            notify_(folder, 0);
        lblDirContains->SetCaption(folder);
        lblAlbumCount->SetCaption(
            AlbumsText(gLibraryCompilation ? gLibraryCompilation->Members->CountAlbumsUnder(folder) : 0));
        // The selection marks of the old and new rows.
        DirTree->RefreshRow(previous);
        DirTree->RefreshRow(folder);
        // Marks the matching library entry, or none with -1, while the list handler is off;
        // otherwise listIndexChanged would start another navigation.
        listHandlerDetached_ = true;
        int entry = -1;
        for (int i = 0; i < lbResults->ItemCount() && entry < 0; ++i) {
            if (SamePathW(lbResults->SubItems(i).value(0), folder))
                entry = i;
        }
        lbResults->SetItemIndex(entry);
        listHandlerDetached_ = false;
        // Needed when the folder came from somewhere other than the tree. The change event this
        // may raise finds treeFolder_ already equal and does nothing.
        if (DirTree->SelectedPath() != folder)
            DirTree->SelectPath(folder);
    });
}

// An entry whose folder cannot be found is only described in the labels; treeFolder_ keeps its old
// value. That is why btnRemoveClick reads the folder from the list when an entry is selected.
void TfrmFolderBrowser::listIndexChanged()
{
    guarded("ListIndex", [&] {
        const int index = lbResults->ItemIndex();
        if (index < 0)
            return;
        const QString folder = lbResults->SubItems(index).value(0);
        if (QFileInfo(folder).isDir()) {
            goToFolder(folder);
        } else {
            lblDirContains->SetCaption(folder);
            lblAlbumCount->SetCaption(
                AlbumsText(gLibraryCompilation ? gLibraryCompilation->Members->CountAlbumsUnder(folder) : 0));
        }
    });
}

// Selects a row without navigating to its folder, for callers that have just added or moved it. An
// index with no row yields a null item, and then nothing is scrolled.
void TfrmFolderBrowser::selectListEntry(int index)
{
    listHandlerDetached_ = true;
    lbResults->SetItemIndex(index);
    if (QTreeWidgetItem* item = lbResults->Tree()->topLevelItem(index)) {
        lbResults->Tree()->setCurrentItem(item);
        lbResults->Tree()->scrollToItem(item);
    }
    listHandlerDetached_ = false;
}

void TfrmFolderBrowser::btnSetPathClick()
{
    goToFolder(eSearchPath->Text().trimmed());
}

void TfrmFolderBrowser::btnAddClick()
{
    Add(treeFolder_);
    // Runs even when Add refused the folder or the user answered No, so the tree is refreshed in
    // those cases too.
    afterScanButton();
}

// Entries lying below the new folder are replaced by it after the user agrees; answering No leaves
// the lists and the manager unchanged.
void TfrmFolderBrowser::Add(const QString& dir)
{
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) {
        vcl::Prompt().MessageBox(QStringLiteral("Sorry, can't scan that object."),
                                 QStringLiteral("Zorvane-Library Manager"),
                                 vcl::MB_OK | vcl::MB_ICONINFORMATION);
        return;
    }
    guarded("Add(dir)", [&] {
        const QString folder = withoutTrailingSeparator(dir);
        QList<int> below;
        for (int i = 0; i < lbResults->ItemCount(); ++i) {
            if (IsPathBelowFolder(folder, lbResults->SubItems(i).value(0)))
                below.append(i);
        }
        if (!below.isEmpty()) {
            QString text = lblSubfoldersText->Caption() + kLineBreak + kLineBreak;
            for (int i : below)
                text += lbResults->SubItems(i).value(0) + kLineBreak;
            text += kLineBreak + lblContinueText->Caption();
            if (vcl::Prompt().MessageBox(text, lblFolderManagerText->Caption(),
                                         vcl::MB_YESNO | vcl::MB_ICONQUESTION)
                != vcl::IDYES)
                return;
            // Deletes from the highest row down so that the remaining indexes stay valid. With
            // rows 1 and 3 marked, removing 1 first would shift the old row 3 to 2, and deleting 3
            // would then hit the wrong entry or none.
            for (auto it = below.crbegin(); it != below.crend(); ++it)
                lbResults->DeleteItem(*it);
        }
        // A folder is kept in at most one of the two lists: adding it takes it out of removed_,
        // and btnRemoveClick does the reverse.
        if (!added_.contains(folder))
            added_.append(folder);
        removed_.removeAll(folder);
        lbResults->AddItem(entryCaption(folder), {folder});
        // The manager learns of the folder before the tree refresh, so the row is already drawn as
        // a library folder. The scan is queued afterwards, hence the extra RefreshRow below to
        // show the queued colour.
        manager_.AddStartDirectory(folder);
        refreshTreeItems();
        selectListEntry(lbResults->ItemCount() - 1);
        manager_.QueueFolderScan(folder, true);
        DirTree->RefreshRow(folder);
    });
}

void TfrmFolderBrowser::btnRescanClick()
{
    manager_.QueueFolderScan(treeFolder_, true);
    afterScanButton();
}

void TfrmFolderBrowser::btnCancelClick()
{
    manager_.CancelScan();
    afterScanButton();
}

void TfrmFolderBrowser::afterScanButton()
{
    refreshTreeItems();
    if (lbResults->ItemIndex() >= 0)
        lbResults->Tree()->scrollToItem(lbResults->Tree()->topLevelItem(lbResults->ItemIndex()));
    // Ends the scan display at once instead of waiting for the next timer tick. While scanLoop is
    // running this is left to it, since it calls showScanEnd on its way out.
    if (scanShown_ && manager_.Status().IsDone() && !loopRunning_)
        showScanEnd();
}

void TfrmFolderBrowser::btnRemoveClick()
{
    guarded("btnRemoveClick", [&] {
        // The scan is cancelled first, even if the folder then turns out not to be a start
        // directory and nothing is removed.
        manager_.CancelScan();
        const int index = lbResults->ItemIndex();
        QString folder = treeFolder_;
        bool offline = false;
        // A selected list entry takes precedence over the tree's folder, because an entry that is
        // offline may have no row in the tree to select.
        if (index >= 0) {
            folder = lbResults->SubItems(index).value(0);
            offline = !QFileInfo(folder).isDir();
        }
        const int start = manager_.IndexOfStartDirectory(folder, false);
        if (start < 0)
            return;
        manager_.DeleteStartDirectory(start);
        if (!removed_.contains(folder))
            removed_.append(folder);
        added_.removeAll(folder);
        // The list row is searched by path, separately from the manager's index; the selected row
        // is used when no path matches.
        int entry = index;
        for (int i = 0; i < lbResults->ItemCount(); ++i) {
            if (SamePathW(lbResults->SubItems(i).value(0), folder))
                entry = i;
        }
        lbResults->DeleteItem(entry);
        if (offline) {
            if (lbResults->ItemCount() > 0) {
                // Selects the entry that moved into the gap, or the new last one: deleting row 2
                // of three leaves two rows, and min(2, 1) gives row 1. The list handler stays
                // active here, so a changed selection also updates the folder display.
                const int next = std::min(entry, lbResults->ItemCount() - 1);
                lbResults->SetItemIndex(next);
            } else {
                // With no entry left, the labels may still show the removed path, so the tree's
                // folder is shown again.
                SelectDir(treeFolder_);
            }
        } else {
            goToFolder(folder);
        }
        refreshTreeItems();
    });
}

void TfrmFolderBrowser::swapEntries(int index, int other)
{
    guarded("btnDirDownClick", [&] {
        if (index < 0 || other < 0 || index >= lbResults->ItemCount() || other >= lbResults->ItemCount())
            return;
        // The first entry is copied before its row is overwritten; the second SetItem needs it.
        const QString a = lbResults->ItemCaption(index);
        const QStringList aSub = lbResults->SubItems(index);
        lbResults->SetItem(index, lbResults->ItemCaption(other), lbResults->SubItems(other));
        lbResults->SetItem(other, a, aSub);
        // The selection follows the moved entry, so repeated clicks on Up or Down carry the same
        // folder further.
        selectListEntry(other);
        manager_.ExchangeStartDirectories(index, other);
        paintOfflineEntries();
    });
}

void TfrmFolderBrowser::btnDirUpClick()
{
    // The first row and an empty selection (-1) both fail the test, so nothing happens at the top
    // of the list.
    const int index = lbResults->ItemIndex();
    if (index > 0)
        swapEntries(index, index - 1);
}

void TfrmFolderBrowser::btnDirDownClick()
{
    const int index = lbResults->ItemIndex();
    if (index >= 0 && index < lbResults->ItemCount() - 1)
        swapEntries(index, index + 1);
}

// The rules group stands at 404 with a height of 260, so the normal client height of 406 cuts it
// off and 672 uncovers it down to 664. Nothing in this handler folds it away again.
void TfrmFolderBrowser::btnShowRulesClick()
{
    grpScannerRules->SetVisible(true);
    lblLibraryFolders->SetVisible(false);
    SetClientSize(636, 672);
}

QString TfrmFolderBrowser::CountsText(const std::array<int, 4>& counts) const
{
    // The status record counts added, updated, unchanged and removed albums.
    return FormatCounts(lblCountsText->Caption(), {counts[0], counts[3], counts[1], counts[2]});
}

QString TfrmFolderBrowser::AlbumsText(int count) const
{
    return FormatCounts(lblAlbumsText->Caption(), {count});
}

// Sets scanShown_, by which the timer knows not to repeat this on each tick. The theater is
// switched to the scanned folder only when one is known; all albums are shown first, then the
// folder filter is applied.
void TfrmFolderBrowser::showScanStart(const QString& folder)
{
    scanShown_ = true;
    btnRemove->SetEnabled(false);
    if (!folder.isEmpty()) {
        services_.ShowAllLibraryAlbums();
        services_.SetFolderFilter(folder, false);
    }
    lblFileScanned->SetVisible(true);
    lblNote->SetVisible(true);
    tmGUI->SetInterval(250);
}

void TfrmFolderBrowser::showScanEnd()
{
    scanShown_ = false;
    lblFileScanned->SetVisible(false);
    lblNote->SetVisible(false);
    // The final counts stay readable after the scan, while the other progress texts are cleared.
    // The tree is refreshed because the scan may have changed which folders hold albums.
    lblScanInfo2->SetCaption(CountsText(manager_.Status().Counts));
    pnlScanInfo->SetCaption(QString());
    lblScanInfo->SetCaption(QString());
    lblFileScanned->SetCaption(QString());
    btnRemove->SetEnabled(true);
    refreshTreeItems();
    tmGUI->SetInterval(500);
}

void TfrmFolderBrowser::tmGUITimer()
{
    const TScanInfoShort& status = manager_.Status();
    // Besides a running scan, this catches the first tick after one ends. With shownDone_ false
    // and the status now done, the test is true once more and showScanEnd runs; shownDone_ then
    // becomes true and the next tick takes the idle branch.
    const bool show = !status.IsDone() || status.Folder != shownFolder_ || status.IsDone() != shownDone_;
    btnCancel->SetEnabled(show);
    btnShowRules->SetEnabled(!show);
    if (show) {
        if (!status.IsDone()) {
            if (!scanShown_)
                showScanStart(status.Folder);
            if (status.Folder != shownFolder_)
                DirTree->RefreshRow(status.Folder);
            lblFileScanned->SetCaption(status.CurrentFileName);
            pnlScanInfo->SetCaption(lblScanningText->Caption() + QStringLiteral(" '")
                                    + ShortenPathForDisplay(status.Folder) + QLatin1Char('\''));
            lblScanInfo->SetCaption(ShortenPathForDisplay(status.CurrentFolder));
            lblScanInfo2->SetCaption(CountsText(status.Counts));
            // Redraws the row the scan has left and the one it has entered, and only when the
            // folder changes, not on every tick.
            if (status.CurrentFolder != shownCurrentFolder_) {
                DirTree->RefreshRow(shownCurrentFolder_);
                DirTree->RefreshRow(status.CurrentFolder);
                shownCurrentFolder_ = status.CurrentFolder;
            }
            btnRemove->SetEnabled(false);
            tmGUI->SetInterval(250);
        } else {
            showScanEnd();
        }
        shownFolder_ = status.Folder;
        shownDone_ = status.IsDone();
    } else {
        pnlScanInfo->SetCaption(QString());
        lblScanInfo->SetCaption(QString());
        lblAlbumCount->SetCaption(AlbumsText(
            gLibraryCompilation ? gLibraryCompilation->Members->CountAlbumsUnder(treeFolder_) : 0));
        btnRemove->SetEnabled(isLibraryFolder(treeFolder_));
        tmGUI->SetInterval(500);
    }
    // Add and Rescan exclude each other: one needs a folder outside the library that exists on
    // disk, the other a folder inside it that is not the one being scanned.
    const bool scanned = !status.IsDone() && SamePathW(status.Folder, treeFolder_);
    btnRescan->SetEnabled(inLibraryFolder(treeFolder_) && !scanned);
    btnAdd->SetEnabled(!inLibraryFolder(treeFolder_) && QFileInfo(treeFolder_).isDir());
}

// Keeps the dialog responsive by pumping messages between short sleeps. The handlers run from that
// pump are what set stopLoop_ or hide the dialog, so the conditions are tested again on each pass.
void TfrmFolderBrowser::scanLoop()
{
    loopRunning_ = true;
    while (!stopLoop_ && !manager_.Status().IsDone() && Showing()) {
        SleepMs(30);
        vcl::Application().ProcessMessages();
    }
    loopRunning_ = false;
    // After a stop request the dialog is on its way out, so the end-of-scan display is skipped.
    if (!stopLoop_)
        showScanEnd();
}

void TfrmFolderBrowser::btnCloseClick()
{
    // Set first so that a scanLoop further up the call stack leaves on its next test. CanClose is
    // called here only during a scan; otherwise it is left to the close query or to the check
    // after ShowModal.
    stopLoop_ = true;
    if (!manager_.Status().IsDone())
        CanClose();
    SetModalResult(vcl::mrOk);
}

bool TfrmFolderBrowser::CanClose()
{
    // Set before the work is done, so a failure while saving is logged but neither blocks the
    // closing nor leads to a second attempt.
    closeConfirmed_ = true;
    guarded("CanClose", [&] {
        stopLoop_ = true;
        if (gSettings)
            manager_.SaveStartDirectories(*gSettings);
        if (notify_)
            notify_(treeFolder_, 4);
        // Cleared only after the callback has run, which can therefore still read
        // RemovedFolders().
        removed_.clear();
    });
    // Stands outside the guarded part, so polling stops even when saving or notifying failed.
    tmGUI->SetEnabled(false);
    return true;
}
