#pragma once

// The theater window TFrmImages, and in mini-player mode its descendant TfrmMiniPlayer
// (frm_images/mini_player_form.h): the main form of the program in theater mode. It is a thin owner: it
// makes the program-wide objects of the theater (the engine, the file manager, the cover
// manager, the element registry, the skins), the views (album browser, song-list panels,
// play bar) and the window's parts (settings, command protocol, now-playing snapshot, play
// state, playback commands, worker results, background timers; see README.md), kept in one
// holder (window_parts.h) that everyone else reaches as Parts(). It wires them together
// through adapters that answer the parts' host interfaces, one concern each (adapters/; what
// they may reach of the window is TTheaterWindow), and forwards only what outside callers
// reach by the window's name.
//
// Life cycle: the constructor runs FormCreate; the first Show runs the first show and the
// delayed start-up (the library is loaded there, from the album cache and the start folders);
// a close request (the window manager, "QuitZorvane", codes 1000/1001) runs FormClose once;
// the destructor runs FormDestroy. Each closing step runs on its own (base/closing_steps.h), so one
// failing step never skips the settings and the album cache. gAppState follows: 1 from
// creation, 2 from FormClose, 4 in FormDestroy.
//
// Painting: RedrawScreen paints every shown view into Offscreen and copies the redraw
// rectangle to the surface's front picture; the window's paint (FormPaint, the surface's own)
// only presents what is there.
//
// Main thread only; one window per process.

#include "audio/theater_host.h"
#include "drawing/transitions.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/forms.h"
#include "theater/dialogs/theater_dialog_services.h"
#include "theater/views/album_browser_window.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/base/common.h"
#include "theater/window/base/redraw_regions.h"
#include "theater/window/base/screen_layout.h"
#include "theater/window/base/settings.h"
#include "theater/window/base/window.h"
#include "theater/window/frm_images/window_parts.h"
#include "theater/window/options/album_art_options.h"
#include "theater/window/upkeep/image_cache_options.h"

#include <QMargins>
#include <QRect>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

class TAlbumBitmaps;
class TAlbumBrowser;
class TAlbumListIterator;
class TAudioManager;
enum class TAlbumArtMenuCommand;
enum class TOverlayLinkKind;
struct TOptionsPageSheets;
class TCompilation;
class TCoverPictureServices;
class TLibrarySongModel;
class TCompilationRenderer;
class TFileManager;
class TMainPicture;
class TMultiAlbumOrganizer;
class TPlayerControls;
class TTheaterLink;
struct TPopupContext;
class TScanResultMerge;
class TSkinManager;
class TNavHistory;
class TTheaterDrag;
enum class TRendererId;
enum class TTopMenuKind;
struct TFrameMetrics;

enum class TArtistSite;
enum class TSongSelectionCommand;

namespace vcl {
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TTabSheet;
class TTimer;
}  // namespace vcl

