#pragma once

// TWindowParts: what the theater window owns besides its views and the program-wide objects:
// the adapters that answer the parts' hosts, the hosts of single parts, the parts themselves
// and the window's own menus. The window makes, starts, stops and frees each of them at its
// moments (frm_images/*.cpp); everyone else reaches a part here by its name
// (window->Parts().Filters()), never through the window's own interface.
//
// The members are declared in the order the window makes them: they are freed in the reverse
// order, the parts before the hosts and adapters that answer them. A part the mini player does
// not have reads null there. Main thread only.

#include <memory>

class TAlbumArtAdapter;
class TAlbumArtPage;
class TAlbumArtPageHost;
class TAlbumListUpkeep;
class TAlbumWorkers;
class TAnimationPage;
class TAnimationPageWindowHost;
class TAudioManagerOptions;
class TAutoFullImage;
class TAutoFullImageWindowHost;
class TBackgroundTimers;
class TBarsAdapter;
class TBrowserMouse;
class TCDArtLink;
class TCachesAdapter;
class TColorManager;
class TColorSchemePage;
class TCommandAdapter;
class TCommandProtocol;
class TDiskCachePage;
class TDisplayModes;
class TEqualizerOptions;
class TExportsAdapter;
class TExtPlayerPage;
class TFilterBars;
class TFiltersAdapter;
class TFiltersPage;
class TFiltersPageWindowHost;
class TFirstRun;
class THelpIntro;
class THintHost;
class THintPanel;
class THotkeysPage;
class THoverHighlight;
class THttpCacheCleaner;
class TImageCacheFlush;
class TImageCacheOptionsPage;
class TKeyInput;
class TKeyInputWindowHost;
class TKeysAdapter;
class TLanguageSwitch;
class TLibraryManagerLink;
class TLyricsPage;
class TLyricsPageWindowHost;
class TLyricsSearch;
class TMMKeysPage;
class TMainPictureBox;
class TMainPictureFrame;
class TMainPicturePainter;
class TMediaKeys;
class TMiniPlayerSnapshot;
class TMouseAdapter;
class TMousePosCheck;
class TNewUserAdapter;
class TNowPlaying;
class TOptionsAdapter;
class TOptionsMenu;
class TOptionsPages;
class TOptionsPagesWindowHost;
class TOptionsPanel;
class TPauseFadeOut;
class TPictureAdapter;
class TPlayAdapter;
class TPlayBarPopup;
class TPlayBarPopupWindowHost;
class TPlayStateHandler;
class TPlaybackCommands;
class TPlaylistCommands;
class TPlaylistCommandsWindowHost;
class TPowerAdapter;
class TPowerEvents;
class TProxyPage;
class TQuickHelpOverlay;
class TRemotePage;
class TResultsAdapter;
class TSaveImageToTags;
class TScanStatus;
class TScrobSubNotifier;
class TScrobbleWorker;
class TScrobblerPage;
class TSizingAdapter;
class TSleepTimer;
class TTheaterDrag;
class TTheaterDrop;
class TTheaterFilters;
class TTheaterMenus;
class TTheaterMouse;
class TTopMenuAdapter;
class TUpkeepAdapter;
class TViewPanels;
class TWebSitesPage;
class TWindowDropHost;
class TWindowKeys;
class TWindowMenuHost;
class TWindowNavigation;
class TWindowPopup;
class TWindowSizing;
class TWorkerResultDispatcher;
class TfBatchProcessing;
class TfPowerSelection;
class TfrmFolderBrowser;
class TfrmHello;
class TfrmThOptions;
struct TQuerySites;

namespace vcl {
class TPopupMenu;
}

class TWindowParts {
public:
    TWindowParts();
    ~TWindowParts();
    TWindowParts(const TWindowParts&) = delete;
    TWindowParts& operator=(const TWindowParts&) = delete;

    // ---- playback: the command protocol, the now-playing snapshot and the play state ----------
    TCommandProtocol& Protocol() const { return *protocol_; }
    TNowPlaying* NowPlaying() const { return nowPlaying_.get(); }
    TPlaybackCommands& Playback() const { return *playback_; }
    TPlayStateHandler* PlayState() const { return playState_.get(); }
    TMiniPlayerSnapshot* MiniSnapshot() const { return miniSnapshot_.get(); }
    // The pause command's fade-out (null in the mini player).
    TPauseFadeOut* PauseFade() const { return pauseFade_; }
    TSleepTimer& SleepTimer() const { return *sleepTimer_; }

