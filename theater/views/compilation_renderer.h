#pragma once

// The song-list panels of the theater: TCompilationRenderer is one panel, bound to one deck of
// the audio engine (its kind is the deck number). It keeps a row of tabs (album histories), shows
// a playlist or an artist group from them, and owns the song-list renderer that draws the songs
// of the focused album. Kind 0 is the playlist panel ("Playlists" and "Queues"), kind 1 the
// artist panel ("History" and "Charts"), kinds 2 and 3 the song preview and the audio CD.
//
// Units: compilation_renderer.cpp (creation, queries, the owner's answers),
// compilation_renderer_settings.cpp (settings and tab files), compilation_renderer_show.cpp
// (showing an album and starting its song), playlist_management.cpp (playlist files),
// compilation_renderer_paint.cpp (the panel's painting), compilation_renderer_rows.cpp (row
// covers and the rows under the mouse), compilation_renderer_input.cpp (buttons, tabs, the
// album list and the song-list menu), compilation_renderer_songs.cpp (song rows, row buttons,
// wheels and the selection commands), compilation_renderer_drag.cpp (reordering by drag),
// compilation_renderer_second_list.cpp (the second list and the tab entries' clicks),
// compilation_renderer_changes.cpp (changes of the shown compilation and of the library),
// compilation_renderer_additions.cpp (songs and dropped files added).
// Window thread only.

#include "drawing/elem.h"
#include "drawing/transitions.h"
#include "platform/vcl/virtual_keys.h"
#include "theater/views/render_flags.h"
#include "theater/views/song_list_owner.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TAlbum;
class TAlbumHistory;
class TAlbumList;
class TCompRenderInfoSet;
class TCompilation;
class TDragAndDrop;
class TPlayInfo;
class TElem;
class TFilter;
class TFilterInExclude;
class TElemList;
class TFilterRating;
class TRatingFilterSymbol;
class TRememberedSelections;
class TSong;
class TSongHistoryItem;
class TSongInPlay;
class TSongListRenderer;
class TTheaterViewServices;
class TkxIniFile;

namespace vcl {
class TBitmap;
class TComponent;
class TPopupMenu;
}  // namespace vcl

class TCompilationRenderer : public TSongListOwner {
public:
    // Display options the panel itself reads.
    static constexpr int kOptionSpeaker = 14;
    static constexpr int kOptionSpeakerOnly = 15;
    static constexpr int kOptionRating = 17;
    static constexpr int kOptionLyrics = 18;
    // Hovers repaint this panel alone, animated, instead of the window.
    static constexpr int kOptionRepaintAlone = 7;
    static constexpr int kOptionNoAlbumListBack = 8;
    static constexpr int kOptionWideAlbumRows = 19;
    // Paint flags: the tab column, the body (4 or 7), no album list nor button bar, the body
    // alone without songs, no frame for an inactive panel under 7, no title bar.
    static constexpr int kPaintTabs = 1;
    static constexpr int kPaintBody = 4;
    static constexpr int kPaintNoAlbumList = 5;
    static constexpr int kPaintBodyOnly = 7;
    static constexpr int kPaintNoInactiveFrame = 8;
    static constexpr int kPaintNoTitle = 32;
    // Panels narrower than this paint only their tabs; inactive playlist and artist panels
    // narrower than kSongsMinWidth show no songs.
    static constexpr int kMinPanelWidth = 100;
    static constexpr int kSongsMinWidth = 200;
    // The play-list graphic column of the button bar.
    static constexpr int kPlaylistButtonColumn = 17;
    // Dimming of a panel whose deck is not the engine's current one.
    static constexpr double kInactiveDimming = 0.6;

    TCompilationRenderer(TTheaterViewServices& services, int Kind, const QString& Name, TRenderFlags Options,
                         std::uint8_t ExternalItemType);
    ~TCompilationRenderer() override;
    TCompilationRenderer(const TCompilationRenderer&) = delete;
    TCompilationRenderer& operator=(const TCompilationRenderer&) = delete;

    // --- settings and files -----------------------------------------------------------------------
    // Reads the panel's settings from Section of Settings, loads tab 0 from File0 (shown; an empty
    // playlist panel gets an unnamed playlist) and tab 1 from File1 (an empty name skips a tab),
    // then reopens the song saved as in play, paused at its position.
    void LoadSettings(TkxIniFile& Settings, const QString& Section, const QString& File0,
                      const QString& File1, bool LoadPlaylists);
    // Writes the shown compilation's selections, the tab files and the settings section; with
    // PruneHistory the first tab loses its skimmed albums first. Failures are swallowed.
    void SaveSettings(TkxIniFile& Settings, bool PruneHistory);
    // Playlist panel only: the first argument ending in ".m3u" names a playlist, relative to
    // each tab's folder in turn; the first tab that holds it shows and plays it.
    void OpenCommandLinePlaylist(const QStringList& Arguments);

