#pragma once

// The seam between the theater views and the theater window: what the views call of the window
// and read of it, and the face of a view that a host paints. The window implements
// TTheaterViewServices and hands it to each view when it creates the view; a view keeps the
// reference and reads no global to reach the window. Tests and the viewer give their own host.
// Window thread only.

#include "drawing/elem.h"
#include "drawing/transitions.h"
#include "library/scan/theater_form_services.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/virtual_keys.h"

#include <QString>

#include <functional>
#include <memory>

class TAlbum;
class TAudioManager;
class TAlbumBrowserWindow;
class TMainPicture;
class TModelItem;
class TMouseFocusChange;
class TSong;
class TSongInPlay;
class TSongListIterator;
class TSongListOwner;

namespace vcl {
class TBitmap;
class TCanvas;
class TEdit;
class TOwnerDrawSurface;
class TPopupMenu;
}  // namespace vcl

// One element of the window's colour scheme: a background colour and a font (with its colour).
struct TColorSchemeElem {
    vcl::TColor Color = vcl::clWhite;
    vcl::TFont Font;
};

// The window's colour-scheme elements the views read.
struct TTheaterColorScheme {
    TColorSchemeElem clrMain;
    TColorSchemeElem clrSongs;
    TColorSchemeElem clrSongsSeparator;
    TColorSchemeElem clrSongHeader;
    TColorSchemeElem clrRating;
    TColorSchemeElem clrArtistAlbumInfo;
    TColorSchemeElem clrFrames;
    TColorSchemeElem clrPlaylistFocusFrame;
    TColorSchemeElem clrDummy;
    TColorSchemeElem clrPlaylistHeader;
    TColorSchemeElem clrPlayBar;
    TColorSchemeElem clrPlayBarControls;
    TColorSchemeElem clrAlbumBrowser;
    TColorSchemeElem clrAlbumBrowserMirrorFont;
    TColorSchemeElem clrPreviewBands;
    TColorSchemeElem clrAlbumBrowserScrollControls;
};

// The window's drop target while something is dragged over it.
struct TDropTargetState {
    // Songs are being dragged over the window.
    bool HoldsSongs = false;
    // The first of the dragged songs (what a list shows at the drop place); may be null.
    TSong* Song = nullptr;
    // The song list a drag of the window's own songs started from (the owner given to
    // DragSongs); null for a drag from another program or without an owner.
    TSongListOwner* SourceOwner = nullptr;
    // Client coordinates of the mouse.
    vcl::TPoint DropPoint;
};

// What the play bar shows of the audio engine, read at each of its paints.
struct TEngineState {
    bool Playing = false;
    bool Paused = false;
    bool Muted = false;
    // The equalizer is switched on, and it works on the current deck.
    bool EqualizerEnabled = false;
    bool EqualizerOnCurrentDeck = false;
    bool AutoGainEnabled = false;
    bool PreviewDeckCurrent = false;
    int Volume = 0;  // 0..100
    // The automatic-gain stage's latest factor.
    double GainFactor = 1.0;
};

// The play bar's view of the engine.
TEngineState EngineStateOf(TAudioManager& audio);

class TTheaterViewServices : public TTheaterFormServices {
public:
    // RedrawScreen flags.
    static constexpr int kRedrawNormal = 0;
    static constexpr int kRedrawAfterLayout = 64;

    // Full repaint of the window into its off-screen bitmap and onto the screen; with an
    // animation the window plays it (and then drops it). Nothing while the window is already
    // repainting or the program is closing. The views' elements are freed by the repaint.
    virtual void RedrawScreen(int Flags, std::unique_ptr<TAnimInfo> Anim) = 0;
    // Recomputes the window's layout and the list metrics (theater/views/list_metrics.h).
    virtual void CalcLayout(bool Anim) = 0;
    // Restores the background saved under the hover highlight (into the off-screen bitmap,
    // with ToScreen onto the window too); with Forget the saved rectangle is dropped.
    virtual void EraseHoverHighlight(bool ToScreen, bool Forget) = 0;
    // Finds the element under the mouse and draws its highlight.
    virtual void UpdateHoverHighlight() = 0;

