/*
 * Builds and starts the main window in its two forms, the full theater and the mini player. The
 * constructor makes the settings, skin, engine, adapters, parts and views in dependency order with
 * painting suppressed, and hooks the form's events last. The first show then reads the settings
 * again and, in theater mode, runs the delayed start-up directly: ratings, library albums, genre
 * list and the two saved song lists, after which painting is switched on. In mini mode the library
 * objects, browser and song-list panels stay unmade, so code shared by both modes must test for
 * them. Several globals set here are plain pointers to objects the window owns.
 */
#include "theater/window/frm_images/frm_images.h"

#include "audio/audio_manager.h"
#include "audio/library_song_model.h"
#include "covers/manager/album_bitmaps.h"
#include "covers/manager/main_picture.h"
#include "covers/pictures/cover_picture_services.h"
#include "covers/pictures/placeholder_style.h"
#include "drawing/elems.h"
#include "drawing/skin_manager.h"
#include "foundation/process/environment.h"
#include "foundation/process/process_priority.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "foundation/text/log.h"
#include "foundation/threads/list_thread.h"
#include "library/files/ratings.h"
#include "library/files/ratings_import.h"
#include "library/files/winamp_playlist.h"
#include "library/groups/compilation_list.h"
#include "library/groups/multi_album_organizer.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "online/services/scrobbler.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/surface.h"
#include "platform/vcl/timer.h"
#include "platform/win/messages.h"
#include "theater/dialogs/batch_processing.h"
#include "theater/dialogs/folder_browser.h"
#include "theater/dialogs/hello_form.h"
#include "theater/dialogs/options_host.h"
#include "theater/dialogs/power_selection.h"
#include "theater/views/album_browser.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/player_controls.h"
#include "theater/views/theater_link.h"
#include "theater/window/adapters/album_art_adapter.h"
#include "theater/window/adapters/animation_page_host.h"
#include "theater/window/adapters/auto_full_image_host.h"
#include "theater/window/adapters/bars_adapter.h"
#include "theater/window/adapters/caches_adapter.h"
#include "theater/window/adapters/command_adapter.h"
#include "theater/window/adapters/drop_host.h"
#include "theater/window/adapters/exports_adapter.h"
#include "theater/window/adapters/filters_adapter.h"
#include "theater/window/adapters/filters_page_host.h"
#include "theater/window/adapters/hint_host.h"
#include "theater/window/adapters/key_input_host.h"
#include "theater/window/adapters/keys_adapter.h"
#include "theater/window/adapters/lyrics_page_host.h"
#include "theater/window/adapters/menus_host.h"
#include "theater/window/adapters/mouse_adapter.h"
#include "theater/window/adapters/new_user_adapter.h"
#include "theater/window/adapters/options_adapter.h"
#include "theater/window/adapters/options_pages_host.h"
#include "theater/window/adapters/picture_adapter.h"
#include "theater/window/adapters/play_adapter.h"
#include "theater/window/adapters/play_bar_popup_host.h"
#include "theater/window/adapters/playlist_commands_host.h"
#include "theater/window/adapters/power_adapter.h"
#include "theater/window/adapters/results_adapter.h"
#include "theater/window/adapters/sizing_adapter.h"
#include "theater/window/adapters/top_menu_adapter.h"
#include "theater/window/adapters/upkeep_adapter.h"
#include "theater/window/base/scheme.h"
#include "theater/window/exports/scrobsub_notifier.h"
#include "theater/window/filters/navigation.h"
#include "theater/window/filters/quick_help_overlay.h"
#include "theater/window/input/browser_mouse.h"
#include "theater/window/input/hover_highlight.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/input/popup.h"
#include "theater/window/input/sizing.h"
#include "theater/window/keys/key_input.h"
#include "theater/window/keys/keys.h"
#include "theater/window/menus/play_bar_popup.h"
#include "theater/window/menus/playlist_commands.h"
#include "theater/window/menus/query_sites.h"
#include "theater/window/options/album_art_page.h"
#include "theater/window/options/color_scheme_page.h"
#include "theater/window/options/lyrics_page.h"
#include "theater/window/options/mm_keys_page.h"
#include "theater/window/options/pages.h"
#include "theater/window/options/panel.h"
#include "theater/window/options/proxy_page.h"
#include "theater/window/options/remote_page.h"
#include "theater/window/options/scrobbler_page.h"
#include "theater/window/options/web_sites_page.h"
#include "theater/window/picture/frame.h"
#include "theater/window/picture/handles.h"
#include "theater/window/upkeep/album_list_upkeep.h"
#include "theater/window/upkeep/album_workers.h"
#include "theater/window/upkeep/first_run.h"
#include "theater/window/upkeep/http_cache_cleaner.h"
#include "theater/window/upkeep/library_manager_link.h"
#include "theater/window/upkeep/scan_status.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The deck handed to the engine at creation, and the answer of currentRendererId while no engine
// exists.
constexpr int kAlbumDeck = 1;
// The interval hardly matters: FormShow calls the timer's handler directly, and the handler
// disables the timer before doing any work.
constexpr int kDelayShowMs = 10;
constexpr int kDirtyCheckMs = 1000;
// The browser's margins and the window frame the cover size is computed with.
constexpr int kBrowserMargin = 10;
constexpr int kWindowFrame = 4;
constexpr int kCoverGap = 24;

