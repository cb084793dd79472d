// ShowAlbum on the artist panel over an artist group of 200 albums of 10 songs: the group is
// resorted and its song list rebuilt, the selections remembered and restored, the song opened
// on the deck of the recording window. The first figure leaves the painting out; the second
// paints the panel (album rows, songs, elements) after each ShowAlbum. Target (with the
// paint): under 100 ms.
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song_list.h"
#include "tests/theater/views/recording_view_host.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/play_info.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kAlbums = 200;
constexpr int kSongsPerAlbum = 10;

void showAlbums(benchmark::State& state, bool paint)
{
    InitLibraryModel();
    {
        zv::test::ViewEnvironment env;
        zv::test::RecordingViewHost window;
        TCompilation group(QStringLiteral("Artist"), QString());
        std::vector<std::unique_ptr<TAlbum>> albums;
        for (int a = 0; a < kAlbums; ++a) {
            // An existing folder: the panel checks it before it shows the album.
            albums.push_back(std::make_unique<TAlbum>(QDir::tempPath()));
            albums.back()->Artist = QStringLiteral("Artist");
            albums.back()->Title = QStringLiteral("Album %1").arg(a);
            albums.back()->Year = 1960 + a % 50;
            for (int s = 0; s < kSongsPerAlbum; ++s)
                zv::test::AddSong(*albums.back(),
                                  zv::test::SongSpec(QStringLiteral("Artist"), albums.back()->Title,
                                                     QStringLiteral("Song %1").arg(s + 1), s + 1,
                                                     QStringLiteral("/music/%1/%2.mp3").arg(a).arg(s)));
            group.AddAlbum(albums.back().get());
            albums.back()->ArtistGroup = &group;
        }
        {
            TCompilationRenderer panel(window, 1, QStringLiteral("Preview"), TRenderFlags {1, 10, 11, 18}, 4);
            panel.SetRenderMode(1);
            const vcl::TRect rect = vcl::Rect(100, 0, 400, 300);
            vcl::TRect painted;
            int next = 0;
            for (auto _ : state) {
                benchmark::DoNotOptimize(panel.ShowAlbum(albums[static_cast<std::size_t>(next)].get(), false,
                                                         true, false, nullptr));
                if (paint)
                    panel.Paint(window.offscreen, true, rect, rect, TRenderFlags {1, 4}, true, painted);
                next = (next + 37) % kAlbums;
            }
            state.counters["songs"] = group.Songs->Count();
        }
        group.Members->Clear();
        group.Songs->Clear();
        TPlayInfo::FreeRegistry();
    }
    ShutdownLibraryModel();
}
void ShowAlbumOfAGroupOfTwoHundred(benchmark::State& state)
{
    showAlbums(state, false);
}
BENCHMARK(ShowAlbumOfAGroupOfTwoHundred)->Unit(benchmark::kMillisecond);

void ShowAlbumOfAGroupOfTwoHundredPainted(benchmark::State& state)
{
    showAlbums(state, true);
}
BENCHMARK(ShowAlbumOfAGroupOfTwoHundredPainted)->Unit(benchmark::kMillisecond);

}  // namespace
