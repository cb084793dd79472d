#pragma once

// What the theater window and the mini player keep in the settings store between runs: one
// typed record with every value the window's life cycle reads and writes, and the moments at
// which it does so. Values whose option controls arrive later live here too, with the state
// their control would start in as the default, so the options pages only bind to fields.
//
// Reading never resets the record: a value that is missing (or not a number) keeps what the
// field holds, and a freshly made record holds the defaults. Numbers with a range are clamped
// into it when read. Main thread (the settings object is not guarded).

#include "theater/window/base/colors.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>

class TkxIniFile;

// When a value is read or written: the window's creation, its first show, the delayed
// start-up, the closing handler, the settings save at close, the final destruction, and an
// option's own handler (which writes the moment the user changes it).
enum class TSettingsMoment { Create, Show, StartUp, Close, Save, Destroy, Option };

inline constexpr int kFilterGroupCount = 4;  // charts, ratings, years, added
inline constexpr int kFilterFlagCount = 57;  // one per filter check box, by the box's tag
inline constexpr int kBarStateCount = 5;  // the filter bars' expandable bars
inline constexpr int kFolderLevelStateCount = 21;  // the folder bar's levels
inline constexpr int kEqualizerBands = 10;

struct TTheaterSettings {
    struct Audio {  // "AudioManager"
        int BufferSize = 1500;
        bool UseWaveVolume = true;
        int Volume = 50;
        bool UseTrackFadeOverUser = true;
        bool UseTrackFadeOverAuto = true;
        int FadeOverDurationAuto = 5000;
        int FadeOverDurationUser = 800;
        bool ShowRemainingTime = false;
        bool DetectGap = false;
        int GapDetectVolume = 30;
        int GapDetectionStart = 4000;
        int SilenceDetectStart = 2000;
        bool SkipSilence = false;
        bool SingleBuffer = true;
    } Audio;

    struct Autosave {  // "Autosave": keys are the option controls' names
        bool Playlists = true, Ratings = true, Lyrics = true, Tags = true, Charts = true;
        int PlaylistsTimeout = 15, RatingsTimeout = 30, LyricsTimeout = 30, TagsTimeout = 30;
        int ChartsTimeout = 30;
    } Autosave;

    bool MSNShowNowPlaying = false;  // "External"

    struct BrowserBars {
        bool StartDirBarLocked = false, BrowserBarLocked = false, SortBarLocked = false;
        bool GenreBarLocked = false, SymbolBarLocked = false;
        bool SymbolNewVisible = false, SymbolGreatVisible = true, SymbolUnratedVisible = false;
        bool SymbolForgottenVisible = false, SymbolPopularVisible = true;
    } BrowserBars;

    struct Gui {
        QFont MainFont;  // defaults: the form's font (TTheaterSettingsContext)
        QFont DummyFont;  // its point size is always 8
        bool DummyFontItalic = false;
        bool SearchSongs = true;
        int TextHeightPlus = 0;
        QFont LyricsFont;
        bool AutoHidePanels = true;
        bool AutoHidePanelsWhenMaximized = true;
    } Gui;

    struct Keys {
        // The album browser's step times (ms) for the arrow keys and the page keys, within their
        // track bars' ranges.
        static constexpr int kScrollMin = 60, kScrollMax = 400;
        static constexpr int kPageScrollMin = 70, kPageScrollMax = 700;
        int BrowserSpeedScroll = 300;
        int BrowserSpeedPageScroll = 500;
        int Version = 0;
        bool MMUse = true, MMHook = true;
        bool MMPlayPause = true, MMPlay = true, MMPause = true, MMStop = true, MMNextTrack = true;
        bool MMPrevTrack = true, MMFastForward = true, MMRewind = true;
        bool MMFastForwardWhenHeldDown = true, MMRewindWhenHeldDown = true;
        bool MMPausePlayPause = true, MMPausePauseOnly = false;
        bool MMStopAsPause = true, MMStopAsStop = false;
        bool MMVolumeUp = false, MMVolumeDown = false, MMMute = false;
    } Keys;

    struct MiniPlayer {
        bool AlwaysOnTop = true, AutoFocus = true, SkinFadeOut = true;
        bool ExitTheaterOnClose = false;
        bool UseMainColors = true;
        // The strip's own colours while it does not use the main ones ("Colors" in its menu):
        // its text, its top line's marks and its controls, first those of the main scheme.
        vcl::TColor FontColor = DefaultColorElements()[clrPlayBar].Text;
        vcl::TColor HeaderColor = DefaultColorElements()[clrTopMenuBar].Text;
        vcl::TColor ControlsColor = DefaultColorElements()[clrPlayBarControls].Fill;
    } MiniPlayer;