class TFrmImages : public vcl::TForm,
                   public TTheaterViewServices,
                   public TAlbumBrowserWindow,
                   public TTheaterDialogServices,
                   public TTheaterHost,
                   public TTheaterWindow {
public:
    // Theater mode; `arguments` are the program's (after the program name): "/Fullscreen",
    // "/Play" and a "*.m3u" playlist are read from them.
    explicit TFrmImages(const QStringList& arguments);
    ~TFrmImages() override;

    // ---- life cycle ------------------------------------------------------------------------
    bool MiniPlayer() const override { return miniPlayer_; }
    // The first show is done and the delayed start-up has run.
    bool FirstShowDone() const override { return firstShowDone_; }
    // The closing sequence (once; later calls do nothing). The window then hides.
    void FormClose() override;
    // What "QuitZorvane" and the close codes run: the closing sequence, then the program ends.
    void QuitZorvane() override;
    // The settings the window keeps, as read at its moments (and changed while it runs).
    TTheaterSettings& Settings() override { return settings_; }

    // ---- what the adapters reach (TTheaterWindow) ---------------------------------------------
    vcl::TForm& Form() override { return *this; }
    const QStringList& Arguments() const override { return arguments_; }
    TTheaterSettingsContext SettingsContext() const override { return settingsContext(); }
    bool IsRedrawNeeded() const override { return RedrawNeeded; }
    void MarkRedrawNeeded() override { RedrawNeeded = true; }
    void RepaintOneShot(bool& kind, bool skipBrowser, bool evenWhenOwed) override;
    void RepaintMainPicture(int flags) override { RedrawScreen(flags, nullptr, false, false, true); }
    bool CanPaintNow() const override { return PaintEnabled && !painting_; }
    bool IsPaintEnabled() const override { return PaintEnabled; }
    bool StartingUp() const override { return RedrawSuppressed; }
    TRendererId CurrentRendererId() const override { return currentRendererId(); }
    void PrepareArtistInfoPopup(const TPopupContext& context) override { prepareArtistInfoPopup(context); }

    // ---- layout and redraw -----------------------------------------------------------------
    const TTheaterLayout& Layout() const override { return layout_; }
    // The whole client area painted into Offscreen and presented (only the play bar and the
    // picture for reasons that are all of the picture, base/redraw_regions.h); dropped while
    // suppressed, while painting or closing; remembered in RedrawNeeded while hidden.
    void RedrawScreen(int Flags, std::unique_ptr<TAnimInfo> Anim = nullptr) override;
    void CalcLayout(bool Anim) override;
    // Partial repaints and slides (frm_images/redraw.cpp). QuickOnly paints and presents only
    // the play bar, the playing row's time and the main picture; SkipBrowser and SkipBrowserToo
    // leave the browser's pixels in Offscreen as they are (a complete repaint owed clears
    // SkipBrowserToo). A one-shot kind (base/redraw_kinds.h) narrows the repaint to its rectangle.
    void RedrawScreen(int Flags, std::unique_ptr<TAnimInfo> Anim, bool QuickOnly, bool SkipBrowser = false,
                      bool SkipBrowserToo = false);
    // The layout again; the main picture box slides from its old place to its new one over
    // slideMs at the next complete repaint (none with 0, or while a slide is pending).
    void CalcLayoutSliding(int slideMs) override;
    void RepaintQuick() override { RedrawScreen(0, nullptr, true); }
    void ResetLastAnimationEnd() override { LastAnimEnd = 0; }
    std::unique_ptr<TAnimInfo> PendingAnim;
    std::int64_t LastAnimEnd = 0;
    bool RedrawNeeded = false;
    bool RedrawSuppressed = true;
    bool PaintEnabled = false;

    // ---- what the window holds: its parts (for everyone else), its views ----------------------
    TWindowParts& Parts() { return parts_; }
    const TWindowParts& Parts() const { return parts_; }
    TAlbumBrowser* AlbumBrowser() const { return browser_.get(); }
    TCompilationRenderer* Renderer(TRendererId id) const override;
    TPlayerControls* PlayerControls() const { return playerControls_.get(); }
    TCompilation& ShownAlbums() const { return *shownAlbums_; }
    TScanResultMerge* ScanMerge() const { return scanMerge_.get(); }
    // "Delete from disk" of the album and song-list popups: the question, then the files to the
    // trash (the folder monitors report what went).
    void DeleteFromDisk(const QStringList& files) override;
    // The command of a top-menu element or Help menu item (its value or tag).
    void TopMenuCommand(int Command, const vcl::TRect& ElemRect) override;

    // ---- operations other parts and programs reach by the window's name ---------------------
    // The album-list upkeep's start-up load of the shown list (the library's albums, sorted).
    void LoadLibraryAlbums();
    // The artist playlist panel shows the album (its song at SongIndex focused, -1: none).
    void PreviewAlbum(TElem* Elem, TAlbum* Album, int SongIndex) override;
    // The window at its display mode's rectangle (the mini player's or the maxi window's).
    virtual void SetDisplayMode(int Mode);
    void UpdateNowPlaying() override;
    void SaveTheaterSettings();

    // ---- the to-go and batch windows --------------------------------------------------------
    // Top-menu command 15: the to-go window (made on first use), centred on the theater.
    void ShowToGoWindow();
    // "Take Out...": the selected songs, else the menu target's, become a to-go job named after
    // the clicked playlist or the songs; the selection is cleared and the screen redrawn.
    void mnToGoClick(const TPopupContext& context) override;
    // "Batch Process Files...": the batch window (made on first use) with the album browser's
    // iterator.
    void mnFilesBatchProcessClick() override;

    // ---- a new user's way in (frm_images/new_user.cpp) ----------------------------------------
    // The library manager at the folder (empty: without one); returns when it has closed.
    void EditStartDirs(const QString& Folder) override;
    // The empty album browser's links, by their element's value.
    void EmptyBrowserAction(int Value);
    TElemEvent GetMessageLinkHandler() override;
    // The wizard and the library manager, when showing, end their modal runs (closing).
    void EndNewUserDialogs();

    // ---- TTheaterFormServices ---------------------------------------------------------------
    void RefreshChangedAlbums(TAlbumList& albums, bool redraw) override;
    void ApplyLibraryChanges(TAlbumList& newAlbums, TAlbumList& removedAlbums, int flags) override;

    // ---- TTheaterViewServices (the views' seam) ---------------------------------------------
    void EraseHoverHighlight(bool ToScreen, bool Forget) override;
    void UpdateHoverHighlight() override;
    void SongRatingLeft() override;
    void RatingClick(TElem* Elem, int X, int Y) override;
    bool DragSongs(TSongListOwner* Owner, TSongListIterator* Songs, int X, int Y) override;
    TDropTargetState GetDropTarget() const override;
    vcl::TPopupMenu* mnAlbumPopup() override;
    vcl::TPopupMenu* mnRating() override;
    const TTheaterColorScheme& ColorScheme() const override;
    vcl::TBitmap& OffscreenBitmap() override { return Offscreen; }
    vcl::TOwnerDrawSurface& Surface() override;
    TMainPicture* MainPicture() override;
    TAnimStepEvent GetAnimStep() override;
    void ResetPendingScroll() override;
    bool IsSearchActive() const override;
    QString GetSearchText() const override;
    bool GetSearchSongs() const override;
    // The links of the artist-information text (frm_images/links.cpp): each link's click, the
    // hand cursor over the address links and the artist links' menus; the album search they
    // and the views start.
    void BeginSearch(const QString& Text, bool SearchPlus) override;
    void configureArtistLinks(TElemList& list) override;
    void overlayLinkClick(TOverlayLinkKind Kind, const QString& Target);
    TSongListOwner* GetCurrentPlaylistRenderer() override;
    int GetCurrentDeckIndex() override;
    const TSongInPlay* GetSongInPlay(int Deck) override;
    bool IsDeckIdle(int Deck) override;
    TAlbum* GetDeckAlbum(int Deck) override;
    TAlbum* GetLatestAlbum() override;
    TSong* GetPlayingSong() override;
    bool GetShowRemainingTime() override;
    int DisplayMode() override { return displayMode_; }
    TEngineState GetEngineState() override;
    TSong* GetLatestSong() override;
    void SeekToFraction(int Deck, double Fraction) override;
    void SetVolume(int Volume) override;
    void ToggleMute() override;
    void ToggleAutoGain() override;
    void SetEqualizerEnabled(bool On) override;
    void SetShowRemainingTime(bool On) override;
    void Play() override;
    void PlayPause() override;
    void StopPlayback(int Deck) override;
    void PlayNext(const QString& Source) override;
    void PlayPrevious() override;
    bool PlaySongOnDeck(int Deck, TSong* Song, int StartSeconds, bool Paused) override;
    void MakeDeckCurrent(int Deck) override;
    void CopyToScreen(const vcl::TRect& Rect) override;
    vcl::TRect GetMainImageBox() override { return layout_.MainImageRect; }
    vcl::TRect GetClientRect() override;
    TAlbumBrowserWindow& BrowserWindow() override { return *this; }
    void PreloadThumbnail(TAlbum* Album) override;
    void FocusWindow() override;
    void QueueAlbumVerification(TAlbum* Album, bool Wait) override;

    // ---- TAlbumBrowserWindow ------------------------------------------------------------------
    TAlbumListIterator* GetCurrentAlbumIterator() override;
    bool IsStarted() override { return firstShowDone_; }
    bool IsScanning() override;
    int GetStartDirectoryCount() override;
    void AlbumElemMouseDown(TElem* Elem, int X, int Y) override;
    bool IsWindowShown() override;
    void QueueThumbnailPreload(TAlbum* Album) override;
    bool IsPopupMenuOpen() override;
    TElemWheelEvent GetBrowserWheelHandler() override;

    // ---- TTheaterDialogServices ---------------------------------------------------------------
    void ShowAllLibraryAlbums() override;
    void SetFolderFilter(const QString& folder, bool replace) override;
    void SelectSchemeByName(const QString& name) override;
    void SetLyricsAutoSearch(bool on) override;
    void FillLastFmControls() override;
    void FillHotkeySchemes() override;
    vcl::TRect TheaterBoundsRect() const override;
    vcl::TPoint TheaterClientSize() const override;
    int BottomPanelHeight() const override { return 0; }  // no bottom panel: the bars are painted
    TScrobbler& Scrobbler() override;
    TAlbumListIterator* AlbumBrowserIterator() override { return GetCurrentAlbumIterator(); }
    QStringList ToGoTexts() const override;
    // The outside player, chosen on its options page, takes the songs (frm_images/seams.cpp).
    bool IsExtPlayerActive() override;
    bool OfferToExternalPlayer(TSong* Song, int ItemType) override;

    // ---- TTheaterHost (the engine's reach) ----------------------------------------------------
    int AppState() const override;
    bool WaitAppEvent(int milliseconds) override;
    void OpenFileWithPlayer(const QString& fileName) override;
    void OpenPlaylistWithPlayer(bool enqueue, const QString& playlistFile) override;

    // The off-screen picture every view paints on; the client's size.
    vcl::TBitmap Offscreen;

    // ---- the keys (frm_images/keys.cpp) ----------------------------------------------------------
    // The window's key handling (frm_images/keys.cpp). The key-down handler: a key the
    // in-window shortcuts take (Key then 0) goes no further.
    void FormKeyDown(int& Key, vcl::TShiftState Shift);
    // While the options show the global key page with its key field enabled, a pressed
    // hotkey goes into the field: true when it was taken so.
    bool KeyPageTakes(int hotKey) override;
    // The background media keys from the media keys' options: the hook module started with
    // this window and told each command's switch while "MMUse" and "MMHook" are on, else stopped.
    void ApplyBackgroundKeys();

    // ---- drops from other programs (frm_images/drop.cpp) -----------------------------------------
    // The window takes drops while in maxi mode: registered when it enters it, revoked on a
    // mode switch and at close.
    void RegisterDropTarget();
    void RevokeDropTarget();

    // ---- drags out to other programs (frm_images/drag.cpp) ---------------------------------------
    // A press on an album row: its songs dragged once the pointer leaves the drag distance.
    bool DragAlbum(TElem* Elem, TAlbum* Album, int X, int Y) override;
    // The text (the lyrics) dragged as text once the pointer leaves the drag distance.
    bool DragText(const QString& Text) override;
    // The main picture's file dragged once the pointer leaves the drag distance.
    bool DragFile(const QString& File, const QImage& Picture) override;
    TTheaterDrag& Drag();

    // ---- the internet pages and the web-query sites (frm_images/internet.cpp) ------------------
    // A site menu's query (its item's tag): the artist (type 0) or artist and album (type 1) of
    // the song or album the menu was opened on, else of the latest album, on that site, in the
    // browser. False when nothing was opened.
    bool RunSiteQuery(int SiteIndex, int QueryType);
    // The picture menu's site (its index among the picture sites): the album on an album
    // picture, the artist on an artist picture.
    bool RunImageSiteQuery(int ImageSiteIndex);
    // "Google..." of the picture menu: "Google Images" for the album or, in artist mode, the
    // artist.
    bool mnImageGoogleSearchClick();
    // The album menu's site menus from the ticked sites (after start-up and each tick).
    void BuildQueryMenus();
    // ---- the menus, the top menu bar, the View menu's panels and the display modes -------------
    // (frm_images/menus.cpp)
    // Mini mode from maxi, maxi from mini (the mini player stays mini).
    void ToggleMiniMode() override;
    // ---- the mini window's own colours (frm_images/mini_colors.cpp) ----------------------------
    // The strip paints in its own colours ("Use main window colors" off) rather than the scheme's.
    bool MiniOwnColors() const;
    // F12, the tray button, top-menu command 11: hidden in the tray, or minimised without one.
    void mnHideInTrayClick() override;
    // The maxi window's own frame (frm_images/frame.cpp), while "StandardFrame" is off: wanted
    // in maxi mode, shown unless real full screen takes the whole monitor.
    bool OwnFrameWanted() const override;
    bool OwnFrameShown() const;
    TFrameMetrics FrameMetrics() const override;
    QMargins OwnFrameMargins() const override;
    void PaintNonClient(vcl::TCanvas& canvas);
    void FrameMouse(vcl::TForm::TFrameMouse kind, const QPoint& at);
    // The title menu of the zone below its title; moving onto another title switches menus.
    void OpenTitleMenu(int zone) override;
    int HotZone() const override { return hotZone_; }
    void ClearHotZone() override { hotZone_ = 0; }
    // The title-bar menu's titles (window coordinates), as last painted.
    const std::array<QRect, 4>& TitleMenuRects() const override { return titleMenuRects_; }
    // The menu a top-menu command opens below its element.
    vcl::TPopupMenu* TopMenuPopup(TTopMenuKind kind) const override;

    // At close: a 132-pixel mosaic of nine album thumbnails picked at random as "folder.png" of
    // the user folder; with fewer than nine readable thumbnails nothing is written.
    void SaveLibraryMosaic();

    // ---- the options panel and its host (frm_images/options.cpp) -------------------------------
    // The host on the page (none: as it was), then each sub-page given with its page control,
    // with "Close" focused: moved in, sized and centred on the theater at its first show (on top
    // in real full screen), only brought up and switched while it shows. Then a repaint.
    void ShowOptions(vcl::TTabSheet* Page = nullptr, vcl::TPageControl* SubPageControl = nullptr,
                     vcl::TTabSheet* SubPage = nullptr, vcl::TPageControl* SubPageControl2 = nullptr,
                     vcl::TTabSheet* SubPage2 = nullptr) override;
    // The views' way in: the page and a sheet of one of its page controls, by name (an unknown
    // name chooses nothing).
    void ShowOptions(const QString& Page, const QString& Sheet) override;
    // "Close": hides the host.
    void btnOptionsDoneClick();
    // The focus entered the panel: it goes on to the active page.
    void pnlSettingsEnter();
    // The focus left the panel: the album-art timer stops and the active page's exit runs.
    void pnlSettingsExit();
    // The hidden "Advanced Options" box: nothing.
    void cbOptionsAdvancedClick() {}
    // ---- the options pages of the GUI, album browser, charts, audio and system (frm_images/options_pages.cpp)
    // Theater mode only, once: the pages made on these sheets (the autosave minute runs from then
    // on). The window makes them on its options panel at creation.
    void CreateOptionsPages(const TOptionsPageSheets& sheets);
    // The overlay and the lyrics search take the settings' lyrics values and overlay font.
    void ApplyLyricsSettings() override;

protected:
    // Mini-player mode for TfrmMiniPlayer.
    TFrmImages(const QStringList& arguments, bool miniPlayer);
    win::LRESULT WndProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;

    // The parts of a complete repaint; the bars area acts as a window without its bars.
    virtual void PaintMainPicture(bool Final);
    virtual void PaintBarsArea();
    virtual void PaintTopMenuBar();
    virtual void DrawScanStatus();
    // The View menu's switches follow the playing deck (the layout again after a change).
    virtual void FollowPlayingDeck();

private:
    void FormCreate();
    void createLibraryObjects();
    void createViews();
    void FormShow();
    void tmDelayShowTimer();
    void FormDestroy();
    void paintViews(const vcl::TRect& redraw, TRedrawKind kind, bool skipBrowser);
    void paintQuick();
    void registerBrowserResizeHandle();
    void playPendingAnim(const vcl::TRect& redraw);
    // Before the copy of a narrowed repaint, or of one the play-state handler asked for: the
    // main picture box of Offscreen takes the last picture shown again.
    void restoreBoxAfterNarrowRepaint(TRedrawKind kind);
    void copyToFront(const vcl::TRect& rect);
    void createMouseAndSizing();
    void applyWindowLimits();
    void keepWindowLimits();
    TTheaterSettingsContext settingsContext() const;
    // The parts of frm_images/parts.cpp at the window's moments.
    void createServiceParts();
    void showServiceParts();
    void startServiceParts();
    void closeServiceParts();
    void destroyServiceParts();
    void freeServiceParts();
    bool serviceMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
    TRendererId currentRendererId() const;
    // Closes and frees the to-go and the batch windows, when made.
    void closeToGoWindows();

    const bool miniPlayer_;
    const QStringList arguments_;
    bool firstShowDone_ = false;
    bool closed_ = false;
    bool destroyed_ = false;
    bool painting_ = false;
    int displayMode_ = 3;
    TTheaterSettings settings_;
    TTheaterLayout layout_;
    TScreenSizing sizing_;
    TTheaterColorScheme colors_;

    // Program-wide objects this window makes (theater mode) and frees.
    std::unique_ptr<TSkinManager> skin_;
    std::unique_ptr<TAudioManager> audio_;
    std::unique_ptr<TFileManager> fileManager_;
    std::unique_ptr<TScanResultMerge> scanMerge_;
    std::unique_ptr<TMultiAlbumOrganizer> organizer_;
    std::unique_ptr<TAlbumBitmaps> bitmaps_;
    std::unique_ptr<TMainPicture> mainPicture_;
    std::unique_ptr<TScrobbler> scrobbler_;
    std::unique_ptr<TCoverPictureServices> pictureServices_;
    std::unique_ptr<TLibrarySongModel> songModel_;

    // The views.
    std::unique_ptr<TCompilation> shownAlbums_;
    std::unique_ptr<TAlbumListIterator> albumIterator_;
    std::unique_ptr<TAlbumBrowser> browser_;
    std::array<std::unique_ptr<TCompilationRenderer>, 4> renderers_;
    // The mini player's play bar shows the theater's snapshot and posts its commands there;
    // declared before the bar, which holds it.
    std::unique_ptr<TTheaterLink> theaterLink_;
    std::unique_ptr<TPlayerControls> playerControls_;
    std::unique_ptr<vcl::TPopupMenu> albumPopup_;
    std::unique_ptr<vcl::TPopupMenu> ratingMenu_;

    // The adapters (window_parts.h) and what they share; made first, in the order of
    // createAdapters.
    void createAdapters();
    TWindowCommon common_;
    // The adapters, the hosts of single parts, the parts and the window's menus, freed before
    // what is above.
    TWindowParts parts_;
    // The main picture: its fade worker, the window's side of it and the lyrics search.
    void createMainPicture();
    void applyMainPictureSettings();
    void stopMainPicture();
    void freeMainPicture();
    int mainPictureFlags_ = 0;  // the redraw flags of the repaint under way
    // The automatic full-screen picture (frm_images/auto_full_image.cpp), with the main picture.
    void createAutoFullImage();
    void applyAutoFullImageSettings();
    void keepAutoFullImageSettings();
    void freeAutoFullImage();
    // The main picture's frame and handles, and the quick help's intro (frm_images/frame_parts.cpp).
    void createFrameParts();
    void paintPictureFrame();
    // The album browser's filter chain, order and search.
    void createFilters();
    vcl::TTimer* tmDelayShow;
    vcl::TTimer* tmDirtyCheck;

    // The picture memory cache (frm_images/caches.cpp): the store's cover counts from the
    // "Image Cache" page's figures and the flush once the user has left.
public:
    TImageCachePage UpdateImageCachePage() override;

private:
    void createCacheParts();
    void closeCacheParts();
    TImageCacheValues imageCacheManual_;  // "ImageCache": the user's own counts

    // The cover file names of "Image Filename formats", and the album picture saved into the
    // tags of the album's songs (frm_images/album_art.cpp).
public:
    TImageNameOptions& ImageNames() { return imageNames_; }
    // "Save image to all album audio files": the context album's songs get its picture.
    void mnImageStoreInFilesClick() override;
    // The album menu's cover-search commands, on the context album, else the latest album.
    void AlbumArtMenuCommand(TAlbumArtMenuCommand command) override;

private:
    void createAlbumArtParts();
    void closeAlbumArtParts();
    TImageNameOptions imageNames_;
    // The "Album Art" options page, made after the options panel.
    void createAlbumArtPage();

    // The internet switch and the artist popup's web pages (frm_images/internet.cpp).
public:
    void mnPauseInternetClick(vcl::TMenuItem* item) override;
    void mnArtistBrowseToAmazonClick(TArtistSite site);

private:
    // The outside-player page's players and settings, at the first show.
    void showExtPlayerPage();
    // The keys (frm_images/parts.cpp; the window's side in frm_images/keys.cpp).
    void createKeyHandling();
    // At the first show: the background media keys and the remote-control registration.
    void showKeyParts();
    // WM_HOTKEY and WM_APPCOMMAND; true when the message was one of them.
    bool keyMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam, win::LRESULT& result);
    // The global and in-window key pages on the options' "Keys" tab (owned by their sheets).
    void createKeyPages();
    void tabKeysShow();
    // The multimedia-keys page's switches handed to the media keys and the hook.
    void mediaKeysChanged(bool background);

    // The options panel and its host (frm_images/options.cpp); the host goes first, after
    // the pages on the panel.
    void createOptions();
    void closeOptions();

    // The internet pages and the query sites (frm_images/internet.cpp).
    void createInternetPages();
    // The "Web Sites" page and the words a site query searches for.
    struct TSiteQueryWords {
        QString Artist, Album;
        bool Found = false;
    };
    TSiteQueryWords siteQueryWords();
    // The ticked sites written at the close.
    void SaveQuerySitesAtClose();
    void createArtistInfoPopup();
    // The artist popup's items for the artist's albums of the library, and "Browse To" and
    // "Load Albums".
    void prepareArtistInfoPopup(const TPopupContext& context);
    void mnArtistBrowseToClick();
    void mnArtistLoadAlbumsClick();
    // The menus, the View menu's panels and the display modes (frm_images/menus.cpp).
    void createMenusAndModes();
    int hotZone_ = 0;  // the frame's zone under the mouse
    std::array<QRect, 4> titleMenuRects_ {};
    // The mini window's drag area on its top line (frm_images/menus.cpp), and the own frame
    // painted again in the colours of the window's new active state (frm_images/frame.cpp).
    void registerMiniDragArea(const vcl::TRect& area);
    void frameActivationChanged();
    // The options pages (frm_images/options_pages.cpp), made on the panel's sheets.
    void createOptionsPages();
    // ---- the filter bars and the navigation history (frm_images/bars.cpp) ----------------------