    // --- queries ----------------------------------------------------------------------------------
    int GetHistoryCount() const;
    // The narrowest tab column that shows every tab's caption whole: the widest caption in the
    // header font stepped down to the smallest readable size, as the tabs are painted, with the
    // column's spacing.
    int TabColumnNeeds() const;
    // The tab at Index, the first tab for an index out of range, null without tabs.
    TAlbumHistory* GetHistory(int Index) const;
    int GetActiveHistory() const { return ActiveHistory; }
    // True when the active tab changed.
    bool SetActiveHistory(int Index);
    // The secondary state only when asked for and a second list is open.
    TCompRenderInfoSet* GetInfoSet(bool Secondary) const;
    TCompRenderInfoSet* GetActiveInfoSet() const;
    bool HasSecondList() override;
    // The primary state's compilation.
    TCompilation* GetShownCompilation() const;
    // The second list's compilation while one is open, else the shown one.
    TCompilation* GetDisplayedCompilation() override;
    // On the artist panel with a focused album the album on its deck; else the focused album
    // while the compilation has albums (null when it has none); the compilation without focus.
    TModelItem* GetCurrentAlbum() const;
    TFilterRating* GetRatingFilter(bool Secondary) const;
    // The active tab's folder.
    QString GetPlaylistFolder() const;
    // The playlist of the tab (-1: the active one) with that title, case ignored.
    TCompilation* FindPlaylist(const QString& Name, int TabIndex) const;
    bool OwnsCompilation(const TCompilation* C) const;
    bool ContainsAlbum(const TAlbum* A) const;
    bool IsCurrentDeck() const;
    bool IsPlaylistKind() const { return Kind == 0; }
    int GetRenderMode() const;
    // A different mode redraws the window.
    void SetRenderMode(int Mode);
    // 1.0 while the engine's current deck is this panel's, else kInactiveDimming.
    void UpdateDimming();

    // --- showing ----------------------------------------------------------------------------------
    // Shows the album (null: the song's album) in its playlist or artist group, focused; the
    // song to play (Song, the album's remembered song, else its first playable one) is opened on
    // the deck, paused unless Play, after its album was queued for verification. KeepIfContained
    // keeps the shown compilation when it holds the album. The window's view-switch guard is up
    // while the panel changes and down before the song starts and on return. False, the previous
    // compilation still shown, when nothing can be shown.
    bool ShowAlbum(TAlbum* Album, bool KeepIfContained, bool ResetShuffle, bool Play, TSong* Song);
    // The tab's first entry (-1: the active tab), neither kept nor played.
    void ShowHistoryEntry(int TabIndex);

