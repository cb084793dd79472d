#pragma once

// The album menu's queue and playlist commands and the play-more commands: which songs a menu
// target stands for, adding albums or songs to the custom playlist (its playlists or its queues),
// the quick enqueue into the artist playlist, clearing a playlist, and playing more of an album,
// an artist, similar artists or the browser's albums on the artist playlist. Both song lists are
// the views' renderers; the similar-artists shuffle and the browser's random play are the
// window's. Window thread only.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TAlbum;
class TAlbumHistory;
class TCompilation;
class TCompilationRenderer;
class TFilter;
class TSongListIterator;
struct TPopupContext;

namespace vcl {
class TPopupMenu;
}

class TPlaylistCommandsHost {
public:
    virtual ~TPlaylistCommandsHost() = default;
    // The custom playlist (deck 0: "Playlists" and "Queues") and the artist playlist (deck 1).
    virtual TCompilationRenderer* CustomRenderer() = 0;
    virtual TCompilationRenderer* ArtistRenderer() = 0;
    // The caption of the browser's filter state, as the navigation history writes it.
    virtual QString FilterStateCaption() = 0;
    // The library's group of every album of the artist (null: none).
    virtual TCompilation* ArtistGroup(const TAlbum* album) = 0;
    // Clears the song selection of the views.
    virtual void ClearSongSelection() = 0;
    // Clears the album browser's selected albums.
    virtual void ClearBrowserAlbumSelection() = 0;
    virtual void RedrawScreen() = 0;
    // The similar artists of the artist shuffled on the artist playlist (or the browser sorted
    // by similarity with SortOnly); random play of the browser's albums on the artist playlist
    // unless it already plays at random.
    virtual void ShuffleSimilarArtists(const QString& artist, bool sortOnly) = 0;
    virtual void ShuffleBrowserAlbums() = 0;
    // The filter row's entry switched on alone (the other filters and the search off), the
    // browser's list rebuilt and the step recorded; false when the entry did not come on.
    virtual bool ShowFilterEntryAlone(int entry) = 0;
    // The genre bar's genre of that index, or the library's start folder of that index, shown
    // alone in the same way; false when the index names none.
    virtual bool ShowGenreAlone(int genre) = 0;
    virtual bool ShowStartFolderAlone(int folder) = 0;
    // The playlist's picture loaded again from its files (the album pictures of its kind).
    virtual void ReloadPlaylistPicture(TCompilation* playlist) = 0;
};

// The album menu's queue and playlist items (mnPlayInQueueClick).
enum class TQueueCommand {
    StartNewQueue,  // mnPlayInQueue "Start new Queue"
    Enqueue,  // mnEnqueue "Enqueue"
    StartNewPlaylist,  // mnAddToNewPlaylist "Start new Playlist"
    AddToPlaylist,  // mnAlbumAddToPlaylist "Add to Playlist"
    RemoveSelected,  // mnRemoveFromPlaylist "Remove all selected"
    RemoveAlbum,  // mnRemoveAlbumFromPlaylist "Remove album"
};

class TPlaylistCommands {
public:
    static constexpr const char* kQueueName = "Queue";

    explicit TPlaylistCommands(TPlaylistCommandsHost& host) : host_(host) {}

    // The songs a menu target stands for; null when none. An empty target playlist is forgotten.
    std::unique_ptr<TSongListIterator> GetTargetSongs(const TPopupContext& context);

    // Albums (when given and not empty) or the iterator's songs into the custom playlist's active
    // history: appended to its current playlist with Append while that history holds one (the
    // answer is then null), else a new playlist of that name (empty: the filter state's
    // caption). MakeCurrent shows it and starts it, its shuffle set by ShuffleOn, else cleared
    // by ShuffleOff.
    TCompilation* AddToPlaylist(const std::vector<TAlbum*>& albums, TSongListIterator* songs,
                                TFilter* ratingFilter, bool MakeCurrent, const QString& Name, bool ShuffleOn,
                                bool ShuffleOff, bool Append);