// Each renderer's kind is its deck; its name, render flags and external item type.
struct TRendererInfo {
    // Used twice: createViews names the panel with it, and the start-up passes it to the panel's
    // LoadSettings, so both must see the same text.
    const char* Name;
    TRenderFlags Flags;
    std::uint8_t ExternalItemType;
};
// The position in this table is the deck number and the index into renderers_, which also has four
// entries. Reordering rows would give a deck another panel's name, flags and item type.
const std::array<TRendererInfo, 4> kRendererInfos = {{
    {"Playlist", TRenderFlags {1, 10, 12, 18}, 5},
    {"Preview", TRenderFlags {1, 10, 11, 18}, 4},
    {"Song Preview", TRenderFlags {1, 10}, 3},
    {"Audio CD", TRenderFlags {1, 10}, 2},
}};

// Falls back to 1920 x 1080 when Qt reports no primary screen, so the sizing and default
// rectangles are still computed from a usable size.
QSize screenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->size() : QSize(1920, 1080);
}

}  // namespace

// Mini-player mode can't be chosen from outside; only a descendant reaches the protected
// constructor that takes the flag.
TFrmImages::TFrmImages(const QStringList& arguments) : TFrmImages(arguments, false)
{}

// FormCreate runs inside this constructor, so virtual calls made from it, SetDisplayMode among
// them, reach this class's versions and not a descendant's overrides.
TFrmImages::TFrmImages(const QStringList& arguments, bool miniPlayer)
    : vcl::TForm(nullptr, miniPlayer ? QStringLiteral("TfrmMiniPlayer") : QStringLiteral("TfrmImages")),
      miniPlayer_(miniPlayer), arguments_(arguments), displayMode_(miniPlayer ? 1 : 3)
{
    FormCreate();
}

// FormDestroy runs while all members still exist. Afterwards they are destroyed in reverse order
// of declaration, so parts_ goes before the views and the engine declared above it.
TFrmImages::~TFrmImages()
{
    FormDestroy();
}

// Collects what the settings reader needs to know about the window and the screen. It is built
// anew for each read, because the layout and the screens may have changed between the moments.
TTheaterSettingsContext TFrmImages::settingsContext() const
{
    TTheaterSettingsContext context;
    context.MiniPlayer = miniPlayer_;
    context.Screen = screenSize();
    // Without a primary screen Desktop keeps its default value, while Screen above already carries
    // the fallback size.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        context.Desktop = screen->availableGeometry();
    context.MonitorCount = int(QGuiApplication::screens().size());
    context.FormFont = Font.ToQFont();
    context.DummyElementFont = Font.ToQFont();
    // Taken from the current layout: at the Create read no layout has been calculated yet, while
    // the StartUp read comes after FormShow's CalcLayout.
    const vcl::TRect box = layout_.TargetImageRect;
    context.MainPictureRect = QRect(box.Left, box.Top, box.Width(), box.Height());
    const vcl::TRect mini = DefaultMiniPlayerRect(context.Screen, layout_.LineHeight);
    context.MiniDefault = QPoint(mini.Left, mini.Top);
    return context;
}

