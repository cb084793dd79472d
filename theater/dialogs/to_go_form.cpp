// The to-go window: creation, layout, showing and closing, the jobs and the target list.

#include "theater/dialogs/to_go_form.h"

#include "foundation/files/wide_paths.h"
#include "foundation/gui/shell_list.h"
#include "foundation/gui/shell_tree.h"
#include "foundation/process/languages.h"
#include "foundation/system/mount_watch.h"
#include "foundation/system/settings_store.h"
#include "foundation/threads/list_thread.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/list_box.h"
#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/virtual_keys.h"
#include "theater/dialogs/theater_dialog_services.h"
#include "theater/dialogs/to_go.h"
#include "theater/dialogs/to_go_job.h"
#include "theater/dialogs/to_go_space_bar.h"

#include <QApplication>
#include <QDesktopServices>
#include <QListWidget>
#include <QUrl>

#include <algorithm>

namespace {

// Positions in texts_, so the values must match the order of the list from ToGoTexts().
// QStringList::value() gives an empty string for an index past the end, so a short list shows
// blank captions and doesn't crash.
enum FormText { kCancel = 0, kStart = 1, kRemoveAll = 2, kRemoveJob = 3, kOptions = 11, kDrives = 12 };

// The target list's background.
constexpr vcl::TColor kTargetBackground = vcl::RGB(243, 251, 254);

// Owns the one window. GetToGoForm fills it and FreeToGoForm empties it.
std::unique_ptr<TfrmToGo> gToGoForm;

}  // namespace

