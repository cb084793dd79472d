// The theater window, offscreen on a 1920 x 1080 screen, starting on a library of 10,000 albums
// (100,000 songs) in its album cache, every album's thumbnail present (a JPEG of its folder's
// own colour): the time from making the window to the first frame whose browser row shows
// those colours, with the log's step times; the resident memory after that start and after
// paging through all albums twice (to the last and back); and the frames of one-album slides
// of the browser.
// Targets (two cores): the first frame under 1.5 s; under 250 MB after the start, growing less
// than 50 MB over the two passes (ResidentMemory/0 keeps the covers the automatic image cache
// allows, a tenth of the machine's memory; /1 the user's design counts and their flush); slide frames with 99 % under
// 16.7 ms (60 frames/s) and none over 33 ms.
//
//   taskset -c 4,5 build/<dir>/bench/theater/window/bench_window_start
// Each start's log lines are printed with their times. The first measured start grows the heap
// the fixture gave back, as a new process does (counters first_start_*); the later ones reuse it.
// The fixture is made with the library's own writers: the album cache file by TAlbumDiskCache,
// the thumbnails by SaveThumbnail at the cover size of the first (warm-up) window.
#include "bench/library/support/large_library.h"
#include "bench/theater/window/support/window_bench.h"

#include "covers/manager/album_bitmaps.h"
#include "covers/manager/pic_info.h"
#include "covers/store/thumbnails.h"
#include "drawing/bitmap32.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/scan/album_disk_cache.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/surface.h"
#include "tests/support/event_pump.h"
#include "tests/support/temp_env.h"
#include "theater/views/album_browser.h"
#include "theater/window/base/colors.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/options/color_manager.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTime>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

const bool kFullHd = zv::bench::UseFullHdOffscreenScreen();

constexpr int kAlbums = 10000;
constexpr int kSongsPerAlbum = 10;
constexpr int kWaitMs = 60000;

QString libraryRoot()
{
    return zv::test::TempEnv::root() + QStringLiteral("/library");
}

// One start of the window: made, shown and served until its first frame shows the covers
// (without thumbnails: a full row of placeholders). The first start is given the whole screen,
// as a user would size it; it keeps that size for the next starts.
struct TimedStart {
    explicit TimedStart(bool thumbnails = true)
    {
        qint64 logOffset = zv::bench::LogEnd();
        const zv::bench::TProcessUsage before = zv::bench::TProcessUsage::Now();
        const int startMsOfDay = QTime::currentTime().msecsSinceStartOfDay();
        QElapsedTimer clock;
        clock.start();
        window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        window->Surface().OnPresent = [this, &clock](const QImage&, const vcl::TRect&) {
            if (firstPresentMs < 0)
                firstPresentMs = double(clock.nsecsElapsed()) / 1e6;
        };
        createdMs = double(clock.nsecsElapsed()) / 1e6;
        if (!thumbnails)
            window->SetBounds(0, 0, 1920, 1080);
        window->Show();
        shownMs = double(clock.nsecsElapsed()) / 1e6;
        TFrmImages& w = *window;
        ok = zv::test::pumpUntil(
            [&w, thumbnails] {
                return thumbnails
                    ? zv::bench::RowShowsFolderColors(w)
                    : w.AlbumBrowser()->VisibleAlbums.size() == std::size_t(w.AlbumBrowser()->CoversPerRow);
            },
            kWaitMs);
        firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
        const zv::bench::TProcessUsage after = zv::bench::TProcessUsage::Now();
        cpuMs = after.CpuMs - before.CpuMs;
        pageFaults = double(after.PageFaults - before.PageFaults);
        window->Surface().OnPresent = nullptr;
        steps = zv::bench::LogStepTimes(logOffset, startMsOfDay);
        const QImage& front = window->Surface().Front();
        firstFrameDigest = QCryptographicHash::hash(QByteArrayView(front.constBits(), front.sizeInBytes()),
                                                    QCryptographicHash::Sha256)
                               .toHex();
    }

    std::unique_ptr<TFrmImages> window;
    bool ok = false;
    double createdMs = 0;
    double shownMs = 0;
    double firstPresentMs = -1;
    double firstFrameMs = 0;
    // The picture of that first frame, as a digest: a change meant to leave what the window
    // shows alone shows the same digest before and after.
    QByteArray firstFrameDigest;
    // The process's processor time (every thread) and minor page faults over the start.
    double cpuMs = 0;
    double pageFaults = 0;
    QStringList steps;
};

