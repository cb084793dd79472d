/*
 * Carries the edits of the rows into the files: it renames or moves them at once on the calling
 * thread, then queues tag writes to several writer threads. Each write is a job holding the tag to
 * write and its opposite. A finished job comes back through the result thread, which refreshes the
 * row and files the job for undo or redo with its tags swapped. The job map owns the jobs, while
 * the history lists and the in-flight set hold bare pointers and must drop them first. The pending
 * count steers the buttons and the final report.
 */
#include "studio/editing/tag_saver.h"

#include "foundation/files/wide_paths.h"
#include "foundation/text/log.h"
#include "studio/editing/file_moves.h"
#include "studio/rows/studio_rows.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>

namespace tag_saver_detail {

constexpr int kPlayerPollMs = 100;
constexpr uint32_t kRenamedClearedBits = 0x4444444;
const QString kOutsideFolder = QStringLiteral("the name leads out of the folder");

QString FolderOf(const QString& path)
{
    return QFileInfo(path).path();
}

}  // namespace tag_saver_detail

using namespace tag_saver_detail;

bool StopIfPlaying(TSavePlayer& player, const QString& path, const std::function<void(int ms)>& sleep,
                   int maxWaitMs)
{
    if (player.CurrentFile() != path || !player.IsPlaying())
        return true;
    player.Stop();
    // The wait is counted in whole polls: with a limit of 250 ms it sleeps three times and gives
    // up at 300.
    for (int waited = 0; player.IsPlaying(); waited += kPlayerPollMs) {
        if (waited >= maxWaitMs) {
            LogWarning(QStringLiteral("The player did not stop before a save of ") + path);
            return false;
        }
        sleep(kPlayerPollMs);
    }
    return true;
}

TTagSaver::TTagSaver(TStudioRows& rows, TRowListView& list, TSaveWindow& window, TSavePlayer* player)
    : Sleep([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }), rows_(rows), list_(list),
      window_(window), player_(player)
{
    thSaveTagResult.Synchronized = true;
    thSaveTagResult.Name = QStringLiteral("StudioSaveTagResult");
    // HandleResult changes rows, window and history without a lock, so it has to run on the thread
    // that owns them.
    thSaveTagResult.OnProcessItem
        = [this](TkxListThread*, void* item, bool&) { HandleResult(static_cast<TSaveInfo*>(item)); };
    for (TkxListThreadIF& writer : thSaveTag) {
        writer.Name = QStringLiteral("StudioSaveTag");
        writer.Priority = TThreadPriority::tpLower;
        writer.ResultThread = &thSaveTagResult;
        writer.OnProcessItem = [this](TkxListThread*, void* item, bool&) { WriteJob(item); };
    }
}

TTagSaver::~TTagSaver()
{
    // The writers go first because they still hand jobs to the result thread.
    for (TkxListThreadIF& writer : thSaveTag)
        writer.FreeThread();
    thSaveTagResult.FreeThread();
}

void TTagSaver::SetButtons(const TSaveButtons& buttons)
{
    buttons_ = buttons;
    window_.ButtonsChanged(buttons_);
}

void TTagSaver::Forget(TSaveInfo* job)
{
    undoList_.erase(std::remove(undoList_.begin(), undoList_.end(), job), undoList_.end());
    redoList_.erase(std::remove(redoList_.begin(), redoList_.end(), job), redoList_.end());
    inFlight_.erase(job);
    // Destroys the job, so the pointer must not be used after this call.
    jobs_.erase(job);
}

void TTagSaver::FreeJobs(std::deque<TSaveInfo*>& list)
{
    const std::deque<TSaveInfo*> jobs = std::move(list);
    // A moved-from deque has no promised content; clearing it makes the list surely empty.
    list.clear();
    for (TSaveInfo* job : jobs) {
        // A job still queued is freed when the worker is done with it.
        if (inFlight_.count(job) == 0)
            jobs_.erase(job);
        else
            job->Dropped = true;
    }
}