    // The rating element handler: the element's Value is a song or an album, X inside the
    // element gives the new rating; the window stores it and redraws.
    virtual void RatingClick(TElem* Elem, int X, int Y) = 0;
    // The mouse left the stars of a song list: the lists are repainted shortly after.
    virtual void SongRatingLeft() {}
    // The drag check: waits (in a nested loop) until the mouse leaves the drag rectangle or is
    // released; starts a drag of the iterator's songs (files) in the first case. True when a
    // drag took place. Owner may be null; the iterator stays the caller's.
    virtual bool DragSongs(TSongListOwner* Owner, TSongListIterator* Songs, int X, int Y) = 0;

    // What is being dragged over the window.
    virtual TDropTargetState GetDropTarget() const = 0;

    // The album pop-up menu of songs and albums, and the rating menu of stars.
    virtual vcl::TPopupMenu* mnAlbumPopup() = 0;
    virtual vcl::TPopupMenu* mnRating() = 0;
    // The window's colour-scheme elements.
    virtual const TTheaterColorScheme& ColorScheme() const = 0;

    // The off-screen bitmap every view paints on.
    virtual vcl::TBitmap& OffscreenBitmap() = 0;
    // The window's surface: its front picture is what shows; a preview paints there at once.
    virtual vcl::TOwnerDrawSurface& Surface() = 0;
    // The cover art manager's main picture, through which lists draw album covers; null while
    // there is none (covers are then left out), as in a window without a cover art manager.
    virtual TMainPicture* MainPicture() { return nullptr; }
    // Asks the album browser to preload the album's thumbnail (a list is about to show it);
    // nothing in a window without an album browser.
    virtual void PreloadThumbnail(TAlbum* Album) { (void)Album; }
    // The window's client area; the off-screen bitmap's by default, which the window keeps at
    // its client size.
    virtual vcl::TRect GetClientRect();
    // The user's correction of the album browser's columns, -2..2 (the window's spin box less
    // its base value); none by default.
    virtual int GetCoversPerRowCorrection() { return 0; }
    // What the album browser reads of the window; a window without those parts by default.
    virtual TAlbumBrowserWindow& BrowserWindow();
    // The step callback slides made for the window play with.
    virtual TAnimStepEvent GetAnimStep() = 0;
    // Drops the window's pending scroll offset (a list slide starts).
    virtual void ResetPendingScroll() = 0;

    // The album search: whether it is on, its text, and whether it matches songs too.
    virtual bool IsSearchActive() const = 0;
    virtual QString GetSearchText() const = 0;
    virtual bool GetSearchSongs() const = 0;

    // The renderer of the playlist panel (the target of the "add to playlist" buttons of album
    // lists); null while there is none.
    virtual TSongListOwner* GetCurrentPlaylistRenderer() = 0;

    // What the views read of the window's audio engine (decks 0 playlists, 1 albums, 2 preview).
    virtual int GetCurrentDeckIndex() = 0;
    // The deck's song-in-play record, null out of range or when nothing is loaded.
    virtual const TSongInPlay* GetSongInPlay(int Deck) = 0;
    virtual bool IsDeckIdle(int Deck) = 0;
    // The album of the deck's song, null when none.
    virtual TAlbum* GetDeckAlbum(int Deck) = 0;
    // The album of the song played last, null when nothing was played.
    virtual TAlbum* GetLatestAlbum() = 0;
    // The song of the current deck, null when none.
    virtual TSong* GetPlayingSong() = 0;
    // Times of the song in play show "-" and the remaining time.
    virtual bool GetShowRemainingTime() = 0;

