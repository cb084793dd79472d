/*
 * Carries out what the menus, the panel switches, the display modes and the window's frame ask
 * for, mostly by handing the request to the window, its views or one of its parts. Album menu
 * commands read the context of the last right click from the mouse part when they run. A change of
 * the View menu's panel switches is made in the panels first, then copied into the settings and
 * shown as check marks. Window state goes through the form's Qt widget, where changing a flag can
 * hide the window, so flags are set before bounds.
 */
#include "theater/window/adapters/menus_host.h"

#include "covers/manager/album_bitmaps.h"
#include "covers/manager/main_picture.h"
#include "covers/manager/picture_file_changes.h"
#include "drawing/bitmap32.h"
#include "foundation/process/instance_lookup.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "online/lyrics/lyrics_store.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/surface.h"
#include "platform/vcl/window_system.h"
#include "tags/facade/mp3_tag.h"
#include "theater/dialogs/to_go_form.h"
#include "theater/views/album_browser.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/base/screen_layout.h"
#include "theater/window/base/settings.h"
#include "theater/window/base/window.h"
#include "theater/window/exports/cd_art_program.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/input/sizing.h"
#include "theater/window/menus/exit_menu.h"
#include "theater/window/menus/language_switch.h"
#include "theater/window/menus/take_out.h"
#include "theater/window/menus/top_menu_commands.h"
#include "theater/window/picture/painter.h"
#include "theater/window/picture/timing.h"
#include "theater/window/playback/commands.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QUrl>

#include <array>

namespace {

// The options pages by index, as the options panel names its sheets.
constexpr std::array<const char*, 10> kOptionsPages
    = {"tabGUI",       "tabKeys",    "tabAlbumArt",    "tabLyrics",     "tabOptAlbumBrowser",
       "tabOptCharts", "tabSoundFX", "tabOptInternet", "tabImageCache", "tabNamingConventions"};

}  // namespace

TWindowMenuHost::TWindowMenuHost(TTheaterWindow& window, TWindowCommon& common, TTheaterViewServices& views,
                                 TTheaterSettings& settings, TTheaterLayout& layout,
                                 TTheaterMouseHost& mouseHost, TPlaybackHost& playbackHost,
                                 TWindowPart<TLanguageSwitch> language, TWindowPart<TTheaterMouse> mouse,
                                 TWindowPart<TAlbumBrowser> browser, TWindowPart<TTheaterMenus> menus,
                                 TWindowPart<TViewPanels> viewPanels, TWindowPart<TDisplayModes> displayModes,
                                 TWindowPart<TWindowSizing> windowSizing, TWindowPart<TAlbumBitmaps> bitmaps,
                                 TWindowPart<TMainPicture> mainPicture,
                                 TWindowPart<TMainPicturePainter> mainPainter,
                                 TWindowPart<TLyricsSearch> lyricsSearch, TWindowPart<TQuerySites> querySites,
                                 TWindowPart<TScrobbler> scrobbler)
    : window_(window), common_(common), views_(views), settings_(settings), layout_(layout),
      mouseHost_(mouseHost), playbackHost_(playbackHost), language_(language), mouse_(mouse),
      browser_(browser), menus_(menus), viewPanels_(viewPanels), displayModes_(displayModes),
      windowSizing_(windowSizing), bitmaps_(bitmaps), mainPicture_(mainPicture), mainPainter_(mainPainter),
      lyricsSearch_(lyricsSearch), querySites_(querySites), scrobbler_(scrobbler)
{}

void TWindowMenuHost::TopMenuCommand(int command)
{
    window_.TopMenuCommand(command, vcl::TRect());
}

void TWindowMenuHost::HelpItemClick(vcl::TMenuItem* item)
{
    language_->mnAboutClick(item);
}