void TTagSaver::ClearHistory()
{
    FreeJobs(undoList_);
    FreeJobs(redoList_);
}

void TTagSaver::btnSaveClick(bool editTagsTab)
{
    if (editTagsTab)
        ClearHistory();
    SaveChanges(true, false);
}

void TTagSaver::SaveAndRemoveClick(bool editTagsTab)
{
    if (editTagsTab)
        ClearHistory();
    SaveChanges(true, false, true);
}

bool TTagSaver::btnSaveAllClick(bool editTagsTab,
                                const std::function<bool(const QString& title, const QString& text)>& ask)
{
    // A refusal returns before the history is cleared, so undo stays available.
    if (SaveAllAsks(list_.Count()) && !ask(SaveAllQuestionTitle(), SaveAllQuestionText(list_.Count())))
        return false;
    if (editTagsTab)
        ClearHistory();
    SaveChanges(false, true);
    return true;
}

void TTagSaver::btnSaveChangesClick(bool editTagsTab)
{
    if (editTagsTab)
        ClearHistory();
    // With both flags off, the menu and the selection alone choose the rows.
    SaveChanges(false, false);
}

QString TTagSaver::RenameOrMoveRow(int index, bool& removeRow, QString& destination, QString& failure)
{
    TFileRow& row = list_.Row(index);
    const QString newName = row.Texts[kColFileName];
    const Qt::CaseSensitivity cs = Options.CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // With CaseInsensitive set, a change from "Song.mp3" to "song.mp3" counts as no change and the
    // file keeps its name.
    if (newName.compare(row.FileName(), cs) == 0)
        return row.FullPath;
    if (newName.contains(u'/')) {
        // A name that starts with the prefix is placed under the base folder: prefix "Base/",
        // folder "/m" and name "Base/X/a.mp3" lead to "/m/X/a.mp3". Other names with a slash start
        // at the tree's folder.
        const bool based = Options.NewBaseFolder && !Options.BaseFolder.isEmpty()
            && !Options.BasePrefix.isEmpty() && newName.startsWith(Options.BasePrefix);
        const QString base = based ? Options.BaseFolder : window_.TreeFolder();
        const QString relative = based ? newName.mid(Options.BasePrefix.size()) : newName;
        const QString target = JoinPath(base, relative);
        // Refuses names that climb out through "..", and a target equal to the base, which would
        // leave no file name.
        if (!PathStaysInFolder(base, target) || target == base) {
            failure = kOutsideFolder;
            return row.FullPath;
        }
        destination = FolderOf(target);
        const QString moved = MoveFileTo(row.FullPath, target);
        if (moved.isEmpty()) {
            // The reason is taken from errno, so no other call may come between the failed move
            // and this line.
            failure = MoveFailureReason(errno);
            return row.FullPath;
        }
        // The file has left the listed folder, so its row goes instead of getting a new path.
        removeRow = true;
        return moved;
    }
    const QString target = JoinPath(FolderOf(row.FullPath), newName);
    if (!PathStaysInFolder(FolderOf(row.FullPath), target)) {
        failure = kOutsideFolder;
        return row.FullPath;
    }
    if (!RenameInPlace(row.FullPath, target)) {
        failure = MoveFailureReason(errno);
        return row.FullPath;
    }
    // Row and tag must both carry the new path: HandleResult finds the row by comparing FullPath
    // with the path of the written tag.
    row.FullPath = target;
    if (row.Tag)
        row.Tag->SetFilePath(target);
    row.State &= ~kRenamedClearedBits;
    window_.RowRenamed(index);
    window_.RepaintRow(index);
    return target;
}

