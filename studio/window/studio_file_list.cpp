/*
 * Fills the file list and carries its rows from folder change to finished view. A folder change
 * ends in OnNewFolderSet, which stops the readers, resets the filters and starts a fill; the list
 * then calls the handlers set in bindListEvents, and FinishFileListFill sorts and refocuses once
 * no tag is queued. The flag newFolderFill_ tells the handlers a new folder from a refill, so it
 * must be set before the fill starts. The view filters delete rows from the filled list or refill
 * it, while hiddenFiles_ and shownOnly_ carry the user's choice over a refill. The back, forward
 * and address lists lead back into the same folder change through a timer.
 */
#include "studio/editing/focused_fields.h"
#include "studio/window/studio_editing.h"
#include "studio/window/studio_identification.h"
#include "studio/window/studio_window.h"

#include "foundation/gui/shell_list.h"
#include "foundation/gui/shell_tree.h"
#include "foundation/text/similarity.h"
#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "studio/rows/cell_draw.h"
#include "studio/rows/row_sort.h"
#include "studio/window/row_filters.h"
#include "studio/window/studio_one_shot.h"
#include "studio/window/studio_row_data.h"
#include "tags/facade/audio_types.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTreeView>

namespace {

// Rows of a new folder up to this count get their tags at once; the rest come from the reader.
constexpr int kReadAtOnceRows = 25;
// 100 ns steps from 1601-01-01 to 1970-01-01.
constexpr int64_t kFileTimeUnixEpoch = 116444736000000000;

// The album view filter passes these two to IsSameAlbum for rows with a tag; rows without one are
// tested by their path instead.
constexpr double kViewFilterThreshold = 0.66;
constexpr int kViewFilterLength = 100;

// Off and on again starts the interval anew, so a burst of calls leads to one tick after the last
// of them.
void restartFileListTimer(vcl::TTimer* timer)
{
    timer->SetEnabled(false);
    timer->SetEnabled(true);
}

// Gives a folder the form in which it is compared with the tree's selected path: "/music/a//"
// becomes "/music/a". The size test keeps the root "/" from being cut to nothing.
QString folderWithoutSlash(const QString& folder)
{
    QString clean = QDir::cleanPath(folder);
    while (clean.size() > 1 && clean.endsWith(QLatin1Char('/')))
        clean.chop(1);
    return clean;
}

}  // namespace

// ---- the list's events

