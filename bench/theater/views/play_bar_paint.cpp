// The play bar at 1,920 pixels wide, in both layouts, on the views' test host with a song in
// play: one repaint with its copy to the window, and what each mouse move does during a volume
// drag (a new volume, a repaint of the bar and its copy) and over a hovered bar (a repaint and
// its copy). Target: each under 2 ms.
#include "audio/song_in_play.h"
#include "drawing/behaviours.h"
#include "drawing/elems.h"
#include "drawing/skin_manager.h"
#include "library/model/song.h"
#include "tags/facade/mp3_tag.h"
#include "tests/support/view_host.h"
#include "theater/views/player_controls.h"


#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 1920;

struct Fixture {
    explicit Fixture(int layout) : host(QSize(kWidth, 120)), bar(host)
    {
        gElemManager = std::make_unique<TElems>(nullptr, nullptr, nullptr);
        skin = std::make_unique<TSkinManager>(QStringLiteral(ZV_SOURCE_DIR "/resources/skins"));
        skin->LoadGraphics();
        gSkinManager = skin.get();
        auto tag = std::make_unique<TMP3Tag>();
        tag->SetTitle(QStringLiteral("A song title of some length"));
        tag->SetArtist(QStringLiteral("The artist of the song"));
        song = std::make_unique<TSong>(nullptr, std::move(tag));
        inPlay.Song = song.get();
        inPlay.Length = 241;
        inPlay.Position = 95;
        host.InPlay = &inPlay;
        host.Engine.Playing = true;
        host.Engine.Volume = 50;
        bar.Layout = layout;
        bar.ShowStop = true;
        bar.ShowExtPlayer = true;
        host.AddView(bar);
    }
    ~Fixture()
    {
        host.RemoveView(bar);
        host.InPlay = nullptr;
        gSkinManager = nullptr;
        gElemManager.reset();
    }
    // The window's repaint of the bar alone.
    void repaint()
    {
        gElemManager->ResetElems(false);
        bar.Paint(host.OffscreenBitmap().Canvas(), vcl::Rect(0, 0, kWidth, 120));
        host.CopyToScreen(bar.LastRect);
    }

    std::unique_ptr<TSkinManager> skin;
    zv::test::ViewHost host;
    std::unique_ptr<TSong> song;
    TSongInPlay inPlay;
    TPlayerControls bar;
};

void Repaint(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    for (auto _ : state)
        f.repaint();
    state.counters["volume_bar"] = f.bar.VolumeBarLength;
}
BENCHMARK(Repaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Every move changes the volume (back and forth by steps wider than a volume unit of the
// longest bar), so every move repaints.
void VolumeDragMove(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    f.repaint();
    TDragAndDrop& drag = gElemManager->DragAndDrop;
    drag.OnBeginDrag = [&f](TDragAndDrop*) { f.bar.VolumeDragStart(nullptr, 0, 0); };
    drag.BeginTracking(vcl::TPoint(1000, 100));
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 20;
        drag.TrackMove(vcl::TPoint(1000 + 40 * (step - 10), 100));
    }
    drag.Drop(vcl::TPoint(1000, 100));
}
BENCHMARK(VolumeDragMove)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void HoverEnter(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    f.repaint();
    for (auto _ : state)
        f.bar.RepaintOnEnter(nullptr, 0, 0);
}
BENCHMARK(HoverEnter)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
