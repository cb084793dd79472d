#include "studio/window/studio_window.h"

#include "foundation/gui/shell_list.h"
#include "foundation/text/formatting.h"
#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"
#include "platform/win/messages.h"

#include <QProgressBar>
#include <QWidget>

// The tags read in the background reach the window here, one at a time, on the main thread.
void TfZorvane::tagRead(uint64_t rowId, std::unique_ptr<TMP3Tag> tag)
{
    if (StudioState >= 2)
        return;
    queuedTags_ = std::max(0, queuedTags_ - 1);
    const int position = cFileProgress->Position() + 1;
    cFileProgress->SetPosition(position);
    if (position >= cFileProgress->Bar()->maximum())
        cFileProgress->SetVisible(false);
    const int index = indexOfRowId(rowId);
    TFileRow* row = RowAt(index);
    if (row && TStudioTagReader::AttachTag(row, std::move(tag))) {
        displayPosition_ = index;
        lblCurFilename->SetCaption(row->FullPath);
        fillRowTexts(*row);
        cFileView->InvalidateRow(index);
        totalPlayTime_ += int(row->Tag->Duration);
        trackTotal_ += int(row->Tag->Duration);
        lblTrackTotal->SetCaption(FormatDuration(trackTotal_, true, true, false));
    }
    if (fillPending_ && queuedTags_ == 0)
        FinishFileListFill();
}

// From the last row shown on: the rows are in fill order while the reader runs, so the next one
// is usually right there. A row the user sorted elsewhere is found all the same.
int TfZorvane::indexOfRowId(uint64_t rowId)
{
    const int count = cFileView->Count();
    if (count == 0)
        return -1;
    const int start = std::clamp(displayPosition_, 0, count - 1);
    for (int step = 0; step < count; ++step) {
        const int index = (start + step) % count;
        if (Row(index).Id == rowId)
            return index;
    }
    return -1;
}

bool TfZorvane::cancelReaders()
{
    if (waiting_)
        return false;
    waiting_ = true;
    tagReader_->CancelAndWait();
    waiting_ = false;
    queuedTags_ = 0;
    if (closeAfterWait_) {
        closeAfterWait_ = false;
        // Closed from the event loop, once the caller of this wait has finished.
        win::PostToMainThread([this] { Close(); });
    }
    return true;
}