void TfZorvane::bindListEvents()
{
    // Sort columns are counted from one, so they are the column number plus one; cFileViewKeyPress
    // compares them in the same way.
    cFileView->SetSortColumn(kColFileName + 1);
    cFileView->OnFillStart = [this](vcl::TComponent*) { cFileViewFillStart(); };
    cFileView->OnAddItem = [this](const TShellListItem& item) { return cFileViewAddItem(item); };
    cFileView->OnCreateRowData = [this](const TShellListItem& item) {
        auto data = std::make_unique<TStudioRowData>();
        TFileRow& row = data->Row;
        row.Id = nextRowId_++;
        row.FullPath = item.Path;
        row.FileSize = item.Size;
        // From 100 ns steps since 1601 to nanoseconds since 1970: a LastWrite of
        // 116444736010000000 is 10000000 steps past the epoch and gives 1000000000 ns, one second.
        row.LastWriteNs = (int64_t(item.LastWrite) - kFileTimeUnixEpoch) * 100;
        row.SizeText = ShellSizeText(item.Size);
        row.Texts[kColSize] = row.SizeText;
        row.Texts[kColFileName] = item.Name;
        row.ReadOnly = !QFileInfo(item.Path).isWritable();
        return data;
    };
    cFileView->OnFilterNewRow = [this](TShellListItem& item) { return FilterNewRow(item); };
    cFileView->OnInsert = [this](int index) { cFileViewDInsert(index); };
    cFileView->OnFolderChanged = [this](vcl::TComponent*) { cFileViewDFolderChanged(); };
    cFileView->OnFillComplete = [this](vcl::TComponent*) { cFileViewFillComplete(); };
    cFileView->OnDeleteItem = [this](TShellListItem& item) { cFileViewDDeleteItem(item); };
    cFileView->OnCompare = [this](const TShellListItem& a, const TShellListItem& b, int sortColumn) {
        return CompareFileRows(FileRowOf(a), FileRowOf(b), sortColumn, tab_);
    };
    cFileView->OnDrawCell = [this](const TShellListItem& item, int column, TShellRowLook& look) {
        const TFileRow* row = FileRowOf(item);
        if (!row)
            return;
        // The context is built anew for each cell, so a change of tab or of the playing song shows
        // at the next repaint without touching the rows. The playing tag is only borrowed from the
        // row.
        TCellDrawContext context;
        context.Tab = tab_;
        context.FingerprintSource = services_.Sources->UseFingerprintSource(sfWhole);
        if (row->Tag && IsPlayingFile(row->FullPath))
            context.PlayingTag = row->Tag.get();
        const TCellStyle style = FileCellStyle(*row, column, context);
        look.FontColor = style.Colour;
        look.Bold = style.Bold;
        look.Italic = style.Italic;
        if (style.Background)
            look.Background = *style.Background;
    };
    cFileView->OnRowHint = [](const TShellListItem& item) {
        return QStringLiteral("Size: ") + ShellSizeText(item.Size) + QStringLiteral("\r\nFilename: ")
            + item.Path;
    };
    cFileView->OnKeyDown = [this](vcl::TComponent*, int& key, vcl::TShiftState) {
        if (key == vcl::VK_DELETE) {
            // A key set to 0 counts as handled, so the control does not act on Delete a second
            // time.
            key = 0;
            // The list asks, moves the files to the trash and drops the rows whose files went.
            cFileView->DeleteSelected();
        }
        // Runs after any key, so the focused row is also a selected one for the commands that work
        // on the selection.
        if (cFileView->FocusedIndex() >= 0)
            cFileView->SetSelected(cFileView->FocusedIndex(), true);
    };
    cFileView->OnKeyPress = [this](vcl::TComponent*, QChar& key) { cFileViewKeyPress(key); };
    // A row the user clicks keeps the focus: the refill's refocus gives way.
    cFileView->OnClick = [this](vcl::TComponent*) { tmRefocus->SetEnabled(false); };
}

// Starts both kinds of fill. For a new folder the counts begin at zero; on a refill they stay,
// because cFileViewDDeleteItem takes off what a leaving row had added, and the focused index is
// kept for the refocus at the end. The readers are stopped first, so that no tag of the old fill
// comes in between. The editing pane may not exist yet, hence the tests.
void TfZorvane::cFileViewFillStart()
{
    AddDebugLine(QStringLiteral("cFileViewFillStart"));
    cancelReaders();
    trackTotal_ = 0;
    lblTrackTotal->SetCaption(QString());
    if (newFolderFill_) {
        audioFileCount_ = 0;
        totalPlayTime_ = 0;
        // Nothing of the folder left may stay in the pane.
        if (editing_)
            editing_->Fields.ShowNoFile();
    } else {
        refocusIndex_ = cFileView->FocusedIndex();
    }
    // A listed read-only file shows it again.
    if (editing_)
        btnReadOnlyWarning->SetVisible(false);
    cFileProgress->SetVisible(false);
}

bool TfZorvane::cFileViewAddItem(const TShellListItem& item)
{
    // A link to a file is listed only when it names an audio file.
    if (QFileInfo(item.Path).isSymLink() && !IsSupportedAudioFile(item.Name))
        return false;
    // Hiding wins over the shown-only set, and an empty shown-only set means no restriction. Both
    // hold full paths, not row indexes, so they still fit after a refill has made new rows.
    if (hiddenFiles_.contains(item.Path))
        return false;
    return shownOnly_.isEmpty() || shownOnly_.contains(item.Path);
}

// Tests a new row against the artist and album buttons; false keeps it out of the list. With both
// buttons up it returns before any tag is read, which leaves the reading to cFileViewDInsert. With
// one down the tag has to be read here at once, since a queued tag would come too late for the
// test.
bool TfZorvane::FilterNewRow(TShellListItem& item)
{
    const bool artist = btnFilterArtist->Down();
    const bool album = btnFilterAlbum->Down();
    if (!artist && !album)
        return true;
    TFileRow* row = FileRowOf(item);
    if (!row)
        return false;
    bool queued = false;
    tagReader_->GetRowTag(*row, true, false, queued);
    // The filter tests the columns, which a new row takes from its tag.
    if (row->Tag)
        TStudioRows::TagToRow(*row);
    if (IsRowFilteredOut(*row, artist, album, cbArtists->Text(), cbAlbums->Text())) {
        // The tag read for the test is kept for the file's next listing.
        if (row->Tag)
            tagReader_->CacheRowTag(*row);
        return false;
    }
    fillRowTexts(*row);
    return true;
}

