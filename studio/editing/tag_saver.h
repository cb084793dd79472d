#pragma once

#include "foundation/threads/list_thread.h"
#include "studio/editing/save_rules.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

class TStudioRows;

// Saving the rows' edits to their files: renames and moves first, then one job per file whose
// tag changed, written by the save workers (a few files at once, each file's jobs in their
// order); every written job becomes an undo step (undo writes the old tags back, redo the new ones again; renames stay). Nothing the
// save writes replaces another file, and a write that fails is never recorded as saved: the row
// shows what is on disk, the job leaves the history, and the user hears once, when the queue has
// run, which files were not written. A rename or move that cannot be done leaves the file under
// its name, its tags are written there, and the user hears which files kept their names and why.

// One save job. Both tags are the saver's; the worker reads NewTag's path and writes NewTag.
struct TSaveInfo {
    std::unique_ptr<TMP3Tag> OldTag;  // the tags before the save (what undo writes)
    std::unique_ptr<TMP3Tag> NewTag;  // the tags to write, with the file's path after any move
    int HistoryState = 0;  // 0 new, 1 in UndoList, 2 in RedoList
    // Set by the worker: the write was tried, whether it succeeded, and the tags read back from
    // the file afterwards (what the row then shows).
    std::atomic<bool> Tried {false};
    std::atomic<bool> Written {false};
    std::unique_ptr<TMP3Tag> ReadBack;
    // Left the history while it was queued: freed once the worker is done with it.
    bool Dropped = false;
    // "Save and Remove": the row leaves the view once this first write is done.
    bool RemoveAfterSave = false;
};

// The studio player as a save sees it.
class TSavePlayer {
public:
    virtual ~TSavePlayer() = default;
    virtual QString CurrentFile() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual void Stop() = 0;
};

// Stops the player when it plays `path` (compared exactly) and waits, polling every 100 ms
// through `sleep` without serving window events, until the engine no longer plays or maxWaitMs
// have passed (then logged). True when the player no longer plays that file.
bool StopIfPlaying(TSavePlayer& player, const QString& path, const std::function<void(int ms)>& sleep,
                   int maxWaitMs = 3000);

// The buttons a save enables and disables.
struct TSaveButtons {
    bool Cancel = false;  // btnCancelSave
    bool Undo = false;
    bool Redo = false;
    bool Save = true;  // btnSave and btnSaveAll
};

// The window's side of a save.
class TSaveWindow {
public:
    virtual ~TSaveWindow() = default;
    // The folder the file list shows and the active tree's current folder.
    virtual QString ListFolder() const = 0;
    virtual QString TreeFolder() const = 0;
    // The current row of the tag pane (may be null).
    virtual const TFileRow* CurrentRow() = 0;
    // Row `index` now names another file (its path is set): its list item follows.
    virtual void RowRenamed(int index) = 0;
    virtual void RepaintRow(int index) = 0;
    // Removes list items, given highest first, in one update bracket.
    virtual void RemoveRows(const std::vector<int>& indexes) = 0;
    // The tag pane shows the focused row again (a save refreshed it).
    virtual void ShowFocusedItem() = 0;
    // The list sorts itself again, keeping the focused row in view.
    virtual void ResortList() = 0;
    // The tree shows `folder` (before the folder goes to the trash).
    virtual void SelectTreeFolder(const QString& folder) = 0;
    virtual void ButtonsChanged(const TSaveButtons& buttons) = 0;
    // Once per run of the queue: the files whose tags could not be written.
    virtual void ReportUnwritten(const QStringList& paths) = 0;
    // Once per save: the files that kept their names (their tags were saved all the same), each
    // as "<path>: <new name> (<why>)".
    virtual void ReportKeptNames(const QStringList& lines) = 0;
};

