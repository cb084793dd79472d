// A song list of 10,000 songs painted in a list area of about 40 rows (the counting pass over
// every song and the painting pass over the rows shown, elements registered), and the steps of
// a one-row slide of that list on the shown window (each step's time; the window shows 60
// frames a second, so a step should take well under 16 ms). Target: a paint under 10 ms.
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song_list.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/clock/fake_clock.h"
#include "tests/theater/views/recording_view_host.h"
#include "theater/views/list_metrics.h"
#include "theater/views/song_list_renderer.h"


#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kSongs = 10000;
constexpr int kAlbums = 1000;
const vcl::TRect kListRect = vcl::Rect(0, 0, 400, 40 * 15 + 16 + 15);

// The library of the benchmark: albums of ten songs in one compilation.
struct Library {
    Library()
    {
        InitLibraryModel();
        for (int a = 0; a < kAlbums; ++a) {
            albums.push_back(std::make_unique<TAlbum>(QStringLiteral("/music/%1").arg(a)));
            for (int s = 0; s < kSongs / kAlbums; ++s)
                zv::test::AddSong(*albums.back(),
                                  zv::test::SongSpec(QStringLiteral("Artist %1").arg(a % 37),
                                                     QStringLiteral("Album %1").arg(a),
                                                     QStringLiteral("Song number %1").arg(s + 1), s + 1,
                                                     QStringLiteral("/music/%1/%2.mp3").arg(a).arg(s)));
            source.AddAlbum(albums.back().get());
        }
    }
    ~Library()
    {
        source.Members->Clear();
        source.Songs->Clear();
        albums.clear();
        ShutdownLibraryModel();
    }

    std::vector<std::unique_ptr<TAlbum>> albums;
    TCompilation source {QStringLiteral("library"), QString()};
};

struct Fixture {
    Fixture() : list(window, nullptr, TRenderFlags {10, 13, 17, 18})
    {
        list.SongSource = &library.source;
        list.Deck = 1;
        list.OnScrollClick = TElemEvent::From([](TElem*, int, int) {});
        list.OnSongRowClick = TElemEvent::From([](TElem*, int, int) {});
        window.offscreen.SetSize(kListRect.Width(), kListRect.Height());
        window.surface.resize(kListRect.Width(), kListRect.Height());
    }
    void paint()
    {
        gElemManager->ResetElems(false);
        vcl::TRect painted;
        list.DrawSongs(window.offscreen.Canvas(), &library.source, nullptr, kListRect,
                       TRenderFlags {render_flag::kDefaults}, true, painted);
    }

    zv::test::ViewEnvironment env;
    zv::test::RecordingViewHost window;
    Library library;
    TSongListRenderer list;
};

void PaintTenThousandSongs(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        f.paint();
        benchmark::DoNotOptimize(f.list.RowsPainted);
    }
    state.counters["rows_shown"] = f.list.RowsPainted;
    state.counters["songs"] = f.list.SongRows;
}
BENCHMARK(PaintTenThousandSongs)->Unit(benchmark::kMillisecond);

// One slide a row down on the shown window: the old picture, the new paint, then the steps.
// What a step costs is timed, not the pace between steps: a step moves the list at least two
// pixels, so a row of about 15 pixels slid in 200 ms steps about every 27 ms however little a
// step costs, and a clock polled between steps would time the pace. The slide runs on a clock
// that moves on 1 ms at every read, so it never waits, and the wall time from the start to the
// first step and from one step to the next is the steps' own (scroll, fill, present).
void OneRowSlideSteps(benchmark::State& state)
{
    Fixture f;
    f.window.surface.show();
    f.list.TopIndex = 100;
    f.paint();
    std::vector<double> steps;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TAnimInfo> anim = f.list.CreateScrollAnimation(1, 200);
        f.list.TopIndex += 1;
        f.paint();
        anim->Capture(f.window.offscreen.Image(), true);
        anim->Window = &f.window.surface;
        auto last = std::chrono::steady_clock::now();
        anim->OnStep = [&](int, int&) {
            const auto now = std::chrono::steady_clock::now();
            steps.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            return false;
        };
        vcl::FakeClock clock(1000);
        clock.SetReadStep(1);
        state.ResumeTiming();
        last = std::chrono::steady_clock::now();
        anim->Play(nullptr, f.window.offscreen.Canvas(), 0);
    }
    std::sort(steps.begin(), steps.end());
    if (!steps.empty()) {
        state.counters["steps"] = double(steps.size());
        state.counters["step_median_ms"] = steps[steps.size() / 2];
        state.counters["step_p95_ms"] = steps[std::min(steps.size() - 1, steps.size() * 95 / 100)];
        state.counters["step_max_ms"] = steps.back();
    }
}
BENCHMARK(OneRowSlideSteps)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
