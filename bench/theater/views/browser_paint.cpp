// The album browser over a list of 10,000 albums at 1,920 x 1,200: the first paint of the row with
// every thumbnail decoded in the cover art manager (the pictures, shadows, mirrors, captions and
// elements), the first paint with the thumbnails read from their files by a cover art manager
// that has decoded none, the frames of a one-album slide played on the window's surface, and the memory the
// browser keeps per album after one pass through all of them. Targets: the paint under 50 ms;
// the paint from the files under 150 ms; 99 % of slide frames under 16.7 ms (60 frames/s) and none over 33 ms; under 2 KB per album outside the picture cache.
#include "covers/manager/album_bitmaps.h"
#include "covers/manager/main_picture.h"
#include "covers/manager/pic_info.h"
#include "covers/store/thumbnails.h"
#include "drawing/bitmap32.h"
#include "drawing/elems.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "library/model/model_globals.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/surface.h"
#include "tests/covers/recording_theater.h"
#include "tests/support/temp_env.h"
#include "tests/theater/views/recording_view_host.h"
#include "theater/views/album_browser.h"
#include "theater/views/album_browser_window.h"

#include <QDir>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

constexpr int kAlbums = 10000;
constexpr int kWidth = 1920;
constexpr int kHeight = 1200;

class BenchWindow : public TAlbumBrowserWindow {
public:
    TAlbumListIterator* GetCurrentAlbumIterator() override { return iterator; }
    int GetStartDirectoryCount() override { return 1; }
    TAlbumListIterator* iterator = nullptr;
};

class BenchHost : public zv::test::RecordingViewHost {
public:
    TAlbumBrowserWindow& BrowserWindow() override { return window; }
    BenchWindow window;
};

struct Fixture {
    Fixture()
    {
        InitLibraryModel();
        input.SetApplicationActive(true);
        input.SetCursorPos(vcl::TPoint(-100, -100));
        host.offscreen.SetSize(kWidth, kHeight);
        host.surface.resize(kWidth, kHeight);
        const QString root = zv::test::TempEnv::root() + QStringLiteral("/browser-bench");
        gImagesDir = root + QStringLiteral("/images");
        gThumbsDir = root + QStringLiteral("/thumbs");
        QDir().mkpath(gImagesDir);
        QDir().mkpath(gThumbsDir);
        StartManager();
        browser = std::make_unique<TAlbumBrowser>(host);
        for (int a = 0; a < kAlbums; ++a) {
            auto album
                = std::make_unique<TAlbum>(QStringLiteral("/music/artist %1/album %2").arg(a % 700).arg(a));
            album->Artist = QStringLiteral("Artist %1").arg(a % 700);
            album->Title = QStringLiteral("Album number %1").arg(a);
            album->Year = 1960 + a % 60;
            list.Append(album.get());
            albums.push_back(std::move(album));
        }
        iterator = std::make_unique<TAlbumListIterator>(&list, nullptr);
        iterator->FirstAlbum();
        host.window.iterator = iterator.get();
        browser->AlbumCount = kAlbums;
    }
    ~Fixture()
    {
        browser.reset();
        StopManager();
        albums.clear();
        ShutdownLibraryModel();
    }

    // A cover art manager without any record.
    void StartManager()
    {
        bitmaps = std::make_unique<TAlbumBitmaps>(theater.handle());
        bitmaps->AutoSearch = false;
        bitmaps->AutoSearchActive = false;
        gAlbumBitmaps = bitmaps.get();
        main = std::make_unique<TMainPicture>(*bitmaps);
        host.mainPicture = main.get();
    }
    void StopManager()
    {
        host.mainPicture = nullptr;
        bitmaps->StopThreads();
        gAlbumBitmaps = nullptr;
        main.reset();
        bitmaps.reset();
    }

    // Gives the album's cover record a decoded picture of the browser's cover size.
    void Decode(TAlbum* album)
    {
        TPicInfo* record = bitmaps->GetRecord(album, 1);
        if (record->Loaded)
            return;
        auto picture = std::make_shared<TBitmap32>();
        picture->SetSize(gDefaultCoverSize, gDefaultCoverSize);
        picture->Clear(0xff000000u | (0x10101u * unsigned(reinterpret_cast<std::uintptr_t>(album) % 200)));
        record->AddPicture(std::make_unique<TRecordPicture>(picture));
        record->Index = 0;
        record->Loaded = true;
        record->Unloaded = false;
    }
    void DecodeFrom(int first, int count)
    {
        for (int k = 0; k < count; ++k)
            Decode(albums[size_t((first + k) % kAlbums)].get());
    }
    void PaintRow()
    {
        gElemManager->ResetElems(true);
        int amount = 0;
        browser->Paint(host.offscreen.Canvas(), host.offscreen, amount);
    }