// The order matters: controls first, then the settings that fill them, then the workers and the
// mount watch, whose callbacks use those controls. The show and close handlers are attached last,
// so neither can run on a half-built window.
TfrmToGo::TfrmToGo(vcl::TComponent* owner, TTheaterDialogServices& services)
    : TForm(owner, QStringLiteral("TfrmToGo")), services_(services), toGo_(std::make_shared<TToGo>()),
      thCompareFiles(std::make_unique<TkxListThreadIF>()),
      thCompareFilesResult(std::make_unique<TkxListThreadIF>()), texts_(services.ToGoTexts())
{
    OpenFolder = [](const QString& folder) { return QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
    Name = QStringLiteral("frmToGo");
    SetCaption(QStringLiteral("Zorvane-To Go"));
    SetFormStyle(vcl::fsStayOnTop);
    SetClientSize(650, 514);
    Widget()->setMinimumSize(650, 500);
    createControls();

    gSettings->SetSection(QStringLiteral("ToGo"));
    // The window isn't showing yet, so if setting a box runs its click handler, saveToGoSettings
    // returns at once and the values not yet read aren't overwritten.
    cbExplorerWhenDone->SetChecked(gSettings->ReadBoolValue(QStringLiteral("ExplorerWhenDone"), true));
    cbCreatePlaylists->SetChecked(gSettings->ReadBoolValue(QStringLiteral("CreatePlaylists"), true));
    cbCopyImages->SetChecked(gSettings->ReadBoolValue(QStringLiteral("CopyImages"), true));
    toGo_->CreatePlaylists = cbCreatePlaylists->Checked();

    // Both comparison workers run their handlers in the window thread, one item at a time
    // between the window's other messages.
    thCompareFiles->Name = QStringLiteral("thCompareFiles");
    thCompareFiles->Synchronized = true;
    thCompareFiles->Priority = TThreadPriority::tpIdle;
    // Links the two workers: the first fills in Result, and the second looks up the same
    // TCompareFilesInfo pointer and applies it to the model.
    thCompareFiles->ResultThread = thCompareFilesResult.get();
    thCompareFiles->OnProcessItem = [](TkxListThread*, void* item, bool&) {
        auto* info = static_cast<TCompareFilesInfo*>(item);
        info->Result = CompareFiles(info->Source, info->Target);
    };
    thCompareFilesResult->Name = QStringLiteral("thCompareFilesResult");
    thCompareFilesResult->Synchronized = true;
    thCompareFilesResult->Priority = TThreadPriority::tpIdle;
    thCompareFilesResult->OnProcessItem = [this](TkxListThread* sender, void* item, bool& ok) {
        sender->ReleaseCurrentItem();
        ok = false;
        // The pointer is only a lookup key here and isn't dereferenced until the entry is found in
        // comparisons_.
        const auto found = comparisons_.find(static_cast<TCompareFilesInfo*>(item));
        if (found == comparisons_.end())
            return;
        // Taken out of the map before the erase, so the record stays alive to the end of the
        // handler and is freed on each return path below.
        const std::unique_ptr<TCompareFilesInfo> info = std::move(found->second);
        comparisons_.erase(found);
        QString source;
        QString target;
        // An item removed or renumbered meanwhile is left alone.
        if (!toGo_->ItemPaths(info->Index, source, target) || source != info->Source
            || target != info->Target)
            return;
        toGo_->SetItemState(info->Index, info->Result);
        // Only state 1 changes a row's colour, so other results need no repaint. The refresh
        // passes false because true would queue every item again for each identical file found,
        // and the comparing would not end.
        if (info->Result == 1) {
            lbJobDstFiles->Invalidate();
            RefreshJobs(false);
        }
    };

    // A volume mounted or unmounted: the drive list changes, and the space of a target on it.
    mountWatch_ = std::make_unique<TMountWatch>([this] {
        RefreshDrives();
        diskChanged();
    });

    toGo_->LoadSettings(*gSettings);
    // Playlist folders end off at the next close.
    cbPlaylistFolder->SetChecked(false);
    applyFolderFormatToControls();
    creating_ = false;
    // The loaded DirStructure is passed as the tag, so the stored choice goes through the same
    // handler as a click on a format button.
    rbFormatClick(toGo_->FolderFormat.DirStructure);

    OnShow = [this](vcl::TComponent*) { FormShow(); };
    OnClose = [this](vcl::TComponent*, vcl::TCloseAction&) { FormClose(); };
}

TfrmToGo::~TfrmToGo()
{
    // A copy running in a callback further up the stack stops at its next step and no longer
    // reaches this window; it keeps the model until it returns.
    if (run_) {
        // runCopy shares ownership of the CopyRun, so these two fields can still be read after the
        // window is gone.
        run_->window = nullptr;
        run_->cancelled = true;
    }
    // The watch's callback captures this window, so it is dropped before the workers and the
    // controls go.
    mountWatch_.reset();
    thCompareFiles->FreeThread();
    thCompareFilesResult->FreeThread();
    // The comparisons still queued or in hand go with comparisons_.
    tmDriveChange->SetEnabled(false);
}

// Must run before anything touches a control, since the pointer members have no initial value.
void TfrmToGo::createControls()
{
    const auto self = static_cast<vcl::TWinControl*>(this);
    lbJobs = control<vcl::TListBox>(self, QStringLiteral("lbJobs"), 8, 8, 200, 100);
    lbJobs->OnClick = [this](vcl::TComponent*) { lbJobsClick(); };
    lbJobs->OnKeyDown = [this](vcl::TComponent*, int& key, vcl::TShiftState) { lbJobsKeyDown(key); };
    // Moving through the list with the arrow keys selects a job as well. Key-up is used because
    // the list's index has moved by then.
    lbJobs->OnKeyUp = [this](vcl::TComponent*, int&, vcl::TShiftState) { lbJobsClick(); };
    cbAllJobs = control<vcl::TCheckBox>(self, QStringLiteral("cbAllJobs"), 214, 8, 110, 20,
                                        QStringLiteral("All Jobs"));
    // Checked before OnClick is attached, so cbAllJobsClick can't run while the target list and
    // the other controls it refreshes don't exist yet.
    cbAllJobs->SetChecked(true);
    cbAllJobs->OnClick = [this](vcl::TComponent*) { cbAllJobsClick(); };
    btnJobsClear = control<vcl::TButton>(self, QStringLiteral("btnJobsClear"), 214, 34, 110, 26,
                                         texts_.value(kRemoveAll));
    btnJobsClear->OnClick = [this](vcl::TComponent*) { btnJobsClearClick(); };
    lbJobDstFiles = control<vcl::TListBox>(self, QStringLiteral("lbJobDstFiles"), 8, 116, 310, 230);
    lbJobDstFiles->SetMultiSelect(true);
    lbJobDstFiles->SetOwnerDraw(true);
    lbJobDstFiles->SetItemHeight(16);
    // Colours the area below the last row. drawTarget fills the rows themselves with the same
    // constant, so the two must stay equal.
    lbJobDstFiles->List()->setStyleSheet(
        QStringLiteral("QListWidget { background: %1; }").arg(vcl::ToQColor(kTargetBackground).name()));
    lbJobDstFiles->OnDrawItem
        = [this](vcl::TListBox*, int index, vcl::TCanvas& canvas, const vcl::TRect& rect, int state) {
              drawTarget(index, canvas, rect, state);
          };
    lbJobDstFiles->OnKeyDown
        = [this](vcl::TComponent*, int& key, vcl::TShiftState) { lbJobDstFilesKeyDown(key); };
    pbDstFiles = control<vcl::TPaintBox>(self, QStringLiteral("pbDstFiles"), 8, 350, 310, 20);
    // Painting only copies the finished image. drawJobBar does the calculation and has to run
    // again whenever the figures change.
    pbDstFiles->OnPaint = [this](vcl::TComponent*) { pbDstFiles->Canvas().Draw(0, 0, jobBar_); };
    lblCopyFilename = control<vcl::TLabel>(self, QStringLiteral("lblCopyFilename"), 8, 374, 310, 16);
    lblCopyFilename->SetCaption(QString());
    pbFile = control<vcl::TProgressBar>(self, QStringLiteral("pbFile"), 8, 392, 310, 12);
    pbFile->SetRange(0, 100);
    pbFile->SetVisible(false);
    pbTotal = control<vcl::TProgressBar>(self, QStringLiteral("pbTotal"), 8, 408, 310, 12);
    pbTotal->SetRange(0, 100);
    pbTotal->SetVisible(false);
    cbCreatePlaylists = control<vcl::TCheckBox>(self, QStringLiteral("cbCreatePlaylists"), 8, 426, 150, 20,
                                                QStringLiteral("Create Playlists"));
    cbCreatePlaylists->OnClick = [this](vcl::TComponent*) { cbCreatePlaylistsClick(); };
    cbCopyImages = control<vcl::TCheckBox>(self, QStringLiteral("cbCopyImages"), 164, 426, 150, 20,
                                           QStringLiteral("Copy Images"));
    cbCopyImages->OnClick = [this](vcl::TComponent*) { cbCopyImagesClick(); };
    cbExplorerWhenDone = control<vcl::TCheckBox>(self, QStringLiteral("cbExplorerWhenDone"), 8, 448, 150, 20,
                                                 QStringLiteral("Open File Manager"));
    cbExplorerWhenDone->OnClick = [this](vcl::TComponent*) { saveToGoSettings(); };
    // Start and Close as a pair about the middle.
    btnTakeOut = control<vcl::TButton>(self, QStringLiteral("btnTakeOut"), 325 - 6 - 90, 478, 90, 28,
                                       texts_.value(kStart));
    btnTakeOut->OnClick = [this](vcl::TComponent*) { btnTakeOutClick(); };
    btnExit = control<vcl::TButton>(self, QStringLiteral("btnExit"), 325 + 6, 478, 90, 28,
                                    QStringLiteral("Close"));
    btnExit->OnClick = [this](vcl::TComponent*) { Close(); };
    btnDirOptions = control<vcl::TButton>(self, QStringLiteral("btnDirOptions"), 8, 478, 90, 28,
                                          QStringLiteral("Options >>"));
    btnDirOptions->OnClick = [this](vcl::TComponent*) { btnDirOptionsClick(); };
    btnDrives = control<vcl::TButton>(self, QStringLiteral("btnDrives"), 552, 478, 90, 28,
                                      QStringLiteral("<< Drives"));
    // Tag 1 means the panel is open, matching the "<<" caption, so the first click closes the
    // drives.
    btnDrives->Tag = 1;
    btnDrives->OnClick = [this](vcl::TComponent*) { btnDrivesClick(); };
    createOptionsPanel();
    createDrivesPanel();
    tmDriveChange = new vcl::TTimer(this);
    tmDriveChange->SetInterval(1500);
    tmDriveChange->SetEnabled(false);
    tmDriveChange->SetOnTimer([this](vcl::TComponent*) { tmDriveChangeTimer(); });
}

// Unlike GetToGoForm it doesn't create the window, so callers must expect null before first use
// and after FreeToGoForm.
TfrmToGo* ExistingToGoForm()
{
    return gToGoForm.get();
}

// The services are used only by the call that creates the window; later calls ignore the argument.
// The window keeps a reference, so they must outlive it.
TfrmToGo* GetToGoForm(TTheaterDialogServices& services)
{
    if (!gToGoForm)
        gToGoForm = std::make_unique<TfrmToGo>(nullptr, services);
    return gToGoForm.get();
}

void ShowToGo(TTheaterDialogServices& services)
{
    GetToGoForm(services)->ShowToGo();
}

void AddJobFromSongs(TTheaterDialogServices& services, TSongListIterator& songs, const QString& name)
{
    GetToGoForm(services)->AddJobFromSongs(songs, name);
}

void FreeToGoForm()
{
    // Closing first lets FormClose store the folder options, which the destructor doesn't do. A
    // hidden window has nothing to close and is just freed.
    if (gToGoForm && gToGoForm->Showing())
        gToGoForm->Close();
    gToGoForm.reset();
}

void TfrmToGo::ShowToGo()
{
    const vcl::TRect theater = services_.TheaterBoundsRect();
    // With the theater at left 100 and 1000 wide, a 650 wide window goes to 100 + 350 / 2 = 275.
    // If the window is the wider one, the offset is negative and it overhangs both sides equally.
    SetBounds(theater.Left + (theater.Width() - Width()) / 2, theater.Top + (theater.Height() - Height()) / 2,
              Width(), Height());
    Show();
}

// Names are compared without regard to case. With jobs "Mix" and "mix(1)", asking for "MIX" finds
// both "MIX" and "MIX(1)" taken and returns "MIX(2)". The number is put after the original name
// each time, so suffixes don't pile up.
QString TfrmToGo::FreeJobKey(const QString& name) const
{
    const auto taken = [&](const QString& key) {
        for (int i = 0; i < toGo_->JobCount(); ++i) {
            if (toGo_->JobName(i).compare(key, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    QString key = name;
    for (int n = 1; taken(key); ++n)
        key = name + QStringLiteral("(%1)").arg(n);
    return key;
}

void TfrmToGo::AddJobFromSongs(TSongListIterator& songs, const QString& name)
{
    // Qt keeps override cursors on a stack, so an early return added before the matching restore
    // would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Showing comes first because FormShow refreshes the drives, and the job below is built on
    // DriveRoot.
    if (!Showing())
        ShowToGo();
    TXStringList list;
    // Stops at a null iterator or at one without a current song, so an empty source gives an empty
    // list. Each path carries its TSong pointer along.
    for (TSongListIterator* it = songs.FirstSong(); it && it->CurrentSong(); it = it->NextSong(1)) {
        TSong* song = it->CurrentSong();
        list.AddObject(song->FullPath(), song);
    }
    // Without songs no job is added, but the window is still shown and brought back from its
    // minimized state.
    if (list.Count() > 0) {
        const QString key = FreeJobKey(name);
        // The free key is also the folder name, so a second "Mix" is copied to "Mix(1)" and
        // doesn't mix with the files of the first.
        toGo_->AddJob(list, JoinPath(toGo_->DriveRoot, key), cbCopyImages->Checked(), key, key);
        RefreshJobs(true);
    }
    if (WindowState() == vcl::wsMinimized)
        SetWindowState(vcl::wsNormal);
    QApplication::restoreOverrideCursor();
}

void TfrmToGo::FormShow()
{
    if (gControlTextChanger)
        gControlTextChanger->TranslateComponent(this, QStringLiteral("tgo_"));
    // Done after the translation, so the button ends up with the caption built from texts_ and its
    // arrows.
    setPanelOpen(btnDirOptions, pnlDirOptions, kOptions, false);
    readDriveTypes();
    RefreshDrives();
    drawJobBar();
    // Goes by the number of jobs alone. RefreshJobs later also weighs the needed bytes against the
    // free space.
    setStartState(toGo_->JobCount() > 0 ? kReady : kNothingToDo);
}

void TfrmToGo::FormClose()
{
    // Closing while copying cancels the copy at its next step.
    if (run_)
        run_->cancelled = true;
    // The values go through the setters, so Modified is set only when a control differs from what
    // the model holds.
    TToGoFolderFormatInfo& format = toGo_->FolderFormat;
    format.SetMaxLengthActive(cbLimitLength->Checked());
    format.SetMaxStringLength(seMaxParts->Value());
    format.SetMaxLengthTotal(seMaxTotal->Value());
    format.SetCutWholeWords(cbCutWholeWords->Checked());
    format.SetFolderArtist(cbArtistFolder->Checked());
    format.SetFolderAlbum(cbAlbumFolder->Checked());
    format.SetUsePlaylistFolder(cbPlaylistFolder->Checked());
    // Zero stands for no folders, otherwise the level count is the list index plus one: index 2
    // gives 3 levels. lbJobsClick does the reverse when it shows a job's levels.
    toGo_->Levels = rbNoFolders->Checked() ? 0 : cbLevels->ItemIndex() + 1;
    toGo_->SaveSettings(*gSettings);
}

// Keeps the field, the button's tag and its caption in step, so change the state only through
// here. One button both starts and cancels, which is why it stays enabled while copying.
void TfrmToGo::setStartState(int state)
{
    startState_ = state;
    btnTakeOut->Tag = state;
    btnTakeOut->SetCaption(texts_.value(state == kCopying ? kCancel : kStart));
    btnTakeOut->SetEnabled(state != kNothingToDo);
}

void TfrmToGo::fillJobList()
{
    QStringList names;
    for (int i = 0; i < toGo_->JobCount(); ++i)
        names.append((toGo_->Job(i)->IsPlaylist ? QStringLiteral("P: ") : QStringLiteral("A: "))
                     + toGo_->JobName(i));
    // Filling the list can raise its click event. lbJobsClick returns while this flag is set, so
    // it can't select a job from a half-filled list.
    filling_ = true;
    lbJobs->SetItems(names);
    if (toGo_->CurrentJob >= 0)
        lbJobs->SetItemIndex(toGo_->CurrentJob);
    filling_ = false;
}

void TfrmToGo::fillTargetList()
{
    QStringList targets;
    // A negative CurrentJob means all jobs. With no jobs at all, last is -1 and the loop doesn't
    // run. The rows follow job order, which drawTarget and the Delete key rely on to turn a row
    // into an overall item number.
    const int first = toGo_->CurrentJob < 0 ? 0 : toGo_->CurrentJob;
    const int last = toGo_->CurrentJob < 0 ? toGo_->JobCount() - 1 : toGo_->CurrentJob;
    for (int j = first; j <= last && j < toGo_->JobCount(); ++j)
        targets += toGo_->Job(j)->Targets.ToStringList();
    // Updates are held back so that a long list is repainted once and not while it is being
    // filled.
    lbJobDstFiles->List()->setUpdatesEnabled(false);
    lbJobDstFiles->SetItems(targets);
    lbJobDstFiles->List()->setUpdatesEnabled(true);
}

// The usual last step after a change to the model: lists, targets, space bar and buttons are all
// brought up to date from it.
void TfrmToGo::RefreshJobs(bool compare)
{
    const bool copying = startState_ == kCopying;
    if (toGo_->JobCount() > 0) {
        btnJobsClear->SetEnabled(!copying);
        // The count is compared as well, so a list that is out of step with the model is refilled
        // even when nothing is marked as modified.
        if (toGo_->IsModified() || lbJobs->Count() != toGo_->JobCount())
            fillJobList();
        // Every job is built under the target folder, shown or not, so the bytes of all are
        // right.
        if (toGo_->IsModified())
            toGo_->BuildTargets(-1, toGo_->LevelsOrNone(), toGo_->GetTargetFolder());
        fillTargetList();
        if (compare)
            queueComparisons();
    } else {
        lbJobs->Clear();
        lbJobDstFiles->Clear();
        btnJobsClear->SetEnabled(false);
    }
    drawJobBar();
    // During a copy the state is left alone, otherwise a refresh would turn the Cancel button back
    // into Start.
    if (!copying) {
        const bool targets = toGo_->ItemCount() > 0;
        const qint64 needed = toGo_->NeededBytes(toGo_->CurrentJob);
        // The needed bytes must be strictly less than the free space: 700 needed with 700 free
        // keeps Start disabled.
        setStartState(targets && needed < toGo_->DriveFree ? kReady : kNothingToDo);
    }
    btnJobsClear->SetCaption(texts_.value(cbAllJobs->Checked() ? kRemoveAll : kRemoveJob));
    // Decides the button's final state, whatever was set above. With All Jobs off and no job
    // selected there is nothing to remove, so it is disabled.
    btnJobsClear->SetEnabled(toGo_->JobCount() > 0 && !copying
                             && (cbAllJobs->Checked() || toGo_->CurrentJob >= 0));
}

// Goes through the items of all jobs by overall number, even when the list shows a single job.
void TfrmToGo::queueComparisons()
{
    TkxListThread* worker = thCompareFiles->GetThread();
    const int count = toGo_->ItemCount();
    for (int i = 0; i < count; ++i) {
        auto info = std::make_unique<TCompareFilesInfo>();
        info->Index = i;
        // An item without paths is skipped, and its record is freed at the end of this pass.
        if (!toGo_->ItemPaths(i, info->Source, info->Target))
            continue;
        // The raw pointer is taken before info is moved into the map. The map must own the record
        // before the worker gets it, because the result handler finds and frees it there.
        TCompareFilesInfo* queued = info.get();
        comparisons_.emplace(queued, std::move(info));
        worker->Add(queued, true);
    }
}

// Both workers run their handlers in the window thread, so a blocking wait would never end;
// pumping events is what lets them advance. The comparing worker is emptied first because it feeds
// the other. Other window events can run in here too.
void TfrmToGo::DrainComparisons()
{
    for (TkxListThreadIF* component : {thCompareFiles.get(), thCompareFilesResult.get()}) {
        // An empty queue isn't enough, since the last item may still be in hand.
        while (!component->GetThread()->IsEmpty() || component->GetThread()->CurrentItem())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

vcl::TColor TfrmToGo::TargetColor(int overallIndex) const
{
    return toGo_->GetItemState(overallIndex) == 1 ? vcl::clBlue : vcl::clBlack;
}

void TfrmToGo::drawTarget(int index, vcl::TCanvas& canvas, const vcl::TRect& rect, int state)
{
    // The rows of one job follow the jobs before it in the overall numbering.
    int overall = index;
    // With job 2 selected and 10 and 5 sources in jobs 0 and 1, row 3 is overall item 18. When all
    // jobs are shown the loop is skipped, as row and item number are then the same.
    for (int j = 0; toGo_->CurrentJob >= 0 && j < toGo_->CurrentJob; ++j)
        overall += toGo_->Job(j)->Sources.Count();
    const bool selected = (state & vcl::odSelected) != 0;
    canvas.Brush.Color = selected ? vcl::clNavy : kTargetBackground;
    canvas.FillRect(rect);
    canvas.Font.Color = selected ? vcl::clWhite : TargetColor(overall);
    // Cleared only after FillRect, which needs the brush; the text is then drawn without a box of
    // its own behind it.
    canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    canvas.TextOut(rect.Left + 2, rect.Top + 1, lbJobDstFiles->Item(index));
}

// Draws into jobBar_ at the paint box's present size, then asks for a repaint, which copies the
// image to the screen.
void TfrmToGo::drawJobBar()
{
    DrawSpaceBar(jobBar_, pbDstFiles->Width(), pbDstFiles->Height(),
                 JobSpaceBar(toGo_->NeededBytes(toGo_->CurrentJob), toGo_->DriveFree, texts_), [] {
                     vcl::TFont font;
                     font.Color = kToGoBarFont;
                     return font;
                 }());
    pbDstFiles->Invalidate();
}

void TfrmToGo::lbJobsClick()
{
    // With All Jobs checked the list's selection has no meaning, so it must not change the model's
    // current job.
    if (filling_ || cbAllJobs->Checked())
        return;
    toGo_->SelectJob(lbJobs->ItemIndex());
    if (toGo_->IsModified()) {
        // Levels count from 1 and the box's entries from 0. A job with 0 levels has no matching
        // entry, so the box keeps its value.
        if (const TToGoInfo* job = toGo_->Job(toGo_->CurrentJob); job && job->Levels > 0)
            cbLevels->SetItemIndex(job->Levels - 1);
        RefreshJobs(false);
    }
}

void TfrmToGo::lbJobsKeyDown(int& key)
{
    // Refused during a copy, which works on the same model.
    if (key == vcl::VK_DELETE && startState_ != kCopying) {
        toGo_->RemoveCurrentJob();
        RefreshJobs(false);
    }
}

void TfrmToGo::lbJobDstFilesKeyDown(int& key)
{
    if (key != vcl::VK_DELETE || startState_ == kCopying)
        return;
    // Overall number of the first row shown: the sources of all jobs before the current one, or 0
    // when all jobs are listed.
    int first = 0;
    for (int j = 0; toGo_->CurrentJob >= 0 && j < toGo_->CurrentJob; ++j)
        first += toGo_->Job(j)->Sources.Count();
    int last = -1;
    // Runs backwards so that a removal doesn't shift the items still to be visited. The list box
    // isn't refilled until RefreshJobs, so its selection stays valid meanwhile. At the end, last
    // holds the topmost removed row.
    for (int i = lbJobDstFiles->Count() - 1; i >= 0; --i) {
        if (lbJobDstFiles->Selected(i)) {
            toGo_->RemoveItem(-1, first + i);
            last = i;
        }
    }
    if (last < 0)
        return;
    // Without this mark RefreshJobs might not rebuild the targets.
    toGo_->Modified = true;
    RefreshJobs(false);
    // Puts the selection where the removed rows were. Removing rows 4 and 5 of 6 gives last 4 with
    // 4 rows left, so row 3 is selected; an emptied list gives -1, no selection.
    lbJobDstFiles->SetItemIndex(std::min(last, lbJobDstFiles->Count() - 1));
}

void TfrmToGo::btnJobsClearClick()
{
    if (cbAllJobs->Checked()) {
        toGo_->CurrentJob = -1;
        // Ends only because each RemoveCurrentJob lowers the job count, also with CurrentJob at
        // -1.
        while (toGo_->JobCount() > 0)
            toGo_->RemoveCurrentJob();
    } else {
        toGo_->RemoveCurrentJob();
    }
    RefreshJobs(false);
}

void TfrmToGo::cbAllJobsClick()
{
    if (cbAllJobs->Checked()) {
        // Remembered so that unchecking the box can return to this job if the list has lost its
        // selection by then.
        rememberedJob_ = lbJobs->ItemIndex();
        toGo_->SelectJob(-1);
        lbJobs->SetEnabled(false);
    } else {
        lbJobs->SetEnabled(true);
        // The remembered row may no longer exist: 4 in a list of 3 becomes 2, and -1 becomes 0.
        // std::clamp needs a low bound no higher than the high one, hence the check for an empty
        // list.
        if (lbJobs->ItemIndex() < 0 && lbJobs->Count() > 0)
            lbJobs->SetItemIndex(std::clamp(rememberedJob_, 0, lbJobs->Count() - 1));
        toGo_->SelectJob(lbJobs->ItemIndex());
    }
    RefreshJobs(false);
}

void TfrmToGo::cbCopyImagesClick()
{
    toGo_->SetCopyImages(cbCopyImages->Checked());
    // The setting can change which files the jobs hold, so the items are compared again.
    RefreshJobs(true);
    saveToGoSettings();
}

void TfrmToGo::cbCreatePlaylistsClick()
{
    toGo_->CreatePlaylists = cbCreatePlaylists->Checked();
    saveToGoSettings();
}

// Called by the click handlers of all three boxes and writes all three values each time.
void TfrmToGo::saveToGoSettings()
{
    if (!Showing())
        return;
    // gSettings is shared and its current section may have been changed elsewhere, so it is set
    // again before writing.
    gSettings->SetSection(QStringLiteral("ToGo"));
    gSettings->WriteBoolValue(QStringLiteral("ExplorerWhenDone"), cbExplorerWhenDone->Checked());
    gSettings->WriteBoolValue(QStringLiteral("CreatePlaylists"), cbCreatePlaylists->Checked());
    gSettings->WriteBoolValue(QStringLiteral("CopyImages"), cbCopyImages->Checked());
}

void TfrmToGo::setPanelOpen(vcl::TButton* toggle, vcl::TGroupBox* panel, int textIndex, bool open)
{
    // The tag is the record of open or closed that the click handlers read, so a panel shown or
    // hidden without this method would make the next click do the wrong thing.
    toggle->Tag = open ? 1 : 0;
    panel->SetVisible(open);
    const QString text = texts_.value(textIndex);
    toggle->SetCaption(open ? QStringLiteral("<< ") + text : text + QStringLiteral(" >>"));
}

// The options and the drives lie in one place: opening one closes the other, so neither hides
// behind the other and each button says what it will do.
void TfrmToGo::btnDirOptionsClick()
{
    const bool open = btnDirOptions->Tag == 0;
    setPanelOpen(btnDirOptions, pnlDirOptions, kOptions, open);
    if (open) {
        setPanelOpen(btnDrives, pnlDrives2, kDrives, false);
        // The window may be as low as 500, so a lower one is raised to 520 for the options,
        // keeping its position and width. Closing the panel doesn't shrink it again.
        if (Height() < 520)
            SetBounds(Left(), Top(), Width(), 520);
    }
}

void TfrmToGo::btnDrivesClick()
{
    const bool open = btnDrives->Tag == 0;
    setPanelOpen(btnDrives, pnlDrives2, kDrives, open);
    // Only opening touches the other panel, so closing the drives leaves both closed.
    if (open)
        setPanelOpen(btnDirOptions, pnlDirOptions, kOptions, false);
}