public:
    TNavHistory* GetNavHistory() override;
    // The quick help (top-menu command 99, the help key): switched on over the screen with the
    // overview, then between the overview and the details; left on the keys that end it and on
    // every resize. Only after the start-up, and only when the language's quick-help file loads.
    void ToggleQuickHelp() override;
    void LeaveQuickHelp() override;

private:
    // Made after the filters; the history is saved at the close.
    void createBars();
    void closeBars();
    // The bars' and the folder levels' expansion bytes into the settings the close writes.
    void keepBarStates();
    // The overlay painted over the finished screen instead of its final copy.
    void paintQuickHelp();

    // ---- the mouse-position check and the upkeep timers at show, hide and sleep (frm_images/upkeep_timers.cpp)
    void createUpkeepTimers();
    // Every show: the mouse-position check runs; the first show in theater mode also starts the
    // image cache's figures refresh.
    void showUpkeepTimers(bool first);
    void FormHide();

    // ---- added to the options after the pages (frm_images/option_extras.cpp): the "Colors"
    // page, the play bar's popup (frm_images/play_bar.cpp), the suspend and resume test items --
public:
    // The play bar's menu check marks from the engine, the sleep timer and the bar.
    void ShowPlayBarMenu();
    // The bar's menu button: the check marks set, the menu opened at the cursor.
    void PopupPlayBarMenu() override;
    // Hidden Options items: the window's handling of a system suspend and of a resume.
    void mnSuspend1Click();
    void mnWakeup1Click();

