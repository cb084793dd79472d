// The theater window's narrow repaints, offscreen on a 1920 x 1080 screen over a library of
// 500 albums (10 songs each) in its album cache, each checked to present only its rectangle:
// - PlayBarPositionRepaint: the play position's repaint (the quick repaint) paints the play bar
//   and presents only its rectangle. Target: under 1 ms.
// - BrowserOnlyRepaint: a repaint of the album browser alone (the one-shot browser kind)
//   presents only the browser's area. Target: under 5 ms.
// - CompleteRepaint: the whole window, for comparison.
//
//   taskset -c 4,5 build/<dir>/bench/theater/window/bench_partial_repaint
#include "bench/library/support/large_library.h"
#include "bench/theater/window/support/window_bench.h"

#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/scan/album_disk_cache.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/surface.h"
#include "tests/support/event_pump.h"
#include "tests/support/temp_env.h"
#include "theater/views/album_browser.h"
#include "theater/window/base/redraw_kinds.h"
#include "theater/window/base/redraw_regions.h"
#include "theater/window/frm_images/frm_images.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const bool kFullHd = zv::bench::UseFullHdOffscreenScreen();

constexpr int kAlbums = 500;
constexpr int kSongsPerAlbum = 10;
constexpr int kWaitMs = 60000;

// The window shown on the album cache, its browser row full; every present is checked to lie
// in `Allowed`.
struct Fixture {
    Fixture()
    {
        static const bool saved = zv::bench::WriteLargeAlbumCache(
            zv::test::TempEnv::root() + QStringLiteral("/library"), kAlbums, kSongsPerAlbum, 100);
        if (!kFullHd || !saved) {
            error = kFullHd ? "the album cache could not be saved" : "no 1920 x 1080 screen";
            return;
        }
        window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        window->SetBounds(0, 0, 1920, 1080);
        window->Show();
        TFrmImages& w = *window;
        if (!zv::test::pumpUntil(
                [&w] {
                    return w.FirstShowDone() && w.ShownAlbums().Members->Count() == kAlbums
                        && w.AlbumBrowser()->VisibleAlbums.size()
                        == std::size_t(w.AlbumBrowser()->CoversPerRow);
                },
                kWaitMs)) {
            error = "the window did not show the library";
            return;
        }
        w.RedrawScreen(TTheaterViewServices::kRedrawAfterLayout);
        w.Surface().OnPresent = [this](const QImage&, const vcl::TRect& rect) {
            ++presents;
            if (!Allowed.ToQRect().contains(rect.ToQRect()))
                ++strayPresents;
        };
        ready = true;
    }
    ~Fixture()
    {
        if (window) {
            window->Surface().OnPresent = nullptr;
            window->FormClose();
        }
    }
    // Ends the benchmark with an error when a present left the rectangle or none came.
    void check(benchmark::State& state) const
    {
        if (strayPresents > 0)
            state.SkipWithError("a present lay outside the repaint's rectangle");
        else if (presents == 0)
            state.SkipWithError("nothing was presented");
        state.counters["presents_per_repaint"] = double(presents) / double(state.iterations());
    }

    vcl::ScriptedPrompt prompt;  // answers the first-run wizard
    std::unique_ptr<TFrmImages> window;
    vcl::TRect Allowed;
    int presents = 0;
    int strayPresents = 0;
    bool ready = false;
    const char* error = "";
};

void PlayBarPositionRepaint(benchmark::State& state)
{
    Fixture f;
    if (!f.ready) {
        state.SkipWithError(f.error);
        return;
    }
    TFrmImages& window = *f.window;
    f.Allowed = window.Layout().PlayBarRect;
    for (auto _ : state)
        window.RepaintQuick();
    f.check(state);
}
BENCHMARK(PlayBarPositionRepaint)->Unit(benchmark::kMicrosecond);

void BrowserOnlyRepaint(benchmark::State& state)
{
    Fixture f;
    if (!f.ready) {
        state.SkipWithError(f.error);
        return;
    }
    TFrmImages& window = *f.window;
    f.Allowed = RedrawRect(TRedrawKind::BrowserOnly, window.Layout(),
                           QSize(window.ClientWidth(), window.ClientHeight()), TShownLists());
    for (auto _ : state) {
        gRedrawBrowserOnly = true;
        window.RedrawScreen(TTheaterViewServices::kRedrawNormal);
    }
    f.check(state);
}
BENCHMARK(BrowserOnlyRepaint)->Unit(benchmark::kMicrosecond);

void CompleteRepaint(benchmark::State& state)
{
    Fixture f;
    if (!f.ready) {
        state.SkipWithError(f.error);
        return;
    }
    TFrmImages& window = *f.window;
    f.Allowed = vcl::Rect(0, 0, window.ClientWidth(), window.ClientHeight());
    for (auto _ : state)
        window.RedrawScreen(TTheaterViewServices::kRedrawNormal);
    f.check(state);
}
BENCHMARK(CompleteRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