    // --- playback (compilation_renderer_playback.cpp) ----------------------------------------------
    // Songs are chosen from the panel's songs under its rating filter and album selection, the
    // speaker-muted songs left out while the speaker column shows; the row selection does not
    // count. "Nothing has played" is the engine's having no latest song.
    //
    // The first song of Album (null: the panel's songs) that passes the rating filter given (null:
    // none); with nothing passing and the primary rating filter on, the first song without it.
    TSong* FirstSong(TAlbum* Album, TFilterRating* RatingFilter);
    // FirstSong, but a random song of the panel with random play or shuffle.
    TSong* FirstPlayableSongOf(TAlbum* C, TFilterRating* RatingFilter);
    // The song after Song: at random (random play, or the artist panel's shuffle) one not yet
    // chosen in this round (AddToRound: the pick joins the round; an exhausted round starts over
    // with repeat, else Song comes back), else the next one (the first after the last with
    // repeat). Song itself at the end; null when nothing has played.
    TSong* GetNextSong(TSong* Song, bool AddToRound);
    // The song after the latest one when it differs, else the first with OrFirst.
    TSong* GetSongAfterPlaying(bool OrFirst);
    // The song before Song: from the played-song stack (its last entry is dropped), or in list
    // order (the last song before the first with repeat).
    TSong* AdjacentSong(TSong* Song, bool FromStack);
    // Starts the first song (a random one with random play or shuffle), skipping missing files;
    // paused with Paused or, without repeat, AtEnd. False when none could start.
    bool StartPlayback(bool AtEnd, bool Paused, bool AllowSwitch, bool Play);
    // The next song after the latest one, missing files skipped; at the end of the list the list
    // starts over (only prepared, paused, AtEnd without repeat).
    bool PlayNextSong(bool AtEnd);
    bool PlayPreviousSong(bool FromStack);
    // Null stops the deck (true). A song without its track record raises EMP3 ("invalid
    // parameter"); a missing file answers false. On the artist panel (unless KeepView) a song
    // outside the shown group shows its album instead, and an album focused in the second list
    // becomes the selected one. Unless KeepView the second list closes; with Play the song is
    // opened on the deck (paused with Paused) at StartPosition (-1: its start) and the answer is
    // the engine's; the artist panel records the play.
    bool PlaySong(TSong* Song, int StartPosition, bool AllowSwitch, bool Play, bool KeepView, bool Paused);
    // The shown compilation's song of that path, played at Position; false when it has none.
    bool PlaySongFile(const QString& Path, int Position, bool Paused);
    // The N-th song of the panel (the first for N <= 1).
    bool PlayTrackNumber(int N);
    // The window's play-more commands: shuffle off, random play := Random (a saved setting),
    // the best songs only with BestOnly; the album, or all albums of its artist, then play.
    void PlayAlbum(TAlbum* Album, bool Random, bool BestOnly);
    void PlayArtist(TAlbum* Album, bool Random, bool BestOnly);
    // The rating filter takes rated songs of 2 stars and more.
    void RestrictToBestSongs();
    bool SetShuffle(bool On);
    // A song row was activated: a missing file is reported ("File not found").
    void PlaySongClicked(TSong* Song);
    // The window's play-state handler: a started song joins the played-song stack (once), and
    // the position of the song in play is kept for its album (for its playlist on kind 0).
    void AddPlayedSong(const TSongInPlay* SongInPlay);
    void RecordPlayPosition(const TSongInPlay* SongInPlay, int Position);
    // Selects the album at Index of the displayed list (-1: all) and focuses it; false when it
    // was focused already. -2 plays the deck's song from its start. The artist panel queues the
    // album it focuses for verification.
    bool SelectAlbumIndex(int Index);
    // SelectAlbumIndex of A's index (all when A is not listed).
    bool SelectAlbum(TAlbum* A);
    // Closes the second list over the panel (nothing when none is open).
    void CloseSecondList();

    // --- playlists (playlist_management.cpp) -------------------------------------------------------
    // The base name under which a new playlist of that name would be stored in the tab (-1: the
    // active one): made valid and unique on disk, then " - n" while the tab already lists it.
    QString MakePlaylistFileName(const QString& Name, int TabIndex);
    // A new playlist on the file of that name in the tab's folder (empty: the next unnamed file);
    // nothing is written. With AddToTab it joins the tab, and with Show the tab's first entry shows.
    TCompilation* CreatePlaylist(const QString& Name, bool Show, int TabIndex, bool AddToTab);
    // A new playlist; with AddAndShow it joins the tab (replacing a shown empty saved one on the
    // active tab) and is shown.
    TCompilation* NewPlaylist(const QString& Name, int TabIndex, bool AddAndShow);
    // The playlist file of Path (it must exist) joins the tab, or its entry is read again.
    bool AddPlaylistFile(int TabIndex, const QString& Path);
    // Takes a playlist of the active tab out of it (deleting its files with DeleteFile); when it
    // was shown, the tab's first entry shows, or a new unnamed playlist with ReplaceWithNew or
    // when the tab became empty. The last, empty, never saved playlist stays. False for a
    // playlist of another tab.
    bool DeletePlaylist(TCompilation* Playlist, bool DeleteFile, bool ReplaceWithNew);
    // The question before a playlist's file is deleted (help texts 705 and 706, with the base
    // name of NameFile); true when the user said Yes.
    bool ConfirmPlaylistDelete(const QString& NameFile) const;
    // Playlist panel only: every album leaves C, and the states lose their focused album.
    void ClearPlaylist(TCompilation* C);
    // The playlist menu's command of the element's Value (the menu item's Tag).
    void PlaylistMenuCommand(TElem* Element);
    // Its "New Playlist" and "Remove all Songs", which a playlist tab's album menu offers too.
    static constexpr int kPlaylistNewCommand = 3;
    static constexpr int kPlaylistClearCommand = 7;
    // Copies each playlist file into the active tab's folder (asking before it replaces one)
    // with its paths made absolute, and adds it to the tab; the files are taken last first.
    void ImportPlaylists(const QStringList& Files);