private:
    void createOptionExtras();
    void createPlayBarPopup();

    // ---- the window's own keys and type-ahead (frm_images/key_input.cpp) -----------------------
    // What the shortcuts leave of a key event, and the typed characters; made with the key
    // handling.
    void createKeyInput();

    // ---- the queue, playlist and play-more commands (frm_images/playlists.cpp) ----------------
    // Their items join the album menu with the window's menus (theater mode only), "Delete
    // Rating" the rating menu.
public:
    void mnRatingDeleteClick();

private:
    void createPlaylistCommands();
    // After a song's or an album's rating changed: the filters see the album again; repainted.
    void ratingChanged(TModelItem* item);

    // ---- the "Filters" options page on its sheet of the panel (frm_images/filter_options.cpp) --
    // Theater mode only, after the filters and the bars.
    void createFiltersPage();

    // ---- the filter entries' menu (frm_images/filter_popup.cpp) -----------------------------
    // mnFilters: a right-clicked filter entry shuffled alone ("Shuffle", "Shuffle (4/5 star
    // songs)") or its options ("Settings...").
    void createFilterPopup();
    void mnFilterShuffleClick(bool BestOnly);
    void mnFilterSettingsClick();
    // The entry the menu was opened on (the element's value), kept while the menu is open.
    int filterPopupEntry_ = -1;

    // ---- the folder and genre row's menus (frm_images/row_popups.cpp) ------------------------
    // mnGenre: a right-clicked genre entry shuffled alone ("Shuffle", "Shuffle (4/5 star
    // songs)"). mnStartDir: a right-clicked start folder of the folder bar scanned again, managed
    // in the library manager, shown in the file manager or shuffled alone; a running scan
    // cancelled.
    void createRowPopups();
    // The start folder the menu was opened on; empty when it names none.
    QString startDirPopupFolder() const;
    void mnStartDirRefreshClick();
    // The entries the menus were opened on (the elements' values), kept while a menu is open.
    int genrePopupEntry_ = -1;
    int startDirPopupEntry_ = -1;

    // ---- the song-list menu mnSongList and the panels' seams (frm_images/song_list.cpp) ----------
    // A panel's menu button prepares the menu and leaves its kind in the menu's Tag; each click
    // goes to that panel.
