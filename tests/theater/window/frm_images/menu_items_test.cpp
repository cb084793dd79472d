// Small items of the theater window's menus, offscreen through the real window over two albums
// with a "folder.jpg" of their own colour: "Suspend Internet" of the menu of an empty spot,
// "Refresh" of a cover's picture menu, the hidden "Minimize to Tray" and the export and player
// items of the View menu, each menu opened as the user opens it, the item's visibility and check
// mark, and what it does. Then the colour clipboard of the "Colors" page, its controls clicked,
// and what the first-run wizard hands the window: its colour scheme and its last.fm account.

#include "tests/theater/window/scanned_window.h"
#include "theater/window/frm_images/frm_images.h"

#include "drawing/elems.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/model/album.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "online/http/web_access.h"
#include "online/services/scrobbler.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/surface.h"
#include "platform/win/window.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/near_color.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "theater/dialogs/theater_dialog_services.h"
#include "theater/views/album_browser.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/base/colors.h"
#include "theater/window/base/settings.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/menus/display_modes.h"
#include "theater/window/menus/menus.h"
#include "theater/window/options/color_manager.h"
#include "theater/window/options/color_scheme_file.h"
#include "theater/window/options/color_scheme_page.h"
#include "theater/window/options/panel.h"
#include "theater/window/options/scrobbler_page.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <set>

namespace {

using zv::test::pumpUntil;

constexpr QRgb kFirstColor = qRgb(220, 140, 20);
constexpr QRgb kSecondColor = qRgb(30, 60, 200);
constexpr QRgb kNewColor = qRgb(40, 170, 60);
// The View menu's title in the top menu bar (its command).
constexpr int kViewTitle = 20;

vcl::TPoint middleOf(const vcl::TRect& r)
{
    return vcl::TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

void writeFolderCover(const QString& folder, QRgb color)
{
    QImage cover(200, 200, QImage::Format_RGB32);
    cover.fill(color);
    ASSERT_TRUE(cover.save(folder + QStringLiteral("/folder.jpg"), "JPG", 95));
}

class FrmImagesMenuItemsTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        gInternetSuspended = false;
        // Only the switch decides whether the web is reached, whatever the disk's free space.
        SetImagesDriveFreeSpaceProbe([] { return qint64(1) << 40; });
        root = zv::test::TempEnv::root() + QStringLiteral("/menu-items-music");
        QDir(root).removeRecursively();
        QFile::remove(TAlbumDiskCache::DefaultPath());
        for (const auto& [name, color] :
             {std::pair {"Amber - First", kFirstColor}, std::pair {"Blue - Second", kSecondColor}}) {
            const QString folder = root + QLatin1Char('/') + QLatin1String(name);
            QDir().mkpath(folder);
            zv::test::writeAll(folder + QStringLiteral("/01 One.wav"), zv::test::toneWav(22050));
            writeFolderCover(folder, color);
        }
        gSettings->WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
        gSettings->WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"), root);
        gSettings->WriteSectionBool(QStringLiteral("UI-Theater"), QStringLiteral("StandardFrame"), true);
    }
    void TearDown() override
    {
        window.reset();
        gInternetSuspended = false;
        SetImagesDriveFreeSpaceProbe({});
        gSettings->WriteSectionBool(QStringLiteral("UI-Theater"), QStringLiteral("StandardFrame"), false);
        QDir(root).removeRecursively();
    }