    // ---- upkeep: the workers' results, the background timers, the album list and its workers --
    TWorkerResultDispatcher& Results() const { return *results_; }
    TBackgroundTimers& Timers() const { return *timers_; }
    TAlbumListUpkeep* Upkeep() const { return upkeep_.get(); }
    TAlbumWorkers* AlbumWorkers() const { return workers_.get(); }
    TPowerEvents& Power() const { return *power_; }
    TMousePosCheck& MousePosCheck() const { return *mousePosCheck_; }
    // Theater mode only (null in the mini player).
    THttpCacheCleaner* CacheCleaner() const { return cacheCleaner_.get(); }
    TImageCacheFlush* ImageCacheFlush() const { return imageCacheFlush_.get(); }

    // ---- a new user's way in: the wizard, the library manager and the scan status --------------
    TFirstRun* FirstRun() const { return firstRun_.get(); }
    TfrmHello* HelloForm() const { return hello_.get(); }
    TfrmFolderBrowser* LibraryManager() const { return folderBrowser_.get(); }
    TScanStatus* ScanStatus() const { return scanStatus_.get(); }
    // The batch window (made on first use; the to-go window is kept by its own unit).
    TfBatchProcessing* BatchWindow() const { return batch_.get(); }

    // ---- the mouse and the window's size ---------------------------------------------------
    TTheaterMouse& Mouse() const { return *mouse_; }
    THoverHighlight& Hover() const { return *hover_; }
    TWindowPopup& Popup() const { return *popup_; }
    TWindowSizing& Sizing() const { return *windowSizing_; }
    // tmImagesAutoScroll's part, whose pace the animation page sets.
    TBrowserMouse* BrowserMouse() const { return browserMouse_.get(); }

    // ---- the main picture (maxi mode only; null in the mini player) ----------------------------
    TMainPictureBox* MainPictureBox() const { return mainBox_.get(); }
    TMainPicturePainter* MainPicturePainter() const { return mainPainter_.get(); }
    TLyricsSearch* LyricsSearch() const { return lyricsSearch_.get(); }
    TAutoFullImage* AutoFullImage() const { return autoFullImage_.get(); }
    TSaveImageToTags* SaveImageToTags() const { return saveImageToTags_.get(); }

    // ---- the filters, the bars, the navigation history and the quick help (null in the mini
    // player) -----------------------------------------------------------------------------------
    TTheaterFilters* Filters() const { return filters_.get(); }
    TFilterBars* Bars() const { return bars_.get(); }
    TWindowNavigation* Navigation() const { return navigation_.get(); }
    TQuickHelpOverlay* QuickHelp() const { return quickHelp_.get(); }

    // ---- the keys (null in the mini player): the active schemes, loaded at the first show, the
    // global ones registered until the close; the media and volume keys ----------------------
    TWindowKeys* Keys() const { return keys_.get(); }
    TMediaKeys* MediaKeys() const { return mediaKeys_.get(); }

    // ---- the exports and the outside services (null in the mini player) ----------------------
    TScrobbleWorker* ScrobbleWorker() const { return scrobbleWorker_.get(); }
    TCDArtLink* CDArt() const { return cdArt_.get(); }
    TQuerySites* QuerySites() const { return querySites_.get(); }

    // ---- drops and drags: null until the first registration ------------------------------------
    TTheaterDrop* Drop() const { return drop_.get(); }