void TTagSaver::SaveChanges(bool single, bool all, bool removeFromView)
{
    if (list_.Count() == 0)
        return;
    const TSaveScope scope = DecideSaveScope(Options.Menu, single, all, list_, window_.CurrentRow());
    std::vector<TSaveInfo*> newJobs;
    std::vector<int> removed;
    QStringList destinations;
    QStringList keptNames;
    // Rows to remove are just collected here; taking them out during the loop would shift the
    // indexes still to come.
    for (int i = 0; i < list_.Count(); ++i) {
        if (!RowInSaveScope(list_, i, scope))
            continue;
        TFileRow& row = list_.Row(i);
        const TRowChanges changes = RowSaveChanges(row);
        if (!changes.Any) {
            if (Options.Menu.RemoveFromView || removeFromView) {
                removed.push_back(i);
            } else if (row.HasBits(kAllFixedBits)) {
                row.State &= ~kAllFixedBits;
                window_.RepaintRow(i);
            }
            continue;
        }
        bool removeRow = false;
        QString destination;
        QString failure;
        const QString newName = row.Texts[kColFileName];
        const QString newPath = RenameOrMoveRow(i, removeRow, destination, failure);
        // A refused or failed rename does not stop the save: the tags are still written, to the
        // file under its old name.
        if (!failure.isEmpty())
            keptNames.append(row.FullPath + QStringLiteral(": ") + newName + QStringLiteral(" (") + failure
                             + QStringLiteral(")"));
        if (!destination.isEmpty() && !destinations.contains(destination))
            destinations.append(destination);
        if (removeRow)
            removed.push_back(i);
        if (!changes.Tags)
            continue;
        auto job = std::make_unique<TSaveInfo>();
        // OldTag keeps the values from before the edit but takes the new path, so an undo restores
        // the tags in the renamed file and leaves the name alone. NewTag starts as its copy and
        // receives the row's texts.
        job->OldTag.reset(row.Tag->CopyTo(nullptr));
        job->OldTag->SetFilePath(newPath);
        job->NewTag.reset(job->OldTag->CopyTo(nullptr));
        TStudioRows::RowToTag(row, *job->NewTag, true);
        job->NewTag->SetFilePath(newPath);
        job->RemoveAfterSave = removeFromView;
        newJobs.push_back(job.get());
        jobs_.emplace(job.get(), std::move(job));
    }
    if (!removed.empty()) {
        // Highest index first: with rows 1 and 4, removing 4 leaves 1 where it was.
        std::sort(removed.begin(), removed.end(), std::greater<>());
        window_.RemoveRows(removed);
    }
    if (!newJobs.empty()) {
        for (TSaveInfo* job : newJobs) {
            Queue(job, DecideTagVersions(*job->OldTag, *job->NewTag, Options.Versions));
        }
        TSaveButtons buttons = buttons_;
        buttons.Cancel = pending_ > 1;
        SetButtons(buttons);
    }
    // With moves into two or more folders there is no single place for the remaining files, so the
    // old folder is left as it is.
    if (destinations.size() == 1) {
        TidyAfterMove(destinations.front());
        if (Options.FocusOnNewFolder)
            window_.SelectTreeFolder(destinations.front());
    }
    if (!keptNames.isEmpty())
        window_.ReportKeptNames(keptNames);
}

void TTagSaver::TidyAfterMove(const QString& destination)
{
    const QString folder = window_.TreeFolder();
    if (folder.isEmpty() || FolderHoldsAudioFiles(folder))
        return;
    if (Options.MoveNonAudio)
        MoveRemainingFiles(folder, destination);
    // Looked up again because moving the remaining files may have changed the folder. The tree
    // steps up to the parent before the folder is trashed, so it does not stay on a folder that is
    // gone.
    if (Options.DeleteEmptyFolder && FolderHoldsAudioFiles(folder) == false) {
        window_.SelectTreeFolder(FolderOf(folder));
        TrashFolderIfEmpty(folder);
    }
}