    // A new window, shown, its library scanned and every cover of its browser painted.
    void open() { ASSERT_TRUE(zv::test::OpenScannedWindow(window, root, 2)); }
    TAlbumBrowser& browser() const { return *window->AlbumBrowser(); }
    QWidget* surface() const { return &window->Surface(); }
    TAlbum* album(const char* folder) const
    {
        for (TAlbum* a : browser().VisibleAlbums)
            if (a->Folder.endsWith(QLatin1String(folder)))
                return a;
        return nullptr;
    }
    // The colour in the middle of the album's cover as painted last.
    QRgb coverColor(const TAlbum* a) const
    {
        const vcl::TPoint at = middleOf(browser().CoverRectOf(a));
        return window->Surface().Front().pixel(at.x(), at.y());
    }
    bool coverShows(const TAlbum* a, QRgb color)
    {
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
        return zv::test::NearColor(coverColor(a), color, 24);
    }
    // A point of the window where nothing is painted that takes a click.
    vcl::TPoint emptySpot() const
    {
        for (int y = window->ClientHeight() - 5; y > 0; y -= 7)
            for (int x = 5; x < window->ClientWidth(); x += 7)
                if (!gElemManager->HasElemAt(vcl::TPoint(x, y)))
                    return vcl::TPoint(x, y);
        return vcl::TPoint(-1, -1);
    }
    // The menu the last popup asked for, and whether one was asked since `asked` questions.
    bool menuAsked(std::size_t asked, const QString& menu) const
    {
        return prompt.Asked().size() > asked && prompt.Asked().back().kind == QStringLiteral("popup")
            && prompt.Asked().back().text == menu;
    }

    vcl::TMenuItem* viewItem(const char* name) const
    {
        return window->Parts().Menus()->mnMainView->Items()->FindByName(QLatin1String(name));
    }
    // The View menu opened from its title, the item of that name chosen (empty: dismissed).
    void openViewMenu(const QString& choose)
    {
        const TElem* title = gElemManager->FindElemById(kViewTitle);
        ASSERT_NE(title, nullptr);
        const std::size_t asked = prompt.Asked().size();
        prompt.PopupAnswers.push_back(choose);
        pump.Click(surface(), middleOf(title->Rect));
        ASSERT_TRUE(menuAsked(asked, QStringLiteral("mnMainView")));
    }
    // The options on the "Colors" page.
    TColorSchemePage& colorsPage()
    {
        window->ShowOptions(window->Parts().OptionsPanel()->tabColors);
        TColorSchemePage* page = window->Parts().ColorSchemePage();
        EXPECT_TRUE(pumpUntil([page] { return page && page->clrClipboard->Widget()->isVisible(); }));
        return *page;
    }
    void clickControl(vcl::TControl* control)
    {
        pump.Click(control->Widget(), vcl::TPoint(control->Width() / 2, control->Height() / 2));
    }

    vcl::FakeInputState input;
    vcl::InputPump pump {input};
    vcl::ScriptedPrompt prompt;
    QString root;
    std::unique_ptr<TFrmImages> window;
};

