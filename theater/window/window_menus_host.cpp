/*
 * Carries out the commands of the theater's menus on the window and answers the questions and
 * orders that come with its panel switches, frame and focus. It keeps no state of its own: it
 * works on the window's parts through one reference, and many of those parts may not exist yet, so
 * they are tested before use. Album commands act on the context of the last right click, held by
 * the window's mouse part. View commands change the panel switches first, and keepSwitches then
 * copies them into the settings and the check marks. Frame changes pass through setWindowFlag,
 * which keeps a shown window shown.
 */
#include "theater/window/window_menus_host.h"

#include "covers/manager/album_bitmaps.h"
#include "covers/manager/main_picture.h"
#include "covers/manager/picture_file_changes.h"
#include "drawing/bitmap32.h"
#include "foundation/process/instance_lookup.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "online/lyrics/lyrics_store.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/surface.h"
#include "tags/facade/mp3_tag.h"
#include "theater/dialogs/to_go_form.h"
#include "theater/views/album_browser.h"
#include "theater/views/compilation_renderer.h"
#include "theater/window/cd_art_program.h"
#include "theater/window/frm_images.h"
#include "theater/window/language_switch.h"
#include "theater/window/main_picture_painter.h"
#include "theater/window/main_picture_timing.h"
#include "theater/window/mouse_input.h"
#include "theater/window/take_out.h"
#include "theater/window/top_menu_commands.h"
#include "theater/window/window_hosts.h"
#include "theater/window/window_mouse_adapter.h"
#include "theater/window/window_play_adapter.h"
#include "theater/window/window_sizing.h"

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

// The repaint after a picture file went: a new picture, and the covers again.
constexpr int kPictureDeletedFlags = 0x2001;

}  // namespace

void TWindowMenuHost::TopMenuCommand(int command)
{
    w_.TopMenuCommand(command, vcl::TRect());
}

void TWindowMenuHost::HelpItemClick(vcl::TMenuItem* item)
{
    w_.Language().mnAboutClick(item);
}

void TWindowMenuHost::ShowOptions(int page, const QString& subPageControl, const QString& subPage)
{
    // The panel's own page control picks the sheet; with -1 it stays on the page it shows.
    const QString sheet
        = page >= 0 && page < int(kOptionsPages.size()) ? QLatin1String(kOptionsPages[page]) : QString();
    // A sub-page means something only inside a named page control, so it is dropped when that name
    // is empty. Page 3 opens "tabLyrics", while -1 or 10 lies outside the table and gives an empty
    // sheet name.
    w_.ShowOptions(sheet, subPageControl.isEmpty() ? QString() : subPage);
}

void TWindowMenuHost::ManageMusicLibrary()
{
    w_.EditStartDirs(QString());
}

void TWindowMenuHost::BatchProcessFiles()
{
    w_.mnFilesBatchProcessClick();
}

void TWindowMenuHost::ViewMenuClick(int tag)
{
    // This test also covers keepSwitches, which reads the panels without testing them.
    if (!w_.viewPanels_)
        return;
    w_.viewPanels_->onMainViewClick(tag);
    // Must follow the click, since it copies the switches as the click left them.
    keepSwitches();
}

void TWindowMenuHost::AutoHideWhenMaximizedClick()
{
    if (!w_.viewPanels_)
        return;
    w_.viewPanels_->mnMainViewAutoHideWhenMaximizedClick();
    // As in ViewMenuClick, the settings are taken after the panels have changed their switches.
    keepSwitches();
}

// Copies in one direction only, from the live switches to the settings. A new switch has to be
// added here as well, or its change would stay in the panels and never reach the settings by this
// path. Callers make sure that viewPanels_ exists.
void TWindowMenuHost::keepSwitches()
{
    const TPanelSwitches& s = w_.viewPanels_->Switches;
    TTheaterSettings& settings = w_.settings_;
    settings.Panels.ArtistPlaylist0 = s.ShowArtistPlaylist;
    settings.Panels.CustomPlaylist0 = s.ShowCustomPlaylist;
    settings.Gui.AutoHidePanels = s.AutoHidePanels;
    settings.Gui.AutoHidePanelsWhenMaximized = s.AutoHideWhenMaximized;
    settings.Panels.ShowPlaylistHistory0 = s.ShowPlaylistHistory;
    settings.Panels.ShowArtistHistory0 = s.ShowArtistHistory;
    settings.ShowFolderFilterBar = s.ShowFolderFilterBar;
    // The mini player's mark comes from the settings, as it is not one of the panel switches.
    w_.menus_->SetViewChecks(s, settings.DisplayModes.ShowMiniPlayer);
}

