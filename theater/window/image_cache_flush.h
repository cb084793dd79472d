#pragma once

// tmImgCacheFlushCheck: the album-bitmap store gives its decoded pictures back down to their
// minimum counts once the user has left the program for a whole period (the memory-cache
// options' seconds). While the program is active and the window shows, each tick only starts
// the period again. The period and whether the check runs come from the "Image Cache" page's
// values (image_cache_options.h). Window thread; every delay on the replaceable clock.

#include "platform/vcl/component.h"
#include "theater/window/image_cache_options.h"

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
};

class TImageCacheFlush : public vcl::TComponent {
public:
    explicit TImageCacheFlush(TImageCacheFlushHost& host);

    // The page's flush box and seconds: the check runs every FlushCheckMs while FlushIt is on.
    void Apply(const TImageCachePage& page);
    // Power events: stopped while the machine sleeps, and on waking run as last applied.
    void Stop();
    void Resume();

    bool Running() const;
    int IntervalMs() const;

private:
    void tmImgCacheFlushCheckTimer();

    TImageCacheFlushHost& host_;
    vcl::TTimer* tmImgCacheFlushCheck;
    bool on_ = false;
};