// A right click on an empty spot of the window, "Suspend Internet" chosen: each time its check
// mark turns over and the web is blocked while it is set.
TEST_F(FrmImagesMenuItemsTest, SuspendInternetOfTheEmptySpotsMenuTurnsTheWebOffAndOnAgain)
{
    open();
    vcl::FakeClock clock(1000000);
    const vcl::TPoint spot = emptySpot();
    ASSERT_GE(spot.x(), 0) << "the window has a spot without elements";
    vcl::TMenuItem* item
        = window->Parts().Menus()->mnMainPopup->Items()->FindByName(QStringLiteral("mnPauseInternet"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Caption(), QStringLiteral("Suspend Internet"));
    EXPECT_TRUE(item->Visible());
    EXPECT_FALSE(item->Checked());
    EXPECT_FALSE(IsWebAccessBlocked());

    const struct Row {
        const char* choice;  // nullptr: the menu is dismissed
        bool suspended;
    } rows[]
        = {{"mnPauseInternet", true}, {nullptr, true}, {"mnPauseInternet", false}, {"mnPauseInternet", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.choice ? row.choice : "dismissed");
        clock.Advance(TTheaterMouse::kPopupCloseSwallowMs);
        const std::size_t asked = prompt.Asked().size();
        prompt.PopupAnswers.push_back(row.choice ? QLatin1String(row.choice) : QString());
        pump.Click(surface(), spot, vcl::mbRight);
        ASSERT_TRUE(menuAsked(asked, QStringLiteral("mnMainPopup")));
        EXPECT_TRUE(item->Visible());
        EXPECT_EQ(item->Checked(), row.suspended);
        EXPECT_EQ(bool(gInternetSuspended), row.suspended);
        EXPECT_EQ(IsWebAccessBlocked(), row.suspended);
    }
}

// A right click on a browser cover: "Refresh" is in its picture menu and reads the cover's file
// again, where a repaint alone keeps the picture it loaded before.
TEST_F(FrmImagesMenuItemsTest, RefreshOfACoversPictureMenuReadsTheChangedFileAgain)
{
    open();
    vcl::FakeClock clock(1000000);
    TAlbum* amber = album("Amber - First");
    TAlbum* blue = album("Blue - Second");
    ASSERT_NE(amber, nullptr);
    ASSERT_NE(blue, nullptr);
    ASSERT_TRUE(
        pumpUntil([&] { return coverShows(amber, kFirstColor) && coverShows(blue, kSecondColor); }, 30000));
    vcl::TMenuItem* menu = window->mnAlbumPopup()->Items();

    const struct Row {
        TAlbum* album;
        const char* choice;  // nullptr: the menu is dismissed
        QRgb before, after;
    } rows[] = {
        // The file changes on disk, the menu is dismissed: the cover keeps its old picture.
        {amber, nullptr, kFirstColor, kFirstColor},
        // "Refresh": the new file shows; the other cover is left as it was.
        {amber, "mnMainImageRefresh", kFirstColor, kNewColor},
        {blue, "mnMainImageRefresh", kSecondColor, kNewColor},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.choice ? row.choice : "dismissed");
        writeFolderCover(row.album->Folder, kNewColor);
        clock.Advance(TTheaterMouse::kPopupCloseSwallowMs);
        const std::size_t asked = prompt.Asked().size();
        prompt.PopupAnswers.push_back(row.choice ? QLatin1String(row.choice) : QString());
        pump.Click(surface(), middleOf(browser().CoverRectOf(row.album)), vcl::mbRight);
        ASSERT_TRUE(menuAsked(asked, window->mnAlbumPopup()->Name));
        vcl::TMenuItem* refresh = menu->FindByName(QStringLiteral("mnMainImageRefresh"));
        ASSERT_NE(refresh, nullptr);
        EXPECT_EQ(refresh->Caption(), QStringLiteral("Refresh"));
        EXPECT_TRUE(refresh->Visible());
        EXPECT_TRUE(menu->FindByName(QStringLiteral("mnImage"))->Visible());
        if (row.after == row.before)
            EXPECT_TRUE(coverShows(row.album, row.before));
        else
            EXPECT_TRUE(pumpUntil([&] { return coverShows(row.album, row.after); }, 30000));
    }
    EXPECT_TRUE(coverShows(amber, kNewColor));
}

// The View menu opened from its title: "Minimize to Tray" stays hidden, its check mark is the
// stored setting, a click turns it over and the next window finds it so.
TEST_F(FrmImagesMenuItemsTest, MinimizeToTrayOfTheViewMenuIsAHiddenCheckMarkKeptAcrossWindows)
{
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored on" : "stored off");
        gSettings->WriteSectionBool(QStringLiteral("View"), QStringLiteral("MinimizeToTray"), stored);
        open();
        vcl::FakeClock clock(1000000);
        vcl::TMenuItem* item
            = window->Parts().Menus()->mnMainView->Items()->FindByName(QStringLiteral("mnMinimizeToTray"));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Caption(), QStringLiteral("Minimize to Tray"));
        const TElem* title = gElemManager->FindElemById(kViewTitle);
        ASSERT_NE(title, nullptr);

        const std::size_t asked = prompt.Asked().size();
        prompt.PopupAnswers.push_back(QStringLiteral("mnMinimizeToTray"));
        pump.Click(surface(), middleOf(title->Rect));
        ASSERT_TRUE(menuAsked(asked, QStringLiteral("mnMainView")));
        EXPECT_FALSE(item->Visible());
        EXPECT_EQ(item->Checked(), !stored);
        EXPECT_EQ(window->Settings().MinimizeToTray, !stored);
        window->Close();
        window.reset();
        gSettings->SetSection(QStringLiteral("View"));
        EXPECT_EQ(gSettings->ReadBoolValue(QStringLiteral("MinimizeToTray"), stored), !stored);

        open();
        item = window->Parts().Menus()->mnMainView->Items()->FindByName(QStringLiteral("mnMinimizeToTray"));
        EXPECT_EQ(item->Checked(), !stored);
        window.reset();
    }
}