// What a save reads of the window's options.
struct TSaveOptions {
    TSaveMenu Menu;
    TTagWritePolicy Versions;  // "Add Tag V1" and "Add Tag V2"
    bool CaseInsensitive = false;  // how column 10 is compared with the file name
    // cbNewBaseFolder: a new name that starts with BasePrefix (the prefix shown for the base
    // folder) moves below BaseFolder, without the prefix; one without it (named before the base
    // folder was chosen) moves below the tree's folder as it says.
    bool NewBaseFolder = false;
    QString BaseFolder;
    QString BasePrefix;
    bool MoveNonAudio = false;  // cbFileMoveNonAudio
    bool DeleteEmptyFolder = false;  // cbFileMoveDeleteEmptyFolder
    // cbMoveFocusOnNewFolder: after a save that moved files into one folder, the tree goes there.
    bool FocusOnNewFolder = false;
};

class TTagSaver {
public:
    // How many files are written at once.
    static constexpr int kSaveWriters = 4;

    // None is owned; all must outlive the saver. `player` may be null (no player).
    TTagSaver(TStudioRows& rows, TRowListView& list, TSaveWindow& window, TSavePlayer* player);
    // Ends both workers; jobs not written are dropped.
    ~TTagSaver();
    TTagSaver(const TTagSaver&) = delete;
    TTagSaver& operator=(const TTagSaver&) = delete;

    TSaveOptions Options;
    // The pause between the player polls (100 ms of sleep by default).
    std::function<void(int ms)> Sleep;

    // Saves the rows of the scope: renames and moves at once, tag writes queued. With
    // removeFromView the rows leave the view as with "and remove from view".
    void SaveChanges(bool single, bool all, bool removeFromView = false);
    // The save buttons (btnSave, btnSaveAll and "Save Album"): on the Edit Tags tab the history
    // is dropped first. Save All returns false without saving when the question was answered No.
    void btnSaveClick(bool editTagsTab);
    bool btnSaveAllClick(bool editTagsTab,
                         const std::function<bool(const QString& title, const QString& text)>& ask);
    void btnSaveChangesClick(bool editTagsTab);
    // "Save and Remove": as the save button, and the saved rows leave the view.
    void SaveAndRemoveClick(bool editTagsTab);
    void btnUndo2Click();
    void btnRedo2Click();
    // Cancels the queue and waits for the worker; jobs written so far stay written and are
    // recorded; the others are dropped.
    void btnCancelSave2Click();

    // Jobs queued and not yet recorded.
    int PendingCount() const { return pending_; }
    const std::deque<TSaveInfo*>& UndoList() const { return undoList_; }
    const std::deque<TSaveInfo*>& RedoList() const { return redoList_; }
    const TSaveButtons& Buttons() const { return buttons_; }

private:
    void ClearHistory();
    void FreeJobs(std::deque<TSaveInfo*>& list);
    // Renames or moves the row's file when column 10 asks for it; the path the file has
    // afterwards (its old one when that failed, with `failure` saying why). `removeRow` is set
    // for a moved row.
    QString RenameOrMoveRow(int index, bool& removeRow, QString& destination, QString& failure);
    // Queues the job for the worker; with stopPlayer the player lets go of the file first.
    void Queue(TSaveInfo* job, bool stopPlayer);
    void WriteJob(void* item);  // worker thread
    void HandleResult(TSaveInfo* job);  // main thread
    void TidyAfterMove(const QString& destination);
    void SetButtons(const TSaveButtons& buttons);
    void Forget(TSaveInfo* job);

    TStudioRows& rows_;
    TRowListView& list_;
    TSaveWindow& window_;
    TSavePlayer* player_;
    std::unordered_map<TSaveInfo*, std::unique_ptr<TSaveInfo>> jobs_;
    std::set<TSaveInfo*> inFlight_;  // queued, not yet recorded
    std::deque<TSaveInfo*> undoList_;  // newest first
    std::deque<TSaveInfo*> redoList_;
    QStringList unwritten_;
    int pending_ = 0;
    TSaveButtons buttons_;
    TkxListThreadIF thSaveTagResult;
    // The writers: a file's jobs always go to the same one (chosen by its path), so they keep
    // their order, while the waits for the disk (each write is synced) of different files
    // overlap.
    std::array<TkxListThreadIF, kSaveWriters> thSaveTag;
};
