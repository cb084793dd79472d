#include "theater/window/upkeep/image_cache_flush.h"

#include "platform/vcl/clock/fake_clock.h"

#include <gtest/gtest.h>

// tmImgCacheFlushCheck on the fake clock: the store is flushed only once the user has been away
// for a whole period, never while the program is in front, switched off or closing; the page's
// figures are applied again every ten seconds while their refresh is on.

namespace {

class TRecordingFlushHost : public TImageCacheFlushHost {
public:
    bool Closing_ = false, Foreground = true;
    int Flushes = 0, InfoUpdates = 0;
    bool Closing() const override { return Closing_; }
    bool InForeground() const override { return Foreground; }
    void FlushImageCache() override { ++Flushes; }
    void UpdateImageCacheInfo() override { ++InfoUpdates; }
};

TImageCachePage pageWith(bool flushIt, int seconds)
{
    TImageCachePage page;
    page.Values.FlushIt = flushIt;
    page.Values.FlushItTimer = seconds;
    page.FlushCheckMs = seconds * 1000;
    return page;
}

class ImageCacheFlush : public ::testing::Test {
protected:
    vcl::FakeClock clock_ {1'000'000};
    TRecordingFlushHost host_;
    TImageCacheFlush flush_ {host_};
};

TEST_F(ImageCacheFlush, FlushesOnlyAWholePeriodAfterTheUserLeft)
{
    flush_.Apply(pageWith(true, 30));
    EXPECT_TRUE(flush_.Running());
    EXPECT_EQ(flush_.IntervalMs(), 30'000);
    clock_.Advance(90'000);  // in front all along: three periods, each only started again
    EXPECT_EQ(host_.Flushes, 0);

    clock_.Advance(20'000);
    host_.Foreground = false;  // 10 s before the next tick the user goes
    clock_.Advance(10'000);
    EXPECT_EQ(host_.Flushes, 1);
    clock_.Advance(30'000);
    EXPECT_EQ(host_.Flushes, 2);  // flushing again costs nothing when nothing was loaded since
}

TEST_F(ImageCacheFlush, NeverFlushesSwitchedOffClosingOrAsleep)
{
    host_.Foreground = false;
    flush_.Apply(pageWith(false, 5));
    EXPECT_FALSE(flush_.Running());
    clock_.Advance(60'000);
    EXPECT_EQ(host_.Flushes, 0);

    flush_.Apply(pageWith(true, 5));
    flush_.Stop();  // the machine goes to sleep
    clock_.Advance(60'000);
    EXPECT_EQ(host_.Flushes, 0);
    flush_.Resume();
    clock_.Advance(5'000);
    EXPECT_EQ(host_.Flushes, 1);

    host_.Closing_ = true;
    clock_.Advance(60'000);
    EXPECT_EQ(host_.Flushes, 1);
}

TEST_F(ImageCacheFlush, ANewPeriodTakesEffectAtOnce)
{
    host_.Foreground = false;
    flush_.Apply(pageWith(true, 30));
    clock_.Advance(10'000);
    flush_.Apply(pageWith(true, 5));
    clock_.Advance(5'000);
    EXPECT_EQ(host_.Flushes, 1);
}

TEST_F(ImageCacheFlush, TheFiguresAreAppliedAgainWhileTheRefreshIsOnAndNotClosing)
{
    EXPECT_FALSE(flush_.InfoUpdating()) << "off until the window shows";
    clock_.Advance(60'000);
    EXPECT_EQ(host_.InfoUpdates, 0);

    flush_.SetInfoUpdates(true);
    clock_.Advance(TImageCacheFlush::kUpdateInfoMs - 1);
    EXPECT_EQ(host_.InfoUpdates, 0);
    clock_.Advance(1);
    EXPECT_EQ(host_.InfoUpdates, 1);
    flush_.SetInfoUpdates(true);  // switched on again while on: the period goes on as it was
    clock_.Advance(TImageCacheFlush::kUpdateInfoMs);
    EXPECT_EQ(host_.InfoUpdates, 2);

    flush_.SetInfoUpdates(false);  // the machine sleeps
    clock_.Advance(60'000);
    EXPECT_EQ(host_.InfoUpdates, 2);
    flush_.SetInfoUpdates(true);
    host_.Closing_ = true;
    clock_.Advance(60'000);
    EXPECT_EQ(host_.InfoUpdates, 2);
}

}  // namespace