void TTagSaver::Queue(TSaveInfo* job, bool stopPlayer)
{
    if (stopPlayer && player_ != nullptr)
        StopIfPlaying(*player_, job->NewTag->FullPath(), Sleep);
    // Jobs are queued again by undo and redo, so the marks of the previous run must be reset
    // before a writer gets the job.
    job->Tried = false;
    job->Written = false;
    inFlight_.insert(job);
    ++pending_;
    const QString& path = job->NewTag->FullPath();
    // The same path leads to the same writer, so two saves of one file run one after the other in
    // queue order instead of at once on two threads.
    thSaveTag[size_t(qHash(path) % kSaveWriters)].GetThread()->Add(job, true);
}

void TTagSaver::WriteJob(void* item)
{
    auto* job = static_cast<TSaveInfo*>(item);
    job->Written = job->NewTag->SaveToFile();
    // Read back here, off the main thread, so that the row shows what is really on disk.
    job->ReadBack = std::make_unique<TMP3Tag>();
    // Done after a failed write as well, so the row then returns to what the file holds.
    job->ReadBack->LoadFromFile(job->NewTag->FullPath());
    // Set last: once Tried is true, Written and ReadBack are ready, which is what the cancel code
    // relies on.
    job->Tried = true;
}

void TTagSaver::HandleResult(TSaveInfo* job)
{
    // A job no longer in flight was settled by a cancel and may be freed already, so nothing of it
    // may be read before this test.
    if (inFlight_.erase(job) == 0)
        return;
    --pending_;
    const bool written = job->Written.load();
    const QString path = job->NewTag->FullPath();
    if (!written) {
        LogError(QStringLiteral("The tags could not be written to ") + path);
        unwritten_.append(path);
    }
    bool refreshed = false;
    const bool removing = (Options.Menu.RemoveFromView || job->RemoveAfterSave) && written;
    // Applies to one save; a later undo or redo of the same job must not remove the row because of
    // it.
    job->RemoveAfterSave = false;
    // The user may have opened another folder meanwhile. The row is then left out, but the history
    // below is still kept.
    if (FolderOf(path) == window_.ListFolder()) {
        // The list's rows are its folder's files: the path names the row.
        for (int i = 0; i < list_.Count(); ++i) {
            TFileRow& row = list_.Row(i);
            if (row.FullPath != path)
                continue;
            if (!row.Tag)
                break;
            if (!job->ReadBack) {
                job->ReadBack = std::make_unique<TMP3Tag>();
                job->ReadBack->LoadFromFile(path);
            }
            row.Tag = std::move(job->ReadBack);
            if (removing) {
                // The row reference is dead after this call; the loop ends without touching it
                // again.
                window_.RemoveRows({i});
            } else {
                rows_.RefreshRow(row, true, kKeepNothing);
                window_.RepaintRow(i);
                if (i == list_.FocusedIndex())
                    window_.ShowFocusedItem();
                refreshed = true;
            }
            break;
        }
    }
    // Sorting waits until at most one job is left, so a large save does not reorder the list after
    // each file.
    if (pending_ < 2 && refreshed)
        window_.ResortList();

    if (written && !job->Dropped) {
        // After a save from "X" to "Y", NewTag holds "X": queuing the job again undoes it, and the
        // next swap makes the same job a redo.
        std::swap(job->OldTag, job->NewTag);
        // Versions the save added are kept for the way back, so undoing a save that added ID3v2
        // writes the old values into that tag too.
        job->NewTag->HasID3v1 = job->NewTag->HasID3v1 || job->OldTag->HasID3v1;
        job->NewTag->HasID3v2 = job->NewTag->HasID3v2 || job->OldTag->HasID3v2;
        // HistoryState is 0 for a job not yet in the history, 1 for one in the undo list and 2 for
        // one in the redo list. Each successful write moves it on: 0 to 1, 1 to 2, 2 to 1.
        if (job->HistoryState == 0) {
            job->HistoryState = 1;
            undoList_.push_front(job);
        } else if (job->HistoryState == 1) {
            job->HistoryState = 2;
            undoList_.erase(std::remove(undoList_.begin(), undoList_.end(), job), undoList_.end());
            redoList_.push_front(job);
        } else {
            job->HistoryState = 1;
            redoList_.erase(std::remove(redoList_.begin(), redoList_.end(), job), redoList_.end());
            undoList_.push_front(job);
        }
    } else {
        // Not written, or no longer in the history: nothing of it can be undone.
        Forget(job);
    }

    TSaveButtons buttons = buttons_;
    buttons.Cancel = pending_ > 1;
    buttons.Undo = !undoList_.empty() && pending_ == 0;
    buttons.Redo = !redoList_.empty() && pending_ == 0;
    if (pending_ == 0)
        buttons.Save = true;
    SetButtons(buttons);
    // Failures are gathered and reported together after the last job, not file by file.
    if (pending_ == 0 && !unwritten_.isEmpty()) {
        const QStringList paths = std::move(unwritten_);
        unwritten_.clear();
        window_.ReportUnwritten(paths);
    }
}