// "Show Playlist History" of the View menu: the history column beside the playlist goes at once
// and stays gone in the next window (the switch is stored); chosen again, it is back.
TEST_F(FrmImagesMenuItemsTest, ShowPlaylistHistoryOfTheViewMenuHidesTheColumnAcrossWindows)
{
    // A column of one colour shows nothing but the background.
    const auto columnColors = [this](const vcl::TRect& column) {
        std::set<QRgb> colors;
        const QImage& front = window->Surface().Front();
        for (int y = column.Top; y < column.Bottom; y += 2)
            for (int x = column.Left; x < column.Right; ++x)
                colors.insert(front.pixel(x, y));
        return colors.size();
    };
    open();
    vcl::FakeClock clock(1000000);
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    const vcl::TRect& tabs = window->Renderer(TRendererId::Playlist)->TabRect;
    const vcl::TRect column
        = vcl::Rect(tabs.Left, window->Layout().RightListRect.Top, tabs.Right, tabs.Bottom);
    ASSERT_GT(column.Width(), 0);
    ASSERT_GT(columnColors(column), 1u) << "the column shows";

    openViewMenu(QStringLiteral("mnMainViewPlaylistHistory"));
    EXPECT_FALSE(viewItem("mnMainViewPlaylistHistory")->Checked());
    EXPECT_EQ(columnColors(column), 1u) << "the column is still shown";

    window->Close();
    window.reset();
    open();
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    EXPECT_EQ(columnColors(column), 1u) << "the next window shows the column";
    clock.Advance(TTheaterMouse::kPopupCloseSwallowMs);
    openViewMenu(QStringLiteral("mnMainViewPlaylistHistory"));
    EXPECT_TRUE(viewItem("mnMainViewPlaylistHistory")->Checked());
    EXPECT_GT(columnColors(column), 1u) << "the column did not come back";
}

