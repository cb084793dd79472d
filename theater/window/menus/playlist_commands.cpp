/*
 * Turns clicks in the album menu into calls on two song list panels, the custom playlist and the
 * artist playlist, both fetched from the host for each command and possibly null. AddMenuItems
 * wires the items so that a click asks for the popup context at that moment and hands it to a
 * handler. The queue commands first resolve the context to songs with GetTargetSongs, then add or
 * remove them; the play commands go through PlayMore or shuffleAlone. Handlers check panel and
 * target before changing anything, and most end by asking the host for a redraw.
 */
#include "theater/window/menus/playlist_commands.h"

#include "foundation/files/file_operations.h"
#include "foundation/gui/window_helpers.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/filter.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "theater/views/album_history.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/song_list_renderer.h"
#include "theater/window/input/album_popup.h"
#include "theater/window/input/mouse_input.h"

#include <utility>

namespace {

// A playlist counts as filled when either its member list or its song list has an entry; null and
// a playlist with both lists empty or absent give false.
bool holdsSomething(const TCompilation* c)
{
    return c && ((c->Members && c->Members->Count() > 0) || (c->Songs && c->Songs->Count() > 0));
}

bool holdsSongs(const TAlbum* album)
{
    return album && album->Songs && album->Songs->Count() > 0;
}

// Every song of the iterator at the end of the playlist.
void fill(TCompilation& playlist, TSongListIterator& songs)
{
    playlist.AddIteratedSongs(songs, &playlist, false);
}

}  // namespace

// Tries the possible targets from the most specific to the least and returns an iterator for the
// first that fits. Callers use null both as "no songs" and as the sign to do nothing.
std::unique_ptr<TSongListIterator> TPlaylistCommands::GetTargetSongs(const TPopupContext& context)
{
    TCompilation* playlist = holdsSomething(context.PopupCompilation) ? context.PopupCompilation : nullptr;
    TAlbum* album = context.PopupAlbum;
    TSong* song = context.PopupSong;
    // An artist entry is settled inside this block and never falls through to the album or song
    // below. A clicked panel answers with what it shows; without a panel the artist's group is
    // looked up through the album, or through the song's album when no album was given.
    if (context.PopupKind & popup_kind::kArtistInfo) {
        if (context.PopupRenderer) {
            TCompilation* shown = context.PopupRenderer->GetShownCompilation();
            return holdsSomething(shown) ? TSongListIterator::CreateForCompilation(shown) : nullptr;
        }
        const TAlbum* of = album ? album : song ? song->Album : nullptr;
        TCompilation* group = of ? host_.ArtistGroup(of) : nullptr;
        return holdsSomething(group) ? TSongListIterator::CreateForCompilation(group) : nullptr;
    }
    if (playlist)
        return TSongListIterator::CreateForCompilation(playlist);
    // On a song row the song goes before its album, since the context can carry both. Without the
    // song flag the album wins, and the song serves only as the last resort when the album has no
    // songs.
    if (song && (context.PopupKind & popup_kind::kSong))
        return TSongListIterator::CreateForSong(song);
    if (holdsSongs(album))
        return TSongListIterator::CreateForAlbum(album);
    if (song)
        return TSongListIterator::CreateForSong(song);
    return nullptr;
}