public:
    // The window's menus the views ask for by name (frm_images/seams.cpp).
    vcl::TPopupMenu* FindMenu(const QString& menuName) override;
    // Raised while a panel changes what it shows: the View menu's panels then do not follow the
    // playing deck, which the panel is about to change.
    void SetViewSwitchGuard(bool On) override;
    // The display switches and song orders, by the item's Tag, on the panel that opened the menu.
    void mnPlayListSongsClick(int command);
    void mnDeselectAllTracksClick(TSongSelectionCommand Command);
    // The artist panel's shown lists sorted again.
    void mnResortClick();
    // The playlist panel's shown playlist sorted again, or without songs the artist panel's
    // current album.
    void mnResortSongsClick();
    // "Select...": the names of the library's artists over the theater (the dialog made anew).
    void mnPowerSelectClick();

private:
    void createSongListMenu();
    TCompilationRenderer* songListMenuPanel() const;
    bool viewSwitchGuard_ = false;

    // ---- the song-list panels' title menus and the name box (frm_images/playlist_menus.cpp) ----
    // mnPlaylist: the playlist panel's commands, by item Tag, from a tab's right click or its
    // title bar's menu button; mnPreviewHeader: the other panels' title-bar menu, the song-list
    // items by Tag. eFilename: the box a playlist's name is edited in, over the title bar.
