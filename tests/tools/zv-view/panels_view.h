#pragma once

#include "tests/tools/zv-view/shown_views.h"

#include <memory>
#include <vector>

class TAlbum;

namespace zv::test {
class ViewHost;
}

namespace zv::view {

// The playlist panel (left, its tabs to its right) and the artist panel (right, its tabs to its
// left) side by side, as the theater window keeps them: their settings in the sections
// "Playlist" and "Preview", their tabs in "Playlist.mph" and "Preview.mph" of the user folder,
// all saved when the view ends and loaded at its start. The artist panel shows the first
// album's artist group unless its history shows something; an empty playlist tab gets an
// unnamed playlist. Albums without an artist group are put in theirs first; playlists are
// read and written as M3U files.
//
// State, per panel P (0 playlist, 1 artist): tabsP (tabs), tabP (the active one), entriesP
// (entries of the active tab), albumsP and songsP (of the shown compilation), focusP (index of
// the focused album, -1 none), selectedP (selected albums), modeP (render mode), ratingP
// (stars shown), speakerP (speaker column shown), excludedP (songs muted by their speaker),
// rowsP (album rows painted), firstP (first visible album row), playP (the place of the deck's
// song in play among the library's songs, -1 none); then search (the album search box takes
// keys: 1), searchtag (its Tag) and rename (the name edit box is open: 1). The search box's keys
// go to the playlist panel's key handler, as in the theater. The host's "mnPlaylist" menu holds
// the playlist commands by their Tags, as the window's does.
// Commands:
//   where P         "where P panel=L,T,R,B tabs=L,T,R,B": what the panel painted last and its
//                   tab column with the tab buttons
//   songs P         "songs P 0xS ...": the songs the panel shows, in order (its song list's
//                   iterator under its filters)
//   albums P        "albums P 0xA ...": the shown compilation's albums, in order
//   library         "library 0xS ...": every song of the library
//   namebox         "namebox L,T,R,B": the name edit box's place in the client
//   playlist        "playlist PATH": the file of the playlist the playlist panel shows
//   search          opens the album search box for typing (Tag 1, enabled, shown, focused):
//                   "search L,T,R,B", its place in the client
std::unique_ptr<ShownView> MakePanelsView(zv::test::ViewHost& host, const std::vector<TAlbum*>& albums);

}  // namespace zv::view
