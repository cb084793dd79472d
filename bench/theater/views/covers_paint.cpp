// The covers view of a playlist of 10,000 songs on 500 albums, painted into a panel-sized area
// with its elements registered (the count over every album, the cells that fit), and the album
// history strip of 200 entries painted into a tab column. There is no cover art manager here:
// the cells' titles, shadows and elements are measured, the cover pictures are not. Target: the
// playlist panel in the covers view under 30 ms; the whole panel (title bar, covers, button bar,
// songs, frame) is measured too.
#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song_list.h"
#include "platform/vcl/input_state.h"
#include "tests/theater/views/recording_view_host.h"
#include "theater/views/album_history.h"
#include "theater/views/comp_render_info_set.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/list_metrics.h"
#include "theater/views/song_list_renderer.h"


#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Together these make 500 * 20 = 10,000 songs. The history benchmark indexes the first 200 albums,
// so kAlbums must not fall below 200.
constexpr int kAlbums = 500;
constexpr int kSongsPerAlbum = 20;
// Shared by all three benchmarks: it is the area painted, the size of the offscreen bitmap, and
// its height of 800 is also the height of the history strip.
const vcl::TRect kPanelRect = vcl::Rect(0, 0, 600, 800);

// The fixture is built before each timed loop starts, so filling the library is not part of any
// figure.
struct Fixture {
    Fixture() : list(window, nullptr, TRenderFlags {10, 13, 17, 18})
    {
        // Runs before the first album is created and is paired with the shutdown in the
        // destructor, after the last album is freed.
        InitLibraryModel();
        input.SetMainFormBounds(vcl::Rect(0, 0, 1920, 1080));
        input.SetApplicationActive(true);
        for (int a = 0; a < kAlbums; ++a) {
            albums.push_back(std::make_unique<TAlbum>(QStringLiteral("/music/%1").arg(a)));
            // The remainder spreads the albums over 37 artists: albums 0, 37 and 74 all get
            // "Artist 0", so an artist has 13 or 14 albums.
            albums.back()->Artist = QStringLiteral("Artist %1").arg(a % 37);
            albums.back()->Title = QStringLiteral("Album %1").arg(a);
            // Track numbers and titles count from 1 while file names count from 0: the first song
            // is "Song number 1" in 0.mp3.
            for (int s = 0; s < kSongsPerAlbum; ++s)
                zv::test::AddSong(*albums.back(),
                                  zv::test::SongSpec(albums.back()->Artist, albums.back()->Title,
                                                     QStringLiteral("Song number %1").arg(s + 1), s + 1,
                                                     QStringLiteral("/music/%1/%2.mp3").arg(a).arg(s)));
            // The playlist gets a raw pointer; the vector keeps the ownership.
            playlist.AddAlbum(albums.back().get());
        }
        list.SongSource = &playlist;
        list.Deck = 0;
        list.OnItemClick = TElemEvent::From([](TElem*, int, int) {});
        window.offscreen.SetSize(kPanelRect.Width(), kPanelRect.Height());
    }
    ~Fixture()
    {
        // The playlist's lists are emptied while the albums still exist, so they never hold
        // pointers to freed albums. Only then are the albums freed and the model shut down.
        playlist.Members->Clear();
        playlist.Songs->Clear();
        albums.clear();
        ShutdownLibraryModel();
    }

    zv::test::ViewEnvironment env;
    zv::test::RecordingViewHost window;
    vcl::FakeInputState input;
    std::vector<std::unique_ptr<TAlbum>> albums;
    TCompilation playlist {QStringLiteral("playlist"), QStringLiteral("/music/playlist.m3u")};
    // Built from window, so it must stay declared after it: members are initialised in declaration
    // order and destroyed in reverse.
    TSongListRenderer list;
};

void PaintCoversOfFiveHundredAlbums(benchmark::State& state)
{
    Fixture f;
    const TElemEvent onTitle = TElemEvent::From([](TElem*, int, int) {});
    for (auto _ : state) {
        gElemManager->ResetElems(false);
        // Built anew for every paint, inside the timed loop, so its cost counts in the figure.
        TAlbumListIterator albums(f.playlist.Members.get(), nullptr);
        vcl::TRect used;
        f.list.DrawCovers(f.window.offscreen.Canvas(), kPanelRect, &albums, nullptr, TRenderFlags {1}, true,
                          onTitle, used);
        benchmark::DoNotOptimize(used);
    }
    // Read once after the loop, so it is the count the last paint left, not a sum over the
    // iterations.
    state.counters["covers_painted"] = f.list.RowTableCount;
}
BENCHMARK(PaintCoversOfFiveHundredAlbums)->Unit(benchmark::kMillisecond);

void PaintPlaylistPanelInTheCoversView(benchmark::State& state)
{
    Fixture f;
    TCompilationRenderer panel(f.window, 0, QStringLiteral("Playlist"), TRenderFlags {1, 10, 12, 17, 18}, 5);
    panel.PrimaryInfo->SetCompilation(&f.playlist, false);
    vcl::TRect painted;
    for (auto _ : state) {
        gElemManager->ResetElems(false);
        panel.Paint(f.window.offscreen, true, kPanelRect, kPanelRect, TRenderFlags {4}, true, painted);
        benchmark::DoNotOptimize(painted);
    }
    state.counters["covers_painted"] = panel.SongList->RowTableCount;
    // Detaches the playlist while it is still filled; the panel, declared after the fixture, is
    // then destroyed before it.
    panel.PrimaryInfo->SetCompilation(nullptr, false);
}
BENCHMARK(PaintPlaylistPanelInTheCoversView)->Unit(benchmark::kMillisecond);

void PaintHistoryStripOfTwoHundredEntries(benchmark::State& state)
{
    Fixture f;
    TAlbumHistory history(f.window, 1, QStringLiteral("History"), QStringLiteral("History"), 1, 9, true,
                          QString());
    // The inserts come before the timed loop, so only the painting of the strip is measured.
    for (int a = 0; a < 200; ++a)
        history.Insert(f.albums[a].get(), nullptr, 0, true);
    for (auto _ : state) {
        gElemManager->ResetElems(false);
        history.Paint(f.window.offscreen, vcl::Rect(0, 0, gListThumbSize, kPanelRect.Height()), false, 0);
        benchmark::DoNotOptimize(history.VisibleCount);
    }
    state.counters["thumbs_painted"] = history.VisibleCount;
}
BENCHMARK(PaintHistoryStripOfTwoHundredEntries)->Unit(benchmark::kMillisecond);

}  // namespace