public:
    vcl::TEdit* FilenameEdit() override { return eFilename; }
    std::function<void()> GetClickOutsideHandler() override { return common_.ClickOutsideHandler(); }
    void SetClickOutsideHandler(std::function<void()> Handler) override
    {
        common_.SetClickOutsideHandler(std::move(Handler));
    }
    void SetEditActive(bool Active) override { common_.SetEditActive(Active); }

private:
    void createPlaylistMenus();
    // The item's Tag as the command of the playlist panel, or of the panel the header menu was
    // prepared for (the menu's Tag is that panel's kind).
    void mnPlayListClick(vcl::TComponent* Sender);
    void mnPreviewHeaderClick(vcl::TComponent* Sender);
    vcl::TEdit* eFilename = nullptr;  // the form owns it

    // ---- typing into the album search box (frm_images/search_box.cpp) ------------------------
    // While the box is enabled (a click on it, or a search) it takes the typed characters
    // before type-ahead does: true when it took the character.
    bool SearchBoxKeyPress(QChar Key);

    // ---- the play bar's, the song lists' and the options' requests (frm_images/view_requests.cpp)
public:
    void LookUpLyrics(TSong* Song) override;
    void StoreLyrics(TSong* Song, const QString& Text, int State) override;
    void LocateSong(int Deck, TSong* Song) override;
    void SeekSixths(int Delta) override;
    bool IsSleepTimerRunning() override;
    void StopSleepTimer() override;
    // The named box of the options takes the state as a click of the user would give it.
    void SetOptionCheckBox(const QString& boxName, bool Checked) override;
    bool GetShowBitrate() override;
    bool IsPauseFadeOutRunning() override;
    int GetVolumeBeforeFadeOut() override;
    void RequestRedrawOnPlayState() override;

