/*
 * Runs the batch window: it collects songs into rows, hands the writable ones to a worker thread
 * and shows each result as it comes back. List row i and rows_[i] stand for the same song, and a
 * report finds its row by that index. The Start button's Tag holds the stage (0 idle, 1 running, 2
 * while a cancel waits) and pending_ counts the reports still due; Busy joins the two and guards
 * the handlers that free records. The worker touches no control: it posts a message, WndProc
 * passes it to fileProcessed, and the last report ends the run.
 */
#include "theater/dialogs/batch_processing.h"

#include "foundation/process/languages.h"
#include "foundation/text/formatting.h"
#include "online/lyrics/lyrics_store.h"
#include "platform/vcl/list_controls.h"
#include "platform/vcl/placed_control.h"
#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"
#include "platform/win/messages.h"
#include "tags/facade/mp3_tag.h"
#include "theater/dialogs/theater_dialog_services.h"

#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int kBatchClientWidth = 606;
constexpr int kBatchClientHeight = 460;

}  // namespace

TfBatchProcessing::TfBatchProcessing(vcl::TComponent* owner, TTheaterDialogServices& theater)
    : TForm(owner, QStringLiteral("TfBatchProcessing")), gBatchStrings(BuiltInBatchStrings()),
      WritePictureAndLyrics(DefaultBatchWriter()), theater_(theater)
{
    Name = QStringLiteral("fBatchProcessing");
    SetCaption(QStringLiteral("Batch Processing"));
    SetClientSize(kBatchClientWidth, kBatchClientHeight);
    ClientWidget()->setMinimumSize(kBatchClientWidth, kBatchClientHeight);
    createControls();
    OnShow = [this](vcl::TComponent*) { FormShow(); };

    // These settings are in place before startRun, the one caller of GetThread, asks for the
    // thread. As it is created suspended, startRun also has to release it.
    thProcessFile.Name = QStringLiteral("thProcessFile");
    thProcessFile.Priority = TThreadPriority::tpLower;
    thProcessFile.CreateSuspended = true;
    thProcessFile.Synchronized = false;
    // Worker thread: the record is the row's; only its statuses and run state change here.
    thProcessFile.OnProcessItem = [this, window = Handle()](TkxListThread*, void* data, bool& ok) {
        auto* item = static_cast<TImageLyricsBatchInfo*>(data);
        // Set before the write, since fileProcessed accepts a report only for a record in hand and
        // cancelRun counts such records as reports still due.
        item->RunState = TBatchRunState::InHand;
        ProcessBatchFile(*item, runWriter_);
        ok = false;
        // Posted last, when both statuses are final. The handle was captured on the window thread,
        // so the worker calls no method of the form.
        win::PostMessage(window, kFileProcessedMessage, win::WPARAM(item->Index),
                         reinterpret_cast<win::LPARAM>(item));
    };
    if (gControlTextChanger)
        gControlTextChanger->TranslateComponent(this, QStringLiteral("batch_"));
}

TfBatchProcessing::~TfBatchProcessing()
{
    // The file in hand is finished before its record goes; reports still posted find no window.
    thProcessFile.CancelAndWait(false);
    // Members are destroyed only after this body, so rows_ and runWriter_ outlive the thread that
    // reads them.
    thProcessFile.FreeThread();
}

