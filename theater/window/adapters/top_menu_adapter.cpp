// TTopMenuAdapter: the top-menu commands answered from the window's own commands, its menus,
// popup and display modes, the View menu's panels, the file manager and the "Album Art" page.

#include "theater/window/adapters/top_menu_adapter.h"

#include "foundation/process/environment.h"
#include "foundation/process/help_texts.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/process/program_globals.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_info.h"
#include "online/services/web_browser.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/timer.h"
#include "theater/dialogs/about_form.h"
#include "theater/dialogs/options_host.h"
#include "theater/dialogs/theater_dialog_services.h"
#include "theater/dialogs/to_go_form.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/adapters/menus_host.h"
#include "theater/window/base/settings.h"
#include "theater/window/base/window.h"
#include "theater/window/input/popup.h"
#include "theater/window/menus/delete_files.h"
#include "theater/window/menus/display_modes.h"
#include "theater/window/menus/exit_menu.h"
#include "theater/window/menus/menus.h"
#include "theater/window/menus/view_panels.h"
#include "theater/window/options/album_art_page.h"
#include "theater/window/options/panel.h"
#include "theater/window/playback/command_protocol.h"
#include "theater/window/playback/commands.h"

// Turns the top menu's commands into calls on the parts that carry them out, so that almost no
// state lives here. The constructor only stores references and part handles, and each part is
// reached through its handle when a command runs. Most methods are a single forward or a query
// with an empty answer for a missing part. The album art search toggle and the skins menu do more:
// they first read the current state of the options or settings, then act on it in a fixed order.
TTopMenuAdapter::TTopMenuAdapter(TTheaterWindow& window, TTheaterViewServices& views,
                                 TTheaterDialogServices& dialogs, TTheaterSettings& settings,
                                 TTheaterCommandHost& commands, TPlaybackHost& playbackHost,
                                 TDeleteFilesHost& deleteFilesHost, TWindowPart<TWindowPopup> popup,
                                 TWindowPart<TTheaterMenus> menus, TWindowPart<TDisplayModes> displayModes,
                                 TWindowPart<TWindowMenuHost> menuHost, TWindowPart<TFileManager> fileManager,
                                 TWindowPart<TAlbumArtPage> albumArtPage, TWindowPart<TOptionsPanel> options,
                                 TWindowPart<TfrmThOptions> optionsHost)
    : window_(window), views_(views), dialogs_(dialogs), settings_(settings), commands_(commands),
      playbackHost_(playbackHost), deleteFilesHost_(deleteFilesHost), popup_(popup), menus_(menus),
      displayModes_(displayModes), menuHost_(menuHost), fileManager_(fileManager),
      albumArtPage_(albumArtPage), options_(options), optionsHost_(optionsHost)
{}

void TTopMenuAdapter::ExitTheater()
{
    // Takes the route of the exit menu's own click handler, with the item telling it which entry
    // was chosen.
    menuHost_->mnExitTheaterClick(TExitItem::Exit);
}

void TTopMenuAdapter::MinimizeApplication()
{
    commands_.MinimizeApplication();
}

void TTopMenuAdapter::OpenTopMenu(TTopMenuKind menu, vcl::TPoint at)
{
    // The horizontal position goes in second and the vertical one last, with two switches between
    // them.
    popup_->MyPopup(window_.TopMenuPopup(menu), at.x(), false, true, at.y());
}

// The leading :: is needed: without it the call would find this method again and recurse without
// end.
void TTopMenuAdapter::ShowStudio()
{
    ::ShowStudio();
}

void TTopMenuAdapter::ShowAbout()
{
    vcl::TForm& form = window_.Form();
    // The dialog lives on the stack, so it exists only until this method returns.
    TfrmAbout about(&form);
    const vcl::TRect theater = form.BoundsRect();
    // Centres the dialog on the theater window: with the window at left 100 and 1000 wide, a
    // dialog 400 wide goes to 100 + 600 / 2 = 400. A dialog wider than the window gets a negative
    // offset and overhangs both sides.
    about.SetBounds(theater.Left + (theater.Width() - about.Width()) / 2,
                    theater.Top + (theater.Height() - about.Height()) / 2, about.Width(), about.Height());
    about.ShowModal();
}

void TTopMenuAdapter::HideInTray()
{
    commands_.HideInTray();
}