void TfZorvane::cFileViewDInsert(int index)
{
    TFileRow* row = RowAt(index);
    if (!row)
        return;
    AddDebugLine(QStringLiteral("cFileViewDInsert ") + QString::number(cFileView->Count()));
    // A refill reads each tag at once. In a new folder that holds while the count is at most 25;
    // from the 26th row on the tag may be left to the background reader, so a large folder does
    // not hold up the window.
    const bool atOnce = !newFolderFill_ || cFileView->Count() <= kReadAtOnceRows;
    bool queued = false;
    tagReader_->GetRowTag(*row, atOnce, false, queued);
    // cFileViewFillComplete finishes the fill itself only while this count is zero.
    if (queued)
        ++queuedTags_;
    if (row->Tag || IsSupportedAudioFile(row->FullPath))
        ++audioFileCount_;
    if (row->ReadOnly && editing_)
        btnReadOnlyWarning->SetVisible(true);
    if (row->Tag) {
        if (!newFolderFill_
            && IsRowFilteredOut(*row, btnFilterArtist->Down(), btnFilterAlbum->Down(), cbArtists->Text(),
                                cbAlbums->Text())) {
            cFileView->DeleteRow(index);
            return;
        }
        totalPlayTime_ += int(row->Tag->Duration);
    }
    fillRowTexts(*row);
}

// Hands a large new folder over to the background reader; up to 25 rows were read at once and need
// neither progress bar nor reader. Clearing newFolderFill_ here makes rows inserted or deleted
// from now on count as changes to a listed folder.
void TfZorvane::cFileViewDFolderChanged()
{
    if (cFileView->Count() <= kReadAtOnceRows)
        return;
    const int queued = tagReader_->ReaderQueueCount();
    // The range ends at the last tag's index: 40 queued tags give 0 to 39. The lower bound of 1
    // avoids an empty range when one or none is queued, and then the bar stays hidden anyway.
    cFileProgress->SetRange(0, std::max(1, queued - 1));
    cFileProgress->SetPosition(0);
    cFileProgress->SetVisible(queued > 1);
    tagReader_->Resume();
    newFolderFill_ = false;
    AddDebugLine(QStringLiteral("OnFolderChanged"));
}

void TfZorvane::cFileViewFillComplete()
{
    AddDebugLine(QStringLiteral("FillComplete"));
    pictureFolderChanged();
    if (tagReader_->ReaderQueueCount() == 0)
        cFileProgress->SetVisible(false);
    else if (!newFolderFill_)
        tagReader_->Resume();
    // With tags still queued the list is not sorted yet, because the columns it may be sorted by
    // are not all filled.
    if (queuedTags_ == 0)
        FinishFileListFill();
}

void TfZorvane::cFileViewDDeleteItem(TShellListItem& item)
{
    TFileRow* row = FileRowOf(item);
    if (!row)
        return;
    AddDebugLine(QStringLiteral("cFileViewDDeleteItem"));
    // During a new folder's fill the total was already set to zero in OnNewFolderSet, so the old
    // folder's rows must not be taken off it. The int cut is the same as in cFileViewDInsert, so a
    // row takes off what it added.
    if (row->Tag && !newFolderFill_)
        totalPlayTime_ = std::max(0, totalPlayTime_ - int(row->Tag->Duration));
    if (row->Tag || IsSupportedAudioFile(row->FullPath))
        audioFileCount_ = std::max(0, audioFileCount_ - 1);
    if (tab_ == kTabRenameMove)
        rows_->ForgetDuplicateName(*row);
    // In RefreshAll the tag is thrown away so that the file is read again; otherwise it goes to
    // the cache, where the next listing of the file can find it.
    if (refreshAll_)
        row->Tag.reset();
    else if (row->Tag)
        tagReader_->CacheRowTag(*row);
}