// Albums take precedence: when the list is not empty the iterator is ignored. The rating filter is
// applied to albums only; songs from the iterator are taken as they come. A null result means
// either that the songs were appended or that nothing could be made, so it can't be read as a
// failure.
TCompilation* TPlaylistCommands::AddToPlaylist(const std::vector<TAlbum*>& albums, TSongListIterator* songs,
                                               TFilter* ratingFilter, bool MakeCurrent, const QString& Name,
                                               bool ShuffleOn, bool ShuffleOff, bool Append)
{
    TCompilationRenderer* custom = host_.CustomRenderer();
    if (!custom || (albums.empty() && !songs))
        return nullptr;
    const int tab = custom->GetActiveHistory();
    const QString name = Name.isEmpty() ? host_.FilterStateCaption() : Name;
    const TAlbumHistory* history = custom->GetHistory(tab);
    // Append needs a playlist to append to. With an empty history the code goes on and makes a new
    // playlist, so a first "Enqueue" creates one named "Queue" and starts it, while a second one
    // only adds songs and leaves playback alone.
    if (Append && history && history->GetCount() > 0) {
        if (!albums.empty()) {
            for (TAlbum* album : albums)
                custom->AddAlbumSongs(album, ratingFilter);
        } else {
            custom->AddIteratedSongs(*songs);
        }
        return nullptr;
    }
    // Not made current, the new playlist is the caller's.
    TCompilation* made
        = custom->CreatePlaylist(custom->MakePlaylistFileName(name, tab), false, tab, MakeCurrent);
    if (!made)
        return nullptr;
    if (!albums.empty()) {
        for (TAlbum* album : albums)
            for (int i = 0; album->Songs && i < album->Songs->Count(); ++i) {
                TSong* song = album->Songs->GetSong(i);
                // Each accepted song travels in a single-song iterator that lives until the end of
                // this statement, long enough for the call to use it. No filter means that every
                // song is accepted.
                if (!ratingFilter || ratingFilter->Accept(song))
                    fill(*made, *TSongListIterator::CreateForSong(song));
            }
    } else {
        fill(*made, *songs);
    }
    // The playlist is already filled here, so showing it and starting it find its songs in place.
    if (MakeCurrent) {
        // The new playlist is its history's first entry.
        custom->ShowHistoryEntry(tab);
        // With both flags false the panel keeps its present shuffle setting. With both true
        // ShuffleOn wins, because its value is the one passed on.
        if (ShuffleOn || ShuffleOff)
            custom->SetShuffle(ShuffleOn);
        custom->StartPlayback(false, false, true, true);
    }
    return made;
}

// The target is resolved before the command changes any playlist, and an empty target stops every
// command, the two removals included. The commands that get past this check finish with the same
// clearing of the song selection and redraw, even when the removal found no panel to work on.
void TPlaylistCommands::mnPlayInQueueClick(TQueueCommand command, const TPopupContext& context)
{
    const std::unique_ptr<TSongListIterator> songs = GetTargetSongs(context);
    TCompilationRenderer* custom = host_.CustomRenderer();
    if (!songs || !custom)
        return;
    const QString queue = QLatin1String(kQueueName);
    const TAlbumHistory* active = custom->GetHistory(custom->GetActiveHistory());
    // Taken before the switch, because making a playlist below changes the history.
    const bool historyEmpty = !active || active->GetCount() == 0;
    switch (command) {
    case TQueueCommand::StartNewQueue:
        AddToPlaylist({}, songs.get(), nullptr, true, queue, false, false, false);
        break;
    case TQueueCommand::Enqueue:
        AddToPlaylist({}, songs.get(), nullptr, true, queue, false, false, true);
        break;
    case TQueueCommand::StartNewPlaylist:
    case TQueueCommand::AddToPlaylist:
        // "Add to Playlist" needs a playlist to exist, so with an empty history it acts like
        // "Start new Playlist". The playlist is made first and the songs are then appended to it:
        // for example, an empty history gets one new playlist, and the append that follows finds a
        // count above zero.
        if (command == TQueueCommand::StartNewPlaylist || historyEmpty)
            custom->NewPlaylist(QString(), custom->GetActiveHistory(), true);
        AddToPlaylist({}, songs.get(), nullptr, true, QString(), false, false, true);
        break;
    case TQueueCommand::RemoveSelected:
        if (context.PopupRenderer)
            context.PopupRenderer->RemoveSongs(*songs);
        break;
    case TQueueCommand::RemoveAlbum:
        if (!context.PopupRenderer)
            break;
        // An album entry is removed as an album. On a song row the song's whole album is removed
        // instead, through an iterator over that album rather than the target songs, which hold
        // just the one song.
        if (context.PopupAlbum && !(context.PopupKind & popup_kind::kSong)) {
            context.PopupRenderer->AlbumRemoved(context.PopupAlbum);
        } else if (context.PopupSong && holdsSongs(context.PopupSong->Album)) {
            const std::unique_ptr<TSongListIterator> ofAlbum
                = TSongListIterator::CreateForAlbum(context.PopupSong->Album);
            context.PopupRenderer->RemoveSongs(*ofAlbum);
        }
        break;
    }
    host_.ClearSongSelection();
    host_.RedrawScreen();
}