void TfBatchProcessing::createControls()
{
    // Two columns, the right one wide enough for the longest caption.
    const auto check = [this](const QString& name, const QString& caption, int left, int top, bool checked) {
        auto* box = placed(this, new vcl::TCheckBox(this), left, top, left == 8 ? 240 : 350, 20, caption);
        box->Name = name;
        box->SetChecked(checked);
        return box;
    };
    cbUpdateLyrics = check(QStringLiteral("cbUpdateLyrics"), QStringLiteral("Update Lyrics"), 8, 8, true);
    cbOverwriteLyrics = check(QStringLiteral("cbOverwriteLyrics"),
                              QStringLiteral("Overwrite Existing Lyrics"), 8, 30, false);
    cbCreateID3v2 = check(QStringLiteral("cbCreateID3v2"), QStringLiteral("Create ID3v2 tag if necessary"), 8,
                          52, true);
    cbUpdateImages = check(QStringLiteral("cbUpdateImages"), QStringLiteral("Update Images"), 250, 8, true);
    cbOverwriteImages = check(QStringLiteral("cbOverwriteImages"),
                              QStringLiteral("Overwrite Existing Images"), 250, 30, false);
    cbConvertToJpg
        = check(QStringLiteral("cbConvertToJpg"),
                QStringLiteral("Convert all images to jpg (Creative Zen compatibility)"), 250, 52, false);

    lblNote1 = placed(this, new vcl::TLabel(this), 8, 78, 590, 16,
                      QStringLiteral("Note: only one image is stored in the audio file"));
    lblNote1->Name = QStringLiteral("lblNote1");
    lblNote2 = placed(
        this, new vcl::TLabel(this), 8, 96, 590, 16,
        QStringLiteral("Note: writing images and lyrics is limited to mp3 and wma files at the moment"));
    lblNote2->Name = QStringLiteral("lblNote2");

    lvBatchID = placed(this, new vcl::TListView(this), 8, 118, 590, 250);
    lvBatchID->Name = QStringLiteral("lvBatchID");
    lvBatchID->SetColumns({QStringLiteral("Filename"), QStringLiteral("Image"), QStringLiteral("Lyrics")});
    lvBatchID->SetHint(QStringLiteral("dbl-click on track to assign manually"));
    QTreeWidget* tree = lvBatchID->Tree();
    tree->setColumnWidth(0, 360);
    tree->setColumnWidth(1, 80);
    tree->setColumnWidth(2, 80);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvBatchID->OnKeyDown = [this](vcl::TComponent*, int& key, vcl::TShiftState) { lvBatchIDKeyDown(key); };

    pbProgress = placed(this, new vcl::TProgressBar(this), 8, 376, 590, 16);
    pbProgress->Name = QStringLiteral("pbProgress");
    lblProgress = placed(this, new vcl::TLabel(this), 8, 396, 590, 16);
    lblProgress->Name = QStringLiteral("lblProgress");
    showProgress(0, 0);

    const auto button = [this](const QString& name, const QString& caption, int left, int width,
                               void (TfBatchProcessing::*handler)()) {
        auto* control = placed(this, new vcl::TButton(this), left, 424, width, 28, caption);
        control->Name = name;
        control->OnClick = [this, handler](vcl::TComponent*) { (this->*handler)(); };
        return control;
    };
    btnAddAll = button(QStringLiteral("btnAddAll"), QStringLiteral("Add All"), 8, 90,
                       &TfBatchProcessing::btnAddAllClick);
    btnAddFromBrowser = button(QStringLiteral("btnAddFromBrowser"), QStringLiteral("Add from Album Browser"),
                               104, 170, &TfBatchProcessing::btnAddFromBrowserClick);
    btnClear = button(QStringLiteral("btnClear"), QStringLiteral("Clear"), 280, 80,
                      &TfBatchProcessing::btnClearClick);
    btnStart = button(QStringLiteral("btnStart"), QStringLiteral("Start"), 418, 86,
                      &TfBatchProcessing::btnStartClick);
    btnClose = button(QStringLiteral("btnClose"), QStringLiteral("Close"), 512, 86, nullptr);
    // Replaces the handler button() has just installed, which would call through a null member
    // pointer.
    btnClose->OnClick = [this](vcl::TComponent*) { Close(); };
}

void TfBatchProcessing::FormShow()
{
    if (gControlTextChanger)
        gControlTextChanger->GetTexts(QStringLiteral("gBatchStrings"), gBatchStrings,
                                      int(gBatchStrings.size()) - 1);
    // Entry 1 is "Start", entry 0 "Cancel": a window shown again in the middle of a run must still
    // offer the cancel.
    btnStart->SetCaption(gBatchStrings.value(btnStart->Tag == 0 ? 1 : 0));
}

bool TfBatchProcessing::Busy() const
{
    // Both parts are needed: after a cancel the Tag is back at 0 while a posted report may still
    // wait in the message queue with a pointer to a row's record.
    return btnStart->Tag != 0 || pending_ > 0;
}

const TImageLyricsBatchInfo* TfBatchProcessing::RowItem(int index) const
{
    return index >= 0 && index < RowCount() ? rows_[size_t(index)].get() : nullptr;
}

TBatchOptions TfBatchProcessing::currentOptions() const
{
    TBatchOptions options;
    options.UpdateImages = cbUpdateImages->Checked();
    options.OverwriteImages = cbOverwriteImages->Checked();
    options.ConvertToJpeg = cbConvertToJpg->Checked();
    options.UpdateLyrics = cbUpdateLyrics->Checked();
    options.OverwriteLyrics = cbOverwriteLyrics->Checked();
    options.CreateID3v2 = cbCreateID3v2->Checked();
    return options;
}