// The album cache and the library folder, then a warm-up start (the cover size comes from the
// window's screen), then every album's thumbnail at that size.
struct Fixture {
    Fixture()
    {
        if (!kFullHd) {
            error = "no 1920 x 1080 screen";
            return;
        }
        QElapsedTimer clock;
        clock.start();
        // 10,000 albums of 10 songs by 700 artists, in folders that need not exist: the window
        // shows the album cache and reads no folder while it only pages through the browser.
        if (!zv::bench::WriteLargeAlbumCache(libraryRoot(), kAlbums, kSongsPerAlbum, 700)) {
            error = "the album cache could not be saved";
            return;
        }
        cacheMs = clock.restart();

        {
            TimedStart warmUp(false);
            coverSize = gDefaultCoverSize;
            if (!warmUp.ok || warmUp.window->ShownAlbums().Members->Count() != kAlbums) {
                error = "the warm-up window did not show the albums";
                return;
            }
        }
        clock.restart();
        InitLibraryModel();
        TAlbumList albums;
        TAlbumDiskCache cache(true);
        cache.Load(&albums, TAlbumDiskCache::DefaultPath());
        if (albums.Count() != kAlbums) {
            error = "the album cache could not be read back";
            return;
        }
        TBitmap32 picture;
        picture.SetSize(coverSize, coverSize);
        for (int i = 0; i < albums.Count(); ++i) {
            TAlbum* album = albums.GetAlbum(i);
            picture.Clear(0xff000000u | zv::bench::FolderColor(album->Folder));
            TPicInfo record(album, 0, pkCover);
            if (!SaveThumbnail(record, picture)) {
                error = "a thumbnail could not be written";
                return;
            }
        }
        albums.ClearAndFreeAll(true);
        ShutdownLibraryModel();
        thumbnailsMs = clock.elapsed();
        // What the fixture's making kept of the heap goes back to the system.
        malloc_trim(0);
        ready = true;
    }

    void report(benchmark::State& state) const
    {
        state.counters["fixture_cache_ms"] = double(cacheMs);
        state.counters["fixture_thumbnails_ms"] = double(thumbnailsMs);
        state.counters["cover_size"] = coverSize;
    }

    vcl::ScriptedPrompt prompt;
    bool ready = false;
    const char* error = "";
    qint64 cacheMs = 0;
    qint64 thumbnailsMs = 0;
    int coverSize = 0;
};

const Fixture& fixture()
{
    static const Fixture f;
    return f;
}

void printSteps(const char* title, const QStringList& steps)
{
    std::fprintf(stderr, "%s\n", title);
    for (const QString& step : steps)
        std::fprintf(stderr, "  %s\n", qPrintable(step));
}