// GetTargetSongs serves only as a test that there is something to add; its iterator is dropped at
// once. The song or album itself is then handed to the artist playlist, a song row giving its song
// and any other target its album.
void TPlaylistCommands::mnQuickEnqueueClick(const TPopupContext& context)
{
    TCompilationRenderer* artist = host_.ArtistRenderer();
    if (!artist || !GetTargetSongs(context))
        return;
    if (context.PopupSong && (context.PopupKind & popup_kind::kSong))
        artist->AddSong(context.PopupSong);
    else if (context.PopupAlbum)
        artist->AlbumAdded(context.PopupAlbum);
    host_.ClearSongSelection();
    host_.RedrawScreen();
}

void TPlaylistCommands::mnPlaylistEditFilenameClick()
{
    if (TCompilationRenderer* custom = host_.CustomRenderer())
        custom->BeginRename();
}

void TPlaylistCommands::mnShowInArtistPlaylistClick(const TPopupContext& context, bool Play)
{
    TCompilationRenderer* artist = host_.ArtistRenderer();
    if (!artist || !context.PopupAlbum)
        return;
    artist->ShowAlbum(context.PopupAlbum, false, true, Play, nullptr);
    host_.RedrawScreen();
}

void TPlaylistCommands::mnAlbumSetLinkClick(const TPopupContext& context)
{
    TCompilationRenderer* artist = host_.ArtistRenderer();
    if (!artist || !context.PopupAlbum)
        return;
    artist->AlbumAdded(context.PopupAlbum);
    host_.RedrawScreen();
}

// Any answer but Yes leaves the playlist as it was. The question names the playlist, because the
// one under the mouse need not be the one being played.
void TPlaylistCommands::mnPlaylistClear2Click(const TPopupContext& context)
{
    TCompilation* playlist = context.PopupCompilation;
    TCompilationRenderer* custom = host_.CustomRenderer();
    if (!playlist || !custom)
        return;
    // An empty playlist is cleared without a question.
    if (playlist->Members && playlist->Members->Count() > 0) {
        const QString question = QStringLiteral("Do you really want to remove all songs from the playlist:")
            + QStringLiteral(" '") + playlist->GetPlaylistName() + QStringLiteral("' ?");
        if (vcl::Prompt().MessageBox(question, QStringLiteral("Playlist"),
                                     vcl::MB_YESNO | vcl::MB_ICONQUESTION)
            != vcl::IDYES)
            return;
    }
    custom->ClearPlaylist(playlist);
    host_.RedrawScreen();
}

// The artist panel is required for every type, even for those the host carries out.
void TPlaylistCommands::PlayMore(TAlbum* album, int type)
{
    TCompilationRenderer* artist = host_.ArtistRenderer();
    if (!artist)
        return;
    // Handled before the album check, since shuffling the browser's albums needs no target album.
    if (type == 6) {
        host_.ShuffleBrowserAlbums();
        return;
    }
    if (!album)
        return;
    switch (type) {
    case 1:
    case 2:
        artist->PlayAlbum(album, type == 2, false);
        break;
    case 3:
    case 4:
    case 8:
    case 9:
        // The type is split into two flags, shuffle and best songs: 3 gives false and false, 4
        // true and false, 8 false and true, 9 true and true.
        artist->PlayArtist(album, type == 4 || type == 9, type >= 8);
        break;
    case 5:
    case 7:
        // Types 5 and 7 differ only in the sort-only flag. They return at once, as type 6 does, so
        // the redraw below is for the types played directly on the panel.
        host_.ShuffleSimilarArtists(album->Artist, type == 7);
        return;
    default:
        return;
    }
    host_.RedrawScreen();
}

// A target other than 0 or 1 is ignored. The two decks take an album differently: the custom
// playlist receives its songs, without a rating filter, while the artist playlist receives the
// album as an entry.
void TPlaylistCommands::AddAlbumToDeck(TAlbum* album, int target)
{
    if (!album || (target != 0 && target != 1))
        return;
    TCompilationRenderer* renderer = target == 0 ? host_.CustomRenderer() : host_.ArtistRenderer();
    if (!renderer)
        return;
    if (target == 0)
        renderer->AddAlbumSongs(album, nullptr);
    else
        renderer->AlbumAdded(album);
    host_.RedrawScreen();
}

