// The theater's options panel and its host window: the panel's pages by index and name as the
// pages' builders reach them, and the real window (offscreen) showing the options on a page,
// again on another page, closing them and leaving the panel; the "Lyrics" page on its sheet
// reaching the overlay; and the window's Help command.

#include "theater/window/frm_images/frm_images.h"
#include "theater/window/options/album_art_page.h"
#include "theater/window/options/lyrics_page.h"
#include "theater/window/options/panel.h"
#include "theater/window/picture/painter.h"
#include "theater/window/playback/sleep_timer.h"

#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "online/services/web_browser.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/timer.h"
#include "tests/support/build_paths.h"
#include "tests/support/controls_outside_client.h"
#include "tests/support/event_pump.h"
#include "tests/support/library_host.h"
#include "theater/dialogs/options_host.h"
#include "theater/window/input/sizing.h"
#include "theater/window/menus/top_menu_commands.h"

#include <QApplication>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The panel is built on a bare form, so what is checked here is what construction alone settles:
// the order and names of the outer pages, where the inner sheets sit, and that nothing is shown or
// has a parent until a host takes the panel.
TEST(OptionsPanel, PagesAndSheetsAreReachedByIndexAndByNameAndStartWithoutAWindow)
{
    vcl::TForm owner(nullptr);
    TOptionsPanel panel(&owner);
    // The order matters: entry i must be the name of Page(i), so "tabGUI" is page 0 and
    // "tabOptFilters" page 11. Adding, removing or moving a page in the panel means changing this
    // list too.
    const char* pages[]
        = {"tabGUI",       "tabKeys",      "tabAlbumArt",    "tabLyrics",     "tabOptAlbumBrowser",
           "tabOptCharts", "tabSoundFX",   "tabOptInternet", "tabImageCache", "tabNamingConventions",
           "tabColors",    "tabOptFilters"};
    // An assertion that ends the test, because the loop below indexes this array up to kPageCount
    // and would read past its end if the counts differed.
    ASSERT_EQ(std::size(pages), std::size_t(TOptionsPanel::kPageCount));
    ASSERT_EQ(panel.ctrlOptionsPage->PageCount(), TOptionsPanel::kPageCount);
    for (int i = 0; i < TOptionsPanel::kPageCount; ++i) {
        EXPECT_EQ(panel.Page(i)->Name, QString::fromLatin1(pages[i])) << i;
        // The lookup has to return the very same sheet object, not just one with an equal name.
        EXPECT_EQ(panel.FindSheet(QString::fromLatin1(pages[i])), panel.Page(i)) << i;
    }
    // No page opens on nothing: "Names" has no option of its own and shows no tab.
    EXPECT_FALSE(panel.tabNamingConventions->TabVisible());
    EXPECT_TRUE(panel.tabImageCache->TabVisible());
    // Inner sheets by name, each in its page control on its page.
    struct Inner {
        const char* sheet;
        // The page control the sheet must report as its own.
        vcl::TPageControl* pages;
        // The outer page that must be the direct parent of that page control.
        vcl::TTabSheet* page;
        // Whether the sheet's tab is shown. A sheet with a hidden tab must still be found by its
        // name.
        bool tab;
    };
    // One name is in capitals on purpose: FindSheet must reach tabOptInternetProxy whatever the
    // case of the letters.
    const Inner inner[] = {
        {"tabHotkeys", panel.pageKeys, panel.tabKeys, true},
        {"tabAlbumArtFilenames", panel.ctrlAlbumArtPages, panel.tabAlbumArt, false},
        {"tabAlbumArtSaveOptions", panel.ctrlAlbumArtPages, panel.tabAlbumArt, false},
        {"tabAlbumArtSearchNow", panel.ctrlAlbumArtPages, panel.tabAlbumArt, true},
        {"tabEqualizer", panel.pageSFX, panel.tabSoundFX, true},
        {"TABOPTINTERNETPROXY", panel.pageOptInternet, panel.tabOptInternet, true},
        {"tabOptSystemAutosave", panel.pageSystem, panel.tabImageCache, true},
    };
    for (const Inner& c : inner) {
        vcl::TTabSheet* sheet = panel.FindSheet(QString::fromLatin1(c.sheet));
        // Ends the test on a missing sheet, since the pointer is used right below.
        ASSERT_NE(sheet, nullptr) << c.sheet;
        EXPECT_EQ(sheet->PageControl(), c.pages) << c.sheet;
        EXPECT_EQ(c.pages->Parent(), c.page) << c.sheet;
        EXPECT_EQ(sheet->TabVisible(), c.tab) << c.sheet;
    }
    // Sheets and page controls have separate lookups: the same name gives the control here and
    // nullptr from FindSheet.
    EXPECT_EQ(panel.FindPageControl(QStringLiteral("pageOptInternet")), panel.pageOptInternet);
    EXPECT_EQ(panel.FindSheet(QStringLiteral("pageOptInternet")), nullptr) << "a page control is no sheet";
    EXPECT_EQ(panel.FindSheet(QStringLiteral("tabNoSuchPage")), nullptr);
    EXPECT_EQ(panel.pnlSettings->Parent(), nullptr);
    EXPECT_FALSE(panel.pnlSettings->Visible());
    EXPECT_FALSE(panel.cbOptionsAdvanced->Visible());
}