// The manual search panel lies on the "Search Now" sheet of the options: shown there, it is
// hidden again; otherwise the options come up on that sheet with the panel.
void TTopMenuAdapter::ToggleAlbumArtSearchPanel()
{
    TAlbumArtPage* page = albumArtPage_.get();
    TOptionsPanel* panel = options_.get();
    // All three parts are needed below; if one is missing, the command does nothing.
    if (!page || !panel || !optionsHost_)
        return;
    // The panel counts as shown only if the options are open on both the right page and its inner
    // sheet. A panel left visible behind another sheet is therefore brought to the front, not
    // hidden.
    const bool shown = optionsHost_->Showing() && panel->ctrlOptionsPage->ActivePage() == panel->tabAlbumArt
        && panel->ctrlAlbumArtPages->ActivePage() == panel->tabAlbumArtSearchNow
        && page->pnlAlbumArtSearchManual->Visible();
    if (shown) {
        page->ShowAlbumArtSearchPanel(false);
        // The options stay open, so the focus is handed back to the theater explicitly.
        views_.FocusWindow();
        return;
    }
    window_.ShowOptions(panel->tabAlbumArt, panel->ctrlAlbumArtPages, panel->tabAlbumArtSearchNow);
    page->ShowAlbumArtSearchPanel(true);
}

void TTopMenuAdapter::ToggleMiniMode()
{
    window_.ToggleMiniMode();
}

// Shown at the cursor while the mouse-over check rests (the fades must not run under an open
// menu); the items' switches are the window's menu host's (adapters/mini_options.cpp).
void TTopMenuAdapter::ShowSkinsMenu()
{
    TDisplayModes& modes = *displayModes_;
    const TDisplayModeOptions& options = modes.Options;
    TMiniOptionChecks checks;
    // The ticks are gathered afresh at each opening and set before the popup. Two come from the
    // mini player's settings, the other four from the display modes' options.
    checks.UseMainColors = settings_.MiniPlayer.UseMainColors;
    checks.AutoFocus = options.AutoFocus;
    checks.FadeOut = options.FadeOut;
    checks.AlwaysOnTop = options.AlwaysOnTop;
    checks.HideFromTaskbar = options.HideFromTaskbar;
    checks.ExitTheaterOnClose = settings_.MiniPlayer.ExitTheaterOnClose;
    menus_->SetMiniChecks(checks);
    // Must come before the popup, which returns only once the menu has closed.
    modes.tmMouseOver->SetEnabled(false);
    // Here -1 stands for the cursor position, where OpenTopMenu passes a real coordinate.
    popup_->MyPopup(menus_->mnSkins, -1, false, false, 0);
    // Unless "Exit" in the menu closed the window.
    if (gAppState <= 1)
        modes.tmMouseOver->SetEnabled(true);
}

// The :: selects the free function, which takes the dialog services; the method of the same name
// would hide it.
void TTopMenuAdapter::ShowToGo()
{
    ::ShowToGo(dialogs_);
}

void TTopMenuAdapter::ToggleAutoHidePlaylist()
{
    // Sends the tag of the View menu's entry to that menu's click handler, so both ways of
    // switching share one path.
    if (menuHost_)
        menuHost_->ViewMenuClick(TViewPanels::kAutoHideTag);
}

// The top menu's library manager item and the scan status line.
void TTopMenuAdapter::OpenLibraryManager(const QString& folder)
{
    window_.EditStartDirs(folder);
}

QString TTopMenuAdapter::ScannedFolder() const
{
    // Without a file manager the answer is an empty string, not an error.
    return fileManager_ ? fileManager_->Status().Folder : QString();
}

bool TTopMenuAdapter::TheaterVisible() const
{
    return IsTheaterVisible();
}

bool TTopMenuAdapter::PostToTheater(int code)
{
    return playbackHost_.PostToTheater(code);
}

void TTopMenuAdapter::BringUpTheater()
{
    ShowTheater(0, QString());
}

QString TTopMenuAdapter::HelpText(int id) const
{
    // The help texts are a global that may be null; the caller then gets an empty text.
    return gHelpInfos ? gHelpInfos->GetHelpText(id) : QString();
}

void TTopMenuAdapter::ShowMessage(const QString& text, const QString& caption)
{
    deleteFilesHost_.ShowMessage(text, caption);
}

void TTopMenuAdapter::OpenUrl(const QString& address)
{
    OpenUrlInBrowser(address);
}

void TTopMenuAdapter::EnterQuickHelp()
{
    // Goes through the window's toggle, whereas a resize ends the quick help with LeaveQuickHelp.
    window_.ToggleQuickHelp();
}

void TTopMenuAdapter::OpenHelpDocument()
{
    OpenLocalPage(gTheaterHelpFile);
}
