#pragma once

// The "Image Cache" options page (tabOptSystemImageCache of "System"): the machine's memory, the
// covers the album-bitmap store holds now, and how many it keeps: chosen automatically from the
// memory or by the user (the minimum kept when flushing, the maximum, and the flush after the
// user has left). The figures come from upkeep/image_cache_options.h through the host, which also
// sets the store and its flush from them. Window thread; the refresh timer on the replaceable
// clock.

#include "theater/window/upkeep/image_cache_options.h"

namespace vcl {
class TButton;
class TCheckBox;
class TGroupBox;
class TLabel;
class TRadioButton;
class TSpinEdit;
class TTimer;
class TWinControl;
}  // namespace vcl

class TImageCachePageHost {
public:
    virtual ~TImageCachePageHost() = default;
    virtual TMemoryFigures MemoryFigures() = 0;
    virtual int LoadedCovers() = 0;
    virtual std::int64_t LoadedCoverBytes() = 0;
    // The page's figures for the mode and manual values now held (UpdateImageCachePage): the
    // store's counts and the flush check are set from them.
    virtual TImageCachePage UpdateImageCache() = 0;
    // The manual values stored in "ImageCache" (LoadImageCacheSettings).
    virtual void LoadManualSettings() = 0;
    // The store gives back covers down to `keep`.
    virtual void FlushCoversNow(int keep) = 0;
};

class TImageCacheOptionsPage {
public:
    // `automatic` and `manual` are the window's: its "ImageCache" mode and the user's own values.
    TImageCacheOptionsPage(vcl::TWinControl* parent, TImageCachePageHost& host, bool& automatic,
                           TImageCacheValues& manual);

    // UpdateImageCachePage: the figures again, shown.
    void Update();
    // tabImageCacheShow, and the sheet hidden: the page refreshes every 2 s while it shows.
    void tabImageCacheShow();
    void tabImageCacheHide();

    void spImageCacheMaxChange();
    void rbImageCacheSizeAutomaticClick();
    void cbImageCacheFlushItClick();
    void btnImageCacheFlushNowClick();

    vcl::TGroupBox* grpImageCacheMemory;
    vcl::TLabel* lblImageCachePhysical;
    vcl::TLabel* lblImageCacheVirtual;
    vcl::TLabel* lblImageCacheLoaded;
    vcl::TGroupBox* grpImageCacheSize;
    vcl::TRadioButton* rbImageCacheSizeAutomatic;
    vcl::TRadioButton* rbImageCacheSizeManual;
    vcl::TLabel* lblImageCacheMin;
    vcl::TSpinEdit* spImageCacheMin;
    vcl::TLabel* lblImageCacheMinBytes;
    vcl::TLabel* lblImageCacheMax;
    vcl::TSpinEdit* spImageCacheMax;
    vcl::TLabel* lblImageCacheMaxBytes;
    vcl::TCheckBox* cbImageCacheFlushIt;
    vcl::TSpinEdit* spImageCacheFlushItTimer;
    vcl::TLabel* lblImageCacheFlushItSeconds;
    vcl::TButton* btnImageCacheFlushNow;
    vcl::TTimer* it;  // 2000 ms

private:
    void show(const TImageCachePage& page);

    TImageCachePageHost& host_;
    bool& automatic_;
    TImageCacheValues& manual_;
    int keep_ = 0;
    bool showing_ = false;
};