void TTagSaver::btnUndo2Click()
{
    if (pending_ > 0 || undoList_.empty())
        return;
    // A new undo starts a fresh redo list, which then holds just the jobs undone here.
    FreeJobs(redoList_);
    TSaveButtons buttons = buttons_;
    buttons.Undo = false;
    buttons.Redo = false;
    buttons.Save = false;
    SetButtons(buttons);
    // Undoes the whole list, newest first. If a file went from A to B and then to C, C to B is
    // queued before B to A, on the same writer, and the file ends at A. The list is copied because
    // HandleResult takes jobs out of it.
    const std::deque<TSaveInfo*> jobs = undoList_;
    for (TSaveInfo* job : jobs) {
        job->HistoryState = 1;
        Queue(job, true);
    }
}

void TTagSaver::btnRedo2Click()
{
    if (pending_ > 0 || redoList_.empty())
        return;
    FreeJobs(undoList_);
    TSaveButtons buttons = buttons_;
    buttons.Undo = false;
    buttons.Redo = false;
    buttons.Save = false;
    SetButtons(buttons);
    const std::deque<TSaveInfo*> jobs = redoList_;
    for (TSaveInfo* job : jobs) {
        // State 2 makes HandleResult move the job from the redo list back to the undo list.
        job->HistoryState = 2;
        Queue(job, true);
    }
}

void TTagSaver::btnCancelSave2Click()
{
    TSaveButtons buttons = buttons_;
    buttons.Cancel = false;
    SetButtons(buttons);
    // All writers are stopped before the result thread, since they feed it; after both waits the
    // loop below can settle the jobs alone.
    for (TkxListThreadIF& writer : thSaveTag)
        writer.CancelAndWait(true);
    thSaveTagResult.CancelAndWait(true);
    // What the worker wrote before it stopped is recorded; the rest never reached a file.
    const std::set<TSaveInfo*> left = inFlight_;
    for (TSaveInfo* job : left) {
        if (job->Tried.load()) {
            HandleResult(job);
            continue;
        }
        inFlight_.erase(job);
        // A first save that was cut off has no history and is freed; its row keeps the edits, as
        // no result refreshed it. A cut-off undo or redo stays in its list and can be started
        // again.
        if (job->HistoryState == 0 || job->Dropped)
            jobs_.erase(job);
    }
    // The skipped jobs did not count down, so the counter is reset by hand.
    pending_ = 0;
    buttons = buttons_;
    buttons.Cancel = false;
    buttons.Undo = !undoList_.empty();
    buttons.Redo = !redoList_.empty();
    buttons.Save = true;
    SetButtons(buttons);
    // Reported here as well, because HandleResult stays silent while skipped jobs keep the count
    // above 0.
    if (!unwritten_.isEmpty()) {
        const QStringList paths = std::move(unwritten_);
        unwritten_.clear();
        window_.ReportUnwritten(paths);
    }
}