// The custom panel is asked first, so it is the answer should both claim the playlist. A missing
// panel is skipped.
TCompilationRenderer* TPlaylistCommands::holderOf(const TCompilation* playlist)
{
    for (TCompilationRenderer* renderer : {host_.CustomRenderer(), host_.ArtistRenderer()})
        if (renderer && renderer->OwnsCompilation(playlist))
            return renderer;
    return nullptr;
}

TAlbumHistory* TPlaylistCommands::artistHistory()
{
    TCompilationRenderer* artist = host_.ArtistRenderer();
    return artist ? artist->GetHistory(artist->GetActiveHistory()) : nullptr;
}

void TPlaylistCommands::mnPlaylistItemDeleteClick(const TPopupContext& context)
{
    TCompilation* playlist = context.PopupCompilation;
    TCompilationRenderer* holder = holderOf(playlist);
    if (!holder)
        return;
    // The question is asked only while the file exists; a playlist without a file on disk is
    // deleted straight away.
    if (FileExistsW(playlist->PlaylistFile) && !holder->ConfirmPlaylistDelete(playlist->PlaylistFile))
        return;
    // The second argument is what separates this from "Remove", which passes false and leaves the
    // file on disk.
    holder->DeletePlaylist(playlist, true, false);
    host_.RedrawScreen();
}

// Serves both "Remove from History" and "Remove Playlist"; the context decides which is meant. A
// playlist is taken from the panel that holds it, while an album is looked up in the artist
// history and must be there, or nothing happens and no redraw follows.
void TPlaylistCommands::mnPlaylistItemRemoveClick(const TPopupContext& context)
{
    if (context.PopupCompilation) {
        TCompilationRenderer* holder = holderOf(context.PopupCompilation);
        if (!holder)
            return;
        holder->DeletePlaylist(context.PopupCompilation, false, false);
    } else {
        TAlbumHistory* history = artistHistory();
        if (!history || !context.PopupAlbum || history->IndexOf(context.PopupAlbum) < 0)
            return;
        history->RemoveEntry(context.PopupAlbum);
    }
    host_.RedrawScreen();
}

void TPlaylistCommands::mnRemoveArtistClick(const TPopupContext& context)
{
    TAlbumHistory* history = artistHistory();
    // A context with a playlist is refused, so this command works on album entries alone.
    if (!history || !context.PopupAlbum || context.PopupCompilation)
        return;
    // The flag widens the removal from this one album to all of its artist's.
    history->RemoveAlbum(context.PopupAlbum, true);
    host_.RedrawScreen();
}

void TPlaylistCommands::mnArtistShuffleSimilarClick(int type, const TPopupContext& context)
{
    // A song's artist can differ from its album's, as on a sampler, so a song row sorts by the
    // song's own artist. If that is empty the command ends here and does not fall back on the
    // album's artist.
    if (type == 7 && context.PopupSong && (context.PopupKind & popup_kind::kSong)) {
        if (!context.PopupSong->Artist().isEmpty())
            host_.ShuffleSimilarArtists(context.PopupSong->Artist(), true);
        return;
    }
    TAlbum* album = context.PopupAlbum ? context.PopupAlbum
        : context.PopupSong            ? context.PopupSong->Album
                                       : nullptr;
    // The album may still be null; PlayMore stops on that itself.
    PlayMore(album, type);
}

void TPlaylistCommands::mnFilterShuffleClick(int entry, bool BestOnly)
{
    shuffleAlone([this, entry] { return host_.ShowFilterEntryAlone(entry); }, BestOnly);
}

void TPlaylistCommands::mnGenreShuffleClick(int genre, bool BestOnly)
{
    shuffleAlone([this, genre] { return host_.ShowGenreAlone(genre); }, BestOnly);
}

void TPlaylistCommands::mnStartDirShuffleClick(int folder, bool BestOnly)
{
    shuffleAlone([this, folder] { return host_.ShowStartFolderAlone(folder); }, BestOnly);
}

