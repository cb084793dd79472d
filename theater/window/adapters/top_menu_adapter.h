#pragma once

// TTopMenuAdapter: the window's side of the top-menu commands (TTopMenuHost): the menu bar, the
// title-bar menus, the Help menu and the mini player's top bar. It answers from the window's own
// commands, its popup, menus, display modes and settings, the View menu's panels, the file
// manager and the "Album Art" options page; the exit (command 1) is the menus' host's, which
// closes the window for every exit item alike; the minimise and the tray come from the command
// protocol's host, the post to the theater from the playback's host and the message box from the
// host of "Delete from disk", whose calls they are. It touches only the references below. Window
// thread only.

#include "theater/window/base/part.h"
#include "theater/window/menus/top_menu_commands.h"

class TAlbumArtPage;
class TDeleteFilesHost;
class TDisplayModes;
class TFileManager;
class TOptionsPanel;
class TPlaybackHost;
class TTheaterCommandHost;
class TTheaterDialogServices;
class TTheaterMenus;
class TTheaterViewServices;
class TTheaterWindow;
class TWindowMenuHost;
class TWindowPopup;
class TfrmThOptions;
struct TTheaterSettings;

class TTopMenuAdapter final : public TTopMenuHost {
public:
    TTopMenuAdapter(TTheaterWindow& window, TTheaterViewServices& views, TTheaterDialogServices& dialogs,
                    TTheaterSettings& settings, TTheaterCommandHost& commands, TPlaybackHost& playbackHost,
                    TDeleteFilesHost& deleteFilesHost, TWindowPart<TWindowPopup> popup,
                    TWindowPart<TTheaterMenus> menus, TWindowPart<TDisplayModes> displayModes,
                    TWindowPart<TWindowMenuHost> menuHost, TWindowPart<TFileManager> fileManager,
                    TWindowPart<TAlbumArtPage> albumArtPage, TWindowPart<TOptionsPanel> options,
                    TWindowPart<TfrmThOptions> optionsHost);

    void ExitTheater() override;
    void MinimizeApplication() override;
    void OpenTopMenu(TTopMenuKind menu, vcl::TPoint at) override;
    void ShowStudio() override;
    void ShowAbout() override;
    void HideInTray() override;
    // Command 12: the album-art page's manual search panel, shown with the options on its
    // "Search Now" sheet, or hidden there again.
    void ToggleAlbumArtSearchPanel() override;
    void ToggleMiniMode() override;
    // Command 14: the mini window's options menu, its check marks from the display modes' options.
    void ShowSkinsMenu() override;
    void ShowToGo() override;
    void ToggleAutoHidePlaylist() override;
    void OpenLibraryManager(const QString& folder) override;
    QString ScannedFolder() const override;
    bool TheaterVisible() const override;
    bool PostToTheater(int code) override;
    void BringUpTheater() override;
    QString HelpText(int id) const override;
    void ShowMessage(const QString& text, const QString& caption) override;
    void OpenUrl(const QString& address) override;
    void EnterQuickHelp() override;
    void OpenHelpDocument() override;

private:
    TTheaterWindow& window_;
    TTheaterViewServices& views_;
    TTheaterDialogServices& dialogs_;
    TTheaterSettings& settings_;
    TTheaterCommandHost& commands_;
    TPlaybackHost& playbackHost_;
    TDeleteFilesHost& deleteFilesHost_;
    TWindowPart<TWindowPopup> popup_;
    TWindowPart<TTheaterMenus> menus_;
    TWindowPart<TDisplayModes> displayModes_;
    TWindowPart<TWindowMenuHost> menuHost_;
    TWindowPart<TFileManager> fileManager_;
    TWindowPart<TAlbumArtPage> albumArtPage_;
    TWindowPart<TOptionsPanel> options_;
    TWindowPart<TfrmThOptions> optionsHost_;
};
