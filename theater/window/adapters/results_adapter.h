#pragma once

// TResultsAdapter: the theater window's answers to the worker-result dispatcher (what each
// worker's result does to the window's parts) and to the background timers (activation, the
// play charts' refresh, the empty-library check). It may touch only what its constructor is
// given: the window's own side, the shared answers, the views' seam, the album-list upkeep's
// adapter and the parts listed below. Window thread only.

#include "theater/window/base/part.h"
#include "theater/window/upkeep/background_timers.h"
#include "theater/window/upkeep/worker_results.h"

class TAlbumArtPage;
class TAlbumBitmaps;
class TAlbumBrowser;
class TAlbumListUpkeep;
class TAlbumWorkers;
class TAudioManager;
class TFileManager;
class TLyricsSearch;
class TMainPicture;
class TMainPictureBox;
class TPowerEvents;
class TScanResultMerge;
class TScanStatus;
class TScrobbleWorker;
class TTheaterFilters;
class TTheaterViewServices;
class TTheaterWindow;
class TUpkeepAdapter;
class TWindowCommon;

namespace vcl {
class TTimer;
}

class TResultsAdapter final : public TWorkerResultHost, public TBackgroundTimersHost {
public:
    TResultsAdapter(TTheaterWindow& window, TWindowCommon& common, TTheaterViewServices& views,
                    TWindowPart<TUpkeepAdapter> upkeepAdapter, TWindowPart<TAudioManager> audio,
                    TWindowPart<TFileManager> fileManager, TWindowPart<TScanResultMerge> scanMerge,
                    TWindowPart<TScanStatus> scanStatus, TWindowPart<TAlbumBitmaps> bitmaps,
                    TWindowPart<TMainPicture> mainPicture, TWindowPart<TMainPictureBox> mainBox,
                    TWindowPart<TAlbumBrowser> browser, TWindowPart<TAlbumListUpkeep> upkeep,
                    TWindowPart<TAlbumWorkers> workers, TWindowPart<TTheaterFilters> filters,
                    TWindowPart<TPowerEvents> power, TWindowPart<TLyricsSearch> lyricsSearch,
                    TWindowPart<TScrobbleWorker> scrobbleWorker, TWindowPart<TAlbumArtPage> albumArtPage);

    // Shared by both hosts.
    bool Closing() const override;
    void UpdateNowPlaying() override;
    void SetRedrawNeeded() override;

    // TWorkerResultHost (adapters/results_adapter.cpp).
    void MainPictureFrame(std::unique_ptr<TMainFormDrawInfos> frame) override;
    void ThumbnailReady(TAlbum* album) override;
    // The colour dialog reports its colour live on the window thread: no worker posts kind 4.
    void ColorQueried(int) override {}  // the colour dialog answers live
    void LyricsResult(std::unique_ptr<TLyricsRequest> request) override;
    void PictureLoaded(TPicInfoChange* change) override;
    void AutoArtResult(AutoArtSearchJob* job) override;
    void AlbumVerified(std::unique_ptr<TAlbumVerificationInfo> info) override;
    void DiskEvent(std::unique_ptr<TDiskActionData> event) override;
    void DiskEventScanned(std::unique_ptr<TDiskActionData> event) override;
    void ScanMessage(win::WPARAM kind, TScanResult* result) override;
    void QueueArtistRefresh(TModelItem* item) override;
    void PictureDone(TPicInfo* record) override;
    // A worker with an empty queue parks itself: the window has nothing to suspend.
    void WorkerQueueRanEmpty(const void*) override {}  // an idle worker parks itself
    void DeckState(std::unique_ptr<TCheckStateInfo> item) override;
    void ScrobblerResult(std::unique_ptr<TScrobbleResult> result) override;

    // TBackgroundTimersHost (adapters/results_timers.cpp).
    bool TheaterMode() const override;
    void SetWindowActive(bool active) override;
    void CancelElementDrag() override;
    // The charts.
    void BuildChartAlbums() override;
    void UpdateChartsList() override;
    bool BrowserOrderedByPlays() const override;
    void SortBrowser() override;
    void PopularFilterChanged() override;
    bool ShowingCharts() const override;
    void RedrawScreen() override;
    int StartDirectoryCount() const override;
    int CachedAlbumCount() const override;
    void ShowInformation(const QString& text, const QString& caption) override;
    void EditStartDirs() override;

private:
    // The scan status texts from a scanner message: before it is merged (noteScanStart) and,
    // for a finished scan, from the status it left (noteScanEnd).
    void noteScanStart(win::WPARAM kind, const TScanResult& result);
    void noteScanEnd(bool aborted);
    // The cover manager's answer to a finished picture: 1024 marks the window for the next
    // repaint, another request repaints at once, or, delayed, restarts tmDelayedDrawImages, which
    // fades the main picture in 1500 ms after the last such answer.
    void repaintForPicture(int request, bool delayed);
    static constexpr int kDelayedDrawMs = 1500;
    vcl::TTimer* delayedDrawTimer_ = nullptr;  // owned by the window, made at the first delay
    // tmDelayedArtistRefresh: the artist pictures of the item of the last request.
    static constexpr int kArtistRefreshDelayMs = 1000;
    void artistRefreshTimer();
    vcl::TTimer* artistRefreshTimer_ = nullptr;  // owned by the window, made at the first request
    TModelItem* artistRefreshItem_ = nullptr;

    TTheaterWindow& window_;
    TWindowCommon& common_;
    TTheaterViewServices& views_;
    TWindowPart<TUpkeepAdapter> upkeepAdapter_;
    TWindowPart<TAudioManager> audio_;
    TWindowPart<TFileManager> fileManager_;
    TWindowPart<TScanResultMerge> scanMerge_;
    TWindowPart<TScanStatus> scanStatus_;
    TWindowPart<TAlbumBitmaps> bitmaps_;
    TWindowPart<TMainPicture> mainPicture_;
    TWindowPart<TMainPictureBox> mainBox_;
    TWindowPart<TAlbumBrowser> browser_;
    TWindowPart<TAlbumListUpkeep> upkeep_;
    TWindowPart<TAlbumWorkers> workers_;
    TWindowPart<TTheaterFilters> filters_;
    TWindowPart<TPowerEvents> power_;
    TWindowPart<TLyricsSearch> lyricsSearch_;
    TWindowPart<TScrobbleWorker> scrobbleWorker_;
    TWindowPart<TAlbumArtPage> albumArtPage_;
};