// Ends a fill once its tags are there. The sort comes first because it moves rows: the file to
// select, the focused index and the scrolling all refer to the sorted order.
void TfZorvane::FinishFileListFill()
{
    cFileView->Sort();
    if (!pendingSelectFile_.isEmpty()) {
        SelectFileByPath(pendingSelectFile_);
        // The request holds for one fill, even when the file was not found in the list.
        pendingSelectFile_.clear();
    }
    // These were disabled in OnNewFolderSet so that no filter could run on a half-filled list. The
    // list's type is spelled out because the pointers are of different classes and none could be
    // deduced.
    for (vcl::TControl* control :
         std::initializer_list<vcl::TControl*> {cbArtists, cbAlbums, btnFilterArtist, btnFilterAlbum})
        control->SetEnabled(true);
    const int focused = cFileView->FocusedIndex();
    if (TFileRow* row = RowAt(focused)) {
        if (rows_->RefreshRow(*row, false, kKeepUserValues))
            cFileView->InvalidateRow(focused);
        cFileView->ScrollIntoView(focused);
    }
    // A refill gives the focus back to the row that had it, once the list has settled.
    if (!newFolderFill_ && refocusIndex_ >= 0)
        restartFileListTimer(tmRefocus);
    // Cleared after the refocus test above, which depends on it. For a folder of up to 25 rows it
    // is still set here; for a larger one cFileViewDFolderChanged cleared it, and the refocus
    // index of -1 keeps the old focus from coming back.
    newFolderFill_ = false;
    fillPending_ = false;
    displayPosition_ = 0;
    setStatusTexts();
    identification_->FolderFilled();
}

// The tag's values go into the columns before RefreshRow works on the row. A row without a tag,
// such as a picture, gets the refresh alone.
void TfZorvane::fillRowTexts(TFileRow& row)
{
    if (row.Tag)
        TStudioRows::TagToRow(row);
    rows_->RefreshRow(row, false, kKeepNothing);
}

void TfZorvane::cFileViewKeyPress(QChar key)
{
    // Ctrl+S arrives as the control character 19, S being the 19th letter. It has to be caught
    // before the letter test, which would drop it.
    constexpr char16_t kCtrlS = 19;
    if (key == QChar(kCtrlS)) {
        btnSaveClick();
        return;
    }
    // Only the plain letters a to z jump: a digit or an accented letter such as "é" lies outside
    // the range and is ignored.
    const QChar letter = key.toLower();
    if (letter < QLatin1Char('a') || letter > QLatin1Char('z'))
        return;
    // Sorted ascending by title or album, a letter jumps by that column, else by artist.
    const int sort = cFileView->SortColumn();
    // JumpToRows takes artist, album and title in this order: "B" in a list sorted by album calls
    // it with an empty artist, "b" and an empty title.
    if (sort == kColTitle + 1)
        JumpToRows(QString(), QString(), QString(letter));
    else if (sort == kColAlbum + 1)
        JumpToRows(QString(), QString(letter), QString());
    else
        JumpToRows(QString(letter), QString(), QString());
}

// ---- folder changes

void TfZorvane::bindTreeEvents(TShellTree* tree)
{
    // The change is not carried out at once: moving quickly through several folders restarts the
    // timer each time, so just the folder where the user stops is loaded.
    tree->OnChange = [this](vcl::TComponent*) { restartFileListTimer(mDeferredTreeChange); };
    tree->OnAddItem = [this, tree](const QString& path) { return DateFilter(tree).AcceptsFolder(path); };
    tree->OnFillStart = [this](vcl::TComponent*) { treeFill_ = true; };
    tree->OnFillComplete = [this](vcl::TComponent*) { treeFill_ = false; };
    tree->OnReceiveFocus = [this, tree](vcl::TComponent*) {
        // Focus that arrives before the window was first shown, or in the tree already active,
        // changes nothing. The old tree's panel is handled first, while activeTree_ still points
        // to it.
        if (!firstShowDone_ || tree == activeTree_)
            return;
        vcl::TPanel* previous = groupPanelOf(activeTree_);
        previous->SetBevelOuter(previous->BevelOuter() == vcl::TPanel::bvLowered ? vcl::TPanel::bvNone
                                                                                 : vcl::TPanel::bvLowered);
        activeTree_ = tree;
        groupPanelOf(tree)->SetBevelOuter(vcl::TPanel::bvLowered);
        showDateFilterOf(tree);
        restartFileListTimer(mDeferredTreeChange);
    };
    tree->OnEditing = [this, tree](const QString& path) { treeEditStarted(tree, path); };
    tree->OnKeyUp = [tree](vcl::TComponent*, int& key, vcl::TShiftState) {
        if (key == vcl::VK_INSERT)
            tree->CreateNewFolder();
    };
    QWidget* face = tree->Widget();
    face->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tree's widget is the context of the connection, so the connection ends with the widget.
    QObject::connect(face, &QWidget::customContextMenuRequested, face,
                     [this, tree](const QPoint&) { folderTreeContextMenu(tree); });
}