void TWindowMenuHost::ShowMiniPlayerNow()
{
    ::ShowMiniPlayer(0);
}

void TWindowMenuHost::ToggleTrayShowMini()
{
    w_.settings_.DisplayModes.ShowMiniPlayer = !w_.settings_.DisplayModes.ShowMiniPlayer;
    // Copied from the setting just flipped instead of being flipped itself, so the two agree
    // afterwards even if they differed before.
    w_.displayModes_->Options.TrayShowMini = w_.settings_.DisplayModes.ShowMiniPlayer;
    // SetViewChecks sets the marks of the panels and of the mini player together, so it needs the
    // switches too. Without panels the marks wait for a later call, which reads the same setting.
    if (w_.viewPanels_)
        w_.menus_->SetViewChecks(w_.viewPanels_->Switches, w_.settings_.DisplayModes.ShowMiniPlayer);
}

void TWindowMenuHost::ToggleRealFullscreen()
{
    if (w_.windowSizing_)
        w_.windowSizing_->ToggleRealFullscreen();
}

void TWindowMenuHost::ShowApplication(bool maximized)
{
    if (maximized)
        w_.Widget()->showMaximized();
    else
        w_.Widget()->showMinimized();
}

void TWindowMenuHost::TakeOut()
{
    w_.mnToGoClick(w_.Mouse().Popup);
}

void TWindowMenuHost::DeleteTargetFiles()
{
    // The songs come from the right-click context and the browser's selection; without a browser,
    // null stands for the selection.
    const std::unique_ptr<TSongListIterator> songs
        = TakeOutSongs(w_.Mouse().Popup, w_.browser_ ? w_.browser_->GetSelectedSongs() : nullptr);
    if (!songs)
        return;
    // The paths are gathered before anything is deleted, so the walk over the songs is finished by
    // the time the files and what depends on them change.
    QStringList files;
    for (TSongListIterator* it = songs->FirstSong(); it && it->CurrentSong(); it = it->NextSong(1))
        files << it->CurrentSong()->FullPath();
    // With no path found, the window is not asked to delete anything.
    if (!files.isEmpty())
        w_.DeleteFromDisk(files);
}

void TWindowMenuHost::ManageAlbumFolder()
{
    // A right click that hit no album leaves the pointer null, and the command then does nothing.
    if (const TAlbum* album = w_.Mouse().Popup.PopupAlbum)
        w_.EditStartDirs(album->Folder);
}

void TWindowMenuHost::PictureCommand(TPictureMenuCommand command)
{
    // Handled ahead of the test below, which would otherwise drop the command when there is no
    // main picture.
    if (command == TPictureMenuCommand::StoreInFiles) {
        w_.mnImageStoreInFilesClick();
        return;
    }
    // The remaining commands use the main picture, and the link below takes references to both
    // objects, so both must exist.
    if (!w_.mainPicture_ || !w_.bitmaps_)
        return;
    // Lives for this call only. Setting the front cover and deleting are handed its address; Edit
    // does not use it.
    TPictureFileChanges link(*w_.bitmaps_, *w_.mainPicture_);
    switch (command) {
    case TPictureMenuCommand::StoreInFiles:  // above: it needs no main picture
        return;
    case TPictureMenuCommand::SetFront:
        w_.mainPicture_->UseMainPictureAsFront(&link);
        break;
    case TPictureMenuCommand::Delete:
        // The repaint happens only when the deletion reports success, so a refused or failed one
        // leaves the screen as it is.
        if (w_.mainPicture_->DeleteMainPicture(&link))
            w_.RedrawScreen(kPictureDeletedFlags);
        // Returns instead of breaking, because the deletion has already asked for its own repaint
        // and the normal one below would be a second.
        return;
    case TPictureMenuCommand::Edit:
        // Linux has no "edit" verb: the desktop's handler of the file opens it.
        if (const auto picture = w_.mainPicture_->GetAlbumCurrentPicture();
            picture && !picture->SourceFileName.isEmpty())
            QDesktopServices::openUrl(QUrl::fromLocalFile(picture->SourceFileName));
        return;
    }
    // Of the commands above, only SetFront gets here.
    w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
}