    struct AlbumSort {  // "Album Browser"
        bool IgnoreArtistThe = false, SortByAlbumName = false, SortArtistAlbumsByName = false;
    } AlbumSort;

    struct CDArt {  // "CD-Art Display"
        bool AutoOpen = false, AutoClose = false, ShowWhenInTray = false;
    } CDArt;

    struct Filters {
        std::array<bool, kFilterGroupCount> Groups = {true, true, true, true};
        std::array<bool, kFilterFlagCount> Enabled {};
        int SimSimilarity = 30;
        bool SimIncludeOriginal = false;
        bool OptFilterSimUseMaxArtists = true;
        int OptFilterSimMaxNumArtists = 10;
        bool ArtistSimAutoDeactivateOthers = true, ArtistSimAutoSortByArtistSim = true;
        bool ArtistSimAutoScrollToFirst = true;
        bool AddedAutoDeactivateOthers = true, AddedAutoSortByDateAdded = true, AddedAutoScrollToFirst = true;
        bool PopularAutoDeactivateOthers = false, PopularAutoSortByPopularity = true;
        bool PopularAutoScrollToFirst = true;
        bool ForgottenAutoDeactivateOthers = false, ForgottenAutoSortByDateLastListened = false;
        bool ForgottenAutoScrollToFirst = false;
        bool AlbumRatingAutoDeactivateOthers = false, AlbumRatingAutoSortByAlbumRating = false;
        bool AlbumRatingAutoScrollToFirst = false;
        int PopularMinutes = 30;
        int ForgottenDays = 180;
    } Filters;

    struct AlbumRatingFilter {  // "FilterAlbumRating", written only
        bool Enabled = false, UnratedOnly = false, IncludeUnrated = false;
        int Min = 0, Max = 0;
    } AlbumRatingFilter;

    bool ImageCacheAutomatic = true;  // "ImageCache" / "Automatic"

    struct DisplayModes {
        bool ShowMiniPlayer = false;
        QPoint Mini;  // MiniX, MiniY: default from the context
        QRect Maxi;  // MaxiLeft .. MaxiBottom: default from the context's desktop
        bool Maximized = false;
        bool RealFullscreen = false;
    } DisplayModes;

    struct Panels {
        bool ArtistPlaylist0 = true, ArtistPlaylist1 = true, CustomPlaylist0 = true, CustomPlaylist1 = true;
        bool ShowPlaylistHistory1 = true, ShowArtistHistory1 = true;
        bool ShowPlaylistHistory0 = true, ShowArtistHistory0 = true;
    } Panels;

    bool ShowFolderFilterBar = true;  // "FilterBars"
    // "FilterBars": the expansion bytes of the bars and of the folder levels as the window
    // closed; 0: none stored.
    std::array<std::uint8_t, kBarStateCount> BarStates {};
    std::array<std::uint8_t, kFolderLevelStateCount> FolderLevelStates {};

    struct SleepTimer {
        int Mode = 1;  // 1 pause, 2 exit, 3 suspend, 4 hibernate, 5 shut down, 6 log off
        int SuspendTimeout = 30;
    } SleepTimer;

    bool ArtistInfoAutoSearch = true;  // "Artist Info" / "AutoSearch"
    bool MinimizeToTray = false;  // "View"

    struct ExtPlayer {
        bool ExtPlayerEnabled = false, ExtPlayerSynchPlayback = true;
        bool ExtPlayerDefPlaylists = false, ExtPlayerDefArtists = false, ExtPlayerDefAlbums = false;
        bool ExtPlayerDefSongs = false;
        int ExtPlayerWaitFor = 1000;
        bool ExtPlayerDisableLastFM = false;
        QString ExtPlayerName;
        bool ExtPlayerMenuPlayIn = true, ExtPlayerMenuEnqueue = true, ExtPlayerClearSelection = true;
        bool ExtPlayerShowButton = false;
        bool DefaultMute = false;
        QString CustomExe;  // written only
    } ExtPlayer;

    struct ScreenLayout {  // "Layout <width>x<height>", one section per screen size
        int AlbumCountUserCorrection = 0;
        int CYBrowserSongs = 100;
        bool UseCustomMainRect = false;
        QRect CustomRect;  // default: the context's computed main-picture rectangle
        int MainTop = 0;  // written only
    } Layout;

