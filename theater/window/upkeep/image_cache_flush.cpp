/*
 * Runs two timers that call back into the host, one to flush the picture cache while the program
 * is in the background and one to refresh the cache figures. Apply keeps the wanted state in on_,
 * apart from whether the timer is running, so Stop and Resume can bracket a pause without losing
 * the setting.
 */
#include "theater/window/upkeep/image_cache_flush.h"

#include "platform/vcl/timer.h"
#include "theater/window/base/timer.h"

TImageCacheFlush::TImageCacheFlush(TImageCacheFlushHost& host)
    : vcl::TComponent(nullptr), host_(host),
      tmImgCacheFlushCheck(
          NewStoppedTimer(this, 30'000, [this](vcl::TComponent*) { tmImgCacheFlushCheckTimer(); })),
      tmUpdateImageCacheInfo(
          NewStoppedTimer(this, kUpdateInfoMs, [this](vcl::TComponent*) { tmUpdateImageCacheInfoTimer(); }))
{}

void TImageCacheFlush::Apply(const TImageCachePage& page)
{
    on_ = page.Values.FlushIt;
    // The refresh timer leads back to Apply every 10 s. Setting an unchanged interval each time
    // could start the period anew, and a 30 s check would then never come due.
    if (tmImgCacheFlushCheck->Interval() != page.FlushCheckMs)
        tmImgCacheFlushCheck->SetInterval(page.FlushCheckMs);
    Resume();
}

void TImageCacheFlush::Stop()
{
    tmImgCacheFlushCheck->SetEnabled(false);
}

void TImageCacheFlush::Resume()
{
    if (!on_)
        Stop();
    else if (!tmImgCacheFlushCheck->Enabled())
        tmImgCacheFlushCheck->SetEnabled(true);
}

bool TImageCacheFlush::Running() const
{
    return tmImgCacheFlushCheck->Enabled();
}

int TImageCacheFlush::IntervalMs() const
{
    return tmImgCacheFlushCheck->Interval();
}

// The timer stays on after a flush, so a program left in the background is flushed again after
// each further period.
void TImageCacheFlush::tmImgCacheFlushCheckTimer()
{
    if (host_.Closing() || !on_)
        return;
    // The user is still here: the pictures may be wanted again at once.
    if (host_.InForeground())
        RestartTimer(tmImgCacheFlushCheck);
    else
        host_.FlushImageCache();
}

void TImageCacheFlush::SetInfoUpdates(bool on)
{
    if (tmUpdateImageCacheInfo->Enabled() != on)
        tmUpdateImageCacheInfo->SetEnabled(on);
}

bool TImageCacheFlush::InfoUpdating() const
{
    return tmUpdateImageCacheInfo->Enabled();
}

void TImageCacheFlush::tmUpdateImageCacheInfoTimer()
{
    if (!host_.Closing())
        host_.UpdateImageCacheInfo();
}