    // --- painting (compilation_renderer_paint.cpp) -------------------------------------------------
    // Draws the panel into the bitmap: the tab column (flag 1) beside PanelRect, and with flag 4
    // or 7 the title bar, the album list, the button bar, the song rows and the frame. With
    // RegisterElements the panel's elements are made again. PaintedRect receives what the body
    // covers (the tab column with no width when only the tabs were drawn).
    virtual void Paint(vcl::TBitmap& Bitmap, bool Full, const vcl::TRect& ClipRect,
                       const vcl::TRect& PanelRect, TRenderFlags Flags, bool RegisterElements,
                       vcl::TRect& PaintedRect);
    virtual bool CanPaint(const vcl::TRect& PanelRect);
    // Without Force the window redraws. With Force the panel alone is painted again with its last
    // flags and put on the screen, slid by Animation when given.
    void RepaintAnimated(bool Force, std::unique_ptr<TAnimInfo> Animation);
    // Albums beyond the rows of the album list that fit, at least 0.
    int GetMaxAlbumScroll() const;

    // --- rows (compilation_renderer_rows.cpp) ------------------------------------------------------
    // The object's first picture into Rect (empty: its recorded row rectangle). While the cursor
    // is in it (or always unless OnlyWhenHovered) the playlist panel adds the remove button and
    // the artist panel the add button over its top-right corner. ToScreen copies it to the window.
    void DrawRowCover(TModelItem* Object, const vcl::TRect& Rect, bool OnlyWhenHovered, bool ToScreen,
                      TElemEvent OnEnter, TElemEvent OnLeave, int RowIndex);
    // The rectangle the last painting recorded for the object; (1, 1, 2, 2) when none.
    vcl::TRect GetRowRect(TModelItem* Object) const;
    // The object of the last recorded row containing the point; with Nearest the first row whose
    // bottom and right edge are at or past it, null once a row starts below the point.
    TModelItem* RowAtPoint(const vcl::TPoint& Point, bool Nearest) const;
    // Some song of the compilation or album is in the set (the song list's excluded songs when
    // Set is null).
    bool HasExcludedSongs(TAlbum* Item, TFilterInExclude* Set) const;

    // --- input (compilation_renderer_input.cpp) ----------------------------------------------------
    // The buttons of the title and button bars and the song-list menu, by the element's Value.
    void SongListCommand(TElem* Element, int X, int Y);
    // Alternative: the playlist panel's album-order switch; else "Show PlaylistButton".
    void TogglePlaylistButton(bool Alternative);
    // A tab button: it becomes the active tab, its entries sliding in with the next redraw.
    void TabClick(TElem* Element, int X, int Y);
    // The album list: a click on an album selects it (Shift: a range), on the background all
    // albums or, when all were selected, only the deck's current one.
    void AlbumListClick(TElem* Element, int X, int Y);
    // Without an anchor A becomes it and toggles; with one, the albums from the anchor to A
    // take the anchor's new state and the anchor is cleared.
    void SelectAlbumRange(TAlbum* A);
    // The album list's navigation bar (hover repeats and clicks) and its wheel.
    void AlbumScrollRepeat(TElem* Element, int X, int Y);
    void ScrollAlbumsByWheel(TElem* Element, bool Up, unsigned Shift, const vcl::TPoint& Point);
    // Album rows and captions by the element's Param: -1 the panel's name or background, -3 the
    // artist caption, -4 the album caption, -5 the album's play button, else an album row.
    void AlbumRowClick(TElem* Element, int X, int Y);
    // Row covers: the hovered cover gets its button, the one left loses it.
    void CoverHoverEnter(TElem* Element, int X, int Y);
    void CoverHoverLeave(TElem* Element, int X, int Y);