private:
    void createPauseFade();

    // ---- what the album browser and the edit boxes ask of the window
    // (frm_images/browser_requests.cpp) -----------------------------------------------------
public:
    int GetCoversPerRowCorrection() override;
    bool IsOptionOn(const QString& optionName) override;
    bool IsPopular(TAlbum* Album) override;
    bool IsForgotten(TAlbum* Album) override;
    bool IsInPlaylist(TAlbum* Album) override;
    int GetSortIndex() override;
    // The search box closed by its keys: the search under way ends and the browser shows its
    // albums from before it.
    void EndSearch() override;
    void WindowKeyDown(int& Key, vcl::TShiftState Shift) override;
    void WindowKeyUp(int& Key, vcl::TShiftState Shift) override;
    bool AnyAlbumFilterOn() override;
    int GetHoverDelay() override;
    int GetPageScrollTime() override;
    vcl::TTimer* tmAlbumInfo() override;
    void AddAlbumToPlaylist(TAlbum* Album) override;
    void AddAlbumToCustomPlaylist(TAlbum* Album) override;
    TElemWheelEvent GetSeekWheelHandler() override;
    TElemEvent GetSongPlaylistButtonHandler() override;
    void RedrawAlbumIndexBar() override;

private:
    // The browser's hover timer: made when the browser first asks (at its creation), which sets
    // its handler.
    vcl::TTimer* albumInfoTimer_ = nullptr;

    // ---- the album hover preview (frm_images/hover_preview.cpp) -------------------------------
