/*
 * Builds the theater's menus on a recording host and checks them in two ways: a click must make
 * exactly one host call, and switches handed in must show in the checked, enabled and visible
 * states of the items. Items are reached by name from the root of their popup, so a renamed item
 * fails here. The album menu belongs to the caller and gets its items through AddAlbumMenuItems,
 * which has to run before they are looked up. The layout tests need no menus: they call functions
 * that turn sizes and flags into rectangles and command numbers.
 */
#include "theater/window/menus/menus.h"

#include "platform/vcl/menus.h"
#include "theater/window/menus/exit_menu.h"
#include "theater/window/menus/top_menu_bar.h"
#include "theater/window/menus/view_panels.h"

#include <gtest/gtest.h>

#include <QStringList>

// The theater's menus on a recording host: what each item runs (the top-menu numbers, the
// options pages, the View switches, the album menu's commands), and where the top menu bar's
// titles and the mini window's regions lie.

namespace {

// Each override adds one line to Log with the arguments it reports, so comparing the whole list
// shows which call was made, with what, and that no second one came along.
class RecordingMenusHost : public TTheaterMenusHost {
public:
    QStringList Log;

    void TopMenuCommand(int command) override { Log << QStringLiteral("command %1").arg(command); }
    void HelpItemClick(vcl::TMenuItem* item) override { Log << QStringLiteral("help %1").arg(item->Tag); }
    void ShowOptions(int page, const QString& control, const QString& sheet) override
    {
        // The two-string form of arg fills %2 and %3 in one go. For a page without control and
        // sheet both are empty, and trimmed drops the blanks left over: page 0 logs as "options
        // 0", while the proxy item logs "options 7 pageOptInternet tabOptInternetProxy".
        Log << QStringLiteral("options %1 %2 %3").arg(page).arg(control, sheet).trimmed();
    }
    void ManageMusicLibrary() override { Log << QStringLiteral("library"); }
    void BatchProcessFiles() override { Log << QStringLiteral("batch"); }
    void ViewMenuClick(int tag) override { Log << QStringLiteral("view %1").arg(tag); }
    void AutoHideWhenMaximizedClick() override { Log << QStringLiteral("auto-hide maximized"); }
    void ShowMiniPlayerNow() override { Log << QStringLiteral("mini player"); }
    void ToggleTrayShowMini() override { Log << QStringLiteral("tray mini"); }
    void ToggleRealFullscreen() override { Log << QStringLiteral("fullscreen"); }
    void ToggleMinimizeToTray() override { Log << QStringLiteral("minimize to tray"); }
    void ToggleTrayShowCDArt() override { Log << QStringLiteral("tray cd-art"); }
    void ShowLastFmPlayer() override { Log << QStringLiteral("last.fm player"); }
    void ToggleMsnNowPlaying() override { Log << QStringLiteral("msn"); }
    void ViewMiniMode() override { Log << QStringLiteral("mini mode"); }
    void ArtistInfoSearchClick(vcl::TMenuItem* item) override
    {
        Log << QStringLiteral("artist info %1").arg(item->Name);
    }
    void PauseInternetClick(vcl::TMenuItem* item) override
    {
        Log << QStringLiteral("suspend internet %1").arg(item->Name);
    }
    void ShowApplication(bool maximized) override
    {
        Log << (maximized ? QStringLiteral("maximize") : QStringLiteral("minimize"));
    }
    void TakeOut() override { Log << QStringLiteral("take out"); }
    void DeleteTargetFiles() override { Log << QStringLiteral("delete files"); }
    void ManageAlbumFolder() override { Log << QStringLiteral("manage folder"); }
    void LyricsCommand(TLyricsMenuCommand command) override
    {
        // The commands are logged as numbers, so the table of cases fixes the values of the
        // enumerators: lyrics run from 0 for mnLyricsSongInstrumental to 10 for mnLyricsEdit, and
        // changing a value fails its row.
        Log << QStringLiteral("lyrics %1").arg(int(command));
    }
    void ArtistTextCommand(TArtistTextMenuCommand command) override
    {
        Log << QStringLiteral("artist text %1").arg(int(command));
    }
    void PictureCommand(TPictureMenuCommand command) override
    {
        Log << QStringLiteral("picture %1").arg(int(command));
    }
    void AlbumArtCommand(TAlbumArtMenuCommand command) override
    {
        Log << QStringLiteral("album art %1").arg(int(command));
    }
    void RenamePicture(int tag) override { Log << QStringLiteral("rename %1").arg(tag); }
    void OpenPictureWith(int index) override { Log << QStringLiteral("open with %1").arg(index); }
    void ExtPlayerEnqueue(bool enqueue) override { Log << QStringLiteral("ext player %1").arg(enqueue); }
    void OpenFilesWith(int index) override { Log << QStringLiteral("files open with %1").arg(index); }
    void ExploreFiles() override { Log << QStringLiteral("explore"); }
    void RescanAlbum() override { Log << QStringLiteral("rescan"); }
    void StudioCommand(int tag) override { Log << QStringLiteral("studio %1").arg(tag); }
    void OpenAlbumLink(int index) override { Log << QStringLiteral("album link %1").arg(index); }
    void LastFmMyPage() override { Log << QStringLiteral("my page"); }
    void MiniOptionClick(TMiniOption option) override { Log << QStringLiteral("mini %1").arg(int(option)); }
    void MiniColorClick(int tag) override { Log << QStringLiteral("mini colour %1").arg(tag); }
    void mnExitTheaterClick(TExitItem sender) override
    {
        // Both exits of the mini window end in this one method, and the sender is what tells them
        // apart.
        Log << (sender == TExitItem::ExitAll ? QStringLiteral("exit all") : QStringLiteral("exit"));
    }
};

class TheaterMenusTest : public testing::Test {
protected:
    // The host is declared before the menus because members are built in this order and destroyed
    // in reverse, so it outlives the menus that are given a reference to it.
    RecordingMenusHost host;
    TTheaterMenus menus {nullptr, host};
    vcl::TPopupMenu albumMenu {nullptr};
};

TEST_F(TheaterMenusTest, EachItemRunsItsCommand)
{
    // albumMenu starts empty; without this call the lookups of its items would give null and stop
    // the test.
    menus.AddAlbumMenuItems(&albumMenu);
    struct Case {
        vcl::TPopupMenu* menu;
        const char* item;
        const char* logged;
    };
    // The number in an expected line is part of what the menus and the host agree on. For example,
    // mnMainViewPlaylistHistory must arrive as 15 and mnMainViewArtistHistory as 16, or the wrong
    // panel would switch. Two items may share a command: mnInfoCopy and mnLyricsCopy both log
    // "lyrics 6".
    const Case cases[] = {
        // Files: the library manager, the to-go and batch windows, the studio, exit.
        {menus.mnMainFiles, "mnManageMusicLibrary", "library"},
        {menus.mnMainFiles, "mnMainToGo", "command 15"},
        {menus.mnMainFiles, "mnMainFilesBatchProcess", "batch"},
        {menus.mnMainFiles, "mnShowStudio", "command 4"},
        {menus.mnMainFiles, "mnExitTheater", "command 1"},
        // Options: the tag is the page; "Settings" keeps the page shown; the hidden ones open
        // the first page; the Internet sub-pages name their sheet.
        {menus.mnMainOptions, "mnOptionsSettings", "options -1"},
        {menus.mnMainOptions, "mnOptionsGUI", "options 0"},
        {menus.mnMainOptions, "mnOptionsLyrics", "options 3"},
        {menus.mnMainOptions, "mnOptionsInternet", "options 7"},
        {menus.mnMainOptions, "mnOptionsImageCache", "options 8"},
        {menus.mnMainOptions, "mnOptionsColors", "options 0"},
        {menus.mnMainOptions, "mnOptionsProxy", "options 7 pageOptInternet tabOptInternetProxy"},
        {menus.mnMainOptions, "mnOptionsLastFM", "options 7 pageOptInternet tabOptInternetLastFM"},
        // View: the panel switches by tag, and the others.
        {menus.mnMainView, "mnMainViewAutoHidePanel", "view 4"},
        {menus.mnMainView, "mnMainViewPlaylistHistory", "view 15"},
        {menus.mnMainView, "mnMainViewArtistHistory", "view 16"},
        {menus.mnMainView, "mnMainViewShowFolderFilterBar", "view 17"},
        {menus.mnMainView, "mnMainViewAutoHideWhenMaximized", "auto-hide maximized"},
        {menus.mnMainView, "mnShowMiniPlayerNow", "mini player"},
        {menus.mnMainView, "mnShowMiniPlayer", "tray mini"},
        {menus.mnMainView, "mnMainViewFullscreen", "fullscreen"},
        {menus.mnMainView, "mnMainViewHideinTray", "command 11"},
        {menus.mnMainView, "mnMinimizeToTray", "minimize to tray"},
        // Help: every item hands its tag on as a command.
        {menus.mnMainHelp, "mnHelpDocument", "help 100"},
        {menus.mnMainHelp, "mnHelpOnline", "help 98"},
        {menus.mnMainHelp, "mnHelpQuick", "help 99"},
        {menus.mnMainHelp, "mnHelpProductPage", "help 102"},
        {menus.mnMainHelp, "mnAbout", "help 101"},
        // An empty spot of the window.
        {menus.mnMainPopup, "mnMaximize", "maximize"},
        {menus.mnMainPopup, "mnMinimize", "minimize"},
        {menus.mnMainPopup, "mnPauseInternet", "suspend internet mnPauseInternet"},
        // The album menu.
        {&albumMenu, "mnToGo", "take out"},
        {&albumMenu, "mnFilesManageFolder", "manage folder"},
        {&albumMenu, "mnFilesBatchProcess", "batch"},
        {&albumMenu, "mnFilesDeleteFromDisk", "delete files"},
        {&albumMenu, "mnLyricsSongInstrumental", "lyrics 0"},
        {&albumMenu, "mnLyricsClear", "lyrics 1"},
        {&albumMenu, "mnLyricsSearchAuto", "lyrics 2"},
        {&albumMenu, "mnLyricsSearchAllAuto", "lyrics 3"},
        {&albumMenu, "mnLyricsSearchAllAgain", "lyrics 4"},
        {&albumMenu, "mnLyricsSearchGoogle", "lyrics 5"},
        {&albumMenu, "mnLyricsCopy", "lyrics 6"},
        {&albumMenu, "mnLyricsPaste", "lyrics 7"},
        {&albumMenu, "mnLyricsAlbumInstrumental", "lyrics 8"},
        {&albumMenu, "mnLyricsClearAll", "lyrics 9"},
        {&albumMenu, "mnLyricsEdit", "lyrics 10"},
        // "Info": its "Copy" is the lyrics' one.
        {&albumMenu, "mnInfoPaste", "artist text 0"},
        {&albumMenu, "mnInfoEdit", "artist text 1"},
        {&albumMenu, "mnInfoClear", "artist text 2"},
        {&albumMenu, "mnInfoCopy", "lyrics 6"},
        {&albumMenu, "mnImageEdit", "picture 0"},
        {&albumMenu, "mnImageDelete", "picture 1"},
        {&albumMenu, "mnImageSetFront", "picture 2"},
        {&albumMenu, "mnMainImageRefresh", "picture 4"},
        {&albumMenu, "mnAutoArtSearch", "album art 0"},
        {&albumMenu, "mnAutoArtBatchSearch", "album art 1"},
        {&albumMenu, "mnAutoArtOptions", "album art 2"},
        {&albumMenu, "mnImageRenameOptions", "album art 3"},
        // "Rename": "Front inside" carries tag 5, after the four of the templates.
        {&albumMenu, "mnImageIsFront", "rename 0"},
        {&albumMenu, "mnImageIsBack", "rename 1"},
        {&albumMenu, "mnImageIsCD", "rename 2"},
        {&albumMenu, "mnImageIsInlet", "rename 3"},
        {&albumMenu, "mnImageIsFrontInside", "rename 5"},
        // The mini window's options: the switches, and the two exits (only "Exit Theater" also
        // closes the theater).
        {menus.mnSkins, "mnMiniPlayerUseMainColors", "mini 0"},
        {menus.mnSkins, "mnMiniAutoFocus", "mini 1"},
        {menus.mnSkins, "mnSkinFadeOut", "mini 2"},
        {menus.mnSkins, "mnMiniAlwaysOnTop", "mini 3"},
        {menus.mnSkins, "mnMiniTaskbarHide", "mini 4"},
        {menus.mnSkins, "mnExitTheaterOnClose", "mini 5"},
        // "Colors": "Font...", "Header...", "Controls..." by their tags.
        {menus.mnSkins, "mnMiniColorFont", "mini colour 1"},
        {menus.mnSkins, "mnMiniColorHeader", "mini colour 2"},
        {menus.mnSkins, "mnMiniColorControls", "mini colour 3"},
        {menus.mnSkins, "mnExitMiniPlayer", "exit"},
        {menus.mnSkins, "mnExitAll", "exit all"},
    };
    for (const Case& c : cases) {
        // One host serves all rows, so the log is emptied; otherwise the lines of earlier rows
        // would count against this one.
        host.Log.clear();
        // FindByName also looks into submenus: mnImageOpenWith, for one, lies under mnImage and is
        // found from the root.
        vcl::TMenuItem* item = c.menu->Items()->FindByName(QLatin1String(c.item));
        ASSERT_NE(item, nullptr) << c.item;
        item->Click();
        // The whole list is compared, so a click that logs nothing or logs twice fails as well.
        EXPECT_EQ(host.Log, QStringList {QLatin1String(c.logged)}) << c.item;
    }
}

TEST_F(TheaterMenusTest, TheAlbumMenuGetsItsItemsOnceAfterThoseItHadAndTheViewChecksFollowTheSwitches)
{
    auto* own = new vcl::TMenuItem(&albumMenu);
    own->Name = QStringLiteral("mnPlayAlbum");
    albumMenu.Items()->Add(own);
    menus.AddAlbumMenuItems(&albumMenu);
    const int count = albumMenu.Items()->Count();
    // The second call must leave the menu as it is; otherwise each added item would appear twice.
    menus.AddAlbumMenuItems(&albumMenu);
    EXPECT_EQ(albumMenu.Items()->Count(), count);
    EXPECT_EQ(albumMenu.Items()->Items(0), own);
    // Index 0 is the item the menu had, so the line must be at index 1, ahead of the first added
    // command.
    EXPECT_TRUE(albumMenu.Items()->Items(1)->IsLine()) << "a line parts the menu's own items from these";

    TPanelSwitches switches;
    switches.AutoHidePanels = false;
    switches.ShowArtistHistory = true;
    // The two flags after the switches feed mnShowMiniPlayer and mnMinimizeToTray, which are not
    // part of TPanelSwitches here.
    menus.SetViewChecks(switches, true, true);
    vcl::TMenuItem* view = menus.mnMainView->Items();
    EXPECT_FALSE(view->FindByName(QStringLiteral("mnMainViewAutoHidePanel"))->Checked());
    EXPECT_TRUE(view->FindByName(QStringLiteral("mnMainViewArtistHistory"))->Checked());
    EXPECT_FALSE(view->FindByName(QStringLiteral("mnMainViewPlaylistHistory"))->Checked());
    EXPECT_TRUE(view->FindByName(QStringLiteral("mnShowMiniPlayer"))->Checked());
    EXPECT_TRUE(view->FindByName(QStringLiteral("mnMinimizeToTray"))->Checked());

    // The fields not set keep their defaults: mnMiniAutoFocus is expected checked, and the main
    // colours are on, which is why mnMiniColors is disabled in the first round.
    TMiniOptionChecks mini;
    mini.FadeOut = false;
    mini.ExitTheaterOnClose = true;
    menus.SetMiniChecks(mini);
    vcl::TMenuItem* skins = menus.mnSkins->Items();
    EXPECT_FALSE(skins->FindByName(QStringLiteral("mnSkinFadeOut"))->Checked());
    EXPECT_TRUE(skins->FindByName(QStringLiteral("mnExitTheaterOnClose"))->Checked());
    EXPECT_TRUE(skins->FindByName(QStringLiteral("mnMiniAutoFocus"))->Checked());
    // Hidden does not mean without effect: the item still has its handler, and the table of clicks
    // expects "mini 4" from it.
    EXPECT_FALSE(skins->FindByName(QStringLiteral("mnMiniTaskbarHide"))->Visible()) << "a hidden item";
    EXPECT_FALSE(skins->FindByName(QStringLiteral("mnMiniColors"))->Enabled())
        << "the own colours are chosen only while the strip shows them";
    // mnMiniColors is enabled exactly when UseMainColors is off. The same struct is handed over
    // again with this one field changed, so the call has to renew the enabled state as well as the
    // check marks.
    mini.UseMainColors = false;
    menus.SetMiniChecks(mini);
    EXPECT_FALSE(skins->FindByName(QStringLiteral("mnMiniPlayerUseMainColors"))->Checked());
    EXPECT_TRUE(skins->FindByName(QStringLiteral("mnMiniColors"))->Enabled());
}

TEST(TopMenuBar, TheTitlesLieSideBySideWithTheirMenusCommands)
{
    const auto titles = MaxiTopMenuTitles(6, 1, 60, 15);
    const int commands[] = {3, 8, 20, 10};
    // The loop runs over what the function returned, so commands needs an entry for each title.
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // A title begins where the one before it ends. With a start of 6 and a width of 60, title
        // 2 runs from 6 + 120 = 126 to 186. The bottom comes out at 18 for a top of 1 and a last
        // argument of 15.
        EXPECT_EQ(titles[i].Rect, vcl::Rect(6 + int(i) * 60, 1, 66 + int(i) * 60, 18)) << i;
        EXPECT_EQ(titles[i].Command, commands[i]) << i;
    }
}