// The View menu, each time opened from its title: the MSN item and its separator show only while
// the messenger runs; "CD-Art when in Tray" stays hidden, turns over and is stored at once;
// "Show MSN 'now playing'" turns the message's switch over; "Show last.fm player" shows only
// while the outside player's window is found and brings it up; the hidden "Mini-Mode" cannot be
// chosen.
TEST_F(FrmImagesMenuItemsTest, TheViewMenusExportAndPlayerItemsShowTurnOverAndAct)
{
    gSettings->WriteSectionBool(QStringLiteral("CD-Art Display"), QStringLiteral("ShowWhenInTray"), false);
    gSettings->WriteSectionBool(QStringLiteral("External"), QStringLiteral("MSNShowNowPlaying"), false);
    open();
    vcl::FakeClock clock(1000000);
    const TTheaterSettings& settings = window->Settings();
    // The outside last.fm player, hidden until asked for.
    const win::HWND player
        = win::CreateWindow(QStringLiteral("QWidget"), QStringLiteral("Last.fm"),
                            [](win::HWND, win::UINT, win::WPARAM, win::LPARAM) -> win::LRESULT { return 0; });
    ASSERT_FALSE(win::IsWindowVisible(player));
    win::HWND messenger = 0;
    const auto startMessenger = [&] {
        messenger = win::CreateWindow(
            QStringLiteral("MsnMsgrUIManager"), QString(),
            [](win::HWND, win::UINT, win::WPARAM, win::LPARAM) -> win::LRESULT { return 0; });
    };

    const struct Row {
        const char* what;
        bool messenger;  // the messenger runs when the menu opens
        const char* choice;  // nullptr: the menu is dismissed
        bool msnVisible, msnChecked, cdArtChecked, playerShown;
    } rows[] = {
        {"no messenger", false, nullptr, false, false, false, false},
        {"the messenger runs", true, nullptr, true, false, false, false},
        {"MSN on", true, "mnViewMSNnowplaying", true, true, false, false},
        {"CD-art in tray on", true, "mnCDArtWhenInTray", true, true, true, false},
        {"the last.fm player", true, "mnShowLastFMPlayer", true, true, true, true},
        {"MSN off", true, "mnViewMSNnowplaying", true, false, true, true},
        {"CD-art in tray off", true, "mnCDArtWhenInTray", true, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.messenger && !messenger)
            startMessenger();
        clock.Advance(TTheaterMouse::kPopupCloseSwallowMs);
        openViewMenu(row.choice ? QLatin1String(row.choice) : QString());
        EXPECT_EQ(viewItem("mnSepMSNView")->Visible(), row.msnVisible);
        EXPECT_EQ(viewItem("mnViewMSNnowplaying")->Visible(), row.msnVisible);
        EXPECT_EQ(viewItem("mnViewMSNnowplaying")->Checked(), row.msnChecked);
        EXPECT_EQ(settings.MSNShowNowPlaying, row.msnChecked);
        EXPECT_FALSE(viewItem("mnCDArtWhenInTray")->Visible());
        EXPECT_EQ(viewItem("mnCDArtWhenInTray")->Checked(), row.cdArtChecked);
        EXPECT_EQ(window->Parts().Modes().Options.TrayShowCDArt, row.cdArtChecked);
        gSettings->SetSection(QStringLiteral("CD-Art Display"));
        EXPECT_EQ(gSettings->ReadBoolValue(QStringLiteral("ShowWhenInTray"), !row.cdArtChecked),
                  row.cdArtChecked);
        EXPECT_TRUE(viewItem("mnShowLastFMPlayer")->Visible());
        EXPECT_EQ(win::IsWindowVisible(player), row.playerShown);
        EXPECT_FALSE(viewItem("mnMainViewMiniMode")->Visible());
        EXPECT_FALSE(viewItem("mnMainViewMiniMode")->Enabled());
    }
    win::DestroyWindow(messenger);
    win::DestroyWindow(player);

    // The messenger and the player gone, the next opening hides their items again.
    clock.Advance(TTheaterMouse::kPopupCloseSwallowMs);
    openViewMenu(QString());
    EXPECT_FALSE(viewItem("mnViewMSNnowplaying")->Visible());
    EXPECT_FALSE(viewItem("mnSepMSNView")->Visible());
    EXPECT_FALSE(viewItem("mnShowLastFMPlayer")->Visible());
}