void TfBatchProcessing::btnAddAllClick()
{
    if (!Busy())
        fillList(nullptr);
}

void TfBatchProcessing::btnAddFromBrowserClick()
{
    if (Busy())
        return;
    // A null iterator would make fillList collect the whole library, so a missing browser list
    // empties the window instead.
    if (TAlbumListIterator* iterator = theater_.AlbumBrowserIterator())
        fillList(iterator);
    else
        clearRows();
}

void TfBatchProcessing::btnClearClick()
{
    if (!Busy())
        clearRows();
}

void TfBatchProcessing::clearRows()
{
    lvBatchID->Clear();
    rows_.clear();
    showProgress(0, 0);
    lblProgress->SetCaption(QString());
}

void TfBatchProcessing::fillList(TAlbumListIterator* iterator)
{
    clearRows();
    rows_ = CollectBatchSongs(iterator, currentOptions(), gLyricsStore.get());
    const QString notPossible = BatchStatusText(TBatchStatus::NotPossible, gBatchStrings);
    QTreeWidget* tree = lvBatchID->Tree();
    tree->setUpdatesEnabled(false);
    for (std::unique_ptr<TImageLyricsBatchInfo>& item : rows_) {
        const QString path = item->Tag->FullPath();
        if (CanWritePictureAndLyrics(path)) {
            lvBatchID->AddItem(path);
        } else {
            lvBatchID->AddItem(path, {notPossible, notPossible});
            // The row stays but loses its record, which keeps the later indexes in step; startRun
            // skips the null. Of ten songs with two that cannot be written, ten rows are shown and
            // eight are queued.
            item.reset();
        }
    }
    tree->setUpdatesEnabled(true);
}

void TfBatchProcessing::btnStartClick()
{
    // Tag 2 has no case of its own, so a click during the cancel's wait does nothing. Tag 0 still
    // asks Busy, as a cancelled run may have a report due.
    switch (btnStart->Tag) {
    case 0:
        if (!Busy())
            startRun();
        break;
    case 1:
        cancelRun();
        break;
    default:
        break;
    }
}

void TfBatchProcessing::startRun()
{
    // Takes every row with a record, so a second start writes rows already saved or failed again.
    std::vector<TImageLyricsBatchInfo*> queued;
    for (const auto& item : rows_) {
        if (item)
            queued.push_back(item.get());
    }
    showProgress(0, int(queued.size()));
    // Nothing to write: a run that no report would ever end is not started.
    if (queued.empty())
        return;
    btnStart->Tag = 1;
    btnStart->SetCaption(gBatchStrings.value(0));
    // A copy for the whole run, made before anything is queued, so replacing WritePictureAndLyrics
    // during a run does not disturb the worker.
    runWriter_ = WritePictureAndLyrics;
    pending_ = int(queued.size());
    TkxListThread* worker = thProcessFile.GetThread();
    worker->Lock();
    for (TImageLyricsBatchInfo* item : queued) {
        // Marked before Add, so that this store can never overwrite the InHand the worker sets on
        // taking the record.
        item->RunState = TBatchRunState::Queued;
        worker->Add(item, false);
    }
    worker->Unlock();
    worker->SetSuspended(false);
    updateRunControls();
}

void TfBatchProcessing::cancelRun()
{
    btnStart->SetEnabled(false);
    btnStart->Tag = 2;
    // Returns once the worker has parked: the records it never took are the rows' again, and
    // the one it had in hand has posted its report.
    thProcessFile.CancelAndWait(false);
    // Counted afresh from the run states, since reports posted before or during the wait are still
    // unread. With ten records, three shown and a fourth just written, six go from Queued to Idle
    // and pending_ becomes 1; the buttons stay disabled until that report arrives.
    pending_ = 0;
    for (const auto& item : rows_) {
        if (!item)
            continue;
        if (item->RunState == TBatchRunState::Queued)
            item->RunState = TBatchRunState::Idle;
        else if (item->RunState == TBatchRunState::InHand)
            ++pending_;
    }
    btnStart->SetCaption(gBatchStrings.value(1));
    btnStart->Tag = 0;
    updateRunControls();
}