void TfZorvane::treeEditStarted(TShellTree* tree, const QString& path)
{
    if (path.isEmpty() || path != cFileView->Folder())
        return;
    // The song playing from it would hold the old name.
    TStudioAlbumPlayer* player = services_.AlbumPlayer;
    // The added slash keeps a neighbour apart: renaming "/music/Live" does not stop a song from
    // "/music/Live 2".
    if (player && player->IsPlaying() && playingPath_.startsWith(path + QLatin1Char('/')))
        btnStopClick();
    editedTree_ = tree;
    RestartStudioTimer(tmCheckForTreeEditCancel);
}

// Polls the name edit begun in treeEditStarted: while it is open the timer keeps running. When it
// ends, whether kept or cancelled, the timer stops and the tree's selection is looked at again, so
// that the list can follow a changed path.
void TfZorvane::tmCheckForTreeEditCancelTimer()
{
    if (editedTree_ && editedTree_->IsEditing())
        return;
    tmCheckForTreeEditCancel->SetEnabled(false);
    editedTree_ = nullptr;
    restartFileListTimer(mDeferredTreeChange);
}

// Loads the active tree's selected folder into the list. It does nothing while a tree is filling,
// without a selection, or when the folder is already listed with rows; an empty list of the same
// folder is refilled. During a wait it puts itself off by restarting the timer, again and again
// until the wait is over.
void TfZorvane::OnNewFolderSet()
{
    if (treeFill_)
        return;
    if (waiting_) {
        // Done once the wait is over.
        restartFileListTimer(mDeferredTreeChange);
        return;
    }
    hiddenFiles_.clear();
    shownOnly_.clear();
    totalPlayTime_ = 0;
    const QString folder = activeTree_->SelectedPath();
    if (folder.isEmpty())
        return;
    const bool shown = cFileView->Folder() == folder;
    if (shown && cFileView->Count() > 0)
        return;
    folderName_ = FolderNameParts(folder);
    rows_->Options.FolderArtist = folderName_.Artist;
    rows_->Options.FolderAlbum = folderName_.Album;
    lbDebugDblClick();
    AddDebugLine(QStringLiteral("OnNewFolderSet"));
    // The readers are stopped first: a tag handed over while they stop belongs to the old fill.
    cancelReaders();
    identification_->FolderChanging();
    // Both flags and the refocus index must be set before the fill is started below, because its
    // handlers read them. An index of -1 means there is no focus to give back.
    newFolderFill_ = true;
    fillPending_ = true;
    refocusIndex_ = -1;
    rows_->ClearSeenNames();
    for (vcl::TControl* control :
         std::initializer_list<vcl::TControl*> {cbArtists, cbAlbums, btnFilterArtist, btnFilterAlbum})
        control->SetEnabled(false);
    cbArtists->SetItems({});
    cbArtists->SetText(QString());
    cbAlbums->SetItems({});
    cbAlbums->SetText(QString());
    // Tag holds the button's state and Down shows it. The click handlers toggle Tag, so both must
    // be reset together or the next click would go the wrong way.
    for (vcl::TSpeedButton* filter : {btnFilterArtist, btnFilterAlbum}) {
        filter->Tag = 0;
        filter->SetDown(false);
    }

    // The address box and the history are set before the fill, which may end the fill's wait.
    const TShellHistory here = historyOfActiveTree();
    // The address entries and the box's items run in step, index for index, so a new folder is put
    // at the front of both. A known folder keeps its place and is just selected.
    int known = -1;
    for (size_t i = 0; i < addressEntries_.size(); ++i)
        if (addressEntries_[i].Selected == folder)
            known = int(i);
    if (known < 0) {
        addressEntries_.insert(addressEntries_.begin(), here);
        QStringList items = ddAddress->Items();
        items.prepend(folder);
        ddAddress->SetItems(items);
        known = 0;
    }
    ddAddress->SetItemIndex(known);
    // The last entry of the back list is the folder now shown. After Back or Forward it already
    // equals this folder, so the history stays as those left it; a folder chosen otherwise is
    // added and ends the way forward.
    if (backList_.empty() || backList_.back().Selected != folder) {
        forwardList_.clear();
        backList_.push_back(here);
    }
    updateHistoryButtons();

    if (shown)
        cFileView->Refill();
    else
        cFileView->SetFolder(folder);
}