void StartToFirstFrame(benchmark::State& state)
{
    if (!fixture().ready) {
        state.SkipWithError(fixture().error);
        return;
    }
    fixture().report(state);
    std::vector<double> shown;
    double created = 0;
    double firstPresent = 0;
    double firstStart = -1;
    double cpu = 0;
    for (auto _ : state) {
        TimedStart start;
        if (!start.ok) {
            state.SkipWithError("the first frame never showed the covers");
            return;
        }
        state.SetIterationTime(start.firstFrameMs / 1000);
        if (firstStart < 0) {
            firstStart = start.firstFrameMs;
            state.counters["first_start_cpu_ms"] = start.cpuMs;
            state.counters["first_start_page_faults"] = start.pageFaults;
        }
        cpu += start.cpuMs;
        shown.push_back(start.shownMs);
        created += start.createdMs;
        firstPresent += start.firstPresentMs;
        printSteps("the log of one start (ms since the window was made):", start.steps);
        std::fprintf(stderr,
                     "  +%.0f ms the window made, +%.0f ms Show returned, +%.0f ms first present, +%.0f ms "
                     "first frame with the covers\n",
                     start.createdMs, start.shownMs, start.firstPresentMs, start.firstFrameMs);
        std::fprintf(stderr, "  processor time %.0f ms, %.0f page faults\n", start.cpuMs, start.pageFaults);
        std::fprintf(stderr, "  first frame digest %s\n", start.firstFrameDigest.constData());
        state.PauseTiming();
        start.window.reset();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["created_ms"] = created / n;
    state.counters["first_present_ms"] = firstPresent / n;
    state.counters["cpu_ms"] = cpu / n;
    state.counters["show_returned_ms"] = *std::max_element(shown.begin(), shown.end());
    // The first start grows the heap the fixture gave back, as a new process would.
    state.counters["first_start_ms"] = firstStart;
}
BENCHMARK(StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Pages through the shown list by whole rows to its end, serving the window's events after
// each page as the real loop would; the number of pages.
int pageThrough(TFrmImages& window, int direction)
{
    TAlbumBrowser& browser = *window.AlbumBrowser();
    TAlbumListIterator* iterator = window.GetCurrentAlbumIterator();
    int pages = 0;
    for (;;) {
        const int before = iterator->GetIndex();
        browser.ScrollBy(iterator, direction * browser.CoversPerRow, 0);
        QCoreApplication::processEvents();
        if (iterator->GetIndex() == before)
            return pages;
        ++pages;
    }
}

// Argument 0: the image cache as a new user has it (automatic: its counts follow the machine's
// memory). 1: the user's own counts at their design values (keep 50, at most 200) with the
// flush 5 s after the user has left; after the passes the window is hidden, as a user leaves
// it, until the store has given its covers back (counter after_flush_mb).
void ResidentMemory(benchmark::State& state)
{
    if (!fixture().ready) {
        state.SkipWithError(fixture().error);
        return;
    }
    const bool manual = state.range(0) == 1;
    gSettings->SetSection(QStringLiteral("ImageCache"));
    gSettings->WriteBoolValue(QStringLiteral("Automatic"), !manual);
    gSettings->WriteIntegerValue(QStringLiteral("1Min"), 50);
    gSettings->WriteIntegerValue(QStringLiteral("1Max"), 200);
    gSettings->WriteBoolValue(QStringLiteral("FlushIt"), true);
    gSettings->WriteIntegerValue(QStringLiteral("FlushItTimer"), 5);
    const double mb = 1024.0 * 1024.0;
    for (auto _ : state) {
        state.counters["before_window_mb"] = double(zv::bench::ResidentBytes()) / mb;
        TimedStart start;
        if (!start.ok) {
            state.SkipWithError("the first frame never showed the covers");
            return;
        }
        const std::size_t afterStart = zv::bench::ResidentBytes();
        const std::size_t heapAfterStart = mallinfo2().uordblks;
        const int coversAfterStart = gAlbumBitmaps->GetLoadedCount(pkCover);
        // To the last album and back to the first.
        int pages = pageThrough(*start.window, 1);
        const std::size_t afterFirstPass = zv::bench::ResidentBytes();
        pages += pageThrough(*start.window, -1);
        const std::size_t afterPasses = zv::bench::ResidentBytes();
        state.counters["after_start_mb"] = double(afterStart) / mb;
        state.counters["after_first_pass_mb"] = double(afterFirstPass) / mb;
        state.counters["after_two_passes_mb"] = double(afterPasses) / mb;
        state.counters["growth_mb"] = (double(afterPasses) - double(afterStart)) / mb;
        state.counters["heap_growth_mb"] = (double(mallinfo2().uordblks) - double(heapAfterStart)) / mb;
        // The cover store keeps up to its maximum of decoded covers (kind 1) at the cover size.
        const int covers = gAlbumBitmaps->GetLoadedCount(pkCover);
        state.counters["covers_kept"] = covers;
        int preloaded = 0;
        const TAlbumList& shown = *start.window->ShownAlbums().Members;
        for (int i = 0; i < shown.Count(); ++i)
            preloaded += gAlbumBitmaps->HasPreloadedThumb(shown.GetAlbum(i)) ? 1 : 0;
        state.counters["preloaded_kept"] = preloaded;
        state.counters["covers_growth_mb"]
            = double(covers - coversAfterStart) * gDefaultCoverSize * gDefaultCoverSize * 4 / mb;
        state.counters["pages"] = pages;
        state.counters["covers_max"] = start.window->UpdateImageCachePage().Values.Max;
        if (manual) {
            start.window->Hide();
            const int keep = start.window->UpdateImageCachePage().Values.Min;
            const bool flushed = zv::test::pumpUntil(
                [keep] { return gAlbumBitmaps->GetLoadedCount(pkCover) <= keep; }, kWaitMs);
            state.counters["flushed"] = flushed ? 1 : 0;
            state.counters["covers_after_flush"] = gAlbumBitmaps->GetLoadedCount(pkCover);
            state.counters["after_flush_mb"] = double(zv::bench::ResidentBytes()) / mb;
            state.counters["growth_after_flush_mb"]
                = (double(zv::bench::ResidentBytes()) - double(afterStart)) / mb;
            state.counters["heap_growth_after_flush_mb"]
                = (double(mallinfo2().uordblks) - double(heapAfterStart)) / mb;
        }
        state.PauseTiming();
        start.window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(ResidentMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// One-album slides as the scroll buttons make them: the time between two frames shown.
void ScrollFrames(benchmark::State& state)
{
    if (!fixture().ready) {
        state.SkipWithError(fixture().error);
        return;
    }
    TimedStart start;
    if (!start.ok) {
        state.SkipWithError("the first frame never showed the covers");
        return;
    }
    TFrmImages& window = *start.window;
    state.counters["screen_width"] = QGuiApplication::primaryScreen()->size().width();
    state.counters["client_width"] = window.ClientWidth();
    state.counters["client_height"] = window.ClientHeight();
    std::vector<double> intervals;
    // Apart: from the scroll's start to its first frame, and each slide's first interval.
    std::vector<double> starts;
    std::vector<double> firstIntervals;
    QElapsedTimer clock;
    qint64 last = -1;
    window.Surface().OnPresent = [&](const QImage&, const vcl::TRect&) {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0)
            intervals.push_back(double(now - last) / 1e6);
        else
            starts.push_back(double(now) / 1e6);
        if (starts.size() > firstIntervals.size() && last >= 0)
            firstIntervals.push_back(intervals.back());
        last = now;
    };
    for (auto _ : state) {
        clock.start();
        last = -1;
        window.AlbumBrowser()->ScrollBy(window.GetCurrentAlbumIterator(), 1, 0);
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    window.Surface().OnPresent = nullptr;
    std::sort(intervals.begin(), intervals.end());
    if (!intervals.empty()) {
        state.counters["frame_median_ms"] = intervals[intervals.size() / 2];
        state.counters["frame_p95_ms"] = intervals[intervals.size() * 95 / 100];
        state.counters["frame_p99_ms"] = intervals[intervals.size() * 99 / 100];
        state.counters["frame_max_ms"] = intervals.back();
        state.counters["frames"] = double(intervals.size());
    }
    const auto median = [](std::vector<double>& values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    state.counters["slide_start_median_ms"] = median(starts);
    state.counters["slide_first_interval_median_ms"] = median(firstIntervals);
}
BENCHMARK(ScrollFrames)->Unit(benchmark::kMillisecond)->Iterations(60);

// A colour scheme fade over the whole 1920 x 1080 window: each step (blend of the 56 colours,
// the elements, the views' colours and the window's repaint until it is presented) timed by
// itself, then one whole 400 ms fade on the real clock and the steps it showed.
void SchemeFadeSteps(benchmark::State& state)
{
    if (!fixture().ready) {
        state.SkipWithError(fixture().error);
        return;
    }
    TimedStart start;
    if (!start.ok || !gColorManager) {
        state.SkipWithError("the first frame never showed the covers");
        return;
    }
    TFrmImages& window = *start.window;
    TColorManager& colors = *gColorManager;
    // A copy of the scheme in use with every colour changed: the fade runs between the two.
    const int copy = colors.CopyScheme(QStringLiteral("Custom"));
    for (int element = 0; element < kColorElementCount; ++element) {
        colors.EditElement(element, true, vcl::TColor(0x203040 + element));
        colors.EditElement(element, false, vcl::TColor(0xE0D0C0 - element));
    }
    colors.StoreCurrent();
    int presented = 0;
    window.Surface().OnPresent = [&presented](const QImage&, const vcl::TRect&) { ++presented; };
    int target = 0;
    std::vector<double> steps;
    QElapsedTimer clock;
    for (auto _ : state) {
        presented = 0;
        clock.start();
        colors.FadeToScheme(target, TColorManager::kFadeMs);  // its first step runs at once
        if (!zv::test::pumpUntil([&presented] { return presented > 0; }, kWaitMs)) {
            state.SkipWithError("a fade step was never presented");
            break;
        }
        steps.push_back(double(clock.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        colors.FinishFade();
        QCoreApplication::processEvents();
        target = target == 0 ? copy : 0;
        state.ResumeTiming();
    }
    std::sort(steps.begin(), steps.end());
    if (!steps.empty()) {
        state.counters["step_median_ms"] = steps[steps.size() / 2];
        state.counters["step_max_ms"] = steps.back();
    }
    // One whole fade as the user sees it.
    presented = 0;
    colors.FadeToScheme(target, TColorManager::kFadeMs);
    zv::test::pumpUntil([&colors] { return !colors.Fading(); }, kWaitMs);
    state.counters["frames_in_one_fade"] = presented;
    state.counters["client_width"] = window.ClientWidth();
    state.counters["client_height"] = window.ClientHeight();
    window.Surface().OnPresent = nullptr;
}
BENCHMARK(SchemeFadeSteps)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
