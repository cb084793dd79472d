#pragma once

#include "tests/tools/zv-view/shown_views.h"

#include <memory>
#include <vector>

class TAlbum;

namespace zv::test {
class ViewHost;
}

namespace zv::view {

// The play bar at the bottom of the host, playing the first song of the albums on the engine
// (silent device 0); the host's play, pause, stop, next and previous act on the engine, next
// and previous stepping through the songs. With Mini it is the mini player's bar: its commands
// are posted to a window of the theater's class that the tool keeps (each printed as "post CODE
// ARGUMENT" and carried out on the engine), and it reads its state from snapshots the tool
// builds from the playback. State: playing, paused, volume, position, length, muted and the
// index of the song.
std::unique_ptr<ShownView> MakePlayBarView(zv::test::ViewHost& host, const std::vector<TAlbum*>& albums,
                                           int layout, bool mini);

}  // namespace zv::view
