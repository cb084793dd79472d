// The window's answers to the worker-result dispatcher and to the background timers.

#include "audio/audio_manager.h"
#include "covers/manager/album_bitmaps.h"
#include "covers/manager/pic_info.h"
#include "drawing/elems.h"
#include "foundation/process/program_globals.h"
#include "foundation/text/log.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/monitor/disk_action.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_info.h"
#include "library/scan/scan_result_merge.h"
#include "platform/vcl/prompt.h"
#include "theater/views/album_browser.h"
#include "theater/views/main_form_draw_infos.h"
#include "theater/window/album_list_upkeep.h"
#include "theater/window/album_workers.h"
#include "theater/window/frm_images.h"
#include "theater/window/main_picture_box.h"
#include "theater/window/power_events.h"
#include "theater/window/scrobble_worker.h"
#include "theater/window/theater_filters.h"
#include "theater/window/window_hosts.h"

// The frame is owned here until it is moved into the picture box. Without a box the unique_ptr
// frees it on return, so a late frame costs nothing.
void TWindowHosts::MainPictureFrame(std::unique_ptr<TMainFormDrawInfos> frame)
{
    if (w_.mainBox_)
        w_.mainBox_->PaintMainImage(std::move(frame));
}

void TWindowHosts::ThumbnailReady(TAlbum* album)
{
    if (w_.browser_)
        w_.browser_->ThumbnailPreloaded(album);
}

void TWindowHosts::PictureLoaded(TPicInfoChange* change)
{
    if (!w_.bitmaps_)
        return;
    // The bitmaps take in the finished load first, so that the redraw after it can already use the
    // result.
    w_.bitmaps_->LoadFinished(change);
    w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
}

void TWindowHosts::AlbumVerified(std::unique_ptr<TAlbumVerificationInfo> info)
{
    if (w_.workers_)
        w_.workers_->AlbumVerified(std::move(info));
}

void TWindowHosts::DiskEvent(std::unique_ptr<TDiskActionData> event)
{
    // The disks come back from sleep with a burst of changes that are none.
    if (w_.power_ && w_.power_->IgnoringDiskEvents()) {
        // The path is read while the event is still owned here; the return then frees the event,
        // and the upkeep does not hear of it.
        LogLine(QStringLiteral("Disk event ignored after waking: ") + event->Path);
        return;
    }
    if (w_.upkeep_)
        w_.upkeep_->DiskEvent(std::move(event));
}

void TWindowHosts::DiskEventScanned(std::unique_ptr<TDiskActionData> event)
{
    if (w_.upkeep_)
        w_.upkeep_->DiskEventScanned(std::move(event));
}

// Takes over a raw result: it is either deleted here, when there is nothing to merge into, or
// handed to the merge. A caller must not use the pointer afterwards.
void TWindowHosts::ScanMessage(win::WPARAM kind, TScanResult* result)
{
    if (!w_.scanMerge_) {
        delete result;
        return;
    }
    // The start is noted while the result is still at hand, before the merge gets it.
    noteScanStart(kind, *result);
    // Both flags are copied before Handle, because the result must not be read once it has been
    // handed over. A finished single-file scan does not count as the end of a scan, so noteScanEnd
    // is not called for it.
    const bool finished = result->Finished && !result->SingleFile;
    const bool aborted = result->Aborted;
    w_.scanMerge_->Handle(unsigned(kind), result);
    if (finished)
        noteScanEnd(aborted);
}

void TWindowHosts::PictureDone(TPicInfo* record)
{
    if (!w_.bitmaps_)
        return;
    // The record is passed on before the redraw, as in PictureLoaded.
    w_.bitmaps_->PostLoadImage(record, true);
    w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
}

void TWindowHosts::DeckState(std::unique_ptr<TCheckStateInfo> item)
{
    // The check comes before release(): without an engine the unique_ptr still owns the item and
    // frees it, while with one the raw pointer goes to HandleCheckState.
    if (w_.audio_)
        w_.audio_->HandleCheckState(item.release());
}

void TWindowHosts::ScrobblerResult(std::unique_ptr<TScrobbleResult> result)
{
    if (w_.scrobbleWorker_)
        w_.scrobbleWorker_->ScrobblerResult(std::move(result));
}

// ---- background timers ---------------------------------------------------------------------

bool TWindowHosts::TheaterMode() const
{
    // There is no separate mode flag: the theater counts as active for as long as no mini player
    // object exists.
    return !w_.miniPlayer_;
}

bool TWindowHosts::MiniDisplayMode() const
{
    return w_.displayMode_ == 1;
}

void TWindowHosts::SetWindowActive(bool active)
{
    common_.SetWindowActive(active);
}

void TWindowHosts::CancelElementDrag()
{
    // CancelDrag is reached only while a drag is under way, so calling this at other times changes
    // nothing.
    if (gElemManager && gElemManager->DragAndDrop.IsDragging())
        gElemManager->DragAndDrop.CancelDrag(vcl::TPoint(0, 0));
}

// The albums' played minutes have grown since the popular filter last answered: its stored
// answers go, so the next repaint filters anew.
void TWindowHosts::PopularFilterChanged()
{
    // Only the popular filter is named to the cache as changed; the address of the filter object
    // serves as its identity.
    if (w_.filters_)
        w_.filters_->Cache.FilterChanged(&w_.filters_->Popular);
}

void TWindowHosts::RedrawScreen()
{
    w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
}

int TWindowHosts::StartDirectoryCount() const
{
    // Without a file manager the count is 0, so a caller need not tell a missing manager from an
    // empty list of start directories.
    return w_.fileManager_ ? w_.fileManager_->GetStartDirectoryCount() : 0;
}

int TWindowHosts::CachedAlbumCount() const
{
    return gLibraryCompilation ? gLibraryCompilation->Members->Count() : 0;
}

void TWindowHosts::ShowInformation(const QString& text, const QString& caption)
{
    vcl::Prompt().MessageBox(text, caption, vcl::MB_OK | vcl::MB_ICONINFORMATION);
}