// Page 3 gives "tabLyrics", for example, while -1 and 10 lie outside the ten entries and give an
// empty name. A sub-page is passed on only together with the control it belongs to; without that
// control it is dropped.
void TWindowMenuHost::ShowOptions(int page, const QString& subPageControl, const QString& subPage)
{
    // The panel's own page control picks the sheet; with -1 it stays on the page it shows.
    const QString sheet
        = page >= 0 && page < int(kOptionsPages.size()) ? QLatin1String(kOptionsPages[page]) : QString();
    views_.ShowOptions(sheet, subPageControl.isEmpty() ? QString() : subPage);
}

void TWindowMenuHost::ManageMusicLibrary()
{
    window_.EditStartDirs(QString());
}

void TWindowMenuHost::BatchProcessFiles()
{
    window_.mnFilesBatchProcessClick();
}

void TWindowMenuHost::ViewMenuClick(int tag)
{
    if (!viewPanels_)
        return;
    // The panels change their switches first and keepSwitches copies the result; the other way
    // round the settings would keep the old state.
    viewPanels_->onMainViewClick(tag);
    keepSwitches();
}

void TWindowMenuHost::AutoHideWhenMaximizedClick()
{
    if (!viewPanels_)
        return;
    viewPanels_->mnMainViewAutoHideWhenMaximizedClick();
    keepSwitches();
}

// Reads the panels' switches without a test, so a caller must have made sure that viewPanels_ is
// there.
void TWindowMenuHost::keepSwitches()
{
    const TPanelSwitches& s = viewPanels_->Switches;
    TTheaterSettings& settings = settings_;
    settings.Panels.ArtistPlaylist0 = s.ShowArtistPlaylist;
    settings.Panels.CustomPlaylist0 = s.ShowCustomPlaylist;
    settings.Gui.AutoHidePanels = s.AutoHidePanels;
    settings.Gui.AutoHidePanelsWhenMaximized = s.AutoHideWhenMaximized;
    settings.Panels.ShowPlaylistHistory0 = s.ShowPlaylistHistory;
    settings.Panels.ShowArtistHistory0 = s.ShowArtistHistory;
    settings.ShowFolderFilterBar = s.ShowFolderFilterBar;
    // The mini player and tray marks are not panel switches, but SetViewChecks takes all of them
    // in one call, so they are added from the settings.
    menus_->SetViewChecks(s, settings.DisplayModes.ShowMiniPlayer, settings.MinimizeToTray);
}

// The leading :: is needed: without it the lookup would stop at the member ShowMiniPlayer, which
// takes no argument.
void TWindowMenuHost::ShowMiniPlayerNow()
{
    ::ShowMiniPlayer(0);
}

// The setting is flipped first, because the display modes' copy and the check mark are both taken
// from it. Without the view panels the setting still changes, but the marks stay as they are,
// since SetViewChecks needs the panels' switches.
void TWindowMenuHost::ToggleTrayShowMini()
{
    settings_.DisplayModes.ShowMiniPlayer = !settings_.DisplayModes.ShowMiniPlayer;
    displayModes_->Options.TrayShowMini = settings_.DisplayModes.ShowMiniPlayer;
    if (viewPanels_)
        menus_->SetViewChecks(viewPanels_->Switches, settings_.DisplayModes.ShowMiniPlayer,
                              settings_.MinimizeToTray);
}

void TWindowMenuHost::ToggleMinimizeToTray()
{
    settings_.MinimizeToTray = !settings_.MinimizeToTray;
    if (viewPanels_)
        menus_->SetViewChecks(viewPanels_->Switches, settings_.DisplayModes.ShowMiniPlayer,
                              settings_.MinimizeToTray);
}

void TWindowMenuHost::ToggleRealFullscreen()
{
    if (windowSizing_)
        windowSizing_->ToggleRealFullscreen();
}

void TWindowMenuHost::ShowApplication(bool maximized)
{
    if (maximized)
        window_.Form().Widget()->showMaximized();
    else
        window_.Form().Widget()->showMinimized();
}

void TWindowMenuHost::PauseInternetClick(vcl::TMenuItem* item)
{
    window_.mnPauseInternetClick(item);
}

void TWindowMenuHost::TakeOut()
{
    window_.mnToGoClick(mouse_->Popup);
}

