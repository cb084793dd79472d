/*
 * Builds the song-list menu from constant tables and carries out the commands that act on a
 * panel's selection. Items from the panel tables pass their Tag to one shared handler, while the
 * selection items pass an enum value and keep Tag 0. The handlers are copied into the click
 * closures, so the caller's handler struct need not outlive the filling. Apart from that, the
 * artist group names are collected here from a compilation list.
 */
#include "theater/window/menus/song_list_menu.h"

#include "foundation/gui/window_helpers.h"
#include "library/groups/compilation_list.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "platform/vcl/menus.h"
#include "theater/views/compilation_renderer.h"

namespace {

// One row of a panel table; `tag` serves both as the item's Tag and as the number handed to
// PanelCommand, so changing it changes what the click does.
struct SongListPanelItem {
    const char* name;
    const char* caption;
    int tag;
};

// The panels check these by their Tags and hide some of them by name: the Tags are the panels'
// command numbers, so a click hands the Tag on unchanged.
constexpr SongListPanelItem kDisplayItems[] = {
    {"mnShowArtist", "Show Artist", 1},
    {"mnShowAlbum", "Show Album", 2},
    {"mnShowRatings", "Show Rating", 3},
    {"mnShowLyrics", "Show Lyrics", 13},
    {"mnShowSpeaker", "Show Speaker", 15},
    {"mnShowOriginaltracknumbers", "Use Original Track Numbers", 14},
    {"mnShowPlaylistButton", "Show Playlist Button", 8},
    {"mnAutoShowAlbumName", "Auto Display Album", 10},
    {"mnAutoShowArtistName", "Auto Display Artist", 11},
    {"mnShowAlbumList", "Show Album List", 12},
};
constexpr SongListPanelItem kPlayItems[] = {
    {"mnRandomPlay", "Random Play", 4},
    {"mnRepeatAll", "Repeat All", 5},
};
// The song orders 0..7 as commands 20..27, in the comparators' order.
constexpr SongListPanelItem kSortItems[] = {
    {"mnSortArtistAlbumTrack", "Artist - Album - Track", 20},
    {"mnSortArtistYearTrack", "Artist - Year - Track", 21},
    {"mnSortAlbumTrack", "Album - Track", 22},
    {"mnSortTrackFilename", "Track - Filename", 23},
    {"mnSortFilename", "Filename", 24},
    {"mnSortSongTitle", "Song Title", 25},
    {"mnSortExactAlbumTrack", "Exact Album - Track", 26},
    {"mnSortCustom", "Custom", 27},
};

// A row for an item that works through the Selection handler; it has no tag because these items
// must not look like panel commands.
struct SongListSelectionItem {
    const char* name;
    const char* caption;
    TSongSelectionCommand command;
};
constexpr SongListSelectionItem kSelectionItems[] = {
    {"mnSelectAllTracks", "Select All Tracks", TSongSelectionCommand::SelectAllTracks},
    {"mnDeselectAllTracks", "Deselect All Tracks", TSongSelectionCommand::DeselectAllTracks},
    {"mnSelectAllAlbums", "Select All Albums", TSongSelectionCommand::SelectAllAlbums},
    {"mnDeselectAllAlbums", "Deselect All Albums", TSongSelectionCommand::DeselectAllAlbums},
};

// Sets the Name after the item is made, since AddMenuItem takes only the caption and the Tag; the
// panels find the item by that Name.
vcl::TMenuItem* addSongListItem(vcl::TMenuItem* parent, const char* name, const char* caption, int tag,
                                vcl::TNotifyEvent click)
{
    vcl::TMenuItem* item = AddMenuItem(parent, QLatin1String(caption), tag, std::move(click));
    item->Name = QLatin1String(name);
    return item;
}

void addSongListLine(vcl::TMenuItem* parent)
{
    AddMenuItem(parent, QStringLiteral("-"), 0, nullptr);
}

// The array is taken by reference so that its length N is deduced, and a row added to a table
// reaches the menu without a count to update.
template <std::size_t N>
void addSongListPanelItems(vcl::TMenuItem* parent, const SongListPanelItem (&items)[N],
                           const TSongListMenuHandlers& handlers, bool radio)
{
    for (const SongListPanelItem& entry : items) {
        // The closure holds its own copies of the handler and the tag, because the click comes
        // long after `handlers` has gone out of scope.
        vcl::TMenuItem* item
            = addSongListItem(parent, entry.name, entry.caption, entry.tag,
                              [command = handlers.PanelCommand, tag = entry.tag](vcl::TComponent*) {
                                  // An empty std::function throws when called, so a handler that
                                  // was left unset makes the click do nothing.
                                  if (command)
                                      command(tag);
                              });
        // The song orders exclude one another and are shown as radio items; the display and play
        // switches are independent check items.
        item->SetRadioItem(radio);
    }
}

// Adapts a handler without arguments to the menu's click signature, dropping the sender and
// tolerating an unset handler.
vcl::TNotifyEvent runOnClick(const std::function<void()>& handler)
{
    return [handler](vcl::TComponent*) {
        if (handler)
            handler();
    };
}

}  // namespace

