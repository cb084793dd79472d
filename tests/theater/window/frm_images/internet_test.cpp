/*
 * Drives a real theater window through its internet features: the option pages, the drop target,
 * and the site searches started from menus. The fixture builds and shows a fresh window for each
 * test, and the tests reach its pieces through the window's Parts(). Ticks made on the web sites
 * page end up in the query sites' Checked flags and in the items of the album and artist menus. A
 * search writes a local page and hands its address to the browser opener, which the tests replace
 * so they can read that page back. The popup context, the popup element and the opener outlive a
 * single call, so a test that sets them clears them again before its later assertions.
 */
#include "audio/bass_setup.h"
#include "drawing/elem.h"
#include "drawing/elems.h"
#include "foundation/process/program_globals.h"
#include "foundation/threads/list_thread.h"
#include "library/model/album.h"
#include "online/services/web_browser.h"
#include "platform/vcl/check_list_box.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/surface.h"
#include "platform/vcl/timer.h"
#include "platform/win/owned_post.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "theater/dialogs/options_host.h"
#include "theater/window/dragdrop/drop.h"
#include "theater/window/exports/scrobble_worker.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/input/album_popup.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/menus/query_sites.h"
#include "theater/window/options/panel.h"
#include "theater/window/options/scrobbler_page.h"
#include "theater/window/options/web_sites_page.h"

#include <QUrl>

#include <QLineEdit>

#include <gtest/gtest.h>

// The real window's internet pages on its options panel, its query sites and its drop target.

namespace {

class FrmImagesInternetTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A function-local static is initialized once per process, so the first test sets the
        // environment up and later ones reuse its result.
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        // The tree's query templates, as the program folder's "Queries" holds them installed.
        gQueriesDir = zv::test::sourcePath("resources/queries");
        // The queries folder is set before the window is built, since the tests expect its query
        // sites to be loaded from there.
        window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        window->Show();
        // Show() alone is not enough: the first-show work completes while events are pumped, and
        // the test bodies rely on it being done.
        ASSERT_TRUE(zv::test::pumpUntil([this] { return window->FirstShowDone(); }));
    }
    // Resetting here destroys the window while the prompt is still alive. It also does no harm
    // when SetUp stopped before creating a window, as the pointer is then null.
    void TearDown() override { window.reset(); }

    vcl::ScriptedPrompt prompt;  // answers the first-run wizard
    std::unique_ptr<TFrmImages> window;
};

TEST_F(FrmImagesInternetTest, TheLastFmPageShowsOnItsSheetAndRefreshesOnlyWhileShown)
{
    TOptionsPanel* panel = window->Parts().OptionsPanel();
    TScrobblerPage* page = window->Parts().ScrobblerPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->cbScrobblerEnabled->Parent(), panel->tabOptInternetLastFM);
    EXPECT_EQ(page->eScrobblerPassword->Edit()->echoMode(), QLineEdit::Password);
    // The timer is off before the sheet is first shown, so the wait below can only end through the
    // page being opened.
    EXPECT_FALSE(page->tmScrobblerUpdate->Enabled());

    window->ShowOptions(panel->tabOptInternet, panel->pageOptInternet, panel->tabOptInternetLastFM);
    ASSERT_TRUE(zv::test::pumpUntil([page] { return page->tmScrobblerUpdate->Enabled(); }));
    EXPECT_EQ(page->lblScrobblerTimeout->Caption(), QStringLiteral("Submit-Timeout: 0 seconds"));
    EXPECT_EQ(page->lblScrobblerQueued->Caption(), QStringLiteral("Songs queued: 0"));

    // Another sheet: the page is left and its timer stops.
    window->ShowOptions(panel->tabOptInternet, panel->pageOptInternet, panel->tabOptInternetProxy);
    ASSERT_TRUE(zv::test::pumpUntil([page] { return !page->tmScrobblerUpdate->Enabled(); }));
    EXPECT_NE(window->Parts().ProxyPage(), nullptr);
}

// A submission result shows on the open page at once, not only at the page's next second.
TEST_F(FrmImagesInternetTest, AScrobblerResultShowsOnTheOpenLastFmPageAtOnce)
{
    // The page's own second never comes: only the result can refresh it.
    vcl::FakeClock clock(1000);
    TOptionsPanel* panel = window->Parts().OptionsPanel();
    TScrobblerPage* page = window->Parts().ScrobblerPage();
    window->ShowOptions(panel->tabOptInternet, panel->pageOptInternet, panel->tabOptInternetLastFM);
    // The enabled timer is the sign that the page is open, which has to hold before the result is
    // posted.
    ASSERT_TRUE(zv::test::pumpUntil([page] { return page->tmScrobblerUpdate->Enabled(); }));
    // The label must start out different, otherwise the final wait would succeed without any
    // refresh.
    ASSERT_NE(page->lblScrobblerStatus->Caption(), QStringLiteral("BADSESSION"));

    // The message takes over the result object through the unique_ptr. It is posted rather than
    // sent, so the label can change only once the event loop runs, hence the pumping below.
    ASSERT_TRUE(win::PostOwnedMessage(window->Handle(), kResultMessage, kScrobblerResult,
                                      std::make_unique<TScrobbleResult>(TScrobbleResult {
                                          TScrobbleResult::Response, QStringLiteral("BADSESSION")})));
    EXPECT_TRUE(zv::test::pumpUntil(
        [page] { return page->lblScrobblerStatus->Caption() == QLatin1String("BADSESSION"); }));
}