// Each test gets its own real window, waited for until its start-up is done. The panel and host
// pointers are borrowed from that window's parts, so they must not be used once TearDown has reset
// it.
class FrmImagesOptionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A function's static is initialised once, so the first test of this fixture sets the
        // environment up and later ones only check the stored result.
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        window->Show();
        ASSERT_TRUE(zv::test::pumpUntil([this] { return window->FirstShowDone(); }));
        panel = window->Parts().OptionsPanel();
        host = window->Parts().OptionsHost();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override { window.reset(); }

    // The shown windows titled "Options".
    static int optionsWindows()
    {
        int count = 0;
        // Each match adds 1 instead of ending the search, so a second options window would show up
        // as a count of 2.
        for (const QWidget* widget : QApplication::topLevelWidgets())
            count += widget->isVisible() && widget->windowTitle() == QStringLiteral("Options");
        return count;
    }

    // Declared before the window, so it exists while the window is made and is destroyed after it.
    vcl::ScriptedPrompt prompt;  // answers the first-run wizard
    std::unique_ptr<TFrmImages> window;
    TOptionsPanel* panel = nullptr;
    TfrmThOptions* host = nullptr;
};

TEST_F(FrmImagesOptionsTest, OpeningTwiceKeepsOneHostOnTheTheaterAndOnlySwitchesThePage)
{
    EXPECT_FALSE(host->Showing()) << "made at creation, hidden";
    EXPECT_EQ(panel->pnlSettings->Parent(), nullptr);

    window->ShowOptions(panel->tabOptInternet, panel->pageOptInternet, panel->tabOptInternetProxy);
    ASSERT_TRUE(zv::test::pumpUntil([this] { return host->Showing(); }));
    EXPECT_EQ(host->Caption(), QStringLiteral("Options"));
    EXPECT_EQ(optionsWindows(), 1);
    EXPECT_EQ(panel->pnlSettings->Parent(), host);
    EXPECT_TRUE(panel->pnlSettings->Visible());
    // The margins are 4 pixels left and right and 2 above and below, which is where the 8 and the
    // 4 added to the panel's size below come from.
    EXPECT_EQ(panel->pnlSettings->Left(), 4);
    EXPECT_EQ(panel->pnlSettings->Top(), 2);
    EXPECT_EQ(host->ClientWidth(), panel->pnlSettings->Width() + 8);
    EXPECT_EQ(host->ClientHeight(), panel->pnlSettings->Height() + 4);
    const vcl::TRect theater = window->BoundsRect();
    const vcl::TRect options = host->BoundsRect();
    // Left + Right is twice the centre, so the sums compare centres without halving. The 1 allows
    // for rounding: a host 300 wide centred on a theater from 0 to 681 may sit at 190 to 490,
    // giving 680 against 681.
    EXPECT_LE(std::abs((options.Left + options.Right) - (theater.Left + theater.Right)), 1);
    EXPECT_LE(std::abs((options.Top + options.Bottom) - (theater.Top + theater.Bottom)), 1);
    EXPECT_EQ(panel->ctrlOptionsPage->ActivePage(), panel->tabOptInternet);
    EXPECT_EQ(panel->pageOptInternet->ActivePage(), panel->tabOptInternetProxy);
    EXPECT_FALSE(host->Widget()->windowFlags() & Qt::WindowStaysOnTopHint);

    // The host is moved aside by the user; a second call leaves it there and only switches.
    host->SetBounds(10, 20, host->Width(), host->Height());
    window->ShowOptions(panel->tabSoundFX, panel->pageSFX, panel->tabSleepTimer);
    QApplication::processEvents();
    EXPECT_EQ(optionsWindows(), 1);
    EXPECT_EQ(host->Left(), 10);
    EXPECT_EQ(host->Top(), 20);
    EXPECT_EQ(panel->pnlSettings->Parent(), host);
    EXPECT_EQ(panel->ctrlOptionsPage->ActivePage(), panel->tabSoundFX);
    EXPECT_EQ(panel->pageSFX->ActivePage(), panel->tabSleepTimer);
    // Only the page control passed in the call changes its sheet, so the Internet page keeps the
    // one chosen by the first call.
    EXPECT_EQ(panel->pageOptInternet->ActivePage(), panel->tabOptInternetProxy) << "left as it was";

    panel->btnOptionsDone->Click();
    EXPECT_FALSE(host->Showing());
}