    // --- song rows, row buttons, wheels and selection (compilation_renderer_songs.cpp) ----------
    // A song row (Param the song): Shift selects or deselects the songs from the previous
    // shift-click, Ctrl toggles the song's selection, Alt deselects it, a plain click plays it.
    // The lyrics icon (Param 1, Value the song) flags lyrics as instrumental, or looks them up.
    void SongRowClick(TElem* Element, int X, int Y);
    // A row's playlist button (Value its object): Param 4 removes the album; on the artist panel
    // a playlist's songs (under the rating filter) or an album's songs go to the playlist panel.
    // A song's button goes on to SongPlaylistButtonClick.
    void PlaylistButtonClick(TElem* Element, int X, int Y);
    // The song (Value) to the panel of Param: this panel toggles it in its list, another adds it.
    void SongPlaylistButtonClick(TElem* Element, int X, int Y);
    // The shown compilation loses the song, or takes it among its album's listed songs.
    void ToggleSongInPlaylist(TSong* Song);
    // Value 0 (the filter link) resets the displayed rating filter, 2 switches the total-time
    // mode, 1 only redraws.
    void HeaderButtonClick(TElem* Element, int X, int Y);
    // The button bar's stars (Param the star width, Value the offset): the star clicked becomes
    // the minimum; the minimum's own star toggles the unrated songs.
    void RatingFilterClick(TElem* Element, int X, int Y);
    // Three rows up or down, no further than Param; a change slides the panel's list.
    void ScrollSongsByWheel(TElem* Element, bool Up, unsigned Shift, const vcl::TPoint& Point);
    // The wheel over the song in play seeks it a sixth back (up) or forward.
    void SeekWheel(TElem* Element, bool Up, unsigned Shift, const vcl::TPoint& Point);
    // The song's row and its album's row come into view; true when either moved.
    bool ScrollToSong(TSong* Song, bool Keep);
    // The first visible album row follows A; false without painted album rows or when A is not
    // listed.
    bool ScrollAlbumIntoView(TAlbum* A);
    // The window's selection commands, on the displayed list: every song its rating filter
    // accepts; none; every album (none focused); the focused album alone, or the deck's album,
    // which then takes the focus.
    void SelectAllSongs();
    void ClearSongSelection();
    void SelectAllAlbums();
    void FocusPlayingAlbum();
    // Checks the song-list menu's items by their Tags and gives the menu the panel's kind as Tag.
    void PrepareSongListMenu(vcl::TPopupMenu& Menu);

    // --- reordering by drag (compilation_renderer_drag.cpp) -------------------------------------
    // A playlist song's row starts a drag (Param the song): the registry's drag object reports
    // to the three handlers below. The song moves to the row under the mouse as it goes; a
    // drop keeps the order, a cancel puts the song back where it started.
    void BeginSongDrag(TElem* Element, int X, int Y);
    void SongDragMove(TDragAndDrop* Drag);
    void SongDragDrop(TDragAndDrop* Drag);
    void SongDragCancel(TDragAndDrop* Drag);

    // --- the second list and the tab entries (compilation_renderer_second_list.cpp) -------------
    // A tab entry clicked: shown and played, unless the click turns into a drag of its songs.
    void HistoryEntryClicked(TElem* Sender, TAlbumHistory* History, TAlbum* Entry, TPlayInfo* Info, int X,
                             int Y);
    // Shows the object over the panel's own list: a playlist as it is, an album in its artist
    // group (or alone) focused and selected; the rating filter starts as the panel's own. Null
    // closes the second list. Nothing when the object is shown already.
    void OpenSecondList(TModelItem* Object, bool Redraw);
    // The second list shows A's songs alone, unfiltered, from the top; null shows them all.
    void FocusSecondListAlbum(TAlbum* A);
    // The tabs' hover: an entry the mouse rests on opens, and closes when it leaves.
    void HistoryEntryHover(TElem* Element, int X, int Y);
    void HistoryEntryLeave(TElem* Element, int X, int Y);
    // The tab bar's focus events, which the window forwards: the entry (Value) under the mouse
    // becomes the tab's focus item with HighlightOnHover and opens as the second list with
    // OpenOnHover; leaving clears the focus item and closes the second list.
    void TabFocusEnter(TElem* Element, int X, int Y);
    void TabFocusLeave(TElem* Element, int X, int Y);
    // The active tab's focus item (its related entries come first) becomes Entry; a change
    // redraws the window.
    void SetTabFocusItem(TAlbum* Entry);
    // The song list's covers: the one the mouse rests on shows its album's songs.
    void SongListFocusEnter(TElem* Element, int X, int Y);
    void SongListFocusLeave(TElem* Element, int X, int Y);

    // --- the window's album hover preview (compilation_renderer_hover.cpp) -----------------------
    // The window's hover tracker rested on a browser cover (Element, Value its album) or moved
    // on to another: with RolloverPreview the active tab's entries that hold the album come
    // first, and an artist panel shows the album in its artist group over its own list (nothing
    // when that shows already). While the preview lasts, each paint has the tracker watch the
    // panel and its tabs under the cover's Value and Param, so that the mouse moving onto them
    // is a move within the cover and the preview stays. HoverEnter is HoverMove.
    void HoverEnter(TElem* Element);
    void HoverMove(TElem* Element);
    // Ends what the preview opened; nothing without one.
    void HoverLeave(TElem* Element);
    // "Preview playlists containing the current album": copied from the browser by the window.
    bool RolloverPreview = true;

