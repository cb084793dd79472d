/*
 * Checks how memory sizes turn into picture counts for the cache. A meminfo text is parsed into
 * byte figures; a physical size, the bytes of one picture, the mode and the manual values go into
 * ComputeImageCachePage, which returns the values to show with their limits. The last test goes
 * through the settings store instead, writing raw entries and reading them back through the load
 * function.
 */
#include "theater/window/upkeep/image_cache_options.h"

#include "foundation/system/settings_store.h"

#include <gtest/gtest.h>

// The memory figures from /proc/meminfo texts, the image cache page for injected memory sizes,
// and the manual settings that the automatic mode leaves alone.

namespace {

constexpr std::int64_t kMiB = 1024 * 1024;
constexpr std::int64_t kPicture = 160'000;  // a 200 x 200 cover at 4 bytes a pixel

TEST(ImageCacheOptions, MemoryFiguresFromProcMeminfo)
{
    const QByteArray text = "MemTotal:        8000000 kB\n"
                            "MemFree:          500000 kB\n"
                            "MemAvailable:    3000000 kB\n"
                            "SwapTotal:       2000000 kB\n"
                            "SwapFree:        1500000 kB\n"
                            "garbage line\n"
                            "HugePages_Total:       0\n";
    // The text counts in kB and the figures in bytes, hence the factor 1024. MemAvailable is
    // preferred to MemFree, and swap is added for the virtual figures: 8000000 + 2000000 kB in
    // total, 3000000 + 1500000 kB free.
    const TMemoryFigures f = ParseMemInfo(text);
    EXPECT_EQ(f.PhysicalTotal, 8'000'000LL * 1024);
    EXPECT_EQ(f.PhysicalFree, 3'000'000LL * 1024);
    EXPECT_EQ(f.VirtualTotal, 10'000'000LL * 1024);
    EXPECT_EQ(f.VirtualFree, 4'500'000LL * 1024);

    // An older kernel without MemAvailable: the free memory.
    EXPECT_EQ(ParseMemInfo("MemTotal: 100 kB\nMemFree: 40 kB\n").PhysicalFree, 40 * 1024);
    EXPECT_EQ(ParseMemInfo("").PhysicalTotal, 0);
    EXPECT_GT(ReadMemoryFigures().PhysicalTotal, 0);
}

TEST(ImageCacheOptions, ThePageForTheMachinesMemory)
{
    struct Case {
        const char* name;
        std::int64_t physical;
        bool automatic;
        TImageCacheValues manual;
        TImageCacheValues shown;
        // In each row minHigh equals the shown maximum, and maxLow is the shown minimum but at
        // least 100: 70 gives 100, 500 gives 500.
        int minHigh, maxLow, maxHigh;
    };
    // Manual values are bounded as well: on 64 MiB both 5000 and 9000 fall to 200. A minimum above
    // the maximum is lowered to it, 900 to 400, and 2 seconds are raised to 5.
    const Case cases[] = {
        // 8 GiB: a hundredth holds 536 covers, a tenth 5368, half 26843 (by fifties).
        {"automatic, 8 GiB", 8192 * kMiB, true, {}, {500, 5350, true, 30}, 5350, 500, 26800},
        {"manual, 8 GiB", 8192 * kMiB, false, {70, 300, false, 45}, {70, 300, false, 45}, 300, 100, 26800},
        // 64 MiB: half holds 209 covers; the automatic figures fall to their floors.
        {"automatic, 64 MiB", 64 * kMiB, true, {}, {10, 100, true, 30}, 100, 100, 200},
        {"manual beyond the memory",
         64 * kMiB,
         false,
         {5000, 9000, true, 600},
         {200, 200, true, 600},
         200,
         200,
         200},
        {"manual, minimum above maximum",
         8192 * kMiB,
         false,
         {900, 400, true, 2},
         {400, 400, true, 5},
         400,
         400,
         26800},
    };
    for (const Case& c : cases) {
        const TMemoryFigures memory {c.physical, 0, c.physical, 0};
        const TImageCachePage page = ComputeImageCachePage(memory, kPicture, c.automatic, c.manual, 0);
        EXPECT_EQ(page.Values, c.shown) << c.name;
        EXPECT_EQ(page.MinHigh, c.minHigh) << c.name;
        EXPECT_EQ(page.MaxLow, c.maxLow) << c.name;
        EXPECT_EQ(page.MaxHigh, c.maxHigh) << c.name;
        EXPECT_EQ(page.MinBytes, kPicture * c.shown.Min) << c.name;
        EXPECT_EQ(page.CountsEditable, !c.automatic) << c.name;
        // With the flush switched off the 45 seconds stay visible but locked, and FlushCheckMs is
        // still 45000.
        EXPECT_EQ(page.SecondsEditable, !c.automatic && c.shown.FlushIt) << c.name;
        EXPECT_EQ(page.FlushCheckMs, c.shown.FlushItTimer * 1000) << c.name;
    }
}

TEST(ImageCacheOptions, FlushNowOnlyWithMorePicturesLoadedThanTheMinimum)
{
    const TMemoryFigures memory {8192 * kMiB, 0, 8192 * kMiB, 0};
    const TImageCacheValues manual {70, 300, true, 30};
    // The last argument is the number of loaded pictures; at exactly the minimum of 70 there is
    // nothing above it to flush.
    EXPECT_FALSE(ComputeImageCachePage(memory, kPicture, false, manual, 70).FlushNowEnabled);
    EXPECT_TRUE(ComputeImageCachePage(memory, kPicture, false, manual, 71).FlushNowEnabled);
}

TEST(ImageCacheOptions, TheManualValuesSurviveTheAutomaticMode)
{
    TkxIniFile ini(gRegistryRoot + QStringLiteral("\\ImageCacheOptionsTest"));
    ini.SetSection(QStringLiteral("ImageCache"));
    ini.WriteIntegerValue(QStringLiteral("1Min"), 70);
    ini.WriteIntegerValue(QStringLiteral("1Max"), 99999);
    ini.WriteIntegerValue(QStringLiteral("FlushItTimer"), 1);

    // Closing in automatic mode writes nothing.
    SaveImageCacheSettings(ini, true, {500, 5350, true, 30});
    // The 70 shows that the automatic 500 was not stored. Loading bounds the raw entries: 99999
    // becomes 10000, and 1 second becomes 5.
    TImageCacheValues manual;
    LoadImageCacheSettings(ini, manual);
    EXPECT_EQ(manual, (TImageCacheValues {70, 10000, true, 5}));

    manual.Max = 300;
    SaveImageCacheSettings(ini, false, manual);
    TImageCacheValues again;
    LoadImageCacheSettings(ini, again);
    EXPECT_EQ(again, (TImageCacheValues {70, 300, true, 5}));
}

}  // namespace