// The user drags the host larger, on every page, then smaller than it opened: the panel takes
// the host's client area less its margins, the page controls (outer and inner) grow with it,
// "Close" keeps to the bottom right corner, and the host never gets so small that it cuts a
// control off.
TEST_F(FrmImagesOptionsTest, ResizingTheHostLaysThePagesOutAgain)
{
    // The sizes taken just after opening are the base for both halves of the test: growing is
    // measured from them and shrinking must come back to them.
    window->ShowOptions(panel->tabGUI);
    ASSERT_TRUE(zv::test::pumpUntil([this] { return host->Showing(); }));
    const QSize opened(host->ClientWidth(), host->ClientHeight());
    const QRect pages = panel->ctrlOptionsPage->Widget()->geometry();
    const QRect close = panel->btnOptionsDone->Widget()->geometry();
    // One inner page control stands for all five: the loop below expects each to be this size plus
    // the growth, so they must also open at equal sizes.
    const QSize inner = panel->pageSFX->Widget()->size();
    vcl::TPageControl* inners[] = {panel->pageKeys, panel->ctrlAlbumArtPages, panel->pageSFX,
                                   panel->pageOptInternet, panel->pageSystem};

    const QSize grown(300, 200);
    host->Widget()->resize(host->Widget()->size() + grown);
    QApplication::processEvents();
    // The numbers below all rest on the client area having grown by exactly 300 x 200, so the test
    // stops if it did not.
    ASSERT_EQ(QSize(host->ClientWidth(), host->ClientHeight()), opened + grown);
    EXPECT_EQ(panel->pnlSettings->Widget()->geometry(),
              QRect(4, 2, host->ClientWidth() - 8, host->ClientHeight() - 4));
    EXPECT_EQ(panel->ctrlOptionsPage->Widget()->geometry(),
              pages.adjusted(0, 0, grown.width(), grown.height()));
    // The page control above keeps its top left corner and grows, while the button is moved as a
    // whole and keeps its size.
    EXPECT_EQ(panel->btnOptionsDone->Widget()->geometry(), close.translated(grown.width(), grown.height()));
    for (vcl::TPageControl* control : inners)
        EXPECT_EQ(control->Widget()->size(), inner + grown) << control->Name.toStdString();
    // Each page is brought up in turn at the larger size, because a page's layout can go wrong on
    // its own.
    for (int i = 0; i < TOptionsPanel::kPageCount; ++i) {
        window->ShowOptions(panel->Page(i));
        QApplication::processEvents();
        EXPECT_EQ(zv::test::ControlsOutsideClient(*host), QStringList()) << i;
    }

    // This asks for less than the opening size. The host must stop at that size, which puts
    // "Close" back on exactly its first rectangle.
    host->Widget()->resize(200, 150);
    QApplication::processEvents();
    EXPECT_EQ(QSize(host->ClientWidth(), host->ClientHeight()), opened) << "smaller than it opened";
    EXPECT_EQ(panel->btnOptionsDone->Widget()->geometry(), close);
    EXPECT_EQ(zv::test::ControlsOutsideClient(*host), QStringList());
}

