// The to-go window's Start: the space check, the copy with its progress callback, and the
// end of a copy.
//
// The copy runs in the window thread and keeps the window alive by processing messages in the
// progress callback, so the window may be closed, or even freed, while CopyJobs runs further
// up the stack. The run therefore holds the model (shared with the window) and a pointer to
// the window that the window's destructor clears: the callback then answers stop, and nothing
// after CopyJobs touches the freed window.

#include "theater/dialogs/to_go_form.h"

#include "foundation/files/wide_paths.h"
#include "platform/vcl/list_box.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"
#include "theater/dialogs/to_go.h"
#include "theater/dialogs/to_go_job.h"

#include <QCoreApplication>
#include <QTimer>

#include <cmath>

namespace {

constexpr qint64 kSpaceReserve = 1'048'576;

}  // namespace

void TfrmToGo::btnTakeOutClick()
{
    if (startState_ == kNothingToDo) {
        Close();
        return;
    }
    if (startState_ == kCopying) {
        // The running copy stops at its next step.
        setStartState(kReady);
        btnTakeOut->SetEnabled(false);
        if (run_)
            run_->cancelled = true;
        return;
    }
    toGo_->RefreshSpace();
    if (toGo_->DriveFree < toGo_->NeededBytes(toGo_->CurrentJob) + kSpaceReserve) {
        vcl::Prompt().MessageBox(
            QStringLiteral(
                "There is not enough space on the target drive!\n\r\n\rPlease remove files from your "
                "job list or delete files from the target drive."),
            QStringLiteral("Take - Out"), vcl::MB_OK | vcl::MB_ICONWARNING);
        if (!pnlDrives2->Visible())
            btnDrivesClick();
        return;
    }
    setStartState(kCopying);
    pbFile->SetPosition(0);
    pbTotal->SetPosition(0);
    lbJobs->SetEnabled(false);
    lbJobDstFiles->SetEnabled(false);
    btnJobsClear->SetEnabled(false);
    pbFile->SetVisible(true);
    pbTotal->SetVisible(true);
    copiedTotal_ = 0;
    copyTotal_ = toGo_->TotalBytes();
    run_ = std::make_shared<CopyRun>();
    run_->window = this;
    run_->model = toGo_;
    // The copy starts from the event loop, not inside the button's own click: a window freed
    // meanwhile then takes no handler of its own down with it.
    QTimer::singleShot(0, qApp, [run = run_, job = toGo_->CurrentJob] { runCopy(run, job); });
}

void TfrmToGo::runCopy(const std::shared_ptr<CopyRun>& run, int job)
{
    if (!run->window || run->cancelled) {
        if (run->window)
            run->window->copyFinished();
        return;
    }
    run->model->CopyJobs(
        job, [run](const QString& source, const QString& target, qint64 size, qint64 copied) {
            return run->window && !run->cancelled && run->window->CopyProgress(source, target, size, copied);
        });
    if (run->window)
        run->window->copyFinished();
}

bool TfrmToGo::CopyProgress(const QString& source, const QString& target, qint64 size, qint64 copied)
{
    const std::shared_ptr<CopyRun> run = run_;
    if (OnCopyStep)
        OnCopyStep();
    pbFile->SetPosition(size == 0 ? 0 : static_cast<int>(std::lround(100.0 * copied / size)));
    lblCopyFilename->SetCaption(ExtractFileNameW(source));
    if (size != 0 && copied == size) {
        const int index = toGo_->IndexOfTarget(target);
        int first = 0;
        for (int j = 0; toGo_->CurrentJob >= 0 && j < toGo_->CurrentJob; ++j)
            first += toGo_->Job(j)->Sources.Count();
        if (index >= 0 && toGo_->CompleteItem(source, target)) {
            lbJobDstFiles->Delete(index - first);
            if (lbJobs->Count() != toGo_->JobCount()) {
                QStringList names;
                for (int i = 0; i < toGo_->JobCount(); ++i)
                    names.append(toGo_->JobName(i));
                lbJobs->SetItems(names);
                lbJobs->SetItemIndex(toGo_->CurrentJob);
            }
            copiedTotal_ += size;
            pbTotal->SetPosition(copyTotal_ > 0 ? static_cast<int>(100 * copiedTotal_ / copyTotal_) : 0);
            toGo_->RefreshSpace();
            drawJobBar();
        }
    }
    QCoreApplication::processEvents();
    // The window may have gone while the messages ran.
    return run->window && !run->cancelled && startState_ == kCopying;
}

void TfrmToGo::copyFinished()
{
    run_.reset();
    setStartState(kReady);
    pbFile->SetVisible(false);
    pbTotal->SetVisible(false);
    cbAllJobs->SetChecked(toGo_->CurrentJob == -1);
    lblCopyFilename->SetCaption(QString());
    if (toGo_->JobCount() > 0) {
        btnTakeOut->SetEnabled(true);
    } else {
        if (cbExplorerWhenDone->Checked())
            showTargetFolder();
        setStartState(kNothingToDo);
    }
    lbJobDstFiles->SetEnabled(true);
    lbJobs->SetEnabled(!cbAllJobs->Checked());
    toGo_->Modified = true;
    RefreshJobs(true);
}

void TfrmToGo::showTargetFolder()
{
    const QString folder = toGo_->GetTargetFolder();
    if (!folder.isEmpty())
        openFolder(folder);
}
