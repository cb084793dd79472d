// The window's answers to the worker-result dispatcher: each worker's result handed to the part
// that takes it, the cover manager's search results, the delayed refresh of the artist pictures
// and the scan status texts of the scanner's messages.

#include "theater/window/adapters/results_adapter.h"

#include "audio/audio_manager.h"
#include "covers/manager/album_bitmaps.h"
#include "covers/manager/main_picture.h"
#include "covers/manager/pic_info.h"
#include "covers/search/auto_art_search_job.h"
#include "covers/search/cover_search.h"
#include "foundation/text/log.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/monitor/disk_action.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_info.h"
#include "library/scan/scan_result_merge.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/timer.h"
#include "theater/views/album_browser.h"
#include "theater/views/main_form_draw_infos.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/base/common.h"
#include "theater/window/base/timer.h"
#include "theater/window/base/window.h"
#include "theater/window/exports/scrobble_worker.h"
#include "theater/window/options/album_art_page.h"
#include "theater/window/picture/box.h"
#include "theater/window/picture/lyrics_search.h"
#include "theater/window/picture/timing.h"
#include "theater/window/upkeep/album_list_upkeep.h"
#include "theater/window/upkeep/album_workers.h"
#include "theater/window/upkeep/power_events.h"
#include "theater/window/upkeep/scan_status.h"

#include <utility>

// Takes the results of the background workers and hands each to the part that uses it. Results
// held in a unique_ptr are moved on, or freed on return when their part is missing. Picture
// results come back as a repaint request, which repaintForPicture turns into a mark, an immediate
// repaint or a delayed one. Scan messages update the status text around the merge. Two timers,
// made on first use, gather bursts: one for repaints, one for the artist pictures.
TResultsAdapter::TResultsAdapter(TTheaterWindow& window, TWindowCommon& common, TTheaterViewServices& views,
                                 TWindowPart<TUpkeepAdapter> upkeepAdapter, TWindowPart<TAudioManager> audio,
                                 TWindowPart<TFileManager> fileManager,
                                 TWindowPart<TScanResultMerge> scanMerge, TWindowPart<TScanStatus> scanStatus,
                                 TWindowPart<TAlbumBitmaps> bitmaps, TWindowPart<TMainPicture> mainPicture,
                                 TWindowPart<TMainPictureBox> mainBox, TWindowPart<TAlbumBrowser> browser,
                                 TWindowPart<TAlbumListUpkeep> upkeep, TWindowPart<TAlbumWorkers> workers,
                                 TWindowPart<TTheaterFilters> filters, TWindowPart<TPowerEvents> power,
                                 TWindowPart<TLyricsSearch> lyricsSearch,
                                 TWindowPart<TScrobbleWorker> scrobbleWorker,
                                 TWindowPart<TAlbumArtPage> albumArtPage)
    : window_(window), common_(common), views_(views), upkeepAdapter_(upkeepAdapter), audio_(audio),
      fileManager_(fileManager), scanMerge_(scanMerge), scanStatus_(scanStatus), bitmaps_(bitmaps),
      mainPicture_(mainPicture), mainBox_(mainBox), browser_(browser), upkeep_(upkeep), workers_(workers),
      filters_(filters), power_(power), lyricsSearch_(lyricsSearch), scrobbleWorker_(scrobbleWorker),
      albumArtPage_(albumArtPage)
{}

bool TResultsAdapter::Closing() const
{
    return common_.Closing();
}

void TResultsAdapter::UpdateNowPlaying()
{
    window_.UpdateNowPlaying();
}

void TResultsAdapter::SetRedrawNeeded()
{
    window_.MarkRedrawNeeded();
}

void TResultsAdapter::MainPictureFrame(std::unique_ptr<TMainFormDrawInfos> frame)
{
    if (mainBox_)
        mainBox_->PaintMainImage(std::move(frame));
}

void TResultsAdapter::ThumbnailReady(TAlbum* album)
{
    if (browser_)
        browser_->ThumbnailPreloaded(album);
}