    // The play bar's reach into the window and its engine. The answers below are those of a
    // window without an engine; the commands do nothing there.
    // 1 the mini display, 3 the full window.
    virtual int DisplayMode() { return 3; }
    virtual TEngineState GetEngineState() { return TEngineState(); }
    // The song played last (the one a search for the playing title looks for), null when none.
    virtual TSong* GetLatestSong() { return nullptr; }
    // The pause fade-out runs; the bar then shows the volume saved before it.
    virtual bool IsPauseFadeOutRunning() { return false; }
    virtual int GetVolumeBeforeFadeOut() { return 0; }
    // The play-bar menu's "show bitrate" entry is checked.
    virtual bool GetShowBitrate() { return false; }
    virtual bool IsSleepTimerRunning() { return false; }
    virtual bool IsExtPlayerActive() { return false; }
    virtual void SeekToFraction(int /*Deck*/, double /*Fraction*/) {}
    virtual void SetVolume(int /*Volume*/) {}
    virtual void ToggleMute() {}
    virtual void ToggleAutoGain() {}
    virtual void SetEqualizerEnabled(bool /*On*/) {}
    virtual void SetShowRemainingTime(bool /*On*/) {}
    // The window's playback commands; StopPlayback's deck -1 is the current one, PlayNext's
    // text names the caller.
    virtual void Play() {}
    virtual void PlayPause() {}
    virtual void StopPlayback(int /*Deck*/) {}
    virtual void PlayNext(const QString& /*Source*/) {}
    // Opens the song on the deck (paused with Paused) at StartSeconds (-1: its start) and plays
    // it; the engine's answer.
    virtual bool PlaySongOnDeck(int /*Deck*/, TSong* /*Song*/, int /*StartSeconds*/, bool /*Paused*/)
    {
        return false;
    }
    // The deck becomes the current one and plays (the volume re-applied, the deck that was
    // current paused).
    virtual void MakeDeckCurrent(int /*Deck*/) {}
    // Hands the song to the external player when one is set up for that item type; true when
    // it took it.
    virtual bool OfferToExternalPlayer(TSong* /*Song*/, int /*ItemType*/) { return false; }
    virtual void PlayPrevious() {}
    // Starts the album search for Text; SearchPlus sets the window's search-plus flag first.
    virtual void BeginSearch(const QString& /*Text*/, bool /*SearchPlus*/) {}
    // Shows the song in the song list of deck 0 or 1.
    virtual void LocateSong(int /*Deck*/, TSong* /*Song*/) {}
    // Opens the options on a page ("tabSoundFX") at one of its sheets ("tabEqualizer", ...).
    virtual void ShowOptions(const QString& /*Page*/, const QString& /*Sheet*/) {}
    // Sets an option check box ("cbAmplifyAlbums", "cbEqualizer", "cbExtPlayerEnabled").
    virtual void SetOptionCheckBox(const QString& /*Name*/, bool /*Checked*/) {}
    virtual void StopSleepTimer() {}
    // Pops up the play-bar menu at the mouse.
    virtual void PopupPlayBarMenu() {}
    // The window repaints at its next play-state event.
    virtual void RequestRedrawOnPlayState() {}
    // The view-switch guard: raised while a song-list panel changes what it shows, so that what
    // the window does on a play-state event (following the playing deck with its views) waits
    // until the panel has settled; lowered again before the panel starts a song.
    virtual void SetViewSwitchGuard(bool /*On*/) {}
    // The panel-flash flag: while it is set a redraw paints the clicked panel flashed. The theater
    // window keeps the default: no paint of it reads the flag, the panel's two redraws show the
    // change.
    virtual void SetPanelFlash(bool /*On*/) {}  // theater: no paint reads it
    // Queues the album for a check in the background: its folder is read again and what changed
    // on disk is merged into the library album (Wait: the read starts after a pause). Nothing in
    // a window without that worker.
    virtual void QueueAlbumVerification(TAlbum* /*Album*/, bool /*Wait*/) {}
    // Copies Rect of the off-screen bitmap onto the window.
    virtual void CopyToScreen(const vcl::TRect& /*Rect*/) {}