// The shared path of the filter, genre and start folder shuffles, which differ only in the
// callback. The callback runs at once and is not kept.
void TPlaylistCommands::shuffleAlone(const std::function<bool()>& showAlone, bool BestOnly)
{
    TCompilationRenderer* artist = host_.ArtistRenderer();
    // The panel is checked first, so the browser's view is not changed when there is nothing to
    // play on. A callback that returns false ends the command before the panel is touched.
    if (!artist || !showAlone())
        return;
    if (BestOnly)
        artist->RestrictToBestSongs();
    // The restriction to the best songs and the random flag must both be in place before the next
    // song is picked, or the first song would be chosen without them.
    artist->RandomPlay = true;
    artist->PlayNextSong(false);
    host_.RedrawScreen();
}

void TPlaylistCommands::mnPlaylistRefreshImageClick(const TPopupContext& context)
{
    if (!context.PopupCompilation)
        return;
    host_.ReloadPlaylistPicture(context.PopupCompilation);
    host_.RedrawScreen();
}

// The clicked panel goes before the clicked song list, and on a panel the album flag chooses
// between albums and songs. Clearing on an album entry does not empty the selection but moves it
// through FocusPlayingAlbum.
void TPlaylistCommands::mnClearSelectionClick(bool Select, int tag, const TPopupContext& context)
{
    if (TCompilationRenderer* panel = context.PopupRenderer) {
        const bool albums = (context.PopupKind & popup_kind::kAlbum) != 0;
        if (albums && Select)
            panel->SelectAllAlbums();
        else if (albums)
            panel->FocusPlayingAlbum();
        else if (Select)
            panel->SelectAllSongs();
        else
            panel->ClearSongSelection();
    } else if (TSongListRenderer* list = context.PopupSongRenderer) {
        if (Select)
            list->SelectSongsOf(nullptr);
        else
            list->DeselectSongsOf(nullptr);
    }
    // Independent of the branches above, so the browser's albums are cleared even when the context
    // holds neither a panel nor a song list.
    if (tag == kBrowserSelectionTag)
        host_.ClearBrowserAlbumSelection();
    host_.RedrawScreen();
}