// The order of the steps carries the dependencies: settings before the engine and the sizing,
// adapters before the parts that hold references to them, library objects before the views, and
// the display mode last, when everything a resize may touch exists.
void TFrmImages::FormCreate()
{
    Name = miniPlayer_ ? QStringLiteral("frmMiniPlayer") : QStringLiteral("frmImages");
    // Every worker posts its results here; the views and the library reach the window through
    // their seams, never through a global of their own.
    SetNotifyWindow(Handle());
    gTheaterForm = this;
    SetTheaterHost(this);
    if (!miniPlayer_) {
        InitLibraryModel();
        LinkArtistGroups();
        // The playlist panel's playlists are read from and written to their files.
        ConnectPlaylistFiles();
    }
    // Made in both modes, since ShownAlbums dereferences it without a test. In mini mode the list
    // is simply not filled by the start-up.
    shownAlbums_ = std::make_unique<TCompilation>(QString(), QString());
    albumIterator_ = std::make_unique<TAlbumListIterator>();
    // The iterator is given a raw pointer to the list. It is declared after shownAlbums_, so it is
    // destroyed before the list it walks.
    albumIterator_->SetList(shownAlbums_->Members.get(), 0);

    // The surface presents its front picture on every paint of the window (FormPaint): a
    // paint never renders, RedrawScreen fills the front from Offscreen.
    CreateSurface();
    gElemManager = std::make_unique<TElems>(this, nullptr, nullptr);
    skin_ = std::make_unique<TSkinManager>(gSkinsDir);
    skin_->LoadGraphics();
    // A second, non-owning name for skin_, which must be cleared or left unused once the window
    // frees the skin manager.
    gSkinManager = skin_.get();
    colors_ = SchemeFromColorElements(settings_.Colors, Font);
    scrobbler_ = std::make_unique<TScrobbler>();
    albumPopup_ = std::make_unique<vcl::TPopupMenu>(this);
    ratingMenu_ = std::make_unique<vcl::TPopupMenu>(this);

    // The first of three reads, each with its own moment. The engine's buffer size, the volume
    // switches and the album-count correction used further down come from this one.
    ReadTheaterSettings(*gSettings, TSettingsMoment::Create, settingsContext(), settings_);
    // Has to come before every part made below, as their constructors take dereferenced adapter
    // pointers.
    createAdapters();
    createMenusAndModes();
    // The dirty-check timer repaints only in state 1, and the delayed start-up refuses to run in
    // any higher state.
    gAppState = 1;
    // The engine reads songs' files and albums through the library's song model.
    songModel_ = std::make_unique<TLibrarySongModel>();
    // Registered before the engine is made, so that the engine finds a song model from its first
    // use on.
    SetSongModel(songModel_.get());
    // The mini player uses a fixed buffer size of 1500 instead of the saved one, and the saved
    // switches in the block below are skipped for it as well.
    audio_ = std::make_unique<TAudioManager>(Handle(), miniPlayer_ ? 1500 : settings_.Audio.BufferSize,
                                             kAlbumDeck);
    if (!miniPlayer_) {
        audio_->SetSingleBuffer(settings_.Audio.SingleBuffer);
        audio_->SetUseWaveVolume(settings_.Audio.UseWaveVolume);
        // The saved volume is applied only when the wave volume is off; with it on, the engine's
        // volume is left as it stands.
        if (!settings_.Audio.UseWaveVolume)
            audio_->SetVolume(settings_.Audio.Volume);
        audio_->SetFadeOverDurationAuto(settings_.Audio.FadeOverDurationAuto);
        audio_->SetSkipSilence(settings_.Audio.SkipSilence);
    }
    audio_->ShowRemainingTime = settings_.Audio.ShowRemainingTime;
    // The mini player made now is not one that a suspend asked to come back.
    if (miniPlayer_)
        WriteMiniPlayerRestart(*gSettings, false);
    // Holds back painting during creation and loading. The mini player lifts it in FormShow, the
    // theater at the end of tmDelayShowTimer; until then StartingUp reports true.
    RedrawSuppressed = true;

    // Computed before the library objects and the views, because the placeholder pictures need
    // CoverSize and the browser needs AlbumCount.
    sizing_ = ComputeScreenSizing(screenSize(), kBrowserMargin, kWindowFrame, kCoverGap,
                                  miniPlayer_ ? 0 : settings_.Layout.AlbumCountUserCorrection);
    parts_.protocol_ = std::make_unique<TCommandProtocol>(this, *parts_.commandAdapter_, miniPlayer_);
    parts_.nowPlaying_ = std::make_unique<TNowPlaying>(*parts_.playAdapter_, Handle(), gNowPlaying);
    parts_.playback_ = std::make_unique<TPlaybackCommands>(*parts_.playAdapter_, miniPlayer_);
    parts_.results_ = std::make_unique<TWorkerResultDispatcher>(*parts_.resultsAdapter_);
    parts_.timers_ = std::make_unique<TBackgroundTimers>(this, *parts_.resultsAdapter_);
    if (miniPlayer_)
        parts_.miniSnapshot_ = std::make_unique<TMiniPlayerSnapshot>(this, *parts_.playAdapter_, gNowPlaying);
    else
        createLibraryObjects();
    createServiceParts();
    createViews();
    createMouseAndSizing();
    createOptionsPages();
    connectBrowserOptions();
    createOptionExtras();
    createAnimationPage();

    tmDelayShow = new vcl::TTimer(this);
    tmDelayShow->SetEnabled(false);
    tmDelayShow->SetInterval(kDelayShowMs);
    tmDelayShow->SetOnTimer([this](vcl::TComponent*) { tmDelayShowTimer(); });
    tmDirtyCheck = new vcl::TTimer(this);
    tmDirtyCheck->SetEnabled(false);
    tmDirtyCheck->SetInterval(kDirtyCheckMs);
    // Pays off a repaint that RedrawScreen could only note in RedrawNeeded, at the latest about a
    // second after it becomes possible. Leaving state 1 stops this even if the timer still ticks.
    tmDirtyCheck->SetOnTimer([this](vcl::TComponent*) {
        if (RedrawNeeded && gAppState == 1)
            RedrawScreen(TTheaterViewServices::kRedrawNormal);
    });
    createUpkeepTimers();
    createStartUpUpkeep();
    OnShow = [this](vcl::TComponent*) { FormShow(); };
    OnClose = [this](vcl::TComponent*, vcl::TCloseAction&) { FormClose(); };
    // The limits are enforced first, so the sizing part works with a window size that is already
    // within them.
    OnResize = [this](vcl::TComponent*) {
        keepWindowLimits();
        parts_.windowSizing_->FormResize();
    };
    OnActivate = [this](vcl::TComponent*) {
        parts_.timers_->FormActivate();
        frameActivationChanged();
    };
    OnDeactivate = [this](vcl::TComponent*) {
        parts_.timers_->FormDeactivate();
        frameActivationChanged();
    };
    SetCaption(gWindowTitle);
    // On this first call the mode's starting rectangles are seeded from the settings read above.
    SetDisplayMode(displayMode_);
}