TShellHistory TfZorvane::historyOfActiveTree() const
{
    TShellHistory entry;
    entry.Tree = activeTree_;
    entry.Root = activeTree_->Root();
    if (activeTree_->RootPlace())
        entry.RootPlace = int(*activeTree_->RootPlace());
    entry.Selected = activeTree_->SelectedPath();
    return entry;
}

QStringList TfZorvane::BackList() const
{
    QStringList folders;
    for (const TShellHistory& entry : backList_)
        folders << entry.Selected;
    return folders;
}

void TfZorvane::updateHistoryButtons()
{
    // One entry is the current folder itself, so going back needs two.
    btnBackward->SetEnabled(backList_.size() > 1);
    btnForward->SetEnabled(!forwardList_.empty());
}

// Brings back a tree, its root and its selection; the list follows when the timer fires. The root
// comes before the selection, as the path is looked up below it. It is set only when it differs,
// and a tree rooted at a special place counts as different from one rooted at a plain path.
void TfZorvane::restoreHistory(const TShellHistory& entry)
{
    TShellTree* tree = entry.Tree ? entry.Tree : activeTree_;
    if (entry.RootPlace) {
        if (tree->RootPlace() != TPlaceKind(*entry.RootPlace))
            tree->SetRootPlace(TPlaceKind(*entry.RootPlace));
    } else if (tree->Root() != entry.Root || tree->RootPlace()) {
        tree->SetRoot(entry.Root);
    }
    activeTree_ = tree;
    tree->SelectPath(entry.Selected);
    restartFileListTimer(mDeferredTreeChange);
}

// With A, B and C in the back list, C moves to the front of the forward list and B, now last, is
// restored. The move is made before the folder changes, so OnNewFolderSet finds B at the end and
// adds nothing.
void TfZorvane::btnBackwardClick()
{
    if (treeFill_ || backList_.size() < 2)
        return;
    forwardList_.insert(forwardList_.begin(), backList_.back());
    backList_.pop_back();
    restoreHistory(backList_.back());
    updateHistoryButtons();
}

void TfZorvane::btnForwardClick()
{
    if (treeFill_ || forwardList_.empty())
        return;
    // The folder must be at the end of the back list before it is loaded, or OnNewFolderSet would
    // take it for a new choice and clear the rest of the forward list.
    backList_.push_back(forwardList_.front());
    forwardList_.erase(forwardList_.begin());
    restoreHistory(backList_.back());
    updateHistoryButtons();
}

// Moves the tree's root up one folder, from "/music/rock" to "/music", and selects the same folder
// again. The selection is read before the root changes, because setting a root may lose it.
void TfZorvane::btnFolderUp2Click()
{
    const QString root = activeTree_->Root();
    if (root.isEmpty() || root == QStringLiteral("/"))
        return;
    const QString selected = activeTree_->SelectedPath();
    activeTree_->SetRoot(QFileInfo(root).path());
    if (!selected.isEmpty())
        activeTree_->SelectPath(selected);
}

// Goes to the typed folder; text that names no folder leaves the tree alone. Entering the folder
// already selected opens and closes it in turn, with the box's Tag remembering which comes next.
void TfZorvane::ddAddressEnter()
{
    const QString typed = ddAddress->Text().trimmed();
    if (!typed.isEmpty() && QFileInfo(typed).isDir()) {
        const QString folder = folderWithoutSlash(QDir(typed).absolutePath());
        if (folder != activeTree_->SelectedPath()) {
            if (!activeTree_->SelectPath(folder)) {
                // Outside the tree: the tree moves to the folder's parent, keeping the way up.
                const QString parent = QFileInfo(folder).path();
                // The root "/" is its own parent, so it becomes the tree's root itself.
                activeTree_->SetRoot(parent == folder ? folder : parent);
                activeTree_->SelectPath(folder);
            }
        } else if (ddAddress->Tag == 0) {
            activeTree_->Expand(folder);
            ddAddress->Tag = 1;
        } else {
            activeTree_->Collapse(folder);
            ddAddress->Tag = 0;
        }
    }
    // A combo box that cannot be edited has no line edit, so the pointer may be null.
    if (QLineEdit* edit = ddAddress->Combo()->lineEdit())
        edit->selectAll();
}

