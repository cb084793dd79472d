// The window's picture memory cache: how many decoded covers the album-bitmap store keeps (the
// "Image Cache" page's figures, automatic from the machine's memory or the user's own) and the
// flush of the store once the user has left the program (tmImgCacheFlushCheck).

#include "covers/manager/album_bitmaps.h"
#include "covers/manager/pic_info.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "theater/window/closing_steps.h"
#include "theater/window/disk_cache_page.h"
#include "theater/window/ext_player_page.h"
#include "theater/window/frm_images.h"
#include "theater/window/image_cache_flush.h"
#include "theater/window/image_cache_page.h"
#include "theater/window/options_panel.h"
#include "theater/window/window_hosts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStorageInfo>
#include <QWidget>

#include <malloc.h>

// Builds the cover cache's parts, applies its limits and answers the options pages that ask about
// it. UpdateImageCachePage is the centre: it turns memory figures, settings and the loaded count
// into limits for the store and the flush. The flush object is made even without an options panel,
// because UpdateImageCachePage and closeCacheParts use it untested, so createCacheParts must run
// before both. The TWindowHosts methods reach the window's state for the pages.
void TFrmImages::createCacheParts()
{
    imageCacheFlush_ = std::make_unique<TImageCacheFlush>(*hosts_);
    LoadImageCacheSettings(*gSettings, imageCacheManual_);
    if (!options_)
        return;
    imageCachePage_ = std::make_unique<TImageCacheOptionsPage>(
        options_->tabOptSystemImageCache, *hosts_, settings_.ImageCacheAutomatic, imageCacheManual_);
    options_->tabOptSystemImageCache->OnShow
        = [this](vcl::TComponent*) { imageCachePage_->tabImageCacheShow(); };
    options_->tabOptSystemImageCache->OnHide
        = [this](vcl::TComponent*) { imageCachePage_->tabImageCacheHide(); };
    diskCachePage_ = std::make_unique<TDiskCachePage>(
        options_->tabOptSystemDiskCache, *hosts_, TDiskCacheFolders {gHttpCacheDir, gThumbsDir, gImagesDir});
    options_->tabOptSystemDiskCache->OnShow
        = [this](vcl::TComponent*) { diskCachePage_->tabOptSystemDiskCacheShow(); };
    extPlayerPage_ = std::make_unique<TExtPlayerPage>(options_->tabExtPlayer, *hosts_, settings_.ExtPlayer);
}

TImageCachePage TFrmImages::UpdateImageCachePage()
{
    // Without a store the loaded count is taken as 0 and the page is still computed.
    const TImageCachePage page = ComputeImageCachePage(
        ReadMemoryFigures(), TAlbumBitmaps::EstimateBytes(pkCover, 1), settings_.ImageCacheAutomatic,
        imageCacheManual_, bitmaps_ ? bitmaps_->GetLoadedCount(pkCover) : 0);
    // In manual mode the computed values replace the user's, so the close saves the figures in
    // force. In automatic mode the user's own stay untouched for a later switch back.
    if (!settings_.ImageCacheAutomatic)
        imageCacheManual_ = page.Values;
    if (bitmaps_) {
        bitmaps_->SetImageCacheMin(page.Values.Min, pkCover);
        bitmaps_->SetImageCacheMax(page.Values.Max, pkCover);
    }
    imageCacheFlush_->Apply(page);
    return page;
}

void TFrmImages::closeCacheParts()
{
    imageCacheFlush_->Stop();
    imageCacheFlush_->SetInfoUpdates(false);
    RunClosingStep(QStringLiteral("image cache settings"), [this] {
        SaveImageCacheSettings(*gSettings, settings_.ImageCacheAutomatic, imageCacheManual_);
    });
}

// ---- the flush's host ---------------------------------------------------------------------------

bool TWindowHosts::InForeground() const
{
    // Both must hold: an active application whose theater window is hidden does not count as in
    // the foreground.
    return QGuiApplication::applicationState() == Qt::ApplicationActive && w_.Widget()->isVisible();
}

void TWindowHosts::FlushImageCache()
{
    if (!w_.bitmaps_)
        return;
    w_.bitmaps_->FlushImageCache();
    // The covers given back are large blocks the allocator would otherwise keep for the process:
    // the flush is there so that the system gets the memory back while the user is away.
    malloc_trim(0);
}

// ---- the cache pages' host -----------------------------------------------------------------------

TMemoryFigures TWindowHosts::MemoryFigures()
{
    return ReadMemoryFigures();
}

int TWindowHosts::LoadedCovers()
{
    return w_.bitmaps_ ? w_.bitmaps_->GetLoadedCount(pkCover) : 0;
}

std::int64_t TWindowHosts::LoadedCoverBytes()
{
    return w_.bitmaps_ ? std::int64_t(w_.bitmaps_->LoadedBytes(pkCover)) : 0;
}

TImageCachePage TWindowHosts::UpdateImageCache()
{
    return w_.UpdateImageCachePage();
}

void TWindowHosts::LoadManualSettings()
{
    // Overwrites the manual figures in memory with the stored ones; the store's limits stay as
    // they were until UpdateImageCachePage runs.
    LoadImageCacheSettings(*gSettings, w_.imageCacheManual_);
}

void TWindowHosts::FlushCoversNow(int keep)
{
    // Trims the covers down to the given number, where FlushImageCache empties by the store's own
    // rule and then trims the heap.
    if (w_.bitmaps_)
        w_.bitmaps_->TrimTo(pkCover, keep);
}

void TWindowHosts::ProcessMessages()
{
    // Pending events are handled inside this call, so clicks and timers can run before it returns;
    // a caller must expect its state to have changed.
    QCoreApplication::processEvents();
}

void TWindowHosts::SetDoneEnabled(bool enabled)
{
    if (w_.options_)
        w_.options_->btnOptionsDone->SetEnabled(enabled);
}

std::int64_t TWindowHosts::FreeDiskSpace()
{
    // Measures the volume that holds gAppDataDir, counting what the current user may use; Qt gives
    // -1 when the volume is not valid.
    return QStorageInfo(gAppDataDir).bytesAvailable();
}

void TWindowHosts::ThumbnailsDeleted()
{
    if (w_.bitmaps_)
        w_.bitmaps_->FlushImageCache();
    // Runs without a store too, so the window is repainted after the deletion in either case.
    w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
}