// Only appends and never clears, so a second call on the same menu would double every item.
void FillSongListMenu(vcl::TPopupMenu& Menu, const TSongListMenuHandlers& Handlers)
{
    // Items that are no panel command keep Tag 0, which no panel checks.
    constexpr int kNoCommand = 0;
    vcl::TMenuItem* root = Menu.Items();
    addSongListPanelItems(root, kDisplayItems, Handlers, false);
    addSongListLine(root);
    addSongListPanelItems(root, kPlayItems, Handlers, false);
    addSongListLine(root);
    // The parent of the song orders has no click handler of its own; it only holds the submenu.
    vcl::TMenuItem* sort = addSongListItem(root, "mnSortSongsBy", "Sort Songs By", kNoCommand, nullptr);
    addSongListPanelItems(sort, kSortItems, Handlers, true);
    addSongListLine(sort);
    // Under the song orders: the shown songs sorted again by the order they have.
    addSongListItem(sort, "mnResortSongs", "Resort", kNoCommand, runOnClick(Handlers.ResortSongs));
    addSongListItem(root, "mnResort", "Resort", kNoCommand, runOnClick(Handlers.Resort));
    addSongListLine(root);
    for (const SongListSelectionItem& entry : kSelectionItems)
        addSongListItem(root, entry.name, entry.caption, kNoCommand,
                        [selection = Handlers.Selection, command = entry.command](vcl::TComponent*) {
                            if (selection)
                                selection(command);
                        });
    addSongListLine(root);
    addSongListItem(root, "mnPowerSelect", "Select...", kNoCommand, runOnClick(Handlers.PowerSelect));
}

// Maps each menu command to one panel operation. Deselecting all albums does not leave the panel
// without one: it goes through FocusPlayingAlbum, which keeps a single album.
void RunSongSelectionCommand(TCompilationRenderer& Panel, TSongSelectionCommand Command)
{
    switch (Command) {
    case TSongSelectionCommand::SelectAllTracks:
        Panel.SelectAllSongs();
        break;
    case TSongSelectionCommand::DeselectAllTracks:
        Panel.ClearSongSelection();
        break;
    case TSongSelectionCommand::SelectAllAlbums:
        Panel.SelectAllAlbums();
        break;
    case TSongSelectionCommand::DeselectAllAlbums:
        Panel.FocusPlayingAlbum();
        break;
    }
}

// Takes the artist text of each group's first album. Names are not merged, so two groups whose
// first albums show the same artist give two entries.
QStringList ArtistGroupNames(const TCompilationList& Groups)
{
    QStringList names;
    for (int i = 0; i < Groups.Count(); ++i) {
        const TCompilation* group = Groups.GetCompilation(i);
        // A group keeps its place after its last album left the library; it names no artist then.
        if (!group || !group->Members || group->Members->Count() == 0)
            continue;
        // The group's own Artist is its matching key; the library shows the album's artist.
        names.append(group->Members->GetAlbum(0)->GetArtistText());
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}