void TfZorvane::ddAddressCloseUp(int entry)
{
    if (treeFill_ || entry < 0 || entry >= int(addressEntries_.size())
        || ddAddress->Items().value(entry) != addressEntries_[size_t(entry)].Selected)
        return;
    // A copy: the folder change that follows puts the entry first.
    const TShellHistory chosen = addressEntries_[size_t(entry)];
    // The same folder chosen from the other tree still counts as a change, because the active tree
    // has to switch.
    if (chosen.Selected != activeTree_->SelectedPath() || chosen.Tree != activeTree_)
        restoreHistory(chosen);
}

// Reads everything from disk again. The flag blocks a second call from within and makes
// cFileViewDDeleteItem drop the tags while the list is cleared; the cache is emptied after that
// and before the refill, which would otherwise show old tags.
void TfZorvane::RefreshAll(bool keepTrees)
{
    if (waiting_ || refreshAll_)
        return;
    refreshAll_ = true;
    cancelReaders();
    if (!keepTrees) {
        cFileTree->Refresh();
        if (cFileTree2)
            cFileTree2->Refresh();
    }
    cFileView->Clear();
    tagReader_->ClearCache();
    audioFileCount_ = 0;
    totalPlayTime_ = 0;
    cFileView->Refill();
    refreshAll_ = false;
}

// Lists the current folder again. Without a folder, or when cancelReaders returns false, the list
// stays as it is.
void TfZorvane::refill()
{
    if (cFileView->Folder().isEmpty() || !cancelReaders())
        return;
    cFileView->Refill();
}

// The list takes the keyboard focus even when the path is not listed; the selection changes only
// when it is.
void TfZorvane::SelectFileByPath(const QString& path)
{
    cFileView->Widget()->setFocus();
    const int found = cFileView->IndexOfPath(path);
    if (found < 0)
        return;
    cFileView->ClearSelection();
    cFileView->SetSelected(found, true);
    cFileView->SetFocusedIndex(found);
    cFileView->ScrollIntoView(found);
}

// ---- name filter and view filters

void TfZorvane::btnFileFilterClick()
{
    if (waiting_)
        return;
    lbDebugDblClick();
    AddDebugLine(QStringLiteral("OnNewFilter"));
    cancelReaders();
    btnFileFilter->Tag = btnFileFilter->Tag == 1 ? 0 : 1;
    btnFileFilter->SetDown(btnFileFilter->Tag == 1);
    // The artist filter is released before the refill, since FilterNewRow and cFileViewDInsert
    // read the button for each row.
    btnFilterArtist->Tag = 0;
    btnFilterArtist->SetDown(false);
    const QString filter = nameFilterOfTab();
    if (btnFileFilter->Down()) {
        cFileView->SetMask(filter);
        btnFileFilter->SetHint(QStringLiteral("Turn off filename filter (") + filter + QStringLiteral(")"));
    } else {
        cFileView->SetMask(QString());
        btnFileFilter->SetHint(QStringLiteral("Turn on filename filter (") + filter + QStringLiteral(")"));
    }
    refill();
}

void TfZorvane::btnFilterArtistClick()
{
    btnFilterArtist->Tag = btnFilterArtist->Tag == 1 ? 0 : 1;
    btnFilterArtist->SetDown(btnFilterArtist->Tag == 1);
    // Without an artist in the box the button changes, but the list is left alone.
    if (cbArtists->Text().isEmpty())
        return;
    ApplyArtistViewFilter(true, false, btnFilterArtist->Down(), false, false);
    cbArtists->SetHint(btnFilterArtist->Down() ? QStringLiteral("Select Artist to be displayed")
                                               : QStringLiteral("Jump to Artist"));
}