void TWindowMenuHost::DeleteTargetFiles()
{
    // The result owns the iteration and has to stay alive through the loop below, which walks it
    // with plain pointers. Without a browser the selection is passed as null.
    const std::unique_ptr<TSongListIterator> songs
        = TakeOutSongs(mouse_->Popup, browser_ ? browser_->GetSelectedSongs() : nullptr);
    if (!songs)
        return;
    QStringList files;
    // The walk ends at a null iterator or at one without a current song. The paths are gathered
    // before the window is asked to delete, so the walk is over by the time files go away.
    for (TSongListIterator* it = songs->FirstSong(); it && it->CurrentSong(); it = it->NextSong(1))
        files << it->CurrentSong()->FullPath();
    if (!files.isEmpty())
        window_.DeleteFromDisk(files);
}

void TWindowMenuHost::ManageAlbumFolder()
{
    // Only a right-clicked album counts; there is no fallback to the latest one, so without it
    // nothing opens.
    if (const TAlbum* album = mouse_->Popup.PopupAlbum)
        window_.EditStartDirs(album->Folder);
}

// StoreInFiles and Refresh come before the test for the main picture and the bitmaps, so they work
// without them. Of the others, SetFront alone reaches the normal redraw at the end: Delete redraws
// with its own flag, and only after a success, and Edit leaves the screen as it is.
void TWindowMenuHost::PictureCommand(TPictureMenuCommand command)
{
    if (command == TPictureMenuCommand::StoreInFiles) {
        window_.mnImageStoreInFilesClick();
        return;
    }
    if (command == TPictureMenuCommand::Refresh) {
        RefreshPictures();
        return;
    }
    if (!mainPicture_ || !bitmaps_)
        return;
    // Built for this one command and passed by address; it is gone when the command returns.
    TPictureFileChanges link(*bitmaps_, *mainPicture_);
    switch (command) {
    case TPictureMenuCommand::StoreInFiles:  // above: it needs no main picture
    case TPictureMenuCommand::Refresh:  // above: the covers need no main picture
        return;
    case TPictureMenuCommand::SetFront:
        mainPicture_->UseMainPictureAsFront(&link);
        break;
    case TPictureMenuCommand::Delete:
        if (mainPicture_->DeleteMainPicture(&link))
            views_.RedrawScreen(MainPicFlags::kPictureDeleted, nullptr);
        return;
    case TPictureMenuCommand::Edit:
        // Linux has no "edit" verb: the desktop's handler of the file opens it.
        if (const auto picture = mainPicture_->GetAlbumCurrentPicture();
            picture && !picture->SourceFileName.isEmpty())
            QDesktopServices::openUrl(QUrl::fromLocalFile(picture->SourceFileName));
        return;
    }
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TWindowMenuHost::AlbumArtCommand(TAlbumArtMenuCommand command)
{
    window_.AlbumArtMenuCommand(command);
}

bool TWindowMenuHost::Started() const
{
    return window_.FirstShowDone();
}

// The renderer's id doubles as the deck's number, hence the plain cast.
int TWindowMenuHost::CurrentDeck() const
{
    return int(window_.CurrentRendererId());
}

int TWindowMenuHost::WindowWidth() const
{
    return window_.Form().Width();
}

int TWindowMenuHost::ScreenWidth() const
{
    // The primary screen need not be the one the window is on. When Qt knows no screen, the
    // window's own width stands in.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size().width() : window_.Form().Width();
}

QRect TWindowMenuHost::AltImageRect() const
{
    // Without a box of the user's own the box is where the layout put it.
    return settings_.Layout.UseCustomMainRect ? settings_.Layout.CustomRect : layout_.MainImageRect.ToQRect();
}

QRect TWindowMenuHost::TargetImageRect() const
{
    return layout_.TargetImageRect.ToQRect();
}

// Only stores the box. AltImageRect returns it while UseCustomMainRect is on, and no layout or
// repaint follows from here.
void TWindowMenuHost::SetAltImageRect(const QRect& box)
{
    settings_.Layout.CustomRect = box;
}

void TWindowMenuHost::ExitFullscreenPic()
{
    if (mainPainter_)
        mainPainter_->ExitFullscreenPic();
}

void TWindowMenuHost::CalcLayout(int slideMs)
{
    window_.CalcLayoutSliding(slideMs);
}

void TWindowMenuHost::RedrawWith(int flags)
{
    views_.RedrawScreen(flags, nullptr);
}

void TWindowMenuHost::SetPlaylistHistoryOption(bool on)
{
    // Without a playlist renderer the call has no effect, and the wish is not remembered for a
    // renderer made later.
    if (TCompilationRenderer* renderer = window_.Renderer(TRendererId::Playlist)) {
        if (on)
            renderer->Options.Include(1);
        else
            renderer->Options.Exclude(1);
    }
}

// Gives the form's position and size in the same terms that PlaceWindow hands to SetBounds, so a
// frame read here can be put back later.
QRect TWindowMenuHost::FrameRect() const
{
    const vcl::TForm& form = window_.Form();
    return QRect(form.Left(), form.Top(), form.Width(), form.Height());
}

void TWindowMenuHost::setWindowFlag(Qt::WindowType flag, bool on)
{
    QWidget* window = window_.Form().Widget();
    // A call that asks for the present state leaves the window alone, without hiding and showing
    // it.
    if (window->windowFlags().testFlag(flag) == on)
        return;
    // Read before the change: Qt hides a widget when its window flags change, and isVisible would
    // then be false.
    const bool shown = window->isVisible();
    window->setWindowFlag(flag, on);
    if (shown)
        window->show();
}

// The z-order goes first because its flag change can hide the window and show it again; the bounds
// set afterwards are the ones that count. Keep is filtered out here, since SetZOrder takes
// everything but Topmost as "not on top" and would clear the flag.
void TWindowMenuHost::PlaceWindow(const QRect& frame, TZOrder order)
{
    if (order != TZOrder::Keep)
        SetZOrder(order);
    window_.Form().SetBounds(frame.left(), frame.top(), frame.width(), frame.height());
}

void TWindowMenuHost::SetZOrder(TZOrder order)
{
    setWindowFlag(Qt::WindowStaysOnTopHint, order == TZOrder::Topmost);
}

void TWindowMenuHost::SetFrameless(bool frameless)
{
    // The maxi window without the standard frame draws its own.
    if (!frameless && window_.OwnFrameWanted()) {
        window_.Form().SetOwnFrame(window_.OwnFrameMargins());
        return;
    }
    // Empty margins stand for no own frame. They are set for a frameless window and for one with
    // the standard frame alike, since an earlier call may have left the own frame's margins.
    window_.Form().SetOwnFrame(QMargins());
    setWindowFlag(Qt::FramelessWindowHint, frameless);
}

bool TWindowMenuHost::IsMaximized() const
{
    return window_.Form().Widget()->isMaximized();
}

bool TWindowMenuHost::IsMinimized() const
{
    return window_.Form().Widget()->isMinimized();
}

void TWindowMenuHost::ShowMaximized()
{
    // Before the first show the state waits for it.
    QWidget* window = window_.Form().Widget();
    // The test is on visibility, so a window hidden later is treated like one not shown yet:
    // showMaximized would bring it up at once, while the state alone does not.
    if (window->isVisible())
        window->showMaximized();
    else
        window->setWindowState(Qt::WindowMaximized);
}

// The counterpart of ShowMaximized, with the same split. For a hidden window WindowNoState also
// clears a minimised or full-screen state, not just the maximised one.
void TWindowMenuHost::ShowNormal()
{
    QWidget* window = window_.Form().Widget();
    if (window->isVisible())
        window->showNormal();
    else
        window->setWindowState(Qt::WindowNoState);
}

void TWindowMenuHost::RaiseToGoWindow()
{
    // Looks for a form that already exists instead of creating one, and leaves a hidden form
    // hidden.
    if (TfrmToGo* toGo = ExistingToGoForm(); toGo && toGo->Showing())
        toGo->BringToFront();
}

// The offscreen bitmap gets the client size before the layout and the redraw, so that the new
// picture is not drawn into a bitmap of the old size. Display mode 1 gets a normal redraw; the
// others reload the main picture.
void TWindowMenuHost::RedrawAll()
{
    const vcl::TForm& form = window_.Form();
    views_.OffscreenBitmap().SetSize(form.ClientWidth(), form.ClientHeight());
    views_.CalcLayout(false);
    // The strip dropped the main picture's click regions: the maxi window takes its picture
    // again, without a fade, and the final frame brings them back.
    views_.RedrawScreen(
        views_.DisplayMode() == 1 ? TTheaterViewServices::kRedrawNormal : MainPicFlags::kReload, nullptr);
}

bool TWindowMenuHost::WindowVisible() const
{
    const QWidget* window = window_.Form().Widget();
    // Qt still reports a minimised window as visible, so the minimised state is tested as well.
    return window->isVisible() && !window->isMinimized();
}

bool TWindowMenuHost::CursorInClient() const
{
    const QWidget* surface = window_.Form().Surface();
    // The global cursor position is mapped into the surface's own coordinates, in which its rect
    // starts at 0, 0. Only the geometry counts: the answer is true even when another window covers
    // that spot.
    return surface->rect().contains(surface->mapFromGlobal(vcl::GetCursorPos()));
}

bool TWindowMenuHost::NoWindowOfProgramFocused() const
{
    // Qt gives null when the active window belongs to another program or there is none. A dialog
    // of this program counts as focused, not only the main window.
    return QApplication::activeWindow() == nullptr;
}

void TWindowMenuHost::TakeFocus()
{
    // The window manager may refuse it.
    window_.Form().Widget()->activateWindow();
}

bool TWindowMenuHost::SetWindowAlpha(int alpha)
{
    // Maps 0 to 255 onto 0.0 to 1.0: 255 gives 1.0 and 51 gives 0.2. The divisor must stay a
    // floating-point number, as an integer division would turn 51 into 0.
    vcl::SetWindowOpacity(*window_.Form().Widget(), alpha / 255.0);
    return true;
}

bool TWindowMenuHost::TheaterMode() const
{
    return !window_.MiniPlayer();
}

bool TWindowMenuHost::TrayAvailable() const
{
    // A running tray is not enough by itself: the desktop must offer a notification area too, or
    // an icon would have no place to show.
    return IsTrayRunning() && QSystemTrayIcon::isSystemTrayAvailable();
}

void TWindowMenuHost::ShowCDArt()
{
    TCDArt::ShowOrLaunch(false);
}

void TWindowMenuHost::HideWindow()
{
    window_.Form().Hide();
}

void TWindowMenuHost::MinimizeApplication()
{
    window_.Form().Widget()->showMinimized();
}

void TWindowMenuHost::RefreshSnapshot()
{
    window_.UpdateNowPlaying();
}

void TWindowMenuHost::ShowMiniPlayer()
{
    ::ShowMiniPlayer(0);
}

// Takes the same path as the menus' exit items, with the plain Exit item as the sender, so a
// change to the exit in mnExitTheaterClick reaches the frame's close as well.
void TWindowMenuHost::ExitTheater()
{
    mnExitTheaterClick(TExitItem::Exit);
}

// Adds the closing state that the adapters share and the form to the sender. The leading :: picks
// the free function; the bare name would find this member, whose parameters do not match.
void TWindowMenuHost::mnExitTheaterClick(TExitItem sender)
{
    ::mnExitTheaterClick(sender, common_, window_.Form());
}

void TWindowMenuHost::ToggleMaximized()
{
    mouseHost_.ToggleMaximized();
}

// The answer is the playback host's own, so the frame learns from it whether the command was
// posted.
bool TWindowMenuHost::PostToTheater(int code)
{
    return playbackHost_.PostToTheater(code);
}

void TWindowMenuHost::OpenTitleMenu(int zone)
{
    window_.OpenTitleMenu(zone);
}
