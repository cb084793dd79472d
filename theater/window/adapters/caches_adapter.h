#pragma once

// TCachesAdapter: the theater window's answers to the picture memory cache's flush and to the
// "Image Cache" and "Disk Cache" options pages: the album-bitmap store's cover counts, its
// flush and trim, the page's figures (the window's UpdateImageCachePage), the user's own counts
// read again from the settings, the free space of the data folder's drive and the options'
// "Done" button.
//
// It may touch only what it is built from: the window (its form, the image cache's figures),
// what the adapters share (closing), the views' seam (the repaint), the window's manual image
// cache counts, the album-bitmap store and the options panel. Private to the window
// (theater/window); window thread only.

#include "theater/window/base/part.h"
#include "theater/window/options/disk_cache_page.h"
#include "theater/window/options/image_cache_page.h"
#include "theater/window/upkeep/image_cache_flush.h"

class TAlbumBitmaps;
class TOptionsPanel;
class TTheaterViewServices;
class TTheaterWindow;
class TWindowCommon;

class TCachesAdapter final : public TImageCacheFlushHost,
                             public TImageCachePageHost,
                             public TDiskCachePageHost {
public:
    TCachesAdapter(TTheaterWindow& window, TWindowCommon& common, TTheaterViewServices& views,
                   TImageCacheValues& manual, TWindowPart<TAlbumBitmaps> bitmaps,
                   TWindowPart<TOptionsPanel> options);

    // The flush's and the disk cache page's.
    bool Closing() const override;

    // TImageCacheFlushHost.
    bool InForeground() const override;
    void FlushImageCache() override;
    void UpdateImageCacheInfo() override;

    // TImageCachePageHost.
    TMemoryFigures MemoryFigures() override;
    int LoadedCovers() override;
    std::int64_t LoadedCoverBytes() override;
    TImageCachePage UpdateImageCache() override;
    void LoadManualSettings() override;
    void FlushCoversNow(int keep) override;

    // TDiskCachePageHost.
    void ProcessMessages() override;
    void SetDoneEnabled(bool enabled) override;
    std::int64_t FreeDiskSpace() override;
    void ThumbnailsDeleted() override;

private:
    TTheaterWindow& window_;
    TWindowCommon& common_;
    TTheaterViewServices& views_;
    TImageCacheValues& manual_;
    TWindowPart<TAlbumBitmaps> bitmaps_;
    TWindowPart<TOptionsPanel> options_;
};