void TPlaylistCommands::AddMenuItems(vcl::TPopupMenu* albumMenu,
                                     std::function<const TPopupContext&()> context)
{
    vcl::TMenuItem* root = albumMenu->Items();
    // mnEnqueue stands as the mark that the items were already added; a second call leaves the
    // menu unchanged. Renaming that item means changing this test as well.
    if (root->FindByName(QStringLiteral("mnEnqueue")))
        return;
    const auto add
        = [](vcl::TMenuItem* parent, const char* name, const char* caption, vcl::TNotifyEvent click) {
              vcl::TMenuItem* item = AddMenuItem(parent, QLatin1String(caption), 0, std::move(click));
              item->Name = QLatin1String(name);
              return item;
          };
    // The click handlers run long after this method has returned, so they capture the command and
    // the context function by value. The function is called at the click and not here, which gives
    // the target the menu was opened for that time. The TPlaylistCommands object itself must
    // outlive the menu's clicks.
    const auto queue = [this, context](TQueueCommand command) {
        return [this, context, command](vcl::TComponent*) { mnPlayInQueueClick(command, context()); };
    };
    add(root, "mnPlayInQueue", "Start new Queue", queue(TQueueCommand::StartNewQueue));
    add(root, "mnEnqueue", "Enqueue", queue(TQueueCommand::Enqueue));
    add(root, "mnAddToNewPlaylist", "Start new Playlist", queue(TQueueCommand::StartNewPlaylist));
    add(root, "mnAlbumAddToPlaylist", "Add to Playlist", queue(TQueueCommand::AddToPlaylist));
    add(root, "mnRemoveFromPlaylist", "Remove all selected", queue(TQueueCommand::RemoveSelected));
    add(root, "mnRemoveAlbumFromPlaylist", "Remove album", queue(TQueueCommand::RemoveAlbum));
    // Shares its caption with mnEnqueue but feeds the artist playlist instead of the queue; only
    // the names tell the two items apart.
    add(root, "mnQuickEnqueue", "Enqueue",
        [this, context](vcl::TComponent*) { mnQuickEnqueueClick(context()); });
    add(root, "mnPlaylistClear2", "Clear Playlist",
        [this, context](vcl::TComponent*) { mnPlaylistClear2Click(context()); });
    add(root, "mnPlaylistEditFilename", "Edit Name",
        [this](vcl::TComponent*) { mnPlaylistEditFilenameClick(); });
    add(root, "mnShowInArtistPlaylist", "Show in Artist Playlist",
        [this, context](vcl::TComponent*) { mnShowInArtistPlaylistClick(context(), false); });
    add(root, "mnPlayInArtistPlaylist", "Play in Artist Playlist",
        [this, context](vcl::TComponent*) { mnShowInArtistPlaylistClick(context(), true); });
    // The tag is read from the clicked item at the click, so a value set on the item after this
    // method still counts.
    const auto selection = [this, context](bool select) {
        return [this, context, select](vcl::TComponent* sender) {
            mnClearSelectionClick(select, sender->Tag, context());
        };
    };
    add(root, "mnSelectAll", "Select All", selection(true));
    add(root, "mnClearSelection", "Clear Selection", selection(false));
    // The captions of the history and playlist sections; the popup rules keep them hidden.
    for (const auto& [name, caption] :
         {std::pair {"mnHistoryHeader", "History"}, {"mnPlaylistsHeader", "Playlists"}}) {
        vcl::TMenuItem* header = add(root, name, caption, nullptr);
        header->SetEnabled(false);
        header->SetVisible(false);
    }
    // Hidden by the menu's default: no popup rule shows it.
    add(root, "mnAlbumSetLink", "Link", [this, context](vcl::TComponent*) {
        mnAlbumSetLinkClick(context());
    })->SetVisible(false);
    // Wraps a handler that takes nothing but the context, so that such items need only name their
    // method.
    const auto on = [this, context](void (TPlaylistCommands::*handler)(const TPopupContext&)) {
        return [this, handler, context](vcl::TComponent*) { (this->*handler)(context()); };
    };
    // Goes through mnArtistShuffleSimilarClick rather than straight to PlayMore, so that a song
    // row uses the song's own artist.
    add(root, "mnArtistShowSimilar", "Similar Artists",
        [this, context](vcl::TComponent*) { mnArtistShuffleSimilarClick(7, context()); });
    add(root, "mnRemoveAlbum", "Remove from History", on(&TPlaylistCommands::mnPlaylistItemRemoveClick));
    add(root, "mnRemoveArtist", "Remove Artist from History", on(&TPlaylistCommands::mnRemoveArtistClick));
    add(root, "mnDeletePlaylist", "Delete Playlist", on(&TPlaylistCommands::mnPlaylistItemDeleteClick));
    add(root, "mnRemovePlaylist", "Remove Playlist", on(&TPlaylistCommands::mnPlaylistItemRemoveClick));
    add(root, "mnPlaylistRefreshImage", "Refresh Image", on(&TPlaylistCommands::mnPlaylistRefreshImageClick));
    // mnShuffleAllBrowserAlbumsClick: the item's tag is the play-more type.
    vcl::TMenuItem* playback = add(root, "mnPlayback", "Play", nullptr);
    struct PlayItem {
        const char* name;
        const char* caption;
        int type;
    };
    static const PlayItem items[] = {
        {"mnPlayAlbum", "Album", 1},
        {"mnShuffleAlbum", "Album", 2},
        {"mnPlayArtistAlbums", "Artist", 3},
        {"mnShuffleArtistAlbums", "Artist", 4},
        {"mnShuffleSimilar", "Similar Artists", 5},
        {"mnShuffleAllBrowserAlbums", "Browser Albums", 6},
    };
    // One handler serves all six items: the type is stored in the item's tag and read back from
    // the sender. A new entry in the table therefore needs a type that PlayMore knows; others are
    // ignored.
    for (const PlayItem& item : items)
        add(playback, item.name, item.caption,
            [this, context](vcl::TComponent* sender) { PlayMore(context().PopupAlbum, sender->Tag); })
            ->Tag
            = item.type;
}
