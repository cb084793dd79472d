#pragma once

// The song-list panels' menu mnSongList: its items, named and tagged as the panels expect them
// (a panel checks and hides them by name and Tag before it pops the menu up, and leaves its kind
// in the menu's Tag), and the commands behind the items that are no panel command. The window
// makes the menu once and routes each click to the panel that opened it. Window thread only.

#include <QStringList>

#include <functional>

class TCompilationList;
class TCompilationRenderer;

namespace vcl {
class TPopupMenu;
}  // namespace vcl

// The selection items, in the order of the panel operations they run.
enum class TSongSelectionCommand { SelectAllTracks, DeselectAllTracks, SelectAllAlbums, DeselectAllAlbums };

// What the items run. PanelCommand takes the item's Tag, which is the panel's own command number
// (the display switches 1..15, the song orders 20..27).
struct TSongListMenuHandlers {
    std::function<void(int Tag)> PanelCommand;
    std::function<void(TSongSelectionCommand Command)> Selection;
    std::function<void()> Resort;
    std::function<void()> ResortSongs;
    std::function<void()> PowerSelect;
};

// Fills the empty menu with the song-list items; the menu keeps copies of the handlers.
void FillSongListMenu(vcl::TPopupMenu& Menu, const TSongListMenuHandlers& Handlers);

// The panel's songs or albums selected or cleared: every song its rating filter accepts, none,
// every album, the focused (else the playing) album alone.
void RunSongSelectionCommand(TCompilationRenderer& Panel, TSongSelectionCommand Command);

// The names of the artist groups that hold albums, as the library shows each artist, sorted
// without regard to case.
QStringList ArtistGroupNames(const TCompilationList& Groups);