// The colour clipboard of the "Colors" page on an editable copy of the scheme: a click copies the
// chosen element's colours, a click on another element's panel pastes them into the side it lets
// the user edit and empties the clipboard; a second click on a holding clipboard lets go.
TEST_F(FrmImagesMenuItemsTest, TheColorClipboardCopiesAnElementsColorsAndPastesThemIntoAnother)
{
    open();
    TColorSchemePage& page = colorsPage();
    TColorManager& colors = *gColorManager;
    clickControl(page.btnColorsSchemeNew);
    ASSERT_FALSE(colors.IsStandardScheme());
    const auto pair = [&](int element) { return colors.Elements()[std::size_t(element)]; };
    const TColorPair playBar = pair(clrPlayBar);
    ASSERT_NE(pair(clrSongs).Fill, playBar.Fill);
    ASSERT_NE(pair(clrRating).Fill, playBar.Fill);
    ASSERT_NE(pair(clrAlbumBrowserMirrorFont).Text, playBar.Text);
    const QString copyCaption = QStringLiteral("Copies the colors of the chosen element");

    const struct Row {
        const char* what;
        vcl::TControl* click;
        bool holds;
        int changed;  // the element whose colours the click changed, -1: none
        TColorPair after;
    } rows[] = {
        {"the play bar chosen", page.Panels[clrPlayBar], false, -1, {}},
        {"copied", page.clrClipboard, true, -1, {}},
        {"let go", page.clrClipboard, false, -1, {}},
        {"copied again", page.clrClipboard, true, -1, {}},
        {"pasted into the song list's fill",
         page.Panels[clrSongs],
         false,
         clrSongs,
         {playBar.Fill, pair(clrSongs).Text}},
        {"the play bar chosen again", page.Panels[clrPlayBar], false, -1, {}},
        {"copied for the ratings", page.clrClipboard, true, -1, {}},
        // The ratings' panel takes its fill only; the mirror font's its text only.
        {"pasted into the ratings' fill",
         page.Panels[clrRating],
         false,
         clrRating,
         {playBar.Fill, pair(clrRating).Text}},
        {"the play bar chosen for the mirror font", page.Panels[clrPlayBar], false, -1, {}},
        {"copied for the mirror font", page.clrClipboard, true, -1, {}},
        {"pasted into the mirror font's text",
         page.Panels[clrAlbumBrowserMirrorFont],
         false,
         clrAlbumBrowserMirrorFont,
         {pair(clrAlbumBrowserMirrorFont).Fill, playBar.Text}},
    };
    // Choosing a panel opens the colour dialog: cancelled each time.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const TSchemeValues before = colors.CaptureScheme();
        clickControl(row.click);
        EXPECT_EQ(page.ClipboardHolds(), row.holds);
        EXPECT_EQ(page.clrClipboard->Hint() == copyCaption, !row.holds);
        if (row.changed < 0) {
            EXPECT_EQ(colors.CaptureScheme(), before);
            continue;
        }
        EXPECT_EQ(pair(row.changed), row.after);
        EXPECT_EQ(page.SelectedElement(), row.changed);
        // The clipboard empty again: the panel shows it as a plain button.
        EXPECT_EQ(page.clrClipboard->PaintToImage().pixel(1, 1), qRgb(0xE0, 0xE0, 0xE0));
    }
    // Holding, the clipboard shows the colours it holds.
    clickControl(page.clrClipboard);
    EXPECT_EQ(page.clrClipboard->PaintToImage().pixel(1, 1),
              vcl::ToQColor(pair(clrAlbumBrowserMirrorFont).Fill).rgb());
    // The copy is not left for the next window's scheme list.
    colors.DeleteScheme(colors.CurrentIndex(), true);
}

// The first-run wizard's scheme, asked by name in any case, fades the window's colours to that
// scheme on the clock and the "Colors" page shows it; an unknown name changes nothing. Its
// last.fm account shows on the "Last.fm support" page.
TEST_F(FrmImagesMenuItemsTest, TheWizardsSchemeAndLastFmAccountReachTheWindow)
{
    // "Jungle" as the program folder holds it once installed.
    const QString installed = JoinPath(gGraphicsDir, QStringLiteral("Colors"));
    QDir().mkpath(installed);
    QFile::remove(installed + QStringLiteral("/Jungle.mtc"));
    ASSERT_TRUE(QFile::copy(zv::test::sourcePath("resources/graphics/Colors/Jungle.mtc"),
                            installed + QStringLiteral("/Jungle.mtc")));
    // The window starts on the built-in scheme, whatever an earlier window chose.
    gSettings->WriteSectionString(QStringLiteral("Colors"), QStringLiteral("ColorScheme"),
                                  QStringLiteral("Default"));
    open();
    vcl::FakeClock clock(1000000);
    TColorManager& colors = *gColorManager;
    TTheaterDialogServices& wizard = *window;
    const QStringList names = colors.SchemeNames();
    const int jungle = colors.IndexOfScheme(QStringLiteral("Jungle"));
    ASSERT_GT(jungle, 1);
    ASSERT_NE(colors.CaptureScheme(), colors.SchemeValues(jungle));
    const struct Row {
        const char* name;
        int index;
    } rows[] = {{"jUNGLE", jungle}, {"No Such Scheme", jungle}, {"default", 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        wizard.SelectSchemeByName(QLatin1String(row.name));
        clock.Advance(1000);
        ASSERT_TRUE(pumpUntil([&] { return !colors.Fading(); }));
        EXPECT_EQ(colors.CurrentIndex(), row.index);
        EXPECT_EQ(colors.CaptureScheme(), colors.SchemeValues(row.index));
        EXPECT_EQ(window->Settings().Colors, ElementsOfScheme(colors.SchemeValues(row.index)))
            << "the window's own colours";
        EXPECT_EQ(window->Parts().ColorSchemePage()->cbColorsSchemes->Text(), names[row.index]);
    }

    TScrobbler& scrobbler = wizard.Scrobbler();
    TScrobblerPage& lastFm = *window->Parts().ScrobblerPage();
    scrobbler.Username = QStringLiteral("wizard-user");
    scrobbler.Enabled = true;
    ASSERT_NE(lastFm.eScrobblerUsername->Text(), scrobbler.Username);
    wizard.FillLastFmControls();
    EXPECT_EQ(lastFm.eScrobblerUsername->Text(), QStringLiteral("wizard-user"));
    EXPECT_TRUE(lastFm.cbScrobblerEnabled->Checked());
    EXPECT_TRUE(lastFm.btnScrobblerUserPage->Enabled());
    scrobbler.Username.clear();
    scrobbler.Enabled = false;
}

}  // namespace

// "My Page" of a cover's menu shows only while scrobbling is on with a user name, and opens the
// user's page of the service; the service's logo on the scrobbler page opens its home page.
TEST_F(FrmImagesMenuItemsTest, MyPageOfACoversMenuAndTheScrobblersLogoOpenTheServicesPages)
{
    // The program's pictures as an installation holds them.
    const QString graphics = gGraphicsDir;
    gGraphicsDir = zv::test::sourcePath("resources/graphics");
    open();
    gGraphicsDir = graphics;
    vcl::FakeClock clock(1000000);
    QStringList opened;
    SetBrowserOpener([&](const QString& address) {
        opened << address;
        return true;
    });
    TAlbum* amber = album("Amber - First");
    ASSERT_NE(amber, nullptr);
    vcl::TMenuItem* myPage = window->mnAlbumPopup()->Items()->FindByName(QStringLiteral("mnLastFMMyPage"));
    ASSERT_NE(myPage, nullptr);
    EXPECT_EQ(myPage->Caption(), QStringLiteral("My Page"));

    const struct Row {
        bool enabled;
        const char* user;
        bool shown;
        const char* page;  // nullptr: nothing opened
    } rows[] = {
        {false, "quiet listener", false, nullptr},
        {true, "", false, nullptr},
        {true, "quiet listener", true, "https://www.last.fm/user/quiet%20listener"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.user);
        window->Scrobbler().Enabled = row.enabled;
        window->Scrobbler().Username = QLatin1String(row.user);
        opened.clear();
        clock.Advance(TTheaterMouse::kPopupCloseSwallowMs);
        const std::size_t asked = prompt.Asked().size();
        prompt.PopupAnswers.push_back(row.shown ? QStringLiteral("mnLastFMMyPage") : QString());
        pump.Click(surface(), middleOf(browser().CoverRectOf(amber)), vcl::mbRight);
        ASSERT_TRUE(menuAsked(asked, window->mnAlbumPopup()->Name));
        EXPECT_EQ(myPage->Visible(), row.shown);
        EXPECT_EQ(opened, row.page ? QStringList {QLatin1String(row.page)} : QStringList());
    }
    window->Scrobbler().Enabled = false;
    window->Scrobbler().Username.clear();

    ASSERT_NE(window->Parts().ScrobblerPage(), nullptr);
    vcl::TImage& logo = *window->Parts().ScrobblerPage()->imgScrobbler;
    EXPECT_FALSE(logo.Picture().isNull()) << "the service's logo is shown";
    opened.clear();
    pump.Click(logo.Widget(), logo.Widget()->rect().center());
    EXPECT_EQ(opened, QStringList {QStringLiteral("https://www.last.fm")});
    SetBrowserOpener(nullptr);
}