win::LRESULT TfBatchProcessing::WndProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == kFileProcessedMessage) {
        fileProcessed(int(wParam), reinterpret_cast<TImageLyricsBatchInfo*>(lParam));
        return 0;
    }
    return TForm::WndProc(msg, wParam, lParam);
}

// The row's record is compared with the reported pointer before anything is read through it; the
// null test covers a row without a record, where both sides would be equal. Only an accepted
// report lowers pending_ and moves the progress.
void TfBatchProcessing::fileProcessed(int index, TImageLyricsBatchInfo* item)
{
    // Rows stay while reports are due, so the row at the index is the record's.
    if (RowItem(index) != item || !item || item->RunState != TBatchRunState::InHand)
        return;
    item->RunState = TBatchRunState::Idle;
    --pending_;
    lvBatchID->SetItem(index, lvBatchID->ItemCaption(index),
                       {BatchStatusText(item->ImageStatus, gBatchStrings),
                        BatchStatusText(item->LyricsStatus, gBatchStrings)});
    showProgress(progressPosition_ + 1, progressMax_);
    lblProgress->SetCaption(FormatCounts(gBatchStrings.value(3), {progressPosition_, progressMax_}));
    // After a cancel the Tag is already 0, so a late report only updates its row and the count.
    // The Tag must change before updateRunControls, which reads it through Busy.
    if (progressPosition_ >= progressMax_ && btnStart->Tag != 0) {
        btnStart->SetCaption(gBatchStrings.value(1));
        btnStart->Tag = 0;
    }
    updateRunControls();
}

void TfBatchProcessing::showProgress(int position, int maximum)
{
    progressPosition_ = position;
    progressMax_ = maximum;
    // An empty range would make the bar a busy indicator.
    pbProgress->SetRange(0, std::max(maximum, 1));
    pbProgress->SetPosition(position);
}

void TfBatchProcessing::updateRunControls()
{
    const bool busy = Busy();
    btnAddAll->SetEnabled(!busy);
    btnAddFromBrowser->SetEnabled(!busy);
    btnClear->SetEnabled(!busy);
    // During a run this is the cancel button and stays enabled; after a cancel it is disabled with
    // the others until the last report is in.
    btnStart->SetEnabled(btnStart->Tag == 1 || !busy);
}

void TfBatchProcessing::lvBatchIDKeyDown(int& key)
{
    if (key != vcl::VK_DELETE)
        return;
    key = 0;
    if (Busy())
        return;
    QTreeWidget* tree = lvBatchID->Tree();
    std::vector<int> selected;
    for (QTreeWidgetItem* row : tree->selectedItems())
        selected.push_back(tree->indexOfTopLevelItem(row));
    // Once sorted, an index of -1 (not a top-level item) comes first, so one look at the front
    // rules it out for all.
    std::sort(selected.begin(), selected.end());
    if (selected.empty() || selected.front() < 0)
        return;
    // From the highest index down, so the lower ones stay valid. Deleting 1 and 3 of five rows
    // removes 3, then 1, and leaves the old rows 0, 2 and 4; the row now at 1, the old 2, is
    // selected below.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        lvBatchID->DeleteItem(*it);
        rows_.erase(rows_.begin() + *it);
    }
    for (size_t i = 0; i < rows_.size(); ++i) {
        // The worker sends this number back. An old one would point to another row, fileProcessed
        // would refuse the report and pending_ would never reach 0.
        if (rows_[i])
            rows_[i]->Index = int(i);
    }
    if (rows_.empty())
        return;
    tree->setCurrentItem(tree->topLevelItem(std::min(selected.front(), RowCount() - 1)));
    tree->setFocus();
}

void ShowBatchProcessing(std::unique_ptr<TfBatchProcessing>& window, TTheaterDialogServices& theater)
{
    if (!window)
        window = std::make_unique<TfBatchProcessing>(nullptr, theater);
    const bool wasHidden = !window->Showing();
    window->Show();
    // Centred once shown, when its frame has its final size.
    if (wasHidden) {
        // Half of the spare space goes on each side: a theater 1000 wide at 100 and a window 620
        // wide give 100 + 190 = 290. A window already showing stays where it is.
        const vcl::TRect bounds = theater.TheaterBoundsRect();
        window->SetBounds(bounds.Left + (bounds.Width() - window->Width()) / 2,
                          bounds.Top + (bounds.Height() - window->Height()) / 2, window->Width(),
                          window->Height());
    }
}