void TResultsAdapter::LyricsResult(std::unique_ptr<TLyricsRequest> request)
{
    if (lyricsSearch_)
        lyricsSearch_->thLyricsResultProcessItem(std::move(request));
}

void TResultsAdapter::PictureLoaded(TPicInfoChange* change)
{
    if (!bitmaps_)
        return;
    // A picture read from a file waits for the delayed repaint: the files of an album come in
    // a burst, which then repaints once.
    const bool fromFile = !change->FileName.isEmpty();
    // LoadFinished takes the change and answers with the repaint it needs, so the file name is
    // looked at before the call.
    repaintForPicture(bitmaps_->LoadFinished(change), fromFile);
}

// A request of 0 needs nothing, and kMarkRedrawNeeded only marks the window. Any other value is a
// repaint request, passed on unchanged when not delayed.
void TResultsAdapter::repaintForPicture(int request, bool delayed)
{
    if (request == TAlbumBitmaps::kMarkRedrawNeeded) {
        window_.MarkRedrawNeeded();
    } else if (request != 0) {
        if (!delayed) {
            views_.RedrawScreen(request, nullptr);
            return;
        }
        // The timer is made at the first delayed request and kept, so later bursts restart the
        // same one.
        if (!delayedDrawTimer_)
            delayedDrawTimer_ = NewStoppedTimer(&window_.Form(), kDelayedDrawMs, [this](vcl::TComponent*) {
                // Stopping the timer here makes it fire once per burst. The window may have begun
                // to close during the wait, hence the test. The requests themselves are not
                // stored: whatever they were, the burst ends in one repaint for a new picture.
                delayedDrawTimer_->SetEnabled(false);
                if (!Closing())
                    views_.RedrawScreen(MainPicFlags::kNewPicture, nullptr);
            });
        // Each further picture starts the wait anew, so the repaint comes kDelayedDrawMs after the
        // last of them, not after the first.
        RestartTimer(delayedDrawTimer_);
    }
}

void TResultsAdapter::AutoArtResult(AutoArtSearchJob* job)
{
    if (!bitmaps_ || !job)
        return;
    // The album is looked up in the library by folder instead of using the job's own pointer, so
    // the question of use is put to the album the library holds now. A job without an album, or a
    // folder no longer found, gives null and counts as not in use.
    TAlbum* album = job->SearchAlbum
        ? gLibraryCompilation->Members->FindByFolder(job->SearchAlbum->Folder, false)
        : nullptr;
    const bool inUse = album && upkeep_ && upkeep_->IsAlbumInUse(album, true, true, true);
    // False ends the matter here: neither the page's status nor the window is touched.
    if (!bitmaps_->Search().AutoArtResult(job, inUse))
        return;
    if (albumArtPage_)
        albumArtPage_->UpdateAlbumArtStatus();
    if (inUse)
        window_.MarkRedrawNeeded();
}

void TResultsAdapter::AlbumVerified(std::unique_ptr<TAlbumVerificationInfo> info)
{
    if (workers_)
        workers_->AlbumVerified(std::move(info));
}

void TResultsAdapter::DiskEvent(std::unique_ptr<TDiskActionData> event)
{
    // The disks come back from sleep with a burst of changes that are none.
    if (power_ && power_->IgnoringDiskEvents()) {
        // The event is not kept for later: it is freed on return, and this log line is its only
        // trace.
        LogLine(QStringLiteral("Disk event ignored after waking: ") + event->Path);
        return;
    }
    if (upkeep_)
        upkeep_->DiskEvent(std::move(event));
}

void TResultsAdapter::DiskEventScanned(std::unique_ptr<TDiskActionData> event)
{
    if (upkeep_)
        upkeep_->DiskEventScanned(std::move(event));
}