private:
    // The theater's hover tracker (gHoverTracker) with the three handlers below; freed before
    // the views it reports to.
    void createHoverPreview();
    void freeHoverPreview();
    // With either instant-preview option on, the album of the cover the mouse rests on (enter)
    // or moves on to (move) shows in the playlist panel (its playlists, with the first option)
    // and the artist panel (with the second), under the view-switch guard, and the window
    // repaints. Leave ends both panels' previews. Move does nothing while closing.
    void OnHoverPreviewEnter(TElem* Sender, int X, int Y);
    void OnHoverPreviewMove(TElem* Sender, int X, int Y);
    void OnHoverPreviewLeave(TElem* Sender, int X, int Y);

    // ---- the browser's selection event and the GUI sheet (frm_images/browser_options.cpp) -----
public:
    // The album-selection mode (input/browser_selection.h) follows the browser's selection, and the
    // screen is redrawn unless mode 3 keeps albums selected.
    void BrowserSelectionChanged();
    int SelectionMode() const override { return selectionMode_; }
    // The album whose card the box shows in mode 1 (frm_images/main_view.cpp): the focused
    // selected album, else the first selected one of the shown list; null when none.
    TAlbum* SelectedAlbumShown() const;

private:
    // Mode 1 paints the selected album's card over the box, in the song lists' colours.
    void paintMainViewMode();
    void connectBrowserOptions();
    // The "GUI" sheet came on screen: the main picture's largest magnification is applied again.
    void tabGUIShow();
    int selectionMode_ = 0;

    // ---- the lyrics search of a newly played album (frm_images/auto_search.cpp) --------------
private:
    // Each repaint after the first show: when the engine's latest album is another than at the
    // last repaint and the lyrics auto-search is on, its songs still without lyrics are queued
    // (songs searched before without result are not asked again).
    void followLatestAlbum();
    // Only compared, never followed: the album may have been freed since.
    const TAlbum* lastLatestAlbum_ = nullptr;

    // ---- the start-up's genre list, muting and history entry, and its upkeep (frm_images/start_up.cpp)
public:
    // Every second once started, while the window shows normally (not minimised, maximised or
    // in real full screen): its bounds become the current display mode's rectangle, which the
    // closing sequence saves. Stopped when the closing sequence starts.
    vcl::TTimer* tmStoreWindowSize = nullptr;

private:
    // tmStoreWindowSize, the element manager's activation change (ElemsChanged) and the file
    // manager's disk-action event.
    void createStartUpUpkeep();
    void buildGenreList();
    // The outside player is on with its option to keep the theater silent.
    bool startsMuted() const;
    // After the loading steps: the engine unmuted unless startsMuted, the navigation history's
    // current entry restored into the browser.
    void finishStartUp();
    void tmStoreWindowSizeTimer();
    // A repaint once the first show is done and while the program is not closing.
    void ElemsChanged();

    // ---- the window's animations and their options (frm_images/anim.cpp) ----------------------
    // In the closing sequence, before the closing services: visible in the normal state with
    // "ExitAnim" on, the current deck fades out over 800 ms while the window's opacity falls
    // over the duration.
    void exitAnimation();
    void createAnimationPage();
    // The first show's settings: the page shows them, the painter and the auto-scroll take them.
    void showAnimationSettings();
};