    void mnPlayInQueueClick(TQueueCommand command, const TPopupContext& context);
    // "Enqueue" of the artist playlist: an album entry, or the song of a song row, joins its list.
    void mnQuickEnqueueClick(const TPopupContext& context);
    // "Clear Playlist": asks first when the target playlist holds albums.
    void mnPlaylistClear2Click(const TPopupContext& context);
    // "Edit Name": the custom playlist's name box opens on its shown playlist.
    void mnPlaylistEditFilenameClick();
    // "Show in Artist Playlist" / "Play in Artist Playlist": the artist playlist shows the target
    // album, with Play from its first song.
    void mnShowInArtistPlaylistClick(const TPopupContext& context, bool Play);
    // "Select All" (Select) and "Clear Selection": the songs of the clicked panel, its albums for
    // an album entry, else the songs of the clicked song list; the tag kBrowserSelectionTag
    // (input/album_popup.h) of the browser's selected albums clears them too. The screen is redrawn.
    void mnClearSelectionClick(bool Select, int tag, const TPopupContext& context);
    // "Link": the target album joins the artist playlist's list, as the quick enqueue adds it.
    void mnAlbumSetLinkClick(const TPopupContext& context);
    // Play more of the album on the artist playlist: 1 the album, 2 shuffled, 3 its artist,
    // 4 shuffled, 8 and 9 as 3 and 4 with the best songs, 5 similar artists, 7 the browser sorted
    // by similarity, 6 the browser's albums at random.
    void PlayMore(TAlbum* album, int type);
    // The play bar's album to a deck: 0 the custom playlist, 1 the artist playlist.
    void AddAlbumToDeck(TAlbum* album, int target);

    // The playlist popup of a history cell: "Delete" asks first while the playlist's file
    // exists (help texts 705 and 706 with the file's base name) and deletes the playlist and its
    // file from the panel that holds it; "Remove" takes the playlist out of its tab (its file
    // stays) or an album out of the artist panel's history; "Remove Artist" takes every album
    // of the target album's artist out of that history.
    void mnPlaylistItemDeleteClick(const TPopupContext& context);
    void mnPlaylistItemRemoveClick(const TPopupContext& context);
    void mnRemoveArtistClick(const TPopupContext& context);
    // "Refresh Image": the target playlist's picture is loaded again and the screen redrawn.
    void mnPlaylistRefreshImageClick(const TPopupContext& context);
    // The artist menu's play items, each a play-more type (3, 4, 5, 8, 9) on the target album;
    // the similar-artists sort (7) of a song row takes the song's own artist.
    void mnArtistShuffleSimilarClick(int type, const TPopupContext& context);
    // A filter entry's "Shuffle": that filter alone, then random play of the artist playlist
    // from its next song, with BestOnly its best songs only.
    void mnFilterShuffleClick(int entry, bool BestOnly);
    // A genre entry's and a start folder's "Shuffle" (mnGenre, mnStartDir), in the same way.
    void mnGenreShuffleClick(int genre, bool BestOnly);
    void mnStartDirShuffleClick(int folder, bool BestOnly);

    // Adds the album menu's queue, playlist, history and play-more items (once; the popup rules
    // show and hide them); each acts on the context the menu was opened for.
    void AddMenuItems(vcl::TPopupMenu* albumMenu, std::function<const TPopupContext&()> context);

private:
    // What showAlone put in the browser played at random on the artist playlist from its next
    // song; nothing when it showed nothing.
    void shuffleAlone(const std::function<bool()>& showAlone, bool BestOnly);
    // The panel whose active tab holds the playlist (or that shows it); null when none does.
    TCompilationRenderer* holderOf(const TCompilation* playlist);
    // The artist panel's active history; null without the panel.
    TAlbumHistory* artistHistory();

    TPlaylistCommandsHost& host_;
};
