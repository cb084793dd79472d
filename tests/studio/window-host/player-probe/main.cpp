// The studio window's player and picture pane on the display it is started on (the Xvfb
// test's), driven by xdotool as a user would, with the album player on the engine's silent
// device 0: the folder's cover scan shown fitted (the screen shows the picture control's own
// pixels where the fit rule puts it), Play on the first song (the position bar moves), Next
// (the second song plays), a click on the volume bar (the engine's volume follows the bar), a
// fake theater (zv-winpeer) posting "the theater plays" (the studio pauses) and "the theater
// stopped" (it plays on), the scan renamed as the front picture from the picture menu, then
// Stop, "Play" from the list's menu, Pause and the keypad's 5, the pop-up volume form's bar, and,
// in a folder of two artists, double clicks on one row while the other plays. A screenshot after
// each step.
//
//   zv-studio-player-probe <folder with three songs and cover.jpg> <screenshot folder> <zv-winpeer>
//                          [<folder with a.mp3 and b.mp3 of two artists>]
//
// Prints "fail: ..." for each failed check and ends with status 1 then, else 0.

#include "audio/album_player.h"
#include "audio/bass_setup.h"
#include "audio/library_song_model.h"
#include "audio/song_in_play.h"
#include "foundation/gui/shell_list.h"
#include "foundation/gui/shell_tree.h"
#include "foundation/gui/volume_form.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "library/model/model_globals.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/range_controls.h"
#include "platform/vcl/scroll_box.h"
#include "platform/vcl/std_controls.h"
#include "platform/win/registered_messages.h"
#include "platform/win/window.h"
#include "studio/pictures/folder_image_pane.h"
#include "studio/pictures/image_layout.h"
#include "studio/pictures/picture_commands.h"
#include "studio/player/player_control_rules.h"
#include "studio/rows/studio_tabs.h"
#include "studio/upkeep/studio_layout.h"
#include "studio/window/studio_window.h"
#include "tests/support/event_pump.h"
#include "tests/support/screen_probe.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <cstdio>
#include <memory>

namespace {

using namespace zv::test;

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 && args.size() != 5) {
        std::fprintf(stderr,
                     "usage: zv-studio-player-probe <folder> <screenshot folder> <zv-winpeer> "
                     "[<folder of two artists>]\n");
        return 2;
    }
    const QString folder = args[1];
    const QString screens = args[2];
    const QString winpeer = args[3];
    QDir().mkpath(screens);

    // The family's messages the studio answers, as the program's start registers them.
    gWmQuit = win::RegisterWindowMessage(QStringLiteral("QuitZorvane"));
    gWmTerminate = win::RegisterWindowMessage(QStringLiteral("TerminateZorvane"));
    gWmShowStudio = win::RegisterWindowMessage(QStringLiteral("Zorvane-ShowStudio"));
    gWmMessage = win::RegisterWindowMessage(QStringLiteral("Zorvane-Message"));

    // The engine on the silent device; its deck reports go to the studio window.
    gSilentOutput = true;
    InitLibraryModel();
    TLibrarySongModel songModel;
    SetSongModel(&songModel);

    // The window makes the player (gAlbumPlayer) as the program's does.
    TkxIniFile settings(gRegistryRoot + QStringLiteral("\\StudioPlayerProbe"));
    auto window = std::make_unique<TfZorvane>(settings, QStringList {QStringLiteral("/Studio"), folder});
    window->SetBounds(0, 0, 1000, 700);
    window->Show();
    check(pumpUntil([&] { return window->cFileView->Folder() == folder && !window->FillPending(); },
                    kScreenProbeWaitMs),
          QStringLiteral("the folder is shown"));
    check(activate(window->Widget()), QStringLiteral("the window is active"));
    // The album art tab lists the scan beside the songs.
    window->tabTags->SetActivePageIndex(kTabAlbumArt);
    TFolderImagePane& pane = *window->pnlPicture;
    check(pumpUntil([&] { return pane.ShownImagePath() == folder + QStringLiteral("/cover.jpg"); },
                    kScreenProbeWaitMs),
          QStringLiteral("the scan is shown"));
    // The pane lays the scan out once the tab's panes have their sizes.
    const auto fittedLayout = [&] {
        return LayoutFolderImage(1600, 1200, pane.ImageScrollbox->ClientWidth(),
                                 pane.ImageScrollbox->ClientHeight(), true);
    };
    pumpUntil(
        [&] {
            settleScreen();
            const TImageLayout now = fittedLayout();
            return pane.FolderImage->Width() == now.Width && pane.FolderImage->Height() == now.Height
                && pane.FolderImage->Left() == now.Left && pane.FolderImage->Top() == now.Top;
        },
        kScreenProbeWaitMs);
    const TImageLayout fitted = fittedLayout();
    check(fitted.Width < 1600 && pane.FolderImage->Width() == fitted.Width
              && pane.FolderImage->Height() == fitted.Height && pane.FolderImage->Left() == fitted.Left
              && pane.FolderImage->Top() == fitted.Top,
          QStringLiteral("the scan is fitted at %1,%2 %3x%4, got %5,%6 %7x%8")
              .arg(fitted.Left)
              .arg(fitted.Top)
              .arg(fitted.Width)
              .arg(fitted.Height)
              .arg(pane.FolderImage->Left())
              .arg(pane.FolderImage->Top())
              .arg(pane.FolderImage->Width())
              .arg(pane.FolderImage->Height()));
    check(showsOwnPixels(pane.FolderImage->Widget()),
          QStringLiteral("the screen shows the scan's own pixels (%1 differ)")
              .arg(differingPixels(pane.FolderImage->Widget())));
    screenshot(screens, QStringLiteral("player-0-picture"));

    // Play on the first song: the position bar moves.
    const int firstSong = window->RowIndexByFileName(QStringLiteral("01.mp3"));
    window->cFileView->SetFocusedIndex(firstSong);
    window->cFileView->SetSelected(firstSong, true);
    // The button is enabled by the status tick once the focused row's tag is read; a click on
    // it before then does nothing, for a user too.
    check(pumpUntil([&] { return window->btnPlay->Widget()->isEnabled(); }, kScreenProbeWaitMs),
          QStringLiteral("Play is enabled for the first song"));
    check(clickOn(window->btnPlay->Widget()), QStringLiteral("clicked Play"));
    check(pumpUntil([&] { return window->PlayerState == 1 && window->PlayingItem() == firstSong; },
                    kScreenProbeWaitMs),
          QStringLiteral("the first song plays"));
    check(pumpUntil([&] { return window->cOffsetBar->Position() > 0; }, kScreenProbeWaitMs),
          QStringLiteral("the position bar moves"));
    screenshot(screens, QStringLiteral("player-1-play"));

    // Next: the second song of the album.
    check(clickOn(window->btnNext->Widget()), QStringLiteral("clicked Next"));
    const int secondSong = window->RowIndexByFileName(QStringLiteral("02.mp3"));
    check(pumpUntil([&] { return window->PlayingItem() == secondSong; }, kScreenProbeWaitMs),
          QStringLiteral("Next plays the second song"));
    check(window->cbSongs->ItemIndex() == 1, QStringLiteral("the song box shows the second song"));
    screenshot(screens, QStringLiteral("player-2-next"));

    // A click near the volume bar's left end: the engine's volume follows the bar.
    TStudioAlbumPlayer* player = window->StudioPlayer();
    const int volumeBefore = player->GetVolume();
    const QWidget* bar = window->cVolumeBar->Widget();
    check(clickAt(bar->mapToGlobal(QPoint(bar->width() / 8, bar->height() / 2))),
          QStringLiteral("clicked the volume bar"));
    check(pumpUntil([&] { return player->GetVolume() != volumeBefore; }, 10000)
              && player->GetVolume() == VolumeFromBar(window->cVolumeBar->Position(), kStudioVolumeBarMax),
          QStringLiteral("the volume is %1 for bar position %2 (was %3)")
              .arg(player->GetVolume())
              .arg(window->cVolumeBar->Position())
              .arg(volumeBefore));
    screenshot(screens, QStringLiteral("player-3-volume"));

    // A fake theater in another process tells every program that it plays, then that it stopped.
    const auto theaterSays = [&](int code) {
        QProcess peer;
        peer.start(winpeer,
                   {QStringLiteral("post"), QStringLiteral("broadcast"), QStringLiteral("Zorvane-Message"),
                    QString::number(code)});
        return pumpUntil([&peer] { return peer.state() == QProcess::NotRunning; }, 30000)
            && peer.exitCode() == 0;
    };
    check(theaterSays(3), QStringLiteral("the fake theater posted code 3"));
    check(pumpUntil([&] { return window->PlayerState == 2; }, 30000) && window->btnPause->Down(),
          QStringLiteral("the theater's code 3 pauses the studio"));
    screenshot(screens, QStringLiteral("player-4-theater-plays"));
    check(theaterSays(4), QStringLiteral("the fake theater posted code 4"));
    check(pumpUntil([&] { return window->PlayerState == 1; }, 10000),
          QStringLiteral("code 4 lets it play on"));

    // The scan renamed as the front picture, after the album's tags, with artist and album picked.
    window->cbArtists->SetItemIndex(0);
    window->cbAlbums->SetItemIndex(0);
    const QString front = BuildCoverNameForFolder(folder, 1, QStringLiteral("jpg"));
    check(!front.isEmpty() && front != QStringLiteral("cover.jpg"),
          QStringLiteral("the front picture's name is \"%1\"").arg(front));
    window->PictureCommands->mnImageRename->Items()->Items(0)->Click();
    check(!QFile::exists(folder + QStringLiteral("/cover.jpg")) && QFile::exists(folder + u'/' + front),
          QStringLiteral("the scan is renamed to the front picture's name"));
    check(pumpUntil([&] { return window->RowIndexByFileName(front) >= 0; }, 20000),
          QStringLiteral("the file list shows the renamed scan"));
    pane.UpdateFolderImage(folder);
    check(pane.ShownImagePath() == folder + u'/' + front, QStringLiteral("the pane shows the renamed scan"));
    screenshot(screens, QStringLiteral("player-5-front-picture"));
    check(front.startsWith(QLatin1String("01Front")),
          QStringLiteral("the front picture gets a front name (\"%1\")").arg(front));

    // Stopped, then "Play" from the list's menu on the second song.
    check(clickOn(window->btnStop->Widget()), QStringLiteral("clicked Stop"));
    check(pumpUntil([&] { return window->PlayerState == 3 && !window->btnPause->Enabled(); }, 10000),
          QStringLiteral("the player stops"));
    // The menu runs its own event loop until it closes: a timer inside that loop finds "Play",
    // takes the screenshot and has xdotool click it without waiting.
    QTreeView* list = window->cFileView->ReportView();
    const QPoint secondAt
        = list->viewport()->mapToGlobal(list->visualRect(list->model()->index(secondSong, 1)).center());
    bool menuHadPlay = false;
    QTimer menuWatch;
    menuWatch.setInterval(100);
    QObject::connect(&menuWatch, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            if (action->text() == QLatin1String("Play")) {
                menuWatch.stop();
                menuHadPlay = true;
                screenshot(screens, QStringLiteral("player-6-menu-play"));
                const QPoint at = menu->mapToGlobal(menu->actionGeometry(action).center());
                QProcess::startDetached(QStringLiteral("xdotool"),
                                        {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                         QString::number(at.x()), QString::number(at.y()),
                                         QStringLiteral("click"), QStringLiteral("1")});
                return;
            }
    });
    menuWatch.start();
    check(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(secondAt.x()),
                   QString::number(secondAt.y()), QStringLiteral("click"), QStringLiteral("3")}),
          QStringLiteral("right-clicked the second song"));
    check(pumpUntil([&] { return menuHadPlay; }, 10000), QStringLiteral("the list's menu has \"Play\""));
    menuWatch.stop();
    check(pumpUntil([&] { return window->PlayerState == 1 && window->PlayingItem() == secondSong; }, 20000),
          QStringLiteral("\"Play\" plays the second song"));

    // Paused, then the numeric keypad's 5 plays on.
    check(clickOn(window->btnPause->Widget()), QStringLiteral("clicked Pause"));
    check(pumpUntil([&] { return window->PlayerState == 2; }, 10000), QStringLiteral("the player pauses"));
    check(pressKeys(window->Widget(), {QStringLiteral("KP_5")}), QStringLiteral("pressed keypad 5"));
    check(pumpUntil([&] { return window->PlayerState == 1 && !window->btnPause->Down(); }, 10000),
          QStringLiteral("keypad 5 plays on"));

    // The pop-up volume form: opened under its button, its bar sets the engine's volume.
    check(clickOn(window->btnVolume->Widget()), QStringLiteral("clicked Volume"));
    // Clicked once the server shows it.
    check(pumpUntil(
              [&] {
                  if (!window->frmVolume || !window->frmVolume->Showing())
                      return false;
                  const QWindow* form = window->frmVolume->VolumeBar->Widget()->window()->windowHandle();
                  return form && form->isExposed();
              },
              kScreenProbeWaitMs),
          QStringLiteral("the volume form opens"));
    if (window->frmVolume && window->frmVolume->Showing()) {
        const QWidget* popupBar = window->frmVolume->VolumeBar->Widget();
        const int popupBefore = player->GetVolume();
        check(clickAt(popupBar->mapToGlobal(QPoint(popupBar->width() * 7 / 8, popupBar->height() / 2))),
              QStringLiteral("clicked the form's volume bar"));
        check(pumpUntil([&] { return player->GetVolume() != popupBefore; }, 10000)
                  && player->GetVolume()
                      == VolumeFromBar(window->frmVolume->VolumeBar->Position(), kStudioVolumeBarMax)
                  && window->cVolumeBar->Position() == window->frmVolume->VolumeBar->Position(),
              QStringLiteral("the form's bar sets volume %1 (position %2, was %3)")
                  .arg(player->GetVolume())
                  .arg(window->frmVolume->VolumeBar->Position())
                  .arg(popupBefore));
        screenshot(screens, QStringLiteral("player-7-volume-form"));
    }

    // The user makes the window narrower: the address box follows the folder bar by its rule,
    // and the player bar's controls sit 4 pixels down.
    const QString windowId = QString::number(window->Widget()->winId());
    check(xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"), windowId, QStringLiteral("600"),
                   QStringLiteral("600")}),
          QStringLiteral("resized the window to 600x600"));
    QWidget* folderBar = window->ddAddress->Widget()->parentWidget();
    check(pumpUntil([&] { return folderBar->width() < 600; }, kScreenProbeWaitMs),
          QStringLiteral("the folder bar follows the window (%1 px)").arg(folderBar->width()));
    pumpUntil(
        [&] {
            settleScreen();
            return window->ddAddress->Width() == AddressBoxWidth(folderBar->width());
        },
        kScreenProbeWaitMs);
    check(window->ddAddress->Width() == AddressBoxWidth(folderBar->width())
              && window->ddAddress->Width() < 300,
          QStringLiteral("the address box is %1 px for a folder bar of %2 px")
              .arg(window->ddAddress->Width())
              .arg(folderBar->width()));
    check(window->cbAlbum->Top() == 4,
          QStringLiteral("the player bar's controls are %1 px down").arg(window->cbAlbum->Top()));
    screenshot(screens, QStringLiteral("player-8-resized"));

    // A folder of two artists, where each file plays as an album of its own: ten times, a double
    // click on another row while one plays only stops the player (the album playing goes, the
    // program stays), and a second one plays that row.
    if (args.size() == 5) {
        const QString mixed = args[4];
        // A folder beside the tree's root: the tree is rooted at their parent first.
        if (!window->ActiveTree()->SelectPath(mixed)) {
            window->ActiveTree()->SetRoot(QFileInfo(mixed).absolutePath());
            window->ActiveTree()->SelectPath(mixed);
        }
        check(pumpUntil([&] { return window->cFileView->Folder() == mixed && !window->FillPending(); },
                        kScreenProbeWaitMs),
              QStringLiteral("the folder of two artists is shown"));
        const int rows[] = {window->RowIndexByFileName(QStringLiteral("a.mp3")),
                            window->RowIndexByFileName(QStringLiteral("b.mp3"))};
        const auto doubleClick = [&](int row) {
            const QPoint at
                = list->viewport()->mapToGlobal(list->visualRect(list->model()->index(row, 1)).center());
            return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                            QString::number(at.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
                            QStringLiteral("2"), QStringLiteral("1")});
        };
        const auto plays = [&](int row) { return window->PlayerState == 1 && window->PlayingItem() == row; };
        const auto stopped = [&] { return window->PlayerState == 3; };
        // What the earlier steps left playing goes first, so the first double click plays.
        window->btnStopClick();
        check(pumpUntil(stopped, kScreenProbeWaitMs),
              QStringLiteral("the player stops before the double clicks"));
        check(rows[0] >= 0 && rows[1] >= 0 && doubleClick(rows[0])
                  && pumpUntil([&] { return plays(rows[0]); }, kScreenProbeWaitMs),
              QStringLiteral("a double click plays the first artist's file"));
        int switched = 0;
        for (int round = 0; round < 10; ++round) {
            const int to = rows[(round + 1) % 2];
            if (!doubleClick(to) || !pumpUntil(stopped, kScreenProbeWaitMs) || plays(to))
                break;
            if (!doubleClick(to) || !pumpUntil([&] { return plays(to); }, kScreenProbeWaitMs))
                break;
            ++switched;
        }
        check(switched == 10,
              QStringLiteral(
                  "ten double clicks on the other row while one plays stop it, the next plays it: %1 did")
                  .arg(switched));
        screenshot(screens, QStringLiteral("player-9-double-clicks"));
    }

    // Stopped before the window closes: a deck report still on its way to a closed window is
    // never freed.
    window->btnStopClick();
    pumpUntil([&] { return window->PlayerState == 3; }, 10000);
    settleScreen();
    window->Close();
    window.reset();
    QCoreApplication::processEvents();
    SetSongModel(nullptr);
    ShutdownLibraryModel();
    return zv::test::ProbeFailures() == 0 ? 0 : 1;
}