// Theater mode only. Calls that follow rely on the earlier ones: the organizer and file manager
// precede the scan merge, the bitmaps precede the main picture, and the filters precede the bars.
void TFrmImages::createLibraryObjects()
{
    fileManager_ = std::make_unique<TFileManager>(Handle());
    gFileManager = fileManager_.get();
    parts_.upkeep_ = std::make_unique<TAlbumListUpkeep>(this, *parts_.upkeepAdapter_);
    parts_.workers_ = std::make_unique<TAlbumWorkers>(*parts_.upkeepAdapter_);
    organizer_ = std::make_unique<TMultiAlbumOrganizer>();
    organizer_->LoadSettings(*gSettings);
    parts_.firstRun_ = std::make_unique<TFirstRun>(this, *parts_.newUserAdapter_, *gSettings);
    parts_.libraryLink_ = std::make_unique<TLibraryManagerLink>(*parts_.newUserAdapter_);
    parts_.scanStatus_ = std::make_unique<TScanStatus>(this, *parts_.newUserAdapter_);
    // The scan results reach the library through the upkeep, as the window's seam hands them on.
    scanMerge_ = std::make_unique<TScanResultMerge>(*fileManager_, *this);
    // The event is hooked before the play-state part exists, so the handler tests for it; an event
    // arriving in between is dropped.
    audio_->OnPlayStateChange = [this](TAudioManager*, int deck, int flags, int code, TSongInPlay* song) {
        if (parts_.playState_)
            parts_.playState_->PlayStateChanged(deck, flags, code, song);
    };
    parts_.playState_ = std::make_unique<TPlayStateHandler>(*parts_.playAdapter_);
    pictureServices_ = std::make_unique<TCoverPictureServices>();
    bitmaps_ = std::make_unique<TAlbumBitmaps>(Handle());
    gAlbumBitmaps = bitmaps_.get();
    bitmaps_->GetPlayingAlbum = [this] { return audio_ ? audio_->GetPlayingAlbum() : nullptr; };
    // Tells the cover manager whether an item is on screen. A main-picture request that matches
    // neither the latest album nor the latest song still falls through to the browser test. The
    // browser is made later, in createViews, so until then that test answers false.
    bitmaps_->IsItemShown = [this](TModelItem* item, bool, bool browserCover, bool mainPicture) {
        // The main picture shows the latest album's pictures, or its song's artist.
        if (mainPicture && audio_ && item
            && (item == audio_->GetLatestAlbum() || item == audio_->GetLatestSong()))
            return true;
        return browserCover && browser_ && browser_->SlotIndexOf(dynamic_cast<TAlbum*>(item)) >= 0;
    };
    mainPicture_ = std::make_unique<TMainPicture>(*bitmaps_);
    LoadPlaceholderPictures(gSkinsDir + QStringLiteral("/Default"), sizing_.CoverSize);
    createMainPicture();
    createFilters();
    createOptions();
    createInternetPages();
    createBars();
    LogLine(QStringLiteral("Starting File Manager Begin"));
    // Must precede the rescan loop below, which asks the file manager for its start folders.
    fileManager_->Start(*gSettings);
    LogLine(QStringLiteral("Starting File Manager End"));
    // The album cache is the library of the last run: the window shows it before any scan.
    TAlbumDiskCache::OpenGlobal(true, gLibraryCompilation->Members.get());
    // A damaged cache gave nothing: the library comes back from its folders.
    if (gAlbumDiskCache->Damaged) {
        // Queues a scan for each start folder. With no start folders the loop does nothing and the
        // library stays as the cache left it.
        for (int i = 0; i < fileManager_->GetStartDirectoryCount(); ++i)
            fileManager_->QueueFolderScan(fileManager_->GetStartDirectory(i), true);
    }
}