    // --- the rename box (compilation_renderer_rename.cpp) ----------------------------------------
    // Opens the window's name box over the playlist's name (unless the press turns into a drag
    // of the songs), with the file's base name; a click beside it ends the rename.
    void BeginRename();
    // F2 to F12 go on to the window. Up, Esc closes the box and Enter renames the playlist to
    // the text (two characters at least), closing the box when that worked. The window's album
    // search box (Sender) shares the key-up: Esc gives it Tag 0 and disables it, another key
    // in it while enabled and visible restarts the delayed search; once it is disabled, hidden
    // or at Tag 0 (the window gives it another Tag while a search is typed) the window takes
    // the focus and an album search under way ends.
    void RenameBoxKeyDown(vcl::TComponent* Sender, int& Key, vcl::TShiftState Shift);
    void RenameBoxKeyUp(vcl::TComponent* Sender, int& Key, vcl::TShiftState Shift);
    void EndRename();
    // The displayed playlist's file becomes Name (made a valid file name) in the tab's folder;
    // true when unchanged. False for "." and "..", a name that would leave the folder, a file
    // that exists, or a failed rename.
    bool RenamePlaylist(const QString& Name);

    // --- library changes and additions (compilation_renderer_changes.cpp) ------------------------
    // The shown compilation changed (kind 1 albums added, 4 removed): the albums and both album
    // selections follow, a removed album on the deck prepares the first song paused, and the
    // states drop a focus that left. On the artist panel an album added to the shown group goes
    // with the selected albums into a new playlist of the panel's own, which shows.
    void CompilationChanged(TCompilation* C, unsigned char ChangeKind, int AlbumIndex, TAlbum* Object);
    // The library lost A: the shown compilation and every tab drop it.
    void AlbumDeleted(TAlbum* A);
    void AlbumAdded(TAlbum* A);
    // A leaves the displayed compilation (not the last album of the artist panel).
    void AlbumRemoved(TAlbum* A);
    // Both states' compilations are sorted again.
    void ResortShown();
    // The library changed A: a shown compilation without albums shows A's artist group;
    // otherwise the album list's scroll is kept in range.
    void LibraryAlbumChanged(TAlbum* A);
    // Every album of the list leaves as by AlbumDeleted.
    void AlbumsDeleted(const TAlbumList& List);
    // The artist panel's "Charts" tab takes the chart manager's albums, its scroll kept.
    void UpdateChartsList();
    // The engine's notice of a song taken off a deck: it leaves the shown compilation's songs.
    void DeckSongRemoved(bool Added, TSong* Song);

    // --- song additions (compilation_renderer_additions.cpp) --------------------------------------
    // The song joins the shown compilation; of an album that was not in it, on the playlist
    // panel, the song alone.
    void AddSong(TSong* Song);
    // The library's song of that file joins the shown compilation (its album as a member).
    void AddSongFile(const QString& Path);
    // Every song of C that the filter (null: none) accepts, by its path.
    void AddSongsOf(TCompilation* C, TFilter* RatingFilter);
    // The displayed compilation takes the file of every song the iterator yields; then its
    // pictures are reloaded and the window redrawn.
    void AddIteratedSongs(TSongListIterator& Iterator);
    // As AddIteratedSongs over the album's songs under the filter, without the redraw.
    void AddAlbumSongs(TAlbum* Album, TFilter* Filter);
    // The iterator's songs join the displayed compilation one by one; its members follow its songs.
    void AddSongList(TSongListIterator& Iterator);
    // Files dropped on the panel go into Target (null: the displayed compilation): before the
    // song TargetObject, else before the first song of the album row at or below DropPoint, else
    // at the end. On a library artist group (unless Flag) files of other albums make a new
    // playlist of the selected albums and the files, which shows with the same selection.
    void DropSongFiles(TCompilation* Target, const QStringList& Files, bool Flag,
                       const vcl::TPoint& DropPoint, TModelItem* TargetObject);
    // The window's drop of files on the panel, placed as DropSongFiles places them (Playlist for
    // Target, Album for TargetObject). When the dragged songs came from this panel (the drop
    // target's SourceOwner) a listed song moves to the drop place; from anywhere else the files
    // are copies, and a listed song is listed once more there. False when there is no list to
    // take them or no file.
    bool InsertDroppedFiles(TCompilation* Playlist, const QStringList& Files, TModelItem* Album,
                            const vcl::TPoint& DropPoint, bool Flag);
    // Every song the iterator yields leaves the displayed compilation (an album without songs
    // left leaves its members); then its pictures are reloaded and the window redrawn. The
    // iterator stays the caller's.
    void RemoveSongs(TSongListIterator& Songs);