TEST_F(FrmImagesInternetTest, TheWindowTakesDropsInMaxiModeAndKnowsItsQuerySites)
{
    ASSERT_NE(window->Parts().Drop(), nullptr);
    ASSERT_NE(window->Parts().Drop()->DropTarget(), nullptr);
    EXPECT_TRUE(window->Parts().Drop()->DropTarget()->Active());
    EXPECT_TRUE(window->Surface().acceptDrops());
    // Revoking drops the target object and clears the widget's accept flag together; registering
    // sets the flag again.
    window->RevokeDropTarget();
    EXPECT_EQ(window->Parts().Drop()->DropTarget(), nullptr);
    EXPECT_FALSE(window->Surface().acceptDrops());
    window->RegisterDropTarget();
    EXPECT_TRUE(window->Surface().acceptDrops());

    ASSERT_NE(window->Parts().QuerySites(), nullptr);
    // The installed queries folder of the test environment, whatever it holds, never offers a
    // retired site.
    for (const QString& name : window->Parts().QuerySites()->Sites.Names)
        EXPECT_FALSE(name.contains(QLatin1String("bbc"), Qt::CaseInsensitive)) << name.toStdString();
    // Valid site indexes run from 0 to the template count minus 1. These two calls take the
    // nearest index outside each end, and both must be refused with false.
    EXPECT_FALSE(window->RunSiteQuery(-1, 0));
    EXPECT_FALSE(window->RunSiteQuery(window->Parts().QuerySites()->Sites.Templates.size(), 0));
}

// The album menu lists the ticked sites; a tick on the "Web Sites" page lists them anew; a query
// searches the album the menu was opened on.
TEST_F(FrmImagesInternetTest, TheSiteMenusFollowThePageAndQueryTheMenusAlbum)
{
    TQuerySites& sites = *window->Parts().QuerySites();
    ASSERT_FALSE(sites.Sites.Templates.isEmpty()) << "the query templates of resources/queries load";
    vcl::TMenuItem* album
        = window->mnAlbumPopup()->Items()->FindByName(QStringLiteral("mnInternetQueryAlbum"));
    ASSERT_NE(album, nullptr);
    const auto listed = [&] {
        QStringList names;
        for (int i = 0; i < album->Count(); ++i)
            names << album->Items(i)->Caption();
        return names;
    };
    // Builds the expected captions from the site data: a ticked site named X is listed as "X...".
    // Comparing whole lists checks the order as well as the membership.
    const auto ticked = [&] {
        QStringList names;
        for (int i = 0; i < sites.Sites.Names.size(); ++i)
            if (sites.Sites.Checked[i])
                names << sites.Sites.Names[i] + QStringLiteral("...");
        return names;
    };
    EXPECT_EQ(listed(), ticked());
    TWebSitesPage* page = window->Parts().WebSitesPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->lvInternetSites->Parent(), window->Parts().OptionsPanel()->tabOptInternetWebSites);
    // Inverting the tick makes this a real change whatever state the first site started in. The
    // click handler is then called by hand, as setting the tick from code is not a user's click.
    page->lvInternetSites->SetChecked(0, !sites.Sites.Checked[0]);
    page->lvInternetSites->OnClickCheck(page->lvInternetSites);
    EXPECT_EQ(listed(), ticked());

    QStringList opened;
    // The lambda holds a reference to the local list, so it must be removed before the test
    // returns. Returning true reports the address as opened.
    SetBrowserOpener([&](const QString& address) {
        opened << address;
        return true;
    });
    TAlbum menuAlbum {QStringLiteral("/music/Quiet Band/Slow Record")};
    menuAlbum.Title = QStringLiteral("Slow Record");
    window->Parts().Mouse().Popup.PopupAlbum = &menuAlbum;
    // The outcome is kept in a variable and asserted only after the cleanup, because a failing
    // ASSERT leaves the test at once and would leave the popup pointing at a destroyed local
    // album.
    const bool ran = window->RunSiteQuery(0, 1);
    window->Parts().Mouse().Popup = TPopupContext();
    SetBrowserOpener(nullptr);
    ASSERT_TRUE(ran);
    ASSERT_EQ(opened.size(), 1);
    // The opened address is a local file URL, so the generated page can be read from disk.
    const QByteArray pageText = zv::test::readFile(QUrl(opened[0]).toLocalFile());
    // The search words are lower case.
    EXPECT_TRUE(pageText.contains("slow record")) << pageText.toStdString();
}