// Makes the views for the mode. The mini player gets only the play bar and its link to the
// theater; browser_ and the entries of renderers_ stay null there.
void TFrmImages::createViews()
{
    if (!miniPlayer_) {
        browser_ = std::make_unique<TAlbumBrowser>(*this);
        browser_->LoadSettings(*gSettings);
        browser_->CoversPerRow = sizing_.AlbumCount;
        browser_->CYSongs = settings_.Layout.CYBrowserSongs;
        ApplySchemeToBrowser(colors_, *browser_);
        for (int deck = 0; deck < int(renderers_.size()); ++deck) {
            const TRendererInfo& info = kRendererInfos[deck];
            renderers_[deck] = std::make_unique<TCompilationRenderer>(
                *this, deck, QString::fromLatin1(info.Name), info.Flags, info.ExternalItemType);
        }
    }
    if (miniPlayer_)
        theaterLink_ = std::make_unique<TTheaterLink>();
    // In theater mode the link pointer is null, which is how the bar is told there is no other
    // window to talk to.
    playerControls_ = std::make_unique<TPlayerControls>(*this, theaterLink_.get());
    if (!miniPlayer_)
        playerControls_->LoadSettings(*gSettings);
}

// The id must be 0 to 3, as it indexes the array directly. The result is null in mini mode and
// before createViews.
TCompilationRenderer* TFrmImages::Renderer(TRendererId id) const
{
    return renderers_[std::size_t(id)].get();
}