    struct Fading {
        int Timeout = 120, Percentage = 100, Speed = 6;
        bool Active = false;  // written only; the option starts off
    } Fading;

    struct AlbumAnim {
        int AutoScrollDelay = 400;
        bool StartupAnim = false;
        int StartupAnimDuration = 400;
        bool ExitAnim = true;
        int ExitAnimDuration = 800;
        bool AutoMaximize = false;
        int AutoMaximizeInterval = 300000;
        bool FadeMainImage = true;  // written only; always on at start
        int FadeMainImageDuration = 1200;
        int XInfoDelay = 1500;
        bool LinkAlbumArtFadeOverToVolumeCrossover = false;  // written only; off at start
    } AlbumAnim;

    struct UiTheater {  // "UI-Theater"
        bool ReverseWheel = false, DblClickTray = false, TitleBarMenu = true, StandardFrame = false;
    } UiTheater;

    int Sharpening = 0;  // "Theater Settings": index of 5 choices
    bool ShowPerformanceCounter = false;  // written only; the option starts off

    struct ImageLoading {  // written only; these are the options' values at every start
        int ImageLoading = 1;
        bool LoadImagesBkgnd = true, LoadImagesOriginal = false, LoadImagesThumbs = true;
    } ImageLoading;

    struct Images {
        int MaxImageMag = 5;  // -1: no choice selected (nothing written)
        int FullScreenImageQuality = 2;  // 2 standard, 3 high, 4 high and sharp
    } Images;

    struct Fx {
        bool AmplifyAlbums = false, AmplifyPlaylists = false, UseEqualizer = false;
        std::array<int, kEqualizerBands> EQ = {15, 15, 15, 15, 15, 15, 15, 15, 15, 15};
    } FX;

    struct Lyrics {
        bool DisplayLyrics = false, DisplayInfos = true, CenterText = true;
        bool LyricsRenderBrightnessAdjust = false;
        bool CancelSearch = true;
        int CancelSearchSongCount = 5;
        int Transparency = 70;
        int TextBrightness = 210;
        bool AutoSearch = true, SearchMusicFiles = true, SearchInternet = true;
    } Lyrics;

    // Written when the window is destroyed.
    QString RatingsFile;  // "Ratings" / "File"
    bool AlbumCacheEnabled = false;  // "Cache" / "Enabled"

    int ActiveStream = 1;  // "Streams" / "Active": the deck current at close (0 playlists, 1 albums)

    // The 28 colour elements at their built-in colours (the colour schemes come later).
    TColorElements Colors = DefaultColorElements();
};

// What the defaults and clamps that depend on the machine and the form are computed from.
struct TTheaterSettingsContext {
    bool MiniPlayer = false;  // mini-player mode: only the values marked for it
    QSize Screen {1920, 1080};  // names the screen-size section
    QRect Desktop {0, 0, 1920, 1050};  // the work area the maxi window is centred in
    int MonitorCount = 1;
    // The size the system gives a maximised window; its aspect decides whether panels hide
    // automatically when maximised. Empty: unknown (the option defaults to on).
    QSize MaximizedSize;
    QFont FormFont;
    QFont DummyElementFont;
    QRect MainPictureRect;  // the computed main-picture rectangle
    QPoint MiniDefault;  // the computed default mini-player position
    bool StartupAnimAvailable = true;
    bool ExitAnimAvailable = true;
};

// "Layout 1920x1080" for that screen size.
QString ScreenLayoutSection(QSize screen);

// Reads every value whose read moment is `moment` (create also sets the computed defaults
// first). Besides the plain reads: "Volume" is read only while the wave volume is off; the
// charts filter group always starts off and filter flag 0 always on; "DummyFont" gets point
// size 8; the maxi rectangle is kept on a single monitor, the mini position on screen; an
// older "Keys" section (no "Version") takes "UseMMKeys" for both multimedia options and is
// marked Version 1 in the store at once.
void ReadTheaterSettings(TkxIniFile& ini, TSettingsMoment moment, const TTheaterSettingsContext& context,
                         TTheaterSettings& settings);

// Writes every value whose write moment is `moment`.
void WriteTheaterSettings(TkxIniFile& ini, TSettingsMoment moment, const TTheaterSettingsContext& context,
                          const TTheaterSettings& settings);

// "MiniPlayer" / "Restart": the mini player writes false when it is made and true when a
// suspend closes it; the theater takes it (reads and clears it) on resume.
void WriteMiniPlayerRestart(TkxIniFile& ini, bool restart);
bool TakeMiniPlayerRestart(TkxIniFile& ini);