// The result arrives as a raw pointer that this method must dispose of: it is deleted when there
// is no merge to take it, and otherwise handed to Handle.
void TResultsAdapter::ScanMessage(win::WPARAM kind, TScanResult* result)
{
    if (!scanMerge_) {
        delete result;
        return;
    }
    noteScanStart(kind, *result);
    // Both flags are copied before Handle, which takes over the result; it must not be read after
    // that call. The end of a single-file scan doesn't count as a finished scan, so the last
    // scan's text stays.
    const bool finished = result->Finished && !result->SingleFile;
    const bool aborted = result->Aborted;
    scanMerge_->Handle(unsigned(kind), result);
    // This has to follow the merge, because the end text is made from the counts in the file
    // manager's status.
    if (finished)
        noteScanEnd(aborted);
}

void TResultsAdapter::noteScanStart(win::WPARAM kind, const TScanResult& result)
{
    // Only the start message of a scan with a request names a folder; other messages leave the
    // text alone.
    if (scanStatus_ && kind == kScanStarted && result.Request != nullptr)
        scanStatus_->ShowScanFolder(result.Request->Folder);
}

void TResultsAdapter::noteScanEnd(bool aborted)
{
    if (!scanStatus_ || !fileManager_)
        return;
    if (aborted) {
        // An aborted scan is reported as failed and its counts are not shown.
        scanStatus_->ScanFailed();
        return;
    }
    // The status holds the merged counts: added, updated, unchanged, removed.
    const TScanInfoShort& status = fileManager_->Status();
    // The unchanged count at index 2 is left out, as it describes no action: counts of 4, 2, 90
    // and 1 are passed on as 4, 2 and 1.
    scanStatus_->ShowLastScan(
        status.Folder, TScanStatus::ActionOfCounts(status.Counts[0], status.Counts[1], status.Counts[3]));
}

// A burst of refresh requests while the main picture moves from album to album becomes one
// refresh a second after the last.
void TResultsAdapter::QueueArtistRefresh(TModelItem* item)
{
    if (!artistRefreshTimer_)
        artistRefreshTimer_ = NewStoppedTimer(&window_.Form(), kArtistRefreshDelayMs,
                                              [this](vcl::TComponent*) { artistRefreshTimer(); });
    // Only the newest item is kept. With requests at 0, 0.3 and 0.8 seconds, the first two are
    // dropped and the third is refreshed at about 1.8 seconds.
    artistRefreshItem_ = item;
    RestartTimer(artistRefreshTimer_);
}

void TResultsAdapter::artistRefreshTimer()
{
    // A tick that finds the timer already stopped is ignored, as is one that comes while the
    // window closes.
    if (Closing() || !artistRefreshTimer_->Enabled())
        return;
    artistRefreshTimer_->SetEnabled(false);
    // The item is the library's and may have gone meanwhile: it is refreshed only while the
    // main picture still shows it (the latest album or song).
    TModelItem* item = std::exchange(artistRefreshItem_, nullptr);
    TSong* song = audio_->GetLatestSong();
    // The stored item is only compared by address here, never read, since it may point to
    // something already gone. A match with the latest song or its album shows that it still
    // exists; with no latest song nothing matches.
    const bool shown = item && (item == song || (song && item == song->Album));
    if (shown && mainPicture_)
        mainPicture_->ShowArtistPicturesOf(item);
}

void TResultsAdapter::PictureDone(TPicInfo* record)
{
    if (!bitmaps_)
        return;
    // This picture repaints at once, unlike one that PictureLoaded read from a file.
    repaintForPicture(bitmaps_->PostLoadImage(record, true), false);
}

void TResultsAdapter::DeckState(std::unique_ptr<TCheckStateInfo> item)
{
    // After release() this side no longer frees the item; the engine has it. Without an engine it
    // stays in the unique_ptr and is freed on return.
    if (audio_)
        audio_->HandleCheckState(item.release());
}

void TResultsAdapter::ScrobblerResult(std::unique_ptr<TScrobbleResult> result)
{
    if (scrobbleWorker_)
        scrobbleWorker_->ScrobblerResult(std::move(result));
}