bool TWindowMenuHost::Started() const
{
    return w_.FirstShowDone();
}

int TWindowMenuHost::CurrentDeck() const
{
    return int(w_.currentRendererId());
}

int TWindowMenuHost::WindowWidth() const
{
    return w_.Width();
}

int TWindowMenuHost::ScreenWidth() const
{
    // Measures the primary screen, whichever screen the window is on. With no screen at all, the
    // window's own width stands in.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size().width() : w_.Width();
}

QRect TWindowMenuHost::AltImageRect() const
{
    return w_.layout_.MainImageRect.ToQRect();
}

QRect TWindowMenuHost::TargetImageRect() const
{
    return w_.layout_.TargetImageRect.ToQRect();
}

void TWindowMenuHost::SetAltImageRect(const QRect& box)
{
    // Writes the rectangle that AltImageRect reads, so a box set here is what the next call
    // returns. TargetImageRect is a separate field and stays unchanged.
    w_.layout_.MainImageRect = vcl::TRect::FromQRect(box);
}

void TWindowMenuHost::ExitFullscreenPic()
{
    if (w_.mainPainter_)
        w_.mainPainter_->ExitFullscreenPic();
}

void TWindowMenuHost::CalcLayout(int)
{
    // The new layout shows at once: the slide of the box is not played yet.
    w_.CalcLayout(false);
}

void TWindowMenuHost::RedrawWith(int flags)
{
    w_.RedrawScreen(flags);
}

void TWindowMenuHost::SetPlaylistHistoryOption(bool on)
{
    // The option is a member of a set, so including it twice or excluding it when absent changes
    // nothing. Without a playlist renderer the call has no effect.
    if (TCompilationRenderer* renderer = w_.Renderer(TRendererId::Playlist)) {
        if (on)
            renderer->Options.Include(1);
        else
            renderer->Options.Exclude(1);
    }
}

QRect TWindowMenuHost::FrameRect() const
{
    // Built from position and size, the same four values PlaceWindow hands to SetBounds, so a
    // frame read here can be put back later. Use width() and height() on it: QRect's right() is
    // left + width - 1.
    return QRect(w_.Left(), w_.Top(), w_.Width(), w_.Height());
}

void TWindowMenuHost::setWindowFlag(Qt::WindowType flag, bool on)
{
    QWidget* window = w_.Widget();
    // Changing a flag makes Qt hide the window, so a call that would change nothing leaves early
    // and spares the window a hide and show.
    if (window->windowFlags().testFlag(flag) == on)
        return;
    // Has to be read before the flag changes, as the window is hidden afterwards.
    const bool shown = window->isVisible();
    window->setWindowFlag(flag, on);
    // A window that was hidden before stays hidden, so flags can be set ahead of the first show.
    if (shown)
        window->show();
}

void TWindowMenuHost::PlaceWindow(const QRect& frame, TZOrder order)
{
    // The order goes first because its flag change can hide and show the window; the bounds are
    // then set on the window in its final form.
    if (order != TZOrder::Keep)
        SetZOrder(order);
    w_.SetBounds(frame.left(), frame.top(), frame.width(), frame.height());
}

void TWindowMenuHost::SetZOrder(TZOrder order)
{
    // Every order except Topmost clears the flag, Keep included. That is why PlaceWindow does not
    // pass Keep on.
    setWindowFlag(Qt::WindowStaysOnTopHint, order == TZOrder::Topmost);
}

void TWindowMenuHost::SetFrameless(bool frameless)
{
    // The maxi window without the standard frame draws its own.
    if (!frameless && w_.OwnFrameWanted()) {
        // Returns without touching the frameless flag; only the margins of the window's own frame
        // are set here.
        w_.SetOwnFrame(w_.OwnFrameMargins());
        return;
    }
    // Empty margins take the window's own frame away, so it is not drawn together with the
    // standard one or left around a frameless window.
    w_.SetOwnFrame(QMargins());
    setWindowFlag(Qt::FramelessWindowHint, frameless);
}

bool TWindowMenuHost::IsMaximized() const
{
    return w_.Widget()->isMaximized();
}

