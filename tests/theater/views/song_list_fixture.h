#pragma once

// A song list to paint: an album of numbered songs in a playlist-less compilation, a renderer
// over it in the recording window, the recording canvas, a fake clock and fake input.

#include "library/filters/rating_filter.h"
#include "library/model/compilation.h"
#include "platform/vcl/canvas_recorder.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/input_state.h"
#include "tests/library/model/model_fixtures.h"
#include "tests/theater/views/recording_view_host.h"
#include "theater/views/song_list_renderer.h"

#include <memory>
#include <vector>

namespace zv::test {

class SongListTest : public ModelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes `count` songs "Song 1".. of the album (track numbers 1..), rated -2 unless given.
    void MakeSongs(int count, const std::vector<int>& ratings = {});
    std::unique_ptr<TSongListRenderer> MakeRenderer(TSongListOwner* owner = nullptr);
    // Paints the source's songs into Rect with Options (elements registered).
    vcl::TRect Paint(TSongListRenderer& list, const vcl::TRect& rect, TRenderFlags options);
    // The titles painted by the last paints, in order.
    std::vector<QString> PaintedTitles() const;
    int CountElems(const TElemEvent& handler) const;

    ViewEnvironment env;
    RecordingViewHost window;
    vcl::TCanvasRecorder recorder;
    vcl::FakeClock clock {100000};
    vcl::FakeInputState input;
    std::unique_ptr<TAlbum> album;
    std::vector<TSong*> songs;
    TCompilation source {QStringLiteral("source"), QString()};
    const TElemEvent onRow = TElemEvent::From([](TElem*, int, int) {});
};

}  // namespace zv::test