    // ---- the menus, the View menu's panels, the display modes and the language ------------------
    TTheaterMenus* Menus() const { return menus_; }
    TViewPanels* ViewPanels() const { return viewPanels_.get(); }
    TDisplayModes& Modes() const { return *displayModes_; }
    TLanguageSwitch& Language() const { return *language_; }
    TPlayBarPopup* PlayBarPopup() const { return playBarPopup_.get(); }
    // The artist popup (the sites' artist searches and the four artist web pages).
    vcl::TPopupMenu* mnArtistInfo() const { return artistInfoPopup_.get(); }
    // The Options menu, for the top menu to open.
    vcl::TPopupMenu* mnMainOptions() const { return mainOptionsMenu_.get(); }
    TOptionsMenu* OptionsMenu() const { return optionsMenu_.get(); }
    // The filter entries' menu, the genre entries' and the start folders' menus.
    vcl::TPopupMenu* mnFilters() const { return filtersPopup_.get(); }
    vcl::TPopupMenu* mnGenre() const { return genrePopup_.get(); }
    vcl::TPopupMenu* mnStartDir() const { return startDirPopup_.get(); }
    // The song-list panels' menu and the power selection it opens.
    vcl::TPopupMenu* mnSongList() const { return songListMenu_.get(); }
    TfPowerSelection* PowerSelection() const { return powerSelection_.get(); }
    // The playlist panel's title menu and the other panels' title-bar menu.
    vcl::TPopupMenu* mnPlaylist() const { return playlistMenu_.get(); }
    vcl::TPopupMenu* mnPreviewHeader() const { return previewHeaderMenu_.get(); }

    // ---- the options (theater mode only; null in the mini player) --------------------------------
    // The panel, made hidden at creation, and the host window it moves into when the options are
    // first shown.
    TOptionsPanel* OptionsPanel() const { return options_.get(); }
    TfrmThOptions* OptionsHost() const { return optionsHost_.get(); }
    TOptionsPages* OptionsPages() const { return optionsPages_.get(); }
    TEqualizerOptions* Equalizer() const { return equalizer_.get(); }
    TImageCacheOptionsPage* ImageCachePage() const { return imageCachePage_.get(); }
    TDiskCachePage* DiskCachePage() const { return diskCachePage_.get(); }
    TExtPlayerPage* ExtPlayerPage() const { return extPlayerPage_.get(); }
    TAlbumArtPage* AlbumArtPage() const { return albumArtPage_.get(); }
    TScrobblerPage* ScrobblerPage() const { return scrobblerPage_.get(); }
    // Null without gProxyInfo.
    TProxyPage* ProxyPage() const { return proxyPage_.get(); }
    TWebSitesPage* WebSitesPage() const { return webSitesPage_.get(); }
    TLyricsPage* LyricsPage() const { return lyricsPage_.get(); }
    TColorSchemePage* ColorSchemePage() const { return colorSchemePage_.get(); }
    TFiltersPage* FiltersPage() const { return filtersPage_.get(); }
    TAnimationPage* AnimationPage() const { return animationPage_.get(); }
    // The key pages (also null before the first show).
    THotkeysPage* HotkeysPage() const { return hotkeysPage_; }
    THotkeysPage* ShortcutsPage() const { return shortcutsPage_; }
    TMMKeysPage* MMKeysPage() const { return mmKeysPage_.get(); }
    TRemotePage* RemotePage() const { return remotePage_.get(); }

private:
    friend class TFrmImages;

