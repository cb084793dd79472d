// The theater window's answer to the album search and to a filter entry's click, offscreen on a
// 1920 x 1080 screen over a library of 10,000 albums (100,000 songs) in its album cache, timed
// to the end of the repaint the change causes (the first frame presented that shows it):
// - SearchWithSongTitlesToRepaint: "nightingale" typed into the search box, timed from the end
//   of the search's 500 ms delay (its timer's handler runs) to the frame whose browser shows the
//   album holding a song of that title. No album title or artist holds the word, so the search
//   scores every album again with its song titles. Target: under 100 ms.
// - FilterEntryClickToRepaint: a click on the painted "70's" entry, timed from the mouse press
//   to the frame whose browser shows albums of the seventies alone. Target: under 100 ms.
// The covers are the window's placeholders (the fixture writes no thumbnails): what is timed is
// the filtering, the browser's new layout and the paint of the whole window.
//
//   taskset -c 4,5 build/<dir>/bench/theater/window/bench_filter_repaint
#include "bench/library/support/large_library.h"
#include "bench/theater/window/support/window_bench.h"

#include "drawing/elem.h"
#include "drawing/elems.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/scan/album_disk_cache.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/surface.h"
#include "platform/vcl/timer.h"
#include "tags/facade/mp3_tag.h"
#include "tests/support/event_pump.h"
#include "tests/support/temp_env.h"
#include "theater/views/album_browser.h"
#include "theater/window/filters/bars.h"
#include "theater/window/filters/filters.h"
#include "theater/window/frm_images/frm_images.h"

#include <QDir>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

const bool kFullHd = zv::bench::UseFullHdOffscreenScreen();

constexpr int kAlbums = 10000;
constexpr int kSongsPerAlbum = 10;
constexpr int kWaitMs = 60000;
// The album with the one song whose title holds the searched word.
constexpr int kSongTitleAlbum = kAlbums - 7;
constexpr int kAllEntry = 0;
constexpr int kSeventiesEntry = 43;

