// The window's picture memory cache: how many decoded covers the album-bitmap store keeps (the
// "Image Cache" page's figures, automatic from the machine's memory or the user's own) and the
// flush of the store once the user has left the program (tmImgCacheFlushCheck).

#include "covers/manager/album_bitmaps.h"
#include "covers/manager/pic_info.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "theater/window/adapters/caches_adapter.h"
#include "theater/window/adapters/options_adapter.h"
#include "theater/window/base/closing_steps.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/options/disk_cache_page.h"
#include "theater/window/options/ext_player_page.h"
#include "theater/window/options/image_cache_page.h"
#include "theater/window/options/panel.h"
#include "theater/window/upkeep/image_cache_flush.h"

// The flush object and the user's own figures come before the test for the options panel, because
// UpdateImageCachePage and closeCacheParts use them even when there are no pages.
void TFrmImages::createCacheParts()
{
    parts_.imageCacheFlush_ = std::make_unique<TImageCacheFlush>(*parts_.cachesAdapter_);
    LoadImageCacheSettings(*gSettings, imageCacheManual_);
    if (!parts_.options_)
        return;
    parts_.imageCachePage_ = std::make_unique<TImageCacheOptionsPage>(
        parts_.options_->tabOptSystemImageCache, *parts_.cachesAdapter_, settings_.ImageCacheAutomatic,
        imageCacheManual_);
    // These handlers dereference the page untested, so they must not outlive it; FormDestroy
    // clears this sheet's OnHide for that reason.
    parts_.options_->tabOptSystemImageCache->OnShow
        = [this](vcl::TComponent*) { parts_.imageCachePage_->tabImageCacheShow(); };
    parts_.options_->tabOptSystemImageCache->OnHide
        = [this](vcl::TComponent*) { parts_.imageCachePage_->tabImageCacheHide(); };
    parts_.diskCachePage_
        = std::make_unique<TDiskCachePage>(parts_.options_->tabOptSystemDiskCache, *parts_.cachesAdapter_,
                                           TDiskCacheFolders {gHttpCacheDir, gThumbsDir, gImagesDir});
    parts_.options_->tabOptSystemDiskCache->OnShow
        = [this](vcl::TComponent*) { parts_.diskCachePage_->tabOptSystemDiskCacheShow(); };
    parts_.extPlayerPage_ = std::make_unique<TExtPlayerPage>(parts_.options_->tabExtPlayer,
                                                             *parts_.optionsAdapter_, settings_.ExtPlayer);
}

// Works out the limits from the machine's memory figures, the estimated size of one cover, the
// mode and the covers now loaded. It then hands them to the bitmap store and the flush, and
// returns them for display.
TImageCachePage TFrmImages::UpdateImageCachePage()
{
    const TImageCachePage page = ComputeImageCachePage(
        ReadMemoryFigures(), TAlbumBitmaps::EstimateBytes(pkCover, 1), settings_.ImageCacheAutomatic,
        imageCacheManual_, bitmaps_ ? bitmaps_->GetLoadedCount(pkCover) : 0);
    // In manual mode the computed figures replace the user's own, so the close saves what is
    // really in force. In automatic mode the user's figures stay as they were, ready for a switch
    // back.
    if (!settings_.ImageCacheAutomatic)
        imageCacheManual_ = page.Values;
    // Without a store the loaded count is taken as 0 and no limits are set, but the flush still
    // gets the page.
    if (bitmaps_) {
        bitmaps_->SetImageCacheMin(page.Values.Min, pkCover);
        bitmaps_->SetImageCacheMax(page.Values.Max, pkCover);
    }
    parts_.imageCacheFlush_->Apply(page);
    return page;
}

void TFrmImages::closeCacheParts()
{
    // The flush and its info updates end before the save step. Neither call tests the part, so
    // createCacheParts must have run.
    parts_.imageCacheFlush_->Stop();
    parts_.imageCacheFlush_->SetInfoUpdates(false);
    RunClosingStep(QStringLiteral("image cache settings"), [this] {
        SaveImageCacheSettings(*gSettings, settings_.ImageCacheAutomatic, imageCacheManual_);
    });
}
