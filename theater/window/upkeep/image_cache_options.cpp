/*
 * Works out how many decoded pictures may stay in memory, from the machine's memory and the size
 * of one picture. ParseMemInfo supplies the memory figures and PicturesInMemory turns bytes into
 * counts. ComputeImageCachePage starts from automatic or manual values and fits them into bounds
 * that depend on one another. Loading and saving concern the manual values only.
 */
#include "theater/window/upkeep/image_cache_options.h"

#include "foundation/system/settings_store.h"

#include <QFile>

#include <algorithm>

namespace {

const QString kImageCacheSection = QStringLiteral("ImageCache");

constexpr int kPictureStep = 50;

// Into [low, high], where a high below low gives low.
int clampToEdit(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

}  // namespace

TMemoryFigures ParseMemInfo(const QByteArray& text)
{
    // The -1 marks a text without MemAvailable, so that a reported 0 is still taken as the real
    // figure and MemFree is used only when the line is absent.
    std::int64_t total = 0, free = 0, available = -1, swapTotal = 0, swapFree = 0;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray key = line.left(colon);
        const QList<QByteArray> parts = line.mid(colon + 1).simplified().split(' ');
        bool ok = false;
        const std::int64_t kib = parts.value(0).toLongLong(&ok);
        if (!ok || kib < 0)
            continue;
        // "MemTotal: 16384 kB" gives the parts "16384" and "kB", hence 16,777,216 bytes. A number
        // without a unit is taken as it stands, since value(1) is then empty.
        const std::int64_t bytes = parts.value(1) == "kB" ? kib * 1024 : kib;
        if (key == "MemTotal")
            total = bytes;
        else if (key == "MemFree")
            free = bytes;
        else if (key == "MemAvailable")
            available = bytes;
        else if (key == "SwapTotal")
            swapTotal = bytes;
        else if (key == "SwapFree")
            swapFree = bytes;
    }
    TMemoryFigures figures;
    figures.PhysicalTotal = total;
    figures.PhysicalFree = available >= 0 ? available : free;
    figures.VirtualTotal = total + swapTotal;
    figures.VirtualFree = figures.PhysicalFree + swapFree;
    return figures;
}

TMemoryFigures ReadMemoryFigures()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    // Without the file every figure is 0, and the automatic page then ends at its floors, 10 and
    // 100 pictures.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ParseMemInfo(file.read(64 * 1024));
}

int PicturesInMemory(std::int64_t bytes, std::int64_t pictureBytes)
{
    if (pictureBytes <= 0 || bytes <= 0)
        return 0;
    // With 1,000,000,000 bytes and pictures of 300,000, 3333 fit and 3300 is returned; fewer than
    // 50 give 0. The cap keeps the count within an int.
    const std::int64_t count = bytes / pictureBytes;
    return static_cast<int>(std::min<std::int64_t>(count - count % kPictureStep, 1'000'000'000));
}

TImageCachePage ComputeImageCachePage(const TMemoryFigures& memory, std::int64_t pictureBytes, bool automatic,
                                      const TImageCacheValues& manual, int loadedCount)
{
    const auto n = [&](std::int64_t bytes) { return PicturesInMemory(bytes, pictureBytes); };
    const std::int64_t physical = memory.PhysicalTotal;
    TImageCachePage page;
    page.Values = manual;
    if (automatic) {
        // The floors matter because small counts round down to 0. With 8,000,000,000 bytes and
        // pictures of 1,000,000, the minimum is 80 rounded to 50 and the maximum is 800.
        page.Values.Min = std::max(n(physical / 100), 10);
        page.Values.Max = std::max(n(physical / 10), 50);
        page.Values.FlushIt = true;
        page.Values.FlushItTimer = 30;
    }
    // The order matters: the maximum is settled first because it caps the minimum, and the settled
    // minimum then becomes the lower bound of the maximum edit. Manual values of 500 and 200, with
    // half the memory holding 5000, keep the maximum at 200, pull the minimum down to 200 and
    // raise MaxLow to 200.
    const int half = n(physical / 2);
    page.MaxHigh = std::max(half, 100);
    page.Values.Max = clampToEdit(page.Values.Max, 100, page.MaxHigh);
    page.MinHigh = std::min(std::max(half, 20), page.Values.Max);
    page.Values.Min = clampToEdit(page.Values.Min, page.MinLow, page.MinHigh);
    page.MaxLow = std::max(100, page.Values.Min);
    page.Values.FlushItTimer = clampToEdit(page.Values.FlushItTimer, 5, 600);

    page.MinBytes = pictureBytes * page.Values.Min;
    page.MaxBytes = pictureBytes * page.Values.Max;
    page.FlushNowEnabled = page.Values.Min < loadedCount;
    page.CountsEditable = !automatic;
    page.SecondsEditable = !automatic && page.Values.FlushIt;
    page.FlushCheckMs = page.Values.FlushItTimer * 1000;
    return page;
}

void LoadImageCacheSettings(TkxIniFile& ini, TImageCacheValues& values)
{
    ini.SetSection(kImageCacheSection);
    // The two counts are clamped separately, so a stored minimum may still exceed the maximum
    // here; ComputeImageCachePage brings them into line.
    values.Min = clampToEdit(ini.ReadIntegerValue(QStringLiteral("1Min"), values.Min), 10, 10000);
    values.Max = clampToEdit(ini.ReadIntegerValue(QStringLiteral("1Max"), values.Max), 100, 10000);
    values.FlushIt = ini.ReadBoolValue(QStringLiteral("FlushIt"), values.FlushIt);
    values.FlushItTimer
        = clampToEdit(ini.ReadIntegerValue(QStringLiteral("FlushItTimer"), values.FlushItTimer), 5, 600);
}

void SaveImageCacheSettings(TkxIniFile& ini, bool automatic, const TImageCacheValues& values)
{
    if (automatic)
        return;
    ini.SetSection(kImageCacheSection);
    ini.WriteIntegerValue(QStringLiteral("1Min"), values.Min);
    ini.WriteIntegerValue(QStringLiteral("1Max"), values.Max);
    ini.WriteBoolValue(QStringLiteral("FlushIt"), values.FlushIt);
    ini.WriteIntegerValue(QStringLiteral("FlushItTimer"), values.FlushItTimer);
}