vcl::TPoint centreOf(const vcl::TRect& r)
{
    return vcl::TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// The library's album cache, written once; the title of the album with the song title.
struct AlbumCache {
    AlbumCache()
    {
        saved = zv::bench::WriteLargeAlbumCache(
            zv::test::TempEnv::root() + QStringLiteral("/library"), kAlbums, kSongsPerAlbum, 700, [this] {
                TAlbum* holder = gLibraryCompilation->Members->GetAlbum(kSongTitleAlbum);
                holder->Songs->GetSong(3)->Tag->SetTitle(QStringLiteral("Nightingale Lament"));
                songTitleAlbum = holder->Title;
            });
    }
    QString songTitleAlbum;
    bool saved = false;
};

const AlbumCache& albumCache()
{
    static const AlbumCache cache;
    return cache;
}

// The window shown on the album cache with every album loaded, the whole screen its own.
struct Fixture {
    Fixture()
    {
        if (!kFullHd) {
            error = "no 1920 x 1080 screen";
            return;
        }
        if (!albumCache().saved) {
            error = "the album cache could not be saved";
            return;
        }
        window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        window->SetBounds(0, 0, 1920, 1080);
        window->Show();
        TFrmImages& w = *window;
        const bool shown = zv::test::pumpUntil(
            [&w] {
                return w.FirstShowDone() && w.ShownAlbums().Members->Count() == kAlbums
                    && w.AlbumBrowser()->VisibleAlbums.size() == std::size_t(w.AlbumBrowser()->CoversPerRow);
            },
            kWaitMs);
        if (!shown) {
            error = "the window did not show the library";
            return;
        }
        const TAlbumList& all = *w.ShownAlbums().Members;
        for (int i = 0; i < all.Count() && !wanted; ++i)
            if (all.GetAlbum(i)->Title == albumCache().songTitleAlbum)
                wanted = all.GetAlbum(i);
        if (!wanted) {
            error = "the album of the song title is not in the window";
            return;
        }
        ready = true;
    }
    ~Fixture()
    {
        if (window)
            window->FormClose();
    }

    // The middle of the painted element of the help id; (-1, -1) when it is not painted.
    static vcl::TPoint elemAt(int helpId)
    {
        const TElem* elem = gElemManager ? gElemManager->FindElemById(helpId) : nullptr;
        return elem ? centreOf(elem->Rect) : vcl::TPoint(-1, -1);
    }

    // Runs `change` and serves the window until it presents a frame for which `shows` holds;
    // the milliseconds from the change's start to that frame, -1 when none came.
    double toFrame(const std::function<void()>& change, const std::function<bool()>& shows)
    {
        QElapsedTimer clock;
        double frameMs = -1;
        window->Surface().OnPresent = [&](const QImage&, const vcl::TRect&) {
            if (frameMs < 0 && shows())
                frameMs = double(clock.nsecsElapsed()) / 1e6;
        };
        clock.start();
        change();
        zv::test::pumpUntil([&frameMs] { return frameMs >= 0; }, kWaitMs);
        window->Surface().OnPresent = nullptr;
        return frameMs;
    }

    void key(int qtKey)
    {
        pump.KeyDown(window->Widget(), qtKey);
        pump.KeyUp(window->Widget(), qtKey);
    }

    vcl::ScriptedPrompt prompt;  // answers the first-run wizard
    vcl::FakeInputState input;
    vcl::InputPump pump {input};
    std::unique_ptr<TFrmImages> window;
    TAlbum* wanted = nullptr;
    bool ready = false;
    const char* error = "";
};

void report(benchmark::State& state, std::vector<double>& times)
{
    std::sort(times.begin(), times.end());
    if (times.empty())
        return;
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["max_ms"] = times.back();
}

void SearchWithSongTitlesToRepaint(benchmark::State& state)
{
    Fixture f;
    if (!f.ready) {
        state.SkipWithError(f.error);
        return;
    }
    TFrmImages& window = *f.window;
    TTheaterFilters& filters = *window.Parts().Filters();
    const auto showsTheSongTitlesAlbum = [&] {
        const std::vector<TAlbum*>& shown = window.AlbumBrowser()->VisibleAlbums;
        return filters.IsSearchActive() && std::find(shown.begin(), shown.end(), f.wanted) != shown.end();
    };
    std::vector<double> times;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A click on the box, the word typed, every repaint of the typing served.
        f.pump.Click(&window.Surface(), Fixture::elemAt(kHelpSearchBox));
        for (const QChar c : QStringLiteral("nightingale"))
            f.key(Qt::Key_A + (c.unicode() - u'a'));
        QCoreApplication::processEvents();
        if (filters.SearchBoxText() != QStringLiteral("nightingale") || !filters.tmDelayedSearch->Enabled()) {
            state.SkipWithError("the search box did not take the typed word");
            return;
        }
        state.ResumeTiming();
        const zv::bench::TProcessUsage before = zv::bench::TProcessUsage::Now();
        const double ms = f.toFrame([&] { filters.tmDelayedSearchTimer(); }, showsTheSongTitlesAlbum);
        cpu += zv::bench::TProcessUsage::Now().CpuMs - before.CpuMs;
        state.PauseTiming();
        if (ms < 0 || !filters.SearchPlus) {
            state.SkipWithError("no frame showed the album of the song title");
            return;
        }
        state.SetIterationTime(ms / 1000);
        times.push_back(ms);
        // Esc ends the search: every album again.
        f.key(Qt::Key_Escape);
        zv::test::pumpUntil([&] { return !filters.IsSearchActive(); }, kWaitMs);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["cpu_ms_per_search"] = cpu / double(state.iterations());
    report(state, times);
}
BENCHMARK(SearchWithSongTitlesToRepaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void FilterEntryClickToRepaint(benchmark::State& state)
{
    Fixture f;
    if (!f.ready) {
        state.SkipWithError(f.error);
        return;
    }
    TFrmImages& window = *f.window;
    TTheaterFilters& filters = *window.Parts().Filters();
    const auto onlySeventies = [&] {
        const std::vector<TAlbum*>& shown = window.AlbumBrowser()->VisibleAlbums;
        return !shown.empty() && std::all_of(shown.begin(), shown.end(), [](const TAlbum* album) {
            return album->Year >= 1970 && album->Year <= 1979;
        });
    };
    const auto allAlbums = [&] {
        const std::vector<TAlbum*>& shown = window.AlbumBrowser()->VisibleAlbums;
        return filters.IsFilterEntryActive(kAllEntry) && !shown.empty() && !onlySeventies();
    };
    std::vector<double> times;
    double cpu = 0;
    for (auto _ : state) {
        const vcl::TPoint seventies = Fixture::elemAt(kHelpFirstFilterEntry + kSeventiesEntry);
        if (seventies.x() < 0) {
            state.SkipWithError("the filter row shows no 70's entry");
            return;
        }
        const zv::bench::TProcessUsage before = zv::bench::TProcessUsage::Now();
        const double ms = f.toFrame([&] { f.pump.Click(&window.Surface(), seventies); }, onlySeventies);
        cpu += zv::bench::TProcessUsage::Now().CpuMs - before.CpuMs;
        state.PauseTiming();
        if (ms < 0) {
            state.SkipWithError("no frame showed the seventies alone");
            return;
        }
        state.SetIterationTime(ms / 1000);
        times.push_back(ms);
        // "All" brings every album back.
        const double back = f.toFrame(
            [&] { f.pump.Click(&window.Surface(), Fixture::elemAt(kHelpFirstFilterEntry + kAllEntry)); },
            allAlbums);
        if (back < 0) {
            state.SkipWithError("\"All\" did not bring the albums back");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["cpu_ms_per_click"] = cpu / double(state.iterations());
    report(state, times);
}
BENCHMARK(FilterEntryClickToRepaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace
