// The theater's menus on an X server of its own, driven by the pointer and keys as a user drives
// them: the test program runs itself again there (Qt on the server) with the real window and its
// real menus, and moves and clicks the server's pointer with xdotool. The artist panel's menu
// button opens the song-list menu at the pointer, and its "Select..." opens Power Selection with
// the library's artists; a right click below the playlist panel's tabs opens the playlist menu,
// whose "New Playlist" makes a playlist the panel shows.

#include "theater/window/frm_images/frm_images.h"

#include "drawing/elems.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/surface.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "tests/support/xdotool_moves.h"
#include "tests/support/xvfb.h"
#include "tests/theater/window/wizard_asked.h"
#include "theater/dialogs/power_selection.h"
#include "theater/views/album_browser.h"
#include "theater/views/album_history.h"
#include "theater/views/comp_render_info_set.h"
#include "theater/views/compilation_renderer.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

// Named: the unity build joins this file with the other window tests.
namespace menus_on_xvfb {

constexpr char kChildVariable[] = "ZV_MENUS_ON_XVFB";
constexpr int kLimitMs = 60000;
// The artist panel's menu button (its element's id).
constexpr int kArtistMenuButton = 136;

bool xdotool(const QStringList& arguments)
{
    return zv::test::RunXdotoolHere(arguments);
}

// The pointer moved to the screen point and clicked there with the button.
bool clickAt(const QPoint& at, int button = 1)
{
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                    QString::number(at.y())})
        && xdotool({QStringLiteral("click"), QString::number(button)});
}

class FrmImagesMenusOnXvfb : public testing::Test {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(kChildVariable))
            return;
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(zv::test::InitTheaterEnvironment());
        gSilentOutput = true;
        root = zv::test::TempEnv::root() + QStringLiteral("/menus-xvfb-music");
        QDir(root).removeRecursively();
        QFile::remove(TAlbumDiskCache::DefaultPath());
        for (const char* name : {"Amber - First", "Blue - Second"}) {
            const QString folder = root + QLatin1Char('/') + QLatin1String(name);
            QDir().mkpath(folder);
            zv::test::writeAll(folder + QStringLiteral("/01 One.wav"), zv::test::toneWav(22050));
        }
        gSettings->WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
        gSettings->WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"), root);
    }
    void TearDown() override
    {
        if (window)
            window->FormClose();
        window.reset();
        if (!root.isEmpty())
            QDir(root).removeRecursively();
        if (qEnvironmentVariableIsSet(kChildVariable))
            QDir(gPlaylistsDir).removeRecursively();
    }

    // The window shown on the server, its library scanned, and the first-run wizard answered.
    // The run is this user account's first start, so the wizard comes a second after the start
    // and is modal over the theater: left to the real prompt it would take every click meant
    // for the window, with nobody to close it. The script answers it (and the empty-library
    // check that follows it) and ends with open(): the menus after it are the real ones.
    void open()
    {
        vcl::ScriptedPrompt wizard;
        window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        window->Show();
        ASSERT_TRUE(zv::test::pumpUntil([this] { return window->FirstShowDone(); }, kLimitMs));
        ASSERT_TRUE(zv::test::pumpUntil(
            [this] {
                return window->Widget()->windowHandle() && window->Widget()->windowHandle()->isExposed();
            },
            kLimitMs));
        const int before = window->ScanMerge()->FinishedCount();
        ASSERT_NE(gFileManager->ScanFolder(root, true), nullptr);
        ASSERT_TRUE(
            zv::test::pumpUntil([&] { return window->ScanMerge()->FinishedCount() > before; }, kLimitMs));
        ASSERT_TRUE(zv::test::pumpUntil([this] { return window->AlbumBrowser()->VisibleAlbums.size() == 2; },
                                        kLimitMs));
        ASSERT_TRUE(zv::test::pumpUntil([&wizard] { return AskedForTheWizard(wizard); }, kLimitMs))
            << "the first-run wizard did not come";
    }
    // A click on the window where the rectangle of its client area lies. The window is focused
    // first, as a window manager focuses a clicked window: the server has none.
    bool clickWindow(const vcl::TRect& rect, int button = 1)
    {
        return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                        QString::number(window->Widget()->winId())})
            && clickAt(screenPointOf(rect), button);
    }
    // While the menu runs its own loop, a timer plays the user: once the menu shows, the item
    // with that caption is clicked where the menu shows it. Where the menu showed.
    static QRect chooseWhenShown(QMenu* menu, const QString& caption, const std::function<bool()>& done)
    {
        QRect shown;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (QApplication::activePopupWidget() != menu || !shown.isNull())
                return;
            shown = menu->geometry();
            for (QAction* action : menu->actions())
                if (action->isVisible() && action->text() == caption)
                    clickAt(menu->mapToGlobal(menu->actionGeometry(action).center()));
        });
        user.start(50);
        zv::test::pumpUntil(done, kLimitMs);
        return shown;
    }
    // A menu at the pointer has one of its corners there (the screen's edges may turn it left
    // or up), not some other place of the window.
    static bool atPointer(const QRect& menu, const QPoint& pointer)
    {
        return menu.adjusted(-4, -4, 4, 4).contains(pointer)
            && !menu.adjusted(4, 4, -4, -4).contains(pointer);
    }
    QPoint screenPointOf(const vcl::TRect& rect) const
    {
        return window->Surface().mapToGlobal(rect.ToQRect().center());
    }

    QString root;
    std::unique_ptr<TFrmImages> window;
};