// The first show does the whole start-up before it returns; later shows only restart the upkeep
// timers and refresh the now-playing data.
void TFrmImages::FormShow()
{
    // The flag passed is true on the first show only, as firstShowDone_ is set near the end of
    // this method.
    showUpkeepTimers(!firstShowDone_);
    if (firstShowDone_) {
        UpdateNowPlaying();
        return;
    }
    ReadTheaterSettings(*gSettings, TSettingsMoment::Show, settingsContext(), settings_);
    applyMainPictureSettings();
    SetCaption(gWindowTitle);
    showServiceParts();
    if (!miniPlayer_) {
        CalcLayout(false);
        // The handler returns at once when the timer is disabled, so it is enabled just to let the
        // direct call on the next line through. Loading thus finishes inside this show rather than
        // on a later tick.
        tmDelayShow->SetEnabled(true);
        tmDelayShowTimer();
        tmDelayShow->SetEnabled(false);
        tmDirtyCheck->SetEnabled(true);
        win::PostMessage(win::HWND_BROADCAST, gWmStarted, Handle(), 0);
    } else {
        // The mini player has nothing to load, so painting is opened here, before its first
        // RedrawScreen, which would otherwise be dropped as suppressed.
        PaintEnabled = true;
        RedrawSuppressed = false;
        parts_.miniSnapshot_->tmMiniPlayerUpdate->SetEnabled(true);
        win::PostMessage(win::HWND_BROADCAST, gWmClientAdd, Handle(), 0);
        RedrawScreen(TTheaterViewServices::kRedrawNormal);
    }
    // Set only now, so IsStarted and FirstShowDone answer false to everything that runs during the
    // delayed start-up.
    firstShowDone_ = true;
    UpdateNowPlaying();
}

void TFrmImages::tmDelayShowTimer()
{
    if (!tmDelayShow->Enabled())
        return;
    // Disabled before the work starts, so a tick handled while the loading runs can't start it a
    // second time.
    tmDelayShow->SetEnabled(false);
    if (gAppState > 1 || miniPlayer_)
        return;
    LogLine(QStringLiteral("Enter delayed Show"));
    // A failure in one loading step skips the rest of the block but not what follows it. If
    // loading the albums throws, for instance, no song list is loaded, yet the window is still
    // unsuppressed and painted.
    try {
        ReadTheaterSettings(*gSettings, TSettingsMoment::StartUp, settingsContext(), settings_);
        RedrawSuppressed = true;
        // The songs of the album cache come unrated: the ratings file rates them all at once.
        LogLine(QStringLiteral("Ratings Rapid Load Begin"));
        if (auto* ratings = dynamic_cast<TRatings*>(gRatings))
            ImportRatingsXml(*ratings, gRatingsFile);
        LogLine(QStringLiteral("Ratings Rapid Load End"));
        LogLine(QStringLiteral("Loading Albums Begin"));
        // The albums come before the genre list and the song lists, so those are built with the
        // library already in place.
        LoadLibraryAlbums();
        LogLine(QStringLiteral("Loading Albums End"));
        buildGenreList();
        startServiceParts();
        fileManager_->StartMonitoring();
        // Keeps the engine silent while the song lists load; finishStartUp decides afterwards
        // whether to unmute it.
        audio_->SetMute(true);
        const bool playlistFirst = settings_.ActiveStream == 1;
        // Loads one panel from its file in the user folder: deck 0 reads gMyFolder +
        // "/Playlist.mph" and is the only one to pass true as the last argument. Decks 2 and 3
        // aren't loaded here.
        const auto load = [this](int deck, const QString& file) {
            renderers_[deck]->LoadSettings(*gSettings, QString::fromLatin1(kRendererInfos[deck].Name),
                                           gMyFolder + file, QString(), deck == 0);
        };
        // Both lists are loaded either way; ActiveStream decides only the order. With 1 the
        // playlist is first, with any other value the preview panel is.
        if (playlistFirst) {
            LogLine(QStringLiteral("Start loading Playlists"));
            load(0, QStringLiteral("/Playlist.mph"));
            load(1, QStringLiteral("/Preview.mph"));
        } else {
            LogLine(QStringLiteral("Start loading History"));
            load(1, QStringLiteral("/Preview.mph"));
            LogLine(QStringLiteral("End loading History"));
            load(0, QStringLiteral("/Playlist.mph"));
        }
        // Waits until both lists are loaded, whichever came first.
        renderers_[0]->UpdateDimming();
        renderers_[1]->UpdateDimming();
        // Comes last, so a playlist named on the command line is opened on top of the restored
        // one.
        renderers_[0]->OpenCommandLinePlaylist(arguments_);
    } catch (...) {
        LogError(QStringLiteral("Exception during initialization"));
    }
    // Outside the try block on purpose of order: were it skipped after an exception, RedrawScreen
    // would go on dropping every repaint.
    RedrawSuppressed = false;
    finishStartUp();
    PaintEnabled = true;
    RedrawScreen(TTheaterViewServices::kRedrawAfterLayout);
    // The first start opens the wizard, a later one plays on "/Play" and checks the library.
    parts_.firstRun_->Start();
    // Either the saved setting or the switch is enough, and the switch matches in any letter case,
    // so "/fullscreen" works too.
    if (settings_.DisplayModes.RealFullscreen
        || arguments_.contains(QStringLiteral("/Fullscreen"), Qt::CaseInsensitive))
        parts_.windowSizing_->ToggleRealFullscreen();
    // Without the privilege to raise it the program runs at the normal share.
    RaiseProcessPriority();
    LogLine(QStringLiteral("Exit delayed Show"));
}