    // The adapters, each answering the hosts of one concern from references to what it uses
    // (README.md lists them); made first, in the order of the window's createAdapters.
    std::unique_ptr<TPlayAdapter> playAdapter_;
    std::unique_ptr<TCommandAdapter> commandAdapter_;
    std::unique_ptr<TExportsAdapter> exportsAdapter_;
    std::unique_ptr<TResultsAdapter> resultsAdapter_;
    std::unique_ptr<TUpkeepAdapter> upkeepAdapter_;
    std::unique_ptr<TFiltersAdapter> filtersAdapter_;
    std::unique_ptr<TBarsAdapter> barsAdapter_;
    std::unique_ptr<TPowerAdapter> powerAdapter_;
    std::unique_ptr<TPictureAdapter> pictureAdapter_;
    std::unique_ptr<TMouseAdapter> mouseAdapter_;
    std::unique_ptr<TSizingAdapter> sizingAdapter_;
    std::unique_ptr<TKeysAdapter> keysAdapter_;
    std::unique_ptr<TNewUserAdapter> newUserAdapter_;
    std::unique_ptr<TTopMenuAdapter> topMenuAdapter_;
    std::unique_ptr<TOptionsAdapter> optionsAdapter_;
    std::unique_ptr<TCachesAdapter> cachesAdapter_;
    std::unique_ptr<TAlbumArtAdapter> albumArtAdapter_;
    // The hosts of single parts: the menus, the View menu's panels, the display modes and the
    // own frame; drops from other programs and drags out to them; the options pages of the GUI,
    // album browser, charts and autosave, and the Options menu; the window's own keys; the
    // queue and playlist commands; the "Filters" page; the play bar's menu; the "Lyrics" page;
    // the automatic full-screen picture.
    std::unique_ptr<TWindowMenuHost> menuHost_;
    std::unique_ptr<TWindowDropHost> dropHost_;
    std::unique_ptr<TOptionsPagesWindowHost> optionsPagesHost_;
    std::unique_ptr<TKeyInputWindowHost> keyInputHost_;
    std::unique_ptr<TPlaylistCommandsWindowHost> playlistCommandsHost_;
    std::unique_ptr<TFiltersPageWindowHost> filtersPageHost_;
    std::unique_ptr<TPlayBarPopupWindowHost> playBarPopupHost_;
    std::unique_ptr<TLyricsPageWindowHost> lyricsPageHost_;
    std::unique_ptr<TAutoFullImageWindowHost> autoFullImageHost_;
    // The parts.
    std::unique_ptr<TCommandProtocol> protocol_;
    std::unique_ptr<TNowPlaying> nowPlaying_;
    std::unique_ptr<TPlaybackCommands> playback_;
    std::unique_ptr<TPlayStateHandler> playState_;
    std::unique_ptr<TWorkerResultDispatcher> results_;
    std::unique_ptr<TBackgroundTimers> timers_;
    std::unique_ptr<TMiniPlayerSnapshot> miniSnapshot_;
    std::unique_ptr<TAlbumListUpkeep> upkeep_;
    std::unique_ptr<TAlbumWorkers> workers_;
    std::unique_ptr<TfBatchProcessing> batch_;
    // A new user's way in: the first-run wizard and the library manager, each made once.
    std::unique_ptr<TFirstRun> firstRun_;
    std::unique_ptr<TLibraryManagerLink> libraryLink_;
    std::unique_ptr<TfrmHello> hello_;
    std::unique_ptr<TfrmFolderBrowser> folderBrowser_;
    std::unique_ptr<TScanStatus> scanStatus_;
    std::unique_ptr<TWindowPopup> popup_;
    std::unique_ptr<THoverHighlight> hover_;
    std::unique_ptr<TTheaterMouse> mouse_;
    std::unique_ptr<TBrowserMouse> browserMouse_;
    std::unique_ptr<TWindowSizing> windowSizing_;
    // The main picture: its fade worker, the window's side of it and the lyrics search; the
    // automatic full-screen picture; the box's frame and handles, and the quick help's intro.
    std::unique_ptr<TMainPictureBox> mainBox_;
    std::unique_ptr<TMainPicturePainter> mainPainter_;
    std::unique_ptr<TLyricsSearch> lyricsSearch_;
    std::unique_ptr<TAutoFullImage> autoFullImage_;
    std::unique_ptr<TMainPictureFrame> pictureFrame_;
    THelpIntro* helpIntro_ = nullptr;  // a component of the window
    std::unique_ptr<TTheaterFilters> filters_;
    // Sleep and language, the exports, the options' engines.
    std::unique_ptr<TPowerEvents> power_;
    std::unique_ptr<TLanguageSwitch> language_;
    std::unique_ptr<TColorManager> colorManager_;  // gColorManager while the window lives
    std::unique_ptr<TSleepTimer> sleepTimer_;
    std::unique_ptr<TScrobbleWorker> scrobbleWorker_;
    std::unique_ptr<TScrobSubNotifier> scrobSub_;
    std::unique_ptr<TCDArtLink> cdArt_;
    std::unique_ptr<TEqualizerOptions> equalizer_;
    std::unique_ptr<THttpCacheCleaner> cacheCleaner_;
    // The picture memory cache and the options pages of the two caches and the outside player.
    std::unique_ptr<TImageCacheFlush> imageCacheFlush_;
    std::unique_ptr<TImageCacheOptionsPage> imageCachePage_;
    std::unique_ptr<TDiskCachePage> diskCachePage_;
    std::unique_ptr<TExtPlayerPage> extPlayerPage_;
    // The album picture saved into the tags, and the "Album Art" page made after the panel.
    std::unique_ptr<TSaveImageToTags> saveImageToTags_;
    std::unique_ptr<TAlbumArtPageHost> albumArtPageHost_;
    std::unique_ptr<TAlbumArtPage> albumArtPage_;
    // The keys; the global and in-window key pages on the options' "Keys" tab (owned by their
    // sheets) and the multimedia-keys and remote-control pages.
    std::unique_ptr<TWindowKeys> keys_;
    std::unique_ptr<TMediaKeys> mediaKeys_;
    THotkeysPage* hotkeysPage_ = nullptr;
    THotkeysPage* shortcutsPage_ = nullptr;
    std::unique_ptr<TMMKeysPage> mmKeysPage_;
    std::unique_ptr<TRemotePage> remotePage_;
    // The options panel and its host; the host goes first, after the pages on the panel.
    std::unique_ptr<TOptionsPanel> options_;
    std::unique_ptr<TfrmThOptions> optionsHost_;
    // Drops from other programs; drags out, made at the first drag.
    std::unique_ptr<TTheaterDrop> drop_;
    std::unique_ptr<TTheaterDrag> drag_;
    // The internet pages, the query sites and the "Web Sites" page; the artist popup.
    std::unique_ptr<TScrobblerPage> scrobblerPage_;
    std::unique_ptr<TProxyPage> proxyPage_;
    std::unique_ptr<TQuerySites> querySites_;
    std::unique_ptr<TWebSitesPage> webSitesPage_;
    std::unique_ptr<vcl::TPopupMenu> artistInfoPopup_;
    // The menus, the View menu's panels and the display modes.
    TTheaterMenus* menus_ = nullptr;  // a component of the window
    std::unique_ptr<TViewPanels> viewPanels_;
    TDisplayModes* displayModes_ = nullptr;  // a component of the window
    // The options pages made on the panel's sheets, and the Options menu.
    std::unique_ptr<TAudioManagerOptions> audioOptions_;
    std::unique_ptr<TOptionsPages> optionsPages_;
    std::unique_ptr<vcl::TPopupMenu> mainOptionsMenu_;
    std::unique_ptr<TOptionsMenu> optionsMenu_;
    // The navigation history, the filter bars, the quick help; the "Lyrics" page.
    std::unique_ptr<TWindowNavigation> navigation_;
    std::unique_ptr<TFilterBars> bars_;
    std::unique_ptr<TQuickHelpOverlay> quickHelp_;
    std::unique_ptr<TLyricsPage> lyricsPage_;
    // The mouse-position check, and the hint panel the element registry fills with its host.
    TMousePosCheck* mousePosCheck_ = nullptr;  // a component of the window
    std::unique_ptr<THintHost> hintHost_;
    THintPanel* hintPanel_ = nullptr;  // a component of the window
    // Added to the options after the pages: the "Colors" page and the play bar's popup.
    std::unique_ptr<TColorSchemePage> colorSchemePage_;
    std::unique_ptr<TPlayBarPopup> playBarPopup_;
    // The window's own keys and type-ahead; the queue, playlist and play-more commands; the
    // "Filters" page.
    std::unique_ptr<TKeyInput> keyInput_;
    std::unique_ptr<TPlaylistCommands> playlistCommands_;
    std::unique_ptr<TFiltersPage> filtersPage_;
    // The window's menus: the filter entries', the genre row's and the start folders', the song
    // lists' with the power selection it opens, and the song-list panels' title menus.
    std::unique_ptr<vcl::TPopupMenu> filtersPopup_;
    std::unique_ptr<vcl::TPopupMenu> genrePopup_;
    std::unique_ptr<vcl::TPopupMenu> startDirPopup_;
    std::unique_ptr<vcl::TPopupMenu> songListMenu_;
    std::unique_ptr<TfPowerSelection> powerSelection_;
    std::unique_ptr<vcl::TPopupMenu> playlistMenu_;
    std::unique_ptr<vcl::TPopupMenu> previewHeaderMenu_;
    TPauseFadeOut* pauseFade_ = nullptr;  // a component of the window
    // The animation options' page and its host.
    std::unique_ptr<TAnimationPageWindowHost> animationPageHost_;
    std::unique_ptr<TAnimationPage> animationPage_;
};
