#pragma once

// tmImgCacheFlushCheck: the album-bitmap store gives its decoded pictures back down to their
// minimum counts once the user has left the program for a whole period (the memory-cache
// options' seconds). While the program is active and the window shows, each tick only starts
// the period again. The period and whether the check runs come from the "Image Cache" page's
// values (upkeep/image_cache_options.h). tmUpdateImageCacheInfo, on from the first show, sets the
// store's counts and the check from the page's figures again now and then, so that they follow
// the machine's memory and the loaded pictures while the options stay closed. Window thread;
// every delay on the replaceable clock.

#include "platform/vcl/component.h"
#include "theater/window/upkeep/image_cache_options.h"

namespace vcl {
class TTimer;
}

class TImageCacheFlushHost {
public:
    virtual ~TImageCacheFlushHost() = default;
    virtual bool Closing() const = 0;
    // The program is the active one and the window shows.
    virtual bool InForeground() const = 0;
    // TAlbumBitmaps::FlushImageCache.
    virtual void FlushImageCache() = 0;
    // UpdateImageCachePage: the page's figures now, applied to the store and to Apply below.
    virtual void UpdateImageCacheInfo() = 0;
};

class TImageCacheFlush : public vcl::TComponent {
public:
    static constexpr int kUpdateInfoMs = 10'000;

    explicit TImageCacheFlush(TImageCacheFlushHost& host);

    // The page's flush box and seconds: the check runs every FlushCheckMs while FlushIt is on.
    void Apply(const TImageCachePage& page);
    // Power events: stopped while the machine sleeps, and on waking run as last applied.
    void Stop();
    void Resume();

    bool Running() const;
    int IntervalMs() const;

    // The figures' refresh: on from the first show, off while the machine sleeps.
    void SetInfoUpdates(bool on);
    bool InfoUpdating() const;

private:
    void tmImgCacheFlushCheckTimer();
    void tmUpdateImageCacheInfoTimer();

    TImageCacheFlushHost& host_;
    vcl::TTimer* tmImgCacheFlushCheck;
    vcl::TTimer* tmUpdateImageCacheInfo;
    bool on_ = false;
};