TEST_F(FrmImagesMenusOnXvfb, TheSongListMenuOpensAtThePointerAndSelectOpensPowerSelection)
{
    if (!qEnvironmentVariableIsSet(kChildVariable)) {
        zv::test::runCurrentTestOnXvfb(kChildVariable, QSize(1280, 1024), 3 * kLimitMs);
        return;
    }
    open();
    // A click on the first cover shows its album in the artist panel, with the panel's buttons.
    TAlbum* first = window->AlbumBrowser()->VisibleAlbums.at(0);
    TCompilationRenderer& artist = *window->Renderer(TRendererId::Preview);
    ASSERT_TRUE(clickWindow(window->AlbumBrowser()->CoverRectOf(first)));
    ASSERT_TRUE(
        zv::test::pumpUntil([&] { return artist.GetActiveInfoSet()->FocusedAlbum == first; }, kLimitMs));
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    const TElem* button = gElemManager->FindElemById(kArtistMenuButton);
    ASSERT_NE(button, nullptr) << "the artist panel shows its menu button";
    const QPoint pointer = screenPointOf(button->Rect);

    // Power Selection runs its own loop too: a timer looks at it once it shows and closes it.
    QMenu* songListMenu = window->Parts().mnSongList()->Items()->SubMenu();
    ASSERT_NE(songListMenu, nullptr);
    QStringList artists;
    bool dialogShown = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        TfPowerSelection* dialog = window->Parts().PowerSelection();
        if (!dialogShown && dialog && dialog->Widget()->isVisible()) {
            dialogShown = true;
            artists = dialog->Names();
            dialog->SetModalResult(vcl::mrCancel);
        }
    });
    user.start(50);
    ASSERT_TRUE(clickWindow(button->Rect));
    const QRect menuShown = chooseWhenShown(songListMenu, QStringLiteral("Select..."), [&] {
        return dialogShown && !window->Parts().PowerSelection()->Widget()->isVisible();
    });
    user.stop();
    ASSERT_FALSE(menuShown.isNull()) << "the song-list menu did not open";
    EXPECT_TRUE(atPointer(menuShown, pointer)) << menuShown.x() << "," << menuShown.y()
                                               << " for the pointer at " << pointer.x() << "," << pointer.y();
    EXPECT_TRUE(dialogShown) << "\"Select...\" did not open Power Selection";
    EXPECT_EQ(artists, (QStringList {QStringLiteral("Amber"), QStringLiteral("Blue")}));
}

// A right click below the playlist panel's tabs opens its menu at the pointer, and "New Playlist"
// makes a playlist that the panel then shows, first in its tab.
TEST_F(FrmImagesMenusOnXvfb, ARightClickBelowThePlaylistTabsOpensItsMenuAndNewPlaylistShowsANewOne)
{
    if (!qEnvironmentVariableIsSet(kChildVariable)) {
        zv::test::runCurrentTestOnXvfb(kChildVariable, QSize(1280, 1024), 3 * kLimitMs);
        return;
    }
    open();
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    TCompilationRenderer& panel = *window->Renderer(TRendererId::Playlist);
    TAlbumHistory& tab = *panel.GetHistory(panel.GetActiveHistory());
    const int entries = tab.GetCount();
    const TCompilation* before = panel.GetShownCompilation();
    // The empty column below the tab's entries.
    const vcl::TRect column = panel.TabRect;
    const vcl::TRect area = vcl::Rect(column.Left, column.Bottom - 6, column.Right, column.Bottom);
    const TElem* elem
        = gElemManager->FindPopupElemAt(vcl::TPoint((area.Left + area.Right) / 2, area.Top + 3));
    ASSERT_TRUE(elem && elem->PopupMenu == window->Parts().mnPlaylist())
        << "the area below the tabs has the menu";

    QMenu* menu = window->Parts().mnPlaylist()->Items()->SubMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(clickWindow(area, 3));
    const QRect shown = chooseWhenShown(menu, QStringLiteral("New Playlist"),
                                        [&] { return tab.GetCount() == entries + 1 && !menu->isVisible(); });
    ASSERT_FALSE(shown.isNull()) << "the playlist menu did not open";
    EXPECT_TRUE(atPointer(shown, screenPointOf(area)))
        << shown.x() << "," << shown.y() << " for the pointer at " << screenPointOf(area).x() << ","
        << screenPointOf(area).y();
    ASSERT_EQ(tab.GetCount(), entries + 1) << "\"New Playlist\" made no playlist";
    EXPECT_NE(panel.GetShownCompilation(), before) << "the new playlist shows";
    EXPECT_EQ(tab.IndexOf(panel.GetShownCompilation()), 0);
}

}  // namespace menus_on_xvfb