TEST_F(FrmImagesOptionsTest, TheViewsChooseByNameAndInRealFullScreenTheHostStaysOnTop)
{
    // Set before the options open, because the host is expected to come up with the stay-on-top
    // hint already on it.
    window->Parts().Sizing().RealFullscreen = true;
    window->ShowOptions(QStringLiteral("tabSoundFX"), QStringLiteral("tabEqualizer"));
    ASSERT_TRUE(zv::test::pumpUntil([this] { return host->Showing(); }));
    EXPECT_EQ(panel->ctrlOptionsPage->ActivePage(), panel->tabSoundFX);
    EXPECT_EQ(panel->pageSFX->ActivePage(), panel->tabEqualizer);
    EXPECT_TRUE(host->Widget()->windowFlags() & Qt::WindowStaysOnTopHint);

    window->ShowOptions(QStringLiteral("tabNoSuchPage"), QStringLiteral("tabNoSuchSheet"));
    EXPECT_EQ(panel->ctrlOptionsPage->ActivePage(), panel->tabSoundFX) << "an unknown name chooses nothing";
    EXPECT_TRUE(host->Showing());
}

TEST_F(FrmImagesOptionsTest, LeavingThePanelStopsTheAlbumArtTimerAndRunsTheActivePagesExit)
{
    // A local timer takes the place of the panel's album art timer, so the test can see whether
    // the panel stops it.
    vcl::TTimer timer(nullptr);
    timer.SetInterval(1000);
    timer.SetEnabled(true);
    panel->tmUpdateAutoArt = &timer;
    // Two pages record their exit though only one is shown: an entry from "tabLyrics" would mean
    // that the wrong page's handler ran.
    QStringList exits;
    for (vcl::TTabSheet* page : {panel->tabLyrics, panel->tabOptCharts})
        page->OnExit = [&exits](vcl::TComponent* sender) { exits.append(sender->Name); };

    window->ShowOptions(panel->tabOptCharts);
    ASSERT_TRUE(zv::test::pumpUntil([this] { return host->Showing(); }));
    // Keyboard focus belongs to the active window, so the host is activated before the focus is
    // waited for.
    QApplication::setActiveWindow(host->Widget());
    // "Close" takes the focus, and the panel, entered, hands it on to the page shown.
    ASSERT_TRUE(zv::test::pumpUntil([this] {
        return QApplication::focusWidget() == panel->tabOptCharts->Widget();
    })) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                        : "no focus");
    EXPECT_TRUE(timer.Enabled()) << "moving within the panel is no exit";

    // Activating the theater and giving it the focus takes the focus out of the panel altogether,
    // which is the exit the test is after.
    QApplication::setActiveWindow(window->Widget());
    window->Widget()->setFocus();
    ASSERT_TRUE(zv::test::pumpUntil([&] { return !timer.Enabled(); }));
    // The whole list is compared, so the active page's exit must run exactly once.
    EXPECT_EQ(exits, QStringList {QStringLiteral("tabOptCharts")});
    // The timer is destroyed at the end of this body while the panel lives on until TearDown, so
    // the panel must let go of it here.
    panel->tmUpdateAutoArt = nullptr;
}

// The options window where the sleep timer was set goes when the timer runs out, whatever the
// timer does then (here: pause, with nothing playing).
TEST_F(FrmImagesOptionsTest, TheSleepTimerRunningOutHidesTheOptions)
{
    window->ShowOptions(panel->tabGUI);
    ASSERT_TRUE(zv::test::pumpUntil([this] { return host->Showing(); }));
    vcl::FakeClock clock(1000);
    TSleepTimer& timer = window->Parts().SleepTimer();
    window->Settings().SleepTimer.Mode = int(TSleepAction::Pause);
    // The timeout is in minutes: 1 means 60000 ms, so the timer still runs after 59000 and ends
    // with the next 1000. Mode and timeout are set before the toggle starts it.
    timer.spSuspendTimeoutChange(1);
    timer.ToggleSleepTimer();
    clock.Advance(59000);
    ASSERT_TRUE(host->Showing()) << "hidden before the timer ran out";
    clock.Advance(1000);
    ASSERT_FALSE(timer.Running());
    // Events are pumped because the hiding may follow the end of the timer through the event loop.
    // Both the host's own state and the visible top-level windows must agree.
    EXPECT_TRUE(zv::test::pumpUntil([this] { return !host->Showing() && optionsWindows() == 0; }));
}