    // --- the song-list owner's answers -------------------------------------------------------------
    void ShowPlayingSong(bool Redraw, bool Keep) override;
    std::unique_ptr<TSongListIterator> CreateSongIterator() override;
    // Draws the artist text (bold in the highlight colour for the artist played last, the search
    // match marked during a search); the caption's click element comes with the panel's input.
    void DrawAlbumTitle(vcl::TCanvas& Canvas, const vcl::TRect& Rect, TAlbum* Album, vcl::TColor BackColor,
                        vcl::TColor TextColor, int HelpId, std::intptr_t Param) override;
    // Unchanged on the current deck, else desaturated by 0.8.
    vcl::TColor DimColor(vcl::TColor Color) override;
    int GetSpeakerColumnWidth() override;
    TModelItem* GetSecondFocusedItem() override;

    // --- fields -----------------------------------------------------------------------------------
    int SmallIconSize;
    int LargeIconSize;
    int ActiveHistory = 0;
    std::unique_ptr<TCompRenderInfoSet> PrimaryInfo;
    std::unique_ptr<TCompRenderInfoSet> SecondaryInfo;
    std::unique_ptr<TRememberedSelections> Selections;
    // The songs started on the deck, the song in play last.
    std::vector<std::unique_ptr<TSongHistoryItem>> PlayedSongs;
    // The songs already chosen in the current random round.
    std::unique_ptr<TFilterInExclude> RandomRound;
    double Dimming = 1.0;
    TAlbum* SecondFocusedAlbum = nullptr;  // not owned
    TModelItem* SecondListObject = nullptr;  // not owned; set while a second list is open
    // The Value and Param of the element that opened the second-list album (a cover of the
    // list) and of the tab entry that opened the second list. While the list shows, the
    // trackers watch the list rectangle under these, so that the mouse moving from the entry or
    // cover onto the list keeps it open.
    std::unique_ptr<TElem> SecondListFocusElem;
    std::unique_ptr<TElem> SecondListHoverElem;
    std::uint8_t ExternalItemType;
    QString Name;
    std::vector<std::unique_ptr<TAlbumHistory>> Histories;
    int Kind;
    std::unique_ptr<TSongListRenderer> SongList;
    bool RandomPlay = false;
    bool RepeatAll = true;
    bool BulkUpdate = false;
    bool Shuffle = false;
    // The window's hover options for the tab entries (TabFocusEnter).
    bool HighlightOnHover = false;
    bool OpenOnHover = false;
    // Set by the window: a soft shadow of kDropShadowWidth in the main colour around the body.
    bool DropShadow = false;
    static constexpr int kDropShadowWidth = 4;
    TRenderFlags Options;
    QString Section;
    int FirstVisibleAlbumRow = 0;

    // What the last paint used and left.
    TElemList* ElemList = nullptr;  // the registry's
    std::unique_ptr<TRatingFilterSymbol> RatingFilterSymbol;
    vcl::TRect LastPaintedRect;
    vcl::TRect LastPanelRect;
    vcl::TRect LastClipRect;
    TRenderFlags LastFlags;
    bool LastFull = true;
    vcl::TRect TabRect;
    vcl::TRect TitleRect;
    vcl::TRect RenameRect;
    vcl::TRect AlbumListRect;
    vcl::TRect ButtonBarRect;
    vcl::TRect ListRect;
    bool CursorInList = false;
    int AlbumRowsPainted = 0;
    // The album rows the list had room for at its last paint.
    int AlbumRowsFit = 0;
    int AlbumListBottom = 0;
    // The albums of a shift-click range: the first one clicked and whether the range selects.
    TAlbum* RangeAnchorAlbum = nullptr;  // not owned
    bool RangeSelectsAlbums = true;
    // The step time of the album list's hover repeats.
    std::int64_t LastAlbumScrollTick = 0;
    // The row cover with its button and the button's element.
    TModelItem* HoveredCover = nullptr;  // not owned
    TElem* CoverButtonElem = nullptr;  // in ElemList
    // Repeats of the album list's scroll buttons closer than this are ignored.
    static constexpr int kAlbumRepeatMs = 150;