    vcl::FakeScreens screens {{vcl::Rect(0, 0, kWidth, kHeight)}};
    zv::test::ViewEnvironment env;
    vcl::FakeInputState input;
    BenchHost host;
    RecordingTheater theater;
    std::unique_ptr<TAlbumBitmaps> bitmaps;
    std::unique_ptr<TMainPicture> main;
    std::unique_ptr<TAlbumBrowser> browser;
    TAlbumList list;
    std::vector<std::unique_ptr<TAlbum>> albums;
    std::unique_ptr<TAlbumListIterator> iterator;
};

void FirstPaintWithDecodedThumbnails(benchmark::State& state)
{
    Fixture f;
    f.DecodeFrom(0, 40);
    for (auto _ : state) {
        // A paint as the window's first: fresh slots and elements.
        f.browser->VisibleAlbums.clear();
        f.PaintRow();
        benchmark::DoNotOptimize(f.browser->Slots[0].Album);
    }
    state.counters["covers"] = double(f.browser->VisibleAlbums.size());
}
BENCHMARK(FirstPaintWithDecodedThumbnails)->Unit(benchmark::kMillisecond);

// The first paint of a window whose cover art manager has decoded nothing: each cover comes
// from its thumbnail file (JPEG at the cover size), read and decoded during the paint.
void FirstPaintFromThumbnailFiles(benchmark::State& state)
{
    Fixture f;
    constexpr int kWritten = 40;
    f.DecodeFrom(0, kWritten);
    for (int k = 0; k < kWritten; ++k) {
        TPicInfo* record = f.bitmaps->FindRecord(f.albums[size_t(k)].get(), 1);
        if (!record || !record->HasPictures() || !record->Pictures.front()->Owned()
            || !SaveThumbnail(*record, *record->Pictures.front()->Owned())) {
            state.SkipWithError("a thumbnail file could not be written");
            return;
        }
    }
    int fromFiles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.StopManager();
        f.StartManager();
        f.browser->VisibleAlbums.clear();
        state.ResumeTiming();
        f.PaintRow();
        benchmark::DoNotOptimize(f.browser->Slots[0].Album);
        state.PauseTiming();
        fromFiles = 0;
        for (TAlbum* album : f.browser->VisibleAlbums) {
            const TPicInfo* record = f.bitmaps->FindRecord(album, 1);
            fromFiles += record && record->HasPictures() ? 1 : 0;
        }
        state.ResumeTiming();
    }
    state.counters["covers"] = double(f.browser->VisibleAlbums.size());
    state.counters["from_files"] = double(fromFiles);
}
BENCHMARK(FirstPaintFromThumbnailFiles)->Unit(benchmark::kMillisecond);

// Slides of one album each, played on the window's surface on the real clock: the time between
// two frames shown (the paint of the entering column, the capture and every step of the slide).
void SlideFrames(benchmark::State& state)
{
    Fixture f;
    f.DecodeFrom(0, 400);
    f.PaintRow();
    std::vector<double> intervals;
    QElapsedTimer timer;
    qint64 last = -1;
    f.host.surface.OnPresent = [&](const QImage&, const vcl::TRect&) {
        const qint64 now = timer.nsecsElapsed();
        if (last >= 0)
            intervals.push_back(double(now - last) / 1e6);
        last = now;
    };
    for (auto _ : state) {
        timer.start();
        last = -1;
        f.browser->ScrollBy(f.iterator.get(), 1, 0);
    }
    f.host.surface.OnPresent = nullptr;
    std::sort(intervals.begin(), intervals.end());
    if (!intervals.empty()) {
        state.counters["frame_median_ms"] = intervals[intervals.size() / 2];
        state.counters["frame_p95_ms"] = intervals[intervals.size() * 95 / 100];
        state.counters["frame_p99_ms"] = intervals[intervals.size() * 99 / 100];
        state.counters["frame_max_ms"] = intervals.back();
        state.counters["frames"] = double(intervals.size());
    }
}
BENCHMARK(SlideFrames)->Unit(benchmark::kMillisecond)->Iterations(30);

// One pass through every album by rows (repaints without slide), then the heap's growth per album:
// with the cover art manager (its records of every album shown included) and without it (the
// browser's own share).
void MemoryPerAlbumAfterOnePass(benchmark::State& state)
{
    Fixture f;
    if (state.range(0) == 0)
        f.host.mainPicture = nullptr;
    f.PaintRow();
    const size_t before = mallinfo2().uordblks;
    for (auto _ : state) {
        const int columns = f.browser->CoversPerRow;
        for (int shown = 0; shown < kAlbums; shown += columns)
            f.browser->ScrollBy(f.iterator.get(), columns, 0);
    }
    const size_t after = mallinfo2().uordblks;
    state.counters["bytes_per_album"] = after > before ? double(after - before) / kAlbums : 0.0;
}
BENCHMARK(MemoryPerAlbumAfterOnePass)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