// Brings the browser's AlbumCount in line with the shown list after the upkeep has filled it.
// Either half is skipped when its object doesn't exist, as in mini mode.
void TFrmImages::LoadLibraryAlbums()
{
    if (parts_.upkeep_)
        parts_.upkeep_->LoadLibraryAlbums();
    if (browser_)
        browser_->AlbumCount = shownAlbums_->Members->Count();
}

void TFrmImages::UpdateNowPlaying()
{
    if (parts_.nowPlaying_ && !miniPlayer_)
        parts_.nowPlaying_->UpdateNowPlaying();
}

// Switches the mode and then refits Offscreen, with the drop target released for the duration. A
// mini-player window ignores the requested mode and stays in mode 1.
void TFrmImages::SetDisplayMode(int Mode)
{
    RevokeDropTarget();
    // Mode 0 means no mode was set yet, so this runs on the first call only. Later switches must
    // not overwrite the rectangles kept since then with the saved ones.
    if (parts_.displayModes_->DisplayMode == 0) {
        // The rectangles each mode starts from: the saved ones, else the defaults.
        const QSize screen = screenSize();
        // Only the position of the mini window comes from the settings; its size is taken from the
        // default rectangle, which depends on the line height.
        const vcl::TRect mini = DefaultMiniPlayerRect(screen, layout_.LineHeight);
        parts_.displayModes_->MiniRect
            = QRect(settings_.DisplayModes.Mini, QSize(mini.Width(), mini.Height()));
        const QRect maxi = settings_.DisplayModes.Maxi;
        // A saved rectangle without positive width and height isn't valid to Qt, and the
        // provisional one for this screen takes its place.
        parts_.displayModes_->MaxiRect = maxi.isValid() ? maxi : ProvisionalMaxiRect(screen).ToQRect();
        parts_.displayModes_->MaxiWasMaximized = settings_.DisplayModes.Maximized;
    }
    displayMode_ = miniPlayer_ ? 1 : Mode;
    applyWindowLimits();
    parts_.displayModes_->SetDisplayMode(displayMode_);
    // Done after the switch, since the client size is that of the new mode only from then on.
    Offscreen.SetSize(ClientWidth(), ClientHeight());
    RegisterDropTarget();
}

// The deck is clamped into the range of renderers_, so an index of -1 gives 0 and 7 gives 3, and
// the result can be passed to Renderer.
TRendererId TFrmImages::currentRendererId() const
{
    const int deck = audio_ ? audio_->GetCurrentDeckIndex() : kAlbumDeck;
    return TRendererId(std::clamp(deck, 0, 3));
}

// Only asks the form to close; the closing sequence itself runs from the OnClose handler set in
// FormCreate.
void TFrmImages::QuitZorvane()
{
    Close();
}