bool TWindowMenuHost::IsMinimized() const
{
    return w_.Widget()->isMinimized();
}

void TWindowMenuHost::ShowMaximized()
{
    // Before the first show the state waits for it.
    QWidget* window = w_.Widget();
    if (window->isVisible())
        window->showMaximized();
    else
        window->setWindowState(Qt::WindowMaximized);
}

void TWindowMenuHost::ShowNormal()
{
    QWidget* window = w_.Widget();
    // showNormal() would bring a hidden window onto the screen, so for a hidden one only the state
    // is recorded.
    if (window->isVisible())
        window->showNormal();
    else
        window->setWindowState(Qt::WindowNoState);
}

void TWindowMenuHost::RaiseToGoWindow()
{
    // Only a form that already exists and is showing is raised; none is created here.
    if (TfrmToGo* toGo = ExistingToGoForm(); toGo && toGo->Showing())
        toGo->BringToFront();
}

void TWindowMenuHost::RedrawAll()
{
    // The drawing buffer takes the client size first, so that the layout and the repaint below
    // work on a buffer of the new size.
    w_.Offscreen.SetSize(w_.ClientWidth(), w_.ClientHeight());
    w_.CalcLayout(false);
    // The strip dropped the main picture's click regions: the maxi window takes its picture
    // again, without a fade, and the final frame brings them back.
    w_.RedrawScreen(w_.displayMode_ == 1 ? TTheaterViewServices::kRedrawNormal : MainPicFlags::kReload);
}

bool TWindowMenuHost::WindowVisible() const
{
    // Qt still calls a minimized window visible, so the second test is needed to leave it out.
    return w_.Widget()->isVisible() && !w_.Widget()->isMinimized();
}

bool TWindowMenuHost::CursorInClient() const
{
    const QWidget* surface = w_.vcl::TForm::Surface();
    // The cursor comes in screen coordinates and the rectangle starts at 0, 0, so the point is
    // mapped into the surface before the test.
    return surface->rect().contains(surface->mapFromGlobal(vcl::GetCursorPos()));
}

bool TWindowMenuHost::NoWindowOfProgramFocused() const
{
    // Qt returns null only when no window of the application is active, so focus in one of its
    // dialogs also counts as focus.
    return QApplication::activeWindow() == nullptr;
}

void TWindowMenuHost::TakeFocus()
{
    // The window manager may refuse it.
    w_.Widget()->activateWindow();
}

bool TWindowMenuHost::SetWindowAlpha(int alpha)
{
    // Maps 0 to 255 onto Qt's 0.0 to 1.0: 255 gives 1.0 and 128 about 0.5. The divisor must stay a
    // floating-point number, since integer division would turn every value below 255 into 0.
    w_.Widget()->setWindowOpacity(alpha / 255.0);
    // Qt reports no result for the opacity, so true says that it was requested, not that the
    // desktop shows it.
    return true;
}

bool TWindowMenuHost::TheaterMode() const
{
    return !w_.miniPlayer_;
}

bool TWindowMenuHost::TrayAvailable() const
{
    // Both are needed: the program's tray part has to be running and the desktop has to offer a
    // tray to show it in.
    return IsTrayRunning() && QSystemTrayIcon::isSystemTrayAvailable();
}

void TWindowMenuHost::ShowCDArt()
{
    TCDArt::ShowOrLaunch(false);
}

void TWindowMenuHost::HideWindow()
{
    w_.Hide();
}

void TWindowMenuHost::MinimizeApplication()
{
    w_.Widget()->showMinimized();
}

void TWindowMenuHost::RefreshSnapshot()
{
    w_.UpdateNowPlaying();
}

void TWindowMenuHost::ShowMiniPlayer()
{
    ::ShowMiniPlayer(0);
}

void TWindowMenuHost::ExitTheater()
{
    w_.TopMenuCommand(TopMenu::kExit, vcl::TRect());
}

void TWindowMenuHost::ToggleMaximized()
{
    w_.mouseAdapter_->ToggleMaximized();
}

bool TWindowMenuHost::PostToTheater(int code)
{
    return w_.playAdapter_->PostToTheater(code);
}

void TWindowMenuHost::OpenTitleMenu(int zone)
{
    w_.OpenTitleMenu(zone);
}
