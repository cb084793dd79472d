#pragma once

// The theater window's side of its menus (menus/menus.h), of the View menu's panel switches
// (menus/view_panels.h), of its display modes (menus/display_modes.h) and of its own frame (menus/frame.h):
// each answer is an operation of the window's form, its views or its parts, on the context of the
// last right click where the album menu asks. It may touch only what its constructor is handed:
// the window's own side, the state its adapters share (how it is being closed), the views' seam,
// the settings and the layout, the parts listed below, and the mouse's and the playback's hosts
// for the frame's maximise switch and its posted commands. Private to the window; window thread
// only.

#include "platform/xdg/open_with.h"
#include "theater/window/base/part.h"
#include "theater/window/menus/display_modes.h"
#include "theater/window/menus/frame.h"
#include "theater/window/menus/menus.h"
#include "theater/window/menus/view_panels.h"
#include "theater/window/options/ext_player_page.h"

#include <QList>

#include <map>

class TAlbum;
class TAlbumBitmaps;
class TAlbumBrowser;
class TLanguageSwitch;
class TLyricsSearch;
class TMainPicture;
class TMainPicturePainter;
class TPlaybackHost;
class TScrobbler;
class TSong;
class TTheaterMouse;
class TTheaterMouseHost;
class TTheaterViewServices;
class TTheaterWindow;
class TWindowCommon;
class TWindowSizing;
struct TAlbumPopupFacts;
struct TQuerySites;
struct TTheaterLayout;
struct TTheaterSettings;