    // The process-wide number of the last unnamed playlist made; -1 until the first is made.
    static int UnnamedPlaylistCounter;

private:
    class TChoiceFilters;
    int countPanelSongs();
    void prepareMorePlay(bool random, bool bestOnly);
    void startMorePlay(bool random);
    // The tab of an index (-1: the active one), null when there is none.
    TAlbumHistory* tabAt(int index) const;
    // The tab a shown album comes to the front of: the one listing it when it is a playlist,
    // else the first. There is at least one tab.
    TAlbumHistory* frontTabOf(const TAlbum* Album) const;
    // The file of the next unnamed playlist in the folder.
    QString nextUnnamedFile(const QString& folder);
    void rememberSelections(TCompilation* c);
    // Starts (or with !play prepares, paused) the song of a shown album; a song whose file
    // cannot be played is skipped for the songs after it in the list's order, each tried once,
    // so that the deck never keeps another album's song.
    void startShownSong(TSong* song, bool play);
    // At most `limit` songs after Song in the list's order (past the last only with RepeatAll),
    // up to Song itself; none when Song is not in the list.
    std::vector<TSong*> songsInOrderAfter(TSong* Song, int limit);
    // An empty album selection selects nothing: the filter is off until albums are selected.
    void clearAlbumSelection();
    // Painting steps (compilation_renderer_paint.cpp).
    void drawTabs(vcl::TCanvas& canvas, const vcl::TRect& panel);
    // The tab column's empty area below the shown tab's entries pops up the playlist menu there.
    void registerNewPlaylistArea(const TAlbumHistory* tab);
    void drawTitleBar(vcl::TCanvas& canvas, vcl::TRect& body);
    vcl::TRect drawContent(vcl::TBitmap& bitmap, const vcl::TRect& body);
    void drawAlbumList(vcl::TCanvas& canvas, vcl::TRect& area, int helpId, bool compareArtists, bool wide);
    void drawButtonBar(vcl::TCanvas& canvas, const vcl::TRect& bar);
    void drawEmptyText(vcl::TCanvas& canvas, const vcl::TRect& body);
    void drawFrame(vcl::TCanvas& canvas, const vcl::TRect& panel);
    // The window's click-beside handler while the rename box is open.
    std::function<void()> savedClickOutside_;
    void closeRenameBox();
    // The album the second list shows when it has no artist group.
    std::unique_ptr<TCompilation> secondListCopy_;
    void repaintForFocus();
    static void copyFocusValues(const TElem& From, TElem& To);
    // The displayed songs its rating filter shows, in list order.
    std::vector<TSong*> acceptedSongs();
    // Pops the menu up at the cursor and runs the item chosen.
    void popupAtCursor(vcl::TPopupMenu& menu);
    // The song-list menu (song-list command 0) and the export of the songs (command 7).
    void popupSongListMenu();
    void exportSongList(int x, int y);
    // The album rows' scroll by Delta rows, slid over Duration ms; true when it moved.
    bool scrollAlbums(int delta, int duration);
    // The compilation's own picture (made of its albums' covers) is made again.
    static void reloadPictures(TCompilation* c);
    // DropSongFiles; with copies a listed song is listed once more instead of moving. False
    // when nothing could take the files.
    bool dropFiles(TCompilation* Target, const QStringList& Files, bool Flag, const vcl::TPoint& DropPoint,
                   TModelItem* TargetObject, bool copies);
    // A playlist of the panel's own (named by the group's artists) holding the selected albums.
    TCompilation* newPlaylistOfSelection(TCompilation* group);
    // Shows a playlist of newPlaylistOfSelection; a tab that takes it in frees it from then on.
    void showOwnPlaylist(TCompilation* made, bool keep, bool resetShuffle);
    // Playlists the panel made for itself (not in a tab); freed with it.
    std::vector<std::unique_ptr<TCompilation>> ownPlaylists_;
    bool handlingChange_ = false;
    // The album the hover preview shows (not owned) and the cover's Value and Param it came
    // with; the album is forgotten when the library loses it.
    TAlbum* hoverPreviewAlbum_ = nullptr;
    std::unique_ptr<TElem> hoverPreviewElem_;
    void registerHoverPreviewRegion(const vcl::TRect& body);
    // Elements are made during this paint.
    bool registering_ = false;

    TTheaterViewServices& services_;
};
