#pragma once

// TfBatchProcessing ("Batch Processing"): writes the album pictures and the stored lyrics of
// many songs into their files in one run. The list is filled with the songs of the library or
// of the album browser's list; "Start" queues every row that can be written on the worker
// thProcessFile, which writes file after file (batch_items.h) and reports each row to the window
// as kFileProcessedMessage. Texts come from the language file under "batch_" and the array
// "gBatchStrings".
//
// The rows own their records. While a run goes on, and until the file in hand at a cancel has
// reported, the records are shared with the worker: "Clear", "Add All", "Add from Album
// Browser" and the Delete key are disabled then, so no record is freed or re-queued before its
// report. Freeing the window waits for the file in hand. Window thread only.

#include "foundation/threads/list_thread.h"
#include "platform/vcl/forms.h"
#include "theater/dialogs/batch_items.h"

#include <QStringList>

#include <memory>
#include <vector>

class TTheaterDialogServices;

namespace vcl {
class TButton;
class TCheckBox;
class TLabel;
class TListView;
class TProgressBar;
}  // namespace vcl

class TfBatchProcessing : public vcl::TForm {
public:
    // A row's report: wParam the row index, lParam the row's record (still the row's).
    static constexpr win::UINT kFileProcessedMessage = win::WM_USER + 100;

    TfBatchProcessing(vcl::TComponent* owner, TTheaterDialogServices& theater);
    // Cancels the run, waits for the file in hand and frees the records.
    ~TfBatchProcessing() override;

    // Loads "gBatchStrings" from the language (OnShow).
    void FormShow();
    // Fill the list anew: the library's songs, or those of the album browser's list (the
    // theater's iterator at the moment of the click; nothing without one).
    void btnAddAllClick();
    void btnAddFromBrowserClick();
    void btnClearClick();
    // Starts a run, or cancels the running one after the file in hand.
    void btnStartClick();
    // Delete: the selected rows go, the row at the first one's place is selected.
    void lvBatchIDKeyDown(int& key);

    // A run, or a report still on the way after a cancel.
    bool Busy() const;
    int RowCount() const { return int(rows_.size()); }
    int ProgressPosition() const { return progressPosition_; }
    // The row's record, null for a row that cannot be written.
    const TImageLyricsBatchInfo* RowItem(int index) const;

    vcl::TCheckBox* cbUpdateLyrics;
    vcl::TCheckBox* cbOverwriteLyrics;
    vcl::TCheckBox* cbUpdateImages;
    vcl::TCheckBox* cbOverwriteImages;
    vcl::TCheckBox* cbConvertToJpg;
    vcl::TCheckBox* cbCreateID3v2;
    vcl::TLabel* lblNote1;
    vcl::TLabel* lblNote2;
    vcl::TListView* lvBatchID;
    vcl::TProgressBar* pbProgress;
    vcl::TLabel* lblProgress;
    vcl::TButton* btnAddAll;
    vcl::TButton* btnAddFromBrowser;
    vcl::TButton* btnClear;
    vcl::TButton* btnStart;
    vcl::TButton* btnClose;

    // "Cancel", "Start", "not possible", "%d of %d files processed", "saved", "failed",
    // "no lyrics", "no image".
    QStringList gBatchStrings;
    // What the worker writes with; taken at each start (a benchmark or a test may replace it).
    TBatchWriter WritePictureAndLyrics;

protected:
    win::LRESULT WndProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;

private:
    void createControls();
    TBatchOptions currentOptions() const;
    void fillList(TAlbumListIterator* iterator);
    void clearRows();
    void startRun();
    void cancelRun();
    void fileProcessed(int index, TImageLyricsBatchInfo* item);
    void showProgress(int position, int maximum);
    void updateRunControls();

    TTheaterDialogServices& theater_;
    std::vector<std::unique_ptr<TImageLyricsBatchInfo>> rows_;
    // Records queued or in hand whose report has not come yet.
    int pending_ = 0;
    int progressPosition_ = 0;
    int progressMax_ = 0;
    // The writer of the current run; the worker reads it only while records are queued.
    TBatchWriter runWriter_;

public:
    // The worker (lower priority, not synchronised, created suspended); declared last, so that
    // it ends before the rows and the writer it reads go.
    TkxListThreadIF thProcessFile;
};

// Creates the window in `window` on first use (the theater owns it), centres it on the theater
// when it is hidden and shows it (not modal).
void ShowBatchProcessing(std::unique_ptr<TfBatchProcessing>& window, TTheaterDialogServices& theater);