TEST_F(FrmImagesOptionsTest, HelpOpensTheTheatersHelpPageInTheBrowser)
{
    QStringList opened;
    // The opener only records the address and reports success, so no browser is started.
    SetBrowserOpener([&opened](const QString& address) {
        opened.append(address);
        return true;
    });
    const QString installed = gTheaterHelpFile;
    gTheaterHelpFile = zv::test::sourcePath("resources/help/Theater.htm");
    window->TopMenuCommand(TopMenu::kHelp, vcl::TRect());
    // Both globals are put back before the first assertion, because a failed ASSERT leaves the
    // body at once and would skip the restoring.
    gTheaterHelpFile = installed;
    // The recording opener refers to the local list, so it must be replaced before that list goes
    // out of scope.
    SetBrowserOpener({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QUrl(opened[0]).toLocalFile(), zv::test::sourcePath("resources/help/Theater.htm"));
}

// The command is a toggle that goes by what the user can see: it hides the search panel only if
// that is really in view, and otherwise brings it up.
TEST_F(FrmImagesOptionsTest, TheAlbumArtSearchCommandShowsThePanelOnItsSheetAndHidesItThere)
{
    TAlbumArtPage* page = window->Parts().AlbumArtPage();
    ASSERT_NE(page, nullptr);
    vcl::TPanel* manual = page->pnlAlbumArtSearchManual;
    // In view takes four things at once: the host showing, the outer page, the inner sheet and the
    // panel's own flag. The flag alone is not enough, since it can be set on a page that is not
    // the active one.
    const auto panelShown = [&] {
        return host->Showing() && panel->ctrlOptionsPage->ActivePage() == panel->tabAlbumArt
            && panel->ctrlAlbumArtPages->ActivePage() == panel->tabAlbumArtSearchNow && manual->Visible();
    };
    // From closed options, and from options open on another page and sheet.
    manual->SetVisible(false);
    window->TopMenuCommand(TopMenu::kAlbumArtSearch, vcl::TRect());
    ASSERT_TRUE(zv::test::pumpUntil(panelShown));
    EXPECT_EQ(optionsWindows(), 1);

    window->TopMenuCommand(TopMenu::kAlbumArtSearch, vcl::TRect());
    EXPECT_FALSE(manual->Visible()) << "a second command hides it";
    EXPECT_TRUE(host->Showing()) << "the options stay";

    // The panel is hidden by now and the options stand on another sheet of the same page, so the
    // command has to both switch the sheet and show the panel.
    window->ShowOptions(panel->tabAlbumArt, panel->ctrlAlbumArtPages, panel->tabAlbumArtFilenames);
    window->TopMenuCommand(TopMenu::kAlbumArtSearch, vcl::TRect());
    EXPECT_TRUE(panelShown()) << "shown again, on its own sheet";
    // Here the flag says visible while the charts page is in front. A command that looked only at
    // the flag would hide the panel.
    manual->SetVisible(true);
    window->ShowOptions(panel->tabOptCharts);
    window->TopMenuCommand(TopMenu::kAlbumArtSearch, vcl::TRect());
    EXPECT_TRUE(panelShown()) << "a panel left visible on a page not shown is brought up, not hidden";
    EXPECT_EQ(optionsWindows(), 1);
}

TEST_F(FrmImagesOptionsTest, TheLyricsPageOnItsSheetSetsTheOverlayOfTheMainPicture)
{
    TLyricsPage* page = window->Parts().LyricsPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->tbLyricsTransparency->Parent(), panel->tabLyrics);
    EXPECT_EQ(page->tbLyricsTransparency->Position(), window->Settings().Lyrics.Transparency);
    // Moving the sliders from code must have the same effect as a user's drag: the overlay is read
    // straight afterwards, with no other step to apply the change.
    page->tbLyricsTransparency->SetPosition(200);
    page->tbLyricsTextColor->SetPosition(130);
    const TOverlaySettings overlay = window->Parts().MainPicturePainter()->OverlaySettings();
    // The slider holds transparency and the overlay darkness, its complement to 255: 255 - 200 =
    // 55. The text grey is passed on unchanged.
    EXPECT_EQ(overlay.OverlayDarkness, 55);
    EXPECT_EQ(overlay.TextGrey, 130);
    // The settings keep the slider's own value, 200, not the darkness worked out from it.
    EXPECT_EQ(window->Settings().Lyrics.Transparency, 200);
}

}  // namespace