class TWindowMenuHost final : public TTheaterMenusHost,
                              public TViewPanelsHost,
                              public TDisplayModesHost,
                              public TWindowFrameHost {
public:
    // The window makes its adapters before its parts: each part is read through the window's
    // holder of it (base/part.h).
    TWindowMenuHost(TTheaterWindow& window, TWindowCommon& common, TTheaterViewServices& views,
                    TTheaterSettings& settings, TTheaterLayout& layout, TTheaterMouseHost& mouseHost,
                    TPlaybackHost& playbackHost, TWindowPart<TLanguageSwitch> language,
                    TWindowPart<TTheaterMouse> mouse, TWindowPart<TAlbumBrowser> browser,
                    TWindowPart<TTheaterMenus> menus, TWindowPart<TViewPanels> viewPanels,
                    TWindowPart<TDisplayModes> displayModes, TWindowPart<TWindowSizing> windowSizing,
                    TWindowPart<TAlbumBitmaps> bitmaps, TWindowPart<TMainPicture> mainPicture,
                    TWindowPart<TMainPicturePainter> mainPainter, TWindowPart<TLyricsSearch> lyricsSearch,
                    TWindowPart<TQuerySites> querySites, TWindowPart<TScrobbler> scrobbler);

    // TTheaterMenusHost.
    void TopMenuCommand(int command) override;
    void HelpItemClick(vcl::TMenuItem* item) override;
    void ShowOptions(int page, const QString& subPageControl, const QString& subPage) override;
    void ManageMusicLibrary() override;
    void BatchProcessFiles() override;
    void ViewMenuClick(int tag) override;
    void AutoHideWhenMaximizedClick() override;
    void ShowMiniPlayerNow() override;
    void ToggleTrayShowMini() override;
    void ToggleRealFullscreen() override;
    void ToggleMinimizeToTray() override;
    // The View menu's export and outside-player items (adapters/view_items.cpp).
    void ToggleTrayShowCDArt() override;
    void ShowLastFmPlayer() override;
    void ToggleMsnNowPlaying() override;
    void ViewMiniMode() override;
    void ShowApplication(bool maximized) override;
    void PauseInternetClick(vcl::TMenuItem* item) override;
    void TakeOut() override;
    void DeleteTargetFiles() override;
    void ManageAlbumFolder() override;
    void LyricsCommand(TLyricsMenuCommand command) override;
    void ArtistTextCommand(TArtistTextMenuCommand command) override;  // adapters/lyrics_commands.cpp
    // A song list's lyrics icon (adapters/lyrics_commands.cpp): the song's lyrics stored with the
    // state it is given (empty text: removed), the overlay following; or the song's search queued
    // on the lyrics worker (a playlist's entry is no song of an album to search for).
    void StoreLyrics(TSong* song, const QString& text, int state);
    void LookUpLyrics(TSong* song);
    // The album's songs that still need lyrics queued on the lyrics worker, with retryFailed the
    // songs searched before without result too ("All Missing"); without it, as the automatic
    // search of a newly played album and the switch that turns it on queue them.
    void QueueMissingLyrics(TAlbum* album, bool retryFailed);
    void ArtistInfoSearchClick(vcl::TMenuItem* item) override;  // adapters/view_items.cpp
    void PictureCommand(TPictureMenuCommand command) override;
    void AlbumArtCommand(TAlbumArtMenuCommand command) override;
    void MiniOptionClick(TMiniOption option) override;  // adapters/mini_options.cpp
    void MiniColorClick(int tag) override;  // adapters/mini_options.cpp
    // Every exit item of the window, and the frame's and the top menu's close (menus/exit_menu.h).
    void mnExitTheaterClick(TExitItem sender) override;

    // ---- the album menu's picture items (adapters/picture_menu.cpp) ------------------------------
    // The picture facts of the menu about to open (a picture with a file, the album's pictures,
    // its front picture, the lyrics over it) and, for the main picture, its "Open With" programs.
    void PreparePictureItems(TAlbumPopupFacts& facts);
    void RenamePicture(int tag) override;
    void OpenPictureWith(int index) override;
    // "Refresh": the right-clicked pictures read from their files again.
    void RefreshPictures();

    // ---- the album menu's outside programs and folder commands (adapters/files_menu.cpp) ----------
    // The outside player's items, the ".m3u" "Open with" programs and the right-clicked album's
    // links (the "*.url" files of its picture folder, read as the menu opens) of the menu about
    // to open.
    void PrepareFilesItems(TAlbumPopupFacts& facts);
    // The outside players of the "External Player" page: the one the user browsed to leads the
    // ".m3u" "Open with" programs.
    void SetExtPlayers(const QList<TExtPlayer>& players);
    void ExtPlayerEnqueue(bool enqueue) override;
    void OpenFilesWith(int index) override;
    void ExploreFiles() override;
    void RescanAlbum() override;
    // The studio takes the command on the right-clicked album's folder and song, and is started
    // with them when it does not run.
    void StudioCommand(int tag) override;
    void OpenAlbumLink(int index) override;
    // "My Page" shows while scrobbling is on with a user name; it opens the user's page of the
    // service.
    void PrepareScrobblerItems(TAlbumPopupFacts& facts);
    void LastFmMyPage() override;

    // TViewPanelsHost.
    bool Started() const override;
    int CurrentDeck() const override;
    int WindowWidth() const override;
    int ScreenWidth() const override;
    QRect AltImageRect() const override;
    QRect TargetImageRect() const override;
    void SetAltImageRect(const QRect& box) override;
    void ExitFullscreenPic() override;
    void CalcLayout(int slideMs) override;
    void RedrawWith(int flags) override;
    void SetPlaylistHistoryOption(bool on) override;

    // TDisplayModesHost.
    QRect FrameRect() const override;
    void PlaceWindow(const QRect& frame, TZOrder order) override;
    void SetZOrder(TZOrder order) override;
    void SetFrameless(bool frameless) override;
    bool IsMaximized() const override;
    bool IsMinimized() const override;
    void ShowMaximized() override;
    void ShowNormal() override;
    void SetTaskbarButtonVisible(bool) override {}  // Qt has no taskbar switch of its own
    void RaiseToGoWindow() override;
    void RedrawAll() override;
    bool WindowVisible() const override;
    bool CursorInClient() const override;
    bool NoWindowOfProgramFocused() const override;
    void TakeFocus() override;
    bool SetWindowAlpha(int alpha) override;
    bool TheaterMode() const override;
    bool TrayAvailable() const override;
    void ShowCDArt() override;
    void HideWindow() override;
    void MinimizeApplication() override;
    void RefreshSnapshot() override;
    void ShowMiniPlayer() override;

    // TWindowFrameHost (MinimizeApplication above).
    void ExitTheater() override;
    void ToggleMaximized() override;
    bool PostToTheater(int code) override;
    void OpenTitleMenu(int zone) override;

private:
    // The folders and the file the studio commands and "Explore..." act on: the right-clicked
    // album (or the clicked song's), its folder, the library's start folder that holds it (else
    // the folder two levels up), and the clicked song or else the album's first one; false
    // without an album whose folder is there.
    struct TStudioPaths {
        QString Root, Folder, File;
    };
    bool getStudioPaths(TStudioPaths& paths) const;
    // The link files the "Album URLs" items were made from.
    QStringList albumUrlFiles_;
    // The files' "Open with" programs: the browsed-to player first, then the desktop's.
    QList<TOpenWithProgram> filesOpenWith();
    QList<TOpenWithProgram> browsedPlayers_;
    // Window flags change only on a hidden window: a shown one is shown again afterwards.
    void setWindowFlag(Qt::WindowType flag, bool on);
    // The switches and check marks back into the window's settings after a View menu change.
    void keepSwitches();
    // The song's lyrics stored (empty: removed) with its lyrics state; the overlay follows, and
    // the screen unless the caller repaints once for several songs (adapters/lyrics_commands.cpp).
    void setSongLyrics(TSong* song, const QString& text, bool redraw = true);
    // The file of the picture the main box shows; empty for a placeholder or a file gone.
    QString shownPictureFile() const;
    // The desktop's programs for the file's type, read once per extension.
    const QList<TOpenWithProgram>& openWithPrograms(const QString& file);
    std::map<QString, QList<TOpenWithProgram>> openWithByExtension_;
    // The picture the "Open With" items were made for.
    QString openWithFile_;
    // Every song of the album given the text, then one repaint of the overlay.
    void setAlbumLyrics(TAlbum* album, const QString& text);
    // "Edit...": the song's stored text in the lyrics editor, kept when the user saves.
    void editSongLyrics(TSong* song);
    // The text in the lyrics editor, half the picture box wide in the overlay's font and centred
    // on the window; true when the user saved it.
    bool editInLyricsEditor(QString& text);
    // The artist's text replaced in the lyrics store (empty: removed); the overlay follows when
    // it shows that artist's text, and the screen is repainted.
    void setArtistText(const QString& artist, const QString& text);

    TTheaterWindow& window_;
    TWindowCommon& common_;
    TTheaterViewServices& views_;
    TTheaterSettings& settings_;
    TTheaterLayout& layout_;
    // The frame's maximise switch and its posted commands are the mouse's and the playback's.
    TTheaterMouseHost& mouseHost_;
    TPlaybackHost& playbackHost_;
    TWindowPart<TLanguageSwitch> language_;
    TWindowPart<TTheaterMouse> mouse_;
    TWindowPart<TAlbumBrowser> browser_;
    TWindowPart<TTheaterMenus> menus_;
    TWindowPart<TViewPanels> viewPanels_;
    TWindowPart<TDisplayModes> displayModes_;
    TWindowPart<TWindowSizing> windowSizing_;
    TWindowPart<TAlbumBitmaps> bitmaps_;
    TWindowPart<TMainPicture> mainPicture_;
    TWindowPart<TMainPicturePainter> mainPainter_;
    TWindowPart<TLyricsSearch> lyricsSearch_;
    TWindowPart<TQuerySites> querySites_;
    TWindowPart<TScrobbler> scrobbler_;
};