TEST(TopMenuBar, TheMiniBarsTriangleFollowsTheTheaterAndOnlyTheMiniPlayerHasACloseCell)
{
    struct Case {
        bool theaterVisible, miniPlayerProcess;
        int triangleCommand;
        vcl::TRect close, drag;
    };
    // In a bar 200 wide and 16 high, the close cell is a square at the right edge: 200 - 16 = 184.
    // The drag area starts at 46 and ends at that cell, or at 200 when there is none. Triangle
    // command 40 belongs to a visible theater and 41 to a hidden one.
    const Case cases[] = {
        {true, true, 40, vcl::Rect(184, 0, 200, 16), vcl::Rect(46, 0, 184, 16)},
        {false, true, 41, vcl::Rect(184, 0, 200, 16), vcl::Rect(46, 0, 184, 16)},
        // The theater's own mini mode: no close cell, the drag area to the right edge.
        {true, false, 40, vcl::TRect(), vcl::Rect(46, 0, 200, 16)},
    };
    for (const Case& c : cases) {
        const TMiniTopBar bar = MiniTopBarLayout(200, 16, c.theaterVisible, c.miniPlayerProcess);
        EXPECT_EQ(bar.TriangleCommand, c.triangleCommand);
        EXPECT_EQ(bar.TriangleUp, c.theaterVisible);
        EXPECT_EQ(bar.Close, c.close);
        EXPECT_EQ(bar.Drag, c.drag);
        EXPECT_EQ(bar.Options, vcl::Rect(0, 0, 16, 16));
        EXPECT_GE(bar.Drag.Left, bar.Triangle.Right) << "the triangle is no part of the drag area";
    }
}

// The picture's "Open With" items follow the programs of the picture shown: filled again, the
// old programs leave; each item opens by its place in the list.
TEST_F(TheaterMenusTest, ThePicturesOpenWithItemsAreTheProgramsOfTheLastFill)
{
    // This call creates mnImageOpenWith, which the fills below then work on.
    menus.AddAlbumMenuItems(&albumMenu);
    vcl::TMenuItem* openWith = albumMenu.Items()->FindByName(QStringLiteral("mnImageOpenWith"));
    ASSERT_NE(openWith, nullptr);
    EXPECT_EQ(openWith->Parent()->Name, QStringLiteral("mnImage"));
    EXPECT_FALSE(albumMenu.Items()->FindByName(QStringLiteral("mnImageIsOther"))->Visible());

    menus.FillPictureOpenWith(&albumMenu, {QStringLiteral("Viewer"), QStringLiteral("Painter")});
    ASSERT_EQ(openWith->Count(), 2);
    EXPECT_EQ(openWith->Items(1)->Caption(), QStringLiteral("Painter"));
    host.Log.clear();
    // The index passed to the host counts from zero within the list, so Painter, second of two,
    // opens as 1.
    openWith->Items(1)->Click();
    EXPECT_EQ(host.Log, QStringList {QStringLiteral("open with 1")});

    // openWith is the pointer taken before the first fill: a fill replaces the children and keeps
    // the item itself. Old and new lists are not merged, so the count goes from 2 to 1.
    menus.FillPictureOpenWith(&albumMenu, {QStringLiteral("Other viewer")});
    ASSERT_EQ(openWith->Count(), 1);
    EXPECT_EQ(openWith->Items(0)->Caption(), QStringLiteral("Other viewer"));
    // An empty list is valid input and clears the submenu.
    menus.FillPictureOpenWith(&albumMenu, {});
    EXPECT_EQ(openWith->Count(), 0);
}

}  // namespace