void TfZorvane::btnFilterAlbumClick()
{
    btnFilterAlbum->Tag = btnFilterAlbum->Tag == 1 ? 0 : 1;
    btnFilterAlbum->SetDown(btnFilterAlbum->Tag == 1);
    ApplyAlbumViewFilter(btnFilterAlbum->Down());
    cbAlbums->SetHint(btnFilterAlbum->Down() ? QStringLiteral("Select Album to be displayed")
                                             : QStringLiteral("Jump to Album"));
}

void TfZorvane::btnShowAllFilesClick()
{
    for (vcl::TSpeedButton* filter : {btnFilterArtist, btnFilterAlbum}) {
        filter->Tag = 0;
        filter->SetDown(false);
    }
    hiddenFiles_.clear();
    shownOnly_.clear();
    ApplyArtistViewFilter(false, false, false, false, false);
}

// With apply off it forgets the hidden and shown-only files and refills the list. With apply on it
// removes rows from the list as it stands: those the artist or album test rejects, then the
// selected ones or all but the selected. Only the user's own choice is stored by path; rows
// dropped by the artist or album test are not.
void TfZorvane::ApplyArtistViewFilter(bool artist, bool album, bool apply, bool keepSelected,
                                      bool hideSelected)
{
    if (!apply) {
        hiddenFiles_.clear();
        shownOnly_.clear();
        refill();
    } else {
        rememberFocus();
        const QString artistText = cbArtists->Text();
        const QString albumText = cbAlbums->Text();
        // From the last row to the first, since deleting a row shifts those after it: with row 3
        // gone, rows 0 to 2 still have their indexes. The row reference is not used after the
        // deletion.
        for (int i = cFileView->Count() - 1; i >= 0; --i) {
            const TFileRow& row = Row(i);
            bool drop = IsRowFilteredOut(row, artist, album, artistText, albumText);
            if (!drop && hideSelected && cFileView->Selected(i)) {
                hiddenFiles_.insert(row.FullPath);
                drop = true;
            } else if (!drop && keepSelected) {
                if (cFileView->Selected(i))
                    shownOnly_.insert(row.FullPath);
                else
                    drop = true;
            }
            if (drop)
                cFileView->DeleteRow(i);
        }
        restoreFocus();
    }
    if (cFileView->FocusedIndex() >= 0)
        cFileView->SetSelected(cFileView->FocusedIndex(), true);
}

void TfZorvane::ApplyAlbumViewFilter(bool apply)
{
    if (apply && cFileView->Count() > 0) {
        rememberFocus();
        // The refill brings back rows an earlier album had removed. The filter button is disabled
        // during a new folder's fill, so tags are read at once here and the columns are ready for
        // the test.
        refill();
        const QString albumText = cbAlbums->Text();
        for (int i = cFileView->Count() - 1; i >= 0; --i) {
            const TFileRow& row = Row(i);
            // Albums are compared by similarity, not letter by letter. A file without a tag stays
            // when its path contains the album's name in any letter case.
            const bool drop = row.Tag ? !IsSameAlbum(row.Texts[kColAlbum], albumText, false,
                                                     kViewFilterThreshold, false, false, kViewFilterLength)
                                      : !row.FullPath.toLower().contains(albumText.toLower());
            if (drop)
                cFileView->DeleteRow(i);
        }
        restoreFocus();
    } else {
        refill();
    }
    JumpToRows(QString(), cbAlbums->Text(), QString());
}

// Keeps the index and the id of the focused row: after deletions the same index may belong to
// another row, and the id tells them apart.
void TfZorvane::rememberFocus()
{
    rememberedFocus_ = cFileView->FocusedIndex();
    const TFileRow* row = RowAt(rememberedFocus_);
    rememberedFocusId_ = row ? row->Id : 0;
}

void TfZorvane::restoreFocus()
{
    const int count = cFileView->Count();
    if (count == 0)
        return;
    const TFileRow* focused = RowAt(cFileView->FocusedIndex());
    if (focused && focused->Id == rememberedFocusId_)
        return;
    // When the focused row is gone, the row now at its index takes over, or the last one: index 9
    // with 4 rows left gives 3, and -1 gives 0. The clamp needs at least one row, which the test
    // above ensures.
    const int index = std::clamp(rememberedFocus_, 0, count - 1);
    cFileView->SetFocusedIndex(index);
    cFileView->SetSelected(index, true);
}