// The artist searches: the album menu's "Info" > "Search" and the artist popup list the ticked
// sites (the popup's web pages stay behind them); an artist link of the information text is
// searched as the link's text, without album.
TEST_F(FrmImagesInternetTest, TheArtistMenusListTheSitesAndSearchAnArtistLinksText)
{
    TQuerySites& sites = *window->Parts().QuerySites();
    ASSERT_FALSE(sites.Sites.Templates.isEmpty()) << "the query templates of resources/queries load";
    vcl::TMenuItem* info = window->mnAlbumPopup()->Items()->FindByName(QStringLiteral("mnInfoSearch"));
    ASSERT_NE(info, nullptr);
    ASSERT_NE(window->Parts().mnArtistInfo(), nullptr);
    vcl::TMenuItem* artist = window->Parts().mnArtistInfo()->Items();
    // Hidden items are skipped here, so the lists compared are what a user would see.
    const auto listed = [](vcl::TMenuItem* menu) {
        QStringList names;
        for (int i = 0; i < menu->Count(); ++i)
            if (menu->Items(i)->Visible())
                names << menu->Items(i)->Caption();
        return names;
    };
    QStringList ticked;
    for (int i = 0; i < sites.Sites.Names.size(); ++i)
        if (sites.Sites.Checked[i])
            ticked << sites.Sites.Names[i] + QStringLiteral("...");
    // With no site ticked the artist menu has no separator, and the expectation below would not
    // hold.
    ASSERT_FALSE(ticked.isEmpty());
    const QStringList pages {"Allmusic", "lastFM", "eMusic", "Amazon"};
    EXPECT_EQ(listed(info), ticked);
    // With two ticked sites, for example, the artist menu shows seven entries: the two sites, the
    // separator and the four web pages.
    EXPECT_EQ(listed(artist), ticked + QStringList {"-"} + pages);

    // Every site unticked: the searches go, the web pages stay without a leading separator.
    TWebSitesPage* page = window->Parts().WebSitesPage();
    for (int i = 0; i < sites.Sites.Names.size(); ++i)
        page->lvInternetSites->SetChecked(i, false);
    // One handler call after the loop applies all the changed ticks together.
    page->lvInternetSites->OnClickCheck(page->lvInternetSites);
    EXPECT_EQ(listed(info), QStringList());
    EXPECT_FALSE(info->Enabled());
    EXPECT_EQ(listed(artist), pages);
    page->lvInternetSites->SetChecked(0, true);
    page->lvInternetSites->OnClickCheck(page->lvInternetSites);
    // value(0) yields an empty string for an empty list, so a missing item fails the comparison
    // instead of reading out of range. The click below depends on this site coming first.
    ASSERT_EQ(listed(artist).value(0), sites.Sites.Names[0] + QStringLiteral("..."));

    QStringList opened;
    SetBrowserOpener([&](const QString& address) {
        opened << address;
        return true;
    });
    // This album is set as the popup's album although the link is what gets searched. Its "Slow
    // Record" path lets the last check notice album words slipping into the query.
    TAlbum playing {QStringLiteral("/music/Quiet Band/Slow Record")};
    TTextElem link(QStringLiteral("Linked Singer"));
    window->Parts().Mouse().Popup.PopupAlbum = &playing;
    // The popup kind marks the menu as opened on an artist link, and the element set next supplies
    // the text to search.
    window->Parts().Mouse().Popup.PopupKind = popup_kind::kArtistLink;
    gElemManager->PopupElem = &link;
    artist->Items(0)->Click();
    // Both the context and the element manager point at locals of this test, so they are cleared
    // before any assertion can return early.
    window->Parts().Mouse().Popup = TPopupContext();
    gElemManager->PopupElem = nullptr;
    SetBrowserOpener(nullptr);
    ASSERT_EQ(opened.size(), 1);
    const QByteArray pageText = zv::test::readFile(QUrl(opened[0]).toLocalFile());
    // "Linked Singer" arrives in lower case, followed by a space and then the closing quote, so no
    // album words come after the artist.
    EXPECT_TRUE(pageText.contains("value=\"linked singer \"")) << pageText.toStdString();
    EXPECT_FALSE(pageText.contains("slow")) << pageText.toStdString();
}

}  // namespace