    // The visualisation in the whole window: the main picture's box, the visualisation panel
    // (pnlVis) placed in client coordinates, the album search box (eAlbumSearch) and the
    // window's active mark. Only the visualisation's full-window switch asks the four below; the
    // theater window has no visualisation panel and keeps their defaults.
    virtual vcl::TRect GetMainImageBox() { return vcl::TRect(); }
    virtual void SetVisualisationBounds(const vcl::TRect& /*Rect*/) {}  // theater: no visualisation panel
    virtual bool IsAlbumSearchBoxEnabled() { return false; }  // theater: asked by the visualisation only
    virtual void SetAlbumSearchBox(bool /*Enabled*/, bool /*Visible*/) {}  // theater: no visualisation
    virtual void MarkWindowActive() {}  // theater: asked by the visualisation only

    // What the song-list panels' input asks of the window. Stores the song's lyrics with a
    // lyrics state (empty text: none), or starts the lyrics search for it.
    virtual void StoreLyrics(TSong* /*Song*/, const QString& /*Text*/, int /*State*/) {}
    virtual void LookUpLyrics(TSong* /*Song*/) {}
    // The play bar seeks the song in play by sixths (negative: back).
    virtual void SeekSixths(int /*Delta*/) {}
    // The window's menu of that name ("mnSongList", "mnPlaylist", "mnPreviewHeader"); null in a
    // window without it.
    virtual vcl::TPopupMenu* FindMenu(const QString& /*Name*/) { return nullptr; }
    // The name edit box "eFilename" that playlists are renamed in; null in a window without it.
    virtual vcl::TEdit* FilenameEdit() { return nullptr; }
    // What a click beside an open edit box runs, and the flag that an edit box has the keys.
    virtual std::function<void()> GetClickOutsideHandler() { return {}; }
    virtual void SetClickOutsideHandler(std::function<void()> /*Handler*/) {}
    virtual void SetEditActive(bool /*Active*/) {}
    // The window takes the keyboard focus back; its own key handlers.
    virtual void FocusWindow() {}
    virtual void WindowKeyDown(int& /*Key*/, vcl::TShiftState /*Shift*/) {}
    virtual void WindowKeyUp(int& /*Key*/, vcl::TShiftState /*Shift*/) {}
    // A song list's selection changed: a song, or an album's songs, (de)selected by the user. The
    // theater window keeps the default: the panels repaint their selections and the commands
    // read them when they run.
    virtual void SongSelectionChanged(TModelItem* /*Item*/, bool /*Selected*/) {}  // theater: repainted
    // The album search box "eAlbumSearch" (null in a window without it), whose keys the panels'
    // key handler shares; its delayed search starts again, and an album search under way ends.
    // The theater window keeps the first two defaults: its search box is painted with the filter
    // row, has no edit control and takes its typed characters itself, restarting the delayed
    // search at each change.
    virtual vcl::TEdit* AlbumSearchEdit() { return nullptr; }  // theater: the box is painted, no edit
    virtual void RestartDelayedSearch() {}  // theater: the painted box restarts it
    virtual void EndSearch() {}
};

// The window's own focus tracker, created and freed with the window (null without one). Lists
// whose covers follow the window's hover register their cover cells with it.
extern TMouseFocusChange* gHoverTracker;

// A view of the theater window. The host creates it with its services, lays it out and calls
// Paint from its full redraw, after resetting the element registry: the view paints into the
// canvas (the off-screen bitmap) inside Rect and registers its clickable cells with
// gElemManager in the same pass.
class TTheaterView {
public:
    explicit TTheaterView(TTheaterViewServices& services) : Services(services) {}
    virtual ~TTheaterView() = default;
    TTheaterView(const TTheaterView&) = delete;
    TTheaterView& operator=(const TTheaterView&) = delete;

    virtual void Paint(vcl::TCanvas& Canvas, const vcl::TRect& Rect) = 0;

protected:
    TTheaterViewServices& Services;
};
